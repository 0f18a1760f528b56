/*
 * Tests the way from entries to XML and back, and the reader beneath it. Most helpers go through
 * entries_of, which parses a text into a document and collects its entries, while refusal_of goes
 * through the C interface to get the printed message and to check that the log stayed empty. The
 * later tests feed texts that reach for other files or grow far beyond their length, and expect a
 * refusal with a certain reason.
 */
#include "tessovex/xml/log_xml.hpp"

#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

std::string xml_of(const log_entry_t& entry) {
  entry_list entries;
  // The list owns its entries, while the caller's entry may point to literals and local arrays, so
  // it needs a copy.
  entries.push_back(deep_copy(entry));
  return utf16_to_utf8(tessovex_build_xml(entries));
}

entry_list entries_of(const std::string& xml) {
  XercesDomBuilder document(utf8_to_utf16(xml));
  return tessovex_entries_from_dom(document);
}

// The name of the root does not matter, and the entry is moved out before the temporary list ends.
owned_entry entry_of(const std::string& elements) {
  return std::move(entries_of("<any><log_entry>" + elements + "</log_entry></any>").at(0));
}

/// What the library prints about a text that it must refuse.
std::string refusal_of(const std::string& xml) {
  const codec log;
  const std::string output = printed_by([&] { EXPECT_EQ(tessovex_read_XML_data(log, utf8_to_utf16(xml).c_str()), 0); });
  EXPECT_EQ(tessovex_get_entry_count(log), 0);
  return output;
}

