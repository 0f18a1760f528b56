/*
 * Builds small solids with known defects, runs the clean-up on them and compares what is left by
 * element counts, volume or topology. Most cases call check_coinciding_opposite_faces on a whole
 * solid; the spike and the glued boxes go to remove_face_spikes and join_coincident_loops
 * directly. The last tests read the text that clean-up, deletion and listing write to the trace
 * file, which is global state and is set only while trace_of runs its argument.
 */
#include "brep/shapes/cleanup.hpp"

#include <gmock/gmock.h>

#include "brep/euler/edits.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "solids.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using CleanUp = brep_test;

// In the order of the listing's Euler line: vertices, edges, inner loops, faces, so that 8 - 12 -
// 0 + 6 = 2.
constexpr element_counts counts_of_a_box{8, 12, 0, 6};

/// What `work` writes to the trace file.
template <class Work>
std::string trace_of(Work work) {
  const temporary_folder folder;
  text_file file(file_stream(folder / "trace", open_mode::create));
  // The pointer is global and `file` is local, so it is taken back before the file closes; closing
  // comes before reading, or the text could still be in a buffer.
  set_trace_file(&file);
  work();
  set_trace_file(nullptr);
  file.close();
  return contents_of(folder / "trace");
}

TEST_F(CleanUp, ShortEdgesGoWithTheFacesBetweenThem) {
  // The side of 5e-5 shrinks at both ends, leaving two vertices in each triangle. The triangles
  // and the narrow wall then have two edges each and go, and two walls remain back to back: 4 - 4
  // + 2 = 2.
  const owned_solid wedge = prism({{0, 0}, {2, 0}, {2, 5e-5}}, 1);
  check_coinciding_opposite_faces(wedge.get());
  EXPECT_EQ(euler_counts(wedge.get()), (element_counts{4, 4, 0, 2}));

  // The cut corner is about 7e-5 long. Its two short edges take two vertices with them, and the
  // wall between them goes with a third edge: 10, 15 and 7 become 8, 12 and 6.
  const owned_solid chamfered = prism({{0, 0}, {1, 0}, {1, 1 - 5e-5}, {1 - 5e-5, 1}, {0, 1}}, 1);
  check_coinciding_opposite_faces(chamfered.get());
  EXPECT_EQ(euler_counts(chamfered.get()), counts_of_a_box);
  EXPECT_EQ(topology_defect(chamfered.get()), std::nullopt);
}

TEST_F(CleanUp, AShellSmallerThanATenthOfAMillimetreGoesWhole) {
  for (const double size : {5e-5, 1e-9}) {
    const owned_solid solid = together(unit_box(), box({2, 2, 2}, {2 + size, 2 + size, 2 + size / 2}));
    check_coinciding_opposite_faces(solid.get());
    EXPECT_EQ(euler_counts(solid.get()), counts_of_a_box) << size;
    EXPECT_TRUE(is_valid_with_volume(solid, 1)) << size;
  }
}

TEST_F(CleanUp, StrutsDoubleEdgesAndRingsWithinAFaceGo) {
  const owned_solid solid = box({0, 0, 0}, {3, 3, 1});
  face_type* top = face_looking(solid, 1);
  // The island's face becomes a loop of `top` as well, so the square's edges now have `top` on
  // both sides and bound nothing.
  LKFMRH(top, draw_island(top, rectangle(1, 1, 2, 2), 1));
  halfedge_type* h = top->outer_loop()->first_halfedge;
  LMEV(h, h, vector_make(0.5, 0.4, 1));
  line_type* tag = new_line(solid.get(), tag_line_name);
  // This edge runs beside the one of `h`, between the same two vertices. It alone carries `tag`,
  // so the last check shows that the line still has an edge when the pair has become one.
  LMEF(h, h->next, 0, {tag, new_line_chain(tag)});

  check_coinciding_opposite_faces(solid.get());
  EXPECT_EQ(euler_counts(solid.get()), counts_of_a_box);
  EXPECT_TRUE(is_valid_with_volume(solid, 9));
  EXPECT_NE(tag->first_edge, nullptr);
}

