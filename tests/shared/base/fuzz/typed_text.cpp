// Every reader that takes whatever a user types.

#include <cmath>
#include <cstdint>

#include "base/numbers/arithmetic.hpp"
#include "base/text/code_pages.hpp"
#include "base/text/detail/word_wrap.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/path_text.hpp"
#include "base/time/date_texts.hpp"
#include "base/types/guid.hpp"
#include "compat/text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sombrelk;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The bound also rules out NaN, since every comparison with NaN is false.
  require(std::abs(text_to_real(text)) <= largest_real);
  leading_integer(text);
  text_to_time_stamp(text);
  split_file_name(text);
  capitalised(text);
  require(is_valid_utf8(wide_to_utf8(ansi_to_text(text))));

  const auto guid = text_to_GUID(text);
  // The GUIDs are compared, not the texts, because different input texts may give the same GUID.
  require(text_to_GUID(GUID_to_text(guid)) == guid);

  // The input's length picks a width from 1 to 7: nine bytes give 1 + 2 = 3.
  const int width = 1 + static_cast<int>(size % 7);
  word_wrap_text(text, width, wrap_cut::between_words, line_breaks::honoured);
  std::string joined;
  // With line breaks ignored, the pieces joined together must give back the text exactly, blanks
  // and breaks included.
  for (const auto line : word_wrap_text(text, width, wrap_cut::between_words, line_breaks::ignored)) {
    require(std::ssize(line) <= width);
    joined += line;
  }
  require(joined == text);
  return 0;
}
