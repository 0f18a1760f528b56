#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sombrelk {

struct relationship {
  std::string id;
  std::string type;
  std::string target;
};

/// A relationships part with its entries in order.
std::string schrijf_relaties(const std::vector<relationship>& entries);
/// The full name of a relationship type such as "worksheet" or "image".
std::string relationship_type(std::string_view name);

std::string package_relationships_part();
std::string workbook_relationships_part();
std::string content_types_part();
std::string app_properties_part();
/// Created and modified at the current UTC second.
std::string core_properties_part();
std::string styles_part();
/// With `title_rows` ("1:1", "3:4"), the rows that every printed page of the sheet begins with.
std::string workbook_part(std::string_view title_rows = {});
std::string theme_part();

}  // namespace sombrelk
