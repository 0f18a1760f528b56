// What the layout project file keeps of what it cannot interpret, and what a save keeps of files that could not be
// read or written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "layout/files/detail/layout_file_reader.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/piping/detail/model.hpp"
#include "tests/shared/layout/layout_file_fixture.hpp"
#include "tests/shared/layout/subdivision_model.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

namespace fx = layout_fixture;

constexpr std::size_t special_point_at = fx::compartment_at + 15325;
constexpr std::size_t special_point_size = 211;
constexpr std::size_t constraint_count_at = fx::compartment_at + 23765 + 80;
constexpr std::size_t plane_constraint_count_at = fx::plane_at + 566 + 80;

/// Runs `body` as a user who may not read what root made unreadable; root may read anything.
int as_another_user(const std::function<bool()>& body) {
  child_process child([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    return body() ? 0 : 1;
  });
  return child.wait();
}

piping_data one_system(const char* name) {
  piping_data data;
  data.systems.emplace_back().name = name;
  return data;
}

class LayoutFileKeeping : public SubdivisionModel {
 protected:
  ~LayoutFileKeeping() override {
    install_piping_data({});
    forget_layout_surroundings();
  }

  layout_read_status open(const std::string& bytes) {
    make_file(project + ".lo1", bytes);
    return open_layout_project({});
  }

  temporary_folder folder;
  std::string project = folder / "Skua";
  scoped_project current{project};
  scripted_user user;
};

TEST_F(LayoutFileKeeping, ValuesWithoutAMeaningHereAreReadAndWrittenBackAsTheyStand) {
  byte_image image = fx::layout_file();
  image.put(special_point_at + 56, std::uint8_t{11});
  image.put(special_point_at + special_point_size + 56, std::uint8_t{200});  // an unused entry
  image.put(constraint_count_at, std::int32_t{84}).put(plane_constraint_count_at, std::int32_t{84});
  ASSERT_EQ(open(image.bytes()), layout_read_status::read);
  EXPECT_STREQ(point_kind_text(CP_compartment(1)->special_points[1].kind), "");
  const std::string written = encode_layout_file().bytes;
  EXPECT_EQ(number_at<std::uint8_t>(written, special_point_at + 56), 11);
  EXPECT_EQ(number_at<std::uint8_t>(written, special_point_at + special_point_size + 56), 200);
  EXPECT_EQ(number_at<std::int32_t>(written, constraint_count_at), 84);
  EXPECT_EQ(number_at<std::int32_t>(written, plane_constraint_count_at), 84);
}

TEST_F(LayoutFileKeeping, AProvisionalPlaneIsLinkedAfterReadingOrKeepsItsNumber) {
  // The x of special point 1 names the fixture's reference plane (ID 4), its y a plane that the file does not hold.
  const std::size_t x = special_point_at + 66;
  const std::size_t y = x + 33;
  byte_image image = fx::layout_file();
  image.put(x, 2.0).put(x + 8, std::int32_t{4}).put(x + 12, std::uint8_t{4});
  image.put(y, 3.0).put(y + 8, std::int32_t{77}).put(y + 12, std::uint8_t{4});
  ASSERT_EQ(open(image.bytes()), layout_read_status::read);
  const RV_point& point = CP_compartment(1)->special_points[1].coordinates;
  EXPECT_EQ(point[0].kind, RV_oneindig_type::finite);
  EXPECT_EQ(point[0].reference, 4);
  EXPECT_EQ(point[1].kind, RV_oneindig_type::by_GUID);
  EXPECT_EQ(point[1].reference, 77);
  EXPECT_TRUE(user.was_told("1 positions name a reference plane that the layout does not hold"))
      << testing::PrintToString(user.message_texts());

  const std::string written = encode_layout_file().bytes;
  EXPECT_EQ(number_at<std::int32_t>(written, x + 8), 4);
  EXPECT_EQ(number_at<std::uint8_t>(written, x + 12), 1);
  EXPECT_EQ(number_at<std::int32_t>(written, y + 8), 77);
  EXPECT_EQ(number_at<std::uint8_t>(written, y + 12), 4);
  EXPECT_EQ(written.substr(y + 21, 12), std::string(12, '\0')) << "no cache time and no owner";
}

