#pragma once

#include <string>

#include "comm/xml/writing/detail/document.hpp"

namespace sombrelk {

/// Writes what comes before the top element. In the XML form a document with a `file_name` gets a DTD beside it.
void xml_write_prologue(xml_document& document, const std::string& file_name);

/// Writes what comes after it.
void xml_write_epilogue(xml_document& document);

}  // namespace sombrelk
