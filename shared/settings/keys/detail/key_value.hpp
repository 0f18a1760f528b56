#pragma once

// How a field is written behind its key, and read from there.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/text/number_conversions.hpp"
#include "compat/errors.hpp"
#include "compat/program/file_time.hpp"
#include "compat/text/number_formats.hpp"
#include "compat/values/ordinal.hpp"
#include "settings/keys/detail/settings_line.hpp"

namespace sombrelk {

/// Numbers stand right-aligned in this many places, unless a key has its own width.
inline constexpr int key_column_width = 10;

/// A field in one of the forms that the files have for it. It refers to the field, which must outlive it.
struct key_value {
  using writer = std::function<std::string()>;
  /// Takes the rest of the line. A value that cannot be is a recoverable error, and leaves the field as it was.
  using reader = std::function<void(settings_line)>;

  key_value(writer write, reader read) : write(std::move(write)), read(std::move(read)) {}

  // The usual form of each type of field. Reading is lenient: what is no number counts as 0.
  key_value(bool& field);  ///< 1 is true, all else false
  key_value(std::int32_t& field);
  key_value(float& field);        ///< three decimals
  key_value(double& field);       ///< the same, and read with the precision of a float
  key_value(std::string& field);  ///< read without the blanks around it
  key_value(FILETIME& field);

  writer write;          ///< empty for a key that is only read
  reader read;           ///< empty for a key that is only written
  bool is_text = false;  ///< a text stands two blanks behind an element's number, not in a column
};

namespace key_forms {

key_value read_only(key_value::reader read);
key_value read_only(const key_value& value);
key_value written_only(const key_value& value);

/// `value`, after whose reading `consequence` runs.
key_value and_then(key_value value, std::function<void()> consequence);

/// `value`, but read only when its whole number is `acceptable`.
key_value taken_if(key_value value, bool (*acceptable)(std::int32_t));

key_value flag(bool& field, int width);
key_value whole(std::int32_t& field, int width);

/// `value`, a whole number, but read from the first word of the line only.
key_value first_word(key_value value);

/// How many places of a list are in use: 0 to `capacity`.
key_value count_up_to(std::int32_t capacity, std::int32_t& field);

key_value fixed(float& field, int decimals, int width = key_column_width);
key_value fixed(double& field, int decimals);
key_value scientific(float& field, int decimals, int width = key_column_width);

/// Several reals on one line, and perhaps a switch behind them. Those that the line lacks keep their values.
key_value reals(std::vector<float*> fields, bool* final_switch = nullptr);

/// A text that keeps its blanks.
key_value raw_text(std::string& field);

/// The same, with U+FFFD for what is not UTF-8.
key_value rest_of_line(std::string& field);

/// The name of a file, without the blanks around it. It keeps its case.
key_value file_name(std::string& field);

/// An enumeration whose first member is written as `first`. A number that names no member gives the nearest one.
template <bounded_enum E>
key_value member_from(std::int64_t first, E& field, int width = key_column_width) {
  return {[&field, first, width] { return format_integer(ord(field) + first, width); },
          [&field, first](settings_line line) { field = succ(E{}, text_to_integer(line.rest()) - first); }};
}

/// What any other number than the codes of an enumeration means.
enum class other_codes { are_damage, change_nothing };

/// An enumeration whose members are written as `codes`, in order. A member without one is written as 0.
template <bounded_enum E>
key_value coded(E& field, std::vector<std::int32_t> codes, other_codes others) {
  return {[&field, codes] {
            return format_integer(ord(field) < std::ssize(codes) ? codes[ord(field)] : 0, key_column_width);
          },
          [&field, codes, others](settings_line line) {
            const auto found = std::ranges::find(codes, text_to_integer(line.rest()));
            if (found != codes.end())
              field = static_cast<E>(found - codes.begin());
            else if (others == other_codes::are_damage)
              throw recoverable_error("No such code");
          }};
}

}  // namespace key_forms

}  // namespace sombrelk
