/*
 * Looks up output languages in one constant table whose positions are the language numbers, so
 * reordering it would change the meaning of stored numbers. Searching is case-sensitive: "de"
 * gives 3, "DE" gives 0.
 */
#include "settings/output_languages.hpp"

#include "base/text/translation.hpp"
#include "compat/values/arrays.hpp"

namespace sombrelk {
namespace {

struct output_language {
  std::string_view code;
  std::string_view name;
};

constexpr StaticArray<output_language, 1, output_language_count> languages{
    {"nl", "Dutch"}, {"en", "English"}, {"de", "German"}, {"zh", "Chinese"}, {"ru", "Russian"}, {"fr", "French"}};

}  // namespace

std::string output_language_code(int number) { return std::string(languages[number].code); }

int output_language_number(std::string_view code) {
  for (int number = languages.lo; number <= languages.hi; ++number)
    if (languages[number].code == code) return number;
  return 0;
}

std::string output_language_name(int number) {
  // This check also covers the 0 that output_language_number returns for an unknown code.
  const bool known = languages.lo <= number && number <= languages.hi;
  return translate(known ? languages[number].name : "unknown language");
}

}  // namespace sombrelk
