/*
 * Turns a backup into bytes and back: a header with the number of files, then for each file an
 * entry record followed directly by its contents. Encoding derives the counts from the data it is
 * given. Decoding takes the entries in order from one shrinking slice, and throws a recoverable
 * error for an unfit extension or for leftover bytes.
 */
#include "base/backup/backup_file.hpp"

#include <algorithm>
#include <utility>

#include "compat/files/elements.hpp"

namespace sombrelk {
namespace {

// The extension gets appended to a project's path, where a slash or backslash could lead to
// another folder. ".dat" passes; "." and "./x" do not.
bool is_plain_extension(std::string_view extension) {
  const auto is_harmless = [](unsigned char byte) { return byte >= ' ' && byte != '/' && byte != '\\'; };
  return extension.size() > 1 && extension.front() == '.' && std::ranges::all_of(extension, is_harmless);
}

backup_entry_record next_file(ByteSlice& bytes) {
  auto file = decoded<backup_entry_record>(bytes);
  if (!is_plain_extension(file.extension)) throw recoverable_error("A backup names a file outside its project");
  if (file.exists) file.contents = bytes.take(bytes.checked_count(file.size, 1));
  return file;
}

std::int32_t stored_count(std::size_t count) {
  if (!std::in_range<std::int32_t>(count)) throw recoverable_error("A file is too large for a backup");
  return static_cast<std::int32_t>(count);
}

}  // namespace

std::string encode_backup(const backup_contents& backup) {
  auto header = backup.header;
  header.file_count = stored_count(backup.files.size());
  auto bytes = encoded(header);
  for (auto file : backup.files) {
    file.size = stored_count(file.contents.size());
    // `next_file` reads contents only for an entry marked as existing, so an entry that is not
    // must come with empty contents.
    bytes.append(encoded(file)).append(file.contents);
  }
  return bytes;
}

backup_contents decode_backup(std::string_view bytes) {
  ByteSlice rest(bytes);
  backup_contents backup{decoded<backup_header_record>(rest)};
  backup.files.resize(rest.checked_count(backup.header.file_count, binarySize<backup_entry_record>));
  for (auto& file : backup.files) file = next_file(rest);
  if (!rest.empty()) throw recoverable_error("A backup holds more than its header says");
  return backup;
}

backup_header_record read_backup_header(const std::string& name) {
  file_stream file(name, open_mode::read);
  backup_header_record header;
  readElement(file, header);
  return header;
}

// Without a carriage return `find` gives `npos`, and the whole text is taken.
std::string first_line_of_text(std::string_view text) { return std::string(text.substr(0, text.find('\r'))); }

}  // namespace sombrelk
