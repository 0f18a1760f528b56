#pragma once

#include <span>
#include <string_view>

namespace sombrelk {

struct tag_attribute {
  std::string_view name;
  std::string_view value;  ///< as it is written, references and all
};

/// Hears the items of a document in order. What it is given is good only during the call.
class xml_listener {
 public:
  virtual void start_tag(std::string_view name, std::span<const tag_attribute> attributes) = 0;
  /// An empty-element tag has one too.
  virtual void end_tag() {}
  /// All the text between two other items, with its references replaced, unless it is only white space.
  virtual void text(std::string_view) {}
  virtual void cdata_section(std::string_view) {}

 protected:
  ~xml_listener() = default;
};

/// Passes over comments and processing instructions. A document that is not well-formed, or has entities of its own,
/// is a recoverable error that tells where. What the listener raises ends the reading and passes on.
void parse_xml(std::string_view document, xml_listener& listener);

}  // namespace sombrelk
