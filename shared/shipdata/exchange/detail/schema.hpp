#pragma once

// The kinds of value that an XML Schema gives to elements and attributes.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "shipdata/exchange/node.hpp"

namespace sombrelk {

struct ExchangeSchema {
  using dictionary = std::map<std::string, Representation, std::less<>>;

  dictionary attributeTypes;
  dictionary elementTypes;
  bool hasConflicts = false;  ///< some name was declared with two kinds, and has become a `string`
};

/// Takes every named "xs:element" and "xs:attribute", wherever it stands; one without a type is of the kind `none`.
/// Faulty XML is a recoverable error.
ExchangeSchema readSchema(std::string_view document);

/// Nothing for a kind without values.
std::optional<std::string_view> schemaTypeName(Representation kind);

/// A type that is not known is a `string`.
Representation representationOfSchemaType(std::string_view type_name);

}  // namespace sombrelk
