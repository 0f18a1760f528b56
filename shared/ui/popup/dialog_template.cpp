/*
 * Builds a dialog template as a growing row of bytes. The dialog fields come first, then the
 * header with the title, then the controls one after another. Everything is written through the
 * 16-bit writer, so the length stays even and one zero word is enough to reach a 4-byte boundary.
 */
#include "ui/popup/detail/dialog_template.hpp"

#include "compat/errors.hpp"
#include "compat/text/utf8.hpp"

namespace sombrelk {

std::u16string utf16_of(std::string_view text) {
  std::u16string wide;
  while (!text.empty()) {
    const auto character = first_character(text);
    text.remove_prefix(character.length);
    const char32_t code = character.code;
    // A code above 0xFFFF takes two units: U+1F600 leaves 0xF600 after the subtraction, which
    // gives 0xD83D and 0xDE00.
    if (code >= 0x10000) {
      wide += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<char16_t>(code);
    }
  }
  return wide;
}

void dialog_template::Y_dlg_add_word(std::uint16_t value) {
  bytes_.push_back(static_cast<std::uint8_t>(value));
  bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
}

void dialog_template::add_double_word(std::uint32_t value) {
  Y_dlg_add_word(static_cast<std::uint16_t>(value));
  Y_dlg_add_word(static_cast<std::uint16_t>(value >> 16));
}

// A text that already ends in a zero gets no second one; an empty text becomes a single zero word.
void dialog_template::add_text(std::u16string_view text) {
  for (const char16_t unit : text) Y_dlg_add_word(unit);
  if (text.empty() || text.back() != 0) Y_dlg_add_word(0);
}

void dialog_template::pad() {
  if (bytes_.size() % 4 != 0) Y_dlg_add_word(0);
}

// The number of controls is written as given and not updated later, so it must equal the number of
// items added afterwards. These fields take 18 bytes.
void dialog_template::write_dialog_fields(std::uint32_t style, std::uint32_t extended_style, std::uint16_t controls,
                                          std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height) {
  add_double_word(style);
  add_double_word(extended_style);
  Y_dlg_add_word(controls);
  for (const std::int16_t value : {x, y, width, height}) Y_dlg_add_word(static_cast<std::uint16_t>(value));
}

void dialog_template::Y_dlg_write_header(std::string_view title) {
  Y_dlg_add_word(0);  // no menu
  Y_dlg_add_word(0);  // the standard dialog class
  add_text(utf16_of(title));
  pad();
}

void dialog_template::Y_dlg_add_item(std::u16string_view title, std::uint32_t style, std::u16string_view class_name,
                                     std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                                     std::uint16_t identifier) {
  // Checked before anything is written, so no half entry precedes the failure.
  require(!class_name.empty(), "A dialog control without a class");
  add_double_word(style | template_child_visible);
  add_double_word(0);
  for (const std::int16_t value : {x, y, width, height}) Y_dlg_add_word(static_cast<std::uint16_t>(value));
  Y_dlg_add_word(identifier);
  if (class_name.size() == 1) {
    // 0xFFFF announces that a class number follows instead of a name.
    Y_dlg_add_word(0xFFFF);
    Y_dlg_add_word(class_name[0]);
  } else {
    add_text(class_name);
  }
  add_text(title);
  Y_dlg_add_word(0);  // no creation data
  // Padding at the end puts the next entry on its boundary. A button titled "OK" takes 18 + 4 + 6
  // + 2 = 30 bytes, padded to 32.
  pad();
}

void dialog_template::Y_dlg_add_item_named(std::string_view title, std::uint32_t style, std::u16string_view class_name,
                                           std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
                                           std::uint16_t identifier) {
  Y_dlg_add_item(utf16_of(title), style, class_name, x, y, width, height, identifier);
}

}  // namespace sombrelk
