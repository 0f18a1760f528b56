#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "comm/xml/dictionary.hpp"

namespace sombrelk {

/// Finds the fields of a dictionary by tag or alternative tag, in any case.
class xml_tag_index {
 public:
  explicit xml_tag_index(xmlvelden_schema& dictionary);

  /// The deepest field of that name whose ancestors are all open, and of equals the first; null when there is none.
  xmlveld_type* find(std::string_view name) const;

  bool is_name_of(std::string_view name, const xmlveld_type* field) const;

 private:
  const std::vector<xmlveld_type*>& fields_named(std::string_view name) const;

  std::unordered_map<std::string, std::vector<xmlveld_type*>> fields_;
};

}  // namespace sombrelk
