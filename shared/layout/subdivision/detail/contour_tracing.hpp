#pragma once

// A plane's boundary contour found in its vertex-edge graph: a closed path of low weight through every vertex that is
// wanted in the contour, by repeated shortest-path searches and a bounded search over excluded edges.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "compat/errors.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/tree.hpp"

namespace sombrelk {

/// One vertex of a traced contour.
struct contour_path_entry {
  std::int32_t plane_ID_1 = 0;  ///< the plane of the record's own node
  std::int32_t plane_ID_2 = 0;  ///< the plane of its other node, 0 without one
  intersection_vertex_type* record = nullptr;
};

/// The plane's records of each graph vertex, in the order of the plane's records: what `VE_for_each_record_of_vertex`
/// visits, found without a pass over every record. It holds while no record is added or renumbered.
class vertex_records {
 public:
  explicit vertex_records(const FV_physical_plane_class& plane);
  /// Empty for a number that no record has.
  std::span<intersection_vertex_type* const> of(std::int32_t number) const;

 private:
  std::int32_t lowest_ = 0;                         ///< the lowest number of a record
  std::vector<intersection_vertex_type*> records_;  ///< by number, then in the plane's order
  std::vector<std::size_t>
      first_;  ///< the records of number `lowest_` + n are `records_[first_[n]]` up to `records_[first_[n + 1]]`
};

/// The work that one trace may do before it gives up, counted as the graph vertices and edges that its trials' shortest
/// paths may go through: each trial that the search takes counts as many runs over the whole graph as there are wanted
/// vertices, whether it ran them all or ended early, however many workers measured it, so that where a trace gives up
/// depends on the graph alone. The largest traces of a ship's layout of 150 planes take some 1e8; 5e8 is a few seconds
/// on one processor. The tests lower it.
inline std::uint64_t FV_contour_search_work_limit = 500'000'000;

/// Off only to compare with a search whose every trial makes all its runs: on, a trial that excludes edges takes from
/// the trial from its start that excludes none the runs whose paths go along none of them.
inline bool FV_contour_trials_share_runs = true;

/// Off only to compare with a search whose every run finds its target: on, a run of a trial that keeps no runs stops
/// once it knows that its target lies too far for the trial to stay below its bound.
inline bool FV_contour_runs_stop_at_bound = true;

/// Off only to compare with a search whose runs that stop at the bound each search the graph around their start: on,
/// with few wanted vertices, such a run is guided by the distances to the wanted vertices, and one that those show to
/// find none near enough settles nothing.
inline bool FV_contour_runs_bounded_from_wanted = true;

/// A trace that would have done more than `FV_contour_search_work_limit`: it stopped, and its graph's edge weights are
/// left as its last trial made them. The contour of the plane (by ID, 0 when not known) is not traced.
class contour_search_abandoned : public recoverable_error {
 public:
  explicit contour_search_abandoned(std::int32_t plane_ID = 0)
      : recoverable_error("The contour of plane " + std::to_string(plane_ID) +
                          " could not be found within the bounds of its search."),
        plane_ID(plane_ID) {}
  std::int32_t plane_ID;
};

/// The best closed path found, its last entry the first vertex again; empty when there is none (fewer than two
/// wanted vertices). The graph's edge weights are overwritten. Throws `contour_search_abandoned` when the search would
/// go on past its bound.
std::vector<contour_path_entry> FV_trace_contour_path(VE_graph_type& graph);

/// The same path, taken from `kept` when the graph reads now, in all that a trace reads of it, as it read for the
/// trace that `kept` holds: that trace gave it, and the graph's edge weights become those that it left. Otherwise the
/// path is traced, and `kept` holds this trace; when the search gives up, `kept` holds none.
std::vector<contour_path_entry> FV_trace_contour_path_again(VE_graph_type& graph, VE_kept_trace& kept);

/// As `FV_trace_contour_path`, but the path is taken from `kept`, and the graph's edge weights become those that it
/// left, when the graph reads now, in all that a trace reads of it, as it read for that trace. `kept` is only read.
std::vector<contour_path_entry> FV_trace_contour_path_or_kept(VE_graph_type& graph, const VE_kept_trace& kept);

/// The path through the graph's vertices of these numbers, each with the IDs of the planes that meet there.
std::vector<contour_path_entry> FV_contour_path_entries(const VE_graph_type& graph,
                                                        std::span<const std::int32_t> numbers);

/// Whether the plane's contour runs round its whole section of the extent box: each two neighbouring vertices share a
/// face of the box, so that every side of the contour lies on one. Such a plane divides every space that it crosses.
bool FV_contour_round_the_box(const FV_physical_plane_class& plane);

/// For a plane whose contour is its whole section of the extent box: the traced path when it runs along the box's faces
/// all the way, else the ring of the graph's edges on the faces, from the path's first vertex on, the way its second
/// lies. A shortest path between two corners of the box may cut across the planes in the box where many of them cross
/// its face close by; the section's own ring is the contour. The path as it is when those edges make no single ring.
std::vector<contour_path_entry> FV_path_round_the_box(const VE_graph_type& graph,
                                                      std::vector<contour_path_entry> traced);

/// Replaces the plane's contour by the path traced through its graph, or taken from `kept` as
/// `FV_trace_contour_path_or_kept` takes it; when the trace gives up, throws `contour_search_abandoned` with the
/// plane's ID, and the contour is as it was. The contour of a plane through the whole box, as `whole_box` says a new
/// one is and as `FV_contour_round_the_box` finds the contour before, runs round its section of the box
/// (`FV_path_round_the_box`).
void FV_contour_from_graph(FV_physical_plane_class& plane, const VE_kept_trace* kept = nullptr, bool whole_box = false);

/// Traces the contour and checks it against the faces of the spaces that the plane bounds: a side of such a face that
/// the contour misses has its graph edges made wanted, and the contour is traced again. The graph vertices numbered in
/// `kept` stay wanted, whatever the faces say. Always true.
bool FV_check_contour(FV_physical_plane_class& plane, std::span<const std::int32_t> kept = {});

/// Whether the section's leaf is the node or lies below it.
bool FV_section_under_node(const BSP_node_type* node, const intersection_solid_type& section);

}  // namespace sombrelk
