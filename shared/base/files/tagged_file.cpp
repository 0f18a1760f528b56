/*
 * Splits a file of tagged items into views and builds such a file from items added one by one.
 * Positions count from the start of the file, and each item ends where the next begins, so n items
 * need n + 1 table entries.
 */
#include "base/files/tagged_file.hpp"

#include <utility>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t header_size = binarySize<file_header_type>;

[[noreturn]] void fail_table() { throw recoverable_error("The table of items does not match the file."); }

}  // namespace

tagged_file split_tagged_file(std::string_view bytes) {
  ByteSlice front(bytes);
  tagged_file file{decoded<file_header_type>(front)};
  // A negative position turns into a huge unsigned number, which the next check rejects.
  const auto table_position = static_cast<std::size_t>(file.header.table_position);
  if (table_position < header_size || table_position > bytes.size()) fail_table();

  ByteSlice table(bytes.substr(table_position));
  std::size_t start = decoded<std::uint32_t>(table);
  file.items.resize(table.checked_count(file.header.item_count, sizeof(std::uint32_t)));
  for (auto& item : file.items) {
    const std::size_t end = decoded<std::uint32_t>(table);
    // An item must at least hold its tag. Since `end` becomes the next `start`, items cannot
    // overlap or run backwards.
    if (start < header_size || end < start + binarySize<item_tag> || end > table_position) fail_table();
    ByteSlice stored(bytes.substr(start, end - start));
    item.tag = decoded<item_tag>(stored);
    item.body = stored.rest();
    start = end;
  }
  return file;
}

ByteSink& tagged_file_writer::begin_item(std::int32_t code) {
  // Noted before the tag is written, so the position includes it. All items share one sink, so
  // finish a body before beginning the next.
  starts_.push_back(static_cast<std::uint32_t>(position()));
  encodeValue(item_tag{code}, items_);
  return items_;
}

std::string tagged_file_writer::contents() const {
  // The final position is the largest, so this check also covers the starts that were narrowed
  // earlier.
  if (!std::in_range<std::int32_t>(position())) throw recoverable_error("The items are too large for one file.");
  auto header = header_;
  header.item_count = static_cast<std::int32_t>(starts_.size());
  header.table_position = static_cast<std::int32_t>(position());

  ByteSink file;
  file.reserve(position() + (starts_.size() + 1) * sizeof(std::uint32_t));
  encodeValue(header, file);
  file.append(items_.contents());
  for (const auto start : starts_) file.append_number(start);
  // The table directly follows the items, so its position is also the end of the last one.
  file.append_number(header.table_position);
  return std::move(file).contents();
}

}  // namespace sombrelk
