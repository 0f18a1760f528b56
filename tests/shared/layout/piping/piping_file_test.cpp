/*
 * Exercises the piping file at two levels. At the byte level, encode_piping_file and
 * decode_piping_file are compared with images built by hand, and with files that break one rule of
 * the format and must be refused. At the project level, write_piping_file and read_piping_file
 * move the current piping to and from ship.lo9, directly or through the layout project. The
 * current piping is shared state, so tests replace it with empty piping to prove that what they
 * see afterwards came from the file.
 */
#include "layout/piping/detail/piping_file.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "base/files/safe_save.hpp"
#include "base/files/tagged_file.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/piping/detail/compartment_links.hpp"
#include "layout/piping/detail/model.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

// A fixed value, so that the expected image can spell out its bytes.
constexpr GUID_type system_guid = make_GUID(0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8});
// NaN is unequal to itself, so values that may hold it are checked with isnan or as encoded bytes.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

piping_data one_system() {
  piping_data data;
  PipingSystem_type& system = data.systems.emplace_back();
  system.GUID = system_guid;
  system.name = "Bilge";
  return data;
}

/// A general record as a new module holds it, from offset `at` of `image`.
void put_new_general_record(byte_image& image, std::size_t at) {
  // Fields follow each other without padding: the integer at 1 takes four bytes, so the double
  // starts at 5. Bytes that are not put stay zero.
  image.put(at + 1, 2).put(at + 5, 0.02).put(at + 31, nan).put(at + 39, 1).put(at + 43, 1);
}

// The file is a header of 60 bytes, the records, and an index. A record has 8 bytes in front of
// its body, so the general record starts at 60, its body at 68, and with 182 bytes it ends at 250.
// The system body runs from 258 to 491 and the shape body from 499 to 534.
TEST(PipingFile, OneSystemIsTheGeneralRecordTheSystemAndItsShapeFoundThroughTheIndex) {
  byte_image image(550);
  image.put_bytes(0, hex_bytes("A9 00 13 6F")).put(4, 981399).put(8, 1).put(12, 1).put_bytes(16, "Ruvopiping");
  // The header holds the number of records at 52 and the offset of the index at 56.
  image.put(52, 3).put(56, 534);
  image.put(60, 90).put(64, 1);
  put_new_general_record(image, 68);
  image.put(250, 200).put(254, 1);
  image.put(258, 0x11223344u).put(262, std::uint16_t{0x5566}).put(264, std::uint16_t{0x7788});
  image.put_bytes(266, hex_bytes("01 02 03 04 05 06 07 08"));
  image.put_short_string(258 + 21, 50, "Bilge").put_short_string(258 + 73, 50, "");
  // Floats without a value are written as NaN, here four in a row. Comparing bytes makes them
  // count as equal.
  for (int i = 0; i < 4; ++i) image.put(258 + 129 + 4 * i, std::numeric_limits<float>::quiet_NaN());
  image.put(491, 800).put(495, 1);
  // The index has one entry more than there are records: the last one is the offset of the index
  // itself, so that the length of the last record follows like the others. Four entries of 4 bytes
  // end the file at 550.
  image.put(534, 60).put(538, 250).put(542, 491).put(546, 534);

  EXPECT_EQ(encode_piping_file(one_system()), image.bytes());
  const piping_data read = decode_piping_file(image.bytes());
  ASSERT_EQ(read.systems.size(), 1u);
  EXPECT_EQ(read.systems[0].GUID, system_guid);
  EXPECT_EQ(read.systems[0].name, "Bilge");
  EXPECT_TRUE(std::isnan(read.general.default_resistance));
  EXPECT_EQ(read.general.default_pipe_resistance.value, 0.02);
  EXPECT_TRUE(read.networks.empty() && read.equipment.empty());
}

