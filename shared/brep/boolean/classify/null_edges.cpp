#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "base/text/translation.hpp"
#include "brep/boolean/classify/detail/sectors.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/euler/operators.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/detail/hooks.hpp"

namespace sombrelk {
namespace {

/// Radians: passages through one corner that are less far apart lie in the same direction.
constexpr double same_direction = 1e-9;

/// Two crossings, by index: that at which the curve of A leaves B, and that at which it enters.
struct crossing_pair {
  int leaving;
  int entering;
};

/// Makes a ring of one null edge within a face.
edge_type* vf_null_edge_in_face(face_type* face, const vector_type0& point) {
  halfedge_type* corner = face->outer_loop()->first_halfedge;
  halfedge_type* back = LMEV(corner, corner, point)->halfedge;
  edge_type* edge = LMEV(back, back, point)->halfedge->edge;
  LKEMR(mate_halfedge(back), back);
  return edge;
}

/// The crossings as the curves of one operand meet them.
class crossing_order {
 public:
  crossing_order(const std::vector<sector_type>& sectors, const std::vector<crossing>& crossings, operand own)
      : order_(crossings.size()) {
    for (const crossing& crossing : crossings) {
      passages_.push_back(crossing[own]);
      sectors_.push_back(&sectors[crossing[own].sector]);
      corners_.push_back(sectors_.back()->sector);
    }
    sort();
  }

  /// Whether no crossing that is still to be paired lies between these two, one way round or the other.
  bool are_adjacent(int first, int second) const { return following(first) == second || following(second) == first; }

  void remove(int crossing) { std::erase(waiting_, crossing); }

  bool lies_within_face(int crossing) const { return !corners_[crossing]; }
  bool share_corner(int first, int second) const { return corners_[first] == corners_[second]; }

  /// Makes a null edge whose `he2` lies at the first crossing and whose `he1` lies at the second. `on_face` tells that
  /// the other operand has no vertex there.
  edge_type* separate(int leaving, int entering, const vector_type0& point, bool on_face) {
    if (lies_within_face(leaving)) return vf_null_edge_in_face(sectors_[leaving]->face, point);
    if (share_corner(leaving, entering)) return SEPAR2(leaving, entering);
    if (on_face) report_halfedges_before_LMEV(corners_[leaving], corners_[entering]);
    return SEPAR1(leaving, entering);
  }

 private:
  void sort() {
    std::iota(order_.begin(), order_.end(), 0);
    std::ranges::sort(order_, {}, [&](int i) { return std::pair(sectors_[i]->corner, passages_[i].angle); });
    for (auto first = order_.begin(), last = first; first != order_.end(); first = last) {
      last = std::find_if(first, order_.end(), [&](int i) {
        return sectors_[i]->corner != sectors_[*first]->corner ||
               passages_[i].angle > passages_[*first].angle + same_direction;
      });
      // Between two faces of the other operand that lie back to back there is room, not material.
      std::ranges::sort(first, last, {},
                        [&](int i) { return passages_[i].depth + (passages_[i].leaves ? 0 : same_direction); });
    }
    waiting_ = order_;
  }

  int following(int crossing) const {
    const auto at_same_place = [&](int other) { return sectors_[other]->place == sectors_[crossing]->place; };
    const auto next = std::ranges::find(waiting_, crossing) + 1;
    return next != waiting_.end() && at_same_place(*next) ? *next : *std::ranges::find_if(waiting_, at_same_place);
  }

  bool comes_before(int first, int second) const {
    return std::ranges::find(order_, first) < std::ranges::find(order_, second);
  }

  /// Splits the vertex: the edges from one crossing round to the other go to a new one.
  edge_type* SEPAR1(int from, int to) {
    halfedge_type* head = corners_[from];
    halfedge_type* tail = corners_[to];
    if (diagnostics_on())
      trace_line("Pre LMEV " + numbers_text(head->next->vertex->number, tail->next->vertex->number));
    edge_type* edge = LMEV(head, tail, start_point(head))->halfedge->edge;

    // The sides of the new edge have divided the two corners.
    for (const int other : order_) {
      if (corners_[other] == head && comes_before(other, from))
        corners_[other] = edge->he2;
      else if (corners_[other] == tail && comes_before(other, to))
        corners_[other] = edge->he1;
    }
    return edge;
  }

