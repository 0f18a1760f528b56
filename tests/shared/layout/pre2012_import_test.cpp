/*
 * Runs the import of pre-2012 compartments on small binary files and checks the resulting model,
 * the files left on disk, the questions asked and the messages shown. Helper functions fill the
 * old record types, whose encoded bytes are written beside the project's base name as .ref, .cmp
 * and .scp files. In those files a subcompartment refers to its compartment by name, while planes
 * are referred to by number. The fixture answers the import's questions from a queue that each
 * test fills beforehand. A last test converts single coordinates directly, without files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "compat/records/codec.hpp"
#include "layout/older/detail/old_compartment_files.hpp"
#include "layout/older/detail/pre2012_import.hpp"
#include "layout/planes/plane_names.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

// An old file is its encoded records back to back, with no header or count before them.
template <class Record>
std::string file_of(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& r : records) bytes += encoded(r);
  return bytes;
}

old_position_type at(float absolute) { return old_position_from_value(absolute); }

// A plane across the x axis at distance `position` from the plane numbered `from`, where 0 means
// that it is measured from no other plane.
old_reference_plane_type old_plane(std::int32_t number, std::string name, float position, std::uint16_t from) {
  old_reference_plane_type plane;
  plane.number = number;
  plane.name = name;
  plane.description = "Frame " + name;
  plane.orientation = old_along_x;
  plane.normal = {1, 0, 0};
  plane.position = {from, position};
  // The points hold the bare distance, without adding where plane `from` lies. F8, at 2 from F7,
  // gets points at x = 2 although the plane itself belongs at 9.
  plane.points[1] = {position, 0, 0};
  plane.points[2] = {position, 1, 0};
  plane.points[3] = {position, 0, 1};
  return plane;
}

// A record with no points, pipes, single point or gauge, so that a test sets only what it wants to
// see converted.
old_compartment_IOtype_v2 old_compartment(std::uint16_t ID, std::string name) {
  old_compartment_IOtype_v2 c;
  c.ID = ID;
  c.name = std::move(name);
  c.second_name = "";
  c.number_of_points = 0;
  c.number_of_pipes = 0;
  c.single_point_x = c.single_point_z = 0;
  c.pressure_gauge = {};
  c.design_density = 1.025F;
  c.tank_property = c.maximum_filling_percentage = c.maximum_filling_weight = 0;
  return c;
}

/// Sections aft and forward, each of corners 1 to 4 as (y, z).
using section = std::array<std::pair<float, float>, 4>;

// A frustum whose x comes from its two ends and whose y and z come from its corners: 1 to 4 aft
// and 5 to 8 forward, numbered from 1 while the sections count from 0.
old_subcompartment_IOtype_v1 frustum(std::string compartment, std::string name, old_position_type aft_x,
                                     old_position_type forward_x, const section& aft, const section& forward) {
  old_subcompartment_IOtype_v1 e;
  e.compartment_name = std::move(compartment);
  e.subcompartment.name = std::move(name);
  e.subcompartment.shape_kind = old_frustum;
  for (int k = 1; k <= 4; ++k) {
    const auto [ay, az] = aft[static_cast<std::size_t>(k - 1)];
    const auto [fy, fz] = forward[static_cast<std::size_t>(k - 1)];
    e.subcompartment.corners[k] = old_position_pair_from_values(ay, az);
    e.subcompartment.corners[k + 4] = old_position_pair_from_values(fy, fz);
  }
  e.subcompartment.first_end = aft_x;
  e.subcompartment.second_end = forward_x;
  return e;
}

// The corners run lower, upper, lower, upper, first at y = 1 and then at y = 5. The conversion has
// to reorder them to go round the section.
constexpr section box_section{{{1, 2}, {1, 8}, {5, 2}, {5, 8}}};
// The underside lies at 0.1 mm instead of exactly 0, so it counts as zero height only if a small
// tolerance or rounding is applied.
constexpr section floor_section{{{1, 0.0001F}, {1, 8}, {5, 0.0001F}, {5, 8}}};

class Pre2012Import : public LayoutModel {
 protected:
  // Members are initialised in the order of declaration, and `base` needs the folder, as `project`
  // needs `base`.
  temporary_folder folder;
  std::string base = folder / "ship";
  scoped_project project{base};
  scripted_user user;
  std::vector<std::string> questions;
  std::deque<bool> answers;
  // Keeps the text of each question and takes the next answer from the front of the queue. An
  // empty queue means no, so a question that a test did not expect is refused.
  import_question question = [this](std::string_view text) {
    questions.emplace_back(text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  };

  // `ask` governs only the question about replacing compartments; the one about zero-height
  // undersides comes even when it is false. The two vectors span x from 0 to 100, y from -10 to 10
  // and z from 0 to 20.
  bool run(bool ask) {
    return import_pre2012_compartments(base, ask, vector_make(0, -10, 0), vector_make(100, 10, 20), question);
  }

  static double absolute(RV_extended_real_type& e) { return RV_absolute_coordinate(e); }
};

TEST_F(Pre2012Import, TurnsTheOldFilesIntoTheModelAndRemovesThemOnlyAfterTheirBackups) {
  // A compartment must already be there, otherwise the import has nothing to replace and asks
  // nothing.
  CP_new_compartment(1).name = "Before";
  const std::string planes = file_of(std::vector{old_plane(7, "F7", 7, 0), old_plane(8, "F8", 2, 7)});
  old_compartment_IOtype_v2 fuel = old_compartment(12, "FO 1");
  fuel.second_name = "Fuel";
  fuel.design_content_IDnumber = 3;
  fuel.tank_property = 0.5F;
  fuel.maximum_filling_percentage = 95;
  fuel.maximum_filling_weight = 800;
  // Bits 2 and 8 together are expected as oil_tank_type 1 with nine_flags[1] off. The ballast
  // tank's 4 gives type 2 with that flag on, and no bits give type 0.
  fuel.tank_bits = 2 | 8;
  fuel.number_of_points = 2;
  fuel.points[1] = {1, 2, 3};
  fuel.points[2] = {1, 2, 9};
  fuel.number_of_pipes = 2;
  fuel.pipes[1] = {"HI", {1, 1, 9}};
  fuel.pipes[2] = {"LO", {1, 1, 1}};
  fuel.pressure_gauge = {2, 0, 3};
  // This mark switches the design density off, although the record still holds 1.025. Without it,
  // as in the ballast tank, the density is taken over and switched on.
  fuel.no_design_density = 1;
  old_compartment_IOtype_v2 ballast = old_compartment(13, "WB");
  ballast.tank_bits = 4;
  ballast.permeability_code = 6;
  // With no points of its own, this tank gets a sounding pipe of one point, made from the single x
  // and z.
  ballast.single_point_x = 5;
  ballast.single_point_z = 0.5F;
  const old_compartment_IOtype_v2 empty = old_compartment(4, "Void");
  const std::string compartments = file_of(std::vector{fuel, ballast, empty});

  // Measured from plane 7 at 1.23456, with an absolute value of 99 that does not agree. The result
  // must follow the plane and ignore the 99.
  old_position_type from_frame_7{7, 1.23456F, 99};
  // Coordinates outside the usual range, to show how each axis is treated: y of -2.5 and 120, z of
  // 150, and a forward end at x = 1600.
  auto tapered = frustum("WB", "tapered", from_frame_7, at(1600), {{{-2.5F, 150}, {120, 1}, {4, 150}, {4, 1}}},
                         {{{0, 150}, {3, 1}, {6, 150}, {6, 1}}});
  // A negative permeability comes out as its magnitude, 0.85.
  tapered.subcompartment.permeability_for_damage_stability = -0.85F;
  old_subcompartment_IOtype_v1 shaped;
  shaped.compartment_name = "Void";
  shaped.subcompartment.name = "shaped";
  shaped.subcompartment.shape_kind = old_shape_file;
  shaped.subcompartment.shape_file_name = "nowhere.hyd";
  for (int axis = 1; axis <= 3; ++axis) shaped.subcompartment.shift[axis] = at(float(axis));
  // The order of the records decides the numbering within a compartment: for WB, tapered becomes
  // the first subcompartment and aft the second.
  const std::string subcompartments =
      file_of(std::vector{frustum("FO 1", "box", at(10), at(20), box_section, box_section), tapered,
                          frustum("WB", "aft", at(-5), at(30), box_section, box_section), shaped});
  make_file(base + ".ref", planes);
  make_file(base + ".cmp", compartments);
  make_file(base + ".scp", subcompartments);
  vrmfile_openingen_type& openings = ship_openings();
  // The first opening refers to compartment 12, which is imported, and the second to 99, which is
  // not, so only the second should lose its connection.
  openings.aantal_openingen = 2;
  openings.openingen[1] = {.naam = "Manhole",
                           .lengte = 3,
                           .breedte = 1,
                           .hoogte = 10,
                           .compartiment_id = 12,
                           .verbonden_met_compartiment = true};
  openings.openingen[2] = {.naam = "Vent", .compartiment_id = 99, .verbonden_met_compartiment = true};

  answers = {true};  // to replace the compartment that is there
  ASSERT_TRUE(run(true));

  // Only the replacement was asked about; no underside here is at zero height.
  EXPECT_EQ(questions.size(), 1U);
  EXPECT_FALSE(std::filesystem::exists(base + ".cmp"));
  EXPECT_FALSE(std::filesystem::exists(base + ".scp"));
  // The backups must equal the old files byte for byte. The plane file is read but stays where it
  // was, without being removed.
  EXPECT_EQ(contents_of(base + ".cmp.pre_layout"), compartments);
  EXPECT_EQ(contents_of(base + ".scp.pre_layout"), subcompartments);
  EXPECT_EQ(contents_of(base + ".ref"), planes);

  ASSERT_EQ(RV_number_of_user_reference_planes(), 2);
  RV_reference_plane_class& f7 = *RV_reference_plane(1);
  RV_reference_plane_class& f8 = *RV_reference_plane(2);
  EXPECT_EQ(f7.ID, 7);
  EXPECT_EQ(f7.abbreviation, "F7");
  EXPECT_EQ(f7.name, "Frame F7");
  EXPECT_EQ(f7.equation.distance.reference, 0);
  EXPECT_EQ(f8.ID, 8);
  EXPECT_EQ(f8.equation.distance.reference, 7);
  // The distance is stored with its sign reversed: 2 forward of F7 becomes -2. The resolved
  // equation adds both planes, so w is -(7 + 2) = -9.
  EXPECT_DOUBLE_EQ(f8.equation.distance.value, -2);
  EXPECT_NEAR(RV_plane_equation_of(f8).w, -9, 1e-9);
  EXPECT_NEAR(absolute(f8.defining_points[2][1]), 1, 1e-9);

  ASSERT_EQ(CP_number_of_compartments(), 3);
  // The highest imported ID is 13, so a counter below it could hand out an ID that is already in
  // use.
  EXPECT_GE(CP_last_compartment_ID, 13);
  CP_compartment_class& fo = *CP_compartment(1);
  EXPECT_EQ(fo.ID, 12);
  EXPECT_EQ(fo.name, "FO 1");
  EXPECT_EQ(fo.second_name, "Fuel");
  EXPECT_EQ(fo.design_content_IDnumber, 3);
  EXPECT_FALSE(fo.design_density.facultative_bool);
  EXPECT_EQ(fo.oil_tank_type, 1);
  EXPECT_FALSE(fo.nine_flags[1]);
  EXPECT_DOUBLE_EQ(fo.five_reals[1], 0.5);
  EXPECT_DOUBLE_EQ(fo.five_reals[2], 95);
  EXPECT_DOUBLE_EQ(fo.five_reals[3], 800);
  EXPECT_EQ(fo.sounding_pipes[1].letter_code, 129);
  ASSERT_EQ(fo.sounding_pipes[1].number_of_points, 2);
  EXPECT_NEAR(absolute(fo.sounding_pipes[1].points[2][2]), 9, 1e-6);
  // One connected opening, two pipes turned into alarm sensors and one pressure gauge, in that
  // order, make four.
  ASSERT_EQ(fo.number_of_special_points, 4);
  EXPECT_EQ(fo.special_points[1].name, "Manhole");
  EXPECT_NEAR(absolute(fo.special_points[1].coordinates[2]), 10, 1e-6);
  EXPECT_EQ(fo.special_points[2].kind, point_soort::alarm_sensor);
  EXPECT_EQ(fo.special_points[3].name, "LO");
  EXPECT_EQ(fo.special_points[4].kind, point_soort::pressure_gauge);
  EXPECT_EQ(fo.special_points[4].name, "");
  EXPECT_EQ(fo.special_points[4].letter_code, 129);

  CP_compartment_class& wb = *CP_compartment(2);
  EXPECT_TRUE(wb.design_density.facultative_bool);
  EXPECT_NEAR(wb.design_density.real_value, 1.025, 1e-6);
  EXPECT_EQ(wb.oil_tank_type, 2);
  EXPECT_TRUE(wb.nine_flags[1]);
  EXPECT_EQ(wb.sounding_pipes[1].letter_code, 129);
  EXPECT_EQ(wb.sounding_pipes[1].number_of_points, 1);
  EXPECT_NEAR(absolute(wb.sounding_pipes[1].points[1][0]), 5, 1e-6);
  EXPECT_NEAR(absolute(wb.sounding_pipes[1].points[1][2]), 0.5, 1e-6);
  // A compartment without points or a single point gets letter code 1 instead of the 129 of the
  // two tanks above.
  EXPECT_EQ(CP_compartment(3)->sounding_pipes[1].letter_code, 1);
  EXPECT_EQ(CP_compartment(3)->oil_tank_type, 0);

  // The box: pairs from corners 1, 3, 4 and 2.
  CP_subcompartment_shape_type& box = *CP_subcompartment(&fo, 1)->shape;
  EXPECT_EQ(box.name, "box");
  EXPECT_EQ(box.shape_type, CP_subcompartment_shape_types::shapetype_frustum);
  EXPECT_EQ(box.frustum_kind, CP_frustum_soorten::frustum_box);
  EXPECT_EQ(box.number_of_point_pairs, 4);
  // Going from corner 1 to 3, 4 and 2 follows the edges of the section. The order of the record
  // would cross it diagonally between corners 2 and 3.
  const std::array<std::array<double, 3>, 4> pairs{{{10, 1, 2}, {10, 5, 2}, {10, 5, 8}, {10, 1, 8}}};
  for (int pair = 1; pair <= 4; ++pair)
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(absolute(box.point(pair, aft_end)[axis]), pairs[pair - 1][axis], 1e-6) << pair << axis;
  EXPECT_NEAR(absolute(box.point(3, forward_end)[0]), 20, 1e-6);

  CP_subcompartment_class& tapering = *CP_subcompartment(&wb, 1);
  CP_subcompartment_shape_type& t = *tapering.shape;
  EXPECT_EQ(t.frustum_kind, CP_frustum_soorten::frustum_four_pairs);
  EXPECT_NEAR(tapering.permeability_for_damage_stability, 0.85, 1e-6);
  // The subcompartment's own record sets no code; the 6 is the permeability code of its
  // compartment, WB.
  EXPECT_EQ(tapering.inherited_number, 6);
  RV_point& aft_1 = t.point(1, aft_end);
  EXPECT_EQ(aft_1[0].reference, 7);
  EXPECT_DOUBLE_EQ(aft_1[0].value, 1.235);
  // Transverse coordinates stay finite: -2.5 is raised to 0 here, and the 120 of corner 2, which
  // is pair 4, is brought back to 99.9 below.
  EXPECT_EQ(aft_1[1].kind, RV_oneindig_type::finite);
  EXPECT_DOUBLE_EQ(aft_1[1].value, 0);
  // Height and length can become infinite, each with its own stored value: 500 for z = 150, and
  // 1500 for the forward end at x = 1600.
  EXPECT_EQ(aft_1[2].kind, RV_oneindig_type::plus_infinite);
  EXPECT_DOUBLE_EQ(aft_1[2].value, 500);
  EXPECT_EQ(t.point(1, forward_end)[0].kind, RV_oneindig_type::plus_infinite);
  EXPECT_DOUBLE_EQ(t.point(1, forward_end)[0].value, 1500);
  EXPECT_EQ(t.point(4, aft_end)[1].kind, RV_oneindig_type::finite);
  EXPECT_NEAR(t.point(4, aft_end)[1].value, 99.9, 1e-6);
  EXPECT_NEAR(t.point(4, forward_end)[1].value, 3, 1e-6);

  // This aft end lies at x = -5, below the 0 where the span passed to the import begins.
  EXPECT_EQ(CP_subcompartment(&wb, 2)->shape->point(1, aft_end)[0].kind, RV_oneindig_type::minus_infinite);
  CP_subcompartment_shape_type& file_shape = *CP_subcompartment(CP_compartment(3), 1)->shape;
  EXPECT_EQ(file_shape.shape_type, CP_subcompartment_shape_types::shapetype_external_file);
  EXPECT_EQ(file_shape.external_file_name, "nowhere.hyd");
  EXPECT_NEAR(absolute(file_shape.shift_vector.held()[2]), 3, 1e-6);

  EXPECT_TRUE(openings.openingen[1].verbonden_met_compartiment);
  // An opening whose compartment is missing is kept but disconnected, its ID is cleared to 0, and
  // the user is told once the import is done.
  EXPECT_FALSE(openings.openingen[2].verbonden_met_compartiment);
  EXPECT_EQ(openings.openingen[2].compartiment_id, 0);
  ASSERT_FALSE(user.messages.empty());
  EXPECT_EQ(user.messages.back().text,
            "CAUTION : There are openings that referred to compartments that no longer exist.\r\nThese openings are "
            "now listed as unconnected.");
}

TEST_F(Pre2012Import, AZeroHeightUndersideIsLoweredOnOneAnswerForTheWholeImport) {
  for (const bool lower : {true, false}) {
    // The second round starts from an empty model, so the compartments of the first can't affect
    // its result.
    clear();
    make_file(base + ".cmp", file_of(std::vector{old_compartment(1, "A"), old_compartment(2, "B")}));
    make_file(base + ".scp", file_of(std::vector{frustum("A", "a", at(0), at(10), floor_section, floor_section),
                                                 frustum("B", "b", at(0), at(10), floor_section, floor_section)}));
    questions.clear();
    answers = {lower};
    // Without the question about replacement, the single question counted below must be the one
    // about undersides, although both A and B have one.
    ASSERT_TRUE(run(false));
    EXPECT_EQ(questions.size(), 1U);
    for (std::int32_t c = 1; c <= 2; ++c) {
      CP_subcompartment_shape_type& shape = *CP_subcompartment(CP_compartment(c), 1)->shape;
      // Lowered to -100 m, the underside lies beyond the threshold of the infinite.
      for (RV_point* point : {&shape.point(1, aft_end), &shape.point(2, forward_end)}) {
        EXPECT_EQ((*point)[2].kind, lower ? RV_oneindig_type::minus_infinite : RV_oneindig_type::finite);
        EXPECT_DOUBLE_EQ((*point)[2].value, lower ? -500 : 0);
      }
      // The upper side keeps its height whatever the answer, and the shape remains a box.
      EXPECT_NEAR(absolute(shape.point(3, aft_end)[2]), 8, 1e-6);
      EXPECT_EQ(shape.frustum_kind, CP_frustum_soorten::frustum_box);
    }
  }
}

TEST_F(Pre2012Import, TheUserDecidesWhetherCompartmentsAreReplaced) {
  make_file(base + ".cmp", encoded(old_compartment(1, "Old")));
  // A compartment file on its own is enough; neither subcompartments nor planes have to be there.
  ASSERT_TRUE(run(true));  // nothing to replace: no question
  EXPECT_TRUE(user.questions.empty() && questions.empty());
  EXPECT_EQ(CP_compartment(1)->name, "Old");

  make_file(base + ".cmp", encoded(old_compartment(2, "Older")));
  // The queue is empty, so the question is answered with no: the import stops, and both the model
  // and the new file stay.
  EXPECT_FALSE(run(true));
  ASSERT_EQ(questions.size(), 1U);
  EXPECT_EQ(questions[0],
            "Compartments already exist. Do you wish to remove them, and replace the by the imported pre-2012 Ruvo "
            "compartments?");
  EXPECT_EQ(CP_compartment(1)->name, "Old");
  EXPECT_TRUE(std::filesystem::exists(base + ".cmp"));

  std::filesystem::remove(base + ".cmp");
  // A missing compartment file is reported with its full path, and the compartment imported
  // earlier stays.
  EXPECT_FALSE(run(true));
  ASSERT_FALSE(user.messages.empty());
  EXPECT_EQ(user.messages.back().text, "The file " + base + ".cmp does not exist.");
  EXPECT_EQ(CP_number_of_compartments(), 1);
}

TEST_F(Pre2012Import, FilesThatCannotBeReadLeaveTheModelAndTheFilesAsTheyWere) {
  const std::string good_compartments = file_of(std::vector{old_compartment(1, "A"), old_compartment(2, "B")});
  const std::string good_subcompartments = encoded(frustum("A", "a", at(0), at(10), box_section, box_section));
  std::string bad_name = good_subcompartments;
  bad_name[36] = char(200);  // the length of the subcompartment's name
  old_compartment_IOtype_v0 oldest;
  oldest.ID = 3;
  // Encoded before the next line sets 300 points, so this copy stays a readable record. The row
  // about too many points encodes the changed one.
  const std::string oldest_compartments = encoded(oldest);
  oldest.number_of_points = 300;
  struct row {
    const char* what;
    std::string cmp, scp, ref;
  };
  // Each row spoils one file and leaves the others readable, so a failure can be traced to that
  // file alone.
  for (const row& r : {
           row{"a truncated compartment file", good_compartments.substr(0, 1000), good_subcompartments, ""},
           row{"a truncated subcompartment file", good_compartments, good_subcompartments.substr(0, 200), ""},
           row{"an oldest compartment file with a truncated subcompartment file", oldest_compartments,
               good_subcompartments.substr(0, 296), ""},
           row{"a name longer than its field", good_compartments, bad_name, ""},
           row{"an oldest record of too many points", encoded(oldest), good_subcompartments, ""},
           row{"a truncated reference-plane file", good_compartments, good_subcompartments,
               encoded(old_plane(1, "P", 1, 0)).substr(0, 690)},
       }) {
    clear();
    CP_new_compartment(1).name = "Kept";
    // A plane is put in the model as well, because the import also replaces planes and must not
    // touch them before all the files have been read.
    RV_new_reference_plane(1, -1, 0).name = "Kept";
    // Leftovers of the previous row would blur the checks, and a plane file has to go because most
    // rows write none of their own.
    for (const char* extension : {".cmp.pre_layout", ".scp.pre_layout", ".cm_", ".sc_", ".ref"})
      std::filesystem::remove(base + extension);
    make_file(base + ".cmp", r.cmp);
    make_file(base + ".scp", r.scp);
    if (!r.ref.empty()) make_file(base + ".ref", r.ref);
    // The user agrees to the replacement, so only the failed reading can be what keeps the old
    // model.
    answers = {true};
    const std::size_t messages = user.messages.size();

    EXPECT_FALSE(run(true)) << r.what;
    EXPECT_EQ(user.messages.size(), messages + 1) << r.what;
    ASSERT_EQ(CP_number_of_compartments(), 1) << r.what;
    EXPECT_EQ(CP_compartment(1)->name, "Kept") << r.what;
    ASSERT_EQ(RV_number_of_user_reference_planes(), 1) << r.what;
    EXPECT_EQ(RV_reference_plane(1)->name, "Kept") << r.what;
    EXPECT_EQ(contents_of(base + ".cmp"), r.cmp) << r.what;
    EXPECT_EQ(contents_of(base + ".scp"), r.scp) << r.what;
    // Neither the .cm_ nor the .sc_ file may remain after a failed import.
    EXPECT_FALSE(std::filesystem::exists(base + ".cm_")) << r.what;
    EXPECT_FALSE(std::filesystem::exists(base + ".sc_")) << r.what;
  }
}

TEST_F(Pre2012Import, OldFilesWithoutABackupStay) {
  make_file(base + ".cmp", encoded(old_compartment(1, "A")));
  // A directory that already has the backup's name prevents the backup from being written. The
  // import still succeeds, but the old file must not be removed.
  std::filesystem::create_directory(base + ".cmp.pre_layout");
  EXPECT_TRUE(run(false));
  EXPECT_EQ(CP_compartment(1)->name, "A");
  EXPECT_TRUE(std::filesystem::exists(base + ".cmp"));
}

TEST(OldCoordinates, AreRoundedToTheMillimetreAndInfiniteBeyondTheirThreshold) {
  EXPECT_DOUBLE_EQ(round_to_millimetre(1.23456F), 1.235);
  EXPECT_DOUBLE_EQ(round_to_millimetre(-0.0125F), -0.013);
  // Old number 7 occurs twice, and a coordinate measured from it is expected to refer to 27, the
  // later entry.
  const old_plane_numbering numbering{{{7, 17}, {7, 27}}};
  struct row {
    old_position_type old;
    bool infinity_allowed;
    RV_oneindig_type kind;
    std::int32_t reference;
    double value;
  };
  // The threshold is 99.95, so -99.96 becomes infinite and is stored as -500, while 99.94 stays as
  // it is. When infinity is not allowed, 150 remains finite. A plane number that is not in the
  // numbering, such as 3, gives reference 0 but keeps the distance of 2.5 instead of the absolute
  // 0.
  for (const row& r : {row{{0, 0, 150}, true, RV_oneindig_type::plus_infinite, 0, 500},
                       row{{0, 0, -99.96F}, true, RV_oneindig_type::minus_infinite, 0, -500},
                       row{{0, 0, 99.94F}, true, RV_oneindig_type::finite, 0, 99.94},
                       row{{0, 0, 150}, false, RV_oneindig_type::finite, 0, 150},
                       row{{7, 1.23456F, 0}, true, RV_oneindig_type::finite, 27, 1.235},
                       row{{3, 2.5F, 0}, true, RV_oneindig_type::finite, 0, 2.5}}) {
    RV_extended_real_type e;
    convert_old_coordinate(r.old, r.infinity_allowed, 99.95, 500, numbering, e);
    EXPECT_EQ(e.kind, r.kind) << r.old.absolute;
    EXPECT_EQ(e.reference, r.reference) << r.old.absolute;
    EXPECT_NEAR(e.value, r.value, 1e-6) << r.old.absolute;
  }
}

}  // namespace
}  // namespace sombrelk
