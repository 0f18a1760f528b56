/*
 * Checks how records read from older compartment and subcompartment files become a model in
 * memory. Each test writes encoded records to a project folder, loads them and looks at the model,
 * the report text and the windows shown. Compartments have to be read before subcompartments,
 * because the latter are attached by name to the compartments already in the model. Along the way
 * counts are limited, working values cleared and ID numbers counted. What cannot be matched goes
 * into the report, while a damaged file raises an error and leaves the model as it was.
 */
#include <gtest/gtest.h>

#include "compat/records/codec.hpp"
#include "layout/older/detail/old_compartment_files.hpp"
#include "layout/older/detail/old_compartment_loading.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

old_compartment_IOtype_v2 v2(std::uint16_t ID, std::string name) {
  old_compartment_IOtype_v2 record;
  record.ID = ID;
  record.name = std::move(name);
  return record;
}

// Slot 3 can hold a real sensor or, marked by its z, the content limits: x is then the maximum
// filling percentage and y the maximum filling weight.
old_compartment_IOtype_v1 v1_with_third_sensor(float z) {
  old_compartment_IOtype_v1 record;
  record.ID = 5;
  record.number_of_pipes = 3;
  record.pipes[3].name = "limits";
  record.pipes[3].position = {97.5F, 800.0F, z};
  return record;
}

old_subcompartment_IOtype_v1 element(std::string compartment, std::string name) {
  old_subcompartment_IOtype_v1 e;
  e.compartment_name = std::move(compartment);
  e.subcompartment.name = std::move(name);
  // A value other than zero, so that a test can see that loading clears it.
  e.subcompartment.working_value = 7;
  return e;
}

// Records follow one another without a header, so the number of records follows from the file's
// size alone.
template <class Record>
std::string file_of(const std::vector<Record>& records) {
  std::string bytes;
  for (const Record& r : records) bytes += encoded(r);
  return bytes;
}

class OldCompartmentLoading : public ::testing::Test {
 protected:
  // The order matters: `base` is made from `folder` and `project` from `base`. Destruction runs
  // the other way, so the project ends before its folder is removed.
  temporary_folder folder;
  std::string base = folder / "ship";
  scoped_project project{base};
  old_compartment_model model;
};

TEST_F(OldCompartmentLoading, TheCounterEndsAtTheHighestIDNumberHandedOutOrStored) {
  struct row {
    std::vector<std::uint16_t> IDs;
    std::int32_t counter;
  };
  // The rows fit a counter that goes up by one for each record and is then raised to a higher
  // stored ID. IDs 7 and 3 give 7, then 8; three times 1 gives 1, 2, 3; a single 2 lifts it from 1
  // to 2.
  for (const row& r : {row{{7, 3}, 8}, row{{1, 1, 1}, 3}, row{{2}, 2}}) {
    std::vector<old_compartment_IOtype_v2> records;
    for (std::uint16_t ID : r.IDs) records.push_back(v2(ID, "T"));
    make_file(base + ".cmp", file_of(records));
    old_compartment_model loaded;
    read_old_compartments(loaded, base);
    EXPECT_EQ(loaded.id_counter, r.counter);
    EXPECT_EQ(loaded.compartments.size(), r.IDs.size());
  }
}

TEST_F(OldCompartmentLoading, AThirdSensorAtMinus1000HoldsTheContentLimits) {
  // The mark has to be less than 0.5 away from -1000: -999.6 is 0.4 off and counts, -999.4 is 0.6
  // off, and -1000.5 is exactly 0.5 off and stays a sensor.
  for (const auto& [z, pipes] : {std::pair{-999.6F, 2}, {-999.4F, 3}, {-1000.5F, 3}}) {
    const old_compartment_IOtype_v2 c = old_compartment_from_v1(v1_with_third_sensor(z), 1);
    EXPECT_EQ(c.number_of_pipes, pipes) << z;
    if (pipes == 2) {
      EXPECT_EQ(c.maximum_filling_percentage, 97.5F);
      EXPECT_EQ(c.maximum_filling_weight, 800.0F);
      // The slot's position is cleared and the count drops to 2, but its name stays behind, beyond
      // the count.
      EXPECT_EQ(c.pipes[3].position.z, 0.0F);
      EXPECT_EQ(c.pipes[3].name, "limits");
    } else {
      EXPECT_EQ(c.pipes[3].position.z, z);
      EXPECT_EQ(c.maximum_filling_percentage, 0.0F);
    }
  }
}

