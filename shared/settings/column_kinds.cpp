#include "settings/column_kinds.hpp"

#include "base/text/letter_case.hpp"
#include "base/text/translation.hpp"

namespace sombrelk {
namespace {

constexpr column_kind general_cargo_kinds[] = {
    {"Laadhaven", "Load port"},
    {"Loshaven", "Disch.port"},
    {"Naam", "Name"},
    {"Gewicht", "Weight"},
    {"Lengte", "Length"},
    {"Breedte", "Breadth"},
    {"Hoogte", "Height"},
    {"LCG", "LCG"},
    {"TCG", "TCG"},
    {"VCG", "VCG"},
    {"Lokaal LCG", "Local LCG"},
    {"Lokaal TCG", "Local TCG"},
    {"Lokaal VCG", "Local VCG"},
    {"Hoek hor", "Angle horizontal"},
};

constexpr column_kind weight_item_kinds[] = {
    {"Naam", "Name"},
    {"Gewicht", "Weight"},
    {"LCG", "LCG"},
    {"TCG", "TCG"},
    {"VCG", "VCG"},
    {"Achter grens", "Aft boundary"},
    {"Voor grens", "Fore boundary"},
    {"Gewichtsgroep", "Weight group"},
};

bool is_weight_category(VTO_types data) {
  return VTO_types::weight_category_1 <= data && data <= VTO_types::weight_category_3;
}

}  // namespace

std::string applicability_label(VTO_types data) {
  if (data == VTO_types::undefined) return translate("Undefined");
  if (data == VTO_types::general_cargo) return translate("Loading - General cargo");
  if (!is_weight_category(data)) return {};
  return translate("From-Excel-Cat.") + std::to_string(ord(data) - ord(VTO_types::weight_category_1) + 1);
}

std::span<const column_kind> column_kinds(VTO_types data) {
  if (data == VTO_types::general_cargo) return general_cargo_kinds;
  if (is_weight_category(data)) return weight_item_kinds;
  return {};
}

std::optional<std::size_t> column_kind_position(VTO_types data, std::string_view key) {
  const auto kinds = column_kinds(data);
  for (std::size_t position = 0; position < kinds.size(); ++position)
    if (equal_ignoring_case(kinds[position].key, key)) return position;
  return std::nullopt;
}

std::string column_kind_label(VTO_types data, std::string_view key) {
  const auto position = column_kind_position(data, key);
  return position ? translate(column_kinds(data)[*position].label) : std::string();
}

std::optional<std::string_view> column_kind_key(VTO_types data, std::string_view label) {
  for (const auto& kind : column_kinds(data))
    if (equal_ignoring_case(translate(kind.label), label)) return kind.key;
  return std::nullopt;
}

}  // namespace sombrelk
