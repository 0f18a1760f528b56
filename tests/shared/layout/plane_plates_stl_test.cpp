/*
 * Checks the STL text made for the plates of planes, largely by letting the admesh program, which
 * has to be installed, read it and by picking numbers from its report. One test passes a clipped
 * polygon with a hole straight to plate_facets; the others put a single plane in a box ship and
 * run write_planes_STL. The volume that admesh reports ties down area and thickness together. The
 * export also fills the band files A, B, C and d, which are looked for in the current folder, so
 * these tests first make their temporary folder current.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "geom/polygon_clip.hpp"
#include "layout/exports/detail/plane_plates_stl.hpp"
#include "platform/process.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

/// The current folder, for as long as this lives.
class scoped_current_folder {
 public:
  // The old folder is stored before the body changes it. Because the destructor restores it, a
  // test that leaves early through a failed ASSERT does not strand later tests in a folder that is
  // gone.
  explicit scoped_current_folder(const std::string& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~scoped_current_folder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

/// A number that admesh reports after `label`.
double reported(const std::string& report, const std::string& label) {
  // The first number after the label and its colon counts. The label goes into the pattern
  // unescaped, so it must hold no regex signs. The -1 for a missing label matches no expected
  // value, as those are all zero or more.
  std::smatch match;
  if (!std::regex_search(report, match, std::regex(label + R"(\s*:\s*([-+0-9.eE]+))"))) return -1;
  return std::stod(match[1]);
}

int facets_in(const std::string& stl) {
  int count = 0;
  // "endfacet" lines do not contain the searched text, so each facet counts once.
  for (std::size_t at = stl.find("facet normal"); at != std::string::npos; at = stl.find("facet normal", at + 1))
    ++count;
  return count;
}

class PlanePlatesSTL : public SubdivisionModel {};

// With low below high the corners run counterclockwise, for the hole as for the outer square; the
// clip is left to turn them into a ring.
Tpoly_vertex_list square(double low, double high) { return {{{low, low}, {high, low}, {high, high}, {low, high}}}; }

/// What admesh makes of the STL text.
std::string checked_by_admesh(const std::string& file, const std::string& facets) {
  // plate_facets gives bare facets, so the lines that open and close the solid are added here.
  make_file(file, "solid #1 : \n" + facets + "endsolid\n");
  const platform::process_result checked = platform::run_process({"admesh", file});
  EXPECT_EQ(checked.status, 0) << checked.output;
  return checked.output;
}

TEST(PlatePieces, APlateWithAHoleIsAClosedRingOfItsArea) {
  const temporary_folder folder;
  Tpoly_polygon hole;
  hole.contours = {square(3, 7)};
  Tpoly_polygon outer;
  outer.contours = {square(0, 10)};
  const Tpoly_polygon ring = poly_polygon_clip_eps(clip_operation::difference, outer, hole, 0);
  ASSERT_EQ(ring.contours.size(), 2U);
  const std::string report = checked_by_admesh(
      folder / "ring.stl", plate_facets(ring, transformation_matrix(vector_make(1, 0, 0, -40)).to_ship, 0.005, 1000));
  // admesh mends what it reads and counts the repairs: a zero for each label means that the facets
  // were closed and consistently turned as written.
  for (const char* label : {"Total disconnected facets", "Degenerate facets", "Edges fixed", "Facets removed",
                            "Facets added", "Facets reversed", "Backwards edges", "Normals fixed"})
    EXPECT_EQ(reported(report, label), 0) << label << "\n" << report;
  EXPECT_EQ(reported(report, "Number of parts"), 1) << report;
  // The ring is 10 x 10 less 4 x 4, so 84 m²; the 0.005 passed above lies on either side of the
  // plane, which makes 0.01 m, and 1e9 turns m³ into mm³: 8.4e8.
  EXPECT_NEAR(reported(report, "Volume"), 84 * 0.01 * 1e9, 1e3) << report;
}

TEST_F(PlanePlatesSTL, AFullBulkheadIsAClosedPlateOfItsAreaAndThickness) {
  box_ship();
  insert_plane(vector_make(1, 0, 0, -40));  // 20 m broad and 10 m high
  const scoped_current_folder here(folder.path());
  write_planes_STL(folder / "plates", 1, 0.01);

  const std::string all = contents_of(folder / "plates.stl");
  EXPECT_EQ(all.substr(0, all.find('\n')), "solid #1 : " + project_name());
  EXPECT_TRUE(all.ends_with("endsolid\n"));
  // Four walls of two facets, and two caps of two triangles.
  EXPECT_EQ(facets_in(all), 12);
  // Compared as printed, in millimetres with padding and three decimals, so a change of column
  // width fails here too.
  EXPECT_NE(all.find("vertex    40005.000   -10000.000"), std::string::npos);  // y 10 m to starboard, 5 mm aft
  EXPECT_NE(all.find("vertex    39995.000    10000.000"), std::string::npos);

  const platform::process_result checked = platform::run_process({"admesh", folder / "plates.stl"});
  ASSERT_EQ(checked.status, 0) << checked.output;
  const std::string& report = checked.output;
  EXPECT_EQ(reported(report, "Number of facets"), 12) << report;
  EXPECT_EQ(reported(report, "Total disconnected facets"), 0) << report;
  EXPECT_EQ(reported(report, "Number of parts"), 1) << report;
  EXPECT_EQ(reported(report, "Degenerate facets"), 0) << report;
  EXPECT_EQ(reported(report, "Edges fixed"), 0) << report;
  EXPECT_EQ(reported(report, "Facets removed"), 0) << report;
  EXPECT_EQ(reported(report, "Facets added"), 0) << report;
  EXPECT_EQ(reported(report, "Facets reversed"), 0) << report;
  EXPECT_EQ(reported(report, "Backwards edges"), 0) << report;
  EXPECT_EQ(reported(report, "Normals fixed"), 0) << report;
  // 200 m² by 10 mm, in cubic millimetres.
  EXPECT_NEAR(reported(report, "Volume"), 200 * 0.01 * 1e9, 1e3) << report;

  // A band takes an upright plate only when a corner of its contour lies within it: this one's lie at 0 and 10 m.
  for (const auto& [band, facets] : {std::pair{"A.stl", 0}, {"B.stl", 0}, {"C.stl", 0}, {"d.stl", 12}})
    EXPECT_EQ(facets_in(contents_of(folder / band)), facets) << band;
}

TEST_F(PlanePlatesSTL, APlateGoesOnlyToTheBandsThatItReachesAndExtremePlanesNever) {
  box_ship();
  insert_plane(vector_make(0, 0, 1, -3));  // a deck at 3 m: parallel to the bands, so in every file
  const scoped_current_folder here(folder.path());
  write_planes_STL(folder / "plates", 1, 0.01);
  // Exactly 12 facets, one plate, also shows that the planes of the box's own sides add none to
  // any file.
  for (const char* file : {"plates.stl", "A.stl", "B.stl", "C.stl", "d.stl"})
    EXPECT_EQ(facets_in(contents_of(folder / file)), 12) << file;
  const std::string deck = contents_of(folder / "plates.stl");
  // The two caps must face opposite ways, up and down.
  EXPECT_NE(deck.find("facet normal        0.000       0.000       1.000"), std::string::npos);
  EXPECT_NE(deck.find("facet normal        0.000       0.000      -1.000"), std::string::npos);
}

}  // namespace
}  // namespace sombrelk
