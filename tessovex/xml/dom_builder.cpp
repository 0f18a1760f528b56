#include "tessovex/xml/dom_builder.hpp"

#include <system_error>
#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMException.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>

#include "tessovex/messages/report.hpp"
#include "tessovex/support/files.hpp"
#include "tessovex/xml/bounded_parser.hpp"
#include "tessovex/xml/error_handler.hpp"

namespace tessovex {
namespace {

/// We read the file ourselves: given a name, Xerces would also fetch an address.
std::string bytes_of(const xml_file& file) {
  try {
    return read_file(file.path);
  } catch (const std::system_error& error) {
    throw XercesDomBuilderException(format_message("Fatal Error in \"%s\"(l: 0, c:0)\n   Message: unable to open: %s",
                                                   file.path, error.code().message()));
  }
}

/// The parser stops at its first fatal error: only that one is reported, and going on is not safe.
xercesc::DOMDocument* parse_document(const xercesc::InputSource& source, parser_memory& memory) {
  XercesDomErrorHandler problems;
  bounded_parser parser(memory);
  parser.setErrorHandler(&problems);
  try {
    parser.parse(source);
  } catch (const xercesc::SAXParseException& refusal) {
    problems.fatalError(refusal);
  }
  if (problems.saw_errors()) throw XercesDomBuilderException(problems.gravest_report());
  return parser.adoptDocument();
}

void collect_below(const xercesc::DOMElement& parent, std::u16string_view name,
                   std::vector<const xercesc::DOMElement*>& found) {
  for (const auto* child = parent.getFirstElementChild(); child; child = child->getNextElementSibling()) {
    if (child->getTagName() == name) found.push_back(child);
    collect_below(*child, name, found);
  }
}

}  // namespace

XercesDomBuilder::XercesDomBuilder(const xml_file& file) { parse(bytes_of(file), utf8_to_utf16(file.path), nullptr); }

XercesDomBuilder::XercesDomBuilder(std::u16string_view text) {
  parse(utf16_to_utf8(text), u"[XML Sample]", u"UTF-8");  // whatever encoding the text says that it once had
}

void XercesDomBuilder::initialise_xerces() {
  constexpr int attempts = 20;  // on a busy machine another thread's initialisation can outlast one guard's patience
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (guard_.emplace().succeeded()) return;
  }
  throw XercesDomBuilderException(guard_->message());
}

void XercesDomBuilder::parse(std::string_view bytes, const std::u16string& source_name,
                             const char16_t* known_encoding) {
  try {
    initialise_xerces();
    xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(),
                                      source_name.c_str());
    source.setCopyBufToStream(false);
    if (known_encoding) source.setEncoding(known_encoding);
    document_.reset(parse_document(source, memory_));
  } catch (const xercesc::DOMException& error) {
    throw XercesDomBuilderException(format_message("Encountered a DOMException with code %d", int{error.code}));
  } catch (const xercesc::OutOfMemoryException& error) {
    throw XercesDomBuilderException(error.getMessage());
  } catch (const xercesc::SAXException& error) {
    throw XercesDomBuilderException(error.getMessage());
  } catch (const xercesc::XMLException& error) {
    throw XercesDomBuilderException(error.getMessage());
  }
  if (!document_ || !document_->getDocumentElement())
    throw XercesDomBuilderException(u"The document has no root element");
  path_.push_back({document_->getDocumentElement()});
}

size_t XercesDomBuilder::countElements(std::u16string_view name) { return elements_named(name).size(); }

std::optional<std::u16string> XercesDomBuilder::elementTextAt(std::u16string_view name, size_t index) {
  const element_list& elements = elements_named(name);
  if (index >= elements.size()) return std::nullopt;
  return elements[index]->getTextContent();
}

bool XercesDomBuilder::descend(std::u16string_view name, size_t index) {
  const element_list& elements = elements_named(name);
  if (index >= elements.size()) return false;
  path_.push_back({elements[index]});
  return true;
}

void XercesDomBuilder::ascend() {
  if (path_.size() > 1) path_.pop_back();
}

const XercesDomBuilder::element_list& XercesDomBuilder::elements_named(std::u16string_view name) {
  auto& [element, found_below] = path_.back();
  if (const auto known = found_below.find(name); known != found_below.end()) return known->second;
  element_list found;
  collect_below(*element, name, found);
  return found_below.emplace(name, std::move(found)).first->second;
}

void XercesDomBuilder::release_document::operator()(xercesc::DOMDocument* document) const { document->release(); }

}  // namespace tessovex
