#include "base/text/detail/catalogue.hpp"

#include <cstdint>
#include <filesystem>

#include "base/files/file_names.hpp"
#include "base/files/safe_save.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"
#include "compat/errors.hpp"
#include "compat/records/bytes.hpp"

namespace sombrelk {
namespace {

constexpr uint32_t catalogue_magic = 0x950412DE;
constexpr uint32_t highest_major_revision = 1;

// Where the words of the header stand.
constexpr size_t revision_at = 4;
constexpr size_t count_at = 8;
constexpr size_t keys_at = 12;
constexpr size_t translations_at = 16;

/// Reads from the bytes of a catalogue. Whatever points outside them is a recoverable error.
class catalogue_reader {
 public:
  explicit catalogue_reader(std::string_view bytes) : bytes_(bytes) { big_endian_ = word(0) != catalogue_magic; }

  uint32_t word(size_t offset) const {
    const auto word = ByteSlice(part(offset, sizeof(uint32_t))).take_number<uint32_t>();
    return big_endian_ ? __builtin_bswap32(word) : word;
  }

  /// Text `index` of a table of lengths and offsets. Of a text with plural forms, the singular.
  std::string_view text(size_t table, size_t index) const {
    const size_t entry = table + index * 2 * sizeof(uint32_t);
    const auto forms = part(word(entry + sizeof(uint32_t)), word(entry));
    return forms.substr(0, forms.find('\0'));
  }

 private:
  std::string_view part(size_t offset, size_t length) const {
    ByteSlice slice(bytes_);
    slice.take(offset);
    return slice.take(length);
  }

  std::string_view bytes_;
  bool big_endian_ = false;
};

}  // namespace

std::shared_ptr<const catalogue> catalogue::decode(std::string bytes) {
  try {
    return std::shared_ptr<const catalogue>(new catalogue(std::move(bytes)));
  } catch (const recoverable_error&) {
    return nullptr;
  }
}

std::shared_ptr<const catalogue> catalogue::load(const std::string& path) { return decode(load_file_or_nothing(path)); }

catalogue::catalogue(std::string bytes) : bytes_(std::move(bytes)) {
  const catalogue_reader file(bytes_);
  if (file.word(0) != catalogue_magic || file.word(revision_at) >> 16 > highest_major_revision)
    throw recoverable_error("Not a translation catalogue");
  const size_t count = file.word(count_at);
  for (size_t index = 0; index < count; ++index) {
    const auto key = file.text(file.word(keys_at), index);
    const auto translation = file.text(file.word(translations_at), index);
    if (!translation.empty()) entries_.emplace(key, translation);
  }
}

std::string catalogue::language() const {
  constexpr std::string_view label = "\nLanguage:";
  const auto header = std::string("\n").append(find("").value_or(""));
  const size_t found = header.find(label);
  if (found == std::string::npos) return {};
  const auto rest = std::string_view(header).substr(found + label.size());
  return std::string(strip_text(rest.substr(0, rest.find('\n'))));
}

std::optional<std::string_view> catalogue::find(std::string_view key) const {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) return std::nullopt;
  return entry->second;
}

std::vector<std::string> list_catalogues(const std::string& folder) {
  std::vector<std::string> paths;
  for (const std::filesystem::path name : files_in_folder(folder))
    if (to_lower(name.extension().string()) == ".mo") paths.push_back(folder / name);
  return paths;
}

}  // namespace sombrelk
