/*
 * Keeps the two installed hooks in atomic pointers, which any thread reads without a lock, and
 * passes coming changes of half-edges on to the geometry hooks.
 */
#include "brep/model/detail/hooks.hpp"

#include <atomic>

#include "brep/geometry/segments.hpp"

namespace sombrelk {
namespace {

constinit std::atomic<geometrie_functies_type*> installed_geometry_hooks = nullptr;
constinit std::atomic<extension_hook_type*> installed_extension_hook = nullptr;

}  // namespace

vector_type0 geometrie_functies_type::edge_cut_point(const vector_type0& a, const vector_type0& b,
                                                     const vector_type0& plane) {
  return plane_crossing(a, b, plane);
}

void install_geometry_hooks(geometrie_functies_type* hooks) { installed_geometry_hooks = hooks; }
void install_extension_hook(extension_hook_type* hook) { installed_extension_hook = hook; }

geometrie_functies_type* geometry_hooks() { return installed_geometry_hooks; }
extension_hook_type* extension_hook() { return installed_extension_hook; }

void report_halfedge_to_hooks(halfedge_type* h) {
  geometrie_functies_type* hooks = geometry_hooks();
  if (!hooks || !h->edge || !h->edge->line()) return;
  // Both calls need the half-edge as it still is, so this runs before the change.
  hooks->set_knuckle(h, true);
  hooks->halfedge_changing(h);
}

void report_halfedges_before_LMEV(halfedge_type* from, halfedge_type* to) {
  if (!geometry_hooks()) return;
  // `to` itself is not reported, and equal arguments report nothing. The walk must come upon `to`,
  // or it does not end.
  for (halfedge_type* h = from; h != to; h = next_around_vertex(h)) report_halfedge_to_hooks(h);
}

}  // namespace sombrelk
