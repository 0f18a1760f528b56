/*
 * Sends layout requests through process_layout_request and checks the XML reply, the lines on the
 * console and what became of the model. Most tests fill a record with request(), pass it to ask()
 * and pick single values from the reply with value_of(). The server connection, the interactive
 * mode, the openings and the frame settings are shared by the whole process, so tests that change
 * them put them back. The exchange frame has its y axis mirrored against the model's, hence the
 * changed signs in the expected values. The last tests read a reply back as a receiving program
 * would.
 */
#include "layout/exchange/layout_requests.hpp"

#include <gmock/gmock.h>

#include <regex>

#include "comm/connection/connection.hpp"
#include "comm/xml/base64.hpp"
#include "comm/xml/writer.hpp"
#include "layout/exchange/change_log.hpp"
#include "layout/exchange/detail/remote_reply.hpp"
#include "layout/exchange/layout_xml.hpp"
#include "settings/store.hpp"
#include "tessovex/tessovex.h"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Adds to the subdivision model a temporary project, a scripted user and the means to send a
// request and read its answer.
class LayoutRequests : public SubdivisionModel {
 protected:
  // The mode is global. A test that switched it on would otherwise have later imports refused.
  ~LayoutRequests() override { layout_interactive_server_mode = false; }

  /// Processes the request on a connection to a pair of files, and gives the reply and the console's lines.
  struct answer {
    std::string reply;
    std::vector<std::string> console;
  };
  // The record comes by value, so a test can ask the same one again: the flag for the written
  // header and the output name change only in this copy. An output name of "reply" yields the file
  // reply.xml. That file is read only when a header was written, as a refused request may leave
  // none.
  answer ask(layout_request_record request) {
    ipc_connection_info_type& link = internal_server_connection();
    ipc_init_connection(link, ipc_connection_type::file_pair);
    if (request.output_file_name.empty() && !without_output) request.output_file_name = folder / "reply";
    testing::internal::CaptureStdout();
    process_layout_request(request);
    // If the second call did anything, its console lines would appear twice and the exact lists in
    // the tests would not match.
    process_layout_request(request);  // a record is processed once
    // The document has to be finished and the connection closed before the file is read, or the
    // reply could lack its end.
    if (request.reply_header_written) xml_finish_output();
    ipc_close(link);
    answer heard;
    std::istringstream lines(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(lines, line);) heard.console.push_back(line);
    if (request.reply_header_written) heard.reply = contents_of(folder / "reply.xml");
    // Keeps the next request from meeting the reply to this one.
    std::filesystem::remove(folder / "reply.xml");
    return heard;
  }

  static layout_request_record request(const std::string& type) {
    layout_request_record r;
    r.request_type = type;
    return r;
  }

  // The path is part of a regular expression and ends before the closing bracket of the tag, as in
  // "<Area". The first match wins, so for a tag that occurs more than once the caller first cuts
  // the reply at the enclosing element. An absent element gives "(none)".
  static std::string value_of(const std::string& reply, const std::string& path) {
    std::smatch match;
    const std::regex element(path + R"(>([^<]*)<)");
    return std::regex_search(reply, match, element) ? match[1].str() : "(none)";
  }

  temporary_folder folder;
  scoped_project project{folder / "ship"};
  scripted_user user;
  // Makes ask() leave an empty output name as it is.
  bool without_output = false;
};

