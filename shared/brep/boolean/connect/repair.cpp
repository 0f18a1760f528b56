#include "brep/boolean/connect/detail/repair.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "base/text/translation.hpp"
#include "brep/cuts/detail/joining.hpp"
#include "brep/euler/operators.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/cleanup.hpp"

namespace sombrelk {
namespace {

bool is_null_edge(const halfedge_type* h) { return halfedges_start_at_same_point(h, h->next); }

enum class way { forward, backward };

/// A way to take the side of a null edge round its vertex, from face to face.
struct repair_move {
  std::string_view name;
  way across;        ///< the edge behind it in its loop, or the one before it
  bool with_corner;  ///< it takes its two neighbours along, if it is the tip of a spike
};

constexpr repair_move dorepair1{"dorepair1 ", way::forward, false};
constexpr repair_move dorepair2{"dorepair2 ", way::backward, false};
constexpr repair_move dorepair3{"dorepair3 ", way::backward, true};
constexpr repair_move dorepair4{"dorepair4 ", way::forward, true};
constexpr std::array moves{dorepair1, dorepair2, dorepair3, dorepair4};

/// A move of one side, with the faces that it can reach in as many steps as their index.
class route {
 public:
  route(halfedge_type* h, const repair_move& move)
      : move_(move), first_(move.with_corner ? h->prev : h), last_(move.with_corner ? h->next : h), faces_{face_of(h)} {
    if (!halfedges_start_at_same_point(first_, last_->next) || last_->next == first_) return;
    // Another null edge is in the way, and at the latest that is the other side of this one.
    const bool forward = move.across == way::forward;
    for (const halfedge_type* edge = forward ? last_->next : first_->prev; can_cross(edge);) {
      const halfedge_type* across = mate_halfedge(edge);
      faces_.push_back(face_of(across));
      edge = forward ? across->next : across->prev;
    }
  }

  const std::vector<face_type*>& faces() const { return faces_; }

  void follow(size_t steps) const {
    for (; steps > 0; --steps) step();
  }

 private:
  bool can_cross(const halfedge_type* h) const {
    return !is_null_edge(h) && h->edge != first_->edge && h->edge != last_->edge;
  }

  /// Cuts off a face of the moving part and the edge to be crossed, and gives that to the neighbour.
  void step() const {
    if (diagnostics_on()) trace_line(translate(move_.name));
    face_type* face = face_of(first_);
    std::unique_ptr<vector_type0> plane = face->plane() ? std::move(face->extras().plane) : nullptr;
    halfedge_type* crossed = move_.across == way::forward ? last_->next : first_->prev;
    if (move_.across == way::forward)
      LMEF(first_, crossed->next);
    else
      LMEF(crossed, last_->next);
    LKEF(mate_halfedge(crossed), crossed);
    if (plane) {
      face->extras().plane = std::move(plane);
    } else {
      face->forget_plane();
    }
  }

  repair_move move_;
  halfedge_type* first_;
  halfedge_type* last_;
  std::vector<face_type*> faces_;
};

/// How two sides come to share a face.
struct approach {
  route first, second;
  size_t first_steps, second_steps;

  size_t steps() const { return first_steps + second_steps; }
};

/// The shortest way to a face that lies at the vertices of both sides.
std::optional<approach> common_face_of_vertices(halfedge_type* h1, halfedge_type* h2) {
  std::optional<approach> best;
  for (const repair_move& move_1 : moves) {
    for (const repair_move& move_2 : moves) {
      const route first(h1, move_1), second(h2, move_2);
      for (size_t i = 0; i < first.faces().size(); ++i) {
        const size_t j = std::ranges::find(second.faces(), first.faces()[i]) - second.faces().begin();
        if (j < second.faces().size() && (!best || i + j < best->steps())) best = {first, second, i, j};
      }
    }
  }
  return best;
}

struct repair {
  size_t first, second;  ///< indices of loose ends
  approach moves;
};

/// Of the ends that are neighbours in one operand, the two that are nearest to being so in the other as well.
std::optional<repair> easiest_repair(const std::vector<cut_end>& ends) {
  std::optional<repair> best;
  const auto cost = [&](const repair& r) {
    return std::pair(point_distance_squared(start_point(ends[r.first].side.a), start_point(ends[r.second].side.a)),
                     r.moves.steps());
  };
  for (size_t i = 0; i < ends.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const auto &first = ends[i].side, &second = ends[j].side;
      for (const operand settled : {operand::A, operand::B}) {
        if (!strict_neighbours(first[settled], second[settled])) continue;
        const auto moves = common_face_of_vertices(first[other_than(settled)], second[other_than(settled)]);
        if (moves && (!best || cost({i, j, *moves}) < cost(*best))) best = {i, j, *moves};
      }
    }
  }
  return best;
}

}  // namespace

bool strict_neighbours(const halfedge_type* h1, const halfedge_type* h2) {
  return halfedges_are_neighbours(h1, h2) && !halfedges_start_at_same_point(h1, h2);
}

std::vector<stretch> repair_loose_ends(std::vector<cut_end>& loose_ends) {
  std::vector<stretch> repaired;
  while (const auto repair = easiest_repair(loose_ends)) {
    repair->moves.first.follow(repair->moves.first_steps);
    repair->moves.second.follow(repair->moves.second_steps);
    repaired.push_back({loose_ends[repair->first].side, loose_ends[repair->second].side});
    loose_ends.erase(loose_ends.begin() + repair->first);
    loose_ends.erase(loose_ends.begin() + repair->second);
  }
  return repaired;
}

}  // namespace sombrelk
