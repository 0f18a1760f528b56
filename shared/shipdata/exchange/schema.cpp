/*
 * Collects from a schema document which kind of value each named element and attribute holds, and
 * translates between kinds and type names. The parser hands its start tags to a listener that
 * fills two dictionaries. Nesting plays no part, so declarations of one name at different places
 * in the schema share an entry. Both translations search the same table, so a type name made from
 * a kind leads back to that kind.
 */
#include "shipdata/exchange/detail/schema.hpp"

#include <algorithm>

#include "shipdata/exchange/detail/xml_parser.hpp"

namespace sombrelk {
namespace {

struct schema_type {
  std::string_view name;
  Representation kind;
};

/// The first name of a kind is the one that is written.
constexpr schema_type schema_types[] = {
    {"xs:string", Representation::string},
    {"xs:boolean", Representation::boolean},
    {"xs:decimal", Representation::decimal},
    {"xs:integer", Representation::integer},
    {"xs:int", Representation::integer},
    {"xs:long", Representation::integer},
    {"xs:short", Representation::integer},
    {"xs:byte", Representation::integer},
    {"xs:unsignedInt", Representation::integer},
    {"xs:unsignedLong", Representation::integer},
    {"xs:unsignedShort", Representation::integer},
    {"xs:unsignedByte", Representation::integer},
    {"xs:positiveInteger", Representation::integer},
    {"xs:negativeInteger", Representation::integer},
    {"xs:nonNegativeInteger", Representation::integer},
    {"xs:nonPositiveInteger", Representation::integer},
};

class schema_reader final : public xml_listener {
 public:
  ExchangeSchema schema;

  void start_tag(std::string_view name, std::span<const tag_attribute> attributes) override {
    if (name == "xs:element") declare(schema.elementTypes, attributes);
    if (name == "xs:attribute") declare(schema.attributeTypes, attributes);
  }

 private:
  // The first declaration of a name enters its kind. A later one that agrees changes nothing; one
  // that differs turns the entry into a string and marks the schema. With "xs:int" and then
  // "xs:boolean" for one name, the entry ends as string.
  void declare(ExchangeSchema::dictionary& kinds, std::span<const tag_attribute> attributes) {
    const auto name = std::ranges::find(attributes, "name", &tag_attribute::name);
    // A declaration without a name, such as one that only refers to another, has nothing to be
    // entered under.
    if (name == attributes.end() || name->value.empty()) return;
    const auto type = std::ranges::find(attributes, "type", &tag_attribute::name);
    // A missing type is kept apart from an unknown one: the first gives none, the second string.
    const auto kind = type == attributes.end() ? Representation::none : representationOfSchemaType(type->value);
    auto& entered = kinds.emplace(name->value, kind).first->second;
    if (entered == kind) return;
    entered = Representation::string;
    schema.hasConflicts = true;
  }
};

}  // namespace

ExchangeSchema readSchema(std::string_view document) {
  schema_reader reader;
  parse_xml(document, reader);
  return reader.schema;
}

// Several names share the kind integer; the search stops at the first, "xs:integer". A kind
// outside the table has no name.
std::optional<std::string_view> schemaTypeName(Representation kind) {
  const auto* type = std::ranges::find(schema_types, kind, &schema_type::kind);
  if (type == std::end(schema_types)) return std::nullopt;
  return type->name;
}

Representation representationOfSchemaType(std::string_view type_name) {
  const auto* type = std::ranges::find(schema_types, type_name, &schema_type::name);
  return type == std::end(schema_types) ? Representation::string : type->kind;
}

}  // namespace sombrelk