TEST_F(LayoutRequests, ASectionGivesItsAreaAndCentroidInTheExchangeFrame) {
  box_ship();
  box_compartment(vector_make(10, 1, 0), vector_make(20, 4, 2)).name = "Tank";
  layout_request_record section = request("SECTION");
  // Written in small letters to show that the name "Tank" is found without regard to case.
  section.compartment_name = "tank";
  section.plane_vector = {1, 0, 0, -15};
  const answer heard = ask(section);
  EXPECT_THAT(heard.console, ElementsAre("Verwerk request: SECTION", "Gereed met request: SECTION"));
  EXPECT_EQ(value_of(heard.reply, "<Request_type"), "SECTION");
  // At x = 15 the tank is cut over y 1 to 4 and z 0 to 2, so the area is 3 times 2.
  EXPECT_EQ(value_of(heard.reply, "<Area"), "6.000");
  // The points of the polygon have the same X, Y and Z tags, so the search has to start at the
  // centroid.
  const std::string centroid = heard.reply.substr(heard.reply.find("<Centroid>"));
  EXPECT_EQ(value_of(centroid, "<X"), "15.000");
  EXPECT_EQ(value_of(centroid, "<Y"), "-2.500");
  EXPECT_EQ(value_of(centroid, "<Z"), "1.000");
  // The polygon's points: y in the exchange frame, so all of them at or below -1.
  const std::regex point_y(R"(<Y>(-?[0-9.]+)</Y>)");
  int points = 0;
  for (auto it = std::sregex_iterator(heard.reply.begin(), heard.reply.end(), point_y); it != std::sregex_iterator();
       ++it, ++points)
    EXPECT_LE(std::stod((*it)[1]), -1 + 1e-9);
  // The pattern also matches the Y of the centroid, which comes on top of the four corners of the
  // rectangle.
  EXPECT_GE(points, 5);
}

TEST_F(LayoutRequests, RefusesWhatItCannotDoWithALineOnTheConsole) {
  box_ship();
  // An unknown type is answered with this line alone, without the lines that open and close a
  // request.
  EXPECT_THAT(ask(request("launch_ship")).console, ElementsAre("Unknown request type: launch_ship"));
  without_output = true;
  EXPECT_THAT(ask(request("export_ship_layout")).console,
              ElementsAre("Verwerk request: export_ship_layout", "No XML output file specified"));
  without_output = false;
  layout_interactive_server_mode = true;
  layout_request_record import = request("Import_Ship_Layout_From_File");
  import.file_name = folder / "none.xml";
  const answer refused = ask(import);
  EXPECT_THAT(refused.console,
              ElementsAre("Verwerk request: Import_Ship_Layout_From_File",
                          "This command changes the ship layout, and can therefore not be",
                          "applied in interactive server mode.", "Gereed met request: Import_Ship_Layout_From_File"));
  EXPECT_EQ(user.broadcasts, std::vector<int>{layout_changed_broadcast});
}

TEST_F(LayoutRequests, AnImportFromAFileOpensNoWindowAndTellsItsReportOnTheConsole) {
  box_ship();
  hold_of_a_missing_shape_file();
  ASSERT_TRUE(write_layout_XML_file(folder / "layout.xml"));
  layout_request_record import = request("import_ship_layout_from_file");
  import.file_name = folder / "layout.xml";
  const answer heard = ask(import);
  // Neither a window nor a message to the user: the report has to show in the console lines below.
  EXPECT_THAT(user.windows, IsEmpty());
  EXPECT_THAT(user.messages, IsEmpty());
  EXPECT_THAT(heard.console, testing::Contains("Report on incorrect or corrected compartment definitions"));
  EXPECT_THAT(heard.console, testing::Contains("&nowhereis used. However, this does not exist."));
  ASSERT_EQ(CP_number_of_compartments(), 1);
  EXPECT_EQ(CP_compartment(1)->name, "Cargo hold");
}

/// An openings file of one weathertight opening that no compartment holds, as another program of the family leaves it.
std::string one_opening(std::string_view name) {
  // The name has to fit in the 21 bytes before the first float. Saving must give back exactly
  // these 46 bytes, as the test below compares whole files.
  byte_image file(46);
  file.put_long_string(0, name).put(21, 12.5F).put(25, -2.25F).put(29, 6.75F).put(33, std::uint8_t{1});
  return file.bytes();
}

