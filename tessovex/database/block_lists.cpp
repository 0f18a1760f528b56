/*
 * Imports block groups and blocks from two files of an installation folder and answers lookups on
 * them. Groups come from text lines, and blocks from fixed-size binary records that name their
 * group. The block import turns that name into the group's id, so the groups must be loaded before
 * the blocks. block_name works on one sorted list, built at the first request that needs it and
 * kept for the rest of the process. A file that cannot be opened is reported to the receiver and
 * makes the import give -1.
 */
#include "tessovex/database/block_lists.hpp"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

#include "tessovex/messages/environment.hpp"
#include "tessovex/messages/message_output.hpp"
#include "tessovex/messages/report.hpp"
#include "tessovex/support/files.hpp"
#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

constexpr int32_t block_item_version = 1;
// The sum of what read_section_record takes: 4 for the number, 6 * 4 for the floats, 20 + 80 + 16
// for the texts, and 6 * 2 + 4 * 2 for the short integers.
constexpr size_t section_record_size = 164;
constexpr size_t longest_group_line = 255;

std::optional<std::string> read_or_report(const std::string& path, const char* function,
                                          MessageReceiverBase& receiver) {
  try {
    return read_file(path);
  } catch (const std::system_error&) {
    report_message(receiver, "%s: Error opening '%s'\n", function, path);
    return std::nullopt;
  }
}

/// Takes a line off the text. One that is too long comes in pieces.
std::string take_line(std::string_view& text) {
  // The newline belongs to the line: one at position 10 gives 11 characters. Without a newline in
  // the first 255 characters the minimum is 254, so the piece has 255, or whatever is left at the
  // end of the text.
  const size_t length = std::min(text.substr(0, longest_group_line).find('\n'), longest_group_line - 1) + 1;
  const std::string line(text.substr(0, length));
  text.remove_prefix(line.size());
  return line;
}

std::optional<BlockGroupItem> group_of_line(const std::string& line) {
  char name[64] = "", text[64] = "";
  int number = 0;
  // A blank line converts nothing and is skipped, while a line with only a name keeps an empty
  // text and the number 0. The width 63 leaves room for the terminator in each array, and %i also
  // takes hexadecimal and octal numbers.
  if (std::sscanf(line.c_str(), "%63s %63s %i", name, text, &number) < 1) return std::nullopt;
  BlockGroupItem group{utf8_to_utf16(name), utf8_to_utf16(text), number};
  // The comparison ignores case. "Hull" keeps the null id, which is also the default group of a
  // block, so find_by_id leads blocks without a group to it.
  if (strcasecmp(name, "Hull") != 0) guid_create(group.id);
  return group;
}

std::u16string read_text_field(const BinaryBufferSlice& record, size_t& offset, size_t length) {
  // Must hold the longest field that is asked for, at present the 80 bytes of the block's text.
  char text[128];
  copy_fixed_field(record.read_bytes(offset, length).data(), length, text, sizeof text);
  return utf8_to_utf16(text);
}

// The reads follow the layout of the record, each moving the offset on, so their order cannot
// change. An unknown group name leaves the null id.
BlockListItem read_section_record(const BinaryBufferSlice& file, size_t& offset, const BlockGroupItems& groups) {
  BlockListItem block;
  // Taken before the first read, while the offset is still at the start of the record: 328 / 164
  // gives index 2.
  block.index = static_cast<int32_t>(offset / section_record_size);
  block.number = file.read<int32_t>(offset);
  for (double& real : block.reals) real = file.read<float>(offset);
  if (const auto* group = groups.find_by_name(read_text_field(file, offset, 20))) block.group = group->id;
  block.text = read_text_field(file, offset, 80);
  block.name = read_text_field(file, offset, 16);
  for (int32_t& number : block.numbers) number = file.read<int16_t>(offset);
  for (int32_t& number : block.extraNumbers) number = file.read<int16_t>(offset);
  return block;
}

void sort_blocks(std::vector<std::shared_ptr<BlockListItem>>& blocks, const BlockGroupItems& groups) {
  // The key holds views into the groups and blocks, which stay in place while only the shared
  // pointers are moved. Blocks with equal keys keep their order in the file.
  std::ranges::stable_sort(blocks, {}, [&](const auto& block) {
    const BlockGroupItem* group = groups.find_by_id(block->group);
    return std::pair(group ? group->name : std::u16string_view(), std::u16string_view(block->name));
  });
}

const BlockListItems& shared_blocks() {
  // Runs once, even when several threads ask at the same time. A failed import leaves an empty
  // list that is not tried again. The groups can go afterwards, since the blocks hold ids and not
  // pointers.
  static const BlockListItems blocks = [] {
    BlockGroupItems groups;
    groups.Import();
    BlockListItems imported;
    imported.Import(nullptr, &groups, block_order::by_group_and_name);
    return imported;
  }();
  return blocks;
}

}  // namespace

