#pragma once

// Keys, buttons and modifiers as the framework names them.

#include <Qt>
#include <cstdint>
#include <map>
#include <optional>

#include "ui/backend.hpp"

class QKeyEvent;

namespace sombrelk::qt {

std::uint8_t modifier_bits_of(Qt::KeyboardModifiers modifiers);
std::uint8_t buttons_of(Qt::MouseButtons buttons);
mouse_button button_of(Qt::MouseButton button);

/// Keys that the framework sees as keys, not characters.
extern const std::map<int, int> navigation_keys;

/// The code by which an accelerator names a key: a `virtual_key`, a capital letter or a digit; 0 for other keys.
int accelerator_key(const QKeyEvent& key);

/// The key or character that a key press gives the framework, if any.
std::optional<backend_event> translate_key(const QKeyEvent& key);

}  // namespace sombrelk::qt
