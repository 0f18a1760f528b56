#pragma once

// Reads XML element by element against a field dictionary. The reader is tolerant: it reports a problem and reads on.
//
// A value is stripped at both ends. Its lines are stripped too and joined without separator, and it loses its control
// characters. A self-closed tag without attributes is only counted.

#include <cstdint>
#include <functional>
#include <string>

#include "comm/xml/dictionary.hpp"

namespace sombrelk {

struct ipc_connection_info_type;

/// Which element a callback is about. The counts run from 1 over the whole document.
struct xml_occurrence {
  std::int32_t field_number;
  std::int32_t occurrence;
  std::int32_t parent_occurrence;  ///< 0 for the top element
  xmlveld_type& field;
};

/// Any of these may be empty. An attribute comes as a begin, a value and an end, after the begin of its element.
/// A callback may start another reader on the same connection, which goes on where this one stands.
struct xml_callbacks {
  std::function<void(const xml_occurrence&)> begin;
  std::function<void(const xml_occurrence&, const std::string& text)> value;
  std::function<void(const xml_occurrence&)> end;
  xml_report report;
};

/// Reads until the top element closes or the input ends. `version` is 0 until the document has told it.
/// False when the connection is found closed, or the document breaks off.
bool lees_xml_uit_connection(ipc_connection_info_type& link, xmlvelden_schema& dictionary, std::int32_t& version,
                             const xml_callbacks& callbacks);

/// The same for the file `name`, which gets ".xml" if it lacks that. Also false when it cannot be opened.
bool xml_read_file(const std::string& name, xml_if_missing if_missing, xmlvelden_schema& dictionary,
                   std::int32_t& version, const xml_callbacks& callbacks);

/// The same for the file of exactly that name, whatever its extension.
bool xml_read_named_file(const std::string& file_name, xml_if_missing if_missing, xmlvelden_schema& dictionary,
                         std::int32_t& version, const xml_callbacks& callbacks);

}  // namespace sombrelk
