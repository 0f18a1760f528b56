/*
 * Exercises the list of compartments and the lists of subcompartments within them: insertion,
 * removal, lookup, naming, letters, flags and the defaults of new entries. Places in both lists
 * count from 1 and change with each insertion or removal before them, while an ID stays with its
 * compartment. The longer tests compare against a second answer: a plain vector that undergoes the
 * same steps, or the name checks made without a CP_name_index. Pointers and references to entries
 * are held across many insertions, so the tests also rely on entries keeping their address.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "layout/compartments/detail/coordinates.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/names.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "tests/shared/layout/layout_model.hpp"

namespace sombrelk {
namespace {

using Compartments = LayoutModel;

// The IDs in the order of the list, which shows where each insertion and removal took effect.
std::vector<std::int32_t> IDs() {
  std::vector<std::int32_t> numbers;
  CP_for_each_compartment([&](CP_compartment_class& c) { numbers.push_back(c.ID); });
  return numbers;
}

TEST_F(Compartments, AreNumberedNamedAndInsertedWithinTheList) {
  EXPECT_EQ(CP_number_of_compartments(), 0);
  EXPECT_EQ(CP_compartment(1), nullptr);
  CP_compartment_class& first = CP_new_compartment(1);
  EXPECT_EQ(first.ID, 1);
  EXPECT_EQ(first.name, "New compartment (1)");
  EXPECT_EQ(first.number, 1001);
  CP_new_compartment(99);
  CP_new_compartment(0);
  CP_new_compartment(99);
  // Places outside the list are drawn to its ends: 99 appends ID 2, 0 puts ID 3 in front and 99
  // appends ID 4.
  EXPECT_EQ(IDs(), (std::vector<std::int32_t>{3, 1, 2, 4}));

  EXPECT_EQ(CP_find_compartment_by_ID(2)->ID, 2);
  EXPECT_EQ(CP_find_compartment_by_ID(7), nullptr);
  EXPECT_EQ(CP_find_compartment_by_GUID(first.GUID), &first);
  EXPECT_EQ(CP_index_of_compartment(first), 2);
  // Unlike an insertion, a removal at a place outside the list does nothing: 0 and 5 leave the
  // four entries alone, and only place 2, which holds ID 1, goes. The reference to the first
  // compartment must not be used after this.
  CP_remove_compartment(0);
  CP_remove_compartment(5);
  CP_remove_compartment(2);
  EXPECT_EQ(IDs(), (std::vector<std::int32_t>{3, 2, 4}));

  // After reading, new IDs follow the highest that was read.
  CP_compartment(1)->ID = 17;
  CP_refresh_after_reading();
  EXPECT_EQ(CP_new_compartment_ID(), 18);
}

TEST_F(Compartments, NewSubcompartmentsTakeThePermeabilitiesOfTheirNeighbour) {
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class& lone = CP_new_subcompartment(c, 1, false);
  // With no neighbour to copy from, the first subcompartment gets the defaults.
  EXPECT_EQ(lone.permeability_for_tank_volume, 0.98);
  EXPECT_EQ(lone.permeability_for_damage_stability, 0.95);
  lone.permeability_for_tank_volume = 0.5;
  CP_subcompartment_class& second = CP_new_subcompartment(c, 2, false);
  second.permeability_for_tank_volume = 0.7;
  // At place 1 the neighbour is the one that stood there, with 0.5; place 9 means the end, where
  // the neighbour is the last one, with 0.7.
  EXPECT_EQ(CP_new_subcompartment(c, 1, false).permeability_for_tank_volume, 0.5);
  EXPECT_EQ(CP_new_subcompartment(c, 9, false).permeability_for_tank_volume, 0.7);
  EXPECT_EQ(CP_number_of_subcompartments(&c), 4);
  EXPECT_EQ(CP_compartment_of_subcompartment(&second), &c);

  c.convertibility = 1;
  EXPECT_FALSE(CP_new_subcompartment(c, 1, false).convertible);
  EXPECT_EQ(CP_find_subcompartment_anywhere_by_GUID(second.GUID).compartment, &c);
}

TEST_F(Compartments, KeepTheirSubcompartmentsInOrderThroughInsertionsAndRemovalsAnywhere) {
  // Against a plain vector, through lists that shrink to one and none and grow again past their room.
  CP_compartment_class& c = CP_new_compartment(1);
  const CP_deferred_shape_recount deferred;
  std::vector<const CP_subcompartment_class*> model;
  std::uint32_t state = 54321;
  // A linear congruential generator with a fixed seed, so that a failing step comes back in each
  // run. Unsigned arithmetic wraps by definition, and the shift drops the lowest bits, which
  // repeat after short periods. The argument must not be 0, as it is a divisor.
  const auto next = [&state](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  for (int step = 0; step < 600; ++step) {
    const auto n = static_cast<std::int32_t>(model.size());
    // Runs of growth and of shrinking, by turns, so that the list passes through one and none many times.
    const bool grow = n == 0 || (step / 20 % 2 == 0 ? next(4) != 0 : next(4) == 0);
    // An insertion has one place more to choose from than a removal: with n entries, 1 to n + 1
    // against 1 to n.
    const auto at = static_cast<std::int32_t>(next(static_cast<std::uint32_t>(n + (grow ? 1 : 0)))) + 1;
    if (grow) {
      const CP_subcompartment_class& made = CP_new_subcompartment(c, at, false);
      // The vector keeps addresses, so the checks below also fail if an entry moves when the list
      // makes room.
      model.insert(model.begin() + (at - 1), &made);
    } else {
      CP_remove_subcompartment(c, at);
      model.erase(model.begin() + (at - 1));
    }
    ASSERT_EQ(CP_number_of_subcompartments(&c), static_cast<std::int32_t>(model.size())) << "step " << step;
    for (std::int32_t i = 1; i <= CP_number_of_subcompartments(&c); ++i) {
      ASSERT_EQ(CP_subcompartment(&c, i), model[static_cast<std::size_t>(i - 1)]) << "step " << step << ", place " << i;
      ASSERT_EQ(CP_compartment_of_subcompartment(model[static_cast<std::size_t>(i - 1)]), &c);
    }
  }
}

TEST_F(Compartments, TheDefaultShapeIsABoxFromTheCentrePlaneToStarboardOlderThanAnythingComputed) {
  CP_compartment_class& c = CP_new_compartment(1);
  const auto& shape = *CP_new_subcompartment(c, 1, true).shape;
  EXPECT_EQ(shape.name, "Subcomp #1");
  EXPECT_EQ(shape.side, zijde_type::sb_only);
  EXPECT_EQ(shape.modification_time, earliest_set_stamp);
  using enum RV_oneindig_type;
  // The corners go round the cross-section, and the aft and forward ends share them. An unbounded
  // side has both a position, 500 out, and a kind that marks it as infinite; y = 0 on the centre
  // plane is finite.
  const struct {
    double y;
    RV_oneindig_type y_kind;
    double z;
    RV_oneindig_type z_kind;
  } corners[] = {{0, finite, -500, minus_infinite},
                 {500, plus_infinite, -500, minus_infinite},
                 {500, plus_infinite, 500, plus_infinite},
                 {0, finite, 500, plus_infinite}};
  // The cast is allowed because the shape itself is not const, only the reference to it. The name
  // is written through it further down.
  auto& points = const_cast<CP_subcompartment_shape_type&>(shape);
  for (int pair = 1; pair <= 4; ++pair) {
    for (int end = aft_end; end <= forward_end; ++end) {
      const vector_type0 p = CP_frustum_point(points, pair, end);
      EXPECT_EQ(p.x, end == aft_end ? 0 : 1);
      EXPECT_EQ(p.y, corners[pair - 1].y) << pair;
      EXPECT_EQ(p.z, corners[pair - 1].z) << pair;
      EXPECT_EQ(points.point(pair, end)[1].kind, corners[pair - 1].y_kind);
      EXPECT_EQ(points.point(pair, end)[2].kind, corners[pair - 1].z_kind);
    }
  }
  // The counter goes on from the highest number read.
  points.name = "Subcomp # 7";
  CP_refresh_after_reading();
  EXPECT_EQ(CP_new_subcompartment(c, 2, true).shape->name, "Subcomp #8");
}

TEST_F(Compartments, ASubcompartmentThatSharesItsShapeLeavesItWhole) {
  CP_compartment_class& c = CP_new_compartment(1);
  CP_subcompartment_class& a = add_box(c, vector_make(0, 0, 0), vector_make(2, 2, 2));
  // The solid is made before the shape is shared, so that there is something to lose when its
  // first user goes.
  CP_update_subcompartment_solid(a, update_stage::sided, update_mode::body);
  ASSERT_NE(a.shape->body().sided_solid.solid, nullptr);
  CP_subcompartment_class& b = CP_new_subcompartment(c, 2, false);
  b.shape = a.shape;
  // The shape was assigned directly, so the count of its users is brought up to date by hand.
  // After the removal below no such call is needed: the count is 1 by itself.
  CP_recount_shape_usage();
  EXPECT_EQ(b.shape->shared_space_count, 2);
  CP_remove_subcompartment(c, 1);
  EXPECT_NE(b.shape->body().sided_solid.solid, nullptr);
  EXPECT_EQ(b.shape->shared_space_count, 1);
  CP_remove_all_compartments();
}

TEST_F(Compartments, AreFoundByNameWithoutSpacesOrCaseAndRenamedUniquely) {
  CP_compartment_class& a = CP_new_compartment(1);
  CP_compartment_class& b = CP_new_compartment(2);
  a.name = "Fore Peak";
  a.abbreviation = "FP";
  b.abbreviation = "fp";
  EXPECT_EQ(CP_find_compartment_by_name("forepeak"), &a);
  EXPECT_EQ(CP_find_compartment_by_name("   "), nullptr);
  // Both abbreviations match when case is left out, and the later compartment is the one found.
  EXPECT_EQ(CP_find_compartment_by_abbreviation("Fp"), &b);

  std::vector<std::string> reports;
  const name_report report = [&](std::int32_t, const std::string& text) { reports.push_back(text); };
  // The new name clashes with the first compartment's although case and the space at the end
  // differ. The rename still goes through under another name, with one report.
  EXPECT_TRUE(CP_rename_compartment(b, "FORE peak ", report, true));
  EXPECT_EQ(reports.size(), 1U);
  EXPECT_NE(b.name, "FORE peak");
  const FILETIME before = a.modification_time;
  // A compartment given the name it already has counts as unchanged, and its stamp stays as it
  // was.
  EXPECT_FALSE(CP_rename_compartment(a, "Fore Peak", report, false));
  EXPECT_EQ(a.modification_time, before);
  EXPECT_TRUE(CP_rename_compartment(b, "Fore Peak", report, false));
  // The clash is resolved by a letter put directly after the name.
  EXPECT_EQ(b.name, "Fore PeakA");
}

// Names are compared whole, with spaces dropped and case folded, accented letters included.
// "Ballast ä 3" and "BALLAST Ä3" therefore clash, but a plain "a" does not stand for "ä". A key
// that is only the tail of another, such as "ank12" of "tank12", does not clash, while a blank
// name does clash with an empty one.
TEST_F(Compartments, ANameIsTakenByAnotherWhoseNameDiffersOnlyInCaseAndSpaces) {
  CP_compartment_class& other = CP_new_compartment(1);
  CP_compartment_class& named = CP_new_compartment(2);
  struct name_case {
    const char* other;
    const char* candidate;
    bool taken;
  };
  // Each case renames the other compartment, whose key must follow its name.
  for (const name_case& c : {name_case{"Tank 12", "tank12", true},
                             {"Tank 12", "Tank 112", false},
                             {"Tank 12", "ank 12", false},
                             {"Ballast \u00e4 3", "BALLAST \u00c43", true},
                             {"Ballast \u00e4 3", "Ballast a 3", false},
                             {"\u00e9 1", "\u00c91", true},
                             {"x\u00e9 1", "\u00c91", false},
                             {"Room", "Room ", true},
                             {"", "  ", true}}) {
    // The name is assigned directly, with no call that announces it, and the check that follows
    // must see it.
    other.name = c.other;
    EXPECT_EQ(CP_name_used_elsewhere(c.candidate, &named), c.taken) << c.other << " / " << c.candidate;
    EXPECT_FALSE(CP_name_used_elsewhere(c.candidate, &other)) << "a compartment does not take its own name";
  }
}

TEST_F(Compartments, NamesGivenWhileTheKeysAreCountedAreThoseOfAWalkOfTheList) {
  // The same naming twice: once with a walk of the list for each candidate name, once with the keys counted while a
  // name index lives. Compartments are named before and after they are listed, renamed and removed meanwhile.
  struct outcome {
    std::vector<std::string> names;
    std::vector<bool> taken;
    bool operator==(const outcome&) const = default;
  };
  const auto run = [](bool counted) {
    // Both runs have to start from an empty list, or the second would meet the names of the first.
    CP_remove_all_compartments();
    std::optional<CP_name_index> index;
    if (counted) index.emplace();
    // Each name meets those before it. "tank1" becomes "tank1A"; "TANK 1" finds that taken too and
    // becomes "TANK 1B"; "Tank 1A" clashes with "tank1A" and becomes "Tank 1AA".
    for (const char* name : {"Tank 1", "tank1", "TANK 1", "Tank 1A", "Ballast \u00e4", "BALLAST \u00c4", "Room"}) {
      CP_give_unique_name(CP_new_compartment(1000), name);
    }
    auto unlisted = std::make_unique<CP_compartment_class>();
    // Not yet in the list, the compartment still has to avoid the listed names: A and B are in
    // use, so it becomes "Tank 1C", and its name must count once it is inserted.
    CP_give_unique_name(*unlisted, "Tank 1");
    CP_insert_compartment(std::move(unlisted), 2);
    // "Room" is listed, so this becomes "roomA", which frees "Tank 1" for the new compartment two
    // steps on.
    CP_give_unique_name(*CP_compartment(1), "room");
    CP_remove_compartment(3);
    CP_give_unique_name(CP_new_compartment(1), "Tank 1");
    // A second index lives beside the first, and the removal that follows must reach the counts
    // with both alive.
    const std::optional<CP_name_index> nested = counted ? std::optional<CP_name_index>(std::in_place) : std::nullopt;
    CP_remove_compartment(CP_number_of_compartments());
    outcome result;
    for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) result.names.push_back(CP_compartment(i)->name);
    for (const char* candidate : {"tank 1", "TANK1B", "room", "ROOM A", "ballast \u00e4", "Tank 1", "nothing"}) {
      // Each candidate is asked once for every compartment left out, and then with none left out,
      // so a count that wrongly includes the compartment itself shows up.
      for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) {
        result.taken.push_back(CP_name_used_elsewhere(candidate, CP_compartment(i)));
      }
      result.taken.push_back(CP_name_used_elsewhere(candidate, nullptr));
    }
    return result;
  };
  const outcome walked = run(false);
  EXPECT_EQ(walked.names, (std::vector<std::string>{"Tank 1", "roomA", "Tank 1C", "TANK 1B", "Tank 1AA",
                                                    "Ballast \u00e4", "BALLAST \u00c4A"}));
  EXPECT_TRUE(run(true) == walked);
  // Once the index is gone, the walk answers again for a name changed behind its back.
  CP_compartment(1)->name = "Elsewhere";
  EXPECT_TRUE(CP_name_used_elsewhere("elsewhere", nullptr));
}

TEST_F(Compartments, ANameIndexSeesWhatChangedWhileNoIndexLived) {
  for (const char* name : {"Tank", "Hold", "Void", "Store"}) CP_new_compartment(1000).name = name;
  { const CP_name_index counted; }
  // Behind the back of any index: a rename, a removal and a new compartment, which may take the removed one's place.
  CP_compartment(1)->name = "Room";
  // Afterwards the list reads "Room", "Deck", "Hold", "S TORE". "Tank" and "Void" are free again,
  // and "Hold" belongs to a compartment that had another name when the first index lived.
  CP_remove_compartment(2);
  CP_new_compartment(2).name = "Deck";
  CP_compartment(3)->name = "Hold";
  CP_compartment(4)->name = "S TORE";  // another name of the same key
  const std::vector<const char*> candidates = {"tank", "HOLD", "room", "void", "store", "deck", "Hold A"};
  const auto answers = [&] {
    std::vector<bool> taken;
    for (const char* candidate : candidates) {
      taken.push_back(CP_name_used_elsewhere(candidate, nullptr));
      for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) {
        taken.push_back(CP_name_used_elsewhere(candidate, CP_compartment(i)));
      }
    }
    return taken;
  };
  // These answers must be taken before the index below exists, or the index would be compared with
  // itself.
  const std::vector<bool> walked = answers();
  const CP_name_index index;
  EXPECT_EQ(answers(), walked);
  // "Tank" is free since the rename, so it is given unchanged; "hold" clashes with place 3 and
  // gets a letter.
  CP_give_unique_name(*CP_compartment(1), "Tank");
  CP_give_unique_name(*CP_compartment(2), "hold");
  EXPECT_EQ(CP_compartment(1)->name, "Tank");
  EXPECT_EQ(CP_compartment(2)->name, "holdA");
}

TEST_F(Compartments, ANameIndexOverALongListSeesEveryChangeBehindItsBack) {
  // Long enough that the list is checked in many parts side by side: changes near the ends of the parts and far apart.
  constexpr int count = 3000;
  for (int i = 0; i < count; ++i) CP_new_compartment(10000).name = "Space " + std::to_string(i);
  { const CP_name_index counted; }
  // Place 1000 holds "Space 999", a name that comes back two lines on at the front of the list.
  // With one removal and two insertions the list ends up 3001 long.
  CP_remove_compartment(1000);
  CP_new_compartment(1500).name = "Added";
  CP_new_compartment(1).name = "Space 999";
  // Renames places 255 and 256, 511 and 512, and so on up to 2815 and 2816.
  for (int i = 255; i < count; i += 256) {
    CP_compartment(i)->name = "Renamed " + std::to_string(i);
    CP_compartment(i + 1)->name = "Renamed " + std::to_string(i + 1);
  }
  // Place 3000 held "Space 2998", which is now free, while "Space 0" is in use twice: here and at
  // place 2, shifted there by the insertion at the front.
  CP_compartment(count)->name = "Space 0";
  const std::vector<std::string> candidates = {"space 0",   "Space 999", "added",      "renamed 255",  "RENAMED 256",
                                               "Space 254", "SPACE 510", "space 2998", "renamed 2815", "nothing"};
  const auto answers = [&] {
    std::vector<bool> taken;
    for (const std::string& candidate : candidates) {
      taken.push_back(CP_name_used_elsewhere(candidate, nullptr));
      // Place 1 is the only holder of "Space 999" and place 1501 of "Added", so leaving either out
      // frees its name. Leaving out place 2 does not free "Space 0", which place 3000 holds as
      // well.
      for (const int i : {1, 2, 1000, 1501, CP_number_of_compartments()}) {
        taken.push_back(CP_name_used_elsewhere(candidate, CP_compartment(i)));
      }
    }
    return taken;
  };
  const std::vector<bool> walked = answers();
  const CP_name_index index;
  EXPECT_EQ(answers(), walked);
}

TEST_F(Compartments, KeepTheirOrderThroughInsertionsAndRemovalsAnywhere) {
  // The list against a plain vector, through runs that go up and down it as the assignment of free spaces and the
  // repair do, and jumps anywhere.
  std::vector<const CP_compartment_class*> model;
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  std::int32_t at = 1;
  for (int step = 0; step < 3000; ++step) {
    const auto n = static_cast<std::int32_t>(model.size());
    const std::uint32_t kind = next(10);
    // Three steps in ten jump to any place from 1 to n + 1; the others go on from where the last
    // step was.
    if (kind < 3) at = static_cast<std::int32_t>(next(static_cast<std::uint32_t>(n + 1))) + 1;
    if (kind < 6 || n == 0) {
      // Each insertion goes one place further up, so a run of them climbs the list, up to the
      // place after the last.
      at = std::clamp(at + 1, 1, n + 1);
      const CP_compartment_class& made = CP_new_compartment(at);
      model.insert(model.begin() + (at - 1), &made);
    } else {
      // Kinds 6 and 7 remove one place further down, kinds 8 and 9 at the same place. The list is
      // not empty here, as n = 0 took the other branch, so the bounds 1 and n are in order as
      // std::clamp requires.
      at = std::clamp(kind < 8 ? at - 1 : at, 1, n);
      CP_remove_compartment(at);
      model.erase(model.begin() + (at - 1));
    }
    ASSERT_EQ(CP_number_of_compartments(), static_cast<std::int32_t>(model.size())) << "step " << step;
    // The length is checked at each step, the places themselves at every fiftieth.
    if (step % 50 != 0) continue;
    for (std::int32_t i = 1; i <= CP_number_of_compartments(); ++i) {
      ASSERT_EQ(CP_compartment(i), model[static_cast<std::size_t>(i - 1)]) << "step " << step << ", place " << i;
    }
  }
  const CP_compartment_class* last = model.back();
  CP_new_compartment(10000);
  EXPECT_EQ(CP_compartment(CP_number_of_compartments() - 1), last);
  EXPECT_EQ(CP_index_of_compartment(*model.front()), 1);
}

TEST_F(Compartments, LettersOfPipesAndGaugesAreUniqueInTheirGroup) {
  // The same code can give another letter with the other flag: 1 is '-' with false and 'A' with
  // true. Code 139 lies past the last letter and gives a blank.
  EXPECT_EQ(CP_letter_of_code(129, false), 'A');
  EXPECT_EQ(CP_letter_of_code(1, false), '-');
  EXPECT_EQ(CP_letter_of_code(1, true), 'A');
  EXPECT_EQ(CP_letter_of_code(139, true), ' ');
  CP_compartment_class& c = CP_new_compartment(1);
  c.sounding_pipes[1].letter_code = 129;
  c.sounding_pipes[2].letter_code = 130;
  c.number_of_special_points = 2;
  c.special_points[1].kind = point_soort::pressure_gauge;
  c.special_points[1].letter_code = 129;
  c.special_points[2].kind = point_soort::pressure_gauge;
  c.special_points[2].letter_code = 131;
  // The search goes up from 129. The pipes hold 129 and 130, so 131 is free for them; counted
  // together with the gauges, which hold 129 and 131, the first free one is 132.
  for (const auto& [which, expected] : {std::pair{letter_group::pipes, 131}, {letter_group::pipes_and_gauges, 132}}) {
    std::int32_t code = 129;
    EXPECT_TRUE(CP_find_free_letter(code, &c, which));
    EXPECT_EQ(code, expected);
  }
  // The compartment's own pipe does not count itself.
  EXPECT_TRUE(CP_find_free_letter(c.sounding_pipes[1].letter_code, &c, letter_group::pipes));
  EXPECT_EQ(c.sounding_pipes[1].letter_code, 129);
  // Ten gauges with the codes 1 to 10 use up the letters of their group. The search then reports
  // failure and leaves the code it was given as it was.
  for (int i = 1; i <= 10; ++i) {
    c.special_points[i].kind = point_soort::pressure_gauge;
    c.special_points[i].letter_code = i;
  }
  c.number_of_special_points = 10;
  std::int32_t code = 129;
  EXPECT_FALSE(CP_find_free_letter(code, &c, letter_group::gauges));
  EXPECT_EQ(code, 129);

  int visited = 0;
  // The callback receives whole points of three coordinates, so 190 and 26 are numbers of points.
  CP_for_each_compartment_coordinate(c, false, [&](RV_point&) { ++visited; });
  EXPECT_EQ(visited, 190);
  visited = 0;
  CP_for_each_shape_coordinate(*CP_new_subcompartment(c, 1, true).shape, false, [&](RV_point&) { ++visited; });
  EXPECT_EQ(visited, 26);
}

TEST_F(Compartments, GroupFlagsFollowTheirPartsAndStoredDataCopiesAsABlock) {
  CP_compartment_class& whole = CP_new_compartment(1);
  CP_compartment_class& partial = CP_new_compartment(2);
  for (CP_compartment_class* c : {&whole, &partial}) {
    c->group_flag = 1;
    for (int i = 1; i <= 2; ++i) CP_new_subcompartment(*c, i, false).part_flag = true;
  }
  // The two compartments differ in opposite ways: here the group's flag is off while both parts
  // are still on, below the group's flag is on while one part is off.
  whole.group_flag = 0;
  CP_subcompartment(&partial, 2)->part_flag = false;
  CP_sync_group_flags();
  // A group that is off switches its parts off. A group with a part that is off loses its own
  // flag, but its other part keeps its flag.
  EXPECT_FALSE(CP_subcompartment(&whole, 1)->part_flag);
  EXPECT_EQ(partial.group_flag, 0);
  EXPECT_TRUE(CP_subcompartment(&partial, 1)->part_flag);

  whole.second_name = "Second";
  whole.special_points[3].name = "Vent";
  whole.two_reals[2] = 7;
  // The copy covers the second name, the special points and the reals, but the target keeps its
  // own name and GUID, which identify it.
  CP_copy_compartment_data(whole, partial);
  EXPECT_EQ(partial.second_name, "Second");
  EXPECT_EQ(partial.special_points[3].name, "Vent");
  EXPECT_EQ(partial.two_reals[2], 7);
  EXPECT_EQ(partial.name, "New compartment (2)");
  EXPECT_NE(partial.GUID, whole.GUID);
}

TEST_F(Compartments, PositionsAreJudgedAgainstTheShipsBox) {
  // The ship's box has not been widened yet, and the plane x = 50 counts as below it.
  EXPECT_EQ(CP_plane_position_in_extents(vector_make(1, 0, 0, -50)), extent_position::below_minimum);
  ship_extents.widen(vector_make(0, -3.00005, 0));
  ship_extents.widen(vector_make(100, 3.00005, 10));
  EXPECT_EQ(CP_plane_position_in_extents(vector_make(1, 0, 0, -50)), extent_position::inside);
  // The plane z = 10 lies exactly on the top of the box and already counts as beyond it. The
  // slanted plane x + z = 10 cuts through the box and is inside.
  EXPECT_EQ(CP_plane_position_in_extents(vector_make(0, 0, 1, -10)), extent_position::beyond_maximum);
  EXPECT_EQ(CP_plane_position_in_extents(vector_make(1, 0, 1, -10)), extent_position::inside);
  // y = 3 lies 0.00005 within the side and is still taken as reaching it, so it becomes infinite;
  // z = -1 lies under the bottom, and x = 50 is well inside.
  RV_point point = RV_point_as_absolute_constraints(50, 3, -1);
  CP_classify_point_against_extents(point);
  EXPECT_EQ(point[0].kind, RV_oneindig_type::finite);
  EXPECT_EQ(point[1].kind, RV_oneindig_type::plus_infinite);
  EXPECT_EQ(point[2].kind, RV_oneindig_type::minus_infinite);
}

// Without any setup the functions answer harmlessly: no space for a subcompartment that belongs to
// no compartment, and success for the conversion. Installing the defaults again keeps the same
// object, so a reference taken earlier stays good.
TEST(SubdivisionInterface, AlwaysHasAnInstanceThatChangesNothing) {
  CP_subcompartment_class s;
  BSP_functies_class& functions = BSP_functions();
  EXPECT_EQ(functions.space_of_subcompartment(s), nullptr);
  EXPECT_TRUE(functions.convert_shape_to_coordinates(s, true));
  BSP_install_default_functions();
  EXPECT_EQ(&BSP_functions(), &functions);
}

}  // namespace
}  // namespace sombrelk