/// A network with one segment from an opening to a compartment, a valve and an outline on the way.
piping_data one_network() {
  piping_data data = one_system();
  PipingNetwork_type& network = data.networks.emplace_back();
  network.GUID = create_GUID();
  network.system_GUID = system_guid;
  network.shape.defined = true;
  // A point has four values of 8 bytes, so it takes 32 bytes. The point count is deliberately not
  // set here.
  network.shape.points = {{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}};
  // Room for both connections, because the reference to the first is still used after the second
  // is added.
  network.connections.reserve(2);
  PipingConnection_type& opening = network.connections.emplace_back(new_piping_connection());
  opening.kind = PipingComponent_kind::unprotected_opening;
  PipingConnection_type& tank = network.connections.emplace_back(new_piping_connection());
  tank.kind = PipingComponent_kind::compartment;
  PipingNetworkSegment_type& segment = network.segments.emplace_back(new_piping_segment(network.GUID));
  segment.from_connection_GUID = opening.GUID;
  segment.to_connection_GUID = tank.GUID;
  // Present but empty, which differs from a note that is absent.
  segment.note_text = "";
  PipingComponent_type& valve = segment.components.emplace_back(new_piping_component());
  valve.kind = PipingComponent_kind::valve;
  valve.note_text = "closed at sea";
  // A reserved field with a value shows that such fields survive a save too.
  valve.reserve.reserve_flags[2].value = 7;
  segment.components.push_back(new_piping_component());
  return data;
}

TEST(PipingFile, ANetworkComesBackWholeInItsOrderWithItsOutlineAndNotes) {
  const piping_data data = one_network();
  const std::string bytes = encode_piping_file(data);
  const tagged_file file = split_tagged_file(bytes);
  std::vector<std::int32_t> tags;
  // The order carries the ownership: a shape (800), its points (801) and a note (600) follow the
  // record they belong to, components (500) follow their segment (400), and the connections (700)
  // close the network (300).
  for (const tagged_item& item : file.items) tags.push_back(item.tag.code);
  // The segment's empty note has no record; the second component has no note.
  EXPECT_THAT(tags,
              testing::ElementsAre(90, 200, 800, 300, 800, 801, 400, 500, 800, 600, 500, 800, 700, 800, 700, 800));
  // Three points of 32 bytes.
  EXPECT_EQ(file.items[5].body.size(), 96u);

  const piping_data read = decode_piping_file(bytes);
  // Encoding what was read compares each stored field at once, including those that hold NaN.
  EXPECT_EQ(encode_piping_file(read), bytes);
  const PipingNetwork_type& network = read.networks.at(0);
  EXPECT_EQ(network.shape.points, data.networks[0].shape.points);
  // one_network left the count unset, so it was derived from the points.
  EXPECT_EQ(network.shape.point_count, 3);
  // An empty note is not written, so it comes back as no note at all.
  EXPECT_FALSE(network.segments[0].note_text.has_value());
  EXPECT_EQ(network.segments[0].components[0].note_text, "closed at sea");
  EXPECT_EQ(network.segments[0].components[0].reserve.reserve_flags[2].value, 7);
  EXPECT_EQ(network.connections[1].kind, PipingComponent_kind::compartment);
}

// Offsets count from the start of the record body. A new component must store usable start values
// in fields that its kind does not use, since the kind can be changed later without setting them.
TEST(PipingFile, ANewComponentIsAnOpenValveWithDarcysDefaultFlowingFromItsSegmentsStart) {
  const PipingComponent_type component = new_piping_component();
  const std::string body = encoded(component);
  ASSERT_EQ(body.size(), 392u);
  EXPECT_EQ(number_at<std::int32_t>(body, 104), 1);  // a waypoint
  EXPECT_EQ(body[108 + 12], 0);                      // whose first coordinate has no position yet
  EXPECT_EQ(number_at<std::int32_t>(body, 239), 1);
  EXPECT_EQ(body[243], 1);
  EXPECT_TRUE(std::isinf(number_at<double>(body, 262)));
  EXPECT_EQ(number_at<double>(body, 270), 0.0);
  EXPECT_EQ(body[278], 0);
  EXPECT_EQ(number_at<std::int32_t>(body, 279), 2);
  EXPECT_EQ(number_at<double>(body, 283), 0.02);
  // Names are made anew for each component, so two new ones can be told apart in messages.
  EXPECT_NE(new_piping_component().name, component.name);
  EXPECT_EQ(component.name.substr(0, 1), "#");
}

