#include "tessovex/xml/dom_builder.hpp"

#include <charconv>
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

// A log takes a few steps for each of its bytes.
constexpr size_t steps_for_any_document = 1 << 24;
constexpr size_t steps_per_byte = 16;

std::string percent_decoded(std::string_view text) {
  std::string plain;
  while (!text.empty()) {
    unsigned char byte = 0;
    const bool is_escape = text.size() >= 3 && text[0] == '%' &&
                           std::from_chars(&text[1], text.data() + 3, byte, 16).ptr == text.data() + 3;
    const bool decodes = is_escape && byte != 0;  // a zero would cut the path short
    plain += decodes ? static_cast<char>(byte) : text[0];
    text.remove_prefix(decodes ? 3 : 1);
  }
  return plain;
}

std::string local_path(const xml_file& file) {
  for (const std::string_view start : {"file:///", "file://localhost/"}) {
    if (file.path.starts_with(start)) return percent_decoded(std::string_view(file.path).substr(start.size() - 1));
  }
  return file.path;
}

/// We read the file ourselves: given a name, Xerces would also fetch an address.
std::string bytes_of(const xml_file& file) {
  try {
    return read_file(local_path(file));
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
  steps_left_ = steps_for_any_document + steps_per_byte * bytes.size();
}

void XercesDomBuilder::take_steps(size_t count) {
  if (count > steps_left_) throw XercesDomBuilderException(u"Elements are nested too often in their own kind");
  steps_left_ -= count;
}

template <class Visit>
void XercesDomBuilder::visit_below(const xercesc::DOMNode& parent, const Visit& visit) {
  for (const auto* child = parent.getFirstChild(); child; child = child->getNextSibling()) {
    take_steps(1);
    visit(*child);
    visit_below(*child, visit);
  }
}

size_t XercesDomBuilder::countElements(std::u16string_view name) { return elements_named(name).size(); }

std::optional<std::u16string> XercesDomBuilder::elementTextAt(std::u16string_view name, size_t index) {
  const element_list& elements = elements_named(name);
  if (index >= elements.size()) return std::nullopt;
  std::u16string text;
  visit_below(*elements[index], [&](const xercesc::DOMNode& node) {
    const auto type = node.getNodeType();
    if (type == node.TEXT_NODE || type == node.CDATA_SECTION_NODE) text += node.getNodeValue();
  });
  take_steps(text.size());
  return text;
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
  visit_below(*element, [&](const xercesc::DOMNode& node) {
    if (node.getNodeType() == node.ELEMENT_NODE && node.getNodeName() == name) found.push_back(&node);
  });
  return found_below.emplace(name, std::move(found)).first->second;
}

void XercesDomBuilder::release_document::operator()(xercesc::DOMDocument* document) const { document->release(); }

}  // namespace tessovex
