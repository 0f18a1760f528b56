#include <cstddef>
#include <cstdint>

#include "base/backup/backup_file.hpp"

using namespace sombrelk;

// The input is the end of a header, from its count on, and the entries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t offset_of_count = 2354;
  const auto bytes = std::string(offset_of_count, '\0').append(reinterpret_cast<const char*>(data), size);
  try {
    const auto backup = decode_backup(bytes);
    require(encode_backup(backup).size() == bytes.size());
    for (const auto& file : backup.files) require(file.extension.find('/') == std::string::npos);
  } catch (const recoverable_error&) {
  }
  return 0;
}
