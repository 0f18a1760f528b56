#pragma once

#include <string>

namespace sombrelk {

/// Appends `value` with `decimals` places after the point, padded with blanks on the left to `width`: the very bytes
/// that fmt's "{:>width.decimalsf}" writes, negative zero and all. `decimals` is at most 9, `width` at most 64.
void append_fixed(std::string& out, double value, int width, int decimals);

}  // namespace sombrelk
