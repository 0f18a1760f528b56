/*
 * Reads text one line at a time and writes it with CR LF line ends, while callers see a bare LF.
 * The reading methods work through unread(), which refills the line buffer once it is used up;
 * get() and next_line() then move the position in it.
 */
#include "compat/files/text_file.hpp"

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view stored_line_end = "\r\n";

}  // namespace

text_file::Bindable(file_stream stream) : file_variable(1) {
  binding_ = {.name = stream.name(), .opened = stream.is_open(), .forReading = !stream.is_writable()};
  stream_ = std::move(stream);
}

bool text_file::eof() const {
  require(isOpen());
  return line_->position == line_->text.size() && stream_.at_end();
}

std::string_view text_file::unread() {
  auto& [text, position] = *line_;
  // A closed file also takes this branch, so that read_line() raises its error instead of old text
  // being handed out.
  if (position == text.size() || !isOpen()) {
    text = stream_.read_line();
    position = 0;
    // Drops only the CR: "ab\r\n" becomes "ab\n".
    if (text.ends_with(stored_line_end)) text.erase(text.size() - 2, 1);
  }
  // The view points into the line buffer and holds only until the next refill.
  return std::string_view(text).substr(position);
}

char text_file::buffer() {
  const auto rest = unread();
  if (rest.empty()) throw recoverable_error("index [0] is out of bounds for array of length 0");
  return rest.front();
}

void text_file::get() {
  if (!unread().empty()) ++line_->position;
}

std::string text_file::next_line() {
  auto rest = unread();
  line_->position = line_->text.size();
  if (rest.ends_with('\n')) rest.remove_suffix(1);
  return std::string(rest);
}

void text_file::skip_to_number() {
  while (line_reader(unread()).used_up()) {
    // At the end unread() keeps giving empty text, so without this check the loop could go on
    // forever.
    if (eof()) throw recoverable_error("Conversion error: " + binding_.name + " ends where a number should stand");
    next_line();
  }
}

void text_file::take(char& target) {
  target = buffer();
  get();
}

void text_file::put(std::string_view text) {
  for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    stream_.write(text.substr(0, end));
    stream_.write(stored_line_end);
    text.remove_prefix(end + 1);
  }
  stream_.write(text);
}

void text_file::close() {
  if (!isOpen()) return;
  if (!binding_.forReading && stream_.position() > 2) {
    stream_.seek(stream_.size() - 2);
    if (stream_.read(2) != stored_line_end) stream_.write(stored_line_end);
  }
  stream_.close();
}

}  // namespace sombrelk
