// Every leaf of the subdivision against a clip of the hull by that leaf's own half-spaces, made without the modeller.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "brep/geometry/face_planes.hpp"
#include "brep/model/validity.hpp"
#include "layout/compartments/detail/decomposition.hpp"
#include "layout/subdivision/detail/corners_passed.hpp"
#include "layout/subdivision/detail/insertion_path.hpp"
#include "layout/subdivision/detail/plane_changes.hpp"
#include "layout/subdivision/detail/splits_put_back.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/bench_layouts.hpp"
#include "tests/shared/layout/contour_state.hpp"
#include "tests/shared/layout/hull_clip.hpp"
#include "tests/shared/layout/subdivision_model.hpp"

namespace sombrelk {
namespace {

/// Radians: the least turn of a nearly parallel pair.
constexpr double smallest_turn = 1e-7;

/// A plane of a drawn layout and the kind that drew it: a full plane, or a partial one whose contour runs round the
/// bulkheads at the places `between` of the layout and the sides of the ship's box.
struct drawn_plane {
  vector_type0 equation;
  const char* kind;
  std::array<int, 2> between{-1, -1};

  bool partial() const { return between[0] >= 0; }
};

/// What a layout undergoes once its planes are in: the plane at a place of the layout moved along its normal by
/// `step` m, or removed, each followed by a regeneration; or a regeneration alone.
struct drawn_change {
  enum class kind : std::uint8_t { move, removal, regeneration };
  kind what = kind::regeneration;
  int plane = 0;
  double step = 0;  ///< m
};

struct drawn_layout {
  std::vector<drawn_plane> planes;
  std::vector<drawn_change> changes;

  /// The planes, each with its kind, and the changes, as a failure quotes them.
  std::string text() const {
    std::string written;
    for (std::size_t i = 0; i < planes.size(); ++i) {
      const drawn_plane& p = planes[i];
      written += fmt::format("  {} ({:.17g}, {:.17g}, {:.17g}, {:.17g}) {}", i + 1, p.equation.x, p.equation.y,
                             p.equation.z, p.equation.w, p.kind);
      if (p.partial()) written += fmt::format(" between {} and {}", p.between[0] + 1, p.between[1] + 1);
      written += "\n";
    }
    for (const drawn_change& c : changes) {
      switch (c.what) {
        case drawn_change::kind::move:
          written += fmt::format("  then {} moved by {:.17g} m\n", c.plane + 1, c.step);
          break;
        case drawn_change::kind::removal:
          written += fmt::format("  then {} removed\n", c.plane + 1);
          break;
        case drawn_change::kind::regeneration:
          written += "  then a regeneration\n";
          break;
      }
    }
    return written;
  }
};

/// Layouts drawn at random inside a hull's box, of the kinds that ships have and that break subdivisions.
class layout_dice {
 public:
  layout_dice(unsigned seed, const vector_type0& low, const vector_type0& high, std::vector<vector_type0> corners)
      : random_(seed), low_(low), high_(high), corners_(std::move(corners)) {}

  double uniform(double a, double b) { return std::uniform_real_distribution(a, b)(random_); }
  int integer(int a, int b) { return std::uniform_int_distribution(a, b)(random_); }

  vector_type0 inner_point() {
    return vector_make(uniform(low_.x, high_.x), uniform(low_.y, high_.y), uniform(low_.z, high_.z));
  }

  vector_type0 direction() {
    std::normal_distribution normal;
    return vector_normalise(vector_make(normal(random_), normal(random_), normal(random_)));
  }

  /// A plane through the point, written at a random length between 0.05 and 20, in either sense.
  vector_type0 written(const vector_type0& normal, const vector_type0& point) {
    const double length = std::exp(uniform(std::log(0.05), std::log(20.0))) * (integer(0, 1) ? 1 : -1);
    const vector_type0 n = vector_scale(vector_normalise(normal), length);
    return vector_make(n.x, n.y, n.z, -vector_dot_product(n, point));
  }

  /// A normal turned from `normal` by `angle` about a random axis across it.
  vector_type0 turned(const vector_type0& normal, double angle) {
    const vector_type0 n = vector_normalise(normal);
    const vector_type0 across = vector_normalise(vector_cross_product(n, direction()));
    return vector_add(vector_scale(n, std::cos(angle)), vector_scale(across, std::sin(angle)));
  }

  vector_type0 some_normal() {
    switch (integer(0, 4)) {
      case 0:
      case 1:
      case 2: {
        vector_type0 n = vector_zero();
        n[integer(0, 2)] = 1;
        return n;
      }
      default:
        return direction();
    }
  }

