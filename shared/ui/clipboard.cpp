/*
 * Passes texts between the program and the clipboard through the window backend, with every copy
 * going through Y_copy_to_clipboard and every paste through Y_paste_from_clipboard. Without a
 * backend a copy does nothing and a paste gives two empty optionals.
 */
#include "ui/detail/clipboard.hpp"

#include "ui/backend.hpp"

namespace sombrelk {

void Y_copy_to_clipboard(std::string_view text, std::string_view extra_text) {
  if (window_backend* backend = ui_backend()) backend->set_clipboard(text, {}, extra_text);
}

void Y_copy_text_to_clipboard(std::string_view text) { Y_copy_to_clipboard(text, {}); }

void Y_copy_buffers_to_clipboard(const char_buffer& text, const char_buffer& extra) {
  Y_copy_to_clipboard(text.text(), extra.text());
}

clipboard_texts Y_paste_from_clipboard() {
  window_backend* backend = ui_backend();
  if (!backend) return {};
  return {backend->clipboard_text(), backend->clipboard_own_format()};
}

std::optional<std::string> Y_paste_text_from_clipboard() { return Y_paste_from_clipboard().text; }

}  // namespace sombrelk
