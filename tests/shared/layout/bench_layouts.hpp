#pragma once

// The layouts that the subdivision's benchmark times and that its record test holds to: a ship-like closed mesh of
// some 20,000 triangles, the planes of a realistic layout, and a plain text of what the subdivision made of them; and
// the moves, removals and edits that the benchmark makes on a finished layout, which its check of division repeats.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "brep/geometry/face_planes.hpp"
#include "geom/plane.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/shape.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/layout_start.hpp"
#include "layout/subdivision/regeneration.hpp"

namespace sombrelk {

/// A hull of 100 m with a transom, a fine bow, a flat bottom with a round bilge and a deck that rises forward,
/// closed at the transom, the bow and the deck.
namespace sheer_ship {

inline constexpr double draught = 6;
inline constexpr double half_beam = 5;

/// The deck's height at x.
inline double deck(double x) { return x <= 40 ? 10 : 10 + std::pow((x - 40) / 60, 2); }

/// The half breadth at x and z: 0.6 of the beam at the transom, 0.02 at the bow.
inline double half_breadth(double x, double z) {
  const double along = x <= 55 ? 1 - 0.4 * std::pow((55 - x) / 55, 3) : 0.02 + 0.98 * (1 - std::pow((x - 55) / 45, 2));
  const double up = z >= draught ? 1 : 0.7 + 0.3 * (1 - std::pow(1 - z / draught, 2));
  return half_beam * along * up;
}

/// `bays` + 1 rings of 2 · (`waterlines` + 1) points, joined by 2 · `bays` · 2 · (`waterlines` + 1) triangles, and
/// each end closed by a fan from its centre.
inline facet_mesh triangles(unsigned bays = 100, unsigned waterlines = 49) {
  facet_mesh mesh;
  const std::uint32_t count = 2 * (waterlines + 1);
  for (unsigned i = 0; i <= bays; ++i) {
    const double x = 100.0 * i / bays;
    // Up the starboard side, across the deck and down the port side: anticlockwise seen from ahead.
    for (unsigned j = 0; j <= waterlines; ++j) {
      const double z = deck(x) * j / waterlines;
      mesh.points.push_back(vector_make(x, half_breadth(x, z), z));
    }
    for (unsigned j = waterlines + 1; j-- > 0;) {
      const double z = deck(x) * j / waterlines;
      mesh.points.push_back(vector_make(x, -half_breadth(x, z), z));
    }
  }
  for (std::uint32_t ring = 0; ring < bays; ++ring) {
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint32_t a = ring * count + k;
      const std::uint32_t b = ring * count + (k + 1) % count;
      mesh.triangles.insert(mesh.triangles.end(), {{a, b, b + count}, {a, b + count, a + count}});
    }
  }
  for (const unsigned end : {0U, bays}) {
    const double x = 100.0 * end / bays;
    const auto centre = static_cast<std::uint32_t>(mesh.points.size());
    mesh.points.push_back(vector_make(x, 0, deck(x) / 2));
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint32_t a = end * count + k;
      const std::uint32_t b = end * count + (k + 1) % count;
      if (end == 0) {
        mesh.triangles.push_back({centre, b, a});
      } else {
        mesh.triangles.push_back({centre, a, b});
      }
    }
  }
  return mesh;
}

}  // namespace sheer_ship

/// Transverse bulkheads every few metres, decks, a centre-line bulkhead and a few angled plates: `count` in all.
inline std::vector<vector_type0> layout_planes(int count) {
  std::vector<vector_type0> planes;
  for (int i = 0; static_cast<int>(planes.size()) < count; ++i) {
    switch (i % 5) {
      case 0:
      case 1:
      case 2:
        planes.push_back(vector_make(1, 0, 0, -(3.0 + 94.0 * ((i * 7) % 97) / 97)));
        break;
      case 3:
        planes.push_back(vector_make(0, 0, 1, -(0.5 + 9.0 * ((i * 3) % 19) / 19)));
        break;
      default:
        planes.push_back(vector_make(0.1 * (i % 3), 1, 0.3, -0.2 * (i % 7)));
        break;
    }
  }
  return planes;
}

/// As `layout_planes`, in the same mix, but no two planes at the same position however many there are: the k-th plane
/// of a kind sits at the fraction k · (golden ratio - 1) of its range, modulo 1, which never comes back to a fraction
/// that it had. The angled plates keep their three normals, now of unit length, and spread their offsets across the
/// beam the same way.
inline std::vector<vector_type0> distinct_layout_planes(int count) {
  const double step = (std::sqrt(5.0) - 1) / 2;
  const auto fraction = [step](int k) { return std::fmod(0.5 + k * step, 1.0); };
  int bulkheads = 0;
  int decks = 0;
  int plates = 0;
  std::vector<vector_type0> planes;
  for (int i = 0; static_cast<int>(planes.size()) < count; ++i) {
    switch (i % 5) {
      case 0:
      case 1:
      case 2:
        planes.push_back(vector_make(1, 0, 0, -(3.0 + 94.0 * fraction(bulkheads++))));
        break;
      case 3:
        planes.push_back(vector_make(0, 0, 1, -(0.5 + 9.0 * fraction(decks++))));
        break;
      default: {
        const double a = 0.1 * (plates % 3);
        const double length = std::sqrt(a * a + 1 + 0.3 * 0.3);
        const double offset = -1.0 + 3.0 * fraction(plates++);
        planes.push_back(vector_make(a / length, 1 / length, 0.3 / length, -offset / length));
        break;
      }
    }
  }
  return planes;
}

