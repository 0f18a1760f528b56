// Any damage to a database is refused or read, and what was read can be stored and read again.
// The input is a list of changes to a sound file: two bytes for the place and one for the new value.

#include <cstdlib>

#include "tessovex/log_db_util.hpp"
#include "tessovex/storage/compound_file.hpp"
#include "tessovex/storage/storage_result.hpp"

using namespace tessovex;

namespace {

struct entry_format : LogDbUtil {
  using LogDbUtil::readEntryFromFile, LogDbUtil::writeEntryToFile;
};

std::string sound_file() {
  storage root;
  for (const uint32_t size : {3, 100, 4096}) {
    std::vector<uint8_t> bytes(size);
    log_attachment_t attachment{.byte_count = size, .bytes = bytes.data()};
    const auto contents = std::make_shared<stream_contents>();
    ole_stream stream(contents);
    entry_format::writeEntryToFile({.attachment_count = 1, .attachments = &attachment}, stream);
    root.elements[std::u16string(size % 31, u'a')] = {contents};
  }
  root.elements[u"inner"] = {.inner_storage = std::make_shared<storage>(root)};
  return encode_compound_file(root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string sound = sound_file();
  std::string image = sound;
  for (; size >= 3; data += 3, size -= 3) image[(data[0] << 8 | data[1]) % image.size()] = static_cast<char>(data[2]);

  storage root;
  try {
    root = decode_compound_file(image);
  } catch (const storage_error&) {
    return 0;
  }
  for (const auto& [name, element] : root.elements) {
    if (!element.stream) continue;
    ole_stream stream(element.stream);
    if (log_entry_t entry; entry_format::readEntryFromFile(entry, stream)) LogDbUtil::FreeLogEntry(entry);
  }
  if (decode_compound_file(encode_compound_file(root)).elements.size() != root.elements.size()) std::abort();
  return 0;
}