std::string repeated(std::string_view text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

/// A valid log of one entry with this title, whose document type holds these declarations as well.
std::string typed_log(const std::string& declarations, const std::string& title) {
  return "<!DOCTYPE log [<!ELEMENT log (log_entry*)><!ELEMENT log_entry (title)><!ELEMENT title (#PCDATA)>" +
         declarations + "]><log><log_entry><title>" + title + "</title></log_entry></log>";
}

TEST(LogXml, WritesEachElementOnItsOwnLine) {
  tessovex_guid part{1};
  uint8_t bytes[] = {0x00, 0xFF, 0x10};
  log_attachment_t attachments[] = {{-2, 3, text_field(u"a&b"), bytes}, {}};
  // The null organization is written as an empty element. The text is base64 of its UTF-16 bytes
  // without a terminator: 48 00 69 00 gives SABpAA==. Quotation marks stay as they are, as they
  // need no escape between tags.
  EXPECT_EQ(xml_of({sample_id, text_field(u"Ann"), nullptr, text_field(u"<'\">"), guid_null, -1, text_field(u"Hi"), 1,
                    &part, 2, attachments}),
            R"(<log_entries>
  <log_entry>
    <id>{12345678-9ABC-DEF0-0123-456789ABCDEF}</id>
    <app_id>{00000000-0000-0000-0000-000000000000}</app_id>
    <username>Ann</username>
    <organization></organization>
    <title>&lt;'"&gt;</title>
    <date>-1</date>
    <text>SABpAA==
</text>
    <parts>
      <part>{00000001-0000-0000-0000-000000000000}</part>
    </parts>
    <attachments>
      <attachment>
        <type>-2</type>
        <name>a&amp;b</name>
        <bytes>AP8Q
</bytes>
      </attachment>
      <attachment>
        <type>0</type>
        <name></name>
        <bytes></bytes>
      </attachment>
    </attachments>
  </log_entry>
</log_entries>
)");
}

TEST(LogXml, EndsEveryLineOfBase64AndPutsSixtyDigitsOnIt) {
  uint8_t zeros[46] = {};
  // 45 bytes give exactly 60 digits, so one line and no empty one after it. The 46th byte starts a
  // second line.
  log_attachment_t attachments[] = {{.byte_count = 45, .bytes = zeros}, {.byte_count = 46, .bytes = zeros}};
  const std::string full_line = "<bytes>" + std::string(60, 'A') + '\n';
  EXPECT_THAT(xml_of({.attachment_count = 2, .attachments = attachments}),
              testing::AllOf(HasSubstr(full_line + "</bytes>"), HasSubstr(full_line + "AA==\n</bytes>")));
}

TEST(LogXml, ACharacterThatXmlCannotHoldCostsOnlyItself) {
  // A bare carriage return would be read back as a line feed, so its survival shows that it is
  // written in another form. The bars keep the characters apart and end the hexadecimal escapes.
  auto read = entries_of(xml_of({.title = text_field(u"a\x01|\r|\xD800|\xDC00|\xFFFF|\x85z")}));
  EXPECT_EQ(std::u16string(read.at(0)->title), u"a\xFFFD|\r|\xFFFD|\xFFFD|\xFFFD|\x85z");
}

TEST(LogXml, AnEmptyElementGivesAnEmptyTextAndAMissingOneNull) {
  // Written from an entry full of nulls, the elements are present but empty, and so the texts come
  // back empty rather than null.
  auto empty = std::move(entries_of(xml_of({})).at(0));
  for (const char16_t* text : {empty->username, empty->organization, empty->title, empty->text}) {
    EXPECT_TRUE(text && *text == 0);
  }
  auto bare = entry_of("<attachments><attachment/></attachments>");
  EXPECT_FALSE(bare->username || bare->organization || bare->title || bare->text || bare->parts);
  ASSERT_EQ(bare->attachment_count, 1u);
  EXPECT_FALSE(bare->attachments->name || bare->attachments->bytes);
}

TEST(LogXml, ReadsValuesAsFarAsTheyMakeSense) {
  // A number is read up to the first character that does not fit, after leading spaces, and is 0
  // if there is none.
  for (const auto& [text, date] : {std::pair{"0042", 42}, {" 7x", 7}, {"x7", 0}, {"-1", -1}}) {
    EXPECT_EQ(entry_of(std::string("<date>") + text + "</date>")->date, date) << text;
  }
  // The first text decodes to three bytes, and the odd one is dropped. The second holds a null
  // between H and i, which ends the text. White space among the digits is skipped, and a single
  // digit makes no byte.
  for (const auto& [text, description] : {std::pair{"SABp", u"H"},
                                          {"SAAAAGkA", u"H"},
                                          {"SA\n Bp AA==", u"Hi"},
                                          {"S", u""},
                                          {"\u00FF\u00FF\u00FF\u00FF", u""},
                                          {" ", u""}}) {
    EXPECT_EQ(std::u16string(entry_of(std::string("<text>") + text + "</text>")->text), description) << text;
  }
  EXPECT_EQ(entry_of("<id>{12345678-9abc-def0-0123-456789abcdef}</id>")->id, sample_id);
  // An id needs its braces, hexadecimal digits throughout and nothing after it. Anything else
  // gives the null id, not an error.
  for (const std::string text : {"12345678-9ABC-DEF0-0123-456789ABCDEF", "{12345678-9ABC-DEF0-0123-456789ABCDEG}",
                                 "{12345678-9ABC-DEF0-0123-456789ABCDEF} ", ""}) {
    EXPECT_EQ(entry_of("<id>" + text + "</id>")->id, guid_null) << text;
  }
}

TEST(LogXml, FindsElementsAtAnyDepthBelowTheRootInDocumentOrder) {
  // The root is itself a log_entry but does not count. Of the three below it, the first takes its
  // title and date from any depth, so it gets the date of the entry nested in it.
  auto read = entries_of(
      "<log_entry><a><log_entry><b><title>x<c>y</c><!--no--><![CDATA[<z]]></title></b><title>later</title>"
      "<log_entry><date>2</date></log_entry></log_entry></a><log_entry><date>3</date></log_entry></log_entry>");
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(std::u16string(read[0]->title), u"xy<z");
  EXPECT_THAT((std::vector{read[0]->date, read[1]->date, read[2]->date}), testing::ElementsAre(2, 2, 3));
}

TEST(XmlReading, StepsIntoElementsAndBackOut) {
  XercesDomBuilder document(u"<r><a/><a/><a><b><c/></b><c/></a><c/></r>");
  // Positions count from zero, so 3 asks for a fourth element. The failed step must not move the
  // reader.
  EXPECT_FALSE(document.descend(u"a", 3));
  ASSERT_TRUE(document.descend(u"a", 2) && document.descend(u"b"));
  // The counts belong to the b, the a around it and the root. A further step out stays at the
  // root, hence the second 3.
  for (const size_t count : {1, 2, 3, 3}) {
    EXPECT_EQ(document.countElements(u"c"), count);
    document.ascend();
  }
}

TEST(XmlReading, ATextIsUnicodeWhateverItDeclaresAndAFileIsWhatItDeclares) {
  const auto log_in = [](const std::string& encoding, const std::string& title) {
    return "<?xml version='1.0' encoding='" + encoding + "'?><a><title>" + title + "</title></a>";
  };
  for (const std::string& xml :
       {log_in("UTF-16", "\u00E9"), log_in("ISO-8859-1", "\u00E9"), "\uFEFF" + log_in("UTF-8", "\u00E9")}) {
    EXPECT_EQ(XercesDomBuilder(utf8_to_utf16(xml)).elementText(u"title"), u"\u00E9") << xml;
  }
  const temporary_folder folder;
  // Here the title is the single byte E9, which is not valid UTF-8, so the declared encoding has
  // to be followed.
  make_file(folder / "log.xml", log_in("ISO-8859-1", "\xE9"));
  EXPECT_EQ(XercesDomBuilder(xml_file{folder / "log.xml"}).elementText(u"title"), u"\u00E9");
}

TEST(XmlReading, ReportsTheGravestProblemWithItsPlace) {
  const std::string start = "tessovex_read_XML_data: Parsing failed with error : '";
  EXPECT_THAT(refusal_of(""), StartsWith(start + "Fatal Error in \"[XML Sample]\"(l: 1, c:1)\n   Message: "));
  EXPECT_THAT(refusal_of("<a><log_entry/>\n\n</b>"), HasSubstr("(l: 3, c:3)"));
  EXPECT_THAT(refusal_of(typed_log("", "<undeclared/>")), StartsWith(start + "Error in"));
  // The undeclared element is a mere error and comes first, but the bare ampersand after it is
  // fatal and must be the one reported.
  EXPECT_THAT(refusal_of(typed_log("", "<undeclared/>&")), StartsWith(start + "Fatal Error in"));

  // Declaring an attribute twice draws only a warning, which must not stop the text from being
  // read.
  const std::string draws_a_warning = "<!ATTLIST log a CDATA #IMPLIED a CDATA #IMPLIED>";
  auto read = entries_of(typed_log(draws_a_warning + "<!ENTITY us 'Smith &amp; Sons'>", "&us;"));
  EXPECT_EQ(std::u16string(read.at(0)->title), u"Smith & Sons");
}

TEST(XmlReading, RefusesWhatReachesOutsideOrGrowsWithoutBound) {
  const temporary_folder folder;
  // The files exist, so the refusals below cannot be due to missing ones.
  make_file(folder / "secret", "hidden");
  make_file(folder / "log.dtd", "<!ELEMENT log EMPTY>");
  std::string bomb = "<!ENTITY e0 'ha'>";
  // Each entity repeats the one before it ten times, so the last would expand to 2 * 10^9
  // characters.
  for (int i = 1; i <= 9; ++i) {
    bomb += "<!ENTITY e" + std::to_string(i) + " '" + repeated("&e" + std::to_string(i - 1) + ';', 10) + "'>";
  }
  // Entries and parts are found at any depth, so content inside 100 nested entries and 100 nested
  // parts would be collected 10,000 times: 50,000 characters become 500 million.
  const auto found_10000_times = [](const std::string& content) {
    return "<a>" + repeated("<log_entry>", 100) + "<parts>" + repeated("<part>", 100) + content +
           repeated("</part>", 100) + "</parts>" + repeated("</log_entry>", 100) + "</a>";
  };
  // The size and the number of expansions are limited separately: 5,000 uses of 50,000 characters
  // are too much text, while 2,000 uses of one character are too many uses.
  const std::pair<std::string, const char*> cases[] = {
      {typed_log("<!ENTITY x SYSTEM '" + folder / "secret" + "'>", "&x;"), "external entity"},
      {typed_log("<!ENTITY % x SYSTEM '" + folder / "secret" + "'>%x;", ""), "external entity"},
      {"<!DOCTYPE log SYSTEM '" + folder / "log.dtd" + "'><log/>", "external document type"},
      {typed_log(bomb, "&e9;"), "expand too far"},
      {typed_log(bomb + "<!ATTLIST log a CDATA '&e9;'>", ""), "expand too far"},
      {typed_log("<!ENTITY a '" + repeated("x", 50'000) + "'>", repeated("&a;", 5'000)), "expand too far"},
      {typed_log("<!ENTITY a 'x'>", repeated("&a;", 2'000)), "expansions"},
      {typed_log("<!ENTITY % a ''>", ""), "parameter entity"},
      {typed_log("<!ELEMENT a (b" + repeated(",b", 200'000) + ")>", ""), "content models"},
      {typed_log("<!ELEMENT a " + repeated("(", 60'000) + 'b' + repeated(")*)?)+", 20'000) + '>', ""),
       "content models"},
      {typed_log("<!ELEMENT a (b|c%d)>", ""), "Fatal Error"},
      {repeated("<a>", 200'000) + repeated("</a>", 200'000), "nested too deeply"},
      {found_10000_times(repeated("x", 50'000)), "nested too often"},
      {found_10000_times(repeated("<x/>", 5'000)), "nested too often"},
  };
  for (const auto& [xml, reason] : cases) EXPECT_THAT(refusal_of(xml), HasSubstr(reason)) << xml.substr(0, 200);
}

TEST(XmlReading, OpensOnlyLocalFiles) {
  const temporary_folder folder;
  // The percent sign at the end has no digits after it and must stay as it is, while %20 becomes a
  // space.
  make_file(folder / "a log%", "<a/>");
  for (const std::string start : {"file://", "file://localhost"})
    EXPECT_EQ(tessovex_read_XML_file(codec(), (start + folder / "a%20log%").c_str()), -1);
  // These name another host, another protocol, a missing file, a folder and a device that never
  // ends. The last must be refused without being read to its end.
  for (const std::string& path : {"file://elsewhere" + folder / "a log%", std::string("http://127.0.0.1/log.xml"),
                                  folder / "missing", folder.path(), std::string("/dev/zero")}) {
    EXPECT_THAT(printed_by([&] { EXPECT_EQ(tessovex_read_XML_file(codec(), path.c_str()), 0); }),
                StartsWith("tessovex_read_XML_file: Parsing failed with error : 'Fatal Error in \"" + path + '"'));
  }
}

}  // namespace
}  // namespace tessovex
