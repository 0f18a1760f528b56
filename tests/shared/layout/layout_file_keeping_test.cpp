// What the layout project file keeps of what it cannot interpret, and what a save keeps of files that could not be
// read or written.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <filesystem>
#include <string>

#include "layout/files/detail/layout_file_reader.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/piping/detail/model.hpp"
#include "layout/piping/detail/piping_file.hpp"
#include "shipdata/openings/openings.hpp"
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

// These offsets count from the start of the whole file, so a test can patch a byte before the read
// and look up the same byte after the save. Special points lie in entries of 211 bytes; the first
// entry in the file is `special_points[1]` in the model, and the second starts 211 bytes further
// on.
constexpr std::size_t special_point_at = fx::compartment_at + 15325;
constexpr std::size_t special_point_size = 211;
constexpr std::size_t constraint_count_at = fx::compartment_at + 23765 + 80;
constexpr std::size_t plane_constraint_count_at = fx::plane_at + 566 + 80;

/// Runs `body` as a user who may not read what root made unreadable; root may read anything.
int as_another_user(const std::function<bool()>& body) {
  // The change of user cannot be undone, so it is made in a child process and the test itself
  // keeps its rights. The exit code tells three outcomes apart: 0 when `body` holds, 1 when it
  // does not, 2 when the rights could not be given up.
  child_process child([&] {
    // The group goes first, because after `setuid` the process may no longer change its group.
    // When the tests do not run as root, `body` runs as the present user.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
    return body() ? 0 : 1;
  });
  return child.wait();
}

/// An openings file as another program of the family leaves it: three openings of 46 bytes, none connected to a
/// compartment.
std::string three_unconnected_openings() {
  constexpr std::size_t record = 46;
  // Bytes 34 to 36 are not set here; in a connected opening they hold the compartment's ID and the
  // mark of the connection, as the test of the unconnected openings checks.
  byte_image file(3 * record);
  const char* names[] = {"Door", "Vent", "Manhole"};
  // The records differ in name, in the first coordinate (10.5, 11.5, 12.5) and in the byte at 33,
  // so a record that is lost, moved or swapped shows in a comparison of bytes.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::size_t at = i * record;
    file.put_long_string(at, names[i]).put(at + 21, 10.5F + static_cast<float>(i)).put(at + 25, -3.25F);
    file.put(at + 29, 7.75F).put(at + 33, static_cast<std::uint8_t>(i)).put(at + 40, std::uint8_t{1});
  }
  return file.bytes();
}

piping_data one_system(const char* name) {
  piping_data data;
  data.systems.emplace_back().name = name;
  return data;
}

class LayoutFileKeeping : public SubdivisionModel {
 protected:
  // This body runs before the members are destroyed, so the project is still the current one and
  // its folder still exists while the surroundings are let go. The piping belongs to the process
  // and would otherwise reach the next test.
  ~LayoutFileKeeping() override {
    install_piping_data({});
    forget_layout_surroundings();
  }

  // Goes through the full opening of a project, so the companion files beside the layout (.ope,
  // .lo9, .lo4) are taken in as well when a test has made them.
  layout_read_status open(const std::string& bytes) {
    make_file(project + ".lo1", bytes);
    return open_layout_project({});
  }

  // The order of these members matters: the path is built from the folder and the current project
  // from the path, and they are destroyed in the reverse order.
  temporary_folder folder;
  std::string project = folder / "Skua";
  scoped_project current{project};
  scripted_user user;
};

