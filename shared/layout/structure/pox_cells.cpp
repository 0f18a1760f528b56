#include "layout/structure/pox_cells.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "brep/cuts/split.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/copy.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/shape.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_conversions.hpp"

namespace sombrelk {
namespace {

/// Positions of a cell nearer each other than this (m) are one.
constexpr double same_position = 0.0001;
/// The first cross-section lies this far inside the cell (m).
constexpr double first_cut_inside = 0.01;
/// A vertex nearer the centre plane than this (m) lies on it.
constexpr double centre_plane_margin = 0.001;

std::int32_t side_code(const vector_type0& a, const vector_type0& b) {
  if (std::abs(a.y) < centre_plane_margin && std::abs(b.y) < centre_plane_margin) return b.z > a.z ? 1 : 0;
  if (a.y * b.y < -centre_plane_margin) return a.y > 0 ? 3 : 2;
  return a.y > 0 || b.y > 0 ? 1 : 0;
}

/// A face of a section lies this near (m) to the plane it lies in.
constexpr double face_on_plane = 0.001;

/// The physical plane in which a face of a cut solid lies. A cut keeps no links to the subdivision, so the face is
/// matched by its corners: a plane of the layout before the planes that bound the ship.
FV_physical_plane_class* plane_of_face(const face_type& face) {
  if (!face.outer_loop()) return nullptr;
  FV_physical_plane_class* found = nullptr;
  for (std::int32_t i = FV_number_of_physical_planes(); i >= 1; --i) {
    FV_physical_plane_class& plane = *FV_physical_plane(i);
    const vector_type0 equation = FV_absolute_plane_equation(plane);
    const double length = std::hypot(equation.x, equation.y, equation.z);
    if (!(length > 0)) continue;
    bool on = true;
    for (const halfedge_type* h : halfedges_of(face.outer_loop())) {
      const vector_type0& p = h->vertex->point;
      if (std::abs(equation.x * p.x + equation.y * p.y + equation.z * p.z + equation.w) / length >= face_on_plane) {
        on = false;
        break;
      }
    }
    if (on && (!found || FV_index_of_physical_plane(found) <= POX_main_deck)) found = &plane;
  }
  return found;
}

const halfedge_type* mate(const halfedge_type* h) {
  if (!h->edge) return nullptr;
  return h->edge->he1 == h ? h->edge->he2 : h->edge->he1;
}

/// The face of the forward part whose outward normal points most nearly aft: the cross-section at the cut.
const face_type* section_face(const solid_type* part) {
  const face_type* best = nullptr;
  double least = 2;
  for (const face_type* face : faces_of(part)) {
    const vector_type0 n = face_equation(face);
    const double length = std::hypot(n.x, n.y, n.z);
    if (length == 0) continue;
    if (n.x / length < least) {
      least = n.x / length;
      best = face;
    }
  }
  return best;
}

class cell_sections {
 public:
  explicit cell_sections(POX_writer& writer) : writer_(writer) {}

  void write(CP_compartment_class& compartment) {
    const std::vector<double> positions = POX_cell_positions(compartment);
    solid_type* solid = compartment.net_solid.solid.get();
    for (std::size_t k = 0; k + 1 < positions.size(); ++k) {
      ++counter_;
      if (!solid) continue;
      owned_solid copy = copy_solid(solid);
      const double x = positions[k] + (k == 0 ? first_cut_inside : 0);
      split_parts parts = split_solid_by_plane(copy, vector_make(1, 0, 0, -x));
      if (!parts.positive) continue;
      if (const face_type* face = section_face(parts.positive.get()); face && face->outer_loop())
        walk(*face->outer_loop());
    }
    ++counter_;
  }

