#include "tessovex/xml/error_handler.hpp"

#include <xercesc/sax/SAXParseException.hpp>

#include "tessovex/messages/report.hpp"

namespace tessovex {
namespace {

std::u16string report_of(const char* kind, const xercesc::SAXParseException& problem) {
  return format_message("%s in \"%S\"(l: %s, c:%s)\n   Message: %S", kind, text_or_empty(problem.getSystemId()),
                        std::to_string(problem.getLineNumber()), std::to_string(problem.getColumnNumber()),
                        text_or_empty(problem.getMessage()));
}

}  // namespace

void XercesDomErrorHandler::warning(const xercesc::SAXParseException& problem) {
  warnings_.push_back(report_of("Warning", problem));
}

void XercesDomErrorHandler::error(const xercesc::SAXParseException& problem) {
  errors_.push_back(report_of("Error", problem));
}

void XercesDomErrorHandler::fatalError(const xercesc::SAXParseException& problem) {
  fatal_errors_.push_back(report_of("Fatal Error", problem));
}

void XercesDomErrorHandler::resetErrors() {
  warnings_.clear();
  errors_.clear();
  fatal_errors_.clear();
}

}  // namespace tessovex