TEST_F(LayoutFileKeeping, ValuesWithoutAMeaningHereAreReadAndWrittenBackAsTheyStand) {
  byte_image image = fx::layout_file();
  // Byte 56 of an entry holds the kind of the point. 11 is a kind without a text here, yet the
  // number itself has to survive the read and the save.
  image.put(special_point_at + 56, std::uint8_t{11});
  image.put(special_point_at + special_point_size + 56, std::uint8_t{200});  // an unused entry
  // Each count lies 80 bytes into the constraint list of its record. The model has to carry 84
  // through unchanged, both for the compartment and for the plane.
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
  // A position takes 33 bytes: the value at 0, the number of the reference plane at 8, the kind at
  // 12, and at 21 the 12 bytes of cache time and owner. So y starts 33 bytes behind x.
  const std::size_t y = x + 33;
  byte_image image = fx::layout_file();
  // Kind 4 marks a position whose plane is still to be looked up (`by_GUID`). Both positions are
  // stored this way and differ only in whether plane 4 or plane 77 can be found.
  image.put(x, 2.0).put(x + 8, std::int32_t{4}).put(x + 12, std::uint8_t{4});
  image.put(y, 3.0).put(y + 8, std::int32_t{77}).put(y + 12, std::uint8_t{4});
  ASSERT_EQ(open(image.bytes()), layout_read_status::read);
  const RV_point& point = CP_compartment(1)->special_points[1].coordinates;
  // Plane 4 is found, so x becomes an ordinary finite position that refers to it. Plane 77 is not,
  // so y keeps its kind and number and is the one position that the message counts.
  EXPECT_EQ(point[0].kind, RV_oneindig_type::finite);
  EXPECT_EQ(point[0].reference, 4);
  EXPECT_EQ(point[1].kind, RV_oneindig_type::by_GUID);
  EXPECT_EQ(point[1].reference, 77);
  EXPECT_TRUE(user.was_told("1 positions name a reference plane that the layout does not hold"))
      << testing::PrintToString(user.message_texts());

  // The outcome of the linking goes into the file: the kind of x changes from 4 to 1, while y is
  // written as 4 with number 77, so that a later opening can look for that plane again.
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
  // The refused name is remembered for the process, and this is what makes the next save ask
  // before it replaces the file.
  EXPECT_EQ(refused_layout_file, name);
  // No answer has been scripted, so the question counts as declined. The save then reports a
  // failure and leaves the damaged bytes in place.
  const layout_save_status kept = write_layout_file(false);
  EXPECT_FALSE(kept.written);
  EXPECT_FALSE(kept.failure.empty());
  EXPECT_TRUE(contents_of(name) == damaged);
  EXPECT_EQ(user.questions.size(), 1U);

  user.answers.push_back(true);
  EXPECT_TRUE(write_layout_file(false).written);
  EXPECT_FALSE(contents_of(name) == damaged);
  // The agreement clears the refusal: this save asks nothing, so the number of questions stays at
  // two.
  EXPECT_TRUE(write_layout_file(false).written) << "once replaced, it is saved as any other";
  EXPECT_EQ(user.questions.size(), 2U);

  // One that its owner cannot read, in a folder where the user could replace it.
  make_file(name, damaged);
  // The folder is opened to everyone while the file is closed, so only the mode of the file itself
  // stands in the way of the other user.
  std::filesystem::permissions(name, std::filesystem::perms::none);
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  // The refusal and the question arise in the child and leave the state of this process alone;
  // only the exit code comes back.
  EXPECT_EQ(as_another_user([&] {
              const layout_read_status status = open_layout_project({});
              return status == layout_read_status::damaged && !write_layout_file(false).written;
            }),
            0);
  // Gives back the right to read, without which a test that does not run as root could not compare
  // the contents.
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
  // Both the layout and the piping now differ from what is on disk, so a save that replaced just
  // one of them would show in the comparisons below.
  box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  current_piping() = one_system("Ballast");

  // Each file is made read-only in turn while the other could be written. Taking both cases shows
  // that the outcome does not depend on which of the two the save comes to first.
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
    // The exact list of names also shows that no temporary file of the failed save stays behind.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Skua.lo1", "Skua.lo9"})) << failing;
  }
  // The model still holds the changes after the two failures, so once the modes are restored the
  // same save goes through and replaces both files.
  const layout_save_status status = write_layout_file(false);
  EXPECT_TRUE(status.written && status.failure.empty()) << status.failure;
  EXPECT_FALSE(contents_of(layout) == old_layout);
  EXPECT_FALSE(contents_of(piping) == old_piping);
}

