#include "settings/keys/detail/key_writer.hpp"

#include <algorithm>
#include <memory>

#include "settings/keys/tables/detail/group_tables.hpp"

namespace sombrelk {
namespace {

std::string column(std::int32_t number) { return format_integer(number, key_column_width); }

/// Adds `next` to a row of columns, with a blank between them where it fills its own.
void append_column(std::string& row, std::string_view next) {
  if (!row.empty() && !next.starts_with(' ')) row += ' ';
  row += next;
}

/// What the lines of a table have in front of their values.
struct line_address {
  std::optional<std::int32_t> item;     ///< the code behind the group's
  std::string numbers;                  ///< the elements and inner items that follow it
  std::optional<std::int32_t> element;  ///< the number that is to stand behind the next item

  line_address with_item(std::optional<std::int32_t> next) const {
    line_address longer{item ? item : next, numbers};
    if (item) append_column(longer.numbers, column(next.value()));
    if (element) append_column(longer.numbers, column(*element));
    return longer;
  }
};

class group_writer {
 public:
  group_writer(std::int32_t group, key_lines& lines) : group_(group), lines_(lines) {}

  void write(const key_table& keys, const line_address& address) {
    for (const auto& entry : keys) std::visit([&](const auto& kind) { write(kind, address); }, entry.kind);
  }

 private:
  void write(const single_key& key, const line_address& address) {
    if (key.value.write) write_key_line(address.with_item(key.item), key.value);
  }

  void write(const optional_keys& keys, const line_address& address) {
    if (keys.written) write(keys.keys, address);
  }

  void write(const nested_list& nested, const line_address& address) {
    write(nested.list, address.with_item(nested.item));
  }

  void write(const key_list& list, line_address address) {
    const bool shows_numbers =
        list.address == element_address::number || list.address == element_address::nearest_number;
    for (auto number = list.written.lo; number <= list.written.hi; ++number) {
      if (shows_numbers) address.element = number;
      write(list.keys_of_element(number), address);
    }
  }

  void write_key_line(const line_address& address, const key_value& value) {
    auto line = column(group_);
    if (address.item) line += (group_ == group_code::main_data ? "" : " ") + column(*address.item);
    line += ' ' + value_text(address.numbers, value);
    auto& file = is_project_key({group_, address.item.value_or(0)}) ? lines_.of_project : lines_.of_hull;
    file.append(line).append(settings_line_end);
  }

  static std::string value_text(std::string numbers, const key_value& value) {
    auto text = value.write();
    // What ends a line would let the rest of a text pass for a key.
    std::ranges::replace_if(
        text, [](char byte) { return byte == '\n' || byte == '\r' || byte == '\0'; }, ' ');
    if (value.is_text && !numbers.empty()) return numbers + "  " + text;
    append_column(numbers, text);
    return numbers;
  }

  std::int32_t group_;
  key_lines& lines_;
};

}  // namespace

key_lines write_settings_lines(Ruvoinstellingen_type& settings) {
  key_lines lines;
  for (const auto& group : key_groups()) group_writer(group.code, lines).write(group.keys(settings), {});
  return lines;
}

std::string write_main_data_lines(const globale_Ruvoparameters_type& main_data) {
  const auto settings = std::make_unique<Ruvoinstellingen_type>();
  settings->globale_Ruvoparameters = main_data;
  key_lines lines;
  group_writer(group_code::main_data, lines).write(main_data_keys(*settings), {});
  return lines.of_hull;
}

}  // namespace sombrelk
