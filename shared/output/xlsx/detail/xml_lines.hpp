#pragma once

#include <string>
#include <string_view>

namespace sombrelk {

/// The text of a package part: the declaration, then one tag a line, indented by two blanks a level, each line
/// ending in CR LF.
class xml_lines {
 public:
  xml_lines() { line(0, R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"); }

  void line(int depth, std::string_view text) {
    text_.append(static_cast<std::size_t>(2 * depth), ' ').append(text).append("\r\n");
  }
  /// An element with a value: start tag, value and end tag on one line.
  void element(int depth, std::string_view tag, std::string_view value) {
    line(depth, "<" + std::string(tag) + ">" + std::string(value) + "</" + std::string(tag) + ">");
  }

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// Escapes the five characters that XML reserves.
std::string xml_text_escaped(std::string_view text);

}  // namespace sombrelk