TEST(PipingFile, ANewNetworkFollowsTheGeneralGeometryModeAndStoresItsStartValues) {
  // A network made without any helper is encoded, so these values come from the type's own initial
  // values.
  const std::string body = encoded(PipingNetwork_type());
  ASSERT_EQ(body.size(), 267u);
  EXPECT_EQ(number_at<std::int32_t>(body, 136), 2);
  // The length is passed because the text starts with zero bytes, at which a plain literal would
  // end.
  EXPECT_EQ(body.substr(140, 3), std::string("\0\0\1", 3));
  EXPECT_EQ(number_at<std::int32_t>(body, 147), -1);
  EXPECT_EQ(number_at<double>(body, 159), -10.0);
  EXPECT_EQ(number_at<double>(body, 167), -165.0);
  // 184 + 83 = 267: everything after these fields is zero.
  EXPECT_EQ(body.substr(184), std::string(83, '\0'));
  const std::string segment = encoded(new_piping_segment(create_GUID()));
  EXPECT_EQ(number_at<std::int32_t>(segment, 116), 0);
  EXPECT_EQ(number_at<std::int32_t>(segment, 120), -1);
  EXPECT_EQ(number_at<std::int32_t>(segment, 124), -1);
}

/// A file of records with these bodies.
std::string file_of(std::initializer_list<std::pair<std::int32_t, std::string>> records) {
  // The real kind and title are used, so that a refusal is due to the records and not to the
  // header.
  tagged_file_writer file(make_file_header(piping_file_kind, piping_file_title));
  for (const auto& [tag, body] : records) file.begin_item(tag).append(body);
  return file.contents();
}

// A body of zeros passes as a record if its size is right, so a case can be about size and order
// alone.
std::string zeros(std::size_t size) { return std::string(size, '\0'); }

/// A shape of `points` points.
std::string shape_body(std::int32_t points) { return byte_image(35).put(31, points).bytes(); }

// A refusal proves something only if the rest of the file is acceptable. Two files that are read
// come first, and the cases depart from them.
TEST(PipingFile, RefusesRecordsOfTheWrongSizeOrWithoutTheirOwner) {
  const std::string good = encode_piping_file(one_network());
  // What the cases below change is all that keeps them from being read.
  EXPECT_NO_THROW(decode_piping_file(good));
  // The 64 bytes of points match the count of 2 in the shape. There is no general record, and the
  // file is still read.
  EXPECT_NO_THROW(decode_piping_file(file_of({{300, zeros(267)},
                                              {800, shape_body(2)},
                                              {801, zeros(64)},
                                              {400, zeros(164)},
                                              {600, zeros(5)},
                                              {500, zeros(392)}})));
  // Body sizes that are accepted: 182 for the general record, 303 equipment, 233 system, 267
  // network, 35 shape, 164 segment, 392 component, 370 connection. The case with 301 points has a
  // matching body, so the limit itself refuses it. The negative length comes from setting the
  // third index entry to 60, before the start of the second record.
  const std::pair<const char*, std::string> cases[] = {
      {"a network one byte long", file_of({{90, zeros(182)}, {300, zeros(268)}})},
      {"a segment before a network", file_of({{90, zeros(182)}, {400, zeros(164)}})},
      {"a component before a segment", file_of({{300, zeros(267)}, {500, zeros(392)}})},
      {"a note before its owner", file_of({{300, zeros(267)}, {600, zeros(5)}})},
      {"a connection before a network", file_of({{700, zeros(370)}})},
      {"a shape after a segment", file_of({{300, zeros(267)}, {400, zeros(164)}, {800, zeros(35)}})},
      {"a shape after equipment", file_of({{100, zeros(303)}, {800, zeros(35)}})},
      {"two shapes for one owner", file_of({{200, zeros(233)}, {800, zeros(35)}, {800, zeros(35)}})},
      {"points before their shape", file_of({{200, zeros(233)}, {801, zeros(32)}})},
      {"points that the shape does not count", file_of({{300, zeros(267)}, {800, shape_body(3)}, {801, zeros(64)}})},
      {"a shape that counts points that do not follow",
       file_of({{200, zeros(233)}, {800, shape_body(2)}, {200, zeros(233)}})},
      {"more points than a file may hold",
       file_of({{200, zeros(233)}, {800, shape_body(301)}, {801, zeros(301 * 32)}})},
      {"a record of an unknown kind", file_of({{90, zeros(182)}, {900, zeros(4)}})},
      {"another signature", byte_image(good.size()).put_bytes(0, good).put(0, 0x6F1300AAu).bytes()},
      {"another kind of file", byte_image(good.size()).put_bytes(0, good).put(4, 981398).bytes()},
      {"more records than the index", byte_image(good.size()).put_bytes(0, good).put(52, 400).bytes()},
      {"no records while it holds some", byte_image(good.size()).put_bytes(0, good).put(52, 0).bytes()},
      {"a record that the count leaves out",
       byte_image(good.size()).put_bytes(0, good).put(52, number_at<std::int32_t>(good, 52) - 1).bytes()},
      {"bytes behind the index", good + std::string(4, '\0')},
      {"an index beyond the end", byte_image(good.size()).put_bytes(0, good).put(56, 1 << 20).bytes()},
      {"a record of negative length",
       byte_image(good.size()).put_bytes(0, good).put(number_at<std::int32_t>(good, 56) + 8, 60).bytes()},
      {"the file cut short", good.substr(0, good.size() - 3)},
      {"no header", good.substr(0, 40)},
  };
  for (const auto& [what, bytes] : cases) {
    // A try block instead of EXPECT_THROW, because the text is checked as well: whatever the
    // cause, the user reads the same sentence. ADD_FAILURE lets the remaining cases run.
    try {
      decode_piping_file(bytes);
      ADD_FAILURE() << what << " was read";
    } catch (const recoverable_error& refusal) {
      EXPECT_STREQ(refusal.what(), "File incompatibility detected.") << what;
    }
  }
}