TEST_F(CleanUp, AFaceKeepsItsClassAndPlaneWhenASliverBesideItGoes) {
  const owned_solid solid = unit_box();
  for (face_type* face : faces_of(solid.get())) face->face_klasse = 7;
  halfedge_type* h = solid->faces->outer_loop()->first_halfedge;
  // The sliver is made after the loop above, so it does not get class 7 there; a box face that
  // took over its class would show below.
  LMEF(h, h->next, 0);
  // With cached equations a plane left over from the sliver would differ from the one computed
  // afresh.
  set_face_equation_mode(solid.get(), gewenste_face_equation_type::cached);

  check_coinciding_opposite_faces(solid.get());
  EXPECT_EQ(euler_counts(solid.get()), counts_of_a_box);
  for (const face_type* face : faces_of(solid.get())) {
    EXPECT_EQ(face->face_klasse, 7);
    EXPECT_EQ(face_equation(face), compute_face_plane(face));
  }
}

TEST_F(CleanUp, AFaceThatTouchesItselfBecomesTwo) {
  // The hourglass meets itself vertex on vertex at (1, 1). The other outline has its notch at (1,
  // 0), halfway along the floor edge, so there a vertex meets an edge. Both enclose an area of 2.
  const outline hourglass{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}};
  const outline notched_to_the_floor{{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}};
  for (const outline& profile : {hourglass, notched_to_the_floor}) {
    const owned_solid solid = prism(profile, 1);
    check_coinciding_opposite_faces(solid.get());
    EXPECT_TRUE(is_valid_with_volume(solid, 2));
    // Faces with z = 0 are walls; each remaining cap must be one of the triangles.
    for (const face_type* face : faces_of(solid.get()))
      EXPECT_TRUE(face_equation(face).z == 0 || outer_loop_size(face) == 3);
  }
}

TEST_F(CleanUp, ABridgeToAHoleIsNoPinch) {
  const owned_solid pipe = tube();
  const face_type* top = face_looking(pipe, 1);
  const auto corner = [](const loop_type* loop, double xy) {
    return *std::ranges::find(halfedges_of(loop), vector_make(xy, xy, 2), start_point);
  };
  // The bridge makes one loop that passes both (0, 0, 2) and (1, 1, 2) twice. Splitting it there
  // as if the face touched itself would change the description.
  LMEKR(corner(top->outer_loop(), 0), corner(top->loops->next, 1));
  const auto before = description(pipe.get());
  check_coinciding_opposite_faces(pipe.get());
  EXPECT_EQ(description(pipe.get()), before);
}

TEST_F(CleanUp, ANeckWithoutWidthComesApart) {
  // Three edges round a waist shrink to one, from a vertex to itself.
  const lamina base = make_polygon_solid(std::vector<polygon_corner>{{{0, 0, 0}}, {{3, 0, 0}}, {{0, 3, 0}}});
  const auto scale_top = [&](double factor) {
    for (const halfedge_type* h : halfedges_of(base.second_face->outer_loop()))
      for (const int axis : {0, 1}) h->vertex->point[axis] *= factor;
  };
  // The first sweep ends in a waist about 3e-12 wide at height 1, the second widens it again at
  // height 2. That gives two tetrahedra of 4.5 * 1 / 3 = 1.5 each, with 4 vertices, 6 edges and 4
  // faces apiece once they are apart.
  for (const double factor : {1e-12, 1e12}) {
    sweep_face(base.second_face, {0, 0, 1});
    scale_top(factor);
  }
  check_coinciding_opposite_faces(base.solid.get());
  EXPECT_TRUE(is_valid_with_volume(base.solid, 3));
  EXPECT_EQ(euler_counts(base.solid.get()), (element_counts{8, 12, 0, 8}));
}

TEST_F(CleanUp, ASpikeCollapsesIntoItsFoot) {
  // The outline runs from (1, 0) out to (5, -3) and back to 5e-5 beside its start. Without the
  // spike a triangle of area 0.5 is left on either side; the total of exactly 1 needs the foot at
  // (1, 0), as (1, 5e-5) would give 0.99995.
  const std::vector<polygon_corner> corners{{{0, 0, 0}}, {{1, 0, 0}}, {{5, -3, 0}}, {{1, 5e-5, 0}}, {{1, 1, 0}}};
  const lamina flag = make_polygon_solid(corners);
  remove_face_spikes(flag.second_face);
  EXPECT_EQ(topology_defect(flag.solid.get()), std::nullopt);
  // Two faces back to back are no body.
  EXPECT_THAT(solid_defect(flag.solid.get()).value_or(""), testing::HasSubstr("encloses no volume"));
  EXPECT_EQ(outer_loop_size(flag.second_face), 3);
  EXPECT_EQ(surface_area(flag.solid.get()), 1);
}

