#include "comm/xml/reader.hpp"

#include <gmock/gmock.h>

#include "comm/connection/transfer.hpp"
#include "tests/shared/comm/outside.hpp"
#include "tests/shared/comm/xml/ship_dictionary.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using enum ipc_connection_synchronisatie_type;

class Reader : public testing::Test {
 protected:
  /// The transcript, with "FAILED" behind it if the reader says so.
  std::string read(std::string_view document) {
    make_file(folder / "in.xml", document);
    heard.text.clear();
    const bool succeeded = xml_read_file(folder / "in", xml_if_missing::tell_user, fields, heard.version, callbacks);
    return heard.text + (succeeded ? "" : "FAILED");
  }

  void expect(std::initializer_list<std::pair<std::string, std::string>> cases) {
    for (const auto& [document, told] : cases) EXPECT_EQ(read(document), told) << document;
  }

  plain_socket connect(ipc_connection_synchronisatie_type framing) {
    const auto server = plain_socket::listening();
    ipc_init_connection(link, ipc_connection_type::tcpip);
    link.tcp_port = server.port();
    link.synchronisatie = framing;
    EXPECT_TRUE(ipc_connect(link));
    heard.text.clear();
    return server.accept();
  }

  bool read_link() { return lees_xml_uit_connection(link, fields, heard.version, callbacks); }

  temporary_folder folder;
  xmlvelden_schema fields = ship_dictionary();
  transcript heard;
  xml_callbacks callbacks = heard.callbacks();
  ipc_connection_info_type link;
};

TEST_F(Reader, DeliversValuesWithoutTheirLayout) {
  const std::string words = "a " + std::string(40000, 'b') + " c";
  expect({
      {"\xEF\xBB\xBF<?xml?><!DOCTYPE x><!-- <Tank> --><SHIP><name>x</NAME></ship><Tank>", "Ship(Title(Title=x))"},
      {"<Ship><Tank><Name>x</Name>y</Tank></Ship>", "Ship(Tank(Name(Name=x)Name=y))"},
      {"<Ship> a b \r\n  c\td\n</Ship>", "Ship(Ship=a bcd)"},
      {"<Ship>&amp;lt;&lt;&gt;&quot;&apos;&x;</Ship>", "Ship(Ship=&lt;<>\"'&x;)"},
      {"<Ship><![cdata[ <a>\r\n&lt; ]]></Ship>", "Ship(Ship=<a>&lt;)"},
      {"<Ship>" + words + "</Ship>", "Ship(Ship=" + words + ")"},
      {"<Ship><!--" + words + "--><![CDATA[>" + words + "]]></Ship>", "Ship(Ship=>" + words + ")"},
      // A line may end inside markup too.
      {"<Ship><Tank><Name>x<\n/Name>y<\r\n/Tank><!-\n- a -\n-><![CDA\nTA[z]\n]></Ship>",
       "Ship(Tank(Name(Name=x)Name=y)Tank=z)"},
  });
}

TEST_F(Reader, PassesOverATextThatIsTooLongAndReadsOn) {
  const std::string longest(16 << 20, 'b');
  EXPECT_EQ(read("<Ship><Title>" + longest + "</Title><Tank>" + longest + "b</Tank><Name>x</Name></Ship>"),
            "Ship(Title(Title=" + longest + ")Tank(!A text of more than 16 MiB is passed over.!)Title(Title=x))");
  EXPECT_EQ(read("<Ship>" + longest + "b"),
            "Ship(!A text of more than 16 MiB is passed over.!!The XML ends before "
            "its top element is closed!FAILED");
}

TEST_F(Reader, DeliversAttributesAndClosesSelfClosedTags) {
  const std::string six = "id(id=1)id(id=2)id(id=3)id(id=4)id(id=5)id(id=6)";
  expect({
      {R"(<Ship><Tank id="a b"/><Title>t</Title></Ship>)", "Ship(Tank(id(id=a b))Title(Title=t))"},
      {"<Ship><Tank\n id = 'a>\"/' Volume=3>t</Tank></Ship>", "Ship(Tank(id(id=a>\"/)Volume(Volume=3)Tank=t))"},
      {R"(<Ship><Tank id="open></Tank></Ship>)", "Ship(Tank(id(id=open)))"},
      {R"(<Ship><Tank id="1" id="2" id="3" id="4" id="5" id="6" id="7"/></Ship>)", "Ship(Tank(" + six + "))"},
      {"<Ship><Tank/><Tank /></Ship>", "Ship()"},
  });
  EXPECT_EQ(fields[tank].occurrence_count, 2);
}

