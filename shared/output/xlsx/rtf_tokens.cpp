#include "output/xlsx/detail/rtf_tokens.hpp"

#include <limits>

namespace sombrelk {
namespace {

constexpr std::size_t longest_word = 32;
constexpr std::size_t longest_parameter = 10;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<rtf_token> rtf_tokenizer::next() {
  while (!rest_.empty() && (rest_.front() == '\r' || rest_.front() == '\n')) rest_.remove_prefix(1);
  if (rest_.empty()) return std::nullopt;
  const char first = rest_.front();
  if (first == '{' || first == '}') {
    rest_.remove_prefix(1);
    return rtf_token{first == '{' ? rtf_token::kind::group_start : rtf_token::kind::group_end, {}, {}};
  }
  if (first != '\\') {
    const rtf_token token{rtf_token::kind::text, rest_.substr(0, 1), {}};
    rest_.remove_prefix(1);
    return token;
  }
  if (rest_.size() < 2) {
    rest_.remove_prefix(1);
    return rtf_token{rtf_token::kind::text, "\\", {}};
  }
  if (!is_letter(rest_[1])) {
    const rtf_token token{rtf_token::kind::control_symbol, rest_.substr(1, 1), {}};
    rest_.remove_prefix(2);
    return token;
  }
  std::size_t end = 1;
  while (end < rest_.size() && end <= longest_word && is_letter(rest_[end])) ++end;
  rtf_token token{rtf_token::kind::control_word, rest_.substr(1, end - 1), {}};
  std::size_t at = end;
  const bool negative = at < rest_.size() && rest_[at] == '-' && at + 1 < rest_.size() && is_digit(rest_[at + 1]);
  if (negative) ++at;
  if (at < rest_.size() && is_digit(rest_[at])) {
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; at < rest_.size() && is_digit(rest_[at]); ++at)
      if (++digits <= longest_parameter) value = value * 10 + (rest_[at] - '0');
    value = negative ? -value : value;
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    token.parameter = static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
    end = at;
  }
  if (end < rest_.size() && rest_[end] == ' ') ++end;  // the blank that ends a word belongs to it
  rest_.remove_prefix(end);
  return token;
}

}  // namespace sombrelk
