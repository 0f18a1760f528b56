/*
 * Builds a tree of nodes while the parser walks the document. A stack holds the open elements, and
 * each new node becomes a child of the one on top. The kind for the next text is carried along
 * beside it: a start tag sets it from the schema, a "type" attribute overrules that, and an end
 * tag resets it to string.
 */
#include <fmt/format.h>

#include "shipdata/exchange/detail/xml_parser.hpp"
#include "shipdata/exchange/detail/xml_text.hpp"
#include "shipdata/exchange/xml.hpp"

namespace sombrelk {
namespace {

/// What a schema declares without a type keeps its text.
Representation declared_kind(const ExchangeSchema::dictionary& kinds, std::string_view name, Representation otherwise) {
  const auto entry = kinds.find(name);
  if (entry == kinds.end()) return otherwise;
  // A kind without a schema name, such as none, becomes string.
  return schemaTypeName(entry->second) ? entry->second : Representation::string;
}

class tree_builder final : public xml_listener {
 public:
  explicit tree_builder(const ExchangeSchema& schema) : schema_(schema) {}

  // Needs at least one start tag. The parser has thrown before this is reached if the document has
  // no element.
  IPCNode& root() const { return *open_.front(); }

  void start_tag(std::string_view name, std::span<const tag_attribute> attributes) override {
    // The check precedes the push, so 1000 open elements are accepted and one more is refused.
    if (open_.size() == max_exchange_depth)
      throw recoverable_error(fmt::format("XML elements are nested more than {} deep", max_exchange_depth));
    // An element that the schema does not know inherits the kind in force: in <a
    // type="xs:int"><b>5</b></a> the 5 is read as an integer.
    kind_ = declared_kind(schema_.elementTypes, name, kind_);
    open_.push_back(&createNode(open_.empty() ? nullptr : open_.back(), std::string(name)));
    for (const auto& attribute : attributes) take(attribute);
  }

  void end_tag() override {
    kind_ = Representation::string;
    // Popping the root would lose the result.
    if (open_.size() > 1) open_.pop_back();
  }

  void text(std::string_view text) override {
    auto& node = *open_.back();
    // A node that already has children, attributes among them, gets its text in an extra child: <a
    // b="1">5</a> gives a the children b and XMLVALUE.
    setValueFromText(node.children.empty() ? node : createNode(&node, "XMLVALUE"), kind_, text);
  }

  void cdata_section(std::string_view text) override { createNode(open_.back(), "CDATA", text); }

 private:
  void take(const tag_attribute& attribute) {
    const auto& [name, value] = attribute;
    if (name == "type") {
      kind_ = representationOfSchemaType(value);
    } else if (name == "GUID") {
      open_.back()->guid = guid_from_attribute(value);
    } else {
      auto& child = createNode(open_.back(), std::string(name));
      child.isAttribute = true;
      setValueFromText(child, declared_kind(schema_.attributeTypes, name, Representation::string), value);
    }
  }

  const ExchangeSchema& schema_;
  std::vector<IPCNode*> open_;                    ///< from the root down; the root stays when it has been closed
  Representation kind_ = Representation::string;  ///< of the next text, also in an element further down
};

}  // namespace

IPCNode& fromXML(std::string_view document, const ExchangeSchema& schema) {
  tree_builder builder(schema);
  parse_xml(document, builder);
  return builder.root();
}

}  // namespace sombrelk
