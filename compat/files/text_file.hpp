#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "compat/files/binding.hpp"
#include "compat/text/line_reader.hpp"

namespace sombrelk {

/// A file of lines. In memory a line ends in LF; the file gets CR LF, and may hold either.
template <>
class Bindable<char> final : public file_variable {
 public:
  Bindable() : file_variable(1) {}

  /// Works on a file that is already open.
  explicit Bindable(file_stream stream);

  /// False as long as anything is unread, if only a line end.
  bool eof() const;

  /// The next character, without passing it. At the end of the file that is a recoverable error.
  char buffer();

  /// Passes one character.
  void get();

  /// Reads characters, or what a `line_reader` reads. Unlike there, a number is looked for across line ends, and
  /// finding none is a recoverable error.
  template <class... Targets>
  void read(Targets&... targets) {
    (take(targets), ...);
  }

  /// As `read`, and then passes the rest of the line.
  template <class... Targets>
  void readln(Targets&... targets) {
    read(targets...);
    next_line();
  }

  /// Passes the rest of the line, and returns its bytes as they stand, without the line end.
  std::string next_line();

  /// Writes texts and single characters.
  template <class... Parts>
  void write(const Parts&... parts) {
    (put(parts), ...);
  }

  template <class... Parts>
  void writeln(const Parts&... parts) {
    write(parts..., '\n');
  }

  /// An output file of more than two bytes first gets a final line end if it lacks one.
  void close();

 private:
  struct current_line {
    std::string text;
    std::size_t position = 0;
  };

  void forget_read_ahead() override { *line_ = {}; }
  void start_new_file() override { line_ = std::make_shared<current_line>(); }

  /// What is left of the current line, or else the next one. Empty at the end of the file.
  std::string_view unread();
  void skip_to_number();

  void take(char& target);

  template <class T>
  void take(T& target) {
    if constexpr (std::is_arithmetic_v<T>) skip_to_number();
    line_reader reader(unread());
    // What the reader passed is passed, also when it then fails.
    const auto keep_up = [&] { line_->position = line_->text.size() - reader.rest().size(); };
    try {
      reader.read(target);
    } catch (...) {
      keep_up();
      throw;
    }
    keep_up();
  }

  void put(std::string_view text);
  void put(char character) { put(std::string_view(&character, 1)); }

  std::shared_ptr<current_line> line_ = std::make_shared<current_line>();
};

using text_file = Bindable<char>;

}  // namespace sombrelk
