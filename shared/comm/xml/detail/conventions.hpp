#pragma once

// What the XML writer and the reader agree on.

#include <string>
#include <string_view>

namespace sombrelk {

/// The first child of the top element, which tells what generation of dictionaries wrote the document.
inline constexpr std::string_view xml_version_tag = "Tulm_XML_dictionary_version";

/// The end of the schema address by which a qdata document is known.
inline constexpr std::string_view qdata_schema_path = "/pub/xml/qdata.xsd";

inline constexpr std::string_view cdata_opener = "<![CDATA[";
inline constexpr std::string_view cdata_closer = "]]>";

std::string xml_start_tag(std::string_view name);
std::string xml_end_tag(std::string_view name);
/// `content`, as it is, between both tags.
std::string xml_element(std::string_view name, std::string_view content);

/// A CDATA section, or several in a row where the value holds their closer.
std::string xml_cdata(std::string_view value);

/// Whether the text has any of & < > " and '.
bool xml_has_markup(std::string_view text);
/// Replaces those five by their references, and back.
std::string xml_escape(std::string_view text);
std::string xml_unescape(std::string_view text);

/// The name with `extension` in place of a final ".xml".
std::string xml_file_name(std::string_view name, std::string_view extension = ".xml");

void xml_show_file_not_opened(const std::string& file_name);

/// The external variable XMLshowraw asks for a copy on the console of what is written and read.
bool xml_echo_wanted();

}  // namespace sombrelk
