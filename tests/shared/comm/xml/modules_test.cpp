#include <gmock/gmock.h>

#include <filesystem>

#include "base/project/project_name.hpp"
#include "tests/shared/comm/xml/ship_dictionary.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

class Modules : public testing::Test {
 protected:
  Modules() {
    set_project_name(log);
    std::filesystem::create_symlink(STAND_IN_MODULE_PATH, folder / "tanks.exe");
    std::filesystem::create_symlink(STAND_IN_MODULE_PATH, folder / "titles");
    fields[tank].forwarding = &tanks;
  }
  ~Modules() override { set_project_name(""); }

  bool read(const std::string& document) {
    make_file(folder / "in.xml", document);
    testing::internal::CaptureStdout();
    const bool succeeded =
        xml_read_file(folder / "in", xml_if_missing::tell_user, fields, heard.version, heard.callbacks());
    console = testing::internal::GetCapturedStdout();
    return succeeded;
  }

  temporary_folder folder;
  const std::string log = folder / "log";
  xmlvelden_schema fields = ship_dictionary();
  xmldoorstuur_type tanks{.module_name = " Tanks ", .exchange_name = "tanks"};
  transcript heard;
  std::string console;
};

TEST_F(Modules, OneProcessGetsEveryOccurrenceOfItsElement) {
  tanks.request_count = 2;
  tanks.request_types[1] = "sound";
  tanks.request_types[2] = "print";
  tanks.request_parameters[2] = "all";
  EXPECT_TRUE(read("<Ship><Tank id='1'><Any>a &lt; b</Any><Tank a='1'/></Tank><Title>t</Title><Tank></Tank></Ship>"));
  EXPECT_EQ(heard.text, "Ship(Title(Title=t))");
  EXPECT_EQ(console, "");
  EXPECT_EQ(contents_of(log), R"(<XML_requests>
<XML_request>
<Request_type>import_tanks</Request_type>
</XML_request>
<Ship_design>
<Tank>
<Any>
a &lt; b
</Any>
<Tank>
</Tank>
</Tank>
<Tank>
</Tank>
</Ship_design>
<XML_request>
<Request_type>sound</Request_type>
</XML_request>
<XML_request>
<Request_type>print</Request_type>
<Request_parameters>all</Request_parameters>
</XML_request>
<XML_request>
<Request_type>save_tanks</Request_type>
</XML_request>
ruvo_ipc_textflow#killserver
ruvo_ipc_textflow#endofmessage
</XML_requests>
)");
}

TEST_F(Modules, OneThatMustFinishFirstIsClosedAndStartedAnewLater) {
  xmldoorstuur_type titles{.module_name = "titles", .exchange_name = "titles", .close_first = &tanks};
  fields[ship_name].forwarding = &titles;
  EXPECT_TRUE(read("<Ship><Tank>one</Tank><Title>two</Title><Tank>three</Tank></Ship>"));
  EXPECT_THAT(contents_of(log), testing::ContainsRegex("one.*save_tanks.*two.*save_titles.*three.*save_tanks"));
}

TEST_F(Modules, OneThatIsMissingOrEndsWithoutAnAnswerIsNotWaitedFor) {
  tanks.module_name = "missing";
  read("<Ship><Tank></Tank></Ship>");
  EXPECT_THAT(console, testing::MatchesRegex("Ruvo module .*missing.exe not found.\r?\n"));
  tanks.module_name = "false";
  read("<Ship><Tank></Tank></Ship>");
  EXPECT_THAT(console, HasSubstr("has ended without an answer"));
}

TEST_F(Modules, NoneIsAskedToSaveAnIncompleteDesign) {
  EXPECT_FALSE(read("<Ship><Tank>half"));
  const scripted_user user;
  read("<Ship><Tank>" + std::string(10'000'000, 'x') + "</Tank></Ship>");
  EXPECT_THAT(console, HasSubstr("does not fit"));
  EXPECT_FALSE(std::filesystem::exists(log));
}

}  // namespace
}  // namespace sombrelk
