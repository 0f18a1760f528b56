/*
 * Checks the exchange tree and its XML form in both directions. Nodes are made with createNode or
 * fromXML, written with toXML, and compared as text through outline(), which shows names, values,
 * kinds and nesting on one line. Faulty documents, and names or values that XML does not allow,
 * must give a recoverable error, while wrong use of a node by the code is a program error. The
 * last test covers readSchema, whose result tells fromXML which kinds the names have.
 */
#include <gmock/gmock.h>

#include <bit>

#include "shipdata/exchange/xml.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

/// A tree on one line: a node as name=value:kind, an attribute with "@" in front, children in parentheses.
std::string outline(const IPCNode& node) {
  auto text = (node.isAttribute ? "@" : "") + node.name;
  // From a name such as "xs:integer", substr(2, 4) takes ":int". A node without a value has no
  // type name and is shown by its name alone.
  if (const auto type = schemaTypeName(node.representation()))
    text += '=' + toString(node) + std::string(type->substr(2, 4));
  for (const auto& child : node.children) text += '(' + outline(*child) + ')';
  return text;
}

IPCNode& add_attribute(IPCNode& node, const std::string& name, std::string_view value) {
  auto& child = createNode(&node, name, value);
  child.isAttribute = true;
  return child;
}

TEST(ExchangeNode, KeepsItsChildrenInOrderWithIdentitiesOfTheirOwn) {
  auto& root = createNode(nullptr, "root");
  auto& first = createNode(&root, "twin", -1);
  auto& second = createNode(&root, "twin", "text");
  EXPECT_EQ(outline(root), "root(twin=-1:int)(twin=text:str)");
  EXPECT_TRUE(second.parent == &root && first.guid != second.guid && !GUID_is_null(root.guid));
  // Asking an integer node for its string, or comparing it with a string node, is a program error
  // and not a mere "unequal".
  EXPECT_NE(program_error_of([&] { getString(first); }), "no error");
  EXPECT_NE(program_error_of([&] { valueEquals(first, second); }), "no error");

  const auto hash = hash_of(first);
  setValue(first, "text");
  EXPECT_TRUE(valueEquals(first, second) && valueEquals(root, root) && hash_of(first) != hash);
  // An undefined number is not equal even to itself.
  setValue(first, undefined_double);
  EXPECT_FALSE(valueEquals(first, first));
}

TEST(ExchangeNode, TakesOnlyATextThatIsWhollyAValue) {
  using enum Representation;
  // Blanks around a number, a second sign or a decimal comma make the text no value, and the node
  // then shows "null". 9223372036854775808 is one more than a signed 64-bit integer can hold,
  // while its negative just fits. Decimals are shown with six significant digits, so 1234567
  // becomes 1.23457e+06.
  const std::tuple<Representation, const char*, const char*> cases[] = {
      {boolean, "tRUE", "true"},
      {boolean, "False", "false"},
      {boolean, "yes", "null"},
      {integer, "+12", "12"},
      {integer, "-9223372036854775808", "-9223372036854775808"},
      {integer, "9223372036854775808", "null"},
      {integer, " 1", "null"},
      {integer, "1 ", "null"},
      {integer, "+-1", "null"},
      {integer, "", "null"},
      {decimal, "2.0", "2"},
      {decimal, "1e5", "100000"},
      {decimal, "1234567", "1.23457e+06"},
      {decimal, "0.00001", "1e-05"},
      {decimal, "-inf", "-inf"},
      {decimal, "-nan", "nan"},
      {decimal, "1,5", "null"},
  };
  for (const auto& [kind, text, shown] : cases) {
    auto& node = createNode(nullptr, "node");
    const auto error = recoverable_error_of([&, kind = kind, text = text] { setValueFromText(node, kind, text); });
    EXPECT_EQ(toString(node), shown) << text;
    // A refused text must also leave the node without the requested kind.
    EXPECT_EQ(error == "no error", node.representation() == kind) << text;
  }
  EXPECT_NE(program_error_of([] { setValueFromText(createNode(nullptr, "node"), none, "1"); }), "no error");
}

