#pragma once

// An exchange tree as XML: an element to a node, with the value of a leaf as its text. The text of an element is
// escaped and unescaped; the value of an attribute travels as it stands, references and all.

#include <string>
#include <string_view>

#include "shipdata/exchange/detail/schema.hpp"
#include "shipdata/exchange/node.hpp"

namespace sombrelk {

/// A document that nests its elements deeper is refused, since every walk of a tree takes stack for each level.
inline constexpr int max_exchange_depth = 1000;

struct exchange_xml_options {
  bool writeTypes = false;  ///< a node with a value gets the attribute "type"
  bool writeGUIDs = false;  ///< a node with an identifier gets the attribute "GUID"
};

/// Spaces in the name of an element become underscores. A name, an attribute or a character that XML does not allow is
/// a recoverable error.
std::string toXML(const IPCNode& root, exchange_xml_options options);

/// The root of a new tree. A value has the kind that a "type" attribute or else the schema gives it, and is otherwise a
/// text. Faulty XML, and a value or a GUID that is none, is a recoverable error.
IPCNode& fromXML(std::string_view document, const ExchangeSchema& schema);

}  // namespace sombrelk
