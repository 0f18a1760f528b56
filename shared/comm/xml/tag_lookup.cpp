/*
 * Answers a request file that asks for tag values within parts of the elements in `scope`.
 * `xml_read_file` calls back as it meets the elements of the request: texts are collected by field
 * number, the start of the lookup list narrows the scope, and the end of a lookup searches it and
 * calls `answer`. Each narrowing pushes a range on `scope.ranges`, and a search uses the last one,
 * so the stack is cut back between requests and before returning.
 */
#include "comm/xml/detail/tag_lookup.hpp"

#include <algorithm>

#include "base/system/console.hpp"
#include "base/text/letter_case.hpp"
#include "base/text/text_editing.hpp"
#include "comm/xml/reader.hpp"

namespace sombrelk {
namespace {

// The numbers index `texts` in `xml_lookup_tags`, whose bounds are the first and the last of them.
enum request_field : std::int32_t {
  all_requests = 1,
  request,
  limit_path,
  limit_value,
  lookups,
  lookup,
  unique_id,
  wanted_tag,
  answer_name,
};

xmlvelden_schema request_dictionary() {
  using enum xml_occurs;
  auto dictionary = xml_field_dictionary_10();
  xml_define_field(dictionary, all_requests, "Lookup_tags_within_search_limits", 0, once);
  xml_define_field(dictionary, request, "Lookup_tags_within_search_limit", all_requests, repeatedly);
  xml_define_field(dictionary, limit_path, "Limit_search_to", request, once);
  xml_define_field(dictionary, limit_value, "Use_unique_ID_to_limit_search_to", request, once);
  xml_define_field(dictionary, lookups, "Tags_to_lookup", request, once);
  xml_define_field(dictionary, lookup, "Tag_to_lookup", lookups, repeatedly);
  xml_define_field(dictionary, unique_id, "Unique_ID_within_search_limit", lookup, once);
  xml_define_field(dictionary, wanted_tag, "Retrieve_value_for_tag", lookup, once);
  xml_define_field(dictionary, answer_name, "Name", lookup, once);
  return dictionary;
}

// Places count from 1, so place 1 is offset 0. The subtraction is done in 64 bits, where the
// lowest 32-bit place cannot overflow.
const xml_element_item& item_at(const xml_search_scope_type& scope, std::int32_t place) {
  return scope.items[checked_offset(std::int64_t{place} - 1, scope.items.size())];
}

template <class Predicate>
const xml_element_item* find_item(const xml_search_scope_type& scope, xml_item_range range, Predicate wanted) {
  for (std::int32_t place = range.first; place <= range.last; ++place)
    if (wanted(item_at(scope, place))) return &item_at(scope, place);
  return nullptr;
}

/// Blanks beside a "|" are part of the tag.
bool lies_at(const xmlveld_type* field, std::string_view path) {
  // Works from the last tag back to the first: for "hull|deck" the field must be a deck and its
  // parent a hull. Nothing above the first tag is checked, so a path may start at any depth.
  const auto separator = path.rfind('|');
  const bool is_first = separator == std::string_view::npos;
  return field && to_lower(field->tag) == to_lower(is_first ? path : path.substr(separator + 1)) &&
         (is_first || lies_at(field->parent, path.substr(0, separator)));
}

bool has_value(const xml_element_item& item, std::string_view value) {
  constexpr std::string_view partial = "partial_name";
  const std::string text = item.field->tag + '=' + item.text;
  if (value.find(partial) == std::string_view::npos) return equal_ignoring_case(value, text);
  // What follows "partial_name" and one more character is sought in the whole "tag=text", so
  // "partial_name=oak" looks for "oak". The minimum keeps `substr` from throwing when nothing
  // follows.
  return position_of_text(text, value.substr(std::min(value.size(), partial.size() + 1))) > 0;
}

}  // namespace

bool xml_search_scope(xml_search_scope_type& scope, std::string_view path, std::string_view value) {
  require(!scope.ranges.empty(), "There is no range to search");
  path = strip_text(path);
  if (path.empty()) return false;
  if (path.ends_with('|')) path.remove_suffix(1);

  const xml_element_item* child = nullptr;
  const xml_element_item* element = find_item(scope, scope.ranges.back(), [&](const xml_element_item& item) {
    if (!lies_at(item.field, path)) return false;
    if (value.empty()) return true;
    child = find_item(scope, item.children, [&](const xml_element_item& other) { return has_value(other, value); });
    return child != nullptr;
  });
  // With a value, the range is that of the matching child's own parent, so that later searches see
  // the child among its siblings.
  if (element) scope.ranges.push_back(child ? item_at(scope, child->parent_item).children : element->children);
  return element != nullptr;
}

bool xml_lookup_tags(const std::string& request_file, xml_search_scope_type& scope,
                     const std::function<void(const std::string& name, const std::string& value)>& answer) {
  const std::size_t outer_ranges = scope.ranges.size();
  StaticArray<std::string, all_requests, answer_name> texts;

  const auto begin = [&](const xml_occurrence& element) {
    if (element.field_number == request) {
      // Emptied because a request that leaves an element out would otherwise inherit the text of
      // the one before. The range of that earlier request is dropped too.
      texts[limit_path] = texts[limit_value] = "";
      scope.ranges.resize(outer_ranges);
    }
    // The limits must precede the lookups in the request, since they are used here.
    if (element.field_number == lookups) xml_search_scope(scope, texts[limit_path], texts[limit_value]);
    if (element.field_number == lookup) texts[unique_id] = texts[wanted_tag] = texts[answer_name] = "";
  };
  const auto value = [&](const xml_occurrence& element, const std::string& text) {
    texts[element.field_number] = text;
  };
  const auto end = [&](const xml_occurrence& element) {
    if (element.field_number != lookup || !xml_search_scope(scope, texts[limit_path], texts[unique_id])) return;
    const xml_element_item* found = find_item(scope, scope.ranges.back(), [&](const xml_element_item& item) {
      return equal_ignoring_case(item.field->tag, texts[wanted_tag]);
    });
    // `found` points into the items and not the ranges, so it outlives this pop, which removes
    // just the range that the search above pushed.
    scope.ranges.pop_back();
    if (found) answer(texts[answer_name], found->text);
  };

  auto dictionary = request_dictionary();
  std::int32_t version = 0;
  const bool read = xml_read_file(request_file, xml_if_missing::tell_user, dictionary, version,
                                  {begin, value, end, [](const std::string& message) { console_writeln(message); }});
  scope.ranges.resize(outer_ranges);
  return read;
}

}  // namespace sombrelk
