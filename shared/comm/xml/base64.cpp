#include "comm/xml/base64.hpp"

#include <algorithm>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int letter_bits = 6;
constexpr int byte_bits = 8;
constexpr std::size_t line_length = 80;

}  // namespace

unsigned base64_char_value(char character) {
  return static_cast<unsigned>(std::min<std::size_t>(alphabet.find(character), base64_not_a_letter));
}

std::size_t base64_text_length(std::string_view text) {
  return std::min(text.find_first_not_of(alphabet), text.size());
}

std::string xml_base64_encode_string(std::string_view bytes) {
  std::string text;
  unsigned bits = 0;
  int count = 0;
  for (const unsigned char byte : bytes) {
    bits = bits << byte_bits | byte;
    for (count += byte_bits; count >= letter_bits; count -= letter_bits)
      text += alphabet[(bits >> (count - letter_bits)) % alphabet.size()];
  }
  if (count > 0) text += alphabet[(bits << (letter_bits - count)) % alphabet.size()];
  text.resize(base64_encoded_length(bytes.size()), '=');
  return text;
}

std::string xml_base64(std::string_view text, std::size_t unit_size) {
  require(unit_size > 0);
  const std::string zero_unit(unit_size, '\0');
  std::size_t length = 0;
  while (length < text.size() && text.substr(length, unit_size) != zero_unit) length += unit_size;
  return xml_base64_encode_string(text.substr(0, length));
}

std::string xml_base64_decode(std::string_view text) {
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (const char letter : text.substr(0, base64_text_length(text))) {
    bits = bits << letter_bits | base64_char_value(letter);
    count += letter_bits;
    if (count < byte_bits) continue;
    count -= byte_bits;
    bytes += static_cast<char>(bits >> count);
  }
  return bytes;
}

void xml_base64_lines(std::string_view text, const std::function<void(std::string_view)>& deliver) {
  for (std::size_t start = 0; start < text.size(); start += line_length) deliver(text.substr(start, line_length));
}

void xml_append_text_to_buffer(std::span<char> buffer, std::size_t& position, std::string_view text) {
  require(position + text.size() <= buffer.size(), "The text does not fit the buffer");
  position += text.copy(buffer.data() + position, text.size());
}

}  // namespace sombrelk
