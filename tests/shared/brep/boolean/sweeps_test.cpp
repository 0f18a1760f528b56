// Many operations, each checked against something that needs no modeller: a count of cells, or an identity.

#include <bitset>
#include <numbers>

#include "brep/shapes/copy.hpp"
#include "tests/shared/brep/boolean/operations.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

constexpr int grid_size = 5;

/// A solid on the grid, and the cells that it ought to fill.
struct grid_solid {
  owned_solid solid;
  // Cell (x, y, z) has bit (x * 5 + y) * 5 + z and covers the unit cube from that corner upwards.
  std::bitset<grid_size * grid_size * grid_size> cells;

  bool fills(int x, int y, int z) const {
    // The range is tested before the bit is read, so that cells beyond the grid count as empty.
    return std::min({x, y, z}) >= 0 && std::max({x, y, z}) < grid_size && cells[(x * grid_size + y) * grid_size + z];
  }

  int exposed_sides() const {
    int sides = 0;
    // Each cell is compared with its next neighbour along every axis. Starting at -1 catches the
    // sides that face down to 0, and the last cell's neighbour beyond the grid catches the far
    // ones. A single filled cell gives 6.
    for (int x = -1; x < grid_size; ++x)
      for (int y = -1; y < grid_size; ++y)
        for (int z = -1; z < grid_size; ++z)
          for (const bool next : {fills(x + 1, y, z), fills(x, y + 1, z), fills(x, y, z + 1)})
            sides += next != fills(x, y, z);
    return sides;
  }
};

using interval = std::array<int, 2>;

grid_solid grid_box(interval x, interval y, interval z) {
  grid_solid made{box(vector_make(x[0], y[0], z[0]), vector_make(x[1], y[1], z[1]))};
  // Bounds must lie within 0 to grid_size, the lower one first, or the bits would not match the
  // box.
  for (int i = x[0]; i < x[1]; ++i)
    for (int j = y[0]; j < y[1]; ++j)
      for (int k = z[0]; k < z[1]; ++k) made.cells.set((i * grid_size + j) * grid_size + k);
  return made;
}

grid_solid random_box(dice& dice, int size = grid_size) {
  std::array<interval, 3> sides;
  for (interval& side : sides) {
    const int first = dice.below(size + 1);
    // Adding 1 to size steps, round a ring of size + 1 values, never comes back to the first, so
    // no box is flat. With size 5, first 4 and a draw of 3, this is 8 % 6 = 2, and the side runs
    // from 2 to 4.
    const int second = (first + 1 + dice.below(size)) % (size + 1);
    side = {std::min(first, second), std::max(first, second)};
  }
  return grid_box(sides[0], sides[1], sides[2]);
}

/// Intersections are rarer, for they soon leave nothing.
boolean_operatie_type random_operation(dice& dice) {
  return std::array{unite, unite, unite, subtract, subtract, intersect}[dice.below(6)];
}

/// Replaces `a` by the result, which must have the volume and the surface of its cells.
testing::AssertionResult apply(grid_solid& a, boolean_operatie_type op, const grid_solid& b, double tolerance = 1e-9) {
  setop_result result = SETOP(a.solid.get(), b.solid.get(), op);
  // Returns before anything is replaced, so the chain keeps its last good solid and cells.
  if (!result.ok) return testing::AssertionFailure() << "the operation fails";
  a.solid = std::move(result.solid);
  a.cells = op == unite ? a.cells | b.cells : op == intersect ? a.cells & b.cells : a.cells & ~b.cells;
  // When no cell is left the solid must be null; the message shows only if it is not.
  if (a.cells.none()) return testing::AssertionResult(!a.solid) << "something is left";
  // The area catches what the volume cannot, such as a wall left between two joined boxes.
  if (const double area = surface_area(a.solid.get()); std::abs(area - a.exposed_sides()) > tolerance)
    return testing::AssertionFailure() << "the area is " << area << ", not " << a.exposed_sides();
  return is_valid_with_volume(a.solid, static_cast<double>(a.cells.count()), tolerance);
}

