/*
 * Checks the layout project file (.lo1) byte by byte, along with the saves and openings around it.
 * Bytes come from the fixture or from `encode_layout_file`; `decode_layout_file` turns them into a
 * `loaded_layout` of its own, while `read_layout_file` and `open_layout_project` go on to fill the
 * model of the process. Because that model is shared, a test that saves and reopens first clears
 * it and forgets the surroundings, so that what it finds afterwards came from the file. Tests that
 * change the user, stop the program or run ahead of the clock do so in a child process and report
 * through its exit code. Offsets are written out as numbers, so a change of the format has to be
 * made here too.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "base/time/time_stamps.hpp"
#include "compat/records/codec.hpp"
#include "geom/plane.hpp"
#include "layout/constraints/constraint_list.hpp"
#include "layout/files/detail/layout_file_reader.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/files/detail/removed_planes_file.hpp"
#include "layout/planes/detail/physical_plane_records.hpp"
#include "layout/planes/plane_names.hpp"
#include "settings/loading.hpp"
#include "settings/sharing.hpp"
#include "shipdata/openings/openings_file.hpp"
#include "tests/shared/layout/layout_file_fixture.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

namespace fx = layout_fixture;

/// Why the bytes are refused, if they are.
std::optional<layout_file_fault> fault_of(const std::string& bytes, layout_plane_reading planes) {
  // Only a `layout_file_error` counts as a refusal; another exception passes through and fails the
  // test.
  try {
    decode_layout_file(bytes, planes);
  } catch (const layout_file_error& error) {
    return error.fault();
  }
  return std::nullopt;
}

/// Runs `body` in a process of its own. Under a time zone east of ours the stamps of new objects run ahead of our
/// clock, and every later stamp of the run would follow them.
void in_a_time_zone(const char* zone_name, const std::function<void()>& body) {
  // An expectation that fails in the child does not mark the test in this process as failed. The
  // child therefore turns its own failures into exit code 1, which is checked here.
  child_process child([&] {
    scoped_variable zone("TZ", zone_name);
    body();
    return ::testing::Test::HasFailure() ? 1 : 0;
  });
  EXPECT_EQ(child.wait(), 0) << "in " << zone_name << ", as told above";
}

// The time stamps of planes, compartments and reference planes are stored in UTC and held in the
// model as local time. This gives the expected model value for a stored one.
FILETIME local(std::uint64_t utc_ticks) { return utc_to_local_time_stamp(FILETIME::from_ticks(utc_ticks)); }

/// The layout model of the process together with what the file carries besides it.
class LayoutFile : public SubdivisionModel {
 protected:
  // The openings of the project are let go while it is still the current one.
  ~LayoutFile() override { forget_layout_surroundings(); }

  static void reads_every_record();
  void save_open_save(const char* zone_name);

  /// Reads the bytes as the project's layout file with its planes.
  layout_read_status open(const std::string& bytes) {
    // Reads the file without the further steps of opening a project; tests that need the
    // subdivision or the companion files call `open_layout_project` themselves.
    make_file(project + ".lo1", bytes);
    bool converted = false;
    return read_layout_file(layout_plane_reading::with_planes, {}, converted);
  }

  temporary_folder folder;
  std::string project = folder / "Skua";
  scoped_project current{project};
  scripted_user user;
};

TEST_F(LayoutFile, AnEmptyLayoutIsTheHeaderAndTheProjectText) {
  const std::string bytes = encode_layout_file().bytes;
  // The header takes 267 bytes and the project text 8194, together 8461.
  ASSERT_EQ(bytes.size(), 8461U);
  EXPECT_EQ(bytes.substr(0, 4), hex_bytes("A9 00 13 6F"));
  // The version of the header. Versions 2 to 4 are read as well, while 1 and 6 stop the program,
  // as tests below show.
  EXPECT_EQ(number_at<std::int32_t>(bytes, 4), 5);
  // Eight section offsets, in the slots 123 to 151. Empty sections take no room, so they all point
  // directly behind the header, where the project text starts.
  for (std::size_t offset = 123; offset < 155; offset += 4) EXPECT_EQ(number_at<std::int32_t>(bytes, offset), 267);
  // The tank tables would start behind the project text. As there are none, their offset and the
  // end of the file in slot 159 are the same.
  EXPECT_EQ(number_at<std::int32_t>(bytes, 155), 8461);
  EXPECT_EQ(number_at<std::int32_t>(bytes, 159), 8461);
  // The record sizes in the order of the sections: planes, vertices, compartments,
  // subcompartments, shapes, reference planes, constraints and project text. A reader tells some
  // older forms apart by them.
  const std::int32_t sizes[] = {817, 18, 24168, 102, 2985, 520, 173, 8194};
  for (std::size_t i = 0; i < std::size(sizes); ++i) EXPECT_EQ(number_at<std::int32_t>(bytes, 51 + 4 * i), sizes[i]);
  // Thirteen section versions in the slots 175 to 223. The first is that of the planes; 183 to 195
  // belong to the compartments, subcompartments, shapes and reference planes.
  const std::int32_t versions[] = {3, 1, 3, 3, 3, 3, 1, 1, 2, 1, 1, 1, 1};
  for (std::size_t i = 0; i < std::size(versions); ++i)
    EXPECT_EQ(number_at<std::int32_t>(bytes, 175 + 4 * i), versions[i]) << 175 + 4 * i;
  // The last two bytes of the project text section hold a number of their own, which is 8192 when
  // there is no text.
  EXPECT_EQ(number_at<std::uint16_t>(bytes, 267 + 8192), 8192) << "an empty project text";
}

void LayoutFile::reads_every_record() {
  // Decoding alone is enough here: the result is looked at directly and is not put into the model.
  const loaded_layout read = decode_layout_file(fx::layout_file().bytes(), layout_plane_reading::with_planes);

  EXPECT_EQ(read.header.creation_time, FILETIME::from_ticks(fx::june_2023)) << "header times are local as stored";
  ASSERT_EQ(read.planes.size(), 1U);
  const FV_physical_plane_class& plane = *read.planes[0];
  EXPECT_EQ(plane.ID, 7);
  EXPECT_EQ(plane.GUID.data1, 0x11110007U);
  // The stamps in the fixture lie different numbers of seconds after `june_2023`, so a stamp read
  // from the wrong slot gives another value.
  EXPECT_EQ(plane.last_modification_time, local(fx::june_2023 + 2 * fx::second));
  EXPECT_EQ(plane.second_name, "Aft peak bulkhead");
  EXPECT_EQ(plane.reals[2], 3.75F);
  EXPECT_EQ(plane.plane_definition.distance.value, -12.5);
  EXPECT_EQ(plane.byte, 3);
  EXPECT_EQ(plane.colour[3], 0.9F);
  EXPECT_EQ(plane.integer, 17) << "version 3 keeps it";
  EXPECT_TRUE(plane.excluded_from_optimisation);
  EXPECT_EQ(plane.doubles[0], 4.5);
  ASSERT_EQ(plane.boundary_contour_vertices.size(), 2U);
  // Copies the fields of a vertex into its stored form, which can be compared as a whole.
  const auto vertex = [&](std::size_t k) {
    const FV_boundary_contour_vertex_class& v = *plane.boundary_contour_vertices[k];
    return FV_boundary_contour_vertex_IOtype{v.plane_ID_1, v.plane_ID_2, v.fixed, v.vertex_state, {}};
  };
  EXPECT_EQ(vertex(0), (FV_boundary_contour_vertex_IOtype{7, 8, 2, 1, {}}));
  EXPECT_EQ(vertex(1), (FV_boundary_contour_vertex_IOtype{7, 9, 0, 3, {}}));

  ASSERT_EQ(read.compartments.size(), 1U);
  const CP_compartment_class& c = *read.compartments[0];
  EXPECT_EQ(c.GUID.data1, 0x22220042U);
  EXPECT_EQ(c.ID, fx::compartment_ID);
  EXPECT_EQ(c.modification_time, local(fx::june_2023 + 6 * fx::second));
  EXPECT_EQ(c.name, "Fore peak");
  EXPECT_EQ(c.convertibility, 2);
  EXPECT_EQ(c.design_density.real_value, 1.025);
  EXPECT_EQ(c.sounding_pipes[1].name, "Sounding FP");
  EXPECT_EQ(c.sounding_pipes[1].points[2][2].value, 9.0);
  EXPECT_EQ(c.number_of_special_points, 1);
  EXPECT_EQ(c.special_points[1].kind, point_soort::pressure_gauge);
  EXPECT_EQ(c.special_points[1].coordinates[1].value, 4.0);
  EXPECT_EQ(c.compartment_constraint.count, 1);
  EXPECT_EQ(c.oil_tank_type, 4);
  EXPECT_TRUE(c.nine_flags[9]);
  EXPECT_EQ(c.five_reals[5], 15.0);
  EXPECT_TRUE(c.rotation_angles.flag);
  EXPECT_EQ(c.table(3, 2), 6.5);
  EXPECT_TRUE(c.five_flags[8]);
  EXPECT_EQ(c.two_reals[1], 29.5);

  ASSERT_EQ(c.subcompartments.size(), 2U);
  // The second subcompartment is checked rather than the first, so that an error in the size of a
  // subcompartment or shape record shows as shifted values.
  const CP_subcompartment_class& s2 = *c.subcompartments[1];
  EXPECT_EQ(s2.GUID.data1, 0x44440002U);
  EXPECT_EQ(s2.sign, -1);
  EXPECT_EQ(s2.permeability_for_damage_stability, 0.85);
  EXPECT_EQ(s2.inherited_number, 42);
  EXPECT_EQ(s2.numbers[1], 62);
  EXPECT_EQ(s2.leaf_signature, (StaticArray<std::int32_t, 1, 3>{})) << "the subdivision's own, not the file's";
  ASSERT_TRUE(s2.shape);
  EXPECT_EQ(s2.shape->GUID.data1, 0x55550002U);
  EXPECT_EQ(s2.shape->point(3, forward_end)[0].value, 4.0);
  EXPECT_EQ(s2.shape->point(3, forward_end)[2].value, 4.0);
  EXPECT_TRUE(s2.shape->identification_point_automatic);
  EXPECT_EQ(s2.shape->numbers[1], 72);

  ASSERT_EQ(read.reference_planes.size(), 1U);
  const RV_reference_plane_class& r = *read.reference_planes[0];
  EXPECT_EQ(r.name, "Tank top");
  EXPECT_EQ(r.ID, 4);
  EXPECT_EQ(r.change_time, local(fx::june_2023 + 22 * fx::second));
  EXPECT_EQ(r.equation.distance.value, -1.2);
  EXPECT_EQ(r.side, zijde_type::sb_and_ps);
  EXPECT_EQ(r.number, 11);

  EXPECT_EQ(read.constraints->count, 1);
  EXPECT_EQ(read.constraints->entries[1].name, "Largest volume");
  EXPECT_EQ(read.constraints->entries[1].upper_limit, 250.0);
  EXPECT_EQ(read.project_text, "Project notes\r\nsecond line");

  ASSERT_EQ(c.tank_tables().size(), 1U);
  const CP_tanktabel_type& table = *c.tank_tables()[0];
  EXPECT_EQ(table.time, FILETIME::from_ticks(fx::june_2023 + 30 * fx::second)) << "tank tables keep their time";
  EXPECT_EQ(table.number_of_lines, 2);
  EXPECT_EQ(table.floats[3], 0.1F);
  EXPECT_EQ(table.reals[2], 9.5);
  EXPECT_EQ(table.line(2).c(7), 16.0F);
}

TEST_F(LayoutFile, ReadsEveryRecordAtItsOffset) {
  // The zone has to differ from UTC. In UTC a stamp that is converted and one that is kept as
  // stored would come out the same, and a missing conversion would go unseen.
  in_a_time_zone("Europe/Amsterdam", [] { reads_every_record(); });
}

TEST_F(LayoutFile, WritesBackWhatItReadAndGrowsByTheRecordsItHolds) {
  // The read turns UTC into local time and the save turns it back, so outside UTC the bytes agree
  // only if both conversions are made. This zone lies west of UTC.
  scoped_variable zone("TZ", "America/New_York");
  const std::string fixture = fx::layout_file().bytes();
  ASSERT_EQ(open(fixture), layout_read_status::read);
  const std::string written = encode_layout_file().bytes;
  // 8461 + 817 planes + 18 vertices + 24168 compartments + 102 subcompartments + 2985 shapes + 520 reference planes
  // + 173 constraints + each tank table's 62 + 29 lines.
  EXPECT_EQ(written.size(), 8461U + 817 + 18 * 2 + 24168 + 102 * 2 + 2985 * 2 + 520 + 173 + 62 + 29 * 2);
  ASSERT_EQ(written.size(), fixture.size());
  // Collecting the offsets makes a failure print where the two files differ, which two binary
  // strings would not show.
  std::vector<std::size_t> differences;
  for (std::size_t i = 0; i < fixture.size(); ++i)
    if (written[i] != fixture[i]) differences.push_back(i);
  EXPECT_EQ(differences, std::vector<std::size_t>{});
}

TEST_F(LayoutFile, SaveOpenSaveGivesTheSameFileInAnyTimeZone) {
  for (const char* zone_name : {"UTC", "Europe/Amsterdam", "Pacific/Auckland"}) {
    in_a_time_zone(zone_name, [&] { save_open_save(zone_name); });
  }
}

void LayoutFile::save_open_save(const char* zone_name) {
  {
    // The folder on disk is shared by the children of all zones, so the file that the previous
    // zone left has to go before a missing layout can be opened.
    std::filesystem::remove(project + ".lo1");
    clear();
    forget_layout_surroundings();
    // A box-shaped hull of 100 m by 20 m by 10 m; the half breadth is 10 m. Its volume of 20,000
    // is what the leaves have to add up to below, within 0.02.
    launch(box_frames(100, 10, 10));
    ASSERT_EQ(open_layout_project({}), layout_read_status::missing) << "no file: the subdivision of an empty layout";
    ASSERT_EQ(FV_number_of_physical_planes(), 6U);
    EXPECT_NEAR(leaves_in_hull(), 100.0 * 20 * 10, 1e-6 * 100 * 20 * 10) << "the layout started on the hull";
    // The number of vertices follows from the subdivision, so it is counted for the expected file
    // size and not written out.
    std::size_t vertices = 0;
    for (const auto& plane : FV_physical_plane_list) vertices += plane->boundary_contour_vertices.size();
    CP_compartment_class& tank = box_compartment(vector_make(10, 0, 0), vector_make(20, 5, 4));
    tank.name = "Fore peak";
    auto& table = *tank.extras().tank_tables.emplace_back(std::make_unique<CP_tanktabel_type>(2));
    table.number_of_lines = 2;
    table.time = now_local_time_stamp();
    layout_project_text = "Notes";
    layout_constraints.count = 1;
    layout_constraints.entries[1].name = "Largest volume";
    layout_constraints.entries[1].ID = 6;
    // Set below the ID 6 of the constraint above, so the opening has to raise it to 7; otherwise a
    // new constraint could take an ID that is in use.
    next_free_constraint_ID = 1;
    ASSERT_TRUE(write_layout_file(false).written);
    ASSERT_EQ(open_layout_project({}), layout_read_status::read);
    EXPECT_EQ(next_free_constraint_ID, 7) << "a new constraint follows those read";
    ASSERT_TRUE(write_layout_file(false).written);
    // The second file is the measure because it is the first one written from a model that was
    // itself read. Opening and saving once more has to give the same bytes.
    const std::string second = contents_of(project + ".lo1");
    ASSERT_EQ(open_layout_project({}), layout_read_status::read);
    ASSERT_TRUE(write_layout_file(false).written);
    // Six planes with their vertices, one compartment with one subcompartment and one shape, one
    // constraint, and a tank table of two lines. There are no reference planes, so 520 does not
    // appear.
    EXPECT_EQ(second.size(), 8461U + 817 * 6 + 18 * vertices + 24168 + 102 + 2985 + 173 + 62 + 29 * 2) << zone_name;
    EXPECT_TRUE(contents_of(project + ".lo1") == second) << zone_name;
    EXPECT_EQ(CP_compartment(1)->name, "Fore peak");
  }
}

/// The bytes of a layout project file with its time stamps blanked: those of the header and of every plane,
/// compartment and subcompartment record.
std::string without_time_stamps(std::string bytes) {
  // A time stamp takes 8 bytes. They are overwritten in place, so the offsets read from the header
  // stay right.
  const auto blank = [&](std::size_t at) { bytes.replace(at, 8, 8, '\0'); };
  blank(30);
  blank(38);
  // Finds a section through the header of the file itself, so it works for different numbers of
  // planes and compartments. `stamps` are offsets within one record.
  const auto section = [&](std::size_t offset_slot, std::size_t count_slot, std::size_t size,
                           std::initializer_list<std::size_t> stamps) {
    const auto offset = static_cast<std::size_t>(number_at<std::int32_t>(bytes, offset_slot));
    const auto count = static_cast<std::size_t>(number_at<std::int32_t>(bytes, count_slot));
    for (std::size_t i = 0; i < count; ++i)
      for (const std::size_t stamp : stamps) blank(offset + i * size + stamp);
  };
  // Slot 123 holds the offset of the planes and slot 83 their number; each record has three
  // stamps.
  section(123, 83, 817, {20, 28, 36});
  section(131, 87, 24168, {20, 28, 36});
  // The header has no count of the subcompartments. It follows from the distance to the shapes
  // behind them: 204 bytes, for example, are two records of 102.
  const auto subcompartments =
      static_cast<std::size_t>((number_at<std::int32_t>(bytes, 139) - number_at<std::int32_t>(bytes, 135)) / 102);
  for (std::size_t i = 0; i < subcompartments; ++i)
    blank(static_cast<std::size_t>(number_at<std::int32_t>(bytes, 135)) + i * 102 + 16);
  // The shape records carry a stamp too, at byte 16.
  section(139, 91, 2985, {16});
  return bytes;
}

TEST_F(LayoutFile, AReferencePlaneWrittenAtAnotherLengthOpensAtUnitLengthWhereItsDistanceSays) {
  box_ship();
  // A frame 40 m forward of x = 0, with its normal written at twice unit length as another program may write it:
  // taken as it stands, 2x - 40 = 0 would put it at 20 m.
  RV_reference_plane_class& frame = RV_new_reference_plane(1, -1, 0);
  frame.equation.normal = vector_make(2, 0, 0, 0);
  // The model takes the equation as given, so the save writes the normal at length 2. It is the
  // opening that has to correct it.
  RV_set_value(frame.equation.distance, -40);
  ASSERT_TRUE(write_layout_file(false).written);
  clear();
  forget_layout_surroundings();
  ASSERT_EQ(open_layout_project({}), layout_read_status::read);
  ASSERT_EQ(RV_number_of_user_reference_planes(), 1);
  // The normal is brought to length 1 while the distance stays at -40. Dividing both by 2 would
  // give a valid equation as well, but of a frame at 20 m.
  const vector_type0 read = RV_plane_equation(RV_reference_plane(1)->equation);
  EXPECT_NEAR(vector_length(read), 1, 1e-15);
  EXPECT_NEAR(plane_signed_offset(read), 40, 1e-12);
}

TEST_F(LayoutFile, ASavedLayoutWithPlanesOpensAsItWasSaved) {
  box_ship();
  insert_plane(vector_make(0, 0, 1, -4));   // a deck at 4 m
  insert_plane(vector_make(1, 0, 0, -50));  // a transverse bulkhead amidships
  // A tank read from a file that is gone: opening reports it.
  CP_compartment_class& lost = box_compartment(vector_make(10, 0, 0), vector_make(20, 5, 4));
  lost.name = "Lost tank";
  // From here on the shape takes its form from a file that does not exist. The opening must report
  // this and still open the rest of the layout.
  CP_subcompartment(&lost, 1)->shape->shape_type = CP_subcompartment_shape_types::shapetype_external_file;
  CP_subcompartment(&lost, 1)->shape->external_file_name = folder / "gone";
  CP_subcompartment(&lost, 1)->shape->name = "Lost shape";
  const std::size_t planes = FV_number_of_physical_planes();
  // Six planes of the hull and the two inserted ones.
  ASSERT_EQ(planes, 8U);
  // Leaves and compartments are new objects after an opening, so ownership is compared by name and
  // number of leaves instead of by pointer.
  std::map<std::string, std::int32_t> owners;  // compartment -> owned leaves
  for (BSP_node_type* leaf : leaves())
    if (leaf->owner) ++owners[std::string(CP_compartment_of_subcompartment(leaf->owner)->name)];
  // The four owners are the spaces between the planes. The lost tank owns no leaf, so it has no
  // entry in the map.
  ASSERT_EQ(owners.size(), 4U) << "the deck and the bulkhead cut the hull into four spaces";
  ASSERT_TRUE(write_layout_file(false).written);
  const std::string first = contents_of(project + ".lo1");

  // Closed: the model goes, the ship stays.
  clear();
  forget_layout_surroundings();
  ASSERT_EQ(open_layout_project({}), layout_read_status::read);
  EXPECT_EQ(FV_number_of_physical_planes(), planes);
  expect_sound_subdivision("opened");
  EXPECT_NEAR(leaves_in_hull(), 100.0 * 20 * 10, 1e-6 * 100 * 20 * 10);
  std::map<std::string, std::int32_t> reopened;
  for (BSP_node_type* leaf : leaves())
    if (leaf->owner) ++reopened[std::string(CP_compartment_of_subcompartment(leaf->owner)->name)];
  EXPECT_EQ(reopened, owners) << "every subcompartment owns its space again";
  // One window gathers what the opening has to report, and it names the compartment concerned.
  ASSERT_EQ(user.windows.size(), 1U);
  EXPECT_EQ(user.windows[0].title, "Report on incorrect or corrected compartment definitions");
  EXPECT_NE(user.windows[0].text.find("Lost tank"), std::string::npos);

  ASSERT_TRUE(write_layout_file(false).written);
  const std::string second = contents_of(project + ".lo1");
  ASSERT_EQ(second.size(), first.size());
  // Only the time stamps may differ between the two files. Other fields that the opening
  // recomputes have to come out as they were saved.
  EXPECT_TRUE(without_time_stamps(second) == without_time_stamps(first));
}

/// For each subcompartment, by its compartment's name and its place: which of its shape's point pairs and whether its
/// shift vector hold storage of their own.
std::map<std::string, std::string> points_held() {
  std::map<std::string, std::string> held;
  // The key is the name of the compartment and the 1-based place of the subcompartment, such as
  // "Tank 1". The value has one digit for each point pair: "111100000000" means that pairs 1 to 4
  // have storage of their own and the other eight do not.
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (std::size_t i = 0; i < compartment.subcompartments.size(); ++i) {
      const auto& shape = compartment.subcompartments[i]->shape;
      std::string bits;
      for (int pair = 1; pair <= maximum_point_pairs; ++pair) bits += shape->frustum_points.holds(pair) ? '1' : '0';
      bits += shape->shift_vector.holds() ? " shift" : "";
      held[std::string(compartment.name) + " " + std::to_string(i + 1)] = bits;
    }
  });
  return held;
}

TEST_F(LayoutFile, AnOpenedLayoutHoldsThePointsThatTheBuiltOneHolds) {
  box_ship();
  insert_plane(vector_make(0, 0, 1, -4));
  insert_plane(vector_make(1, 0, 0, -50));
  CP_compartment_class& tank = box_compartment(vector_make(10, 0, 0), vector_make(20, 5, 4));
  tank.name = "Tank";
  const std::map<std::string, std::string> built = points_held();
  // Four spaces that the two planes cut from the hull, and the tank.
  ASSERT_EQ(built.size(), 5U);
  EXPECT_EQ(built.at("New compartment (1) 1"), "111100000000") << "a space shares the pairs past its box";
  EXPECT_EQ(built.at("Tank 1"), "111111111111") << "a box of its own gives every pair its ends";
  ASSERT_TRUE(write_layout_file(false).written);
  // The writer has to look at all the pairs of a shape. Doing so must not give storage to pairs
  // that had none.
  EXPECT_EQ(points_held(), built) << "saved";

  clear();
  forget_layout_surroundings();
  ASSERT_EQ(open_layout_project({}), layout_read_status::read);
  // The file holds the coordinates of all the pairs, so the reader has to work out again which of
  // them need storage of their own.
  EXPECT_EQ(points_held(), built) << "opened";
}

TEST_F(LayoutFile, LinkedSubcompartmentsShareOneStoredShape) {
  CP_compartment_class& compartment = box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  CP_subcompartment_class& linked = CP_new_subcompartment(compartment, 2, false);
  // Both subcompartments now point to the same shape object. In the file each subcompartment names
  // its shape by number, so both can name the one record.
  linked.shape = compartment.subcompartments[0]->shape;
  const std::string bytes = encode_layout_file().bytes;
  EXPECT_EQ(number_at<std::int32_t>(bytes, 91), 1) << "one shape record";
  EXPECT_EQ(bytes.size(), 8461U + 24168 + 2 * 102 + 2985);

  ASSERT_EQ(open(bytes), layout_read_status::read);
  const CP_compartment_class& read = *CP_compartment(1);
  ASSERT_EQ(read.subcompartments.size(), 2U);
  // The pointers are compared, not the contents: after the opening a change to the shape must
  // still reach both subcompartments.
  EXPECT_EQ(read.subcompartments[0]->shape, read.subcompartments[1]->shape);
}

TEST_F(LayoutFile, TheFileGoesOutInPiecesAndAWriteThatFailsLeavesTheModelAsItWas) {
  // Some 24 MB: the compartment records alone take 24,168 bytes each.
  for (int i = 0; i < 1000; ++i) box_compartment(vector_make(i, 0, 0), vector_make(i + 1, 1, 1));
  // A subcompartment without a shape cannot be stored, since the reader refuses shape number 0.
  // The writer has to supply one for the length of the writing only.
  CP_subcompartment(CP_compartment(7), 1)->shape.reset();
  // The form that returns the whole file as one string is the reference for the pieces.
  const std::string whole = encode_layout_file().bytes;
  std::string joined;
  std::size_t largest = 0;
  std::size_t pieces = 0;
  encode_layout_file([&](std::string_view piece) {
    joined.append(piece);
    largest = std::max(largest, piece.size());
    ++pieces;
  });
  EXPECT_TRUE(joined == whole);
  EXPECT_GT(pieces, 20U);
  // The bound is 2,097,152 bytes, well below the size of the whole file, so the writer cannot pass
  // by handing over everything at once.
  EXPECT_LT(largest, std::size_t{1} << 21) << "no piece holds much more than a megabyte";

  // Two pieces have gone out when this throws, so the writer has to undo its temporary changes to
  // the model in the middle of its work.
  const auto fail_at_the_third_piece = [count = 0](std::string_view) mutable {
    if (++count == 3) throw recoverable_error("the disk is full");
  };
  EXPECT_THROW(encode_layout_file(fail_at_the_third_piece), recoverable_error);
  EXPECT_FALSE(CP_subcompartment(CP_compartment(7), 1)->shape) << "the shape given for the file is taken back";
  // A second full writing gives the same bytes, so the failed one left nothing else changed in the
  // model.
  EXPECT_TRUE(encode_layout_file().bytes == whole);
}

TEST_F(LayoutFile, ALayoutTooLargeForItsOffsetsIsNotSavedAndLeavesTheOldFile) {
  ASSERT_TRUE(write_layout_file(false).written);
  const std::string old = contents_of(project + ".lo1");
  // 8461 + 24,168 bytes a compartment passes 2^31 - 1 at 88,857 compartments.
  for (int i = 1; i <= 88857; ++i) CP_new_compartment(i);
  const layout_save_status status = write_layout_file(false);
  EXPECT_FALSE(status.written);
  // The size is given in full, so it has to be computed in a wider type than the 32-bit offsets of
  // the file.
  EXPECT_EQ(status.failure, "Cannot save file `" + project +
                                ".lo1': The layout takes 2147504437 bytes, more than a "
                                "layout file can hold");
  EXPECT_TRUE(contents_of(project + ".lo1") == old);
  EXPECT_TRUE(user.was_told("more than a layout file can hold"));
}

/// A fault of the file, made at one offset of the fixture.
struct damage {
  const char* what;
  std::size_t offset;
  // Written as four bytes. Where the field at `offset` is a single byte, the three bytes behind it
  // change as well: the shape side at 106 also clears 107 to 109.
  std::int32_t value;
};

TEST_F(LayoutFile, ADamagedFileChangesNeitherTheModelNorTheFile) {
  // Slots 83 to 103 of the header hold counts and 123 to 159 offsets; the other entries aim at
  // fields within records. Several values lie just past a limit, such as 13 point pairs where a
  // shape has 12, or an end that is one byte off.
  const damage damages[] = {
      {"more compartments than the file holds", 87, 2},
      {"a million shapes", 91, 1000000},
      {"a negative offset", 139, -100},
      {"an offset past the end", 143, 1 << 30},
      {"more vertices than the file holds", fx::plane_at + 813, 100000},
      {"a first vertex outside the section", fx::plane_at + 809, 2},
      {"more subcompartments than the section holds", fx::compartment_at + 24164, 3},
      {"a negative number of subcompartments", fx::compartment_at + 24164, -1},
      {"a shape number past the shapes", fx::subcompartment_at + 98, 3},
      {"no shape", fx::subcompartment_at + 102 + 98, 0},
      {"13 point pairs", fx::shape_at + 108, 13},
      {"a shape side past the last", fx::shape_at + 106, 4},
      {"51 points in a sounding pipe", fx::compartment_at + 181 + 80, 51},
      {"41 special points", fx::compartment_at + 15313, 41},
      {"101 constraints", 99, 101},
      {"a tank table longer than the file", fx::tank_table_at + 8, 1000},
      {"a tank table of another compartment", fx::tank_table_at + 32, 43},
      {"two tank tables where one is stored", 103, 2},
      {"an unknown section version", 183, 7},
      {"an unknown position kind", fx::compartment_at + 15325 + 66 + 12, 5},
      {"the project text in the header", 147, 0},
      {"the project text over the compartments", 147, static_cast<std::int32_t>(fx::compartment_at)},
      {"an end one byte past the file", 159, static_cast<std::int32_t>(fx::file_size + 1)},
      {"an end one byte short of the file", 159, static_cast<std::int32_t>(fx::file_size - 1)},
      {"a negative end", 159, -1},
      {"a huge end", 159, 0x7FFFFFFF},
  };
  const std::string fixture = fx::layout_file().bytes();
  // The model is not empty, so a refused read that cleared it or filled part of it would show.
  CP_compartment_class& existing = box_compartment(vector_make(0, 0, 0), vector_make(1, 1, 1));
  existing.name = "Kept";
  // The encoded model serves as a picture of its whole state. The same bytes after each refusal
  // mean that nothing of the damaged file got in.
  const std::string before = encode_layout_file().bytes;
  for (const damage& d : damages) {
    // Each damage is applied to a fresh fixture, so one fault cannot hide another.
    const std::string damaged = fx::layout_file().put(d.offset, d.value).bytes();
    EXPECT_EQ(open(damaged), layout_read_status::damaged) << d.what;
    EXPECT_TRUE(contents_of(project + ".lo1") == damaged) << d.what;
    EXPECT_TRUE(encode_layout_file().bytes == before) << d.what;
  }
  // Files that end within the header, within a compartment, within a tank table, and one byte
  // before the end.
  for (const std::size_t length : {200UL, fx::compartment_at + 100, fx::tank_table_at + 70, fx::file_size - 1}) {
    EXPECT_EQ(open(fixture.substr(0, length)), layout_read_status::damaged) << length << " bytes";
    EXPECT_TRUE(encode_layout_file().bytes == before) << length << " bytes";
  }
  EXPECT_TRUE(user.was_told("is damaged and has not been read"));
}

/// Where a plane's vertices or a compartment's subcompartments lie: the first, 1-based, and their number.
struct claimed_range {
  std::int32_t first;
  std::int32_t count;
};

/// The fixture with a copy of its record of `size` bytes at `at` behind that record, where the copy takes the GUID
/// `guid` and at `id_at` (within the record) the ID `id`. The count in the header at `count_slot` becomes 2, and every
/// section behind the first record moves. The two records claim the ranges at `range_at` within them.
std::string with_second_record(std::size_t at, std::size_t size, std::size_t count_slot, std::size_t guid_at,
                               std::uint32_t guid, std::size_t id_at, std::int32_t id, std::size_t range_at,
                               claimed_range first, claimed_range second) {
  const std::string one = fx::layout_file().bytes();
  byte_image two(one.size() + size);
  // The image is put together from three parts: everything up to and including the first record,
  // the copy of that record, and the rest of the file moved up by `size`.
  two.put_bytes(0, one.substr(0, at + size)).put_bytes(at + size, one.substr(at, size));
  two.put_bytes(at + 2 * size, one.substr(at + size));
  two.put(count_slot, std::int32_t{2});
  // The ten offsets from slot 123 to 159, the last being the end of the file. Those at or behind
  // the end of the first record move by `size`. The offset of the section itself points at the
  // first record and stays.
  for (std::size_t slot = 123; slot <= 159; slot += 4) {
    const auto offset = number_at<std::int32_t>(one, slot);
    if (offset >= static_cast<std::int32_t>(at + size)) two.put(slot, offset + static_cast<std::int32_t>(size));
  }
  // The copy needs a GUID and an ID of its own, so that a refusal can only come from the ranges
  // under test.
  fx::put_guid(two, at + size + guid_at, guid);
  two.put(at + size + id_at, id);
  // The number of entries is stored directly behind the first one, 4 bytes further on.
  for (const auto& [record, range] : {std::pair{at, first}, std::pair{at + size, second}})
    two.put(record + range_at, range.first).put(record + range_at + 4, range.count);
  return two.bytes();
}

std::string two_compartments(claimed_range first, claimed_range second) {
  // A compartment record has its GUID at 0, its ID at 16 and its range of subcompartments at
  // 24160.
  return with_second_record(fx::compartment_at, 24168, 87, 0, 0x22220043, 16, 43, 24160, first, second);
}

std::string two_planes(claimed_range first, claimed_range second) {
  // A plane record has its ID at 0, its GUID at 4 and its range of vertices at 809.
  return with_second_record(fx::plane_at, 817, 83, 4, 0x11110008, 0, 8, 809, first, second);
}

/// Why the bytes are refused, or nothing.
std::string refusal_of(const std::string& bytes) {
  try {
    decode_layout_file(bytes, layout_plane_reading::with_planes);
  } catch (const layout_file_error& error) {
    // An empty result stands for an accepted file, so the tests can compare the wording and the
    // acceptance in the same way.
    EXPECT_EQ(error.fault(), layout_file_fault::damaged);
    return error.what();
  }
  return {};
}

TEST_F(LayoutFile, EverySubcompartmentAndEveryVertexHasOneOwner) {
  // The two subcompartments of the fixture are shared out, one for each compartment. The numbers
  // 41 and 42 tell which of them arrived where.
  const loaded_layout read = decode_layout_file(two_compartments({1, 1}, {2, 1}), layout_plane_reading::with_planes);
  ASSERT_EQ(read.compartments.size(), 2U);
  EXPECT_EQ(read.compartments[0]->subcompartments.at(0)->inherited_number, 41);
  EXPECT_EQ(read.compartments[1]->subcompartments.at(0)->inherited_number, 42);

  EXPECT_EQ(refusal_of(two_compartments({1, 1}, {1, 1})),
            "subcompartment 1 of the subcompartment section belongs to two compartments")
      << "the second subcompartment would be nobody's";
  // The ranges overlap without being equal: the first covers 1 and 2, the second starts at 2.
  EXPECT_EQ(refusal_of(two_compartments({1, 2}, {2, 1})),
            "subcompartment 2 of the subcompartment section belongs to two compartments");

  // The vertices of the planes likewise.
  EXPECT_EQ(refusal_of(two_planes({1, 1}, {2, 1})), "");
  EXPECT_EQ(refusal_of(two_planes({1, 1}, {1, 1})), "vertex 1 of the vertex section belongs to two planes");
  // The planes claim three vertices, or 54 bytes, while the section holds two, or 36 bytes. No
  // vertex has two owners here, so it is the extent of the section that gives the fault away.
  EXPECT_EQ(refusal_of(two_planes({1, 2}, {3, 1})), "the compartment section overlaps the vertex section")
      << "a third vertex would be read from the compartments";
}

TEST_F(LayoutFile, AFileShortenedWhileItIsReadIsRefusedAsDamaged) {
  // A layout of many compartments, some 50 MB, that another process cuts to half its length and restores, again and
  // again, while it is opened.
  for (int i = 0; i < 2000; ++i) box_compartment(vector_make(i, 0, 0), vector_make(i + 1, 1, 1));
  const std::string whole = encode_layout_file().bytes;
  make_file(project + ".lo1", whole);
  clear();
  const auto cut_and_restore = [&] {
    // The cutter is a child of the reader. It ends when its parent is gone or after 60 seconds, so
    // it does not outlive a reader that dies.
    const pid_t reader = ::getppid();
    const int file = ::open((project + ".lo1").c_str(), O_WRONLY);
    const auto half = static_cast<off_t>(whole.size() / 2);
    // The second half is kept in memory, because the truncation takes it from the disk.
    const std::string_view back = std::string_view(whole).substr(whole.size() / 2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::getppid() == reader && std::chrono::steady_clock::now() < end) {
      // For about two milliseconds the file has half its length, and then the lost half is written
      // back. The reader can meet either state, also within a single read.
      if (::ftruncate(file, half) != 0) return 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (::pwrite(file, back.data(), back.size(), half) != static_cast<ssize_t>(back.size())) return 1;
    }
    return 0;
  };
  const auto open_20_times = [&] {
    child_process cutter(cut_and_restore);
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
      bool converted = false;
      const layout_read_status status = read_layout_file(layout_plane_reading::with_planes, {}, converted);
      if (status == layout_read_status::damaged) ++refused;
      // A read that succeeds has to give all 2000 compartments. Anything less means that part of a
      // cut file was accepted, which is told apart by -1.
      if (status == layout_read_status::read && CP_number_of_compartments() != 2000) return -1;
    }
    return refused;
  };
  // Run as an exit test, so a reader that is killed by the shortened file fails this expectation
  // and does not end the whole run. How many of the 20 openings are refused depends on timing, so
  // any number from 0 to 20 passes.
  EXPECT_EXIT(
      {
        install_user_port(nullptr);
        const int refused = open_20_times();
        std::fprintf(stderr, "%d of 20 refused\n", refused);
        std::_Exit(refused < 0 ? 2 : 0);
      },
      testing::ExitedWithCode(0), "of 20 refused");
}

/// The layout file on disk, which `meddle` changes just before the read numbered `at` (the header's is 1), with the
/// place and length of that read. It counts the reads.
class meddled_file final : public layout_file_source {
 public:
  using meddling = std::function<void(std::int64_t offset, std::size_t count)>;
  // With `at` 0 no read matches, so the file is only watched and `meddle` may be empty.
  meddled_file(const std::string& name, int at, meddling meddle) : disk_(name), at_(at), meddle_(std::move(meddle)) {}

  std::int64_t length() override { return disk_.length(); }
  // This and the length are passed on from the disk unchanged, so the reader's own checks see what
  // the meddling did.
  bool written_since_opened() override { return disk_.written_since_opened(); }
  std::string_view read(std::int64_t offset, std::size_t count, std::string& buffer) override {
    // The read is noted first, so its number is the size of the list. The change then happens
    // before the bytes are fetched.
    reads.push_back({offset, count});
    if (static_cast<int>(reads.size()) == at_) meddle_(offset, count);
    return disk_.read(offset, count, buffer);
  }

  std::vector<std::pair<std::int64_t, std::size_t>> reads;

 private:
  layout_disk_source disk_;
  int at_;
  meddling meddle_;
};

/// The refusals of the sections of a file that the writer laid out which a cut at byte `at` shortens, by the names
/// that the reader gives them.
std::set<std::string> refusals_of_a_cut(const std::string& bytes, std::int64_t at) {
  // The offsets come from the header of the undamaged bytes, so the expected refusals follow the
  // real layout of the file.
  ByteSlice slice(bytes);
  const auto header = decoded<layout_file_header_type>(slice);
  // In the order in which the writer puts them, each up to the next.
  const std::pair<const char*, std::int64_t> starts[] = {{"plane", header.plane_offset},
                                                         {"vertex", header.vertex_offset},
                                                         {"compartment", header.compartment_offset},
                                                         {"subcompartment", header.subcompartment_offset},
                                                         {"shape", header.shape_offset},
                                                         {"reference-plane", header.reference_plane_offset},
                                                         {"constraint", header.constraint_offset},
                                                         {"project text", header.project_text_offset},
                                                         {"tank-table", header.tank_table_offset},
                                                         {"", header.file_length}};
  std::set<std::string> refusals;
  // A section has lost bytes when it is not empty and ends behind the cut. Cut at 1000, a section
  // from 1200 to 2000 counts, one that ends at 900 does not, and neither does an empty one at
  // 1200.
  for (std::size_t i = 0; i + 1 < std::size(starts); ++i)
    if (starts[i + 1].second > std::max(at, starts[i].second))
      refusals.insert(fmt::format("the {} section is cut short", starts[i].first));
  return refusals;
}

TEST_F(LayoutFile, AFileCutGrownOrWrittenIntoWhileItIsReadIsRefusedAsDamaged) {
  // Planes with their vertices, and 400 compartments, some 11 MB: the compartment records come in a dozen reads.
  box_ship();
  insert_plane(vector_make(0, 0, 1, -4));
  insert_plane(vector_make(1, 0, 0, -50));
  for (int i = 0; i < 400; ++i) box_compartment(vector_make(i % 100, 0, 0), vector_make(i % 100 + 1, 1, 1));
  const std::string whole = encode_layout_file().bytes;
  const std::string name = project + ".lo1";
  // Each call starts from a whole file again. The result is the wording of the refusal, "another
  // fault" for one that is not called damage, or "read" when the file was accepted.
  const auto refusal = [&](int at, const meddled_file::meddling& meddle) -> std::string {
    make_file(name, whole);
    // Written an hour ago, as a file that is opened mostly was: a write now changes its time at any tick of the clock.
    std::filesystem::last_write_time(name, std::filesystem::last_write_time(name) - std::chrono::hours(1));
    meddled_file file(name, at, meddle);
    try {
      decode_layout_file(file, layout_plane_reading::with_planes);
    } catch (const layout_file_error& error) {
      return error.fault() == layout_file_fault::damaged ? error.what() : "another fault";
    }
    return "read";
  };
  std::vector<std::pair<std::int64_t, std::size_t>> reads;
  {
    make_file(name, whole);
    meddled_file file(name, 0, {});
    // The 400 boxes and the four spaces of the subdivided hull. This undisturbed read also records
    // the place and length of each read for the cuts below.
    EXPECT_EQ(decode_layout_file(file, layout_plane_reading::with_planes).compartments.size(), 404U);
    reads = file.reads;
  }
  ASSERT_GE(reads.size(), 13U) << "the header and a dozen more";

  // Cut in the middle of what a read asks for, at a dozen reads spread over all of them after the header's. The
  // refusal names the first section that the reader needs of those that lost bytes: that of the read, or one after.
  const auto cut_to = [&](std::int64_t length) {
    return [&name, length](std::int64_t, std::size_t) { std::filesystem::resize_file(name, length); };
  };
  for (int k = 0; k < 12; ++k) {
    // Spreads twelve values evenly from the second read to the last: `k` 0 gives 2 and `k` 11
    // gives the number of reads. With 13 reads these are 2, 3 and so on up to 13.
    const int at = 2 + k * (static_cast<int>(reads.size()) - 2) / 11;
    // Reads are numbered from 1, while the list starts at 0.
    const auto [offset, count] = reads.at(static_cast<std::size_t>(at - 1));
    const std::int64_t cut = offset + static_cast<std::int64_t>(count / 2);
    const std::string refused = refusal(at, cut_to(cut));
    // A read of a few bytes may come from what the stream read ahead before the cut: the length tells it then.
    if (count < 8192 && refused == "the file changed its length while it was read") continue;
    EXPECT_TRUE(refusals_of_a_cut(whole, cut).contains(refused))
        << refused << ", at read " << at << " of " << offset << " + " << count << ", cut at " << cut;
  }
  // With only the header left, all sections have lost their bytes. The planes come first in the
  // file and are the first to be missed.
  EXPECT_EQ(refusal(2, cut_to(binarySize<layout_file_header_type>)), "the plane section is cut short");
  // A file that grows, or whose bytes another program writes, is another file than the one whose header was read.
  const auto grow = [&](std::int64_t, std::size_t) { std::filesystem::resize_file(name, whole.size() + 1000); };
  const auto write_into = [&](std::int64_t offset, std::size_t) {
    // The compartments' count in the header, which the reader has passed, and the first byte that it is about to read.
    std::FILE* file = std::fopen(name.c_str(), "r+b");
    // The length stays the same here, so the reader has to notice the writing itself. The first of
    // the two bytes was read before the change and the second is read after it.
    for (const long at : {87L, static_cast<long>(offset)}) {
      std::fseek(file, at, SEEK_SET);
      std::fputc(0x5A, file);
    }
    std::fclose(file);
  };
  // Right after the header and at the very last read: the check has to cover the whole time of
  // reading.
  for (const int at : {2, static_cast<int>(reads.size())}) {
    EXPECT_EQ(refusal(at, grow), "the file changed its length while it was read") << "grown at read " << at;
    EXPECT_EQ(refusal(at, write_into), "the file was written into while it was read") << "written at read " << at;
  }
}

TEST_F(LayoutFile, AFileThatIsNoLayoutFileStopsTheProgram) {
  // The two versions just outside the accepted range of 2 to 5.
  for (const std::int32_t version : {1, 6}) {
    const std::string bytes = fx::layout_file().put(4, version).bytes();
    // The text is matched against the error output of the process that stops. The user port is
    // removed first, so that the message does not go to the scripted user.
    EXPECT_EXIT((install_user_port(nullptr), open(bytes)), testing::ExitedWithCode(1), "not a recognized Layout file")
        << version;
  }
  // Two bytes are too few for the header, which is told apart from a header with an unknown
  // version.
  EXPECT_EXIT((install_user_port(nullptr), open("A9")), testing::ExitedWithCode(1), "Incorrect file format");
}

TEST_F(LayoutFile, OlderHeaderVersionsReadTheSame) {
  for (const std::int32_t version : {2, 3, 4}) {
    const loaded_layout read =
        decode_layout_file(fx::layout_file().put(4, version).bytes(), layout_plane_reading::with_planes);
    EXPECT_EQ(read.compartments.size(), 1U) << version;
  }
}

TEST_F(LayoutFile, SectionVersionTwoSetsTheFlagsOfANewRecord) {
  byte_image image = fx::layout_file();
  // The slots of the planes, compartments, subcompartments, shapes and reference planes. The
  // records keep their bytes and only the version changes, so the same bytes are read in another
  // way.
  for (const std::size_t slot : {175, 183, 187, 191, 195}) image.put(slot, std::int32_t{2});
  const loaded_layout read = decode_layout_file(image.bytes(), layout_plane_reading::with_planes);
  const FV_physical_plane_class& plane = *read.planes[0];
  // The fixture stores 17 here. Under version 3 it is an integer of the plane; under version 2 it
  // only tells whether the plane is excluded from optimisation, and the integer stays 0.
  EXPECT_EQ(plane.integer, 0);
  EXPECT_TRUE(plane.excluded_from_optimisation) << "17 at offset 770 is above 0";
  EXPECT_EQ(plane.flags, (std::array<bool, 2>{false, true}));
  const CP_compartment_class& c = *read.compartments[0];
  // These flags are those a new record starts with; version 2 does not take them from the file.
  EXPECT_EQ(c.three_flags, (StaticArray<bool, 1, 3>{false, true, true}));
  EXPECT_TRUE(c.five_flags[7] && c.five_flags[8]);
  const CP_subcompartment_class& s = *c.subcompartments[0];
  EXPECT_TRUE(s.flags[3] && s.flags[4] && s.stored_flag);
  EXPECT_TRUE(s.shape->flags[3] && s.shape->flags[4]);
  EXPECT_TRUE(read.reference_planes[0]->flags[3] && read.reference_planes[0]->flags[4]);
}

TEST_F(LayoutFile, WithoutPlanesADerivedShapeIsAFrustumAndAPieceChainIsLinked) {
  byte_image image = fx::layout_file();
  image.put(fx::shape_at + 80, std::uint8_t{0});  // derived from physical planes
  // The same bytes are read in both ways. With the planes the shape can stay derived from them;
  // without the planes it has nothing to derive from and is taken as a frustum with the points
  // that were stored.
  const loaded_layout with = decode_layout_file(image.bytes(), layout_plane_reading::with_planes);
  EXPECT_TRUE(with.compartments[0]->subcompartments[0]->shape->is(
      CP_subcompartment_shape_types::shapetype_derived_from_physical_planes));
  const loaded_layout without = decode_layout_file(image.bytes(), layout_plane_reading::without_planes);
  EXPECT_TRUE(without.compartments[0]->subcompartments[0]->shape->is(CP_subcompartment_shape_types::shapetype_frustum));
  EXPECT_TRUE(without.planes.empty());

  // Shape 1 is not one frustum and is followed by its one piece, shape 2.
  image.put(fx::shape_at + 107, std::uint8_t{4}).put(fx::shape_at + 24, std::int32_t{1});
  const loaded_layout chained = decode_layout_file(image.bytes(), layout_plane_reading::without_planes);
  const CP_subcompartment_shape_type& shape = *chained.compartments[0]->subcompartments[0]->shape;
  ASSERT_TRUE(shape.next_piece);
  EXPECT_EQ(shape.next_piece->GUID.data1, 0x55550002U);
  // With the planes the shape is built from them, so the pieces are not linked and their number
  // goes back to 0.
  const loaded_layout released = decode_layout_file(image.bytes(), layout_plane_reading::with_planes);
  EXPECT_EQ(released.compartments[0]->subcompartments[0]->shape->number_of_pieces, 0);

  // Two pieces behind shape 1 would be the shapes 2 and 3, but the file holds only two shapes.
  // This is reported as an older form and not as damage.
  image.put(fx::shape_at + 24, std::int32_t{2});
  EXPECT_EQ(fault_of(image.bytes(), layout_plane_reading::without_planes), layout_file_fault::older_form)
      << "the chain runs past the last shape";
}

TEST_F(LayoutFile, RecordsOfVersionOneTakeTheCurrentFormWithNewGUIDs) {
  // The sections follow one another at the record sizes of version 1: compartment at 267,
  // subcompartment at 19,999, shape at 20,141, reference plane at 23,020 and project text at
  // 23,491.
  constexpr std::size_t c = fx::header_size, s = c + 19732, h = s + 142, r = h + 2879, text = r + 471;
  byte_image image(text + 8194);
  fx::put_header(image);
  // The slots from 83 on: planes, compartments, shapes, reference planes, constraints and tank
  // tables. The subcompartments have no count of their own.
  const std::int32_t counts[] = {0, 1, 1, 1, 0, 0};
  for (std::size_t i = 0; i < std::size(counts); ++i) image.put(83 + 4 * i, counts[i]);
  // An empty section gets the offset of the next one that holds something. Planes and vertices
  // therefore share the offset of the compartments, and the constraints that of the project text.
  const std::size_t offsets[] = {c, c, c, s, h, r, text, text, text + 8194, text + 8194};
  for (std::size_t i = 0; i < std::size(offsets); ++i) image.put(123 + 4 * i, static_cast<std::int32_t>(offsets[i]));
  for (const std::size_t slot : {183, 187, 191, 195}) image.put(slot, std::int32_t{1});

  fx::put_time(image, c, fx::june_2023);
  image.put(c + 16, std::int32_t{9}).put_short_string(c + 20, 50, "Old tank").put(c + 135, std::uint8_t{3});
  image.put_short_string(c + 149, 30, "Old pipe").put(c + 149 + 37, 0.5).put(c + 149 + 45, std::int32_t{2});
  // The points of a pipe start at byte 49 of its entry and take 99 bytes each, three positions of
  // 33. This is the x of the second point.
  fx::put_position(image, c + 149 + 49 + 99, 6.5, 0);
  image.put(c + 149 + 4999, std::int32_t{1 + 128});
  image.put(c + 15173, std::int32_t{1}).put(c + 15181, std::int32_t{77});
  image.put_short_string(c + 15185, 30, "Old hatch").put(c + 15185 + 32, std::uint8_t{2});
  fx::put_position(image, c + 15185 + 43 + 66, 3.25, 0);
  image.put(c + 15185 + 150, std::int32_t{128});
  image.put(c + 19160, std::uint8_t{1}).put(c + 19393, std::uint8_t{4}).put(c + 19398, std::uint8_t{2});
  // Three reals are stored, but the model keeps only the first and the third. The 99 makes it
  // visible if the middle one is taken over.
  image.put(c + 19399, 1.5).put(c + 19399 + 8, 99.0).put(c + 19399 + 16, 2.5);
  // The first subcompartment, counted from 1, and their number, as in the current form but at the
  // end of a shorter record.
  image.put(c + 19724, std::int32_t{1}).put(c + 19728, std::int32_t{1});

  fx::put_time(image, s, fx::june_2023 + fx::second);
  // The subcompartment names its shape at byte 138, the last field of its record.
  image.put(s + 8, std::int32_t{-1}).put(s + 12, 0.9).put(s + 20, 0.8).put(s + 138, std::int32_t{1});
  image.put_short_string(h + 12, 50, "Old shape").put(h + 64, std::uint8_t{1}).put(h + 92, std::int32_t{4});
  image.put_short_string(h + 2472, 150, "&.hull").put(h + 2822, std::uint8_t{0});
  image.put_short_string(r + 18, 50, "Old deck").put(r + 367, std::int32_t{3}).put(r + 444, std::uint8_t{1});

  const loaded_layout read = decode_layout_file(image.bytes(), layout_plane_reading::with_planes);
  // The mark that the records were brought to the current form while they were read.
  EXPECT_TRUE(read.converted);
  ASSERT_EQ(read.compartments.size(), 1U);
  const CP_compartment_class& old = *read.compartments[0];
  // Version 1 stores no GUIDs. The reader makes new ones, so only their presence can be checked
  // here and not their value.
  EXPECT_FALSE(GUID_is_null(old.GUID));
  EXPECT_EQ(old.ID, 9);
  EXPECT_EQ(old.name, "Old tank");
  // Unlike those of the current form, the stamps of version 1 are in local time and are taken over
  // without a conversion.
  EXPECT_EQ(old.modification_time, FILETIME::from_ticks(fx::june_2023)) << "local time as stored";
  EXPECT_EQ(old.convertibility, 3);
  EXPECT_EQ(old.sounding_pipes[1].name, "Old pipe");
  EXPECT_EQ(old.sounding_pipes[1].real, 0.5);
  EXPECT_EQ(old.sounding_pipes[1].number_of_points, 2);
  EXPECT_EQ(old.sounding_pipes[1].points[2][0].value, 6.5);
  EXPECT_EQ(old.pair_2[1], 77);
  EXPECT_EQ(old.special_points[1].name, "Old hatch");
  EXPECT_EQ(old.special_points[1].kind, point_soort::weathertight_opening);
  EXPECT_EQ(old.special_points[1].coordinates[2].value, 3.25);
  EXPECT_TRUE(old.nine_flags[4]);
  EXPECT_EQ(old.oil_tank_type, 4);
  EXPECT_EQ(old.tank_content_computation, 2);
  EXPECT_EQ(old.five_reals[1], 1.5);
  EXPECT_EQ(old.five_reals[2], 2.5) << "the second stored real is dropped";
  ASSERT_EQ(old.subcompartments.size(), 1U);
  const CP_subcompartment_class& part = *old.subcompartments[0];
  EXPECT_EQ(part.sign, -1);
  EXPECT_EQ(part.permeability_for_damage_stability, 0.8);
  EXPECT_EQ(part.shape->name, "Old shape");
  EXPECT_EQ(part.shape->external_file_name, "&.hull");
  EXPECT_FALSE(part.shape->identification_point_automatic);
  EXPECT_FALSE(GUID_is_null(part.shape->GUID));
  ASSERT_EQ(read.reference_planes.size(), 1U);
  EXPECT_EQ(read.reference_planes[0]->name, "Old deck");
  EXPECT_EQ(read.reference_planes[0]->ID, 3);
  EXPECT_EQ(read.reference_planes[0]->side, zijde_type::ps_only);
  EXPECT_FALSE(GUID_is_null(read.reference_planes[0]->GUID));
}

TEST_F(LayoutFile, TheOlderPlaneFormsAreToldByVersionAndSize) {
  // The 873-byte form: plane-section version 3 with that record size.
  byte_image intermediate(fx::header_size + 873 + 8194);
  fx::put_header(intermediate);
  const std::size_t p = fx::header_size;
  // Clears the counts that the header of the fixture brings along; the image holds a single plane.
  for (const std::size_t slot : {83, 87, 91, 95, 99, 103}) intermediate.put(slot, std::int32_t{0});
  // Slot 51 holds the size of a plane record. Together with the section version it tells the
  // reader which form it has in front of it.
  intermediate.put(51, std::int32_t{873}).put(83, std::int32_t{1});
  // The sections from the vertices to the constraints are empty or start behind the one plane.
  for (std::size_t slot = 127; slot <= 151; slot += 4) intermediate.put(slot, static_cast<std::int32_t>(p + 873));
  intermediate.put(155, static_cast<std::int32_t>(p + 873 + 8194)).put(159, static_cast<std::int32_t>(p + 873 + 8194));
  intermediate.put(p, std::int32_t{12});
  fx::put_guid(intermediate, p + 4, 0x77770012);
  fx::put_time(intermediate, p + 20, fx::june_2023);
  intermediate.put_short_string(p + 36, 50, "Deck 2").put_short_string(p + 88, 50, "Tween deck");
  intermediate.put_short_string(p + 140, 8, "D2").put(p + 540, std::uint8_t{6});
  const loaded_layout read = decode_layout_file(intermediate.bytes(), layout_plane_reading::with_planes);
  ASSERT_EQ(read.planes.size(), 1U);
  const FV_physical_plane_class& plane = *read.planes[0];
  EXPECT_EQ(plane.ID, 12);
  EXPECT_EQ(plane.GUID.data1, 0x77770012U);
  EXPECT_EQ(plane.name, "Deck 2");
  EXPECT_EQ(plane.second_name, "Tween deck");
  EXPECT_EQ(plane.byte, 6);
  EXPECT_EQ(plane.last_modification_time, local(fx::june_2023));

  // The same record size under version 1 is the 797-byte form, and a new plane has no stamp: it gets the time now.
  byte_image oldest = intermediate;
  // Only the version and the record size change. The bytes stay 873 long, so the last 76 belong to
  // no record. The ID lies at the start in both forms and is still 12.
  oldest.put(175, std::int32_t{1}).put(51, std::int32_t{797});
  const loaded_layout old = decode_layout_file(oldest.bytes(), layout_plane_reading::with_planes);
  EXPECT_EQ(old.planes[0]->ID, 12);
  EXPECT_NE(old.planes[0]->GUID.data1, 0x77770012U) << "the oldest form carries no GUID";
  EXPECT_FALSE(time_stamp_is_unset(old.planes[0]->last_modification_time));
}

TEST_F(LayoutFile, AFailedSaveLeavesTheOldFile) {
  ASSERT_TRUE(write_layout_file(false).written);
  const std::string old = contents_of(project + ".lo1");
  box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  // Root writes into any folder, so the save is made by a user without that right.
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0555));
  child_process saver([&] {
    // The group is changed before the user, since the right to change it is lost with the user.
    // Code 2 keeps a failure to change from looking like a wrong save.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    const layout_save_status status = write_layout_file(false);
    return !status.written && !status.failure.empty() ? 0 : 1;
  });
  EXPECT_EQ(saver.wait(), 0);
  // Without this right, the files in the folder could not be removed at the end of the test by a
  // user other than root.
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
  EXPECT_EQ(contents_of(project + ".lo1"), old);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"Skua.lo1"});
}

TEST_F(LayoutFile, SettingsThatAnExchangeBroughtAreSavedWithTheLayout) {
  // Settings that are loaded but not marked as imported add no file, as the save below shows.
  refresh_settings(true);
  ASSERT_TRUE(write_layout_file(false).written);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"Skua.lo1"});
  // The mark belongs to the process. It is taken back directly after the save, before an
  // expectation can fail.
  settings_import_pending = true;
  const layout_save_status status = write_layout_file(false);
  settings_import_pending = false;
  EXPECT_TRUE(status.written && status.failure.empty()) << status.failure;
  const std::vector<std::string> names = folder.names();
  EXPECT_TRUE(std::ranges::any_of(names, [](const std::string& n) { return n.starts_with("Skua.cnf"); }))
      << testing::PrintToString(names);
  load_shared_settings(1, folder / "None");
}

/// A file system of its own, of 64 KiB, mounted on a new folder for the life of the object.
class small_disk {
 public:
  small_disk() {
    // Mounting needs rights that the run may not have. The reason is kept and not treated as a
    // failure, so that the test can be skipped with it.
    if (::mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=64k") != 0) refusal = std::strerror(errno);
  }
  // A copy would unmount the same folder a second time.
  small_disk(const small_disk&) = delete;
  // The body runs before `folder` is destroyed, so the file system is gone from the folder by the
  // time the folder itself is removed.
  ~small_disk() {
    if (refusal.empty()) ::umount2(folder.path().c_str(), MNT_DETACH);
  }

  /// Takes what room is left.
  void fill() const {
    // Writes blocks of 512 bytes until one no longer fits. Each block is flushed, as otherwise the
    // buffer of the stream would accept data after the disk is full.
    std::FILE* file = std::fopen((folder / "filler").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string block(512, 'x');
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
    }
    std::fclose(file);
  }

  temporary_folder folder;
  std::string refusal;  ///< why it could not be mounted
};

TEST_F(LayoutFile, ASaveIntoAFullDiskLeavesTheOldFile) {
  small_disk disk;
  if (!disk.refusal.empty()) GTEST_SKIP() << "no file system of our own can be mounted: " << disk.refusal;
  const std::string name = disk.folder / "Skua";
  // Makes the project on the small disk the current one. It is declared after the disk, so it is
  // let go before the disk is unmounted.
  scoped_project on_disk(name);
  // The empty layout of 8461 bytes fits on the disk, which gives an old file to protect.
  ASSERT_TRUE(write_layout_file(false).written);
  const std::string old = contents_of(name + ".lo1");
  disk.fill();
  // The box adds a compartment, a subcompartment and a shape, together 27,255 bytes, for which
  // there is no room left.
  box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  const layout_save_status status = write_layout_file(false);
  EXPECT_FALSE(status.written);
  EXPECT_FALSE(status.failure.empty());
  EXPECT_TRUE(user.was_told("Skua.lo1")) << testing::PrintToString(user.message_texts());
  EXPECT_EQ(contents_of(name + ".lo1"), old);
  EXPECT_EQ(disk.folder.names(), (std::vector<std::string>{"Skua.lo1", "filler"})) << "nothing half written is left";
}

TEST_F(LayoutFile, NoProjectWritesNothing) {
  scoped_project none("");
  // Without a project there is no name to save under. Nothing is written, and the empty failure
  // text tells this apart from a save that went wrong.
  const layout_save_status status = write_layout_file(true);
  EXPECT_FALSE(status.written);
  EXPECT_TRUE(status.failure.empty());
  EXPECT_TRUE(folder.names().empty());
}

TEST_F(LayoutFile, OverlongTextIsCutToItsCapacity) {
  CP_compartment_class& compartment = box_compartment(vector_make(0, 0, 0), vector_make(1, 1, 1));
  // The name has room for 50 bytes. The euro sign lies past that and is cut off together with the
  // last ten letters.
  compartment.name = std::string(60, 'x') + "\u20AC";
  // The euro sign has no place in the character set of the file and becomes a single question
  // mark. It takes one of the eight places, so the 8 at the end is cut off.
  compartment.abbreviation = "\u20AC12345678";
  const std::string bytes = encode_layout_file().bytes;
  // There are no planes, so the compartment record starts directly behind the header at 267.
  EXPECT_EQ(bytes.substr(267 + 52, 50), std::string(50, 'x'));
  EXPECT_EQ(bytes.substr(267 + 156, 8), "?1234567");
}

TEST_F(LayoutFile, APositionKeepsNoCache) {
  CP_compartment_class& compartment = box_compartment(vector_make(0, 0, 0), vector_make(1, 1, 1));
  compartment.number_of_special_points = 1;
  RV_extended_real_type& x = compartment.special_points[1].coordinates[0];
  x.kind = RV_oneindig_type::by_GUID;
  x.reference = 31;
  // The time at which the position was last worked out. It is set here so that zeros in the file
  // can only come from the writer leaving it out.
  x.resolved_at = FILETIME::from_ticks(fx::june_2023);
  const std::string bytes = encode_layout_file().bytes;
  const std::size_t at = 267 + 15325 + 66;  // the x of special point 1
  EXPECT_EQ(number_at<std::int32_t>(bytes, at + 8), 31);
  EXPECT_EQ(number_at<std::uint8_t>(bytes, at + 12), 4);
  EXPECT_EQ(bytes.substr(at + 21, 12), std::string(12, '\0')) << "no cache time and no owner";
}

TEST_F(LayoutFile, RemovedPlanesFile) {
  const std::string name = project + ".lo4";
  std::vector<FV_removed_physical_plane_type> removed(3);
  // Different GUIDs make the order of the records visible: the second record must hold 101.
  for (std::uint32_t i = 0; i < 3; ++i) removed[i].GUID.data1 = 100 + i;
  removed[2].time = FILETIME::from_ticks(fx::june_2023);
  save_removed_planes_file(name, removed);
  const std::string bytes = contents_of(name);
  // Three records of 28 bytes. The second starts at 28 with the number 11, and its GUID follows 4
  // bytes further on.
  ASSERT_EQ(bytes.size(), 84U);
  EXPECT_EQ(number_at<std::int32_t>(bytes, 28), 11);
  EXPECT_EQ(number_at<std::uint32_t>(bytes, 32), 101U);
  EXPECT_EQ(read_removed_planes_file(name), removed);

  // The first record is right and the second is not, so the check has to cover more than the start
  // of the file.
  make_file(name, byte_image(56).put(0, std::int32_t{11}).put(28, std::int32_t{12}).bytes());
  EXPECT_THROW(read_removed_planes_file(name), recoverable_error) << "a record of another kind";
  make_file(name, std::string(30, '\0'));
  EXPECT_THROW(read_removed_planes_file(name), recoverable_error) << "not a whole number of records";

  // An empty list removes the file instead of leaving the old one in place.
  save_removed_planes_file(name, {});
  EXPECT_FALSE(std::filesystem::exists(name)) << "planes removed before do not come back";
}

}  // namespace
}  // namespace sombrelk