TEST_F(CleanUp, TwoBoxesAreGluedWhereTheirFacesCoincide) {
  owned_solid lower = unit_box();
  const owned_solid upper = box({0, 0, 1}, {1, 1, 3});
  face_type* top = face_looking(lower, 1);
  face_type* bottom = face_looking(upper, -1);
  const owned_solid both = together(std::move(lower), upper);
  // Both contact loops must lie in one face before they can be joined. Joining then saves four
  // vertices and four edges, and both contact faces are gone: 16, 24 and 12 become 12, 20 and 10.
  LKFMRH(top, bottom);
  EXPECT_TRUE(join_coincident_loops(top));
  EXPECT_TRUE(is_valid_with_volume(both, 3));
  EXPECT_EQ(euler_counts(both.get()), (element_counts{12, 20, 0, 10}));
}

TEST_F(CleanUp, FacesBackToBackAreReportedOnceAndOnlyWithDiagnostics) {
  scripted_user user;
  const owned_solid flat = box({0, 0, 7}, {1, 2, 7});
  EXPECT_TRUE(user.messages.empty());
  const std::string trace = trace_of([&] {
    check_coinciding_opposite_faces(flat.get());
    check_coinciding_opposite_faces(flat.get());
  });
  ASSERT_EQ(user.messages.size(), 4);
  EXPECT_TRUE(user.was_told("1.000, 2.000, 7.000 and "));
  EXPECT_TRUE(trace.starts_with(user.messages[0].text));
}

TEST_F(CleanUp, AnInconsistentSolidIsReportedAndDeletedWhole) {
  scripted_user user;
  owned_solid solid = unit_box();
  halfedge_type* h = solid->faces->outer_loop()->first_halfedge;
  // The strut ends in a vertex with one edge, which no closed body has. The deletion below happens
  // inside trace_of, because the report is made at that moment.
  LMEV(h, h, vector_make(0.5, 0, 0.5));
  EXPECT_TRUE(trace_of([&] { solid.reset(); }).starts_with("In de buurt van coordinaten 1.000, 0.000 en 1.000 is er"));
  EXPECT_TRUE(user.was_told("Inconsistent BREP, Hull deleted."));
}

TEST(Listing, ShowsEveryFaceLoopAndCorner) {
  const owned_solid point =
      MVFS(vector_make(1, -2, 0.5),
           {.name = "dot", .face_klasse = 1, .solid_number = 4, .face_number = 5, .vertex_number = 6});
  point->serial = 12;
  std::string listing = trace_of([&] { trace_solid(point.get()); });
  // The memory figure differs from run to run, so it is replaced by N; 6 is the length of "space
  // ".
  const size_t figure = listing.find("space ") + 6;
  EXPECT_EQ(listing.replace(figure, listing.find('\r', figure) - figure, "N"),
            "|||||||| LIST OF SOLID NUMMER 4   12 dot |||||||||\r\n"
            "Used RAM space N\r\n"
            "Properties (dec,hex,binair) =          8         8      1000\r\n"
            "\r\n"
            "Face 5     face_klasse  1 active=     0\r\n"
            "Dekface\r\n"
            "Face equation =  0.000000E+00  0.000000E+00  0.000000E+00  0.000000E+00\r\n"
            "    Loop :\r\n"
            "       5           Geen edge       6    1.00000,    -2.00000,     0.50000,     1.00000\r\n"
            "Euler:V-E-L+F=2, hier 1-0-0+1=2\r\n");
  const owned_solid cube = unit_box();
  EXPECT_TRUE(trace_of([&] { trace_solid(cube.get()); }).ends_with("hier 8-12-0+6=2\r\n"));
}

}  // namespace
}  // namespace sombrelk
