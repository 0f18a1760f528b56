#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sombrelk {

/// The two truth values as a text file spells them.
enum class Bool : std::uint8_t { FALSE, TRUE };

/// Takes values from the front of one line of text, which must outlive it.
///
/// A number is read after any white space, up to the first character that cannot go on with it. When only white space
/// is left its target stays as it was; when something else stands there, that is a recoverable error.
class line_reader {
 public:
  explicit line_reader(std::string_view line) : rest_(line) {}

  template <class... Targets>
  void read(Targets&... targets) {
    (take(targets), ...);
  }

  /// Skips white space, and tells whether that was all.
  bool used_up();

  std::string_view rest() const { return rest_; }

 private:
  void take(std::int32_t& target);

  /// Decimal notation with an optional fraction and exponent; also "nan" and "inf", as they are written.
  void take(float& target);
  void take(double& target);

  /// After blanks, a word that begins with "false" or "true" in any case.
  void take(Bool& target);

  /// All up to the first CR or LF, leading blanks included, with U+FFFD for what is not UTF-8.
  void take(std::string& target);

  template <class Number>
  void take_number(Number& target);

  std::string_view rest_;
};

}  // namespace sombrelk