// Members are built in the order they are declared, so the folder is there before the project
// "ship", whose name gives the file ship.lo9. The constructor body empties the piping last.
class PipingProject : public LayoutModel {
 protected:
  PipingProject() { install_piping_data({}); }
  ~PipingProject() override { install_piping_data({}); }

  // Reads the disk on every call, so bytes kept from an earlier call can be compared with the file
  // as it is now.
  static std::string file_bytes() { return load_file("ship.lo9"); }

  working_folder folder;
  scoped_project project{"ship"};
  scripted_user user;
};

TEST_F(PipingProject, SavesOnlyPipingThatExistsAndReadsItBack) {
  current_piping() = one_network();
  write_piping_file();
  const std::string saved = file_bytes();
  EXPECT_EQ(saved, encode_piping_file(current_piping()));

  install_piping_data({});
  EXPECT_TRUE(read_piping_file());
  // The piping was emptied in between, so equal bytes can only come from the file.
  EXPECT_EQ(encode_piping_file(current_piping()), saved);

  // Deleted piping does not come back: its file goes.
  install_piping_data({});
  write_piping_file();
  EXPECT_FALSE(std::filesystem::exists("ship.lo9"));
  // Without a file there is nothing to read, and the answer is false.
  EXPECT_FALSE(read_piping_file());
}

TEST_F(PipingProject, WarnsOfTheFormatOnlyOnce) {
  current_piping() = one_system();
  write_piping_file();
  // Counted after the first save, which may or may not have warned, depending on whether the
  // warning was already given. The test asks only that the second save adds nothing.
  const auto before = user.messages.size();
  write_piping_file();
  EXPECT_EQ(user.messages.size(), before);
  for (const auto& message : user.messages) EXPECT_THAT(message.text, HasSubstr("experimental"));
}

TEST_F(PipingProject, AFileThatCannotBeReadChangesNothing) {
  current_piping() = one_system();
  write_piping_file();
  const std::string saved = file_bytes();
  // Puts the piping as stored in hand, so that the edit below is the one difference from the file.
  read_piping_file();
  current_piping().systems[0].name = "edited";
  // One byte short, which cuts into the last index entry.
  save_file("ship.lo9", saved.substr(0, saved.size() - 1));

  EXPECT_FALSE(read_piping_file());
  EXPECT_EQ(current_piping().systems.at(0).name, "edited");
  EXPECT_EQ(user.messages.back().text, "File incompatibility detected.");
}