/// The moves that the benchmark makes on a finished layout: a transverse bulkhead by one frame, a deck by 0.2 m and an
/// angled plate by 0.1 m; and the slips of a user, a bulkhead onto the one nearest it and one to 10 µm from it.
enum class bench_move_kind : std::uint8_t { bulkhead, deck, plate, onto_another, beside_another };

/// m: a frame of the benchmark's ships, and how near the slip brings a bulkhead to another.
inline constexpr double bench_frame_spacing = 0.6;
inline constexpr double bench_slip_distance = 1e-5;

/// Whether the plane is an interior one whose normal lies along `normal` (a unit vector), either way.
inline bool interior_plane_along(FV_physical_plane_class& plane, const vector_type0& normal) {
  return FV_plane_position_kind(plane) == plane_position::interior &&
         std::abs(std::abs(vector_dot_product(FV_absolute_plane_equation(plane), normal)) - 1) < 1e-12;
}

/// The first interior plane of the list, from its middle on, that `kind` takes: one that stands among others.
inline FV_physical_plane_class& plane_in_the_middle(const std::function<bool(FV_physical_plane_class&)>& kind) {
  const std::size_t n = FV_physical_plane_list.size();
  for (std::size_t k = 0; k < n; ++k) {
    FV_physical_plane_class& plane = *FV_physical_plane_list[(n / 2 + k) % n];
    if (FV_plane_position_kind(plane) == plane_position::interior && kind(plane)) return plane;
  }
  throw std::logic_error("the layout has no plane of the kind");
}

/// The plane that a move of the benchmark takes, and the position along its normal that it takes it to (m).
struct bench_move {
  FV_physical_plane_class* plane;
  double to;
};

/// The move of this kind on the layout as it stands.
inline bench_move choose_bench_move(bench_move_kind kind) {
  const auto bulkhead = [](FV_physical_plane_class& p) { return interior_plane_along(p, vector_make(1, 0, 0)); };
  const auto deck = [](FV_physical_plane_class& p) { return interior_plane_along(p, vector_make(0, 0, 1)); };
  const auto plate = [&](FV_physical_plane_class& p) {
    return !bulkhead(p) && !deck(p) && !interior_plane_along(p, vector_make(0, 1, 0));
  };
  const auto offset = [](FV_physical_plane_class& p) { return plane_signed_offset(FV_absolute_plane_equation(p)); };
  switch (kind) {
    case bench_move_kind::bulkhead: {
      FV_physical_plane_class& p = plane_in_the_middle(bulkhead);
      return {&p, offset(p) + bench_frame_spacing};
    }
    case bench_move_kind::deck: {
      FV_physical_plane_class& p = plane_in_the_middle(deck);
      return {&p, offset(p) + 0.2};
    }
    case bench_move_kind::plate: {
      FV_physical_plane_class& p = plane_in_the_middle(plate);
      return {&p, offset(p) + 0.1};
    }
    case bench_move_kind::onto_another:
    case bench_move_kind::beside_another:
      break;
  }
  // A bulkhead among others onto, or to the slip from, the bulkhead nearest it, aft or forward.
  FV_physical_plane_class& p = plane_in_the_middle(bulkhead);
  FV_physical_plane_class* nearest = nullptr;
  for (const auto& other : FV_physical_plane_list) {
    if (other.get() == &p || !bulkhead(*other)) continue;
    if (!nearest || std::abs(offset(*other) - offset(p)) < std::abs(offset(*nearest) - offset(p)))
      nearest = other.get();
  }
  if (!nearest) throw std::logic_error("the layout has one bulkhead");
  const double there = offset(*nearest);
  const double side = there < offset(p) ? 1 : -1;
  return {&p, kind == bench_move_kind::onto_another ? there : there + side * bench_slip_distance};
}

/// The kinds of plane that the benchmark removes, told apart by the zeros of their normals.
enum class plane_kind : std::uint8_t { transverse, deck, longitudinal, angled };

inline plane_kind kind_of(FV_physical_plane_class& plane) {
  const vector_type0 e = FV_absolute_plane_equation(plane);
  if (e.y == 0 && e.z == 0) return plane_kind::transverse;
  if (e.x == 0 && e.y == 0) return plane_kind::deck;
  return e.x == 0 ? plane_kind::longitudinal : plane_kind::angled;
}