 private:
  void walk(const loop_type& loop) {
    std::vector<const halfedge_type*> edges;
    for (const halfedge_type* h : halfedges_of(&loop)) edges.push_back(h);
    const FV_physical_plane_class* first = nullptr;
    const FV_physical_plane_class* previous = nullptr;
    for (std::size_t e = 0; e < edges.size(); ++e) {
      const halfedge_type* other = mate(edges[e]);
      FV_physical_plane_class* plane = other && other->loop ? plane_of_face(*other->loop->face) : nullptr;
      if (!plane) continue;
      const std::int32_t i = FV_index_of_physical_plane(plane);
      bool starts = true;
      if (!first) {
        first = plane;
      } else {
        const std::int32_t previous_index = FV_index_of_physical_plane(previous);
        // The bottom that follows a side shell goes on with its record.
        starts = !(plane == previous || (i == POX_bottom_shell && previous_index == POX_starboard_shell));
        if (starts && e + 1 == edges.size())
          starts = !(plane == first || (i == POX_port_shell && previous_index == POX_bottom_shell));
      }
      if (!starts) continue;
      previous = plane;
      writer_.begin_record();
      writer_.add_integer_field("index", counter_);
      const bool shell = i == POX_port_shell || i == POX_starboard_shell || i == POX_bottom_shell;
      writer_.add_text_field("funele", 30,
                             shell                ? "SHELL"
                             : i == POX_main_deck ? ""
                                                  : poseidon_plane_section_name(*plane));
      writer_.add_integer_field("sym", side_code(edges[e]->vertex->point, edges[e]->next->vertex->point));
    }
  }

  POX_writer& writer_;
  std::int32_t counter_ = 0;
};

/// Whether the shape's corners stand for its body: a single frustum with its pairs. A space that had to be split
/// into pieces, or whose end is not transverse, records no pairs and keeps what its corners held before.
bool corners_give_ends(const CP_subcompartment_shape_type& shape) {
  return is_single_frustum(shape.frustum_kind) && shape.number_of_point_pairs >= 3;
}

/// The aft (end 1) or forward (end 2) extreme of the solid that the subcompartment's shape stands for now, where its
/// corners do not give it; none where they do, or where there is no solid.
std::optional<double> end_of_space(const CP_subcompartment_class& subcompartment, int end) {
  const CP_subcompartment_shape_type& shape = *subcompartment.shape;
  if (corners_give_ends(shape)) return std::nullopt;
  const solid_type* solid = shape.current_solid && shape.current_solid->solid ? shape.current_solid->solid.get()
                                                                              : subcompartment.net_solid.solid.get();
  if (!solid || !solid->vertices) return std::nullopt;
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const vertex_type* v : vertices_of(solid)) {
    low = std::min(low, v->point.x);
    high = std::max(high, v->point.x);
  }
  return end == 1 ? low : high;
}

}  // namespace

double POX_subcompartment_end_position(int end, CP_subcompartment_class* subcompartment) {
  if (!subcompartment || !subcompartment->shape) return 0;
  if (const std::optional<double> x = end_of_space(*subcompartment, end)) return *x;
  RV_point& corner = end == 1 ? subcompartment->shape->point(1, aft_end) : subcompartment->shape->point(3, forward_end);
  vector_type0 point = vector_zero();
  if (!RV_point_of_3_planes(corner, point)) return 0;
  return point.x;
}

std::vector<double> POX_cell_positions(CP_compartment_class& compartment) {
  std::vector<double> positions;
  for (std::int32_t s = 1; s <= CP_number_of_subcompartments(&compartment); ++s) {
    positions.push_back(POX_subcompartment_end_position(1, CP_subcompartment(&compartment, s)));
    positions.push_back(POX_subcompartment_end_position(2, CP_subcompartment(&compartment, s)));
  }
  std::sort(positions.begin(), positions.end());
  for (std::size_t k = positions.size(); k-- > 1;)
    if (std::abs(positions[k] - positions[k - 1]) < same_position)
      positions.erase(positions.begin() + static_cast<long>(k));
  return positions;
}

std::string POX_cell_name(const CP_compartment_class& compartment) {
  return "C" + std::to_string(CP_index_of_compartment(compartment));
}

void POX_write_cell_frames(POX_writer& writer) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    const std::string name = POX_cell_name(compartment);
    for (const double x : POX_cell_positions(compartment)) {
      writer.begin_record();
      writer.add_text_field("cellname", 6, name);
      writer.add_frame_field("frameno", x);
      writer.add_integer_field("sym", 0);
    }
  });
}

void POX_write_cell_sections(POX_writer& writer) {
  cell_sections sections(writer);
  CP_for_each_compartment([&](CP_compartment_class& compartment) { sections.write(compartment); });
}

}  // namespace sombrelk
