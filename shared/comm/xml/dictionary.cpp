#include "comm/xml/dictionary.hpp"

#include "base/user_port.hpp"

namespace sombrelk {
namespace {

/// No dictionary is this deep, unless its parents run in a circle.
constexpr std::int32_t impossible_depth = 10000;

/// Stops at the first field for which `visit` answers true, and returns it.
template <class Visit>
xmlveld_type* walk(xmlvelden_schema& dictionary, std::int32_t count, const Visit& visit) {
  for (std::int32_t place = 1; place <= count; ++place) {
    xmlveld_type& field = dictionary[place];
    if (visit(field)) return &field;
    if (!field.nested_dictionary) continue;
    if (xmlveld_type* found = walk(*field.nested_dictionary, field.nested_count, visit)) return found;
  }
  return nullptr;
}

void link_parents(xmlvelden_schema& dictionary, std::int32_t count, xmlveld_type* owner) {
  for (std::int32_t place = 1; place <= count; ++place) {
    xmlveld_type& field = dictionary[place];
    field.index = place;
    if (!field.parent) field.parent = field.parent_number > 0 ? &dictionary[field.parent_number] : owner;
    if (field.nested_dictionary)
      link_parents(*field.nested_dictionary, field.nested_count, &field);
    else
      field.nested_count = 0;
  }
}

void reset_for_new_document(xmlveld_type& field) {
  if (field.field_number == 0) field.field_number = xml_next_automatic_number--;
  field.occurrence_count = 0;
  field.qlst_written = field.qtbl_written = false;
  field.open_q_structure = Qstructure_type::qpar;
  field.in_table = field.parent && field.parent->q_structure == Qstructure_type::qtbl;
  field.depth = 0;
  for (const xmlveld_type* ancestor = field.parent; ancestor; ancestor = ancestor->parent)
    require(++field.depth < impossible_depth, "An XML field is its own ancestor");
}

}  // namespace

xmlveld_type& xml_define_field(xmlvelden_schema& dictionary, std::int32_t number, std::string tag,
                               std::int32_t parent_number, xml_occurs occurs) {
  xmlveld_type& field = dictionary[number];
  field.tag = std::move(tag);
  field.field_number = number;
  field.parent_number = parent_number;
  field.repeatable = occurs == xml_occurs::repeatedly;
  return field;
}

void xml_for_each_field(xmlvelden_schema& dictionary, const std::function<void(xmlveld_type&)>& action) {
  walk(dictionary, dictionary.size(), [&](xmlveld_type& field) {
    action(field);
    return false;
  });
}

xmlveld_type* xml_find_field(xmlvelden_schema& dictionary, xml_if_missing if_missing,
                             const std::function<bool(const xmlveld_type&)>& wanted) {
  xmlveld_type* found = walk(dictionary, dictionary.size(), wanted);
  if (!found && if_missing == xml_if_missing::tell_user)
    Y_message("XML-velddefinitie niet gevonden", message_kind::informative);
  return found;
}

xmlveld_type* xml_prepare_dictionary(xmlvelden_schema& dictionary, const xml_report& report) {
  link_parents(dictionary, dictionary.size(), nullptr);
  xmlveld_type* top = nullptr;
  xml_for_each_field(dictionary, [&](xmlveld_type& field) {
    reset_for_new_document(field);
    if (field.parent || field.tag.empty()) return;
    if (top) report("In een XMLfile mag slechts 1 topelement voorkomen, en hier zijn er al (minstens) twee");
    top = &field;
  });
  if (!top) report("Er is geen topelement (=element die niks boven zich heeft)");
  return top;
}

}  // namespace sombrelk