TEST_F(LayoutRequests, ASecondShipReadsAndSavesItsOwnOpeningsAloneWhetherTheFirstWasClosedOrNot) {
  box_ship();
  make_file(folder / "A.ope", one_opening("Door of A"));
  make_file(folder / "B.ope", one_opening("Hatch of B"));
  // The first round closes A before B is opened, the second does not. Nothing closes B at the end
  // of the first round, so in the second A is also opened over B.
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "A closed first" : "B opened over A");
    layout_request_record open_a = request("open_project");
    // Only A.ope exists at first. The openings are found by the project's name, without an A.lo1
    // beside them.
    open_a.file_name = folder / "A.lo1";
    ask(open_a);
    ASSERT_EQ(ship_openings().aantal_openingen, 1);
    EXPECT_EQ(ship_openings().openingen[1].naam, "Door of A");
    if (closed) {
      ask(request("close_project"));
      EXPECT_EQ(ship_openings().aantal_openingen, 0);
    }
    layout_request_record open_b = request("open_project");
    open_b.file_name = folder / "B.lo1";
    ask(open_b);
    // Openings left over from A would make this 2, and would also end up in B.ope when B is saved.
    ASSERT_EQ(ship_openings().aantal_openingen, 1);
    EXPECT_EQ(ship_openings().openingen[1].naam, "Hatch of B");
    ask(request("save_project"));
    EXPECT_TRUE(std::filesystem::exists(folder / "B.lo1"));
    // Compared inside EXPECT_TRUE, so a failure does not print the binary contents.
    EXPECT_TRUE(contents_of(folder / "B.ope") == one_opening("Hatch of B"));
    EXPECT_TRUE(contents_of(folder / "A.ope") == one_opening("Door of A"));
  }
  // Leaves no openings behind for the tests that follow.
  ask(request("close_project"));
}

TEST_F(LayoutRequests, AddsRenamesAndRemovesPlanes) {
  box_ship();
  layout_request_record add = request("add_physical_plane");
  add.plane_vector = {1, 0, 0, -40};
  const answer added = ask(add);
  // The ID in the reply is the handle by which the later requests name this plane.
  const std::int32_t ID = std::stoi(value_of(added.reply, "<Physical_plane_ID"));
  FV_physical_plane_class* plane = FV_physical_plane_with_ID(ID);
  ASSERT_NE(plane, nullptr);
  // The plane x = 40 has the equation x - 40 = 0, so its w is -40.
  EXPECT_NEAR(RV_plane_equation(plane->plane_definition).w, -40, 1e-9);
  expect_sound_subdivision("added");
  layout_request_record rename = request("rename_physical_plane");
  rename.physical_plane_ID = ID;
  rename.new_name = "Engine room bulkhead";
  ask(rename);
  // The pointer from before the renaming still serves, so the plane was renamed in place.
  EXPECT_EQ(plane->name, "Engine room bulkhead");
  layout_request_record contour = request("plane_contour");
  contour.physical_plane_ID = ID;
  const std::string polygon = ask(contour).reply;
  EXPECT_THAT(polygon, HasSubstr("<X>40.000</X>"));
  layout_request_record remove = request("remove_physical_plane");
  remove.physical_plane_ID = ID;
  ask(remove);
  EXPECT_EQ(FV_physical_plane_with_ID(ID), nullptr);
  expect_sound_subdivision("removed");
}