  /// Between 3 and 12 planes, with some of: a nearly parallel pair, a parallel angled pair, three or four planes
  /// through one line or nearly, planes through corners of the hull, a partial deck between two bulkheads beside the
  /// full planes; then one to three moves, removals or regenerations.
  drawn_layout layout() {
    drawn_layout drawn;
    std::vector<drawn_plane>& planes = drawn.planes;
    const int count = integer(3, 12);
    while (static_cast<int>(planes.size()) < count) {
      switch (integer(0, 10)) {
        case 0: {  // nearly parallel to an earlier plane or a face of the box, through nearly the same place or not
          const vector_type0 base =
              planes.empty() ? some_normal() : unit_of(planes[integer(0, int(planes.size()) - 1)].equation);
          const vector_type0 at = planes.empty() ? inner_point() : point_on(planes.back().equation);
          const double angle = std::pow(10.0, uniform(std::log10(smallest_turn), -2));
          planes.push_back({written(base, at), "nearly parallel"});
          const vector_type0 near = integer(0, 1) ? at : vector_add(at, vector_scale(direction(), uniform(0, 1)));
          planes.push_back({written(turned(base, angle), near), "nearly parallel"});
          break;
        }
        case 1: {  // parallel angled planes from a micrometre to ten centimetres apart
          const vector_type0 n = direction();
          const vector_type0 at = inner_point();
          const double gap = std::pow(10.0, uniform(-6, -1));
          planes.push_back({written(n, at), "parallel"});
          planes.push_back({written(n, vector_add(at, vector_scale(n, gap))), "parallel"});
          break;
        }
        case 2:
        case 3: {  // three or four planes through one line along an axis or along none, or each a little beside it
          const vector_type0 at = inner_point();
          const bool axis = integer(0, 1) != 0;
          const vector_type0 along = axis ? some_normal() : direction();
          const bool beside = integer(0, 2) == 0;
          const char* kind = beside ? "beside a line" : axis ? "through a line" : "through an angled line";
          const int k = integer(3, 4);
          for (int i = 0; i < k; ++i) {
            const vector_type0 n = vector_cross_product(along, direction());
            const double off = beside ? std::pow(10.0, uniform(-6, -2)) : 0.0;
            planes.push_back({written(n, vector_add(at, vector_scale(vector_normalise(n), off))), kind});
          }
          break;
        }
        case 4: {  // through a vertex of the hull, or through three
          const auto pick = [&] { return corners_[static_cast<std::size_t>(integer(0, int(corners_.size()) - 1))]; };
          if (integer(0, 1)) {
            planes.push_back({written(some_normal(), pick()), "through a vertex"});
          } else {
            const vector_type0 a = pick();
            const vector_type0 b = pick();
            const vector_type0 c = pick();
            const vector_type0 n = vector_cross_product(vector_subtract(b, a), vector_subtract(c, a));
            if (vector_length(n) > 1e-3) planes.push_back({written(n, a), "through three vertices"});
          }
          break;
        }
        case 5: {  // a partial deck, level or a little tilted, between two bulkheads and the sides of the box
          const double length = high_.x - low_.x;
          const double height = high_.z - low_.z;
          const double aft = uniform(low_.x + 0.05 * length, low_.x + 0.5 * length);
          const double fore = aft + uniform(0.1 * length, 0.4 * length);
          const int first = static_cast<int>(planes.size());
          planes.push_back({written(vector_make(1, 0, 0), vector_make(aft, 0, 0)), "bulkhead of a partial deck"});
          planes.push_back({written(vector_make(1, 0, 0), vector_make(fore, 0, 0)), "bulkhead of a partial deck"});
          const vector_type0 up = vector_make(0, 0, 1);
          const vector_type0 n = integer(0, 1) ? up : turned(up, uniform(0, 0.02));
          const vector_type0 at =
              vector_make(uniform(aft, fore), 0, uniform(low_.z + 0.25 * height, high_.z - 0.25 * height));
          planes.push_back({written(n, at), "partial deck", {first, first + 1}});
          break;
        }
        default:
          planes.push_back({written(some_normal(), inner_point()), "single"});
          break;
      }
    }
    const int changes = integer(1, 3);
    for (int i = 0; i < changes; ++i) {
      const auto what = static_cast<drawn_change::kind>(integer(0, 2));
      const int plane = integer(0, static_cast<int>(planes.size()) - 1);
      drawn.changes.push_back({what, plane, uniform(-2, 2)});
    }
    return drawn;
  }

  static vector_type0 unit_of(const vector_type0& plane) {
    return vector_normalise(vector_make(plane.x, plane.y, plane.z));
  }

  /// A point of the plane inside the box, or the foot of the box's centre on it.
  vector_type0 point_on(const vector_type0& plane) {
    const vector_type0 centre = vector_scale(vector_add(low_, high_), 0.5);
    const double length = vector_length(plane);
    const double h = (vector_dot_product(plane, centre) + plane.w) / length;
    return vector_subtract(centre, vector_scale(plane, h / length));
  }

 private:
  std::mt19937 random_;
  vector_type0 low_;
  vector_type0 high_;
  std::vector<vector_type0> corners_;
};

/// The planes of the list that bound spaces wherever they cross the ship: the interior ones that were not put in as
/// partial planes, where they stand now.
std::vector<vector_type0> full_planes(const std::set<std::int32_t>& partial) {
  std::vector<vector_type0> planes;
  for (const auto& plane : FV_physical_plane_list) {
    if (FV_plane_position_kind(*plane) == plane_position::interior && !partial.contains(plane->ID))
      planes.push_back(FV_absolute_plane_equation(*plane));
  }
  return planes;
}

class SubdivisionExactness : public SubdivisionModel {
 protected:
  /// The planes refused so far.
  int refused = 0;

  /// Whether the ship's extent box is its hull.
  bool cells_within_hull = false;

  /// The IDs of the planes put in as partial planes, which bound spaces only within their contours.
  std::set<std::int32_t> partial_IDs;

  /// What is wrong with the leaves, if anything: each against the clip, their sum against the hull's volume, their
  /// solids' soundness, a solid wherever the cell holds hull, and every full plane dividing each leaf it crosses.
  std::string faults(const hull_clip& clip, double hull_volume) {
    std::string found;
    double sum = 0;
    const std::vector<vector_type0> full = full_planes(partial_IDs);
    std::vector<undivided_leaf> undivided;
    for (BSP_node_type* leaf : leaves()) {
      const hull_clip part = clip.within(half_spaces_of(*leaf));
      const double exact = part.volume_within({});
      planes_not_dividing(part, leaf, full, undivided);
      const solid_type* solid = leaf->space_solid.solid.get();
      // Within a box hull a cell is all hull; elsewhere the hull's integration takes its part.
      const double made = !solid              ? 0
                          : cells_within_hull ? solid_volume(solid)
                                              : volume_of(integ_prepare_solid(layout_hull(), *solid));
      sum += made;
      if (!solid && exact > 1e-9) {
        found += fmt::format("a leaf without a solid holds {:.12g} m³ of hull; ", exact);
        continue;
      }
      if (!(std::abs(made - exact) <= std::max(1e-9, 1e-9 * exact))) {
        found += fmt::format("a leaf holds {:.12g} m³ of hull (its solid {:.12g}), not {:.12g}; ", made,
                             solid ? solid_volume(solid) : 0.0, exact);
      }
      if (solid) {
        if (const auto defect = solid_defect(solid)) found += "a leaf is defective: " + *defect + "; ";
      }
    }
    if (!(std::abs(sum - hull_volume) <= 1e-9 * hull_volume)) {
      found += fmt::format("the leaves hold {:.12g} m³, not {:.12g}; ", sum, hull_volume);
    }
    return found + undivided_leaves(undivided, full);
  }

  /// The full planes of the layout that pass through a leaf without dividing it, with what they leave on each side.
  static std::string crossings_not_divided(const hull_clip& clip) {
    const std::vector<vector_type0> planes = interior_planes();
    std::string found;
    double held = 0;
    const std::vector<undivided_leaf> undivided = leaves_not_divided(clip, leaves(), planes);
    for (const undivided_leaf& u : undivided) held += u.below + u.above;
    if (!undivided.empty()) {
      const vector_type0& first = planes[undivided.front().plane];
      found =
          fmt::format("{} leaves ({:.6g} m³) crossed and not divided, the first by ({:.6g}, {:.6g}, {:.6g}, {:.6g})",
                      undivided.size(), held, first.x, first.y, first.z, first.w);
    }
    return found;
  }

