#pragma once

// Answers a file of requests for tag values from a tree of elements in memory.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "comm/xml/dictionary.hpp"

namespace sombrelk {

/// The items `first` to `last`, counted from 1. Empty when `last` is the lower.
struct xml_item_range {
  std::int32_t first = 1;
  std::int32_t last = 0;

  bool operator==(const xml_item_range&) const = default;
};

struct xml_element_item {
  const xmlveld_type* field;  ///< of a prepared dictionary
  std::string text;
  xml_item_range children;
  std::int32_t parent_item = 0;  ///< whose children become the scope when this item's value is matched
};

struct xml_search_scope_type {
  std::vector<xml_element_item> items;
  std::vector<xml_item_range> ranges;  ///< never empty; a search runs in the last
};

/// Looks in the current range for an element at `path` ("Ship|Tank": the last tags of its ancestry, in any case). With
/// a `value` the element must have a child for which "tag=text" is that value in any case, or, after "partial_name"
/// and a separator, contains the rest of it. When found, the range of its children is pushed.
bool xml_search_scope(xml_search_scope_type& scope, std::string_view path, std::string_view value);

/// Calls `answer` for each request in the file that has one, and leaves `scope` as it was. Problems with the file go to
/// the console. False when it cannot be read.
bool xml_lookup_tags(const std::string& request_file, xml_search_scope_type& scope,
                     const std::function<void(const std::string& name, const std::string& value)>& answer);

}  // namespace sombrelk