TEST_F(LayoutFileKeeping, AFileThatWasRefusedIsReplacedOnlyWhenTheUserAgrees) {
  const std::string name = project + ".lo1";
  const std::string damaged = fx::layout_file().put(99, std::int32_t{101}).bytes();  // 101 constraints
  ASSERT_EQ(open(damaged), layout_read_status::damaged);
  EXPECT_EQ(refused_layout_file, name);
  const layout_save_status kept = write_layout_file(false);
  EXPECT_FALSE(kept.written);
  EXPECT_FALSE(kept.failure.empty());
  EXPECT_TRUE(contents_of(name) == damaged);
  EXPECT_EQ(user.questions.size(), 1U);

  user.answers.push_back(true);
  EXPECT_TRUE(write_layout_file(false).written);
  EXPECT_FALSE(contents_of(name) == damaged);
  EXPECT_TRUE(write_layout_file(false).written) << "once replaced, it is saved as any other";
  EXPECT_EQ(user.questions.size(), 2U);

  // One that its owner cannot read, in a folder where the user could replace it.
  make_file(name, damaged);
  std::filesystem::permissions(name, std::filesystem::perms::none);
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  EXPECT_EQ(as_another_user([&] {
              const layout_read_status status = open_layout_project({});
              return status == layout_read_status::damaged && !write_layout_file(false).written;
            }),
            0);
  std::filesystem::permissions(name, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_TRUE(contents_of(name) == damaged);
  EXPECT_EQ(folder.names(), std::vector<std::string>{"Skua.lo1"});
}

TEST_F(LayoutFileKeeping, TheLayoutAndItsPipingAreReplacedTogetherOrNotAtAll) {
  const std::string layout = project + ".lo1";
  const std::string piping = project + ".lo9";
  current_piping() = one_system("Bilge");
  ASSERT_TRUE(write_layout_file(false).written);
  const std::string old_layout = contents_of(layout);
  const std::string old_piping = contents_of(piping);
  box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  current_piping() = one_system("Ballast");

  for (const std::string& failing : {layout, piping}) {
    std::filesystem::permissions(failing, std::filesystem::perms::owner_read);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    EXPECT_EQ(as_another_user([] {
                const layout_save_status status = write_layout_file(false);
                return !status.written && !status.failure.empty();
              }),
              0)
        << failing;
    std::filesystem::permissions(failing, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(contents_of(layout) == old_layout) << failing;
    EXPECT_TRUE(contents_of(piping) == old_piping) << failing;
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Skua.lo1", "Skua.lo9"})) << failing;
  }
  const layout_save_status status = write_layout_file(false);
  EXPECT_TRUE(status.written && status.failure.empty()) << status.failure;
  EXPECT_FALSE(contents_of(layout) == old_layout);
  EXPECT_FALSE(contents_of(piping) == old_piping);
}

TEST_F(LayoutFileKeeping, ADamagedRemovedPlaneFileIsToldAndLeftAsItIs) {
  scoped_variable partner("RUVO_ORGANISATION", "partner");
  const std::string name = project + ".lo4";
  const byte_image three_records =
      byte_image(84).put(0, std::int32_t{11}).put(28, std::int32_t{11}).put(56, std::int32_t{11});
  const std::string damages[] = {
      three_records.bytes() + "x",                                  // one stray byte
      byte_image(three_records).put(28, std::int32_t{12}).bytes(),  // a record of another kind
  };
  for (const std::string& damaged : damages) {
    make_file(name, damaged);
    open_layout_project({});
    EXPECT_TRUE(user.was_told("Skua.lo4 is damaged and has not been read"));
    EXPECT_TRUE(write_layout_file(false).written);
    EXPECT_TRUE(contents_of(name) == damaged);
  }
  make_file(name, three_records.bytes());
  open_layout_project({});
  EXPECT_EQ(FV_removed_physical_planes.size(), 3U);
}

TEST_F(LayoutFileKeeping, AWriteAfterAReadIsStable) {
  for (const char* case_name : {"round_trip_changes_a_cached_value.lo1", "two_planes_two_tanks.lo1"}) {
    const std::string bytes = contents_of(std::string(LAYOUT_CASES_PATH) + "/" + case_name);
    publish_loaded_layout(decode_layout_file(bytes, layout_plane_reading::with_planes));
    const std::string first = encode_layout_file().bytes;
    publish_loaded_layout(decode_layout_file(first, layout_plane_reading::with_planes));
    EXPECT_TRUE(encode_layout_file().bytes == first) << case_name;
  }
}

}  // namespace
}  // namespace sombrelk