  /// Puts the planes in one by one, then makes the changes, and checks the leaves after each step; the text of every
  /// fault, under `name`, with the layout.
  std::string run_layout(const std::string& name, const drawn_layout& layout, const hull_clip& clip,
                         double hull_volume) {
    start_layout();
    partial_IDs.clear();
    std::string report;
    const auto check = [&](const std::string& after) {
      if (const std::string f = faults(clip, hull_volume); !f.empty() && report.size() < 600) {
        report += name + " after " + after + ": " + f + "\n";
      }
    };
    // The planes that went in, by their places in the layout.
    std::map<int, FV_physical_plane_class*> made;
    for (std::size_t i = 0; i < layout.planes.size(); ++i) {
      const drawn_plane& p = layout.planes[i];
      // A plane that the subdivision cannot cut exactly is refused, with the reason.
      if (const auto refusal = FV_plane_too_near_another(p.equation)) {
        EXPECT_NE(refusal->find("cannot be cut exactly"), std::string::npos);
        ++refused;
        continue;
      }
      const auto place = static_cast<int>(i);
      if (p.partial()) {
        if (!made.contains(p.between[0]) || !made.contains(p.between[1])) continue;
        std::vector<FV_physical_plane_class*> ring{made[p.between[0]], nullptr, made[p.between[1]], nullptr};
        for (const auto& plane : FV_physical_plane_list) {
          if (FV_is_extreme(*plane) && std::abs(FV_absolute_plane_equation(*plane).y) == 1)
            ring[ring[1] ? 3 : 1] = plane.get();
        }
        made[place] = &insert_partial_plane(p.equation, ring);
        partial_IDs.insert(made[place]->ID);
      } else {
        made[place] = &insert_layout_plane(p.equation);
      }
      check("plane " + std::to_string(i + 1));
    }
    // The bulkheads of the partial decks that stand, which their decks' contours name.
    const auto bounds_a_deck = [&](int place) {
      return std::ranges::any_of(layout.planes, [&](const drawn_plane& p) {
        return p.partial() && (p.between[0] == place || p.between[1] == place) &&
               made.contains(static_cast<int>(&p - layout.planes.data()));
      });
    };
    for (const drawn_change& c : layout.changes) {
      const std::string change = std::to_string(c.plane + 1);
      switch (c.what) {
        case drawn_change::kind::move: {
          if (!made.contains(c.plane)) break;
          FV_physical_plane_class& plane = *made[c.plane];
          const vector_type0 e = FV_absolute_plane_equation(plane);
          // The move that would bring it to meet a plane at a slight angle within the ship is left out.
          const vector_type0 moved =
              vector_make(e.x, e.y, e.z, e.w - c.step * (vector_dominant_axis_negative(e) ? -1 : 1));
          if (FV_plane_position_kind(plane) == plane_position::interior && !FV_plane_too_near_another(moved)) {
            FV_set_plane_position(plane, plane_signed_offset(e) + c.step, false);
            check("a move of " + change);
            BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
            check("a move of " + change + " and a regeneration");
          }
          break;
        }
        case drawn_change::kind::removal: {
          if (!made.contains(c.plane) || bounds_a_deck(c.plane)) break;
          FV_physical_plane_class* plane = made[c.plane];
          if (FV_plane_position_kind(*plane) != plane_position::interior) break;
          const std::int32_t ID = plane->ID;
          FV_remove_physical_plane(FV_index_of_physical_plane(plane), true, true, false, [](std::string_view, int) {});
          if (!FV_physical_plane_with_ID(ID)) {
            made.erase(c.plane);
            partial_IDs.erase(ID);
          }
          check("a removal of " + change);
          BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
          check("a removal of " + change + " and a regeneration");
          break;
        }
        case drawn_change::kind::regeneration:
          BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
          check("a regeneration");
          break;
      }
    }
    return report.empty() ? "" : report + layout.text();
  }

  /// A layout drawn by the dice, against the clip after each step.
  std::string run(unsigned seed, const hull_clip& clip, double hull_volume, layout_dice& dice) {
    return run_layout("seed " + std::to_string(seed), dice.layout(), clip, hull_volume);
  }
};

/// The box hull of 100 x 10 x 10 m (10,000 m³), from x 0, y -5 and z 0, with its corners.
class BoxExactness : public SubdivisionExactness {
 protected:
  BoxExactness() {
    launch(box_frames(100, 5, 10));
    cells_within_hull = true;
  }

  static std::vector<vector_type0> corners() {
    std::vector<vector_type0> found;
    for (const double x : {0.0, 100.0})
      for (const double y : {-5.0, 5.0})
        for (const double z : {0.0, 10.0}) found.push_back(vector_make(x, y, z));
    return found;
  }

  std::string box_faults() { return faults(clip, 10000); }

  /// `count` random layouts from `first` on, each against the clip after every step.
  std::string layouts(unsigned first, unsigned count) {
    std::string report;
    for (unsigned seed = first; seed < first + count && report.size() < 4000; ++seed) {
      layout_dice dice(seed, vector_make(0, -5, 0), vector_make(100, 5, 10), corners());
      report += run(seed, clip, 10000, dice);
    }
    return report;
  }

  const hull_clip clip = hull_clip::of_box(vector_make(0, -5, 0), vector_make(100, 5, 10));
};

TEST_F(BoxExactness, APlaneWrittenAtAnyLengthInEitherSenseSplitsWhereItLies) {
  // x = 60, an angled plate of the benchmark's kind and a deck, each at lengths from a twentieth to twenty times unit.
  const double l = vector_length(vector_make(0.2, 1, 0.3));
  for (const vector_type0& plane :
       {vector_make(1, 0, 0, -60), vector_make(0.2 / l, 1 / l, 0.3 / l, -0.642 / l), vector_make(0, 0, 1, -7.25)}) {
    for (const double length : {2.0, -2.0, 0.05, -20.0, -1.0}) {
      SCOPED_TRACE(fmt::format("({}, {}, {}, {}) times {}", plane.x, plane.y, plane.z, plane.w, length));
      start_layout();
      FV_physical_plane_class& made =
          insert_layout_plane(vector_make(plane.x * length, plane.y * length, plane.z * length, plane.w * length));
      EXPECT_EQ(box_faults(), "");
      const vector_type0 held = FV_absolute_plane_equation(made);
      EXPECT_NEAR(vector_length(held), 1, 1e-15);
      EXPECT_NEAR(plane_signed_offset(held), plane_signed_offset(plane), 1e-12);
    }
  }
}

TEST_F(BoxExactness, AMoveOfAPlaneWrittenAtTwiceUnitLengthPutsItWhereItIsAsked) {
  start_layout();
  FV_physical_plane_class& bulkhead = insert_layout_plane(vector_make(2, 0, 0, -120));
  // As a file of before held it: the normal at twice its length.
  bulkhead.plane_definition.normal = vector_make(2, 0, 0, 0);
  bulkhead.plane_definition.distance.value = bulkhead.plane_definition.distance.resolved = -120;
  FV_set_plane_position(bulkhead, 70, false);
  EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(bulkhead)), 70, 1e-12);
  EXPECT_NEAR(vector_length(FV_absolute_plane_equation(bulkhead)), 1, 1e-15);
  EXPECT_EQ(box_faults(), "");
}

