#pragma once

// The phases of a set operation and what they hand on to each other.
//
// From the classification until the finish, a face stands for all the pieces into which the cut divides it: it keeps
// its cached plane, and its loops are in no order. A cut along an edge leaves pieces without width, and which loop lies
// in which can be told only when those have gone.

#include <string_view>
#include <utility>
#include <vector>

#include "brep/boolean/set_operation.hpp"

namespace sombrelk {

enum class operand { A, B };

constexpr operand other_than(operand which) { return which == operand::A ? operand::B : operand::A; }

/// One value for each operand.
template <class Value>
struct per_operand {
  Value a{};
  Value b{};

  Value& operator[](operand which) { return which == operand::A ? a : b; }
  const Value& operator[](operand which) const { return which == operand::A ? a : b; }
  friend bool operator==(const per_operand&, const per_operand&) = default;
};

/// An end of a straight stretch of the cut, in which one face of A passes through one face of B.
struct cut_end {
  per_operand<halfedge_type*> side;     ///< of the null edges, in those two faces
  per_operand<const edge_type*> along;  ///< the edge of either face that the stretch follows, if any
};

/// What becomes of details of less than 0.1 mm. Where they are kept, nothing is cleaned up or snapped.
enum class small_features { removed, kept };

using vertex_in_face = std::pair<vertex_type*, face_type*>;

struct setop_context {
  per_operand<solid_type*> solids;
  boolean_operatie_type op;
  fixed_operands fixed;
  small_features small = small_features::removed;
  bool has_lines = false;

  /// Cubic metres: by how much the clean-ups changed the volumes where no snapping asks for it, as when they take away
  /// a short edge that was in an operand already, or that the cut made.
  double unexplained_change = 0;

  std::vector<std::pair<vertex_type*, vertex_type*>> SONVV;  ///< a vertex of A and one of B at the same point
  std::vector<vertex_in_face> SONVFA;                        ///< a vertex of A within a face of B
  std::vector<vertex_in_face> SONVFB;

  /// Entries of the same index belong together. The `he1` of each runs from outside the other operand to inside it.
  std::vector<edge_type*> SONEA;
  std::vector<edge_type*> SONEB;
  std::vector<cut_end> ends;  ///< two for each such pair; after the connection, those that stayed loose

  /// One for each closed cut, again pair by pair. The outer loop bounds what lies outside the other operand, and the
  /// second loop what lies inside it.
  per_operand<std::vector<face_type*>> null_faces;
};

/// Makes the operands meet exactly where they touch: afterwards no edge passes through an edge or a face of the other
/// but at a vertex. Lists those vertices, and leaves the planes of all faces cached.
void SETOPGENERATE(setop_context& context);

/// Finds where the surfaces pass through each other at those vertices, and puts null edges there.
[[nodiscard]] bool SETOPCLASSIFY(setop_context& context);

/// Joins the null edges into closed cuts.
[[nodiscard]] bool SETOPCONNECT(setop_context& context);

class solid_interior;

/// Moves the parts that are kept to `result` and glues them together. `interiors` are those of the uncut operands.
[[nodiscard]] bool SETOPFINISH(setop_context& context, const per_operand<solid_interior>& interiors,
                               solid_type* result);

/// The side, `ABOVE` for outside the other operand or `BELOW` for inside it, of a face that lies on one of the other's.
/// It is as if A were a little larger in a union, and a little smaller otherwise.
int boolean_reclass(boolean_operatie_type op, operand owner, bool same_orientation);

/// With diagnostics on, writes a line and the listings of both operands to the trace.
void trace_operands(std::string_view heading, const per_operand<solid_type*>& solids);

}  // namespace sombrelk
