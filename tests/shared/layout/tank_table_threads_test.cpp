#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "layout/compartments/detail/extents.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/tank_tables/detail/tank_table_computation.hpp"
#include "settings/store.hpp"
#include "tests/shared/hull/test_hulls.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"
#include "tests/support/tri_images.hpp"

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
    Ruvoinstellingen.compartiment.use_second_level_step = false;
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
  ASSERT_EQ(tank.tank_tables().size(), 1U) << "upright at trim 0 only";
  const CP_tanktabel_type& table = *tank.tank_tables()[0];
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

TEST_F(TankTables, TakeTheFirstOrTheSecondLevelStepAsTheSettingsChoose) {
  CP_compartment_class& tank = box_tank();
  tank_table_settings_list.entries[1].first_step = 0.5F;
  tank_table_settings_list.entries[1].second_step = 0.25F;
  for (const auto& [second, lines] : {std::pair{false, 9}, {true, 17}}) {
    Ruvoinstellingen.compartiment.use_second_level_step = second;
    tank_table_settings_list.entries[1].change_time = next_change_stamp();
    ASSERT_TRUE(compute_tank_tables(false));
    ASSERT_EQ(tank.tank_tables().size(), 1U);
    EXPECT_EQ(tank.tank_tables()[0]->number_of_lines, lines) << "0 to 4 m in steps of 4 / " << lines - 1;
  }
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
      EXPECT_EQ(compartment.tank_tables().size(), 6U) << "two trims, upright and 10 degrees to either side";
      for (const auto& table : compartment.tank_tables()) {
        bytes.emplace_back(reinterpret_cast<const char*>(table->lines.data()),
                           table->lines.size() * sizeof(CP_tanktabel_element));
      }
    });
    return bytes;
  };
  const std::vector<std::string> serial = tables(1);
  CP_for_each_compartment([](CP_compartment_class& compartment) { compartment.extras().tank_tables.clear(); });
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
    CP_for_each_compartment([](CP_compartment_class& compartment) { compartment.extras().tank_tables.clear(); });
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