/// A layout of full planes, `a b c d` of any length as they were written, and a move of one of them by `by` m.
struct lone_move {
  const char* what;
  std::vector<vector_type0> planes;
  std::size_t moved;  ///< its place among `planes`
  double by;          ///< m
};

TEST_F(BoxExactness, AMovedPlaneStillDividesEverySpaceItCrossesAndLiesWhereTheMoveAsked) {
  // Each plane still divides every leaf it crosses after the move, where the planes now stand, and after a
  // regeneration; each leaf is its half-spaces' clip, and the moved plane lies where it was asked to.
  const vector_type0 angled = vector_make(0.023867765313047788, 0.39267374726342119, 0.49846957189400259,
                                          -1.7062513786109292);  // of length 0.635
  const double l = vector_length(vector_make(angled.x, angled.y, angled.z));
  const lone_move moves[] = {
      {"an angled plane alone, past a corner of the box", {angled}, 0, 1.3802209228171667},
      {"the same at unit length", {vector_scale(angled, 1 / l)}, 0, 1.3802209228171667},
      {"the same at twenty times unit length, back past the corner", {vector_scale(angled, -20 / l)}, 0, -2.2},
      {"the same, within the corners of the box", {angled}, 0, 0.3},
      {"a bulkhead at twice unit length, past another",
       {vector_make(1, 0, 0, -55), vector_make(2, 0, 0, -120)},
       1,
       -10},
      {"a deck at a twentieth of unit length, past another",
       {vector_make(0, 0, 0.05, -0.25), vector_make(0, 0, 1, -6)},
       0,
       2},
      {"a plane that touched a corner of the box only, into the box",
       {vector_make(-0.74662447230005402, 0.19845429667160749, 0.056251174714128056, 75.654718713363437)},
       0,
       -1.5893191273497069},
      {"a plane along y among two angled planes, within their faces",
       {vector_make(-1.2834403387502338e-07, -0.12987038413601754, 3.2531121378150022e-08, -0.031931949674041421),
        vector_make(1.8340155801198459, 0, 0, -64.558194608546344),
        vector_make(-0.34098146429911669, 0.85074507729715609, 0.65922715388044606, 5.1837626974402591)},
       0,
       1.2970415043110237},
      {"an angled plane among others, past their corners",
       {vector_make(-0.98323072703377934, -4.6742597345173014, 1.8632056178830305, 50.254307635229345),
        vector_make(0, 0, -6.7182401205030438, 12.215473994025047),
        vector_make(-6.4643729601038729, -7.708351393098047, -6.8486705160800154, 219.28619125274898)},
       0,
       -1.1291744235283132},
      {"a plane of three through nearly one line, past a corner of a face that meets it only along that line",
       {vector_make(-3.5867896529437768, -2.5346313975862662, -3.2140731720736739, 286.68067622473166),
        vector_make(-1.952049980763757, -8.0230616595854638, 0.45649588140591568, 156.93006319996377),
        vector_make(-0.99818224096327746, -3.1954741712200048, -0.067737956495656018, 80.122211566328318)},
       1,
       0.36517590489830853},
      {"the last of three planes beside one line, past a corner where the other two meet on a face of the box",
       {vector_make(-0.28134165696219504, 0.20836522720427195, -0.24811900831770706, 4.3331710615624273),
        vector_make(2.3125006703842024, -4.6244701465554501, 1.1355403110760218, -36.663263357886748),
        vector_make(0.040498720378096938, -0.089871655516384999, 0.017129034236236681, -0.64533520849591597)},
       2,
       0.24246334615387521},
      {"a deck past corners where angled planes meet on the sides of the box",
       {vector_make(-0.48888552158541021, -1.1474621585552913, -0.52986587960010911, 34.608418996446694),
        vector_make(0.3130217127560756, 0.118128379478334, -1.3791460047383517, -16.382814947008846),
        vector_make(-4.2485710337519667, 11.413312635847461, 7.6481922711192851, 276.38466805922394),
        vector_make(0.11946793423381057, -0.47767549852151586, -0.081758142906752526, -8.422343671954021),
        vector_make(0.9735165595364893, -1.7120757199251, -2.5206481600306203, -59.582191055417191),
        vector_make(0, 0, -0.89809725245409233, 7.2694881175995558)},
       5,
       0.15638973328766914},
      {"a plane past another on the top of the box, where a longitudinal plane's contour names both",
       {vector_make(-0.086740700106452115, -0.16587046097576713, -0.31162669012764393, 3.8574792831648894),
        vector_make(1.9424019618427451, 0.12619959803102901, 1.647747344513228, -28.267554559755915),
        vector_make(0.79845018829594638, -1.0317641138092919, -0.93252277154703167, 5.9308017990922881),
        vector_make(-0.174088110716792, 0.36571743843018556, 0, 2.9436127233489708),
        vector_make(0.10871987216917528, -0.23515210425060276, 0, -1.8571651549567774),
        vector_make(0, 0.76389345552197829, 0, -3.1457306828295142)},
       4,
       1.2741341489027493},
      {"a plane through three corners of the box, off them",
       {vector_make(0.0077888108221916934, 0.077888108221916913, -0.077888108221916913, 0.38944054110958426)},
       0,
       1.254936568706889},
      {"a plane of three through one line, off it within its range, into spaces that it only touched there",
       {vector_make(-0.019475681062086716, -0.12917922674920126, 0.03737084842733903, 1.2630528129025327),
        vector_make(-0.013645578558730501, -0.090509044646134684, 0.026183774852134838, 0.88496920512909982),
        vector_make(-0.0062232649657443396, -0.050646111492035399, 0, 0.4045395206881654),
        vector_make(-2.7955376811906101, 0.61972454974412639, -0, 90.947149599404625),
        vector_make(1.5045321616299172, 5.3303129560054865, -0, -70.946397740130919),
        vector_make(13.026875101123183, 6.797475098062697, -0, -461.42267181230068)},
       5,
       -0.8223639998945147},
      {"a plane past a parallel one 2.4 µm beside it, which its range did not see",
       {vector_make(-0.14071487056391468, 0.073511729182336394, -0.176628680979873, 11.858515175994887),
        vector_make(-1.5248174429593895, -2.3045533260625586, 1.9688772403913652, 27.570974559469189),
        vector_make(-0.19934293461650149, -0.30127962210736908, 0.25739590585842137, 3.6044187649894543)},
       1,
       0.81778043257968758},
      {"a plane of three through nearly one angled line, moved within its range across a slice that the third crosses",
       {vector_make(-2.9680642068574126, -2.2391624910318209, 2.1646137013778581, 180.9021077045978),
        vector_make(-16.997881236716985, 2.9937472109276544, 8.1003278121974702, 1028.3048299076186),
        vector_make(-3.7511736651637029, -2.4838351500579194, 2.6417243154477648, 228.4635892162201)},
       1,
       -0.085327059896225244},
      {"a plane through a corner of the box, off it within its range",
       {vector_make(0.02179479028358448, -0.1114780183426947, -0.087580398104203955, 0.31841388932856596)},
       0,
       -1.4315024350262529},
  };
  for (const lone_move& move : moves) {
    SCOPED_TRACE(move.what);
    start_layout();
    std::vector<FV_physical_plane_class*> made;
    for (const vector_type0& plane : move.planes) made.push_back(&insert_layout_plane(plane));
    ASSERT_EQ(box_faults(), "");
    ASSERT_TRUE(leaves_not_divided(clip, leaves(), interior_planes()).empty());
    FV_physical_plane_class& plane = *made[move.moved];
    const double to = plane_signed_offset(FV_absolute_plane_equation(plane)) + move.by;
    FV_set_plane_position(plane, to, false);
    EXPECT_NEAR(plane_signed_offset(FV_absolute_plane_equation(plane)), to, 1e-12);
    EXPECT_EQ(box_faults(), "") << "after the move";
    EXPECT_TRUE(leaves_not_divided(clip, leaves(), interior_planes()).empty()) << "after the move";
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
    EXPECT_EQ(box_faults(), "") << "after the regeneration";
    EXPECT_TRUE(leaves_not_divided(clip, leaves(), interior_planes()).empty()) << "after the regeneration";
  }
}

