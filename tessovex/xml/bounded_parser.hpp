#pragma once

#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

namespace tessovex {

/// A DOM parser for documents from elsewhere. It opens no other file or address, and takes time and memory in
/// proportion to its input. What would need more makes `parse` throw a `SAXParseException`.
///
/// A small document type inside the document is allowed, and the document is then validated against it.
class bounded_parser : public xercesc::XercesDOMParser {
 public:
  explicit bounded_parser(xercesc::MemoryManager& memory);

 private:
  void startElement(const xercesc::XMLElementDecl& element, unsigned int uri, const XMLCh* prefix,
                    const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t attribute_count, bool is_empty,
                    bool is_root) override;
  void endElement(const xercesc::XMLElementDecl& element, unsigned int uri, bool is_root, const XMLCh* prefix) override;

  void doctypeDecl(const xercesc::DTDElementDecl& root, const XMLCh* public_id, const XMLCh* system_id,
                   bool has_internal_subset, bool has_external_subset) override;
  void entityDecl(const xercesc::DTDEntityDecl& entity, bool is_parameter, bool is_ignored) override;
  void elementDecl(const xercesc::DTDElementDecl& element, bool is_ignored) override;
  void attDef(const xercesc::DTDElementDecl& element, const xercesc::DTDAttDef& attribute, bool is_ignored) override;

  void count_declaration();
  [[noreturn]] void refuse(const XMLCh* reason) const;

  xercesc::SecurityManager expansion_limit_;
  int depth_ = 0;
  int declarations_ = 0;
  size_t content_model_names_ = 0;
};

}  // namespace tessovex