class BooleanSweep : public brep_test {
  scoped_worker_limit alone_{1};
};

TEST_F(BooleanSweep, TwoBoxesInEveryRelativePositionHaveTheExactVolumeAndArea) {
  // Along one axis two intervals can be apart, touch, overlap, share their start, lie one within
  // the other, or share their end. Each of the six is also taken the other way round, and with
  // equality that makes 13.
  const std::vector<std::array<interval, 2>> one_way{{{{0, 1}, {2, 3}}}, {{{0, 1}, {1, 3}}}, {{{0, 2}, {1, 4}}},
                                                     {{{0, 1}, {0, 3}}}, {{{1, 2}, {0, 4}}}, {{{2, 3}, {0, 3}}}};
  std::vector<std::array<interval, 2>> relations{{{{0, 2}, {0, 2}}}};
  for (const auto& [first, second] : one_way) relations.insert(relations.end(), {{first, second}, {second, first}});
  ASSERT_EQ(relations.size(), 13);

  for (int position = 0; position < 13 * 13 * 13; ++position) {
    // The position is read as three digits in base 13: 200 gives 1, 2 and 5, for 1 * 169 + 2 * 13
    // + 5 = 200.
    const auto &x = relations[position / 169], &y = relations[position / 13 % 13], &z = relations[position % 13];
    for (const auto op : {unite, intersect, subtract}) {
      // Built anew for each operation, because apply replaces its first operand.
      grid_solid a = grid_box(x[0], y[0], z[0]);
      ASSERT_TRUE(apply(a, op, grid_box(x[1], y[1], z[1]), 1e-12)) << position << ", operation " << int(op);
    }
  }
}

TEST_F(BooleanSweep, ChainsOfFiveBoxesFillTheRightCells) {
  for (unsigned seed = 0; seed < 2000; ++seed) {
    dice dice(seed);
    grid_solid chain = random_box(dice);
    for (int step = 1; step < 5; ++step) {
      // Drawn in a statement of its own: as arguments of one call, the box and the operation could
      // be drawn in either order, and a seed would not give the same chain everywhere. The chain
      // may be empty by now, which the operation must accept.
      const grid_solid next = random_box(dice);
      ASSERT_TRUE(apply(chain, random_operation(dice), next)) << "seed " << seed << ", step " << step;
    }
  }
}

/// On a small grid both operands soon touch themselves along edges and at corners.
TEST_F(BooleanSweep, ResultsCombineWithEachOtherInAnyAttitude) {
  for (unsigned seed = 0; seed < 100; ++seed) {
    dice dice(seed);
    // All boxes of a seed turn by the same angles, so they still share one grid, and the counts of
    // cells and sides still hold.
    const std::array angles{dice.between(0, 6), dice.between(0, 3), dice.between(0, 6)};
    std::vector<grid_solid> solids;
    for (int i = 0; i < 16; ++i)
      rotate(solids.emplace_back(random_box(dice, 3)).solid.get(), angles[0], angles[1], angles[2]);
    // Combines neighbours in pairs, then the results in pairs: 8, 4, 2 and 1 operations for 16
    // boxes. Each result stays at the lower index, so later rounds combine solids that are both
    // results.
    for (size_t apart = 1; apart < solids.size(); apart *= 2)
      for (size_t i = 0; i < solids.size(); i += 2 * apart)
        ASSERT_TRUE(apply(solids[i], dice.below(3) ? unite : subtract, solids[i + apart])) << "seed " << seed;
  }
}

TEST_F(BooleanSweep, BoxesThatAreOffByRoundingCombineAsIfTheyWereNot) {
  for (unsigned seed = 0; seed < 200; ++seed) {
    dice dice(seed);
    // The exponent is drawn evenly, so tiny and larger errors, from 1e-10 to about 3e-6, are
    // equally well covered.
    const double noise = std::pow(10, dice.between(-10, -5.5));
    const auto noisy_box = [&] {
      grid_solid made = random_box(dice, 3);
      rotate(made.solid.get(), noise * dice.between(0, 1), noise, -noise);
      return made;
    };
    grid_solid chain = noisy_box();
    for (int step = 1; step < 5; ++step) {
      const grid_solid next = noisy_box();
      // The boxes are slightly turned, so their volume and area match the cells only roughly,
      // hence the wide tolerance.
      ASSERT_TRUE(apply(chain, random_operation(dice), next, 1e-3)) << "seed " << seed << ", step " << step;
    }
  }
}

