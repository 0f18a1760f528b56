/*
 * Reads one line at a time: it finds the group, builds fresh tables that refer to the fields of
 * the record, and lets the entry that knows the item code read the value. Older keys are tried
 * before current ones. The open element of a list is remembered between lines and between calls,
 * so the order of the files matters. A recoverable error costs only its own line.
 */
#include "settings/keys/detail/key_reader.hpp"

#include <algorithm>
#include <utility>

namespace sombrelk {
namespace {

/// Whether a line with `item` is read by an entry of a table.
struct reads_item {
  std::int32_t item;

  bool operator()(const key_entry& entry) const { return std::visit(*this, entry.kind); }
  // A key that is only written has no reader and is passed over; one without an item code matches
  // any item.
  bool operator()(const single_key& key) const { return key.value.read && key.item.value_or(item) == item; }
  bool operator()(const optional_keys& keys) const { return std::ranges::any_of(keys.keys, *this); }
  bool operator()(const nested_list& nested) const { return nested.item == item; }
  bool operator()(const key_list& list) const {
    return std::ranges::any_of(list.keys_of_element(list.bounds.lo), *this);
  }
};

}  // namespace

std::size_t key_reader::read(std::span<const std::string> lines) {
  std::size_t damaged = 0;
  for (const auto& text : lines) {
    if (text.empty()) break;
    const settings_line line(text);
    try {
      read_line(line);
    } catch (const recoverable_error&) {
      ++damaged;
    }
    // Set after the line is read, because the older keys ask for the key before it. A damaged line
    // counts here too.
    previous_ = {line.group(), line.item()};
    draw_consequences(previous_);
  }
  return damaged;
}

bool key_reader::has_read_project_key() const { return std::ranges::any_of(keys_read_, is_project_key); }

std::set<std::int32_t> key_reader::foreign_groups() const {
  auto codes = groups_met_;
  std::erase_if(codes, find_key_group);
  return codes;
}

void key_reader::read_line(const settings_line& line) {
  groups_met_.insert(line.group());
  const auto* group = find_key_group(line.group());
  if (!group) return;
  if (take(older_keys(group->code, settings_, older_, previous_), line.item(), line) ||
      take(group->keys(settings_), line.item(), line))
    keys_read_.insert({line.group(), line.item()});
}

void key_reader::draw_consequences(key_code key) {
  if (key.group == group_code::main_data) settings_.globale_Ruvoparameters.globale_Ruvoparameters_gevuld = true;
  // Until the current key for the method has been read, each line of this group derives it anew
  // from the older switches.
  if (key.group == group_code::general && !has_read(notable_key::calculation_method))
    settings_.algemeen.stabiliteit_berekeningswijze = older_.method();
  // The next opening key then starts at element 1 again instead of counting on.
  if (key == notable_key::spreadsheet_format_count)
    open_element_.erase(&settings_.excelsheetdata_instellingen.excelsheetdata_instellingen);
}

bool key_reader::take(const key_table& keys, std::int32_t item, settings_line line) {
  const auto entry = std::ranges::find_if(keys, reads_item{item});
  return entry != keys.end() && std::visit([&](const auto& kind) { return take(kind, item, line); }, entry->kind);
}

bool key_reader::take(const single_key& key, std::int32_t, settings_line line) {
  key.value.read(line);
  return true;
}

bool key_reader::take(const optional_keys& keys, std::int32_t item, settings_line line) {
  return take(keys.keys, item, line);
}

bool key_reader::take(const key_list& list, std::int32_t item, settings_line line) {
  // Only the first key of an element's table opens an element, so the table must not be empty and
  // its order matters.
  const bool opens_element = reads_item{item}(list.keys_of_element(list.bounds.lo).front());
  const auto number = addressed_element(list, opens_element, line);
  if (number < list.bounds.lo || number > list.bounds.hi) throw recoverable_error("The list has no such element");
  if (!take(list.keys_of_element(number), item, line)) return false;
  // Comes after the reading, so a damaged value leaves the count alone. The last number stands,
  // not the highest: 5 and then 3 leaves 3.
  if (list.count) *list.count = number;
  return true;
}

// With a numbered list inside another, 2 30 4 7.5 means element 2, inner item 30, inner element 4
// and value 7.5. The 2 has been taken off by now.
bool key_reader::take(const nested_list& nested, std::int32_t, settings_line line) {
  const auto inner_item = line.take_number();
  return reads_item{inner_item}(nested.list) && take(nested.list, inner_item, line);
}

std::int32_t key_reader::addressed_element(const key_list& list, bool opens_element, settings_line& line) {
  if (list.address == element_address::number) return line.take_number();
  if (list.address == element_address::nearest_number)
    return std::clamp(line.take_number(), list.bounds.lo, list.bounds.hi);
  auto& open = open_element_[list.array];
  // With a count of 4, an appended list opens element 5, and its further keys go there too. A list
  // not yet opened stands at 0, which is damage where the bounds begin at 1.
  if (opens_element) open = (list.address == element_address::appended ? *list.count : open) + 1;
  return open;
}

}  // namespace sombrelk
