/*
 * Checks the named lines of a solid, which string edges together in order and group them in
 * chains. The tests cover the kind that follows from a normal, the order of the solid's list, the
 * making of unique names, and one line's whole life. In that last test the edits receive a
 * line_place, the line with its chain, so that each new edge joins the line at the right spot. A
 * line can be removed only after its edges are gone.
 */
#include "brep/euler/detail/lines.hpp"

#include "brep/euler/edits.hpp"
#include "solids.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using Lines = brep_test;

std::string names_of_lines(const owned_solid& solid) {
  std::string names;
  for (const line_type* line : lines_of(solid.get())) names += line->name + ' ';
  return names;
}

/// The x of the start and the end of each edge.
std::string course_of(const line_type* line) {
  std::string course;
  // The two half-edges of an edge run opposite ways, so he2 starts where the edge ends. An edge
  // from x = 0 to x = 1 reads "01", which stays clear only while x is a single digit.
  for (const edge_type* edge : edges_of(line))
    course += std::to_string(int(start_point(edge->he1).x)) + std::to_string(int(start_point(edge->he2).x)) + ' ';
  return course;
}

TEST_F(Lines, AreOfTheKindOfTheirNormal) {
  using enum vlak_type;
  // Neither sign nor length matters: (-3, 0, 0) is still a frame. A normal without x that leans
  // between y and z is diagonal; one that mixes x and y is oblique.
  for (const auto& [direction, kind] : {std::pair{vector_type0{-3, 0, 0}, frame},
                                        {{0, 0, 2}, waterline},
                                        {{0, 1, 0}, buttock},
                                        {{0, 1, 1}, diagonal},
                                        {{1, 1, 0}, oblique},
                                        {{0, 0, 0}, none}})
    EXPECT_EQ(line_kind_of_direction(direction), kind);
}

TEST_F(Lines, AreListedByKindPositionAndName) {
  const owned_solid solid = MVFS(vector_zero());
  new_line(solid.get(), "z");
  new_line(solid.get(), "high", vlak_type::waterline, 2);
  // The position goes into the plane with its sign turned: x - 3.5 = 0.
  EXPECT_EQ(new_line(solid.get(), "frame", vlak_type::frame, 3.5)->plane, (vector_type0{1, 0, 0, -3.5}));
  new_line(solid.get(), "low", vlak_type::waterline, 1);
  new_line(solid.get(), "a");
  // The two low waterlines differ by 0.00005, which counts as the same position, so the name
  // decides and also-low comes first. Lines without a kind go last, by name.
  new_line(solid.get(), "also-low", vlak_type::waterline, 1.00005);
  EXPECT_EQ(names_of_lines(solid), "frame also-low low high a z ");
}

TEST_F(Lines, GetNamesOfTheirOwnOfAtMost28Characters) {
  const owned_solid solid = MVFS(vector_zero());
  for (const char* name : {"WL", "WL#1", "WL#2"}) EXPECT_EQ(new_line(solid.get(), "WL")->name, name);
  // The name has 30 characters and is cut to 28. The é counts as one character, though it takes
  // more than one byte in UTF-8.
  const std::string long_name = "é" + std::string(29, 'x');
  EXPECT_EQ(new_line(solid.get(), long_name)->name, "é" + std::string(27, 'x'));
  line_type* second = new_line(solid.get(), long_name);
  // The suffix has to fit within the limit, so more of the name is cut: 1 + 25 + 2 = 28. The
  // line's own present name does not count as taken, or the suffix would move on to #2.
  set_unique_line_name(second, long_name);
  EXPECT_EQ(second->name, "é" + std::string(25, 'x') + "#1");
}

TEST_F(Lines, KeepTheirEdgesInOrderAsTheyGrowCloseAndShrink) {
  scripted_user user;
  const owned_solid solid = MVFS({1, 0, 0});
  face_type* face = solid->faces;
  line_type* line = new_line(solid.get(), "rim");
  const line_place place{line, new_line_chain(line)};
  vertex_type* start = solid->vertices;
  vertex_type* middle = make_strut_at_vertex(face, start, {2, 5, 0}, line, place.chain, start->number);
  vertex_type* end = make_strut_at_vertex(face, middle, {4, 1, 0}, line, place.chain, middle->number);
  vertex_type* before = LMEV(start->halfedge, start->halfedge, {0, 3, 0}, place);
  // The third edge runs from x = 2 to x = 4 and is split at its middle, so "24" becomes "23 34".
  // The edge to x = 0 was made after the first two, yet it stands at the front.
  const vertex_type* between = split_edge(line->first_edge->next_in_line()->next_in_line()->he1, {3, 3, 0}, place);
  EXPECT_EQ(course_of(line), "01 12 23 34 ");
  EXPECT_TRUE(is_interior_chain_vertex(between->halfedge));
  EXPECT_FALSE(is_interior_chain_vertex(end->halfedge));
  EXPECT_EQ(plane_of_line(line, plane_facing::along_axis).z, 1);

  join_vertices_in_face(face, before, end, 0, place);
  EXPECT_EQ(course_of(line), "40 01 12 23 34 ");
  EXPECT_TRUE(user.messages.empty());
  // A line that still has edges is refused with a program error.
  EXPECT_EQ(program_error_of([&] { LKILL_LINE(line); }), "LKILL_LINE: Pointer <> NIL");

  // Each kill_edge has to move first_edge on, or this loop would not end. The closing edge goes
  // first and joins the two faces again; each of the other four then takes a vertex with it, which
  // leaves just one.
  while (line->first_edge) {
    EXPECT_EQ(line->first_chain, place.chain);
    kill_edge(line->first_edge);
  }
  EXPECT_EQ(line->first_chain, nullptr);
  EXPECT_EQ(line->end_vertex, solid->vertices);
  LKILL_LINE(line);
  EXPECT_EQ(solid->lines, nullptr);
}

}  // namespace
}  // namespace sombrelk
