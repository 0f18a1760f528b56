/*
 * Finds dictionary fields by lower-cased name and chooses between namesakes by which elements are
 * open at that moment. The map is built once and points into the dictionary, which must therefore
 * outlive it, while the is_open flags are read anew in each search.
 */
#include "comm/xml/reading/detail/tag_index.hpp"

#include <algorithm>

#include "base/text/letter_case.hpp"

namespace sombrelk {
namespace {

bool ancestors_are_open(const xmlveld_type& field) {
  return !field.parent || (field.parent->is_open && ancestors_are_open(*field.parent));
}

}  // namespace

xml_tag_index::xml_tag_index(xmlvelden_schema& dictionary) {
  xml_for_each_field(dictionary, [&](xmlveld_type& field) {
    // A field whose two names differ only in case is listed twice under one key, which changes
    // neither find nor is_name_of.
    for (const std::string& name : {field.tag, field.alternative_tag})
      if (!name.empty()) fields_[to_lower(name)].push_back(&field);
  });
}

xmlveld_type* xml_tag_index::find(std::string_view name) const {
  xmlveld_type* best = nullptr;
  for (xmlveld_type* field : fields_named(name))
    if (ancestors_are_open(*field) && (!best || field->depth > best->depth)) best = field;
  return best;
}

bool xml_tag_index::is_name_of(std::string_view name, const xmlveld_type* field) const {
  return std::ranges::count(fields_named(name), field) > 0;
}

const std::vector<xmlveld_type*>& xml_tag_index::fields_named(std::string_view name) const {
  static const std::vector<xmlveld_type*> none;
  const auto found = fields_.find(to_lower(name));
  return found == fields_.end() ? none : found->second;
}

}  // namespace sombrelk
