#include <algorithm>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "brep/cuts/section.hpp"
#include "brep/cuts/split.hpp"
#include "brep/model/deferred_numbering.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/shapes/copy.hpp"
#include "solids.hpp"

namespace sombrelk {
namespace {

template <class Work>
void on_four_threads(Work work) {
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back(work, i);
}

TEST(SolidsOnThreads, AreMadeSplitAndDeletedIndependently) {
  on_four_threads([](int thread) {
    for (int round = 0; round < 100; ++round) {
      const owned_solid original = box({0, 0, 0}, {2, 1, thread + 1.0});
      owned_solid copy = copy_solid(original.get());
      EXPECT_TRUE(is_valid_with_volume(split_solid_by_plane(copy, {1, 0, 0, -1}).positive, thread + 1));
    }
    EXPECT_EQ(records_in_use, 0);
  });
}

TEST(SolidsOnThreads, TagVerticesOfTheirOwnAndReadThemBack) {
  on_four_threads([](int thread) {
    for (int round = 0; round < 100; ++round) {
      const owned_solid solid = box({0, 0, 0}, {1, 1, 1});
      const intptr_t first = 1000 * (thread + 1);
      intptr_t tag = first;
      for (vertex_type* vertex : vertices_of(solid.get())) vertex->set_tag(++tag);
      solid->vertices->set_tag(0);  // the first in the list gives its tag up
      tag = first;
      for (const vertex_type* vertex : vertices_of(solid.get())) {
        ++tag;
        EXPECT_EQ(vertex->tag(), vertex == solid->vertices ? 0 : tag);
      }
    }
    EXPECT_EQ(records_in_use, 0);
  });
}

TEST(SolidsOnThreads, OneSolidIsSectionedByAllAtOnce) {
  const owned_solid pipe = tube();
  pipe->face_equation_mode = gewenste_face_equation_type::cached;
  const auto before = description(pipe.get());
  on_four_threads([&](int thread) {
    for (int round = 0; round < 50; ++round) {
      const vector_type0 plane{0, 0, 1, -0.5 * thread};
      EXPECT_NEAR(doorsnedes_area_centroid(section_solid_by_plane(pipe.get(), plane), vector_zero()).area, 8, 1e-12);
      EXPECT_EQ(section_solid_by_plane(pipe.get(), plane, section_mode::projection).size(), 1);
    }
  });
  EXPECT_EQ(description(pipe.get()), before);
}

/// The numbers of a solid and of its faces and vertices, counted from where the counters stood at `start`, with its
/// serial and those that its faces came from (counted so too when they are new), and its place in its list.
std::vector<int64_t> numbers_of(const solid_type* solid, const number_counters& start, int32_t first_serial) {
  const auto serial = [first_serial](int32_t s) { return s >= first_serial ? s - first_serial : -s - 1; };
  std::vector<int64_t> numbers{solid->number - start.solids, serial(solid->serial), position_in_solid_list(solid)};
  for (const face_type* face : faces_of(solid)) {
    numbers.push_back(face->number - start.faces);
    numbers.push_back(serial(face->solid_serial));
  }
  for (const vertex_type* vertex : vertices_of(solid)) numbers.push_back(vertex->number - start.vertices);
  return numbers;
}

TEST(SolidsOnThreads, CutsSideBySideAreNumberedAsCutsInTurn) {
  // Some cuts make no part, some give the solid back whole, and a tube's cap holds a hole.
  std::vector<owned_solid> originals;
  originals.push_back(box({0, 0, 0}, {2, 1, 1}));
  originals.push_back(tube());
  originals.push_back(prism({{0, 0}, {2, 1}, {4, 0}, {4, 3}, {3, 1}, {2, 3}, {1, 1}, {0, 3}, {0, 1}}, 1));
  constexpr int cuts = 24;
  const auto plane_of = [](int i) { return vector_type0{1, 0.1 * (i % 5), 0, -0.25 * (i % 7)}; };
  const auto cut = [&](int i) {
    owned_solid copy = clone_solid(originals[static_cast<std::size_t>(i) % originals.size()].get());
    return split_solid_by_plane(copy, plane_of(i));
  };
  // The numbers of every part in the order of the cuts, and the parts, which hold their places in the list. Given as
  // they end, each cut's numbers are given while later cuts are still being made; one cut is never told of, as when a
  // failure stops it, and its numbers and those after it are drawn when the solids are linked. Given by their drawers,
  // each thread gives the cuts whose numbers its telling drew, and those tellings draw each cut before the untold one
  // once.
  enum class made { in_turn, committed_each, committed_together, given_as_they_end, given_by_their_drawers };
  constexpr int untold = 9;
  const auto record = [&](made how) {
    const number_counters start{numbering.solids.load(), numbering.faces.load(), numbering.vertices.load(),
                                numbering.lines.load(), numbering.chains.load()};
    const int32_t first_serial = solid_serial_counter();
    std::vector<split_parts> parts(cuts);
    if (how != made::in_turn) {
      EXPECT_TRUE(cuts_can_be_deferred());
      std::vector<deferred_numbers> numbers(cuts);
      numbers_drawn_in_order drawn(numbers, numbers_drawn_in_order::pieces_to_end{});
      std::mutex drawn_lock;
      std::vector<int> times_drawn(cuts);
      // Each thread takes its cuts from the last, so that they run in no order of theirs.
      on_four_threads([&](int thread) {
        for (int i = cuts - 1 - thread; i >= 0; i -= 4) {
          const auto piece = static_cast<std::size_t>(i);
          {
            const numbering_deferred deferred(numbers[piece]);
            parts[piece] = cut(i);
          }
          if (how == made::given_by_their_drawers) {
            if (i == untold) continue;
            const numbers_drawn_in_order::pieces given = drawn.ended(piece);
            drawn.give(given.first, given.end);
            const std::scoped_lock hold(drawn_lock);
            for (std::size_t j = given.first; j < given.end; ++j) ++times_drawn[j];
            continue;
          }
          if (how != made::given_as_they_end) continue;
          if (i != untold) drawn.ended(piece);
          for (std::size_t j = 0; j < numbers.size(); ++j) {
            if (drawn.drawn(j)) drawn.give(j);
          }
        }
      });
      if (how == made::committed_each) {
        for (deferred_numbers& deferred : numbers) deferred.commit();
      } else if (how == made::committed_together) {
        deferred_numbers::commit_in_order(numbers);
      } else {
        EXPECT_TRUE(drawn.drawn(untold - 1));
        EXPECT_FALSE(drawn.drawn(untold));
        if (how == made::given_by_their_drawers) {
          std::vector<int> once(cuts);
          std::fill_n(once.begin(), untold, 1);
          EXPECT_EQ(times_drawn, once);
        }
        drawn.link();
      }
    } else {
      for (int i = 0; i < cuts; ++i) parts[static_cast<std::size_t>(i)] = cut(i);
    }
    std::vector<std::vector<int64_t>> seen;
    for (const split_parts& part : parts) {
      for (const owned_solid* solid : {&part.positive, &part.negative}) {
        if (*solid) seen.push_back(numbers_of(solid->get(), start, first_serial));
      }
    }
    return std::pair{seen, std::move(parts)};
  };
  const auto [in_turn, kept] = record(made::in_turn);
  ASSERT_GT(in_turn.size(), static_cast<std::size_t>(cuts));
  const auto [each, kept_too] = record(made::committed_each);
  EXPECT_EQ(each, in_turn);
  const auto [together, kept_as_well] = record(made::committed_together);
  EXPECT_EQ(together, in_turn);
  const auto [as_they_end, kept_also] = record(made::given_as_they_end);
  EXPECT_EQ(as_they_end, in_turn);
  const auto [by_drawers, kept_still] = record(made::given_by_their_drawers);
  EXPECT_EQ(by_drawers, in_turn);
}

TEST(SolidsOnThreads, DeferredWorkThatAsksForNumbersIsNumberedAsWorkInTurn) {
  // A number asked for moves its counter past it, so the numbers drawn after it follow it, deferred or not. The second
  // piece of work asks for a solid's number and a vertex's, among numbers that it does not ask for.
  constexpr int32_t ahead = 1000;
  const auto work = [](int piece, const number_counters& start) {
    owned_solid solid = piece == 0 ? box({0, 0, 0}, {1, 1, 1}) : create_solid(solid_list::main, start.solids + ahead);
    if (piece == 1) {
      new_vertex(solid.get());
      new_vertex(solid.get(), start.vertices + ahead);
      new_vertex(solid.get());
    }
    return solid;
  };
  enum class made { in_turn, committed_each, committed_together, given_as_they_end };
  const auto record = [&](made how) {
    const number_counters start{numbering.solids.load(), numbering.faces.load(), numbering.vertices.load(),
                                numbering.lines.load(), numbering.chains.load()};
    std::vector<owned_solid> solids(2);
    std::vector<deferred_numbers> numbers(2);
    for (int piece = 0; piece < 2; ++piece) {
      if (how == made::in_turn) {
        solids[static_cast<std::size_t>(piece)] = work(piece, start);
      } else {
        const numbering_deferred deferred(numbers[static_cast<std::size_t>(piece)]);
        solids[static_cast<std::size_t>(piece)] = work(piece, start);
      }
    }
    if (how == made::committed_each) {
      for (deferred_numbers& deferred : numbers) deferred.commit();
    } else if (how == made::committed_together) {
      deferred_numbers::commit_in_order(numbers);
    } else if (how == made::given_as_they_end) {
      // The piece that asks ends first, and is numbered in turn only after the one before it.
      numbers_drawn_in_order drawn(numbers, numbers_drawn_in_order::pieces_to_end{});
      drawn.ended(1);
      EXPECT_FALSE(drawn.drawn(1));
      drawn.ended(0);
      EXPECT_TRUE(drawn.drawn(1));
      drawn.give(0);
      drawn.link();
    }
    std::vector<int64_t> seen;
    for (const owned_solid& solid : solids) {
      seen.push_back(solid->number - start.solids);
      for (const vertex_type* vertex : vertices_of(solid.get())) seen.push_back(vertex->number - start.vertices);
    }
    seen.push_back(numbering.solids - start.solids);
    seen.push_back(numbering.vertices - start.vertices);
    return seen;
  };
  const std::vector<int64_t> in_turn = record(made::in_turn);
  // The box's solid and eight vertices first, then the asked solid and the vertices round the asked one.
  ASSERT_EQ(in_turn.size(), 1U + 8 + 1 + 3 + 2);
  EXPECT_EQ(in_turn[9], ahead);
  EXPECT_EQ(in_turn[11], ahead);
  EXPECT_EQ(in_turn[14], ahead + 2);
  EXPECT_EQ(record(made::committed_each), in_turn);
  EXPECT_EQ(record(made::committed_together), in_turn);
  EXPECT_EQ(record(made::given_as_they_end), in_turn);
}

TEST(SolidsOnThreads, SolidsOfBothListsCommittedTogetherStandAsMadeInTurn) {
  // Each piece makes solids of both lists, in a mix that differs from piece to piece, and more pieces than a look
  // ahead over them spans; every solid's place in its own list is as if each had been made at the head in turn.
  constexpr int pieces = 40;
  const auto list_of = [](int piece, int k) { return (piece + k) % 3 == 0 ? solid_list::secondary : solid_list::main; };
  const auto solids_in = [](int piece) { return piece % 4; };
  enum class made { in_turn, committed_together };
  const auto record = [&](made how) {
    std::vector<owned_solid> solids;
    std::vector<deferred_numbers> numbers(pieces);
    for (int piece = 0; piece < pieces; ++piece) {
      std::optional<numbering_deferred> deferred;
      if (how == made::committed_together) deferred.emplace(numbers[static_cast<std::size_t>(piece)]);
      for (int k = 0; k < solids_in(piece); ++k) solids.push_back(create_solid(list_of(piece, k)));
    }
    if (how == made::committed_together) deferred_numbers::commit_in_order(numbers);
    std::vector<int32_t> places;
    for (const owned_solid& solid : solids) places.push_back(position_in_solid_list(solid.get()));
    return places;
  };
  const std::vector<int32_t> in_turn = record(made::in_turn);
  ASSERT_EQ(in_turn.size(), 60U);
  // The last made of each list stands first in it.
  EXPECT_EQ(in_turn.back(), 0);
  EXPECT_EQ(record(made::committed_together), in_turn);
}

}  // namespace
}  // namespace sombrelk
