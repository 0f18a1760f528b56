#include "compat/records/serializer.hpp"

#include <fmt/format.h>

namespace sombrelk {
namespace {

// A length goes seven bits to a byte, lowest first, with the top bit set where more follow.
constexpr int length_group_bits = 7;
constexpr std::uint8_t more_groups = 0x80;
constexpr std::size_t longest_length_bytes = 10;

std::string_view name_in_list(std::string_view names, std::size_t index) {
  for (; index > 0; --index) names.remove_prefix(names.find(',') + 1);
  names.remove_prefix(names.find_first_not_of(' '));
  return names.substr(0, names.find_first_of(", "));
}

}  // namespace

std::string_view serializer_detail::name_in_signature(std::string_view signature) {
  auto name = signature.substr(signature.find("T = ") + 4);
  name = name.substr(0, name.find_first_of(";]<"));
  const auto last_colon = name.rfind(':');
  return last_colon == std::string_view::npos ? name : name.substr(last_colon + 1);
}

void serializer_detail::write_text(std::string_view text, ByteSink& sink) {
  auto length = text.size();
  for (; length >= more_groups; length >>= length_group_bits)
    sink.append_number(static_cast<std::uint8_t>(length | more_groups));
  sink.append_number(static_cast<std::uint8_t>(length));
  sink.append(text);
}

void serializer_detail::fail_no_member(std::int32_t number, std::string_view enumeration) {
  throw recoverable_error(fmt::format("{} is no member of {}", number, enumeration));
}

void serialized_input::expect_end() const {
  if (!bytes_.empty())
    throw recoverable_error(fmt::format("input range not empty after full '({})' deserialize", root_type_));
}

std::string_view serialized_input::read_text() {
  const auto length = read_length();
  if (length > bytes_.size()) fail_empty("", "string", 0, length);
  return bytes_.take(length);
}

std::uint64_t serialized_input::read_length() {
  std::uint64_t length = 0;
  for (std::size_t group = 0; group <= longest_length_bytes; ++group) {
    if (bytes_.empty()) fail_empty(".length", "vluint", 0, longest_length_bytes);
    const auto byte = bytes_.take_number<std::uint8_t>();
    if (group == longest_length_bytes) break;
    length |= static_cast<std::uint64_t>(byte & ~more_groups) << (group * length_group_bits);
    if (byte < more_groups) return length;
  }
  throw recoverable_error("so many data for one ulong value");
}

std::uint8_t serialized_input::read_member(std::string_view (*enumeration_name)(), std::int32_t members) {
  if (bytes_.empty()) fail_within_number(enumeration_name(), 1);
  const auto number = bytes_.take_number<std::uint8_t>();
  if (number >= members)
    throw recoverable_error(fmt::format("{} is no member of {} while deserialize '({})' element {}", number,
                                        enumeration_name(), root_type_, path()));
  return number;
}

std::string serialized_input::path() const {
  std::string text = "root";
  for (const auto& step : path_) {
    if (step.kind == path_step::field)
      text += fmt::format(".{}", name_in_list(step.names, step.index));
    else
      text += fmt::format("{}.elem[{}]", step.kind == path_step::bounded_element ? "._payload" : "", step.index);
  }
  return text;
}

void serialized_input::fail_within_number(std::string_view type, std::size_t needed) {
  const auto got = bytes_.take(bytes_.size()).size();
  fail_empty(fmt::format(".byte[{}]", got), type, got, needed);
}

void serialized_input::fail_empty(std::string_view leaf, std::string_view type, std::size_t got,
                                  std::size_t needed) const {
  throw recoverable_error(fmt::format(
      "empty input range while deserialize '({})' element {}{}:{} {}/{} (readed/expected), readed message {} bytes",
      root_type_, path(), leaf, type, got, needed, total_ - bytes_.size()));
}

}  // namespace sombrelk