TEST_F(LayoutFileKeeping, TheUnconnectedOpeningsOfAShipSurviveAnOpenAndASave) {
  const std::string openings = project + ".ope";
  make_file(openings, three_unconnected_openings());
  // The status speaks of the .lo1 file alone. It is missing, yet the openings file beside it has
  // been read.
  ASSERT_EQ(open_layout_project({}), layout_read_status::missing);
  ASSERT_TRUE(write_layout_file(false).written);
  EXPECT_TRUE(contents_of(openings) == three_unconnected_openings()) << "without compartments the table stays";

  // A compartment's opening joins them, connected, and takes the place of its own earlier entry at the next save.
  CP_compartment_class& tank = box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  tank.number_of_special_points = 1;
  tank.special_points[1].name = "Air pipe";
  tank.special_points[1].kind = point_soort::open_opening;
  // The second save must replace the tank's entry from the first one. Were it added again, the
  // file would hold five records instead of four, or 230 bytes instead of 184.
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(write_layout_file(false).written);
    const std::string written = contents_of(openings);
    ASSERT_EQ(written.size(), 4U * 46) << save;
    EXPECT_TRUE(written.substr(0, 3 * 46) == three_unconnected_openings()) << save;
    // The name is stored with its length in front, so the text of the fourth record starts at byte
    // 139.
    EXPECT_EQ(written.substr(3 * 46 + 1, 8), "Air pipe");
    EXPECT_EQ(number_at<std::uint16_t>(written, 3 * 46 + 34), tank.ID);
    EXPECT_EQ(number_at<std::uint8_t>(written, 3 * 46 + 36), 1) << "connected";
  }

  // The next opening of the project starts from the file again, and the save keeps them all.
  forget_layout_surroundings();
  clear_layout_model();
  ASSERT_EQ(open_layout_project({}), layout_read_status::read);
  EXPECT_EQ(ship_openings().aantal_openingen, 4);
}

TEST_F(LayoutFileKeeping, AnOpeningsFileThatCannotBeReadIsToldAndLeftAsItIs) {
  // Three records and one byte make 139 bytes.
  const std::string damaged = three_unconnected_openings() + "x";  // no whole number of records of either form
  make_file(project + ".ope", damaged);
  ASSERT_EQ(open_layout_project({}), layout_read_status::missing);
  EXPECT_TRUE(user.was_told("Skua.ope is damaged and has not been read"));
  // This opening would normally be written to the .ope file. The save of the layout still
  // succeeds, but the file that could not be read is not replaced by a table without its contents.
  CP_compartment_class& tank = box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  tank.number_of_special_points = 1;
  tank.special_points[1].kind = point_soort::open_opening;
  EXPECT_TRUE(write_layout_file(false).written);
  EXPECT_TRUE(contents_of(project + ".ope") == damaged);
  std::filesystem::remove(project + ".ope");  // which the clean-up of the surroundings would read
}

TEST_F(LayoutFileKeeping, ARefusedLayoutThatIsKeptLeavesEveryFileOfTheShipAsItWas) {
  scoped_variable partner("RUVO_ORGANISATION", "partner");
  const std::string damaged = fx::layout_file().put(99, std::int32_t{101}).bytes();  // 101 constraints
  const std::string piping = encode_piping_file(one_system("Bilge"));
  // One record of a removed plane takes 28 bytes and starts with the number 11.
  const std::string removed = byte_image(28).put(0, std::int32_t{11}).bytes();
  make_file(project + ".ope", three_unconnected_openings());
  make_file(project + ".lo9", piping);
  make_file(project + ".lo4", removed);
  ASSERT_EQ(open(damaged), layout_read_status::damaged);
  // Taken after the opening, so the comparisons below catch a file that the save adds, removes or
  // leaves half done.
  const std::vector<std::string> names = folder.names();

  const layout_save_status kept = write_layout_file(false);
  EXPECT_FALSE(kept.written);
  EXPECT_EQ(user.questions.size(), 1U);
  EXPECT_EQ(folder.names(), names);
  EXPECT_TRUE(contents_of(project + ".lo1") == damaged);
  EXPECT_TRUE(contents_of(project + ".ope") == three_unconnected_openings());
  EXPECT_TRUE(contents_of(project + ".lo9") == piping);
  EXPECT_TRUE(contents_of(project + ".lo4") == removed);

  // Replaced by the (empty) layout in hand, with the openings, the piping and the removed plane that were read.
  user.answers.push_back(true);
  // The companions were read although the layout was refused. The save writes them back with the
  // same contents, so only the .lo1 file differs afterwards.
  ASSERT_TRUE(write_layout_file(false).written);
  EXPECT_EQ(folder.names(), names);
  EXPECT_FALSE(contents_of(project + ".lo1") == damaged);
  EXPECT_TRUE(contents_of(project + ".ope") == three_unconnected_openings());
  EXPECT_TRUE(contents_of(project + ".lo9") == piping);
  EXPECT_TRUE(contents_of(project + ".lo4") == removed);
}