TEST_F(BoxExactness, PlanesAtASlightAngleToADeckKeepTheirWedgesAndRegenerateSound) {
  // A deck z = 5 and a plane that falls from 5.01 at the aft end, crossing the deck at x 10; then a bulkhead at
  // x 50 and a regeneration. The wedge between them holds 0.5 m³ aft and 40.5 m³ forward at a slope of 0.001.
  for (const double slope : {0.003, 0.001, 1e-4}) {
    SCOPED_TRACE(slope);
    start_layout();
    insert_layout_plane(vector_make(0, 0, 1, -5));
    insert_layout_plane(vector_make(slope, 0, 1, -(5 + 10 * slope)));
    EXPECT_EQ(box_faults(), "");
    insert_layout_plane(vector_make(1, 0, 0, -50));
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
    EXPECT_EQ(box_faults(), "");
  }
}

/// A plane through the whole box divides every space that it crosses, whatever planes lie beside it: planes that
/// nearly meet in one line, sheaves through one line just inside the end of the box, a plane whose lines on the faces
/// of the box run nearly square to its diagonal, a plane a hair off a side of the box, the benchmark's layout.
TEST_F(BoxExactness, AFullPlaneDividesEverySpaceThatItCrosses) {
  const std::vector<std::pair<std::string, std::vector<vector_type0>>> layouts{
      {"four of seven planes not far from one line",
       {vector_make(-0.2442539041991459, -0.9697113128573236, 0.0, 16.598155476795142),
        vector_make(0.3330462272274938, 0.9429104997450883, -0.0, -23.9672203282243),
        vector_make(0.39123657866421774, -0.6346859102497558, 0.6664140866199907, -15.752075057941987),
        vector_make(0.6953158072636656, -0.7187043398848215, 0.0, -59.49688631136006),
        vector_make(0.781924105085397, -0.6125038336008545, 0.11590404527305208, -3.7525661519034763),
        vector_make(0.9440991215037038, 0.3296617186995399, 0.0, -76.189262252311),
        vector_make(0.0, 0.0, 1.0, -1.0330617623094662)}},
      {"two sheaves through lines half a metre inside the aft end, and a deck",
       {vector_make(0.1, 1, 0.3, -0.85), vector_make(0, 1, 0.3, -0.8), vector_make(0.2, 1, 0.3, -0.9),
        vector_make(0.1, 1, 0.3, -1.05), vector_make(0, 1, 0.3, -1), vector_make(0.2, 1, 0.3, -1.1),
        vector_make(0, 0, 1, -6.5)}},
      // The ends of a long line nearly square to the diagonal of the box, on the angled plane, put in order along it.
      {"a deck, a longitudinal plane and a plane across both at 45 degrees",
       {vector_make(0, 4.4574202077292355, 0, 1.2446372453068208),
        vector_make(0, 0, -0.63307740546328939, 1.2841535955667343),
        vector_make(-0.082975348560280285, 0.0045446401706075047, -0.082191951768212299, 3.3073273757358717)}},
      // The bulkhead's contour runs along that plane's line a hair off the side of the box, where the face's runs too.
      {"a plane turned off a side of the box within a millimetre of it, and a bulkhead",
       {vector_make(-6.2906887703662609e-05, -2.3510529134119738, 0.00017173421407161427, -11.752977893745042),
        vector_make(0.091668716757489707, 0, 0, -5.6797025120643028)}},
      // The tidy after the last plane went in took from the third plane's contour its corner on the edge of the box
      // beside the plane a hair off the side, and the next insertion left it out of the spaces between them.
      {"a plane a few millimetres off a side of the box, and three planes nearly through one line across it",
       {vector_make(-2.6098050313522832e-06, 0.05320829936464417, -5.4221629537866405e-06, -0.26588389575688431),
        vector_make(-0.16422309814276734, 0, -0.15844089885567761, 9.5001014860400694),
        vector_make(0.1833753708807753, 0, -0.4875992736330938, -9.5870142176842883),
        vector_make(0.73134993649065805, -0, 0.11643705038563226, -41.40243767854578)}},
      // Its contour ran round the box only once fitted after it went in: it took the sections by the ring before,
      // and left one that it crosses undivided.
      {"two parallel planes 20 µm apart, a plane across both, and one beside the points where the three meet the top",
       {vector_make(-2.5874994571033141, -3.2496240273568762, 7.7976692870069417, 157.55616924842121),
        vector_make(-2.5762972584501092, -3.235555257679362, 7.7639104237363634, 156.87425332105053),
        vector_make(0.054862562154888411, -0.02368656758782588, -0.051729733363073835, -4.4748075942475962),
        vector_make(0.32455889384868175, 0.43045391586494364, 0.063177688171568089, -30.175873027376657)}},
      // The graph takes the plane for the side and joins the corners where the deck meets the two into one: the
      // contours of the bulkheads ran round the box only when those count as one.
      {"a longitudinal plane 55 µm inside a side of the box, a deck and two bulkheads",
       {vector_make(0, 1, 0, -4.999945), vector_make(0, 0, 1, -1.260961), vector_make(1, 0, 0, -31.227006),
        vector_make(1, 0, 0, -62.408869)}},
      {"the same with the bulkheads turned off the axes",
       {vector_make(0, 1, 0, -4.999945), vector_make(0, 0, 1, -1.260961), vector_make(1, 0.1, 0.05, -31.227006),
        vector_make(1, -0.2, 0.1, -62.408869)}},
      // The last plane passes 45 µm beside an edge of the box and meets it just outside: the graph's point there hung
      // off the ring of its edges along the faces, and the contour took the shortest way past the sheaf's line.
      {"three planes through one line along the ship, and a plane that passes a hair beside an edge of the box",
       {vector_make(-0, -16.035200057278914, 5.7831988068186853, 25.767963386436435),
        vector_make(-0, 0.014054012481818786, 0.064064594222646723, -0.4790333680953604),
        vector_make(-0, -0.73151477465335846, 1.3311032904059881, -5.8711339134585465),
        vector_make(-0.12865825344496251, -0.66790420324350952, 0.57190132929817372, 3.3395467647307218)}},
      // Cut by the first, the box keeps corners a rounding off its faces, and a clip that took those for beyond the
      // faces counted a part of a space twice.
      {"a plane through two opposite edges of the box, a bulkhead and a deck across both",
       {vector_make(0, -6.7954951694856058, 6.7954951694856058, -33.977475847428032),
        vector_make(12.285531773765204, -8.4390881544567105, -3.2416183493241459, -308.88527333311788),
        vector_make(0.080212366853480016, 0.057306885032724027, 0.43927478744895926, -6.2252881386808072)}},
      {"the benchmark's 100 planes", layout_planes(100)},
  };
  for (const auto& [name, planes] : layouts) {
    SCOPED_TRACE(name);
    start_layout();
    for (const vector_type0& plane : planes) insert_layout_plane(plane);
    EXPECT_EQ(FV_number_of_physical_planes(), 6 + static_cast<std::int32_t>(planes.size()));
    EXPECT_EQ(crossings_not_divided(clip), "");
    EXPECT_EQ(box_faults(), "");
  }
}