/// The removals of the benchmark, in order: the plane of each kind that stands nearest the position (m along its
/// normal) — a transverse bulkhead near midships, a deck near half height, a longitudinal bulkhead and an angled plate
/// near the centre line.
inline constexpr std::pair<plane_kind, double> bench_removals[] = {
    {plane_kind::transverse, 50}, {plane_kind::deck, 5}, {plane_kind::longitudinal, 0}, {plane_kind::angled, 0}};

/// The index (from 1) of the interior plane of the kind whose position lies nearest `position` along its axis; 0 when
/// there is none.
inline std::int32_t plane_of_kind_near(plane_kind kind, double position) {
  std::int32_t found = 0;
  double nearest = 0;
  for (std::int32_t i = 1; i <= FV_number_of_physical_planes(); ++i) {
    FV_physical_plane_class& plane = *FV_physical_plane(i);
    if (FV_plane_position_kind(plane) != plane_position::interior || kind_of(plane) != kind) continue;
    const double off = std::abs(plane_signed_offset(FV_absolute_plane_equation(plane)) - position);
    if (found == 0 || off < nearest) {
      found = i;
      nearest = off;
    }
  }
  return found;
}

/// The benchmark's sequence of edits on the 100 planes of `layout_planes`, such as a user makes by slip, each plane
/// named by its place (from 1) in the list after the edits before it: these removals, then these moves, each to a
/// position (m along the plane's normal): two bulkheads onto one position, a deck, and a bulkhead to 10 µm from the end
/// of the ship's box; then a regeneration and the removal of the last plane named.
inline constexpr std::int32_t bench_sequence_removals[] = {80, 51, 50, 31};
inline constexpr std::pair<std::int32_t, double> bench_sequence_moves[] = {
    {7, 60.0}, {8, 60.0}, {10, 6.0}, {22, 100.00001}};
inline constexpr std::int32_t bench_sequence_last_removal = 11;

/// Takes the layout, its planes and compartments away and closes the ship's model.
inline void clear_layout() {
  BSP_release_tree(BSP_tree_root);
  FV_remove_all_physical_planes();
  FV_last_plane_ID = 0;
  CP_remove_all_compartments();
  LL_close_ship_model();
}

/// Starts the layout of the launched hull with every space its own compartment.
inline void start_layout() {
  clear_layout();
  LL_start_layout(true);
  BSP_assign_free_spaces(nullptr);
}

/// A plane through the ship, put in the list and the subdivision as a change of the layout does it.
inline FV_physical_plane_class& insert_layout_plane(const vector_type0& plane) {
  std::unique_ptr<FV_physical_plane_class> made = FV_new_plane_with_contour(RV_make_plane_equation(plane));
  FV_assign_new_ID(*made);
  FV_physical_plane_class& inserted = FV_insert_physical_plane(std::move(made), FV_number_of_physical_planes() + 1);
  BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, &inserted);
  return inserted;
}

/// A layout started afresh, its compartments numbered and named from the first, with the first `count` planes of
/// `layout_planes` put in one after another: two such layouts are alike to the last number.
inline void layout_of_planes(int count) {
  CP_last_compartment_ID = 0;
  CP_shape_name_counter = 0;
  start_layout();
  for (const vector_type0& plane : layout_planes(count)) insert_layout_plane(plane);
}

/// The tree in pre-order, the positive side first: "P id" for a splitting node, "L kind owner volume" for a leaf,
/// the volume in hexadecimal; then the ring of every plane's contour as pairs of plane IDs.
inline std::string subdivision_record() {
  std::string text;
  char number[64];
  const auto owner_of = [](const BSP_node_type& leaf) -> std::string {
    if (!leaf.owner) return "-";
    const CP_compartment_class* compartment = CP_compartment_of_subcompartment(leaf.owner);
    std::string name = compartment ? std::to_string(compartment->ID) : "?";
    if (leaf.owner->shape) name += "/" + std::string(leaf.owner->shape->name);
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
  };
  BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
    if (!node.is_leaf()) {
      text += "P " + std::to_string(node.physical_plane ? node.physical_plane->ID : 0) + "\n";
      return;
    }
    text += "L " + std::to_string(static_cast<int>(node.soort)) + " " + owner_of(node) + " ";
    if (node.space_solid.solid) {
      std::snprintf(number, sizeof number, "%a", solid_volume(node.space_solid.solid.get()));
      text += number;
    } else {
      text += "none";
    }
    text += "\n";
  });
  for (const auto& plane : FV_physical_plane_list) {
    text += "C " + std::to_string(plane->ID) + ":";
    for (const auto& v : plane->boundary_contour_vertices) {
      text += " " + std::to_string(v->plane_ID_1) + "," + std::to_string(v->plane_ID_2);
    }
    text += "\n";
  }
  return text;
}

}  // namespace sombrelk