TEST_F(LayoutFileKeeping, AFailedSaveNamesTheFileThatTheUserSaved) {
  box_compartment(vector_make(0, 0, 0), vector_make(10, 5, 4));
  // The file system takes no file of more than 4 kB, which the layout project file is.
  child_process child([&] {
    constexpr rlim_t most = 4096;
    const rlimit limit{most, most};
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the save can report.
    if (std::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    const layout_save_status status = write_layout_file(false);
    std::printf("%s\n", status.failure.c_str());
    // The messages are recorded in the child's copy of `user`, so they have to be printed to reach
    // the test. Line breaks become spaces because the test reads one line for each message.
    for (const auto& message : user.messages) {
      std::string box = message.caption + " | " + message.text;
      std::ranges::replace(box, '\n', ' ');
      std::printf("%s\n", box.c_str());
    }
    return status.written ? 1 : 0;
  });
  // The first line is the failure that the save returned, the second the first message shown to
  // the user.
  const std::optional<std::string> failure = child.read_line();
  const std::optional<std::string> box = child.read_line();
  ASSERT_EQ(child.wait(), 0);
  ASSERT_TRUE(failure && box);
  const std::string name = project + ".lo1";
  EXPECT_TRUE(failure->starts_with("Cannot save file `" + name + "': ")) << *failure;
  EXPECT_NE(failure->find("/.Skua.lo1.ruv"), std::string::npos) << "the hidden file beside it: " << *failure;
  EXPECT_NE(box->find(name), std::string::npos) << *box;
  EXPECT_EQ(box->find(".tmp"), std::string::npos) << "the box keeps its own wording: " << *box;
  EXPECT_EQ(folder.names(), std::vector<std::string>{});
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
  // The status of the opening is not checked, as it differs between the rounds: the first finds no
  // .lo1 file, while the second finds the one that the first round saved.
  for (const std::string& damaged : damages) {
    make_file(name, damaged);
    open_layout_project({});
    EXPECT_TRUE(user.was_told("Skua.lo4 is damaged and has not been read"));
    EXPECT_TRUE(write_layout_file(false).written);
    EXPECT_TRUE(contents_of(name) == damaged);
  }
  // The same three records without the damage are read, which shows that the refusals above came
  // from the stray byte and the changed number.
  make_file(name, three_records.bytes());
  open_layout_project({});
  EXPECT_EQ(FV_removed_physical_planes.size(), 3U);
}

TEST_F(LayoutFileKeeping, AWriteAfterAReadIsStable) {
  for (const char* case_name : {"round_trip_changes_a_cached_value.lo1", "two_planes_two_tanks.lo1"}) {
    const std::string bytes = contents_of(std::string(LAYOUT_CASES_PATH) + "/" + case_name);
    // The bytes go through the model without touching the disk. The first writing may differ from
    // the stored case, so stability is judged between the first and the second writing.
    publish_loaded_layout(decode_layout_file(bytes, layout_plane_reading::with_planes));
    const std::string first = encode_layout_file().bytes;
    publish_loaded_layout(decode_layout_file(first, layout_plane_reading::with_planes));
    EXPECT_TRUE(encode_layout_file().bytes == first) << case_name;
  }
}

}  // namespace
}  // namespace sombrelk