TEST_F(TankTables, ATankFromASurfaceFileHoldsItsSolidOrNothingAndSaysWhy) {
  // A prism from x = 10 to 30 m on a hexagon of 12 m² (a rectangle of 2 x 4 m with a triangle of base 4 and height 1 m
  // on either side), centred on y = 3 and z = 2: its twelve corners, its faces as twenty triangles, and a sheet of two
  // quadrangles that are not flat and run against each other, as the surface of a tank may come.
  const std::vector<image_vertex> corners{{10, 2, 0}, {10, 4, 0}, {10, 5, 2}, {10, 4, 4}, {10, 2, 4}, {10, 1, 2},
                                          {30, 2, 0}, {30, 4, 0}, {30, 5, 2}, {30, 4, 4}, {30, 2, 4}, {30, 1, 2}};
  const image_object prism{
      {{1, 2, 8},  {1, 8, 7},   {2, 3, 9}, {2, 9, 8},   {3, 4, 10},    {3, 10, 9},   {4, 5, 11}, {4, 11, 10},
       {5, 6, 12}, {5, 12, 11}, {6, 1, 7}, {6, 7, 12},  {1, 3, 2},     {7, 8, 9},    {1, 4, 3},  {7, 9, 10},
       {1, 5, 4},  {7, 10, 11}, {1, 6, 5}, {7, 11, 12}, {1, 2, 9, 10}, {10, 9, 2, 1}},
      [](byte_image& image, std::size_t at) { image.put(at + 186 + 84, std::uint8_t{1}); }};
  const byte_image closed = tri_image(3, corners, {prism});
  const std::string file = folder / "tank.tri";

  prefer(vormrepresentatie_file_type::triangulated_surface);
  CP_compartment_class& tank = CP_new_compartment(1);
  tank.name = "Fore peak";
  CP_subcompartment_class& part = CP_new_subcompartment(tank, 1, true);
  part.permeability_for_tank_volume = 1;
  CP_subcompartment_shape_type& shape = *part.shape;
  shape.shape_type = CP_subcompartment_shape_types::shapetype_external_file;
  shape.external_file_name = folder / "tank";
  const std::string prefix = "Message related to subcomp. \"" + shape.name + "\" of comp. \"Fore peak\" : ";
  const auto read = [&](const std::string& bytes) {
    user.messages.clear();
    make_file(file, bytes);
    CP_touch_shape(shape);
    CP_for_each_compartment([](CP_compartment_class& each) { each.extras().tank_tables.clear(); });
    EXPECT_TRUE(compute_tank_tables(true));
    return CP_net_tank_volume(tank);
  };

  for (const zijde_type side : {zijde_type::sb_only, zijde_type::no_specific_side}) {
    shape.side = side;
    EXPECT_NEAR(read(closed.bytes()), 12 * 20, 1e-4) << "in single precision";
    EXPECT_TRUE(user.messages.empty()) << user.message_texts()[0];
    ASSERT_EQ(tank.tank_tables().size(), 1U);
    const CP_tanktabel_type& table = *tank.tank_tables()[0];
    ASSERT_EQ(table.number_of_lines, 41) << "0 to 4 m in steps of 0.1 m";
    EXPECT_FLOAT_EQ(table.floats[4], 10) << "the aft end";
    EXPECT_FLOAT_EQ(table.floats[5], 30) << "the forward end";
    // Below z = 2 m the hexagon is 2 + z wide, so the prism holds 20·(2h + h²/2) to a level h, under a surface of
    // 20 x (2 + h) m.
    for (const double h : {1.0, 2.0}) {
      const CP_tanktabel_element& line = table.line(static_cast<std::int32_t>(std::lround(h * 10)) + 1);
      const double breadth = 2 + h;
      EXPECT_NEAR(line.c(1), h, 1e-5);
      EXPECT_NEAR(line.c(2), 20 * (2 * h + h * h / 2), 1e-4) << h;
      EXPECT_NEAR(line.c(3), 20, 1e-4) << h;
      EXPECT_NEAR(line.c(4), 3, 1e-4) << h;
      EXPECT_NEAR(line.c(6), 20 * std::pow(breadth, 3) / 12, 1e-3) << h;
      EXPECT_NEAR(line.c(7), breadth * std::pow(20, 3) / 12, 1e-2) << h;
    }
    const CP_tanktabel_element& full = table.line(41);
    EXPECT_NEAR(full.c(2), 240, 1e-4);
    EXPECT_NEAR(full.c(5), 2, 1e-5);
  }

  // The case that a tester met: the same twenty triangles and sheet, but its corners 6 and 7, at bytes 678 and 702,
  // are given again as corners 9 and 10, at bytes 750 and 774. The edge between them then bounds four facets, two
  // running each way, and the tank holds nothing and says so once, when it is read.
  const std::string pinched = contents_of(HULL_CASES_PATH "/pinched_prism_with_sheet.tri");
  ASSERT_EQ(pinched.substr(678, 48), pinched.substr(750, 48));
  shape.side = zijde_type::sb_only;
  EXPECT_EQ(read(pinched), 0);
  EXPECT_EQ(user.message_texts(), std::vector{prefix + "The file " + file +
                                              " holds a surface that cannot be cut into tanks: the edge from (20, 3, "
                                              "6) to (20, 5, 6) bounds more than two facets."});
  ASSERT_EQ(tank.tank_tables().size(), 1U);
  const CP_tanktabel_type& empty = *tank.tank_tables()[0];
  ASSERT_EQ(empty.number_of_lines, 2) << "a table without geometry runs from 0 to one step";
  EXPECT_EQ(empty.line(1).c(2), 0);
  EXPECT_EQ(empty.line(2).c(2), 0);

  // A file cut short, or with a corner of the last facet beyond the twelve, is damaged, and the tank holds nothing.
  const std::string sound = closed.bytes();
  const std::size_t last_corner = sound.size() - 4;
  // What the message says after "is damaged: ", where that does not depend on how far the file goes.
  const std::pair<std::string, std::string_view> damaged[] = {
      {sound.substr(0, 60), ""},           // within the header
      {sound.substr(0, 91 + 200), ""},     // within the object's record
      {sound.substr(0, last_corner), ""},  // within the facets
      {byte_image(sound.size()).put_bytes(0, sound).put(last_corner, 13).bytes(),
       "a facet has a corner that does not exist."},
  };
  for (const auto& [bytes, defect] : damaged) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(read(bytes), 0);
    ASSERT_EQ(user.messages.size(), 1U);
    const std::string& text = user.messages[0].text;
    EXPECT_TRUE(text.starts_with(prefix + "The file " + file + " is damaged: ") && text.ends_with(defect)) << text;
  }
  EXPECT_NEAR(read(sound), 240, 1e-4) << "read again once it is mended";
}

using plan_polygon = std::vector<std::array<double, 2>>;

