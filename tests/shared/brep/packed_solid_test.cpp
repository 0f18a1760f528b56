#include "brep/shapes/packed_solid.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "brep/cuts/split.hpp"
#include "brep/euler/detail/lines.hpp"
#include "brep/euler/edits.hpp"
#include "brep/geometry/detail/spheres.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/shapes/copy.hpp"
#include "solids.hpp"

namespace sombrelk {
namespace {

using PackedSolid = brep_test;

std::string bits(const vector_type0& p) {
  char text[160];
  std::snprintf(text, sizeof text, "%a %a %a %a", p.x, p.y, p.z, p.w);
  return text;
}

std::string sphere_text(const space_type* sphere) {
  return sphere ? bits(sphere->centre) + " r " + bits(vector_make(sphere->radius, 0, 0, 0)) : "-";
}

/// Everything of a solid that a reader may see, in the order of its lists and rings, records named by their places
/// there. With `numbers`, each identity number is given as its distance from the solid's first of that kind.
std::string layout_of(const solid_type* solid, bool numbers) {
  std::unordered_map<const vertex_type*, int> vertex_place;
  std::unordered_map<const halfedge_type*, int> halfedge_place;
  std::unordered_map<const edge_type*, int> edge_place;
  for (const vertex_type* v : vertices_of(solid)) vertex_place.emplace(v, static_cast<int>(vertex_place.size()));
  for (const edge_type* e : edges_of(solid)) edge_place.emplace(e, static_cast<int>(edge_place.size()));
  for (const face_type* f : faces_of(solid))
    for (const loop_type* l : loops_of(f))
      for (const halfedge_type* h : halfedges_of(l)) halfedge_place.emplace(h, static_cast<int>(halfedge_place.size()));
  const auto place = [](const auto& places, const auto* record) {
    return record ? std::to_string(places.at(record)) : std::string("none");
  };
  std::ostringstream text;
  text << "solid '" << solid->name << "' properties " << solid->properties << " serial " << solid->serial << " kind "
       << static_cast<int>(solid->kind) << " rounding " << static_cast<int>(solid->rounding_method) << " planes "
       << static_cast<int>(solid->face_equation_mode) << " list " << static_cast<int>(solid->list) << " aux "
       << solid->aux_int << " references " << solid->aux_ref_1() << ' ' << solid->aux_ref_2() << ' '
       << solid->aux_ref_3() << " sphere " << sphere_text(solid->sphere.get()) << '\n';
  const int first_vertex = solid->vertices ? solid->vertices->number : 0;
  const int first_face = solid->faces ? solid->faces->number : 0;
  for (const vertex_type* v : vertices_of(solid)) {
    text << "v " << bits(v->point) << " flags " << v->side_flags << " tag " << v->tag() << " from "
         << place(halfedge_place, v->halfedge);
    if (numbers) text << " number " << v->number - first_vertex;
    text << '\n';
  }
  for (const face_type* f : faces_of(solid)) {
    text << "f class " << f->face_klasse << " serial " << f->solid_serial << " state " << f->state_code << " active "
         << f->active << " aux " << f->aux_ref_1() << " plane " << (f->plane() ? bits(*f->plane()) : "-") << " sphere "
         << sphere_text(f->sphere());
    if (numbers) text << " number " << f->number - first_face;
    text << '\n';
    for (const loop_type* l : loops_of(f)) {
      text << (l == f->outer_loop() ? "  outer" : "  inner");
      for (const halfedge_type* h : halfedges_of(l)) {
        text << ' ' << place(vertex_place, h->vertex) << '/' << place(edge_place, h->edge)
             << (h->edge && h->edge->he1 == h ? "+" : "");
      }
      text << '\n';
    }
  }
  for (const edge_type* e : edges_of(solid)) {
    text << "e " << place(halfedge_place, e->he1) << ' ' << place(halfedge_place, e->he2) << " sphere "
         << sphere_text(e->sphere()) << '\n';
  }
  return text.str();
}

/// The part above a slanted cut through the castle, whose caps carry a class and whose vertices their sides.
owned_solid castle_top() {
  owned_solid solid = castle();
  split_parts parts = split_solid_by_plane(solid, vector_make(0.1, 0.2, 1, -1.7), {.cap_klasse = 77});
  return std::move(parts.positive);
}

/// A box whose faces and edges keep their planes and spheres, with a name, properties, a reference of its holder's and
/// tagged vertices.
owned_solid marked_box() {
  owned_solid solid = box({-1, 2, 3}, {4, 5, 6.5});
  set_face_equation_mode(solid.get(), gewenste_face_equation_type::cached);
  update_bounding_spheres(solid.get(), sphere_action::make, {.faces = true, .edges = true, .solid = true});
  solid->name = "a box whose name is longer than a short string";
  solid->properties = convex_property;
  solid->aux_int = 3;
  static int holder = 0;
  solid->extras().aux_ref_2 = &holder;
  intptr_t tag = 0;
  for (vertex_type* v : vertices_of(solid.get())) v->set_tag(++tag);
  for (face_type* f : faces_of(solid.get())) f->state_code = static_cast<uint32_t>(f->number % 5);
  return solid;
}

/// A prism of so many sides that its places take four bytes in the block.
owned_solid many_sided_prism() {
  constexpr int sides = 11000;
  outline profile;
  for (int i = 0; i < sides; ++i) {
    const double angle = 2 * std::numbers::pi * i / sides;
    profile.push_back({std::cos(angle), std::sin(angle)});
  }
  return prism(profile, 1);
}

/// A box with one point whose w is not 1, which the block then keeps for every point.
owned_solid box_with_a_weight() {
  owned_solid solid = unit_box();
  solid->vertices->point.w = 0.5;
  return solid;
}

struct fixture {
  const char* name;
  std::function<owned_solid()> make;
};

const fixture fixtures[] = {
    {"castle", castle},
    {"castle cut", castle_top},
    {"box with planes and spheres", marked_box},
    {"tube", tube},
    {"prism of 11,000 sides", many_sided_prism},
    {"box with a weight", box_with_a_weight},
    {"cavity",
     [] {
       return together(box({0, 0, 0}, {3, 3, 3}), box({2, 1, 1}, {1, 2, 2}));
     }},
};

TEST_F(PackedSolid, GivesTheSolidBackRecordForRecordAndWhatCloningWouldMakeOfIt) {
  for (const fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const owned_solid solid = f.make();
    ASSERT_TRUE(is_valid(solid));
    const std::optional<packed_solid> packed = packed_solid::pack(*solid);
    ASSERT_TRUE(packed);

    const owned_solid again = packed->unpack();
    EXPECT_TRUE(is_valid(again));
    EXPECT_EQ(layout_of(again.get(), false), layout_of(solid.get(), false));
    EXPECT_NE(again->number, solid->number);

    const owned_solid clone = clone_solid(solid.get());
    const owned_solid unpacked_clone = packed->unpack_as_clone();
    EXPECT_EQ(layout_of(unpacked_clone.get(), true), layout_of(clone.get(), true));
    // The clone's lists run the other way, so it is not the solid.
    EXPECT_NE(layout_of(clone.get(), false), layout_of(solid.get(), false));

    ASSERT_EQ(packed->vertex_count(), vertices_of(solid.get()).count());
    int i = 0;
    for (const vertex_type* v : vertices_of(solid.get())) EXPECT_EQ(bits(packed->point(i++)), bits(v->point));
  }
}

// A holder that would let an unpacked solid go unread draws its numbers instead: every counter moves on as far as
// unpacking moves it, and no record is made.
TEST_F(PackedSolid, DrawsTheNumbersThatUnpackingDrawsAndMakesNothing) {
  const auto counters = [] {
    return std::array{numbering.solids.load(), numbering.faces.load(),  numbering.vertices.load(),
                      numbering.lines.load(),  numbering.chains.load(), solid_serial_counter().load()};
  };
  for (const fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const owned_solid solid = f.make();
    const std::optional<packed_solid> packed = packed_solid::pack(*solid);
    ASSERT_TRUE(packed);
    const auto before = counters();
    const std::int64_t records = records_in_use;
    packed->draw_unpacked_numbers();
    EXPECT_EQ(records_in_use, records);
    const auto drawn = counters();
    { const owned_solid again = packed->unpack(); }
    const auto unpacked = counters();
    for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(drawn[k] - before[k], unpacked[k] - drawn[k]) << k;
  }
}

// A holder that kept a solid that an unpack gave, rather than let it go and unpack the block again, has it numbered
// and listed as that unpack would number and list the solid it made: on this thread, and where the numbers are
// deferred and committed later.
TEST_F(PackedSolid, NumbersAKeptSolidAsUnpackingItAgainWould) {
  const auto counters = [] {
    return std::array{numbering.solids.load(), numbering.faces.load(), numbering.vertices.load(),
                      solid_serial_counter().load()};
  };
  // The solid's number, its faces' and its vertices' in the order of their lists, from where the counters stood; then
  // its place in its list.
  const auto numbers_of = [](const solid_type& solid, const auto& from) {
    std::vector<std::int64_t> numbers{solid.number - from[0]};
    for (const face_type* f : faces_of(&solid)) numbers.push_back(f->number - from[1]);
    for (const vertex_type* v : vertices_of(&solid)) numbers.push_back(v->number - from[2]);
    numbers.push_back(position_in_solid_list(&solid));
    return numbers;
  };
  for (const bool deferred : {false, true}) {
    for (const fixture& f : fixtures) {
      SCOPED_TRACE(f.name + std::string(deferred ? ", deferred" : ""));
      const owned_solid solid = f.make();
      const std::optional<packed_solid> packed = packed_solid::pack(*solid);
      ASSERT_TRUE(packed);
      const owned_solid kept = packed->unpack();
      const auto before = counters();
      const owned_solid fresh = packed->unpack();
      const auto unpacked = counters();
      const std::vector<std::int64_t> wanted = numbers_of(*fresh, before);
      // Made after it, the fresh one stands before the kept one, which moves to the head.
      if (deferred) {
        std::array<deferred_numbers, 1> numbers;
        {
          const numbering_deferred deferral(numbers[0]);
          packed->renumber_as_unpacked(*kept);
        }
        deferred_numbers::commit_in_order(numbers);
      } else {
        packed->renumber_as_unpacked(*kept);
      }
      const auto renumbered = counters();
      EXPECT_EQ(numbers_of(*kept, unpacked), wanted);
      EXPECT_EQ(position_in_solid_list(fresh.get()), 1);
      for (std::size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(renumbered[k] - unpacked[k], unpacked[k] - before[k]) << k;
      EXPECT_EQ(layout_of(kept.get(), true), layout_of(fresh.get(), true));
    }
  }
}

TEST_F(PackedSolid, TakesAFractionOfTheRecordsMemory) {
  const owned_solid solid = castle_top();
  const std::optional<packed_solid> packed = packed_solid::pack(*solid);
  ASSERT_TRUE(packed);
  // Each vertex, edge, half-edge, loop and face takes a slot of its size, 32 to 72 bytes.
  const std::size_t records = vertices_of(solid.get()).count() * sizeof(vertex_type) +
                              edges_of(solid.get()).count() * sizeof(edge_type) +
                              faces_of(solid.get()).count() * (sizeof(face_type) + sizeof(loop_type)) +
                              2 * edges_of(solid.get()).count() * sizeof(halfedge_type);
  EXPECT_LT(packed->size() * 3, records);
}

TEST_F(PackedSolid, RefusesASolidWithLines) {
  const owned_solid solid = unit_box();
  new_line(solid.get(), "WL", vlak_type::waterline, 0.5);
  EXPECT_FALSE(packed_solid::pack(*solid));
}

using SolidsDeletedTogether = brep_test;

// Lists of very unequal lengths, inner loops, two shells, lines and nulls among them, over more than one group.
TEST_F(SolidsDeletedTogether, ReleaseEachRecordOnceAndLeaveTheirLists) {
  const std::int64_t records = records_in_use;
  std::vector<solid_type*> solids;
  for (const fixture& f : fixtures) solids.push_back(f.make().release());
  owned_solid lined = castle();
  new_line(lined.get(), "WL", vlak_type::waterline, 0.5);
  new_line(lined.get(), "WL 2", vlak_type::waterline, 1.5);
  solids.insert(solids.begin() + 2, lined.release());
  solids.insert(solids.begin() + 4, nullptr);
  solids.push_back(nullptr);
  std::vector<std::int32_t> numbers;
  for (const solid_type* solid : solids)
    if (solid) numbers.push_back(solid->number);
  delete_solids_together(solids);
  EXPECT_EQ(records_in_use, records);
  for (const solid_type* solid : solids) EXPECT_EQ(solid, nullptr);
  for (const std::int32_t number : numbers) EXPECT_EQ(find_solid_by_number(number), nullptr) << number;
}

}  // namespace
}  // namespace sombrelk
