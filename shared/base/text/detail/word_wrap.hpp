#pragma once

#include <string_view>
#include <vector>

namespace sombrelk {

enum class wrap_cut { between_words, hard };
enum class line_breaks { ignored, honoured };

/// Splits a text into lines of at most `width` (1 or more) bytes, which keep the blank or line break that ends them.
/// An empty text is one empty line. The lines are views of `text`.
std::vector<std::string_view> word_wrap_text(std::string_view text, int width, wrap_cut cut, line_breaks breaks);

}  // namespace sombrelk
