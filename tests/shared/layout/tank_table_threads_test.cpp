#include <gtest/gtest.h>

#include "layout/planes/detail/change_stamps.hpp"
#include "layout/tank_tables/detail/tank_table_computation.hpp"
#include "settings/store.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

/// Tanks in a box hull of 100 x 2 x 10 x 10 m, with the default settings of their tables.
class TankTables : public LayoutModel, protected shipyard {
 protected:
  TankTables() {
    launch(box_frames(100, 10, 10));
    tank_table_settings_list = {};
  }
  ~TankTables() override {
    tank_table_settings_list = {};
    Ruvoinstellingen.hellingshoeken = {};
  }

  /// The box 10 m long, 5 m wide and 4 m high from x = 10 m, on the centre plane, that holds its whole volume.
  static CP_compartment_class& box_tank() {
    CP_compartment_class& tank = box_compartment(vector_make(10, 0, 0), vector_make(20, 5, 4));
    tank.subcompartments[0]->permeability_for_tank_volume = 1;
    return tank;
  }
};

TEST_F(TankTables, ABoxTankHoldsItsLevelTimesItsWaterplaneWithTheInertiasOfARectangle) {
  CP_compartment_class& tank = box_tank();
  ASSERT_TRUE(compute_tank_tables(false));
  ASSERT_EQ(tank.tank_tables.size(), 1U) << "upright at trim 0 only";
  const CP_tanktabel_type& table = *tank.tank_tables[0];
  ASSERT_EQ(table.number_of_lines, 41) << "0 to 4 m in steps of 0.1 m";
  EXPECT_FLOAT_EQ(table.floats[3], 0.1F);
  EXPECT_FLOAT_EQ(table.floats[4], 10) << "the aft end";
  EXPECT_FLOAT_EQ(table.floats[5], 20) << "the forward end";
  for (std::int32_t i = 1; i <= table.number_of_lines; ++i) {
    const CP_tanktabel_element& line = table.line(i);
    const double h = 0.1 * (i - 1);
    EXPECT_NEAR(line.c(1), h, 1e-5) << i;
    EXPECT_NEAR(line.c(2), 50 * h, 1e-3) << i;
    if (i == 1 || i == table.number_of_lines) {
      EXPECT_EQ(line.c(6), 0) << "no free surface at the ends";
      continue;
    }
    EXPECT_NEAR(line.c(3), 15, 1e-4) << i;
    EXPECT_NEAR(line.c(4), 2.5, 1e-4) << i;
    EXPECT_NEAR(line.c(5), h / 2, 1e-4) << i;
    EXPECT_NEAR(line.c(6), 10.0 * 125 / 12, 0.01) << i;
    EXPECT_NEAR(line.c(7), 5.0 * 1000 / 12, 0.01) << i;
  }
  EXPECT_FALSE(compute_tank_tables(false)) << "the tables are up to date";
}

TEST_F(TankTables, OneAndEightThreadsGiveTheSameTables) {
  Ruvoinstellingen.hellingshoeken.aantal_hoeken = 3;
  Ruvoinstellingen.hellingshoeken.hoeken[1] = 0;
  Ruvoinstellingen.hellingshoeken.hoeken[2] = 0.005F;
  Ruvoinstellingen.hellingshoeken.hoeken[3] = 10;
  tank_table_settings_list.entries[1].heeled_tables = true;
  tank_table_settings_list.entries[1].number_of_trims = 2;
  tank_table_settings_list.entries[1].trims[2] = 0.5F;
  for (int i = 0; i < 6; ++i) box_compartment(vector_make(10 * i, 0, 0), vector_make(10 * i + 8, 3 + i, 2 + i));
  const auto tables = [](int threads) {
    const scoped_worker_limit limit(threads);
    EXPECT_TRUE(compute_tank_tables(true));
    std::vector<std::string> bytes;
    CP_for_each_compartment([&](CP_compartment_class& compartment) {
      EXPECT_EQ(compartment.tank_tables.size(), 6U) << "two trims, upright and 10 degrees to either side";
      for (const auto& table : compartment.tank_tables) {
        bytes.emplace_back(reinterpret_cast<const char*>(table->lines.data()),
                           table->lines.size() * sizeof(CP_tanktabel_element));
      }
    });
    return bytes;
  };
  const std::vector<std::string> serial = tables(1);
  CP_for_each_compartment([](CP_compartment_class& compartment) { compartment.tank_tables.clear(); });
  EXPECT_TRUE(tables(8) == serial);
}

TEST_F(TankTables, MoreThanTwoTanksShowTheirProgressAndTheWindowsStayAliveBetweenTrims) {
  tank_table_settings_list.entries[1].number_of_trims = 2;
  box_tank();
  box_compartment(vector_make(30, 0, 0), vector_make(35, 2, 2));
  {
    scripted_user user;
    const scoped_worker_limit limit(1);
    ASSERT_TRUE(compute_tank_tables(true));
    EXPECT_TRUE(user.progress_bars.empty()) << "two tanks";
    EXPECT_EQ(user.pending_message_rounds, 4) << "before each of two trims of each tank";
  }
  box_compartment(vector_make(40, 0, 0), vector_make(45, 2, 2));
  for (const int threads : {1, 4}) {
    CP_for_each_compartment([](CP_compartment_class& compartment) { compartment.tank_tables.clear(); });
    scripted_user user;
    const scoped_worker_limit limit(threads);
    ASSERT_TRUE(compute_tank_tables(true));
    ASSERT_EQ(user.progress_bars.size(), 1U) << threads;
    EXPECT_EQ(user.progress_bars[0].caption, "Compute tank tables");
    EXPECT_EQ(user.progress_bars[0].total, 3);
    EXPECT_EQ(user.progress_bars[0].position, 3);
    EXPECT_FALSE(user.progress_bars[0].open);
    if (threads == 1) {
      EXPECT_EQ(user.pending_message_rounds, 6);
    }
  }
}

TEST_F(TankTables, SettingsThatNameNoEntryFallBackToTheDefaultAndThenToTheFirst) {
  CP_compartment_class& tank = box_tank();
  tank_table_settings_list.number_of_entries = 2;
  tank_table_settings_list.entries[2].ID = 7;
  tank_table_settings_list.entries[2].first_step = 0.5F;
  tank.table_settings_ID = 7;
  EXPECT_FLOAT_EQ(compartment_table_settings(tank_table_settings_list, tank).first_step, 0.5F);
  tank.table_settings_ID = 3;
  tank_table_settings_list.default_entry_ID = 5;
  EXPECT_FLOAT_EQ(compartment_table_settings(tank_table_settings_list, tank).first_step, 0.1F);
  EXPECT_EQ(tank.table_settings_ID, 0);
  EXPECT_EQ(tank_table_settings_list.default_entry_ID, 1) << "slot 1 becomes the default";

  ASSERT_TRUE(compute_tank_tables(false));
  EXPECT_FALSE(tank_tables_outdated(tank_table_settings_list, tank));
  tank_table_settings_list.entries[1].change_time = next_change_stamp();
  EXPECT_TRUE(tank_tables_outdated(tank_table_settings_list, tank)) << "its settings changed";
}

}  // namespace
}  // namespace sombrelk