/// Moves on a layout of the benchmark's kind in a coarse mesh of its ship: what the tree holds after them against the
/// clip, against what regenerating without the record of the last regeneration gives, and against the layout built
/// afresh with the planes where they end up.
class PlaneMoves : public SubdivisionExactness {
 protected:
  PlaneMoves() { launch(mesh); }

  void TearDown() override {
    BSP_insertion_path_allowed = true;
    FV_retrace_only_past_corners = true;
    SubdivisionExactness::TearDown();
  }

  std::string mesh_faults() { return faults(clip, clip.volume_within({})); }

  /// The tree as `subdivision_record` writes it, each owner named by the place of its first leaf in the walk: layouts
  /// whose compartments came about in other ways compare by how their leaves are shared out.
  static std::string shared_out() {
    std::map<const CP_subcompartment_class*, int> first_leaf;
    std::string text;
    char number[64];
    BSP_for_each_node(BSP_tree_root.get(), [&](BSP_node_type& node) {
      if (!node.is_leaf()) {
        text += "P " + std::to_string(node.physical_plane ? node.physical_plane->ID : 0) + "\n";
        return;
      }
      const int owner =
          node.owner ? first_leaf.try_emplace(node.owner, static_cast<int>(first_leaf.size())).first->second : -1;
      const solid_type* solid = node.space_solid.solid.get();
      std::snprintf(number, sizeof number, "%a", solid ? solid_volume(solid) : 0.0);
      text += "L " + std::to_string(static_cast<int>(node.soort)) + " " + std::to_string(owner) + " " + number + "\n";
    });
    return text;
  }

  /// How many subcompartments of a derived shape hold another classification than one made afresh from their space.
  static int stale_classifications() {
    int stale = 0;
    CP_subcompartment_shape_type scratch;
    CP_for_each_subcompartment_of_all([&](CP_subcompartment_class& s) {
      if (!s.shape || !s.shape->is(CP_subcompartment_shape_types::shapetype_derived_from_physical_planes)) return;
      const BSP_node_type* leaf = BSP_leaf_containing_point(BSP_tree_root.get(), s);
      if (!leaf || !leaf->space_solid.solid) return;
      const CP_frustum_classification made = CP_classify_solid_aside(*leaf->space_solid.solid, scratch);
      const CP_subcompartment_shape_type& shape = *s.shape;
      bool same = shape.current_solid == &leaf->space_solid && shape.frustum_kind == made.frustum_kind &&
                  shape.number_of_point_pairs == made.number_of_point_pairs;
      for (std::size_t k = 0; same && k < made.pairs.size(); ++k) {
        for (int end = aft_end; end <= forward_end; ++end) {
          for (int axis = 0; axis < 3; ++axis) {
            same = same && shape.frustum_points[static_cast<std::int64_t>(k) + 1][end][axis].value ==
                               made.pairs[k][end][axis].value;
          }
        }
      }
      stale += same ? 0 : 1;
    });
    return stale;
  }

  /// The record after each of: the planes of the benchmark put in one by one, the move of the plane that `chosen`
  /// picks to `to` (m), a regeneration, and two planes more, each step also held to the clip.
  std::vector<std::string> records_of_a_move(
      int count, const std::function<std::pair<FV_physical_plane_class*, double>()>& chosen) {
    CP_last_compartment_ID = 0;
    CP_shape_name_counter = 0;
    start_layout();
    for (const vector_type0& plane : distinct_layout_planes(count)) insert_layout_plane(plane);
    std::vector<std::string> records;
    const auto record = [&](const char* after) {
      EXPECT_EQ(mesh_faults(), "") << "after " << after;
      records.push_back(subdivision_record());
    };
    const auto [plane, to] = chosen();
    const std::size_t before = BSP_regenerations_by_insertion;
    FV_set_plane_position(*plane, to, false);
    short_ways_in_moves += BSP_regenerations_by_insertion - before;
    record("the move");
    EXPECT_EQ(stale_classifications(), 0) << "after the move";
    BSP_regenerate(BSP_tree_root, FV_physical_plane_list, true, lost_space_repair::and_assign, false, nullptr);
    record("the regeneration");
    insert_layout_plane(vector_make(1, 0, 0, -31.3));
    insert_layout_plane(vector_make(0, 0, 1, -3.3));
    record("two planes more");
    return records;
  }

  /// How many of the regenerations that moves made built on the tree that the last one left.
  std::size_t short_ways_in_moves = 0;

  const facet_mesh mesh = sheer_ship::triangles(8, 3);
  const hull_clip clip = hull_clip::of_mesh(mesh);
};