TEST(ExchangeXml, IsWrittenInItsFixedFormWhichXmllintAccepts) {
  auto& root = createNode(nullptr, "Pipe section", 3);
  // On a little-endian machine these words lie in memory as the bytes 00, 11, 22 up to ff, and the
  // GUID is written in that order.
  root.guid = std::bit_cast<GUID_type>(std::array<std::uint64_t, 2>{0x7766554433221100, 0xffeeddccbbaa9988});
  // An attribute's value is taken as markup already, so it stands unchanged in the tag. The
  // element that is also written for it escapes the ampersand again, giving &amp;amp;.
  add_attribute(root, "unit", "m&amp;m");
  createNode(&root, "länge", 0.1);
  createNode(&root, "note", "a<b&c>]]>\nd");
  createNode(&root, "nothing");
  // New nodes get a GUID of their own, which would make the document unpredictable; a null GUID is
  // not written.
  for (auto& child : root.children) child->guid = {};

  const auto document = toXML(root, {.writeTypes = true, .writeGUIDs = true});
  EXPECT_EQ(document, R"(<?xml version="1.0" encoding="UTF-8"?>
<Pipe_section type="xs:integer" unit="m&amp;m" GUID="00112233-4455-6677-8899-aabbccddeeff">
  <unit type="xs:string">m&amp;amp;m</unit>
  <länge type="xs:decimal">0.1</länge>
  <note type="xs:string">a&lt;b&amp;c>]]&gt;
    d</note>
  <nothing>null</nothing>
</Pipe_section>)");
  EXPECT_THAT(toXML(createNode(nullptr, "a", 1), {}), testing::EndsWith("?>\n<a>1</a>"));
  EXPECT_EQ(fromXML(document, {}).guid, root.guid);

  const temporary_folder folder;
  make_file(folder / "tree.xml", document);
  EXPECT_EQ(child_process({"xmllint", "--noout", folder / "tree.xml"}).wait(), 0);
}

TEST(ExchangeXml, TextSurvivesAnyNumberOfRoundTrips) {
  const std::string text = " a<b && \"c\" &lt; ]]> ";
  const IPCNode* node = &createNode(nullptr, "note", text);
  // Each trip starts from the result of the one before, so escapes that piled up or blanks that
  // got lost would show.
  for (int trip = 0; trip < 3; ++trip) node = &fromXML(toXML(*node, {}), {});
  EXPECT_EQ(getString(*node), text);
}

TEST(ExchangeXml, WhatXmlDoesNotAllowIsNotWritten) {
  const std::tuple<const char*, const char*, const char*> attributes[] = {
      {"1st", "", "valid XML name"}, {"a b", "", "valid XML name"}, {"GUID", "", "twice"},
      {"a", "<", "markup"},          {"a", "\"", "markup"},         {"a", "R&D", "markup"},
      {"a", "&#0;", "markup"},       {"a", "\x01", "character"},    {"a", "\xff", "character"},
  };
  for (const auto& [name, value, complaint] : attributes) {
    auto& root = createNode(nullptr, "root");
    add_attribute(root, name, value);
    // The name "GUID" clashes only because writeGUIDs adds an attribute of that name itself.
    EXPECT_THAT(recoverable_error_of([&] { toXML(root, {.writeGUIDs = true}); }), HasSubstr(complaint))
        << name << value;
  }
  EXPECT_THAT(recoverable_error_of([] { toXML(createNode(nullptr, ""), {}); }), HasSubstr("valid XML name"));
  EXPECT_THAT(recoverable_error_of([] { toXML(createNode(nullptr, "a", "\x0b"), {}); }), HasSubstr("character"));
}