TEST_F(OldCompartmentLoading, CountsAreCutToTheSlotsAndAFiniteFifteenthPointIsKept) {
  old_compartment_IOtype_v1 record;
  record.number_of_points = 15;
  for (int p = 1; p <= 15; ++p) record.points[p] = {float(p), 0, 1};
  old_compartment_IOtype_v2 c = old_compartment_from_v1(record, 1);
  EXPECT_EQ(c.number_of_points, 15);
  EXPECT_EQ(c.points[15].x, 15.0F);
  record.points[15] = {old_unset_float, old_unset_float, old_unset_float};  // as the upgrade leaves it
  c = old_compartment_from_v1(record, 1);
  // An unset fifteenth point is taken off the count and its slot becomes zero, so no unset value
  // reaches the model.
  EXPECT_EQ(c.number_of_points, 14);
  EXPECT_EQ(c.points[15].x, 0.0F);

  old_compartment_IOtype_v2 many = v2(1, "T");
  // These exceed the 50 points and 3 pipes a record has slots for. Uncut, a loop up to the count
  // would run past the arrays. Content number 41 becomes 0 while 40 is kept, so 40 is the highest
  // accepted.
  many.number_of_points = 60;
  many.number_of_pipes = 9;
  many.design_content_IDnumber = 41;
  many.working_value = 12;
  old_compartment_IOtype_v2 forty = v2(2, "U");
  forty.design_content_IDnumber = 40;
  make_file(base + ".cmp", file_of(std::vector{many, forty}));
  read_old_compartments(model, base);
  ASSERT_EQ(model.compartments.size(), 2U);
  EXPECT_EQ(model.compartments[0].record.number_of_points, 50);
  EXPECT_EQ(model.compartments[0].record.number_of_pipes, 3);
  EXPECT_EQ(model.compartments[0].record.design_content_IDnumber, 0);
  EXPECT_EQ(model.compartments[0].record.working_value, 0);
  EXPECT_EQ(model.compartments[1].record.design_content_IDnumber, 40);
}

TEST_F(OldCompartmentLoading, SubcompartmentsJoinTheFirstCompartmentOfTheirNameAndTheRestIsReported) {
  make_file(base + ".cmp", file_of(std::vector{v2(1, "FO 1"), v2(2, "FO 1"), v2(3, "WB")}));
  make_file(base + ".scp", file_of(std::vector{element("FO 1", "a"), element("START", "b"), element("WB", "c"),
                                               element("FO 1", "d")}));
  // This collects the window that the missing compartment brings up, so it has to exist before the
  // files are read.
  scripted_user user;
  read_old_compartments(model, base);
  read_old_subcompartments(model, base);
  // Two compartments are named "FO 1". Both "a" and "d" go to the first, in file order, and the
  // second stays empty.
  ASSERT_EQ(model.compartments[0].subcompartments.size(), 2U);
  EXPECT_EQ(model.compartments[0].subcompartments[1].name, "d");
  EXPECT_EQ(model.compartments[0].subcompartments[0].working_value, 0);
  EXPECT_TRUE(model.compartments[1].subcompartments.empty());
  EXPECT_EQ(model.compartments[2].subcompartments.size(), 1U);
  EXPECT_EQ(model.report,
            "Subcompartment \"b\" belongs to compartment\r\n\"START\". However, that is not present.\r\n\r\n");
  ASSERT_EQ(user.windows.size(), 1U);
}

TEST_F(OldCompartmentLoading, AMissingShapeFileIsReportedAndItsOlderNameMoved) {
  make_file(base + ".cmp", encoded(v2(1, "Hold")));
  old_subcompartment_IOtype_v1 shaped = element("Hold", "fore");
  shaped.subcompartment.shape_kind = old_shape_file;
  shaped.subcompartment.older_shape_file_name = "nowhere";
  make_file(base + ".scp", encoded(shaped));
  scripted_user user;
  read_old_compartments(model, base);
  read_old_subcompartments(model, base);
  const old_subcompartment_type& s = model.compartments[0].subcompartments.at(0);
  // The subcompartment is kept even though its shape file is missing. Its name moves from the
  // older field to the current one, so later code has one place to look.
  EXPECT_EQ(s.shape_file_name, "nowhere");
  EXPECT_TRUE(s.older_shape_file_name.empty());
  EXPECT_EQ(model.report,
            "At compartment \"Hold\", subcompartment \"fore\"file\r\nnowhere. However, this does not exist. Please "
            "correct BEFORE calculations are made.\r\n\r\n");
}

TEST_F(OldCompartmentLoading, ABadFileLeavesTheModelAndTheFilesAsTheyWere) {
  make_file(base + ".cmp", encoded(v2(1, "Hold")));
  read_old_compartments(model, base);
  const std::string good = file_of(std::vector{v2(1, "A"), v2(2, "B")});
  // The cut leaves one whole record of 881 bytes and part of another. The whole one must not get
  // into the model either.
  make_file(base + ".cmp", good.substr(0, 1000));
  EXPECT_NE(recoverable_error_of([&] { read_old_compartments(model, base); }), "no error");
  make_file(base + ".scp", encoded(element("Hold", "x")).substr(0, 200));
  EXPECT_NE(recoverable_error_of([&] { read_old_subcompartments(model, base); }), "no error");
  ASSERT_EQ(model.compartments.size(), 1U);
  EXPECT_TRUE(model.compartments[0].subcompartments.empty());
  EXPECT_EQ(contents_of(base + ".cmp"), good.substr(0, 1000));
}

// Each line is followed by four characters of line ends. From 29990, a text of 4 gives 29998 and
// fits, while a text of 5 would give 29999 and is left out whole, not shortened.
TEST(OldCompartmentReport, ALineThatWouldReachTheLimitIsDropped) {
  std::string report(29990, 'x');
  add_to_old_report(report, "1234");
  EXPECT_EQ(report.size(), 29998U);
  report.assign(29990, 'x');
  add_to_old_report(report, "12345");
  EXPECT_EQ(report.size(), 29990U);
}

}  // namespace
}  // namespace sombrelk
