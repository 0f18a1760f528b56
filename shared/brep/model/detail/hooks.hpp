#pragma once

// The modeller knows only flat faces and straight edges. A module that hangs curved geometry, or data of its own, on
// the records can follow the modeller's work through these two ports. With nothing installed no call is made.

#include "brep/model/solid.hpp"

namespace sombrelk {

class geometrie_functies_type {
 public:
  virtual ~geometrie_functies_type() = default;

  virtual void chain_made(solid_type*, line_keten_type*) {}
  virtual void chain_deleted(solid_type*, line_keten_type*) {}
  /// The line of this half-edge gets or loses a knuckle where the half-edge starts.
  virtual void set_knuckle(halfedge_type*, bool /*knuckle*/) {}
  /// The half-edge is about to lose its edge or its start vertex.
  virtual void halfedge_changing(halfedge_type*) {}
  /// A boundary line meets the line of the half-edge where that starts.
  virtual void lines_meet(line_type*, halfedge_type*) {}
  virtual void line_finished(line_type*) {}
  virtual void section_reaches_face(const face_type*) {}
  virtual void face_released(face_type*) {}
  /// Where the edge from `a` to `b` crosses the plane.
  virtual vector_type0 edge_cut_point(const vector_type0& a, const vector_type0& b, const vector_type0& plane);
  /// How far the curved surface lies from a vertex.
  virtual double vertex_offset(const vector_type0& /*point*/) { return 0; }
  virtual void classifying_vertices(const vector_type0& /*plane*/, const solid_type*) {}
  virtual void section_crosses_face(const face_type*, const vector_type0& /*from*/, const vector_type0& /*to*/) {}
  virtual void solid_mirrored(solid_type*) {}
  virtual void solid_inverted(solid_type*) {}
  virtual void chain_released(line_keten_type*) {}
  virtual void solid_released(solid_type*) {}
};

/// Hears of each record just before it goes.
class extension_hook_type {
 public:
  virtual ~extension_hook_type() = default;

  virtual void solid_released(solid_type*) {}
  virtual void face_deleted(face_type*) {}
  virtual void chain_deleted(line_keten_type*) {}
  virtual void line_deleted(line_type*) {}
};

/// Null switches the hooks off. The caller keeps them alive, and they are called on whichever thread does the work.
void install_geometry_hooks(geometrie_functies_type* hooks);
void install_extension_hook(extension_hook_type* hook);

geometrie_functies_type* geometry_hooks();
extension_hook_type* extension_hook();

/// Warns the geometry hooks that a half-edge is about to lose its edge or its start vertex, if it lies on a line.
void report_halfedge_to_hooks(halfedge_type* h);

/// The same for the half-edges that `LMEV(from, to, ...)` will move to its new vertex.
void report_halfedges_before_LMEV(halfedge_type* from, halfedge_type* to);

}  // namespace sombrelk
