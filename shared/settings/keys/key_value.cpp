/*
 * Makes the pairs of functions that turn a field into text and back. A constructor picks the usual
 * form for the type of a field, mostly from key_forms, where other functions wrap a finished pair
 * to limit or extend its reading. An empty function marks a direction that a key lacks, and both
 * the reader and the writer test for it. A reader that refuses a value either throws, which makes
 * the line count as damaged, or quietly leaves the field alone.
 */
#include "settings/keys/detail/key_value.hpp"

#include "base/text/text_editing.hpp"
#include "base/time/date_texts.hpp"
#include "compat/text/line_reader.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {
namespace {

constexpr int usual_decimals = 3;

key_value text_value(std::string& field, std::string (*decode)(std::string_view)) {
  key_value value([&field] { return field; }, [&field, decode](settings_line line) { field = decode(line.rest()); });
  value.is_text = true;
  return value;
}

template <class Real>
key_value::reader real_reader(Real& field) {
  // Goes through single precision for a double as well, so 0.1 arrives there as about
  // 0.1000000015.
  return [&field](settings_line line) { field = text_to_single(line.rest()); };
}

}  // namespace

key_value::key_value(bool& field) : key_value(key_forms::flag(field, key_column_width)) {}
key_value::key_value(std::int32_t& field) : key_value(key_forms::whole(field, key_column_width)) {}
key_value::key_value(float& field) : key_value(key_forms::fixed(field, usual_decimals)) {}
key_value::key_value(double& field) : key_value(key_forms::fixed(field, usual_decimals)) {}

key_value::key_value(std::string& field)
    : key_value(text_value(field, [](std::string_view text) { return std::string(strip_text(text)); })) {}

// A text that is no time leaves the field as it was, without an error.
key_value::key_value(FILETIME& field)
    : write([&field] { return time_stamp_to_iso_text(field); }),
      read([&field](settings_line line) { field = text_to_time_stamp(line.rest()).value_or(field); }) {}

namespace key_forms {

key_value read_only(key_value::reader read) { return {nullptr, std::move(read)}; }
key_value read_only(const key_value& value) { return {nullptr, value.read}; }
key_value written_only(const key_value& value) { return {value.write, nullptr}; }

// The consequence sees the new value, and does not run if the reading throws. The value must have
// a reader, as an empty one cannot be called.
key_value and_then(key_value value, std::function<void()> consequence) {
  value.read = [read = std::move(value.read), consequence = std::move(consequence)](settings_line line) {
    read(line);
    consequence();
  };
  return value;
}

// A refused number changes nothing and is no error, so the key still counts as read. Text that is
// no number is tested as 0.
key_value taken_if(key_value value, bool (*acceptable)(std::int32_t)) {
  value.read = [read = std::move(value.read), acceptable](settings_line line) {
    if (acceptable(text_to_integer(line.rest()))) read(line);
  };
  return value;
}

key_value flag(bool& field, int width) {
  return {[&field, width] { return format_integer(field, width); },
          [&field](settings_line line) { field = text_to_integer(line.rest()) == 1; }};
}

key_value whole(std::int32_t& field, int width) {
  return {[&field, width] { return format_integer(field, width); },
          [&field](settings_line line) { field = text_to_integer(line.rest()); }};
}

key_value first_word(key_value value) {
  value.read = [read = std::move(value.read)](settings_line line) {
    // The line only views its text, so this local must live until the reading is done. From 12 34
    // the value gets 12.
    const auto number = std::to_string(line.take_number());
    read(line.with_rest(number));
  };
  return value;
}

key_value count_up_to(std::int32_t capacity, std::int32_t& field) {
  return {key_value(field).write, [&field, capacity](settings_line line) {
            const auto count = text_to_integer(line.rest());
            // Checked before the field changes, so it keeps its old count. With a capacity of 20,
            // 20 is taken and 21 is damage.
            if (count < 0 || count > capacity) throw recoverable_error("The list has no room for this count");
            field = count;
          }};
}

key_value fixed(float& field, int decimals, int width) {
  return {[&field, decimals, width] { return format_fixed(field, width, decimals); }, real_reader(field)};
}

key_value fixed(double& field, int decimals) {
  return {[&field, decimals] { return format_fixed(field, key_column_width, decimals); }, real_reader(field)};
}

key_value scientific(float& field, int decimals, int width) {
  return {[&field, decimals, width] { return format_scientific(field, width, decimals); }, real_reader(field)};
}

key_value reals(std::vector<float*> fields, bool* final_switch) {
  const auto write = [=] {
    std::string text;
    // The blank keeps two numbers apart even where one fills its whole column.
    for (float* field : fields) text += (text.empty() ? "" : " ") + key_value(*field).write();
    return final_switch ? text + ' ' + key_value(*final_switch).write() : text;
  };
  const auto read = [=](settings_line line) {
    line_reader reader(line.rest());
    // Collected first, so an error on the way leaves the fields alone. With three fields, 1 2 sets
    // the first two, and the switch keeps its value as well.
    std::vector<float> values;
    while (values.size() < fields.size() && !reader.used_up()) reader.read(values.emplace_back());
    for (std::size_t i = 0; i < values.size(); ++i) *fields[i] = values[i];
    if (final_switch && !reader.used_up()) *final_switch = text_to_integer(reader.rest()) == 1;
  };
  return {write, read};
}

key_value raw_text(std::string& field) {
  return text_value(field, [](std::string_view text) { return std::string(text); });
}

key_value rest_of_line(std::string& field) { return text_value(field, repaired_utf8); }

key_value file_name(std::string& field) {
  return text_value(field, [](std::string_view text) { return repaired_utf8(strip_text(text)); });
}

}  // namespace key_forms

}  // namespace sombrelk
