/*
 * Turns numbers into text through printf formats and trims fixed decimals to their shortest form.
 */
#include "screens/layout/plane_texts.hpp"

#include <array>
#include <cstdio>

namespace sombrelk {

std::string c_format(const char* format, double value) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

std::string short_number_text(double value) {
  std::string text = c_format("%6.4f", value);
  const auto start = text.find_first_not_of(' ');
  text.erase(0, start);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  // -0.00001 prints as "-0.0000", which the trimming leaves as "-0"; zero is shown without a sign.
  if (text == "-0") text = "0";
  return text;
}

}  // namespace sombrelk
