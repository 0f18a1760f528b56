#pragma once

// The surroundings of a point where the operands meet. Seen from that point each surface is a closed curve of sectors
// on a small sphere, or several curves if it touches itself there. The cut leaves wherever two curves cross.

#include <optional>
#include <vector>

#include "brep/boolean/detail/context.hpp"

namespace sombrelk {

/// A place of an operand at the point: one of its vertices, or the inside of one of its faces.
struct contact_place {
  vertex_type* vertex = nullptr;
  face_type* face = nullptr;
};

struct contact {
  vector_type0 point;
  per_operand<std::vector<contact_place>> places;
};

/// Part of a face at the point, less than 180 degrees wide. It runs clockwise, seen from outside.
struct sector_type {
  halfedge_type* sector = nullptr;  ///< the half-edge that leaves the corner; null within a face
  face_type* face = nullptr;
  vector_type0 ref12;         ///< its unit normal, which is that of the face
  vector_type0 ref1, ref2;    ///< the unit directions that bound it
  vector_type0 refp1, refp2;  ///< the far end of the edge in those directions, or else a point a metre away
  bool starts_at_edge = false;
  bool ends_at_edge = false;
  int place = 0;               ///< the index of its `contact_place`
  int corner = 0;              ///< the index of the first sector of its corner
  double start_angle = 0;      ///< from where that starts
  int previous = 0, next = 0;  ///< round its place
};

/// A sector of A and one of B.
struct sector_pair_type {
  per_operand<int> sector;  ///< indices
  per_operand<int> s1, s2;  ///< the sides of the other's plane on which the two bounds of each sector lie
  bool coplanar = false;
  bool intersect = false;  ///< they are not coplanar, and have a direction in common
};

struct sector_table {
  per_operand<std::vector<sector_type>> sectors;
  std::vector<sector_pair_type> pairs;  ///< all of them, with those of one sector of A together

  size_t index_of(const per_operand<int>& sector) const { return sector.a * sectors.b.size() + sector.b; }
  const sector_pair_type& pair_of(const per_operand<int>& sector) const { return pairs[index_of(sector)]; }
};

/// Which points tell on what side of a plane the bound of a sector lies.
enum class bound_test {
  far_ends,      ///< as the search for contacts saw them
  equal_reach,   ///< points at one distance, so that the lengths of the edges do not matter
  snapped_ends,  ///< the far ends, after those that all but lie in a plane have been put into it
};

sector_table vv_build_sector_pairs(const contact& contact, bound_test test);

/// Where the curve of one operand is crossed, and in which sense.
struct passage {
  int sector = 0;
  const edge_type* along = nullptr;  ///< the bound of the sector, if that is where the cut runs
  bool leaves = false;               ///< the curve comes out of the other operand here
  double angle = 0;                  ///< from the start of the corner
  double depth = 0;                  ///< orders passages in the same direction
};

using crossing = per_operand<passage>;

/// Gives the sectors that lie in one plane their sides, by the rule of the operation.
void reclassify_on_sectors(sector_table& table, boolean_operatie_type op);

/// A rough rule for the edges that lie in a plane of the other operand: each goes as a face in that plane would. It
/// needs no angles, but the two ends of an edge may come to differ.
void reclassify_edges_as_faces(sector_table& table, boolean_operatie_type op);

/// Decides for each edge that lies on the other operand whether the surfaces cross there, and gives all crossings.
std::vector<crossing> reclassify_on_edges(const sector_table& table, boolean_operatie_type op);

/// Puts a null edge into each operand for every two crossings. Changes nothing, and gives false, if they do not pair.
bool vv_insert_null_edges(setop_context& context, const contact& contact, const sector_table& table,
                          const std::vector<crossing>& crossings);

}  // namespace sombrelk
