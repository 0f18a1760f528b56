/*
 * Finds y at a given x in one of several tables that follow each other in a text file,
 * interpolating between two rows. A table is a line with its row count and then that many lines of
 * x and y. Nothing marks where a table begins, so the earlier ones are read through line by line,
 * and counts and rows must be read in exactly the file's order.
 */
#include "layout/tank_tables/detail/sounding_table_file.hpp"

#include <charconv>
#include <fstream>
#include <string>
#include <string_view>

#include "base/files/file_names.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

/// A row is taken when the product of the distances to its ends is below this (abscissa units squared), so that an
/// abscissa on an end, or just outside one, still falls in the row.
constexpr double enclosing_product = 0.001;

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

/// The leading number of `text`, which it consumes; 0 when there is none.
template <typename number>
number read_number(std::string_view& text) {
  // std::from_chars skips no blanks and accepts no leading plus sign, so both are removed first.
  text = skip_blanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  number value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // On failure the text stays where it is: with a first word that is no number, both x and y of a
  // row become 0.
  if (error != std::errc()) return 0;
  text.remove_prefix(static_cast<size_t>(end - text.data()));
  return value;
}

struct table_row {
  double x = 0;
  double y = 0;
};

class table_reader {
 public:
  explicit table_reader(const std::string& name) : file_(name) {}
  bool is_open() const { return file_.is_open(); }
  // Turns false after a read has failed, not on reading the last line, so the last row still
  // counts.
  bool more() const { return static_cast<bool>(file_); }

  std::int64_t count() {
    std::string_view text = next_line();
    return read_number<std::int64_t>(text);
  }

  table_row row() {
    std::string_view text = next_line();
    const double x = read_number<double>(text);
    return {x, read_number<double>(text)};
  }

 private:
  // The view points into `line_` and holds until the next call. Past the end the line is empty,
  // which reads as 0.
  std::string_view next_line() {
    if (!std::getline(file_, line_)) line_.clear();
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    return line_;
  }

  std::ifstream file_;
  std::string line_;
};

}  // namespace

float read_sounding_table_file(std::int32_t table_number, float x) {
  const std::string name = locate_file(sounding_table_file_name);
  table_reader reader(name);
  if (!reader.is_open()) {
    Y_message("The file " + name + " cannot be found.", message_kind::error);
    return 1.0F;
  }
  for (std::int32_t table = 1; table < table_number && reader.more(); ++table) {
    const std::int64_t rows = reader.count();
    for (std::int64_t row = 0; row < rows && reader.more(); ++row) reader.row();
  }
  const std::int64_t rows = reader.count();
  table_row low = reader.row();
  for (std::int64_t row = 2; row <= rows && reader.more(); ++row) {
    const table_row high = reader.row();
    // Negative between the two rows, whichever way x runs. With rows at 10 and 20, x = 12 gives 2
    // * -8 = -16 and the pair is taken; x = 25 gives 15 * 5 = 75 and the next row is tried.
    const long double product = (static_cast<long double>(x) - low.x) * (static_cast<long double>(x) - high.x);
    if (static_cast<double>(product) < enclosing_product) {
      return interpolate_single(static_cast<float>(low.x), static_cast<float>(low.y), static_cast<float>(high.x),
                                static_cast<float>(high.y), x);
    }
    low = high;
  }
  return static_cast<float>(low.y);
}

}  // namespace sombrelk