TEST(ExchangeXml, IsReadWithTheKindInForce) {
  const ExchangeSchema schema{.attributeTypes = {{"n", Representation::integer}, {"u", Representation::none}},
                              .elementTypes = {{"d", Representation::decimal}, {"u", Representation::none}}};
  // Text beside child elements becomes a child XMLVALUE, and a CDATA section a child CDATA; blanks
  // between elements give nothing. A type attribute goes before the schema, as <d
  // type='xs:boolean'> shows. The decimal kind of <d> passes on to its first child <b> but no
  // longer holds for <c>, which keeps "1.50" as a string.
  const std::pair<const char*, const char*> cases[] = {
      {"<a><b/>t</a>", "a(b)(XMLVALUE=t:str)"},
      {"<a> <b/>\n<c/> <!-- x --><?p q?></a>", "a(b)(c)"},
      {"<a type='xs:int'>12</a>", "a=12:int"},
      {"<d><b>1.50</b><c>1.50</c></d>", "d(b=1.5:dec)(c=1.50:str)"},
      {"<d type='xs:boolean'>true</d>", "d=true:boo"},
      {"<a n = '07'\nq=\"x='&lt;'\" u='1'/>", "a(@n=7:int)(@q=x='&lt;':str)(@u=1:str)"},
      {"<u>1</u>", "u=1:str"},
      {"<d><![CDATA[<&amp;]]></d>", "d(CDATA=<&amp;:str)"},
      {"<a>x&#65;<!-- -->y</a>", "a=xAy:str"},
  };
  for (const auto& [document, tree] : cases) EXPECT_EQ(outline(fromXML(document, schema)), tree);
}

TEST(ExchangeXml, AFaultyDocumentGivesNoTree) {
  std::string deep;
  // 100,000 open elements must end in an error about nesting, not in an exhausted stack.
  for (int level = 0; level < 100'000; ++level) deep += "<a>";
  // Positions count from 1: in the second line "<b></a>", column 6 is the name in the end tag that
  // does not match.
  const std::pair<std::string, const char*> cases[] = {
      {"", "line 1, column 1"},
      {"<a>\n<b></a>", "line 2, column 6"},
      {"<a>&nbsp;</a>", "entity"},
      {"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", "entities"},
      {"<!DOCTYPE a SYSTEM 'a.dtd'><a>&e;</a>", "entities"},
      {"<!DOCTYPE a SYSTEM 'a.dtd'><a b='&e;'/>", "entities"},
      {"<a GUID='00112233-4455-6677-8899-aabbccddeefg'/>", "not a GUID"},
      {"<a type='xs:int'>1.5</a>", "Cannot convert"},
      {deep, "nested"},
  };
  for (const auto& fault : cases)
    EXPECT_THAT(recoverable_error_of([&] { fromXML(fault.first, {}); }), HasSubstr(fault.second));
}

TEST(ExchangeSchema, GivesEachDeclaredNameItsKind) {
  using enum Representation;
  // Elements and attributes have separate dictionaries, so x can be decimal in one and integer in
  // the other. Declaring x twice alike is no conflict. The element without a name and the one
  // without the xs: prefix are left out.
  const std::string declarations =
      R"(<xs:element name="group"><xs:attribute name="x" type="xs:unsignedByte"/></xs:element>
    <xs:element name="x" type="xs:decimal"/><xs:element name="x" type="xs:decimal"/><xs:element name="day" type="xs:date"/>
    <xs:element type="xs:int"/><element name="other"/>)";
  const auto schema = readSchema("<xs:schema>" + declarations + "</xs:schema>");
  EXPECT_EQ(schema.elementTypes, (ExchangeSchema::dictionary{{"group", none}, {"x", decimal}, {"day", string}}));
  EXPECT_EQ(schema.attributeTypes, (ExchangeSchema::dictionary{{"x", integer}}));
  EXPECT_FALSE(schema.hasConflicts);

  // A third x of another type is a conflict: the flag is set and the kind falls back to string.
  const auto torn = readSchema("<xs:schema>" + declarations + "<xs:element name='x' type='xs:int'/></xs:schema>");
  EXPECT_TRUE(torn.hasConflicts && torn.elementTypes.at("x") == string);
}

}  // namespace
}  // namespace sombrelk