  /// Within one corner the vertex keeps its edges. The null edge is a strut, whose tip lies between the two crossings.
  edge_type* SEPAR2(int from, int to) {
    if (comes_before(from, to)) return SEPAR1(from, to);
    edge_type* edge = SEPAR1(to, from);
    reverse_edge(edge);
    return edge;
  }

  std::vector<passage> passages_;  ///< these three by the index of the crossing
  std::vector<const sector_type*> sectors_;
  std::vector<halfedge_type*> corners_;
  std::vector<int> order_;
  std::vector<int> waiting_;
};

/// Null edges at one point must not cross, in either operand. Curves on a sphere that cross at all have two crossings
/// that are adjacent on both, and so have the curves that remain when those two are left out.
std::optional<std::vector<crossing_pair>> pair_crossings(const std::vector<crossing>& crossings,
                                                         per_operand<crossing_order>& orders) {
  std::vector<int> leaving, entering;
  for (int i = 0; i < std::ssize(crossings); ++i) (crossings[i].a.leaves ? leaving : entering).push_back(i);
  const auto find_pair = [&]() -> std::optional<crossing_pair> {
    for (const int first : leaving)
      for (const int second : entering)
        if (orders.a.are_adjacent(first, second) && orders.b.are_adjacent(first, second)) return {{first, second}};
    return {};
  };

  std::vector<crossing_pair> pairs;
  while (const auto pair = find_pair()) {
    pairs.push_back(*pair);
    std::erase(leaving, pair->leaving);
    std::erase(entering, pair->entering);
    for (const int paired : {pair->leaving, pair->entering}) {
      orders.a.remove(paired);
      orders.b.remove(paired);
    }
  }
  if (!leaving.empty() || !entering.empty()) return {};
  return pairs;
}

/// Puts a null edge into one operand, and lists it.
edge_type* insert_null_edge(setop_context& context, per_operand<crossing_order>& orders, operand own,
                            const crossing_pair& pair, const vector_type0& point) {
  // Where the curve of A leaves B, that of B enters A.
  const auto [from, to] = own == operand::A ? pair : crossing_pair{pair.entering, pair.leaving};
  const bool is_ring = orders[own].lies_within_face(from);
  const bool is_strut = orders[own].share_corner(from, to);
  const bool on_face = orders[other_than(own)].lies_within_face(from);
  std::vector<edge_type*>& list = own == operand::A ? context.SONEA : context.SONEB;
  edge_type* edge = list.emplace_back(orders[own].separate(from, to, point, on_face));
  if (!diagnostics_on() || is_ring) return edge;

  if (on_face)
    trace_line(translate("Nulledge inserted ") + numbers_text(edge->he1->vertex->number));
  else
    trace_line(fmt::format("{}plussone{}", is_strut ? "SEPAR2" : "", own == operand::A ? 'A' : 'B') +
               numbers_text(list.size(), edge->he1->vertex->number, edge->he2->vertex->number) + " face=" +
               trace_number(face_of(edge->he1)->number, 4) + " face=" + trace_number(face_of(edge->he2)->number, 4));
  return edge;
}

}  // namespace

bool vv_insert_null_edges(setop_context& context, const contact& contact, const sector_table& table,
                          const std::vector<crossing>& crossings) {
  per_operand<crossing_order> orders{{table.sectors.a, crossings, operand::A},
                                     {table.sectors.b, crossings, operand::B}};
  const auto pairs = pair_crossings(crossings, orders);
  if (!pairs) return false;

  const auto edges_along = [&](int index) {
    return per_operand<const edge_type*>{crossings[index].a.along, crossings[index].b.along};
  };
  for (int made = 0; const crossing_pair& pair : *pairs) {
    const edge_type* a = insert_null_edge(context, orders, operand::A, pair, contact.point);
    const edge_type* b = insert_null_edge(context, orders, operand::B, pair, contact.point);
    context.ends.push_back({{a->he2, b->he1}, edges_along(pair.leaving)});
    context.ends.push_back({{a->he1, b->he2}, edges_along(pair.entering)});
    if (diagnostics_on()) trace_line(fmt::format("connect halfedges{:6}{:6}", made += 2, crossings.size()));
  }
  return true;
}

}  // namespace sombrelk
