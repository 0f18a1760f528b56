/*
 * Looks texts up in a catalogue that each thread holds for itself, so a choice made in one thread
 * does not reach another. The translate functions build a key and pass it to looked_up, which
 * falls back on the untranslated text.
 */
#include "base/text/translation.hpp"

#include <utility>

#include "base/text/detail/catalogue.hpp"

namespace sombrelk {
namespace {

constexpr char context_start = '\1';
constexpr char context_end = '\4';
constexpr std::string_view name_mark = "$s";

thread_local std::shared_ptr<const catalogue> thread_catalogue;

std::string looked_up(std::string_view key, std::string_view untranslated) {
  return std::string(thread_catalogue ? thread_catalogue->find(key).value_or(untranslated) : untranslated);
}

}  // namespace

std::string translate(std::string_view text) {
  if (text.empty()) return {};  // that key holds the catalogue's header
  if (text.front() == context_start)
    if (const size_t end = text.find(context_end); end != std::string_view::npos)
      return looked_up(text.substr(1), text.substr(end + 1));
  return looked_up(text, text);
}

std::string translate(std::string_view text, std::string_view context) {
  if (context.empty()) return translate(text);
  return looked_up(std::string(context).append(1, context_end).append(text), text);
}

std::string translate_sentence(std::string_view sentence, std::initializer_list<std::string_view> names) {
  auto text = translate(sentence);
  size_t place = 0;
  for (const auto name : names) {
    place = text.find(name_mark, place);
    if (place == std::string::npos) break;
    text.replace(place, name_mark.size(), name);
    // Steps over the name, so that a "$s" inside it is not filled by the next one.
    place += name.size();
  }
  return text;
}

void select_catalogue(std::shared_ptr<const catalogue> chosen) { thread_catalogue = std::move(chosen); }

std::shared_ptr<const catalogue> selected_catalogue() { return thread_catalogue; }

}  // namespace sombrelk
