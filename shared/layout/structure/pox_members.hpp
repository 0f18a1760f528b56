#pragma once

// The longitudinal members of the structural-data file from the physical planes: the side shells, the bottom, the
// deck and the decks and longitudinal bulkheads of the layout. A plane without a standard plate gives one row of
// "pmqld1_t" per face and side, with the frames where the strip starts and ends, the members it runs between, and
// the deck load that rests on it; a plane with one is cut into stretches of plates, as the shell is.

#include <cstdint>
#include <string>
#include <vector>

namespace sombrelk {

class CP_subcompartment_class;
class FV_physical_plane_class;
class POX_writer;
struct poseidon_plate_type;

/// What the members of one file keep from plane to plane.
class POX_plane_members {
 public:
  explicit POX_plane_members(POX_writer& writer) : writer_(writer) {}

  /// The faces of the plane at that place of the list; rows are written only when `write`.
  void write(std::int32_t plane_index, bool write);

  /// The member name of every stiffener on this plane, on the shell or on the deck.
  void assign_member_names(const FV_physical_plane_class& plane, const std::string& name);

  /// A plane of the layout with its standard plate, in stretches of plates.
  void write_plated_plane(const poseidon_plate_type& plate);

 private:
  struct side_shell_record {
    double aft = 0;
    double fore = 0;
    std::int32_t plane_index = 0;
    FV_physical_plane_class* high_edge_plane = nullptr;
  };

  POX_writer& writer_;
  std::vector<side_shell_record> side_shells_;
  const CP_subcompartment_class* deck_load_subcompartment_ = nullptr;

  friend class plane_member_rows;
};

}  // namespace sombrelk
