#include "comm/xml/detail/conventions.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/program/external_variables.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

struct entity {
  char character;
  std::string_view reference;
};

constexpr entity entities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};

const entity* entity_for(char character) {
  const auto found = std::ranges::find(entities, character, &entity::character);
  return found == std::end(entities) ? nullptr : found;
}

const entity* entity_at_start(std::string_view text) {
  for (const entity& candidate : entities)
    if (text.starts_with(candidate.reference)) return &candidate;
  return nullptr;
}

}  // namespace

std::string xml_start_tag(std::string_view name) { return fmt::format("<{}>", name); }

std::string xml_end_tag(std::string_view name) { return fmt::format("</{}>", name); }

std::string xml_element(std::string_view name, std::string_view content) {
  return fmt::format("<{0}>{1}</{0}>", name, content);
}

std::string xml_cdata(std::string_view value) {
  std::string content(value);
  replace_all(content, cdata_closer, "]]]]><![CDATA[>");
  return fmt::format("{}{}{}", cdata_opener, content, cdata_closer);
}

bool xml_has_markup(std::string_view text) { return std::ranges::any_of(text, entity_for); }

std::string xml_escape(std::string_view text) {
  std::string escaped;
  for (const char& character : text) {
    const entity* found = entity_for(character);
    escaped += found ? found->reference : std::string_view(&character, 1);
  }
  return escaped;
}

std::string xml_unescape(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    const entity* found = text.front() == '&' ? entity_at_start(text) : nullptr;
    plain += found ? found->character : text.front();
    text.remove_prefix(found ? found->reference.size() : 1);
  }
  return plain;
}

std::string xml_file_name(std::string_view name, std::string_view extension) {
  constexpr std::string_view usual = ".xml";
  if (name.ends_with(usual)) name.remove_suffix(usual.size());
  return std::string(name).append(extension);
}

void xml_show_file_not_opened(const std::string& file_name) {
  Y_message(translate_sentence("File $s can not be opened", {file_name}), message_kind::informative);
}

bool xml_echo_wanted() { return read_external_variable("XMLshowraw").has_value(); }

}  // namespace sombrelk