TEST_F(Reader, ReportsProblemsAndReadsOn) {
  expect({
      {"", "!Unexpected sign (instead of <): !"},
      {"<Ship><Level>1</Level></Ship>", "Ship(!XML tag level is not defined!!XML tag level is not defined!)"},
      {"<Ship><Title></Tank></Ship>",
       "Ship(Title(!Element \"Tank\" is being closed while not yet open!"
       "!Element \"Tank\" actually closes element \"Title\"!))"},
      {"</Ship><Ship></Ship>", "!Element \"Ship\" is being closed while not yet open!Ship()"},
      {"<Ship><Ship></Ship></Ship>", "Ship(!Element \"Ship\" was already open and is being opened again!Ship())"},
  });
}

TEST_F(Reader, ADocumentThatBreaksOffFailsAndLeavesNothingOpen) {
  expect({
      {"<Ship><Tank", "Ship(!End of field not found after start of <!FAILED"},
      {"<Ship><!-- x", "Ship(!End of comment not found after start of <!--!FAILED"},
      {"<Ship><![CDATA[a>b", "Ship(!End of comment not found after start of <![CDATA[!Ship=a>bFAILED"},
      {"<Ship><Tank>", "Ship(Tank(!The XML ends before its top element is closed!FAILED"},
      {"<Ship><Tank></Tank></Ship>", "Ship(Tank())"},
  });
  scripted_user user;
  EXPECT_FALSE(xml_read_file(folder / "quiet", xml_if_missing::stay_silent, fields, heard.version, {}));
  EXPECT_FALSE(xml_read_file(folder / "no", xml_if_missing::tell_user, fields, heard.version, {}));
  EXPECT_THAT(user.message_texts(), testing::ElementsAre("File " + folder / "no.xml can not be opened"));
}

TEST_F(Reader, TakesAnyDepthOfNesting) {
  std::string opening, closing;
  for (int depth = 0; depth < 5000; ++depth) opening += "<x>", closing += "</x>";
  callbacks.report = {};
  EXPECT_EQ(read("<Ship>" + opening + closing + "<Title>t</Title></Ship>"), "Ship(Title(Title=t))");
}

TEST_F(Reader, CountsOccurrencesOverTheWholeDocument) {
  callbacks = {.value = [&](const xml_occurrence& at, const std::string& text) {
    heard.text += text + std::to_string(at.occurrence) + std::to_string(at.parent_occurrence) + ' ';
  }};
  EXPECT_EQ(read("<Ship>s<Tank/><Tank id='i'>t<Name>a</Name></Tank><Tank><Name>b</Name></Tank></Ship>"),
            "s10 i12 t21 a12 b23 ");
  EXPECT_EQ(heard.version, 0);
}

TEST_F(Reader, ACallbackCanHandAnElementToAnotherReader) {
  auto request = xml_field_dictionary_4();
  xml_define_field(request, 1, "Request", 0, xml_occurs::once);
  xml_define_field(request, 2, "After", 1, xml_occurs::once);
  xml_callbacks outer = callbacks;
  outer.begin = [&](const xml_occurrence& at) { EXPECT_TRUE(at.field_number == 2 || read_link()); };

  const auto peer = connect(textflow);
  for (const std::string message : {"<Request><Ship>a", " b</Ship><After>c</After>", "</Request>",
                                    "ruvo_ipc_textflow#killserver", "ruvo_ipc_textflow#endofmessage"})
    peer.send(byte_image(4).put<std::int32_t>(0, message.size()).bytes() + message);
  std::int32_t version = 0;
  EXPECT_TRUE(lees_xml_uit_connection(link, request, version, outer));
  EXPECT_EQ(heard.text, "Ship(Ship=ab)After=c))");
  EXPECT_TRUE(link.kill_server && link.end_of_message && link.reader_count == 0);
}

TEST_F(Reader, NeitherWaitsBeyondTheDocumentNorForAPeerThatIsGone) {
  for (const auto framing : {raw_stream, crlf_lines}) {
    const auto peer = connect(framing);
    peer.send("<Ship>a</Ship>");
    EXPECT_TRUE(read_link());
    peer.send("<Ship>");
    peer.stop_sending();
    EXPECT_FALSE(read_link());
    EXPECT_EQ(heard.text, "Ship(Ship=a)Ship(!The XML ends before its top element is closed!");
  }
  ipc_close(link);
  EXPECT_FALSE(read_link());
}

}  // namespace
}  // namespace sombrelk
