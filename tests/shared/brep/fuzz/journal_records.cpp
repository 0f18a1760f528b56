// The input is a file of journal records. What is read whole is written again as it was read, to the byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/files/safe_save.hpp"
#include "brep/journal/detail/journal.hpp"
#include "compat/errors.hpp"
#include "compat/files/file_stream.hpp"
#include "tests/support/files.hpp"

using namespace sombrelk;

namespace {

// Reads whole records and ignores a shorter remainder at the end. A record whose contents are
// refused ends the reading with an exception.
std::vector<kind_tagged_record_type> records_in(const std::string& file) {
  file_stream input(file, open_mode::read);
  std::vector<kind_tagged_record_type> records;
  while (input.remaining() >= kind_tagged_record_type::stored_size) read_journal_record(input, records.emplace_back());
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so that all runs in one process share one folder and file; each run overwrites the
  // file.
  static const temporary_folder folder;
  static const std::string file = folder / "journal";
  make_file(file, std::string(reinterpret_cast<const char*>(data), size));
  std::vector<kind_tagged_record_type> records;
  try {
    records = records_in(file);
  } catch (const recoverable_error&) {
    return 0;
  }
  const auto written = [&](const std::vector<kind_tagged_record_type>& list) {
    {
      file_stream output(file, open_mode::create);
      for (const auto& record : list) write_journal_record(output, record);
    }
    return load_file(file);
  };
  const std::string once = written(records);
  // The file is read back before `written` opens it anew, as arguments are evaluated before the
  // call. This reading is outside the try block: what was written here must be readable.
  require(written(records_in(file)) == once);
  return 0;
}
