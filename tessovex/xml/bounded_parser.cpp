/*
 * Parses XML into a Xerces document tree while limiting what a document may cost in depth,
 * declarations and entity expansion. The overrides are callbacks that the scanner makes during a
 * parse; each checks its limit and then hands the event to the base class. A breach ends the parse
 * with an exception that carries the position in the document. The counters are members, so they
 * add up over the whole document type.
 */
#include "tessovex/xml/bounded_parser.hpp"

#include <algorithm>
#include <string_view>
#include <vector>
#include <xercesc/internal/XMLScanner.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>
#include <xercesc/validators/common/ContentSpecNode.hpp>

#include "tessovex/support/text.hpp"

namespace tessovex {
namespace {

constexpr int deepest_nesting = 256;  // a log needs 5; the document tree is walked recursively
constexpr int most_declarations = 64;
constexpr size_t longest_entity = 1024;
constexpr XMLSize_t most_expansions = 1000;

/// In all content models together; those of a log have 15. The validator's tables can double with every two names.
constexpr size_t most_content_model_names = 32;

/// Xerces does not count the expansions within a document type, so a bomb must be stopped where it is declared.
bool refers_to_declared_entity(std::u16string_view value) {
  // Character references and the five predefined entities stand for a single character each, so
  // they cannot multiply.
  constexpr std::u16string_view harmless[] = {u"&#", u"&amp;", u"&lt;", u"&gt;", u"&apos;", u"&quot;"};
  // Each ampersand is judged by what follows it: "a&amp;b" passes, while "&amp;&x;" is caught at
  // the second one.
  for (size_t at = value.find(u'&'); at != value.npos; at = value.find(u'&', at + 1)) {
    if (std::ranges::none_of(harmless, [&](auto start) { return value.substr(at).starts_with(start); })) return true;
  }
  return false;
}

struct model_size {
  size_t names = 0;
  size_t nodes = 0;  ///< names, choices, sequences and repetitions
};

// Walks the tree with a list of its own instead of recursion, so a deeply nested model cannot
// exhaust the call stack. The model (a, b) has 2 names and 3 nodes, the sequence being the third.
model_size size_of(const xercesc::ContentSpecNode* model) {
  model_size size;
  for (std::vector waiting{model}; !waiting.empty();) {
    const xercesc::ContentSpecNode* node = waiting.back();
    waiting.pop_back();
    // Absent children are queued as null, and so is the model itself when an element has none; the
    // size is then zero.
    if (!node) continue;
    ++size.nodes;
    const xercesc::QName* name = node->getElement();
    // #PCDATA appears as a leaf like an element name, but counts only as a node.
    if (name && name->getURI() != xercesc::XMLElementDecl::fgPCDataElemId) ++size.names;
    waiting.insert(waiting.end(), {node->getFirst(), node->getSecond()});
  }
  return size;
}

}  // namespace

bounded_parser::bounded_parser(xercesc::MemoryManager& memory) : XercesDOMParser(nullptr, &memory) {
  // Validates only documents that bring a document type.
  setValidationScheme(Val_Auto);
  // The text of an entity goes straight into the tree, so code that walks it meets no reference
  // nodes.
  setCreateEntityReferenceNodes(false);
  // This and the next setting keep a parse from fetching other files or addresses.
  setLoadExternalDTD(false);
  setDisableDefaultEntityResolution(true);
  expansion_limit_.setEntityExpansionLimit(most_expansions);
  // The parser keeps only the pointer and does not own the object, which must therefore outlive
  // its use in parsing.
  setSecurityManager(&expansion_limit_);
}

void bounded_parser::startElement(const xercesc::XMLElementDecl& element, unsigned int uri, const XMLCh* prefix,
                                  const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t attribute_count,
                                  bool is_empty, bool is_root) {
  // Checked before the base class adds the element, so the tree never gets deeper than the limit.
  if (++depth_ > deepest_nesting) refuse(u"elements are nested too deeply");
  XercesDOMParser::startElement(element, uri, prefix, attributes, attribute_count, is_empty, is_root);
}

void bounded_parser::endElement(const xercesc::XMLElementDecl& element, unsigned int uri, bool is_root,
                                const XMLCh* prefix) {
  // The base class also calls this for an empty element, from within its startElement, so depth_
  // stays balanced there too.
  --depth_;
  XercesDOMParser::endElement(element, uri, is_root, prefix);
}

void bounded_parser::doctypeDecl(const xercesc::DTDElementDecl& root, const XMLCh* public_id, const XMLCh* system_id,
                                 bool has_internal_subset, bool has_external_subset) {
  if (has_external_subset) refuse(u"an external document type is not allowed");
  XercesDOMParser::doctypeDecl(root, public_id, system_id, has_internal_subset, has_external_subset);
}

void bounded_parser::entityDecl(const xercesc::DTDEntityDecl& entity, bool is_parameter, bool is_ignored) {
  count_declaration();
  // An external entity has no value of its own, so null has to be allowed for here.
  const std::u16string_view value = text_or_empty(entity.getValue());
  if (entity.isExternal()) refuse(u"an external entity is not allowed");
  if (is_parameter) refuse(u"a parameter entity is not allowed");
  if (value.size() > longest_entity || refers_to_declared_entity(value)) refuse(u"an entity may expand too far");
  XercesDOMParser::entityDecl(entity, is_parameter, is_ignored);
}

void bounded_parser::elementDecl(const xercesc::DTDElementDecl& element, bool is_ignored) {
  count_declaration();
  const model_size size = size_of(element.getContentSpec());
  content_model_names_ += size.names;
  // The names are totalled over all models: after 20 names, a model with 13 more is refused. The
  // nodes are limited per model, and since a model cannot be deeper than it has nodes, this bounds
  // its depth as well.
  if (content_model_names_ > most_content_model_names || size.nodes > deepest_nesting)
    refuse(u"the content models are too large");
  XercesDOMParser::elementDecl(element, is_ignored);
}

void bounded_parser::attDef(const xercesc::DTDElementDecl& element, const xercesc::DTDAttDef& attribute,
                            bool is_ignored) {
  // Attributes share one count with elements and entities, so many attributes on one element use
  // up the allowance too.
  count_declaration();
  // It would be copied into every element of that name.
  if (text_or_empty(attribute.getValue()).size() > longest_entity) refuse(u"a default value is too long");
  XercesDOMParser::attDef(element, attribute, is_ignored);
}

void bounded_parser::count_declaration() {
  // Counts first and compares afterwards: the 64th declaration passes and the 65th is refused.
  if (++declarations_ > most_declarations) refuse(u"the document type is too large");
}

void bounded_parser::refuse(const XMLCh* reason) const {
  // The scanner's locator supplies the line and column reached so far, so the message can point to
  // the offending place.
  throw xercesc::SAXParseException(reason, *getScanner()->getLocator());
}

}  // namespace tessovex
