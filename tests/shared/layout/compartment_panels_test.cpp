/*
 * Checks how the faces of compartments become numbered panels, and how those panels are reported
 * as text and written as VRML. The fixture converts two adjoining tanks into spaces of the
 * subdivision and prepares each compartment; a test then calls build(), which fills the shared
 * panel set and returns the report lines. Panel lookups such as on_frame() find nothing before
 * that call. The VRML test adds a point table of its own, whose one-based indices the writer turns
 * into zero-based ones in both files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "brep/model/walks.hpp"
#include "layout/exports/detail/compartment_panels.hpp"
#include "layout/exports/detail/panels_vrml.hpp"
#include "layout/subdivision/detail/compartment_conversion.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/vrml_browser.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;

/// The area that a ring in one plane encloses (m²), by Newell's rule.
double ring_area(const een_doorsnede_type& ring) {
  vector_type0 twice = vector_all_zero();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const vector_type0& a = ring[i];
    // The modulo joins the last corner to the first, which closes the ring.
    const vector_type0& b = ring[(i + 1) % ring.size()];
    // Summed around a closed ring, the cross products give a vector along the normal, twice as
    // long as the area, wherever the origin lies. The bulkhead of 20 by 10 at x = 20 sums to 400
    // along x, so the result is 200.
    twice = vector_add(twice, vector_make(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x));
  }
  twice.w = 0;
  return std::sqrt(twice.x * twice.x + twice.y * twice.y + twice.z * twice.z) / 2;
}

/// Two tanks that fill the ship's section, from x 10 to 20 and from 20 to 30, turned into spaces of the subdivision,
/// and an empty compartment behind them.
class CompartmentPanels : public SubdivisionModel {
 protected:
  CompartmentPanels() {
    box_ship();
    aft = &box_compartment(vector_make(10, -10, 0), vector_make(20, 10, 10), zijde_type::no_specific_side);
    aft->name = "Aft tank";
    fore = &box_compartment(vector_make(20, -10, 0), vector_make(30, 10, 10), zijde_type::no_specific_side);
    fore->name = "Fore tank";
    // Has no subcompartment, so it borders no panel; the tests use it for a report entry with
    // headings only and as a compartment that owns no points.
    CP_new_compartment(3).name = "Empty";
    convert_compartments_to_physical_planes(
        BSP_tree_root, FV_physical_plane_list, [](std::string_view) { return false; }, [](std::string_view, int) {});
    // Comes after the conversion, so that it works on the converted spaces and not on the boxes
    // they replace.
    CP_for_each_compartment(prepare_compartment_for_panels);
  }

  // Fills `panels` as a side effect and returns what was reported, one string for each line.
  // Without `records` the lookup is an empty function.
  std::vector<std::string> build(const point_record_lookup& records = {}) {
    std::vector<std::string> lines;
    report_compartment_facets_and_panels(
        panels, true, [&](std::string_view line) { lines.emplace_back(line); }, records);
    return lines;
  }

  /// The panels of the plane at x.
  std::vector<compartment_panel*> on_frame(double x) const {
    std::vector<compartment_panel*> found;
    for (const auto& panel : panels.all()) {
      // The normal may point either way: (1, 0, 0, -20) and (-1, 0, 0, 20) are both the plane at x
      // = 20, hence the absolute values. A plane at -x would match as well.
      const vector_type0 plane = FV_absolute_plane_equation(*panel->plane);
      if (std::abs(std::abs(plane.x) - 1) < 1e-9 && std::abs(std::abs(plane.w) - x) < 1e-9)
        found.push_back(panel.get());
    }
    return found;
  }

  temporary_folder folder;
  CP_compartment_class* aft = nullptr;
  CP_compartment_class* fore = nullptr;
  // Owns the panels; the pointers from on_frame() point into it.
  panel_set panels;
};

TEST_F(CompartmentPanels, ABulkheadBetweenTwoTanksIsOnePanelAndTheShellGivesPanelsToTheOutside) {
  const std::vector<std::string> report = build();

  const std::vector<compartment_panel*> between = on_frame(20);
  ASSERT_EQ(between.size(), 1U);
  EXPECT_EQ(between[0]->compartment, aft);
  EXPECT_EQ(between[0]->other_compartment, fore);
  ASSERT_EQ(between[0]->sections.size(), 1U);
  EXPECT_NEAR(ring_area(between[0]->sections[0]), 200, 1e-6);
  EXPECT_EQ(between[0]->face, nullptr);

  // Each tank meets the outside at the shell, the bottom and the deck, and free space at its other end.
  for (CP_compartment_class* tank : {aft, fore}) {
    int outer = 0;
    for (const compartment_panel* panel : panels.of_compartment(*tank)) {
      // The bulkhead belongs to both tanks and is listed for each, so it is left out of the count
      // of outer panels.
      if (panel->other_compartment) continue;
      ++outer;
      EXPECT_EQ(panel->compartment, tank);
      for (const een_doorsnede_type& ring : panel->sections)
        for (std::size_t i = 0; i < ring.size(); ++i)
          EXPECT_GT(vector_length(vector_subtract(ring[i], ring[(i + 1) % ring.size()])), 1e-4) << tank->name;
    }
    EXPECT_EQ(outer, 5) << tank->name;
  }
  // Five outer panels for each tank and the one they share: 5 + 5 + 1. Numbers run from 1, so 12
  // is the first that finds nothing.
  EXPECT_EQ(panels.counter, 11);
  EXPECT_EQ(panels.find(between[0]->number), between[0]);
  EXPECT_EQ(panels.find(12), nullptr);

  EXPECT_EQ(report[0], "");
  EXPECT_EQ(report[1], "Compartiment : Aft tank");
  EXPECT_EQ(report[2], "    Begrenzende facetten");
  // Facets are counted per tank, six each, so the bulkhead appears twice here though it is a
  // single panel.
  EXPECT_EQ(std::ranges::count(report, "        Facet"), 12);
  EXPECT_EQ(std::ranges::count(report, "Compartiment aan de andere kant van dit facet: Fore tank"), 1);
  EXPECT_EQ(std::ranges::count(report, "Compartiment aan de andere kant van dit facet: Aft tank"), 1);
  // A compartment without a solid has its headings only.
  EXPECT_EQ(std::vector(report.end() - 2, report.end()), (std::vector<std::string>{"", "Compartiment : Empty"}));
}

TEST_F(CompartmentPanels, TheReportListsTheVerticesThatCarryAPointRecord) {
  const panel_point_record numbered{1, 2, 3, 1, 42};
  const panel_point_record unnumbered;
  // Three outcomes in one lookup: no record at the far ends of the tanks, a record with number 42
  // at the bottom of x = 10, and a default one at the top, which prints as Noglobal.
  const std::vector<std::string> report = build([&](const vertex_type& v) -> const panel_point_record* {
    if (v.point.x != 10) return nullptr;
    return v.point.z == 0 ? &numbered : &unnumbered;
  });
  const std::string corner = std::string(16, ' ') + "    10.000   -10.000";
  // The corner of three faces of the aft tank, and the one above it.
  EXPECT_EQ(std::ranges::count(report, corner + "     0.000        42    1.0000    2.0000    3.0000"), 3);
  EXPECT_EQ(std::ranges::count(report, corner + "    10.000  Noglobal"), 3);
}

TEST_F(CompartmentPanels, ThePanelsReadBackInAVrmlBrowserWithSharedCorners) {
  build();
  vrml_points points;
  std::vector<panel_point_record> records;
  // A corner occurs here once for each face loop that passes through it, so the same position is
  // present several times, in both tanks.
  std::vector<const halfedge_type*> occurrences;
  for (CP_compartment_class* tank : {aft, fore})
    for (const face_type* face : faces_of(tank->net_solid.solid.get()))
      for (const halfedge_type* h : halfedges_of(face->outer_loop())) occurrences.push_back(h);
  // The hull points keep pointers into `records`; growing it in the loop below would move the
  // elements and leave those pointers dangling.
  records.reserve(occurrences.size());
  for (const halfedge_type* h : occurrences) {
    records.push_back({h->vertex->point.x, h->vertex->point.y, h->vertex->point.z, 1, 0});
    points.hull.push_back({h, &records.back()});
  }
  const auto n = static_cast<std::int32_t>(points.hull.size());

  // A corner of both tanks, asked for by a compartment of neither, is the last of their points there.
  compartment_panel stranger;
  stranger.compartment = CP_compartment(3);
  // Point indices count from 1, so index i belongs to occurrences[i - 1]. The loop runs on to the
  // end to keep the last match.
  std::int32_t last = -1;
  for (std::int32_t i = 1; i <= n; ++i)
    if (vector_length(vector_subtract(occurrences[i - 1]->vertex->point, vector_make(20, -10, 0))) < 1e-9) last = i;
  // A point 5 mm away still counts as the same corner. One with no neighbour gives -1 as long as
  // missing points are not added.
  EXPECT_EQ(find_or_add_VRML_point(points, vector_make(20.005, -10, 0), stranger), last);
  EXPECT_EQ(find_or_add_VRML_point(points, vector_make(50, 0, 5), stranger), -1);

  // The bulkhead fans about its centre, a point that no solid has; the same point again is that one.
  points.add_missing_points = true;
  compartment_panel& bulkhead = *on_frame(20).at(0);
  bulkhead.centre_point_index = find_or_add_VRML_point(points, vector_make(20, 0, 5), bulkhead);
  EXPECT_EQ(bulkhead.centre_point_index, n + 1);
  // Again 5 mm off, now against the added point: it is found, and no point n + 2 appears.
  EXPECT_EQ(find_or_add_VRML_point(points, vector_make(20, 0.005, 5), bulkhead), n + 1);
  // The fan has one triangle for each corner of the bulkhead, so with four corners the .3 file
  // holds 10 + 4 faces, against 11 in the .N file.
  const std::int32_t corners = static_cast<std::int32_t>(bulkhead.sections.at(0).size());

  const std::string name = folder / "panels";
  write_panels_VRML(name, nullptr, panels, points);
  for (const char* suffix : {".N.wrl", ".3.wrl"}) {
    SCOPED_TRACE(suffix);
    const std::string text = contents_of(name + suffix);
    EXPECT_TRUE(text.starts_with("#VRML V2.0 utf8\nWorldInfo {info \"Ruvo converted to TNO Resist\"}\n"));
    const browser_reading read = read_by_browser(name + suffix);
    const auto point_lists = read.attributes("point");
    // All faces of a file index one common point list, which keeps repeated corners: hull points
    // first, then the added ones.
    ASSERT_EQ(point_lists.size(), 1U);
    const std::size_t listed = point_lists[0].size() / 3;
    EXPECT_EQ(listed, points.hull.size() + points.extra.size());
    const auto faces = read.attributes("coordIndex");
    const std::size_t expected = std::string_view(suffix) == ".N.wrl" ? 11 : 10 + corners;
    EXPECT_EQ(faces.size(), expected);
    for (auto face : faces) {
      // VRML ends a face with -1, which is no point index and would fail the range check.
      if (!face.empty() && face.back() == -1) face.pop_back();
      EXPECT_GE(face.size(), 3U);
      for (const double index : face) {
        EXPECT_GE(index, 0);
        EXPECT_LT(index, listed);
      }
    }
    // The first face defines the look, the others use it.
    EXPECT_EQ(text.find("appearance DEF _App Appearance"), text.rfind("appearance DEF _App Appearance"));
    EXPECT_LT(text.find("appearance DEF _App Appearance"), text.find("appearance USE _App"));
    // One face carries the definition, so the references number one less than the faces.
    std::size_t uses = 0;
    for (std::size_t at = text.find("appearance USE _App"); at != std::string::npos;
         at = text.find("appearance USE _App", at + 1))
      ++uses;
    EXPECT_EQ(uses, expected - 1);
  }
  const std::string fans = contents_of(name + ".3.wrl");
  // The centre has one-based index n + 1, which is n in the file, where indices start at 0.
  EXPECT_THAT(fans, HasSubstr("IndexedFaceSet{coordIndex[" + std::to_string(n) + ","));
  const std::string polygons = contents_of(name + ".N.wrl");
  EXPECT_THAT(polygons, HasSubstr("WorldInfo {info \"Nsided Resist panels\"}"));
  EXPECT_THAT(polygons, testing::ContainsRegex("coordIndex\\[ [0-9],"));  // a blank before an index below 10
  EXPECT_THAT(fans, HasSubstr("WorldInfo {info \"3sided Resist panels\"}"));
  // A turn of 1.571, a quarter circle about x, makes the viewer look along +y with z upwards, from
  // y = -100.
  EXPECT_THAT(fans, HasSubstr("Viewpoint{\n position   50.000 -100.000 0\n orientation 1 0 0 1.571\n"));
  EXPECT_THAT(fans, HasSubstr("\n   20.0000    0.0000    5.0000,\n"));  // the centre, listed after the hull points
}

TEST_F(CompartmentPanels, WithoutPanelsTheFilesHaveTheirPointsAndAnEmptyGroup) {
  vrml_points points;
  const std::string name = folder / "none";
  // build() has not run, so the panel set is empty; the files must still close their group and
  // parse.
  write_panels_VRML(name, aft, panels, points);
  for (const char* suffix : {".N.wrl", ".3.wrl"}) {
    const std::string text = contents_of(name + suffix);
    EXPECT_TRUE(text.ends_with("sided Resist panels\"}\n]}\n")) << suffix;
    read_by_browser(name + suffix);
  }
}

}  // namespace
}  // namespace sombrelk