TEST_F(LayoutRequests, AddAPlaneWrittenAtAnyLengthAndRefuseOneThatCannotBeCutExactly) {
  box_ship();
  layout_request_record add = request("add_physical_plane");
  add.plane_vector = {-2, 0, 0, 80};  // x = 40 at twice unit length, facing aft
  FV_physical_plane_class* bulkhead =
      FV_physical_plane_with_ID(std::stoi(value_of(ask(add).reply, "<Physical_plane_ID")));
  ASSERT_NE(bulkhead, nullptr);
  // The given normal has length 2, so the equation must have been divided by it, the distance
  // along with the normal, to leave the plane at x = 40.
  EXPECT_NEAR(vector_length(FV_absolute_plane_equation(*bulkhead)), 1, 1e-15);
  EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(*bulkhead)), 40, 1e-12);
  add.plane_vector = {0, 0, 1, -4};
  ask(add);
  expect_sound_subdivision("added");
  // 1e-6 rad off the deck, crossing it amidships.
  const std::int32_t planes = FV_number_of_physical_planes();
  // The plane lies at z = 4 + 50e-6 - 1e-6 x: 50 micrometres above the deck at x = 0, level with
  // it at x = 50 and as far below it at x = 100.
  add.plane_vector = {1e-6, 0, 1, -(4 + 50e-6)};
  const answer refused = ask(add);
  // A refused plane is answered with ID 0, and the count below shows that nothing was left behind.
  EXPECT_EQ(value_of(refused.reply, "<Physical_plane_ID"), "0");
  EXPECT_THAT(refused.console, testing::Contains(HasSubstr("cannot be cut exactly")));
  EXPECT_EQ(FV_number_of_physical_planes(), planes);
}

TEST_F(LayoutRequests, TheContentsAtAFillingAndTheFramesOfPositions) {
  box_ship();
  CP_compartment_class& tank = box_compartment(vector_make(10, 1, 0), vector_make(20, 4, 2));
  layout_request_record contents = request("compartment_contents");
  contents.compartment_ID = tank.ID;
  contents.filling = 50;
  const std::string reply = ask(contents).reply;
  // Half of 60 m³ at the permeability 0.98, up to 1 m: its centre in the exchange frame.
  EXPECT_EQ(value_of(reply, "<Volume"), "29.400");
  // The surface of the contents is the plane z = 1, written as a normal and a distance of -1.
  EXPECT_EQ(value_of(reply, "<Dcomponent"), "-1.000");
  const std::string centre = reply.substr(reply.find("<Centre_of_contents>"));
  EXPECT_EQ(value_of(centre, "<X"), "15.000");
  EXPECT_EQ(value_of(centre, "<Y"), "-2.500");
  EXPECT_EQ(value_of(centre, "<Z"), "0.500");

  Ruvoinstellingen.bouwspanten.achterste_bouwspant = -5;
  Ruvoinstellingen.bouwspanten.voorste_bouwspant = 50;
  layout_request_record frame = request("frame_number_of_position");
  // Both requests stay within the frames set above: position 80 gives the foremost frame 50, and
  // frame -8 gives the position of the aftmost one.
  frame.position = 80;
  EXPECT_EQ(value_of(ask(frame).reply, "<Frame_number"), "50.000");
  layout_request_record position = request("position_of_frame_number");
  // The field named position carries a frame number in this request.
  position.position = -8;
  EXPECT_EQ(value_of(ask(position).reply, "<Position"), "-5.000");
  // The settings are global and have to go back to their defaults.
  Ruvoinstellingen.bouwspanten = {};
}

TEST_F(LayoutRequests, ATrialContourListsTheGraphAndLeavesThePlanes) {
  box_ship();
  // Gives the space of the ship a compartment, whose ID the trial can then list.
  BSP_assign_free_spaces(nullptr);
  const std::int32_t planes = FV_number_of_physical_planes();
  layout_request_record trial = request("trial_plane_contour");
  trial.plane_vector = {1, 0, 0, -40};
  const std::string reply = ask(trial).reply;
  // The plane is only tried, so the number of planes is the same as before.
  EXPECT_EQ(FV_number_of_physical_planes(), planes);
  // A transverse plane through the box: corners on its four sides, at the faces of the extent box.
  EXPECT_THAT(reply, HasSubstr("<X>40.000</X>"));
  EXPECT_THAT(reply, HasSubstr("<Y>-INF</Y>"));
  EXPECT_THAT(reply, HasSubstr("<Z>INF</Z>"));
  EXPECT_THAT(reply, HasSubstr("<Vertex_number>"));
  EXPECT_THAT(reply, HasSubstr("<Compartment_ID>"));
}