// The index still lists the records while the count says 0. Reading this as an empty project would
// let the next save remove the file.
TEST_F(PipingProject, AFileWhoseCountLeavesOutItsRecordsIsRefusedAndKeptByTheNextSave) {
  current_piping() = one_network();
  write_piping_file();
  const std::string saved = file_bytes();
  const std::string uncounted = byte_image(saved.size()).put_bytes(0, saved).put(52, 0).bytes();
  save_file("ship.lo9", uncounted);
  install_piping_data({});

  open_layout_project({});
  EXPECT_TRUE(current_piping().empty());
  EXPECT_EQ(user.messages.back().text, "File incompatibility detected.");
  // Saving empty piping normally deletes the file. After a refused read it must stay as it is,
  // since the empty piping is not what the file holds.
  ASSERT_TRUE(write_layout_file(false).written);
  EXPECT_EQ(file_bytes(), uncounted);
}

// 300 points are allowed and 301 are not. The refusal comes before anything is written, so the
// earlier file keeps its bytes.
TEST_F(PipingProject, ASystemWithTooManyPointsIsRefusedBeforeTheFileIsTouched) {
  current_piping() = one_system();
  write_piping_file();
  const std::string saved = file_bytes();
  current_piping().systems[0].shape.points.resize(301);
  write_piping_file();
  EXPECT_EQ(file_bytes(), saved);
  EXPECT_THAT(user.messages.back().text, HasSubstr("Piping max_polygonpoints too small"));
  current_piping().systems[0].shape.points.resize(300);
  write_piping_file();
  EXPECT_EQ(decode_piping_file(file_bytes()).systems[0].shape.points.size(), 300u);
}

TEST_F(PipingProject, AnotherProjectWithoutPipingDoesNotTakeOverThePipingInHand) {
  current_piping() = one_system();
  write_piping_file();
  {
    // Lives until the end of the block, after which "ship" is the project again.
    scoped_project other("other");
    EXPECT_FALSE(read_piping_file());
    // Reading a project that has no piping file empties the piping. Otherwise the save below would
    // write the piping of "ship" under the name of the other project.
    EXPECT_TRUE(current_piping().empty());
    write_piping_file();
    EXPECT_FALSE(std::filesystem::exists("other.lo9"));
  }
  EXPECT_TRUE(read_piping_file());
  EXPECT_EQ(current_piping().systems.size(), 1u);
}

TEST_F(PipingProject, OpeningAProjectTwiceKeepsTheAirPipePointsOfItsCompartments) {
  current_piping() = one_network();
  // A copy, not a reference, because reading the file replaces the networks.
  const GUID_type opening = current_piping().networks[0].connections[0].GUID;
  write_piping_file();
  CP_compartment_class& tank = CP_new_compartment(1);
  // One point is tied to the opening by its GUID, and the other has no link to the piping.
  tank.number_of_special_points = 2;
  connection_GUID(tank.special_points[1]) = opening;
  tank.special_points[2].name = "manhole";
  tank.sounding_pipes[1].GUID = current_piping().networks[0].GUID;

  EXPECT_TRUE(read_piping_file());
  // The networks come back with the same GUIDs, so the links in the compartments still have their
  // targets and are kept.
  EXPECT_TRUE(read_piping_file());
  EXPECT_EQ(tank.number_of_special_points, 2);
  EXPECT_EQ(tank.sounding_pipes[1].GUID, current_piping().networks[0].GUID);

  // Removing the piping takes its links out of the compartments, and nothing else.
  clear_piping_data();
  // The linked point is taken out and the manhole moves from place 2 to place 1, so the points
  // stay contiguous.
  EXPECT_EQ(tank.number_of_special_points, 1);
  EXPECT_EQ(tank.special_points[1].name, "manhole");
  EXPECT_TRUE(GUID_is_null(tank.sounding_pipes[1].GUID));
}

// The same round trip through the layout project, which has to save and open its piping itself.
TEST_F(PipingProject, TheLayoutProjectSavesAndOpensItsPiping) {
  current_piping() = one_system();
  ASSERT_TRUE(write_layout_file(false).written);
  ASSERT_TRUE(std::filesystem::exists("ship.lo9"));
  install_piping_data({});
  open_layout_project({});
  EXPECT_EQ(current_piping().systems.size(), 1u);

  // The system was all the piping there was, so the next save finds none and removes the file.
  current_piping().systems.clear();
  ASSERT_TRUE(write_layout_file(false).written);
  EXPECT_FALSE(std::filesystem::exists("ship.lo9"));
}

}  // namespace
}  // namespace sombrelk