/// The part of a polygon in plan where a + b·x + c·y is not negative.
plan_polygon clipped(const plan_polygon& polygon, double a, double b, double c) {
  plan_polygon kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto& p = polygon[i];
    const auto& q = polygon[(i + 1) % polygon.size()];
    const double fp = a + b * p[0] + c * p[1], fq = a + b * q[0] + c * q[1];
    if (fp >= 0) kept.push_back(p);
    if ((fp < 0) != (fq < 0)) {
      const double t = fp / (fp - fq);
      kept.push_back({p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])});
    }
  }
  return kept;
}

struct plan_figures {
  double area, x, y;
  double across, along;  ///< m⁴, about the fore-and-aft and the athwartships axis through the centre
};

/// By the shoelace formula and its moments.
plan_figures figures_of(const plan_polygon& polygon) {
  double area = 0, mx = 0, my = 0, xx = 0, yy = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const auto [x1, y1] = polygon[i];
    const auto [x2, y2] = polygon[(i + 1) % polygon.size()];
    const double cross = x1 * y2 - x2 * y1;
    area += cross / 2, mx += cross * (x1 + x2) / 6, my += cross * (y1 + y2) / 6;
    xx += cross * (x1 * x1 + x1 * x2 + x2 * x2) / 12, yy += cross * (y1 * y1 + y1 * y2 + y2 * y2) / 12;
  }
  return {area, mx / area, my / area, yy - my * my / area, xx - mx * mx / area};
}

TEST_F(TankTables, TheFreeSurfaceUnderASlopingDeckIsTheExactPolygonWhereverItMeetsTheDeckOrTheBottom) {
  // A deck with sheer and camber, z = 10.5 + 0.02·x - 0.05·y, over a tank 10 x 5 m from x = 10 m on the centre plane.
  launch(hydfile_spanten_type{
      {{0, {{{{{0, 0}, {10, 0}, {10, 10}, {0, 10.5}}}}}}, {100, {{{{{0, 0}, {10, 0}, {10, 12}, {0, 12.5}}}}}}}});
  CP_compartment_class& tank = box_compartment(vector_make(10, 0, 0), vector_make(20, 5, 50));
  tank.subcompartments[0]->permeability_for_tank_volume = 1;
  const auto expected = [](const water_surface& surface) {
    // The surface stands at z = level + (x/L - 0.5)·trim + y·tan(heel) over the plan of the tank.
    const double rise = surface.trim / 100, tilt = std::tan(surface.heel * std::numbers::pi / 180);
    const double level = surface.level - surface.trim / 2;
    plan_polygon liquid = clipped({{10, 0}, {20, 0}, {20, 5}, {10, 5}}, 10.5 - level, 0.02 - rise, -0.05 - tilt);
    return figures_of(clipped(liquid, level, rise, tilt));
  };
  const auto expect_near = [](double found, double expected) { EXPECT_NEAR(found, expected, 1e-6 * expected); };

  const water_surface surfaces[] = {
      {2},             // the whole plan
      {10.6},          // meets the deck across the tank
      {10.89},         // a sliver of 5 x 2 dm in the highest corner
      {10.7, 0.5, 3},  // meets the deck at a trim and a heel
      {-0.3, 0, 10},   // meets the bottom
      {10, -2, -0.3},  // meets the deck at a trim and a heel the other way
  };
  for (const water_surface& surface : surfaces) {
    SCOPED_TRACE(testing::Message() << surface.level << " " << surface.trim << " " << surface.heel);
    const small_heel_properties found = compartment_contents_at(tank, surface);
    const plan_figures plan = expected(surface);
    expect_near(found.waterplane_area, plan.area);
    EXPECT_NEAR(found.waterplane_longitudinal, plan.x, 1e-9 * plan.x);
    EXPECT_NEAR(found.waterplane_transverse, plan.y, 1e-9 * plan.x);
    expect_near(found.transverse_inertia, plan.across);
    expect_near(found.longitudinal_inertia, plan.along);
  }

  ASSERT_TRUE(compute_tank_tables(false));
  const CP_tanktabel_type& table = *tank.tank_tables().at(0);
  ASSERT_EQ(table.number_of_lines, 110) << "0 to the highest corner at 10.9 m in steps of 0.1 m";
  for (std::int32_t i = 2; i < table.number_of_lines; ++i) {
    SCOPED_TRACE(i);
    // At the level in double precision: the line holds it in single, and near the deck the surface grows fast.
    const plan_figures plan = expected({(i - 1) * static_cast<double>(table.floats[3])});
    expect_near(table.line(i).c(6), plan.across);
    expect_near(table.line(i).c(7), plan.along);
  }
}

}  // namespace
}  // namespace sombrelk