/// The interior plane of the list, from its middle on, whose normal is `normal`, or the angled one when that is null.
FV_physical_plane_class& plane_along(const vector_type0& normal) {
  const std::size_t n = FV_physical_plane_list.size();
  for (std::size_t k = 0; k < n; ++k) {
    FV_physical_plane_class& plane = *FV_physical_plane_list[(n / 2 + k) % n];
    const vector_type0 e = FV_absolute_plane_equation(plane);
    const bool principal = std::abs(e.x) == 1 || std::abs(e.y) == 1 || std::abs(e.z) == 1;
    const bool wanted = vector_length(normal) == 0 ? !principal : std::abs(vector_dot_product(e, normal)) == 1;
    if (FV_plane_position_kind(plane) == plane_position::interior && wanted) return plane;
  }
  throw std::logic_error("no such plane");
}

double position_of(FV_physical_plane_class& plane) { return plane_signed_offset(FV_absolute_plane_equation(plane)); }

/// A move that a test names, its plane and where it goes chosen once the layout is built.
struct chosen_move {
  const char* what;
  std::function<std::pair<FV_physical_plane_class*, double>()> chosen;
};

/// A move of the plane that `plane_along` finds for `normal`, by `by` m, as the cases of a test name it.
struct move_along {
  const char* what;
  vector_type0 normal;
  double by;  ///< m
};

/// The move of the plane that `plane_along` finds for `normal` by `by` m from where it stands, chosen once the layout
/// is built.
std::function<std::pair<FV_physical_plane_class*, double>()> move_by(const vector_type0& normal, double by) {
  return [normal, by] {
    FV_physical_plane_class& p = plane_along(normal);
    return std::pair{&p, position_of(p) + by};
  };
}

/// The two bulkheads that stand nearest each other, aft one first.
std::pair<FV_physical_plane_class*, FV_physical_plane_class*> nearest_bulkheads() {
  std::vector<FV_physical_plane_class*> bulkheads;
  for (const auto& plane : FV_physical_plane_list) {
    if (FV_plane_position_kind(*plane) == plane_position::interior &&
        std::abs(FV_absolute_plane_equation(*plane).x) == 1)
      bulkheads.push_back(plane.get());
  }
  std::sort(bulkheads.begin(), bulkheads.end(),
            [](FV_physical_plane_class* a, FV_physical_plane_class* b) { return position_of(*a) < position_of(*b); });
  std::size_t nearest = 0;
  for (std::size_t i = 1; i + 1 < bulkheads.size(); ++i) {
    if (position_of(*bulkheads[i + 1]) - position_of(*bulkheads[i]) <
        position_of(*bulkheads[nearest + 1]) - position_of(*bulkheads[nearest]))
      nearest = i;
  }
  return {bulkheads[nearest], bulkheads[nearest + 1]};
}

TEST_F(PlaneMoves, AMoveAndTheRegenerationAfterItGiveWhatRegeneratingFromNothingGives) {
  // A bulkhead by a frame, a deck by 0.2 m and an angled plate by 0.1 m, within the planes around them, and moves
  // beyond them, which regenerate on the tree that the last regeneration left; each followed by a regeneration and
  // insertions, against the same steps with every regeneration made from nothing.
  const chosen_move moves[] = {
      {"a bulkhead by a frame", move_by(vector_make(1, 0, 0), 0.6)},
      {"a deck by 0.2 m", move_by(vector_make(0, 0, 1), 0.2)},
      {"an angled plate by 0.1 m", move_by(vector_zero(), 0.1)},
      {"a bulkhead onto the one nearest it",
       [] {
         const auto [aft, fore] = nearest_bulkheads();
         return std::pair{fore, position_of(*aft)};
       }},
      {"a bulkhead by 10 m, past others", move_by(vector_make(1, 0, 0), 10)},
      {"a deck by 1.5 m, past another", move_by(vector_make(0, 0, 1), -1.5)},
      {"an angled plate by 1 m", move_by(vector_zero(), 1)},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    BSP_insertion_path_allowed = false;
    const std::vector<std::string> from_nothing = records_of_a_move(30, move.chosen);
    BSP_insertion_path_allowed = true;
    const std::size_t before = BSP_regenerations_by_insertion;
    const std::vector<std::string> built_on = records_of_a_move(30, move.chosen);
    // The planes of the layout and those put in after the move went in by the short way.
    EXPECT_GE(BSP_regenerations_by_insertion, before + 30);
    ASSERT_EQ(built_on.size(), from_nothing.size());
    for (std::size_t k = 0; k < built_on.size(); ++k) EXPECT_EQ(built_on[k], from_nothing[k]) << "step " << k + 1;
  }
  // The four moves past the planes around them, at least, regenerated on the tree that the insertions left.
  EXPECT_GE(short_ways_in_moves, 4u);
}

TEST_F(PlaneMoves, ContoursLeftAsFittedWhereNoCornerWasPassedAreThoseThatTracingThemAgainGives) {
  // Moves past the planes around them, parallel to themselves: the contours that name the moved plane, left as the
  // regeneration fitted them where it passed no corner of theirs, against every one of them traced again.
  const chosen_move moves[] = {
      {"a bulkhead by 10 m", move_by(vector_make(1, 0, 0), 10)},
      {"a deck by 1.5 m", move_by(vector_make(0, 0, 1), -1.5)},
      {"an angled plate by 1 m", move_by(vector_zero(), 1)},
  };
  const std::size_t left_before = FV_contours_left_as_fitted;
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    FV_retrace_only_past_corners = false;
    const std::vector<std::string> all_traced = records_of_a_move(30, move.chosen);
    FV_retrace_only_past_corners = true;
    const std::vector<std::string> some_left = records_of_a_move(30, move.chosen);
    ASSERT_EQ(some_left.size(), all_traced.size());
    for (std::size_t k = 0; k < some_left.size(); ++k) EXPECT_EQ(some_left[k], all_traced[k]) << "step " << k + 1;
  }
  EXPECT_GT(FV_contours_left_as_fitted, left_before);
}

