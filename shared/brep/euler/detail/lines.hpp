#pragma once

// Lines: named polylines of a solid's own edges, such as the frames and waterlines of a hull, divided into chains.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "brep/model/solid.hpp"
#include "geom/plane.hpp"

namespace sombrelk {

/// In characters.
constexpr size_t longest_line_name = 28;

/// How the name of a line begins that marks a cut, until the operation that made the cut gives it a proper name.
constexpr std::string_view tag_line_name = "%%Z pq))\\";

inline bool is_tag_line(const line_type* line) { return line && line->name.starts_with(tag_line_name); }

/// Whether an operation puts the edges that it makes into lines.
enum class line_recording { off, on };

/// The plane with the normal of that kind, which is zero for the last two, and with `w` as its constant.
vector_type0 line_plane_of_kind(double w, vlak_type kind);

/// The kind of the planes that are square to `direction`.
vlak_type line_kind_of_direction(const vector_type0& direction);

/// The plane that fits the points of a line.
vector_type0 plane_of_line(const line_type* line, plane_facing facing);

/// A line without edges or chains, at its place in the solid's list.
line_type* new_line(solid_type* solid, std::string_view name, vlak_type kind = vlak_type::none, double position = 0,
                    int32_t number = no_number);

/// Puts a line that is in no list into that of the solid, which is sorted by kind, position, first point and name.
void insert_line(line_type* line, solid_type* solid);

/// Names a line, adding "#1", "#2" and so on if its solid already has a line of that name.
void set_unique_line_name(line_type* line, std::string_view name);

bool solid_has_line_named(const solid_type* solid, std::string_view name);

/// Deletes a line with its chains, and clears the pointer. One that still has edges is fatal.
void LKILL_LINE(line_type*& line);

enum class hook_notice { silent, notify };

/// A chain behind `after`, or the line's first when that is null.
line_keten_type* new_line_chain(line_type* line, line_keten_type* after = nullptr, int32_t number = no_number,
                                hook_notice notice = hook_notice::notify);

/// Its edges stay in the line, without a chain.
void delete_line_chain(line_type* line, line_keten_type* chain);

/// Where an Euler operator puts its new edge.
struct line_place {
  line_type* line = nullptr;
  line_keten_type* chain = nullptr;
  int32_t orient_vertex_number = no_number;  ///< the edge is to start at this vertex, with or without a line
  bool as_first = false;                     ///< when an edge so oriented closes the line, it becomes the first edge,
  bool as_last = false;                      ///< or else the last
};

/// The place of an edge that continues this one.
inline line_place same_line_as(const edge_type* edge) { return {edge->line(), edge->chain()}; }

void place_edge_in_line(edge_type* edge, const line_place& place);

/// Links an edge to those of the line at its two ends, and turns it to run their way. Does nothing without a line.
void VERWERK_EDGE_IN_LINE(edge_type* edge, line_type* line, line_keten_type* chain);

/// The same for an edge that already runs the right way. Does nothing without an edge, a line or a chain.
void insert_edge_into_closed_line(edge_type* edge, const line_place& place);

/// Joins the edge's neighbours in its line to each other. Its chain is deleted unless one of them is of it too.
void take_edge_out_of_line(edge_type* edge);

/// Exchanges the two sides of an edge, and its neighbours in its line.
void reverse_edge(edge_type* edge);

/// Whether `h` starts at an end of its line.
bool halfedge_starts_line(const halfedge_type* h);

/// Whether `h` starts at a vertex with just two edges, of the same chain.
bool vertex_joins_two_chain_edges(const halfedge_type* h);

/// Whether `h` starts at a vertex that its chain can do without.
bool is_interior_chain_vertex(const halfedge_type* h);

/// Whether the line of `h` goes on in another chain where `h` starts.
bool halfedge_at_chain_boundary(const halfedge_type* h);

}  // namespace sombrelk
