/*
 * Checks the settings store and the small lookups around it: the stack of specific gravities, the
 * calculation method, the draught marks, the air draft points, the output languages and the column
 * kinds. The first two work on the global record Ruvoinstellingen and put back its defaults at
 * their end, so that later tests start clean. The others use local records or fixed tables.
 */
#include "settings/store.hpp"

#include <gmock/gmock.h>

#include "settings/column_kinds.hpp"
#include "settings/detail/air_draft_points.hpp"
#include "settings/output_languages.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

TEST(SpecificGravity, IsTheLastOnePushedUpToTwentyAndElseThatOfTheSettings) {
  scripted_user user;
  Ruvoinstellingen.algemeen.soortelijk_gewicht = 1.01f;
  // Popping an empty stack does no harm: the value of the settings still holds.
  pop_specific_gravity();
  // The setting is a float, so the expected value is 1.01f widened to double, which differs from
  // 1.01.
  EXPECT_EQ(current_specific_gravity(), double{1.01f});

  for (int push = 1; push <= 20; ++push) push_specific_gravity(push + 0.025);
  EXPECT_TRUE(user.messages.empty());
  // The 21st push is refused with a message and not stored: the loop below finds 20.025 on top,
  // not 99.
  push_specific_gravity(99);
  EXPECT_TRUE(user.was_told("S.G. stack overflow"));

  for (int push = 20; push >= 1; --push) {
    EXPECT_EQ(current_specific_gravity(), push + 0.025);
    pop_specific_gravity();
  }
  EXPECT_EQ(current_specific_gravity(), double{1.01f});
  Ruvoinstellingen.algemeen = {};
}

// Method 0 gives neither effect, 1 only the free trim, 2 and 3 both.
TEST(CalculationMethod, FreesTheTrimFromTheSecondOnAndAddsTheVcgFromTheThird) {
  for (const auto& [method, free_trim, vcg_effect] :
       {std::tuple{0, false, false}, {1, true, false}, {2, true, true}, {3, true, true}}) {
    Ruvoinstellingen.algemeen.stabiliteit_berekeningswijze = static_cast<stabiliteit_berekeningswijze_type>(method);
    EXPECT_EQ(method_with_free_trim(), free_trim) << method;
    EXPECT_EQ(method_with_vcg_effect(), vcg_effect) << method;
  }
  Ruvoinstellingen.algemeen = {};
}

// Indexes run from 1 to 20: 0 and 21 throw, through const and non-const access alike. A copy has
// marks of its own.
TEST(DraughtMarks, AreCopiedWithTheRecordAndKeepTheirBounds) {
  diepgangsmerken_type marks;
  marks.merken[20].naam = "bow";
  auto copy = marks;
  copy.merken[20].naam = "stern";
  EXPECT_EQ(marks.merken[20].naam, "bow");
  EXPECT_EQ(std::as_const(marks).merken[7].merklijnen[10].aantal_punten, 2);
  EXPECT_THROW(marks.merken[0], program_error);
  EXPECT_THROW(std::as_const(marks).merken[21], program_error);
}

TEST(AirDraftPoints, OfThePickedNameAreAllSwitchedUnlessFixed) {
  scripted_user user;
  brenvask_punten_type points{.aantal_brenvask_punten = 5};
  for (auto& point : points.punten) point.naam = "Mast";
  points.punten[1].fixed = true;
  points.punten[2].soort_punt = punt_type{1};
  points.punten[3].naam = "mast";
  points.punten[4].aan = false;
  // Only points 4 and 5 are toggled, each from its own state: 4 goes on and 5 off. Point 1 is
  // fixed, 2 is of another kind, 3 differs in case, and 6 lies beyond the count of 5, so these
  // stay on.
  switch_air_draft_points("Mast", points);

  std::string switched_on;
  for (const auto& point : points.punten.first(6)) switched_on += point.aan ? '1' : '0';
  EXPECT_EQ(switched_on, "111101");
  EXPECT_THAT(user.message_texts(), ::testing::ElementsAre("This is a non-switchable air draft point."));
}

TEST(OutputLanguages, AreKnownByNumberAndByCode) {
  EXPECT_EQ(output_language_number("zh"), 4);
  EXPECT_EQ(output_language_number("xx"), 0);
  EXPECT_EQ(output_language_code(6), "fr");
  EXPECT_EQ(output_language_name(1), "Dutch");
  EXPECT_EQ(output_language_name(7), "unknown language");
}

// A data type without an entry, such as 5, gives an empty label and no kinds. The same holds for a
// key that its data type lacks: "Laadhaven" has no label under weight_category_2.
TEST(ColumnKinds, DependOnTheDataAndAreStoredByKeyNotByLabel) {
  using enum VTO_types;
  for (const auto& [data, label, kinds] : {std::tuple{undefined, "Undefined", 0u},
                                           {general_cargo, "Loading - General cargo", 14u},
                                           {weight_category_1, "From-Excel-Cat.1", 8u},
                                           {weight_category_3, "From-Excel-Cat.3", 8u},
                                           {VTO_types{5}, "", 0u}}) {
    EXPECT_EQ(applicability_label(data), label);
    EXPECT_EQ(column_kinds(data).size(), kinds) << label;
  }
  EXPECT_EQ(column_kind_label(weight_category_2, "gewicht"), "Weight");
  EXPECT_EQ(column_kind_label(weight_category_2, "Laadhaven"), "");
  EXPECT_EQ(column_kind_key(general_cargo, "local vcg"), "Lokaal VCG");
  EXPECT_EQ(column_kind_position(general_cargo, "Hoek hor"), 13);
}

}  // namespace
}  // namespace sombrelk
