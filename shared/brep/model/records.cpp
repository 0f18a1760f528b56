#include "brep/model/records.hpp"

#include <limits>

#include "brep/model/deferred_numbering.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/detail/linked_list.hpp"

namespace sombrelk {

constinit thread_local int64_t records_in_use = 0;
constinit number_counters numbering;

void release_solid(solid_type* solid) {
  if (auto* hook = extension_hook()) hook->solid_released(solid);
  if (auto* hooks = geometry_hooks()) hooks->solid_released(solid);
  release_record(solid);
}

void release_face(face_type* face) {
  if (auto* hook = extension_hook()) hook->face_deleted(face);
  if (auto* hooks = geometry_hooks()) hooks->face_released(face);
  release_record(face);
}

void release_line(line_type* line) {
  if (auto* hook = extension_hook()) hook->line_deleted(line);
  release_record(line);
}

void release_line_chain(line_keten_type* chain) {
  if (auto* hook = extension_hook()) hook->chain_deleted(chain);
  if (auto* hooks = geometry_hooks()) hooks->chain_released(chain);
  release_record(chain);
}

int32_t next_number(int32_t requested, number_counter& counter) {
  if (deferred_numbers* deferred = deferred_numbers::of_this_thread()) return deferred->stand_in(requested, counter);
  constexpr int32_t largest = std::numeric_limits<int32_t>::max();
  if (requested < 0) return counter.fetch_add(1, std::memory_order_relaxed) & largest;
  const int32_t beyond = requested == largest ? largest : requested + 1;
  for (int32_t seen = counter; seen < beyond && !counter.compare_exchange_weak(seen, beyond);) {
  }
  return requested;
}

void reset_numbering(int32_t value) {
  for (auto* counter : {&numbering.solids, &numbering.faces, &numbering.vertices, &numbering.lines, &numbering.chains})
    *counter = value;
}

face_type* new_face(solid_type* solid, int32_t number) {
  auto* face = allocate_record<face_type>();
  face->number = next_number(number, numbering.faces);
  face->solid = solid;
  face->solid_serial = solid->serial;
  link_record(solid->faces, face);
  return face;
}

edge_type* new_edge(solid_type* solid) {
  auto* edge = allocate_record<edge_type>();
  link_record(solid->edges, edge);
  return edge;
}

vertex_type* new_vertex(solid_type* solid, int32_t number) {
  auto* vertex = allocate_record<vertex_type>();
  vertex->number = next_number(number, numbering.vertices);
  link_record(solid->vertices, vertex);
  return vertex;
}

loop_type* new_loop(face_type* face) {
  auto* loop = allocate_record<loop_type>();
  link_loop(loop, face, loop_role::inner);
  return loop;
}

void link_loop(loop_type* loop, face_type* face, loop_role role) {
  const bool outer = role == loop_role::outer || !face->loops;
  link_record(face->loops, loop, outer ? nullptr : face->loops);
  if (outer) face->outer_loop = loop;
  loop->face = face;
}

void unlink_loop(loop_type* loop) {
  face_type* face = loop->face;
  unlink_record(face->loops, loop);
  if (face->outer_loop == loop) face->outer_loop = face->loops;
}

}  // namespace sombrelk
