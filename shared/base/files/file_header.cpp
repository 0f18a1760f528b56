#include "base/files/file_header.hpp"

#include <algorithm>

#include "compat/files/elements.hpp"

namespace sombrelk {

file_header_type make_file_header(std::uint32_t file_kind, std::string_view name) {
  file_header_type header{.file_kind = file_kind};
  require(name.size() <= header.name.size());
  std::ranges::copy(name, header.name.begin());
  return header;
}

bool has_file_signature(const std::string& name, std::int32_t& version) {
  try {
    file_stream file(name, open_mode::read);
    const auto words = readElements<std::uint32_t>(file, 2);
    version = static_cast<std::int32_t>(words[1]);
    return words[0] == file_signature;
  } catch (const recoverable_error&) {
    version = -1;
    return false;
  }
}

bool has_file_signature(const std::string& name) {
  std::int32_t version = 0;
  return has_file_signature(name, version);
}

}  // namespace sombrelk
