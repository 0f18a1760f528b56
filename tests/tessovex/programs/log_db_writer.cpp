// log_db_writer BLOCK: adds entries to a database until it is killed, and prints the count after each.
// The id of an entry is its number from 1, and so is every byte of its attachment.

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tessovex/log_db_util.hpp"

int main(int, char** argv) {
  tessovex::LogDbUtil database(std::atoi(argv[1]));
  for (uint32_t number = database.getNumberofLogEntriesinDB() + 1;; ++number) {
    std::vector<uint8_t> bytes(20'000, static_cast<uint8_t>(number));
    log_attachment_t attachment{.byte_count = static_cast<uint32_t>(bytes.size()), .bytes = bytes.data()};
    if (!database.WriteLogEntryToDb({.id = {number}, .attachment_count = 1, .attachments = &attachment})) return 1;
    std::printf("stored %u\n", number);
    std::fflush(stdout);
  }
}
