#pragma once

// A dialog template in memory, control by control, in the standard layout of such templates: 16-bit units,
// little-endian, each control entry on a 4-byte boundary. The buffer grows with what is written, however long the
// texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

/// Style bits that every control of a template gets: a child, and visible.
inline constexpr std::uint32_t template_child_visible = 0x50000000;

class dialog_template {
 public:
  /// The fixed fields of the dialog: style, extended style, number of controls, position and size.
  void write_dialog_fields(std::uint32_t style, std::uint32_t extended_style, std::uint16_t controls, std::int16_t x,
                           std::int16_t y, std::int16_t width, std::int16_t height);
  /// No menu, the standard dialog class, the title and its terminator, and padding to a 4-byte boundary.
  void Y_dlg_write_header(std::string_view title);
  /// One control; a class of one character is a predefined class (0x80 button, 0x81 edit, 0x82 static, 0x83 list,
  /// 0x84 scroll bar, 0x85 combo box). An empty class is a program error.
  void Y_dlg_add_item(std::u16string_view title, std::uint32_t style, std::u16string_view class_name, std::int16_t x,
                      std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t identifier);
  /// The same with a title in UTF-8.
  void Y_dlg_add_item_named(std::string_view title, std::uint32_t style, std::u16string_view class_name, std::int16_t x,
                            std::int16_t y, std::int16_t width, std::int16_t height, std::uint16_t identifier);
  void Y_dlg_add_word(std::uint16_t value);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  void add_double_word(std::uint32_t value);
  void add_text(std::u16string_view text);
  void pad();

  std::vector<std::uint8_t> bytes_;
};

/// UTF-8 as UTF-16; what is not UTF-8 becomes U+FFFD.
std::u16string utf16_of(std::string_view text);

}  // namespace sombrelk