TEST_F(LayoutRequests, TheRepliesToTheExportsAreWhatASynchronisationReads) {
  box_ship();
  insert_plane(vector_make(1, 0, 0, -30));
  owned_change_log log = new_change_log();
  log_entry_t entry{};
  entry.id = {9, 0, 0, {}};
  ASSERT_EQ(tessovex_add_entry(log.get(), &entry), TESSOVEX_SUCCESS);
  ASSERT_TRUE(write_change_log_file(log.get()));
  // Two requests answered in one reply document, as the request server keeps its output open between them.
  ipc_connection_info_type& link = internal_server_connection();
  ipc_init_connection(link, ipc_connection_type::file_pair);
  layout_request_record layout = request("export_ship_layout");
  layout.output_file_name = folder / "reply";
  process_layout_request(layout);
  layout_request_record changes = request("export_log_layout");
  // Tells the second request that the document is already open, so it adds its part without a
  // header of its own.
  changes.reply_header_written = true;
  process_layout_request(changes);
  xml_finish_output();
  ipc_close(link);

  // From here the test plays the other side and reads the finished file line by line through a
  // connection of its own.
  ipc_connection_info_type reader;
  ipc_init_connection(reader, ipc_connection_type::file_pair);
  reader.input_file_name = folder / "reply.xml";
  reader.synchronisatie = ipc_connection_synchronisatie_type::crlf_lines;
  ASSERT_TRUE(ipc_open_server(reader));
  const remote_reply reply = read_remote_reply(reader);
  EXPECT_TRUE(reply.whole);
  ASSERT_EQ(std::ssize(reply.planes), FV_number_of_physical_planes());
  // The six extreme planes come first, so the inserted plane has place 7, which is also the last.
  EXPECT_EQ(reply.planes.back()->GUID, FV_physical_plane(7)->GUID);
  const owned_change_log back = decoded_log(reply.base64);
  ASSERT_EQ(tessovex_get_entry_count(back.get()), 1);
  // The entry's own ID comes back, so the log passed unharmed through the base64 in the reply.
  EXPECT_EQ(tessovex_get_entry(back.get(), 0)->id.data1, 9u);
}

TEST_F(LayoutRequests, TheChangeLogTravelsWholeWhateverItHoldsAndHowLong) {
  owned_change_log log = new_change_log();
  // Over a million characters, so the log is too long for one short line and its pieces have to be
  // joined again below.
  std::u16string long_text(1'000'100, u'x');
  long_text[0] = u'A';
  // In UTF-16 this character has a zero low byte, which would end the text early if the bytes were
  // handled as a C string.
  long_text[1] = u'\u0100';
  log_entry_t entry{};
  entry.id = {7, 0, 0, {}};
  entry.text = long_text.data();
  ASSERT_EQ(tessovex_add_entry(log.get(), &entry), TESSOVEX_SUCCESS);
  ASSERT_TRUE(write_change_log_file(log.get()));
  const std::string reply = ask(request("export_log_layout")).reply;
  // Decoded only after the pieces are joined, as the encoding need not end at the edge of a piece.
  std::string base64;
  const std::regex line(R"(<log_layout>([^<]*)</log_layout>)");
  for (auto it = std::sregex_iterator(reply.begin(), reply.end(), line); it != std::sregex_iterator(); ++it)
    base64 += (*it)[1];
  const std::string bytes = xml_base64_decode(base64);
  std::u16string xml;
  // Each pair of bytes has the low byte first: 0x00 and 0x01 give 0x0100. Without the casts to
  // unsigned char a byte from 0x80 up could turn negative and spoil the upper half.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    xml += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  owned_change_log back = new_change_log();
  ASSERT_EQ(tessovex_read_XML_data(back.get(), xml.c_str()), TESSOVEX_SUCCESS);
  ASSERT_EQ(tessovex_get_entry_count(back.get()), 1);
  // Compared inside EXPECT_TRUE, so a failure does not print a million characters.
  EXPECT_TRUE(std::u16string(tessovex_get_entry(back.get(), 0)->text) == long_text);
}

}  // namespace
}  // namespace sombrelk