TEST_F(PlaneMoves, TwoBulkheadsMovedOntoOnePositionOrASlipApartGiveTheLayoutBuiltAfreshWithThemThere) {
  // The bulkheads nearest each other: the forward one onto the aft one, or to 10 µm forward of it; and then the aft
  // one onto the forward one where that now stands, or the forward one back where it was. Each against the clip and,
  // bit for bit, against the same planes put into a new layout one by one.
  enum class then : std::uint8_t { stay, aft_onto_forward, forward_back };
  std::size_t short_ways = 0;
  for (const double apart : {0.0, 1e-5}) {
    for (const then next : {then::stay, then::aft_onto_forward, then::forward_back}) {
      if (apart == 0 && next == then::aft_onto_forward) continue;
      SCOPED_TRACE(fmt::format("{} m apart, then {}", apart, static_cast<int>(next)));
      start_layout();
      for (const vector_type0& plane : distinct_layout_planes(30)) insert_layout_plane(plane);
      const auto [aft, fore] = nearest_bulkheads();
      const double was = position_of(*fore);
      const std::size_t before = BSP_regenerations_by_insertion;
      FV_set_plane_position(*fore, position_of(*aft) + apart, false);
      EXPECT_EQ(position_of(*fore), position_of(*aft) + apart);
      if (next == then::aft_onto_forward) FV_set_plane_position(*aft, position_of(*fore), false);
      if (next == then::forward_back) FV_set_plane_position(*fore, was, false);
      short_ways += BSP_regenerations_by_insertion - before;
      EXPECT_EQ(mesh_faults(), "");
      const std::string moved = shared_out();
      const std::vector<vector_type0> planes = interior_planes();
      start_layout();
      for (const vector_type0& plane : planes) insert_layout_plane(plane);
      EXPECT_EQ(mesh_faults(), "") << "built afresh";
      EXPECT_EQ(shared_out(), moved);
    }
  }
  // Every move past the planes around it regenerated on the tree that the last regeneration left: the bulkhead moved
  // back from the other, and the aft one moved 10 µm onto the forward one, on the tree of the move before them.
  EXPECT_EQ(short_ways, 7u);
}

TEST_F(PlaneMoves, AMoveWithinThePlanesAroundItLeavesTheFacesAndContoursThatMakingThemAllAgainGives) {
  // A move that stays within the planes around it, a bulkhead by a frame, a deck by 0.2 m and an angled plate by
  // 0.1 m or less, makes again only the faces below the moved plane's nodes and the
  // contours of the planes that reach them: every face and every contour made again must find them as they are, to
  // the bit, after the move there and after the move back.
  const move_along moves[] = {{"a bulkhead by a frame", vector_make(1, 0, 0), 0.6},
                              {"a deck by 0.2 m", vector_make(0, 0, 1), 0.2},
                              {"an angled plate by 0.1 m", vector_zero(), 0.1}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    start_layout();
    for (const vector_type0& plane : distinct_layout_planes(30)) insert_layout_plane(plane);
    FV_physical_plane_class& plane = plane_along(move.normal);
    const double was = position_of(plane);
    // Halfway to the nearest plane ahead, where that is nearer.
    const double room = plane_signed_offset(FV_plane_movement_range(plane).upper) - was;
    for (const double to : {was + std::min(move.by, room / 2), was}) {
      const plane_movement_range range = FV_plane_movement_range(plane);
      ASSERT_GT(to, plane_signed_offset(range.lower));
      ASSERT_LT(to, plane_signed_offset(range.upper));
      FV_set_plane_position(plane, to, false);
      ASSERT_EQ(position_of(plane), to);
      EXPECT_EQ(mesh_faults(), "");
      const std::string left = face_state() + contour_state();
      BSP_plane_intersection_graph(BSP_tree_root.get(), true);
      for (const auto& each : FV_physical_plane_list)
        FV_boundary_contours(BSP_tree_root.get(), true, true, true, each.get());
      EXPECT_EQ(face_state() + contour_state(), left) << "to " << to;
    }
  }
}

TEST_F(PlaneMoves, SplitsPutBackByAMoveThatRegeneratesKeepTheFacesThatMakingThemAllAgainGives) {
  // A move past the planes around it takes out every plane inserted after the moved one and puts most of their splits
  // back as they were, keeping their faces: each face must be what making every face again gives, after the move
  // there and after the move back, for a plane along an axis and for one along none.
  const move_along moves[] = {{"a bulkhead by 10 m", vector_make(1, 0, 0), 10},
                              {"a deck by 1.5 m", vector_make(0, 0, 1), -1.5},
                              {"an angled plate by 1 m", vector_zero(), 1}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.what);
    start_layout();
    for (const vector_type0& plane : distinct_layout_planes(30)) insert_layout_plane(plane);
    FV_physical_plane_class& plane = plane_along(move.normal);
    const double was = position_of(plane);
    for (const double to : {was + move.by, was}) {
      const std::size_t short_ways = BSP_regenerations_by_insertion;
      const std::size_t put_back = BSP_splits_put_back;
      FV_set_plane_position(plane, to, false);
      ASSERT_EQ(position_of(plane), to);
      ASSERT_GT(BSP_regenerations_by_insertion, short_ways) << "to " << to;
      ASSERT_GT(BSP_splits_put_back, put_back) << "to " << to;
      EXPECT_EQ(mesh_faults(), "");
      const std::string left = face_state();
      BSP_plane_intersection_graph(BSP_tree_root.get(), true);
      EXPECT_EQ(face_state(), left) << "to " << to;
    }
  }
}

/// Layouts of every kind, with equations of any length and either sense, and nearly parallel pairs.
class RandomBoxLayouts : public BoxExactness, public testing::WithParamInterface<unsigned> {};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr unsigned layouts_per_share = 10;
#else
constexpr unsigned layouts_per_share = 100;
#endif

TEST_P(RandomBoxLayouts, EveryLeafHoldsWhatItsHalfSpacesCutFromTheHull) {
  EXPECT_EQ(layouts(GetParam() * 1000, layouts_per_share), "");
}

INSTANTIATE_TEST_SUITE_P(Shares, RandomBoxLayouts, testing::Range(0U, 8U));

/// A coarse mesh of the benchmark's ship, with its volume and points, against the clip of its tetrahedra.
class MeshExactness : public SubdivisionExactness, public testing::WithParamInterface<unsigned> {
 protected:
  MeshExactness() { launch(mesh); }

  std::string layouts(unsigned first, unsigned count) {
    vector_type0 low = mesh.points.front();
    vector_type0 high = low;
    for (const vector_type0& p : mesh.points) {
      for (int axis = 0; axis < 3; ++axis) {
        low[axis] = std::min(low[axis], p[axis]);
        high[axis] = std::max(high[axis], p[axis]);
      }
    }
    const double volume = clip.volume_within({});
    std::string report;
    for (unsigned seed = first; seed < first + count && report.size() < 4000; ++seed) {
      layout_dice dice(seed, low, high, mesh.points);
      report += run(seed, clip, volume, dice);
    }
    return report;
  }

  const facet_mesh mesh = sheer_ship::triangles(8, 3);
  const hull_clip clip = hull_clip::of_mesh(mesh);
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr unsigned mesh_layouts_per_share = 4;
#else
constexpr unsigned mesh_layouts_per_share = 40;
#endif

TEST_P(MeshExactness, EveryLeafHoldsWhatItsHalfSpacesCutFromTheHull) {
  EXPECT_EQ(layouts(GetParam() * 1000, mesh_layouts_per_share), "");
}

INSTANTIATE_TEST_SUITE_P(Shares, MeshExactness, testing::Range(0U, 8U));

}  // namespace
}  // namespace sombrelk
