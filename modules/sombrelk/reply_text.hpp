#pragma once

#include <string>

#include "modules/sombrelk/box_calculation.hpp"

namespace sombrelk {

/// The status line and the lines of whatever results there are. The last line has no line end.
/// Clients parse this text: its spelling, its Dutch comments and its widths are all fixed.
std::string reply_text(const box_answer& answer);

}  // namespace sombrelk
