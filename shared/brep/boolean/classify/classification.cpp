/*
 * Finds how the surfaces of the operands cross at each point where they touch, and puts null edges
 * there. The gatherer first turns the contact lists of the context into points with their places
 * in both operands. SETOPCLASSIFY then takes these in turn: a table of sectors is built, its sides
 * are settled, and the crossings are paired into null edges, in up to four attempts.
 */
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "base/user_port.hpp"
#include "brep/boolean/classify/detail/sectors.hpp"
#include "brep/boolean/detail/trace_text.hpp"
#include "brep/model/detail/diagnostics.hpp"

namespace sombrelk {
namespace {

/// Gathers all that lies at one point. An operand that touches itself there has several places, and the null edges of
/// one must keep clear of those of the others.
class contact_gatherer {
 public:
  explicit contact_gatherer(const setop_context& context) {
    for (const auto& [va, vb] : context.SONVV) {
      touched_[va].push_back({.vertex = vb});
      touched_[vb].push_back({.vertex = va});
    }
    for (const auto* list : {&context.SONVFA, &context.SONVFB})
      for (const auto& [vertex, face] : *list) touched_[vertex].push_back({.face = face});

    // The links above must be complete by now, as add follows them from vertex to vertex.
    for (const auto& [vertex, face] : context.SONVFA) start_at(vertex, operand::A);
    for (const auto& [vertex, face] : context.SONVFB) start_at(vertex, operand::B);
    // The vertices of B in these pairs are reached from those of A.
    for (const auto& [va, vb] : context.SONVV) start_at(va, operand::A);
  }

  const std::vector<contact>& contacts() const { return contacts_; }

 private:
  void start_at(vertex_type* vertex, operand owner) {
    if (seen_.contains(vertex)) return;
    contacts_.push_back({vertex->point});
    add({.vertex = vertex}, owner);
  }

  // Walks to and fro between the operands: if a1 and a2 of A both meet b1, a start at a1 leads to
  // b1 and then to a2, all in one contact. A face ends the walk. It may be touched at other points
  // too, so it is sought among the places of this contact and not in seen_.
  void add(const contact_place& place, operand owner) {
    std::vector<contact_place>& places = contacts_.back().places[owner];
    if (place.face) {
      if (std::ranges::find(places, place.face, &contact_place::face) == places.end()) places.push_back(place);
    } else if (seen_.insert(place.vertex).second) {
      places.push_back(place);
      for (const contact_place& other : touched_[place.vertex]) add(other, other_than(owner));
    }
  }

  std::unordered_map<const vertex_type*, std::vector<contact_place>> touched_;
  std::unordered_set<const vertex_type*> seen_;
  std::vector<contact> contacts_;
};

struct attempt {
  bound_test test;
  bool second_pass;
};

/// The first never fails unless something lies just about as far from a plane as the tolerance.
constexpr std::array<attempt, 4> attempts{{{bound_test::far_ends, false},
                                           {bound_test::equal_reach, false},
                                           {bound_test::snapped_ends, false},
                                           {bound_test::far_ends, true}}};

/// The attempts count as two series of two. The user hears of it when only the last is left.
void report_retry(size_t crossings, int retry_counter) {
  constexpr std::string_view failure = "Oneven aantal intersecties!";
  // Counters 1 to 4 give 1, 2, 1, 2. The message below goes out at counter 3, after the third
  // failure.
  const int attempt_in_series = 2 - retry_counter % 2;
  trace_line(
      fmt::format("{}{:6}Ga retry-en (retry wordt nu{:6}{:6})", failure, crossings, retry_counter, attempt_in_series));
  if (retry_counter + 1 == std::ssize(attempts)) Y_message(failure, message_kind::informative);
}

bool vertex_vertex_classify(setop_context& context, const contact& contact) {
  for (int retry_counter = 1; const auto [test, second_pass] : attempts) {
    // Built anew each time, since the next steps change it. A failed insertion leaves the operands
    // as they were, so every attempt starts from the same state.
    sector_table table = vv_build_sector_pairs(contact, test);
    reclassify_on_sectors(table, context.op);
    // Has to come before the search for crossings, which reads the sides that are set here.
    if (second_pass) reclassify_edges_as_faces(table, context.op);
    const std::vector<crossing> crossings = reclassify_on_edges(table, context.op);
    if (vv_insert_null_edges(context, contact, table, crossings)) return true;
    if (diagnostics_on()) report_retry(crossings.size(), retry_counter++);
  }
  if (diagnostics_on()) {
    constexpr std::string_view failure = "Nil in vertex_vertex_classify !";
    trace_line(failure);
    Y_message(failure, message_kind::informative);
  }
  return false;
}

template <class Other>
void trace_contacts(const char* label, const std::vector<std::pair<vertex_type*, Other*>>& list) {
  if (!diagnostics_on()) return;
  for (int index = 0; const auto& [vertex, other] : list)
    trace_line(label + numbers_text(list.size(), ++index, vertex->number, other->number) +
               coordinates_text(vertex->point, 14, 4));
}

}  // namespace

bool SETOPCLASSIFY(setop_context& context) {
  const contact_gatherer gatherer(context);
  trace_contacts("SONVFA ", context.SONVFA);
  trace_contacts("SONVFB ", context.SONVFB);
  trace_operands("PRE VERTEX_VERTEX_CLASSIFY", context.solids);
  trace_contacts("SONVV ", context.SONVV);
  // Ends at the first contact that fails; the null edges made at earlier ones stay in the
  // operands.
  const bool ok = std::ranges::all_of(gatherer.contacts(),
                                      [&](const contact& contact) { return vertex_vertex_classify(context, contact); });
  trace_operands("POST VERTEX_VERTEX_CLASSIFY", context.solids);
  return ok;
}

}  // namespace sombrelk
