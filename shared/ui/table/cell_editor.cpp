/*
 * Edits the text of one table cell in place while a nested message loop runs. genmenu_edit_cell
 * draws the field, shows the caret and waits for a key; genmenu_wait_key swaps the window's event
 * procedure for its own until a key, or an event that counts as Enter, arrives. The key then goes
 * to the editor, which changes the caller's text and its caret and tells whether the edit ends.
 * Frame entry, the last modifiers and the keys that came early are kept outside the editor, so the
 * code serves one edit at a time. After the last key, a typed frame is turned into a position.
 */
#include <algorithm>
#include <cstdio>
#include <deque>

#include "base/project/frame_positions.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/text/typed_numbers.hpp"
#include "ui/detail/clipboard.hpp"
#include "ui/detail/status_bar.hpp"
#include "ui/detail/table_drawing.hpp"
#include "ui/message_loop.hpp"
#include "ui/table/detail/table_engine.hpp"

namespace sombrelk {
namespace {

using ev = Y_event_type;
namespace key = virtual_key;

constexpr int cursor_pair = static_cast<int>(menu_color_type::menucolor_cursor);
constexpr std::string_view frame_prefix = "Fr.?";

// Stands outside the editor so that genmenu_set_frame_entry can turn it on before an edit begins.
// The prefix is added for display and measuring, and never becomes part of the edited text.
bool frame_entry_mode = false;

/// Whether a text typed as a frame is one: a frame number, or one followed by a signed offset in millimetres
/// ("12+30"), split at the last sign as the position is read.
bool is_frame_text(std::string_view text) {
  text = strip_text(text);
  const auto sign = text.find_last_of("+-");
  // A sign at the start belongs to the number, and one at the end has no offset after it; both
  // texts are judged whole, so "-5" is not cut into an empty frame and an offset.
  if (sign == text.npos || sign == 0 || sign == text.size() - 1) return number_of_text(text).has_value();
  return number_of_text(text.substr(0, sign)) && number_of_text(text.substr(sign));
}

/// Character boundaries of a UTF-8 text: the byte where each character starts, and the end.
std::vector<std::size_t> boundaries(const std::string& text) {
  // For "aé", bytes 61 C3 A9, this gives 0, 1, 3. An empty text gives just 0, so the list is never
  // empty and character_count can subtract the end entry.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

std::int32_t character_count(const std::string& text) { return static_cast<std::int32_t>(boundaries(text).size()) - 1; }

/// Byte offset of character `caret` (from 1).
std::size_t byte_of(const std::string& text, std::int32_t caret) {
  const auto starts = boundaries(text);
  // Clamping lets a caret one past the last character mean the end of the text, and keeps a larger
  // or smaller one inside the list.
  return starts[static_cast<std::size_t>(std::clamp(caret - 1, 0, static_cast<std::int32_t>(starts.size()) - 1))];
}

// Copies the text and puts '?' for a byte that begins no whole sequence. It then goes on with the
// very next byte, so a good character after a broken one survives: C3 41 becomes "?A".
std::string valid_utf8(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    // The length is tested against the end first, so the loop below cannot read past a sequence
    // that is cut off.
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (whole) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

// Works directly on the caller's text through a reference, so a change is visible to the caller at
// once. old_text must be a different string, or Escape would have nothing to restore.
struct editor {
  window_info_type& window;
  std::string& text;
  const std::string& old_text;
  std::int32_t max_length;
  std::int32_t x;
  std::int32_t line;
  std::int32_t width;
  std::int32_t edit_kind;
  bool frame_allowed;
  // Counts characters, not bytes, from 1; the position after the last character is character_count
  // + 1.
  std::int32_t caret = 1;

  std::string shown() const { return frame_entry_mode ? std::string(frame_prefix) + text : text; }

  std::int32_t text_width() { return genmenu_text_width(window, shown()); }

  // Kinds above 1 are aligned to the right, so the start moves with the text: x 100, width 80 and
  // a text 30 wide give 148. It has to be asked again after a change.
  std::int32_t left() { return edit_kind <= 1 ? x : x + width - text_width() - 2; }

  /// The x of every character boundary of the edited text, from the field's left.
  std::vector<std::int32_t> offsets() {
    const std::string prefix = frame_entry_mode ? std::string(frame_prefix) : std::string();
    std::vector<std::int32_t> at;
    // Measures the whole text up to the boundary, prefix included, instead of adding up single
    // characters, so the caret stands where the drawn text really is.
    for (const std::size_t byte : boundaries(text))
      at.push_back(1 + genmenu_text_width(window, prefix + text.substr(0, byte)));
    return at;
  }

  void draw() {
    if (!window.genmenu) return;
    Y_select_color_pair(window, cursor_pair);
    genmenu_write_cell_text(window, false, false, 0, width, x, line, edit_kind <= 1 ? 0 : 2, shown());
    if (window_backend* backend = ui_backend()) backend->invalidate(window.hwnd, std::nullopt);
  }

  void show_caret(bool shown_now) {
    genmenu_info_type* table = window.genmenu;
    window_backend* backend = ui_backend();
    if (!table || !backend) return;
    const auto at = offsets();
    const std::int32_t cx =
        left() + at[static_cast<std::size_t>(std::clamp(caret - 1, 0, static_cast<std::int32_t>(at.size()) - 1))];
    const pixel_rect caret_rect{cx, (line - 1) * table->line_height, cx + std::max(1, table->char_width / 8),
                                line * table->line_height};
    backend->show_caret(window.hwnd, caret_rect, shown_now);
    table->state_flags[caret_shown] = shown_now;
  }

  // The caret moves by one whatever the length, so the piece must be exactly one character.
  void insert(std::string_view piece) {
    text.insert(byte_of(text, caret), piece);
    ++caret;
  }

  // Removes all bytes of the character at `at`. Past the last character both offsets are the end,
  // and nothing is erased.
  void erase_at(std::int32_t at) {
    const std::size_t from = byte_of(text, at);
    text.erase(from, byte_of(text, at + 1) - from);
  }

  // Moves at least one character, then stops just after a space or comma. In "ab cd" the caret
  // goes from 6 to 4, before the 'c'.
  void word_left() {
    while (caret > 1) {
      --caret;
      if (caret > 1) {
        const char before = text[byte_of(text, caret - 1)];
        if (before == ' ' || before == ',') break;
      }
    }
  }

  // Steps over the next space or comma: in "ab cd" from 1 to 4, the same stop that word_left
  // finds. Looking at a character's first byte is enough, since in UTF-8 a multi-byte character
  // never contains these two.
  void word_right() {
    const std::int32_t end = character_count(text) + 1;
    while (caret < end) {
      const char here = text[byte_of(text, caret)];
      ++caret;
      if (here == ' ' || here == ',') break;
    }
  }

  /// Handles one key; true when the edit ends.
  bool handle(const genmenu_key& pressed, std::uint8_t modifiers) {
    const bool ends = (!pressed.is_virtual && pressed.key == key::enter) ||
                      (pressed.is_virtual && (pressed.key == key::up || pressed.key == key::down));
    const bool control = (modifiers & control_held) != 0;
    // With Ctrl held, a key that does not end the edit goes to the clipboard branch, where
    // unlisted keys do nothing; Ctrl+Home therefore leaves the caret alone.
    const bool clipboard_key = pressed.key == 3 || pressed.key == 24 || pressed.key == 22 || control;
    // Must come before the other tests, because a press inside the field arrives as key 0. The
    // nearest boundary wins and a tie keeps the left one: with boundaries at 101, 109 and 117, a
    // press at 106 gives caret 2.
    if (pressed.press_x >= 0) {
      const auto at = offsets();
      std::int32_t best = 1;
      for (std::size_t i = 0; i < at.size(); ++i)
        if (std::abs(left() + at[i] - pressed.press_x) < std::abs(left() + at[best - 1] - pressed.press_x))
          best = static_cast<std::int32_t>(i) + 1;
      caret = best;
      return false;
    }
    if (ends) return true;
    if (!pressed.is_virtual && !clipboard_key) {
      // The limit counts characters, not bytes. Control characters are dropped here; Backspace and
      // Delete act through their virtual keys below.
      if (character_count(text) < max_length && pressed.key >= 32 && pressed.key < 128)
        insert(std::string(1, static_cast<char>(pressed.key)));
      return false;
    }
    if (clipboard_key) {
      if (pressed.key == 3) {
        Y_copy_text_to_clipboard(text);
      } else if (pressed.key == 24) {
        Y_copy_text_to_clipboard(text);
        text.clear();
        caret = 1;
      } else if (pressed.key == 22) {
        std::string pasted = valid_utf8(Y_paste_text_from_clipboard().value_or(""));
        // Without the unsigned cast, bytes of non-ASCII characters would be negative where char is
        // signed, and would be removed too. Line breaks and tabs vanish, so pasted lines run
        // together.
        std::erase_if(pasted, [](char c) { return static_cast<unsigned char>(c) < 32; });
        // A paste replaces the whole text. The cut falls on a character boundary: with max_length
        // 3, "abéd" is cut at byte 4 and leaves "abé".
        text = pasted.substr(0, byte_of(pasted, max_length + 1));
        caret = character_count(text) + 1;
      } else if (pressed.key == key::left) {
        word_left();
      } else if (pressed.key == key::right) {
        word_right();
      }
      return false;
    }
    switch (pressed.key) {
      case key::back:
        if (caret >= 2) {
          erase_at(caret - 1);
          --caret;
        }
        break;
      case key::escape:
        // Frame entry is turned off with the text restored, so genmenu_edit_cell does not try to
        // convert the old value as a frame.
        frame_entry_mode = false;
        text = old_text;
        return true;
      case key::end:
        caret = character_count(text) + 1;
        break;
      case key::home:
        caret = 1;
        break;
      case key::left:
        caret = std::max(1, caret - 1);
        break;
      case key::right:
        caret = std::min(character_count(text) + 1, caret + 1);
        break;
      case key::del:
        if (caret <= character_count(text)) erase_at(caret);
        break;
      // Restores the old text like Escape, but the edit goes on.
      case key::f1 + 1:
        frame_entry_mode = false;
        text = old_text;
        caret = character_count(text) + 1;
        break;
      case key::f1 + 2:
        if (frame_allowed) frame_entry_mode = true;
        break;
      default:
        break;
    }
    return false;
  }
};

/// The modifiers of the last key that a wait took.
std::uint8_t last_modifiers = 0;

/// Keys that arrived after a wait had its key and before the next wait began; the next waits take them first.
struct early_key {
  genmenu_key pressed;
  std::uint8_t modifiers = 0;
};
std::deque<early_key> early_keys;

}  // namespace

void genmenu_set_frame_entry(bool on) { frame_entry_mode = on; }

// Waits in a nested message loop for one key. A press inside the given field is returned through
// press_x; one outside it counts as Enter.
genmenu_key genmenu_wait_key(window_info_type& window, std::int32_t line, std::int32_t x, std::int32_t width,
                             bool virtual_keys, const std::function<void()>& repaint) {
  genmenu_key pressed;
  // The modifiers are queued with the key, because the editor reads them from last_modifiers and
  // they must belong to this key.
  if (!early_keys.empty()) {
    pressed = early_keys.front().pressed;
    last_modifiers = early_keys.front().modifiers;
    early_keys.pop_front();
    return pressed;
  }
  window_event_procedure own = window.event_procedure;
  bool waiting = true;
  last_modifiers = 0;
  const auto end_with = [&](std::int32_t& result, std::int32_t code, bool is_virtual) {
    pressed.key = code;
    pressed.is_virtual = is_virtual;
    waiting = false;
    result = Y_result_end_level;
  };
  window.event_procedure = [&](window_info_type& shown, Y_event_type event, std::intptr_t p1, std::intptr_t p2,
                               std::intptr_t p3, std::intptr_t p4, std::int32_t& result) {
    // The message loop may still deliver events after the key was taken. Keys are queued by the
    // same rules as below instead of overwriting the result; other events are dropped.
    if (!waiting) {
      if (event == ev::Y_ev_char || (event == ev::Y_ev_key && (virtual_keys || p3 == key::enter)))
        early_keys.push_back({{static_cast<std::int32_t>(p3), event == ev::Y_ev_key && p3 != key::enter, -1, false},
                              static_cast<std::uint8_t>(p4)});
      return;
    }
    switch (event) {
      case ev::Y_ev_char:
        last_modifiers = static_cast<std::uint8_t>(p4);
        end_with(result, static_cast<std::int32_t>(p3), false);
        break;
      case ev::Y_ev_key:
        last_modifiers = static_cast<std::uint8_t>(p4);
        if (p3 == key::enter)
          end_with(result, key::enter, false);
        else if (virtual_keys)
          end_with(result, static_cast<std::int32_t>(p3), true);
        break;
      case ev::Y_ev_left_down: {
        // The right edge is exclusive: x 100 and width 80 take 100 to 179.
        const bool in_field = p2 == line && p1 >= x && p1 < x + width;
        if (in_field) pressed.press_x = static_cast<std::int32_t>(p1);
        end_with(result, in_field ? 0 : key::enter, false);
        break;
      }
      case ev::Y_ev_resized:
        // The table is laid out for the new size once the edit ends: until then it keeps the cells that the field
        // stands in, and a window made smaller and larger again shows them as before.
        pressed.resized = true;
        break;
      case ev::Y_ev_paint:
        // The window's own painting comes first, as it would otherwise cover the field that
        // repaint draws.
        if (own) own(shown, event, p1, p2, p3, p4, result);
        if (shown.genmenu && shown.genmenu->state_flags[cell_edit_active] && repaint) repaint();
        break;
      case ev::Y_ev_framework_command:
      case ev::Y_ev_accelerator:
        end_with(result, key::enter, false);
        break;
      case ev::Y_ev_close_query:
        result = 0;
        break;
      // Listed so that they do not reach the default, which would end the edit as if Enter had
      // been pressed.
      case ev::Y_ev_mouse_move:
      case ev::Y_ev_right_up:
      case ev::Y_ev_left_double:
      case ev::Y_ev_left_up:
      case ev::Y_ev_focus_in:
      case ev::Y_ev_focus_out:
      case ev::Y_ev_timer:
      case ev::Y_ev_right_down:
      case ev::Y_ev_opened:
        break;
      default:
        end_with(result, key::enter, false);
        break;
    }
  };
  bool quit = false;
  while (waiting && !quit) Y_message_loop(quit);
  // The temporary procedure refers to locals of this call, so the own one must be back before
  // returning.
  window.event_procedure = own;
  // Quitting counts as Escape, which makes an edit restore its old text.
  if (quit) pressed = {key::escape, true, -1, pressed.resized};
  return pressed;
}

// A field of width 0 contains no press, so a click arrives as Enter and ends this wait too.
void genmenu_wait_non_arrow_key(window_info_type& window) {
  for (;;) {
    const genmenu_key pressed = genmenu_wait_key(window, 0, 0, 0, true, {});
    if (!pressed.is_virtual || pressed.key < key::left || pressed.key > key::down) return;
  }
}

void genmenu_edit_cell(window_info_type& window, std::int32_t max_length, std::int32_t x, std::int32_t line,
                       bool frame_entry_allowed, std::int32_t edit_kind, std::string& text, const std::string& old_text,
                       std::int32_t width) {
  editor field{window, text, old_text, max_length, x, line, width, edit_kind, frame_entry_allowed};
  field.caret = character_count(text) + 1;
  const std::string saved_status = Y_get_statusbar_text(&window);
  Y_set_statusbar_text(&window, translate("Ctrl+C to copy, ctrl+X to cut, ctrl+V to paste."));
  field.draw();
  bool resized = false;
  for (;;) {
    field.show_caret(true);
    const genmenu_key pressed = genmenu_wait_key(window, line, field.left(), width, true, [&] { field.draw(); });
    // The table can be gone after the events of a wait; nothing of it may be touched then.
    if (!window.genmenu) return;
    // Hidden before the key is handled, since the caret's rectangle is computed from the text and
    // caret as they are now.
    field.show_caret(false);
    resized = resized || pressed.resized;
    const bool ends = field.handle(pressed, last_modifiers);
    field.draw();
    if (ends) break;
  }
  // A frame typed becomes its position; an empty text stays empty, and leaves the cell as it was. Any other text is
  // refused as Escape leaves it: the cell keeps its value.
  if (frame_entry_mode && !strip_text(text).empty()) {
    if (!is_frame_text(text)) {
      refuse_typed_value(text, translate("it is no frame number"));
      text = old_text;
    } else if (const frame_conversion<double> position = frame_text_to_position(text); position.ok) {
      char formatted[32];
      // A position of 12.5 becomes "12.5000".
      std::snprintf(formatted, sizeof formatted, "%6.4f", position.value);
      text = formatted;
    }
  }
  frame_entry_mode = false;
  // Keys typed ahead would otherwise go to the first wait of the next edit.
  early_keys.clear();
  Y_set_statusbar_text(&window, saved_status.empty() ? std::string(" ") : saved_status);
  // However often the size changed, the event is passed on once, with the final size and after the
  // window's own procedure is back.
  if (resized) {
    std::int32_t result = 0;
    call_window_event_procedure(window, ev::Y_ev_resized, 0, 0, window.width_mm10, window.height_mm10, result);
  }
  if (window.genmenu) genmenu_redraw(*window.genmenu);
}

}  // namespace sombrelk