/// Checks that union, intersection and difference add up, and gives the union.
owned_solid expect_volumes_add_up(const owned_solid& a, const owned_solid& b, double tolerance) {
  // An operation may change its operands, as rounding does, so each one gets fresh copies and all
  // three start from the same solids.
  const auto result_of = [&](auto op) { return combined(copy_solid(a.get()), op, copy_solid(b.get())); };
  owned_solid both = result_of(unite);
  const double common = solid_volume(result_of(intersect).get());
  // What is common is counted in both operands, so it is taken off once.
  EXPECT_TRUE(is_valid_with_volume(both, solid_volume(a.get()) + solid_volume(b.get()) - common, tolerance));
  EXPECT_NEAR(solid_volume(result_of(subtract).get()), solid_volume(a.get()) - common, tolerance);
  return both;
}

TEST_F(BooleanSweep, TheVolumesOfRotatedBoxesAndPrismsAddUp) {
  for (unsigned seed = 0; seed < 150; ++seed) {
    SCOPED_TRACE(seed);
    dice dice(seed);
    const auto random_solid = [&] {
      // The corners go round the origin at equal angles with random distances, so the outline may
      // have hollows but never crosses itself. It is drawn even when another kind of solid is
      // chosen.
      outline star;
      for (int corners = 3 + dice.below(6), i = 0; i < corners; ++i) {
        const double angle = 2 * std::numbers::pi * i / corners, radius = dice.between(0.5, 2);
        star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
      }
      // One solid in four is a box, one is a prism with a hole, and two are prisms on the star.
      const int kind = dice.below(4);
      owned_solid solid = kind == 0   ? box({-1, -0.5, -0.7}, {dice.between(0, 2), 1, 1})
                          : kind == 1 ? prism(rectangle(-1, -1, 2, 1), 2, {rectangle(0, -0.5, 1, 0.5)})
                                      : prism(star, dice.between(1, 2));
      const std::array angles{dice.between(0, 6), dice.between(0, 3), dice.between(0, 6)};
      rotate(solid.get(), angles[0], angles[1], angles[2]);
      return solid;
    };
    const owned_solid a = random_solid();
    // Now and then two edges pass within 0.1 mm, and are snapped together.
    expect_volumes_add_up(a, random_solid(), 1e-4);
  }
}

/// With their corners on a small grid, slanting faces and edges meet in every way.
TEST_F(BooleanSweep, TheVolumesOfTetrahedraInContactAddUp) {
  for (unsigned seed = 0; seed < 100; ++seed) {
    SCOPED_TRACE(seed);
    dice dice(seed);
    const auto tetrahedron = [&] {
      for (;;) {
        std::array<vector_type0, 4> p;
        for (vector_type0& point : p) point = {1.0 * dice.below(3), 1.0 * dice.below(3), 1.0 * dice.below(3), 1};
        const vector_type0 base = vector_cross_product(vector_subtract(p[1], p[0]), vector_subtract(p[2], p[0]));
        // Tries again until the fourth corner lies strictly on the positive side of the first
        // three, which rules out flat solids and those that would come out inverted. The
        // coordinates are small whole numbers, so the test is exact.
        if (vector_dot_product(base, vector_subtract(p[3], p[0])) > 0)
          return make_hexahedron_solid({p[0], p[3], p[2], p[3], p[1], p[3], p[2], p[3]});
      }
    };
    owned_solid heap = tetrahedron();
    // The union becomes the next operand, so later tetrahedra meet a body that may already have
    // hollows and touch itself.
    for (int step = 0; step < 3; ++step) heap = expect_volumes_add_up(heap, tetrahedron(), 1e-9);
  }
}

}  // namespace
}  // namespace sombrelk
