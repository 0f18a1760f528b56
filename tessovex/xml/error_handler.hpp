#pragma once

#include <string>
#include <vector>
#include <xercesc/sax/ErrorHandler.hpp>

namespace tessovex {

/// Collects a report of each problem that the parser meets: its kind, its place and the parser's message.
class XercesDomErrorHandler : public xercesc::ErrorHandler {
 public:
  void warning(const xercesc::SAXParseException& problem) override;
  void error(const xercesc::SAXParseException& problem) override;
  void fatalError(const xercesc::SAXParseException& problem) override;
  void resetErrors() override;

  bool saw_warnings() const { return !warnings_.empty(); }
  bool saw_errors() const { return !errors_.empty() || !fatal_errors_.empty(); }

  /// The first fatal error, or else the first error. There must be one.
  const std::u16string& gravest_report() const { return (fatal_errors_.empty() ? errors_ : fatal_errors_).front(); }

 private:
  std::vector<std::u16string> warnings_;
  std::vector<std::u16string> errors_;
  std::vector<std::u16string> fatal_errors_;
};

}  // namespace tessovex
