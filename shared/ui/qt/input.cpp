/*
 * Translates Qt's modifiers, mouse buttons and keys into the framework's values. Two tables, one
 * for navigation keys and one for keys that stand for control characters, serve both key
 * functions. accelerator_key() names the key itself, for matching shortcuts, while translate_key()
 * decides whether a press becomes a key_down event, a character or nothing.
 */
#include "ui/qt/detail/input.hpp"

#include <QKeyEvent>

namespace sombrelk::qt {

std::uint8_t modifier_bits_of(Qt::KeyboardModifiers modifiers) {
  std::uint8_t bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= shift_held;
  if (modifiers & Qt::ControlModifier) bits |= control_held;
  if (modifiers & Qt::AltModifier) bits |= alt_held;
  return bits;
}

std::uint8_t buttons_of(Qt::MouseButtons buttons) {
  // Left is 1, right 2 and middle 4, so left and middle together give 5; further buttons are left
  // out.
  return static_cast<std::uint8_t>(((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0) |
                                   ((buttons & Qt::MiddleButton) ? 4 : 0));
}

mouse_button button_of(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return mouse_button::left;
    case Qt::RightButton:
      return mouse_button::right;
    case Qt::MiddleButton:
      return mouse_button::middle;
    default:
      return mouse_button::none;
  }
}
// Keys listed here go out as key_down events, those in the next table as characters.
const std::map<int, int> navigation_keys = {
    {Qt::Key_PageUp, virtual_key::page_up}, {Qt::Key_PageDown, virtual_key::page_down},
    {Qt::Key_End, virtual_key::end},        {Qt::Key_Home, virtual_key::home},
    {Qt::Key_Left, virtual_key::left},      {Qt::Key_Up, virtual_key::up},
    {Qt::Key_Right, virtual_key::right},    {Qt::Key_Down, virtual_key::down},
    {Qt::Key_Insert, virtual_key::insert},  {Qt::Key_Delete, virtual_key::del},
};

// Control characters that Qt reports as keys.
const std::map<int, int> control_characters = {
    {Qt::Key_Tab, virtual_key::tab},     {Qt::Key_Backtab, virtual_key::tab},   {Qt::Key_Return, virtual_key::enter},
    {Qt::Key_Enter, virtual_key::enter}, {Qt::Key_Escape, virtual_key::escape}, {Qt::Key_Backspace, virtual_key::back},
};

/// The code by which an accelerator names a key: a `virtual_key`, a capital letter or a digit; 0 for other keys.
int accelerator_key(const QKeyEvent& key) {
  if (const auto found = navigation_keys.find(key.key()); found != navigation_keys.end()) return found->second;
  if (const auto found = control_characters.find(key.key()); found != control_characters.end()) return found->second;
  // Qt numbers the function keys in sequence, so F5 becomes f1 + 4.
  if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) return virtual_key::f1 + (key.key() - Qt::Key_F1);
  // Qt's codes for these keys equal their ASCII values, so the A key gives 65 with or without
  // Shift.
  if ((key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) || (key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9))
    return key.key();
  return 0;
}

/// The key or character that a key press gives the framework, if any.
std::optional<backend_event> translate_key(const QKeyEvent& key) {
  backend_event event;
  event.modifiers = modifier_bits_of(key.modifiers());
  if (const auto found = navigation_keys.find(key.key()); found != navigation_keys.end()) {
    event.kind = event_kind::key_down;
    event.key = found->second;
    return event;
  }
  if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F12) {
    event.kind = event_kind::key_down;
    event.key = virtual_key::f1 + (key.key() - Qt::Key_F1);
    return event;
  }
  // Navigation and function keys have returned by now; what remains can only be a character.
  event.kind = event_kind::character;
  if (const auto found = control_characters.find(key.key()); found != control_characters.end()) {
    event.key = found->second;
    return event;
  }
  // Control with a letter is worked out from the key instead of its text: Control+C gives 3.
  if ((key.modifiers() & Qt::ControlModifier) && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) {
    event.key = 1 + (key.key() - Qt::Key_A);
    return event;
  }
  const QString text = key.text();
  // Keys without text, such as Shift alone, and leftover control characters send nothing.
  if (text.isEmpty() || text[0].unicode() < 32) return std::nullopt;
  // Just the first UTF-16 unit of the text is sent.
  event.key = text[0].unicode();
  return event;
}

}  // namespace sombrelk::qt
