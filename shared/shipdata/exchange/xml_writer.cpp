/*
 * Writes a tree as indented XML by recursion, appending to one string that is handed down. Names
 * and values are checked just before they are added, so an error leaves the caller without a
 * document rather than with half of one. Text in an element is escaped here, whereas the value of
 * an attribute must already be fit to stand between double quotes.
 */
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "base/text/text_editing.hpp"
#include "shipdata/exchange/detail/xml_text.hpp"
#include "shipdata/exchange/xml.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Two spaces for each level: depth 2 gives a line break and four spaces.
std::string new_line(int depth) { return '\n' + std::string(2 * depth, ' '); }

void check_name(std::string_view name) {
  if (!is_xml_name(name)) throw recoverable_error(fmt::format("\"{}\" is not a valid XML name", name));
}

void check_text(std::string_view text, std::string_view owner) {
  if (!is_xml_text(text))
    throw recoverable_error(fmt::format("The value of \"{}\" holds a character that XML does not allow", owner));
}

/// The attributes of one start tag.
class attribute_list {
 public:
  // Refuses rather than repairs: "A & B" is an error, while "A &amp; B" is written unchanged. A
  // single quote may occur, since the value stands between double ones.
  void add(const std::string& name, std::string_view value) {
    check_name(name);
    check_text(value, name);
    // The names "type" and "GUID" come through here too, so a child attribute with such a name
    // clashes when the option for it is on.
    if (!names_.insert(name).second) throw recoverable_error(fmt::format("The attribute \"{}\" occurs twice", name));
    if (value.find_first_of("<\"") != value.npos || !has_only_known_references(value))
      throw recoverable_error(fmt::format("The value of the attribute \"{}\" holds markup", name));
    text_ += fmt::format(" {}=\"{}\"", name, value);
  }

  const std::string& text() const { return text_; }

 private:
  std::set<std::string> names_;
  std::string text_;
};

std::string attributes_of(const IPCNode& node, exchange_xml_options options) {
  attribute_list attributes;
  // A node whose kind has no schema name gets no type, even when types are asked for.
  if (const auto type = schemaTypeName(node.representation()); type && options.writeTypes)
    attributes.add("type", *type);
  for (const auto& child : node.children)
    if (child->isAttribute) attributes.add(child->name, toString(*child));
  if (options.writeGUIDs && !GUID_is_null(node.guid)) attributes.add("GUID", guid_attribute(node.guid));
  return attributes.text();
}

std::string character_data_of(const IPCNode& node, int depth) {
  auto text = toString(node);
  check_text(text, node.name);
  // The ampersand must go first. Otherwise the "&lt;" made from "<" would become "&amp;lt;".
  replace_all(text, "&", "&amp;");
  replace_all(text, "<", "&lt;");
  // XML forbids this sequence in ordinary text, although a lone ">" is allowed.
  replace_all(text, "]]>", "]]&gt;");
  replace_all(text, "\n", new_line(depth + 1));
  return text;
}

void write_element(const IPCNode& node, exchange_xml_options options, int depth, std::string& document) {
  // The changed copy serves both the start and the end tag; the node keeps its own name.
  auto name = node.name;
  std::ranges::replace(name, ' ', '_');
  check_name(name);
  document += fmt::format("{}<{}{}>", new_line(depth), name, attributes_of(node, options));
  for (const auto& child : node.children) write_element(*child, options, depth + 1, document);
  document += node.children.empty() ? character_data_of(node, depth) : new_line(depth);
  document += fmt::format("</{}>", name);
}

}  // namespace

std::string toXML(const IPCNode& root, exchange_xml_options options) {
  std::string document(declaration);
  write_element(root, options, 0, document);
  return document;
}

}  // namespace sombrelk