bool BlockListItem::deserialize(const BinaryBufferSlice& slice, size_t& offset) {
  // Rejects newer versions only, after the offset has passed the version. The reads below must
  // match append_fields in order and width.
  if (slice.read<int32_t>(offset) > block_item_version) return false;
  number = slice.read<int32_t>(offset);
  name = slice.read_string(offset);
  text = slice.read_string(offset);
  for (double& value : reals) value = slice.read<double>(offset);
  for (int32_t& value : numbers) value = slice.read<int32_t>(offset);
  group = slice.read<tessovex_guid>(offset);
  for (int32_t& value : extraNumbers) value = slice.read<int32_t>(offset);
  finalValue = slice.read<int32_t>(offset);
  return true;
}

void BlockListItem::append_fields(BinaryBuffer& buffer) const {
  buffer.append(block_item_version);
  buffer.append(number);
  buffer.append_string(name);
  buffer.append_string(text);
  buffer.append(reals);
  buffer.append(numbers);
  buffer.append(group);
  buffer.append(extraNumbers);
  buffer.append(finalValue);
}

BlockGroupItems::BlockGroupItems(MessageReceiverBase* receiver)
    : receiver_(receiver ? receiver : &default_receiver()) {}

int BlockGroupItems::Import(const char16_t* base) {
  // Cleared before the file is opened, so a failed import leaves an empty list. Pointers from the
  // find methods do not outlive this.
  items_.clear();
  const std::string folder =
      base ? utf16_to_utf8(base) : get_environment_variable(installation_folder_variable, *receiver_);
  const auto file = read_or_report(folder + "\\norms\\sectiongroup.dat", "BlockGroupItems::Import", *receiver_);
  if (!file) return -1;

  for (std::string_view rest = *file; !rest.empty();) {
    if (auto group = group_of_line(take_line(rest))) items_.push_back(std::move(*group));
  }
  return static_cast<int>(items_.size());
}

const BlockGroupItem* BlockGroupItems::find_by_id(const tessovex_guid& id) const {
  const auto found = std::ranges::find(items_, id, &BlockGroupItem::id);
  return found == items_.end() ? nullptr : &*found;
}

const BlockGroupItem* BlockGroupItems::find_by_name(std::u16string_view name) const {
  const auto found = std::ranges::find(items_, name, &BlockGroupItem::name);
  return found == items_.end() ? nullptr : &*found;
}

BlockListItems::BlockListItems(MessageReceiverBase* receiver) : receiver_(receiver ? receiver : &default_receiver()) {}

int BlockListItems::Import(const char16_t* base, const BlockGroupItems* groups, block_order order) {
  constexpr const char* function = "BlockListItems::Import";
  items_.clear();
  const std::string folder = base ? utf16_to_utf8(base) : get_environment_variable_silent(installation_folder_variable);
  const std::string path = folder + "\\var\\seclist";
  const auto bytes = read_or_report(path, function, *receiver_);
  if (!bytes) return -1;

  BlockGroupItems own_groups;
  if (!groups) {
    // The result is not needed: if the groups cannot be read, each block simply keeps the null
    // group.
    own_groups.Import(base);
    groups = &own_groups;
  }

  const BinaryBufferSlice file(*bytes);
  size_t offset = 0;
  // The offset grows by whole records and cannot pass the size, so the subtraction does not wrap.
  // A file of 400 bytes gives two records, and the 72 bytes left over are reported below without
  // failing the import.
  while (file.size() - offset >= section_record_size) {
    items_.push_back(std::make_shared<BlockListItem>(read_section_record(file, offset, *groups)));
  }
  if (offset < file.size()) report_message(*receiver_, "%s: Incomplete last record in '%s'\n", function, path);

  if (order == block_order::by_group_and_name) sort_blocks(items_, *groups);
  return static_cast<int>(items_.size());
}

// The result shares ownership, so a block stays valid after a later import has replaced the list.
std::shared_ptr<BlockListItem> BlockListItems::find_by_number(int32_t number) const {
  const auto found = std::ranges::find(items_, number, &BlockListItem::number);
  return found == items_.end() ? nullptr : *found;
}

bool block_name(int32_t number, std::string& name) {
  // Answered before the list is touched, so such a number needs no installation: 0x7FFFFEFE gives
  // "2147483390".
  if (number >= first_unlisted_block) {
    name = std::to_string(number);
    return true;
  }
  const auto block = shared_blocks().find_by_number(number);
  name = block ? utf16_to_utf8(block->name) : "?";
  return block != nullptr;
}

}  // namespace tessovex
