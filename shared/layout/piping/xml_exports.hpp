#pragma once

// The piping handed to other programs as XML: as an exchange tree in the project's ".dipc.xml", and through the field
// dictionary in its ".piping.xml". Both take everything from the current piping and change nothing in it. Neither
// writes anything without a current project.

#include <string>

#include "comm/xml/dictionary.hpp"
#include "shipdata/exchange/node.hpp"

namespace sombrelk {

/// The exchange tree of the current piping. It stays for the rest of the run, as every tree does.
IPCNode& piping_exchange_tree();

/// Writes the tree as the project's ".dipc.xml", with GUID attributes and without types.
void export_piping_exchange_tree();

/// The 29 fields of the dictionary export.
xmlvelden_schema piping_field_dictionary();

/// Writes the project's ".piping.xml" through the dictionary.
void write_piping_field_xml();

}  // namespace sombrelk
