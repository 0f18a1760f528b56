/*
 * Runs the sharing of settings between real processes: the test and a peer program started as a
 * child work on one ship in a temporary folder. The peer first prints the water density that it
 * loaded and then answers one line for a command, so a check after ask() comes after that command
 * was handled. The test process calls the settings functions itself and watches the global record
 * through a reference. Where the file gives 1.25, another density shows that a change was passed
 * on without it.
 */
#include "settings/sharing.hpp"

#include <csignal>
#include <filesystem>

#include "comm/shared_memory/registry.hpp"
#include "settings/loading.hpp"
#include "tests/shared/settings/ship_on_disk.hpp"
#include "tests/support/child_process.hpp"

namespace sombrelk {
namespace {

using ::testing::ElementsAre;

/// Another running program, with the density of the water that it last told.
class other_program {
 public:
  explicit other_program(const std::string& ship, int value = 1)
      : process({SETTINGS_PEER_PATH, ship, std::to_string(value)}) {}
  ~other_program() { process.wait(); }

  // The returned reference is to `density`, so the next call overwrites the answer.
  const std::string& ask(const std::string& command) {
    process.write(command + '\n');
    return density = process.read_line().value_or("no answer");
  }

  child_process process;
  // Must stay below `process`: members are initialised in order of declaration, and this reads the
  // first line from the program just started.
  std::string density = process.read_line().value_or("no answer");
};

class SharingSettings : public ship_on_disk {
 protected:
  SharingSettings() { give(".cnf1", "500 180 1\n500 100 1.25\n"); }

  // Loads under a name without files while `folder` still exists, since the members of the base
  // class are destroyed only after this body.
  ~SharingSettings() override { load_shared_settings(1, folder / "None"); }

  float& density = Ruvoinstellingen.algemeen.soortelijk_gewicht;
};

TEST_F(SharingSettings, GivesTheSecondProgramTheFirstOnesChangesWithoutTheFiles) {
  other_program first(ship);
  EXPECT_EQ(first.density, "1.25");
  first.ask("publish 1.5");
  refresh_settings();
  EXPECT_EQ(density, 1.5);

  // With the file gone, 1.75 can only come from the other program.
  std::filesystem::remove(ship + ".cnf1");
  first.ask("publish 1.75");
  EXPECT_FALSE(take_newer_settings());  // until the broadcast arrives
  user.arrived_broadcasts = {40};
  EXPECT_TRUE(before_settings_menu());
  EXPECT_EQ(density, 1.75);
  EXPECT_FALSE(take_shared_settings_if_changed());
  EXPECT_TRUE(folder.names().empty());
}

TEST_F(SharingSettings, PublishesAfterAChangingEventAndWritesFilesOnlyWhenAsked) {
  refresh_settings();
  other_program second(ship);
  density = 2;
  // Event 11 publishes nothing, so the peer still has 1.25; event 9 does, and gives the single
  // broadcast 40.
  save_settings_after_menu(11);
  EXPECT_EQ(second.ask("take"), "1.25");
  save_settings_after_menu(9);
  EXPECT_EQ(second.ask("take"), "2");
  EXPECT_THAT(user.broadcasts, ElementsAre(40));
  EXPECT_THAT(folder.names(), ElementsAre("Tern.cnf1"));

  EXPECT_TRUE(save_settings_with_files());
  // Reads into the separate record `settings`, so the 2 found there comes from the files and not
  // from the global record.
  read();
  EXPECT_EQ(settings.algemeen.soortelijk_gewicht, 2);
}

TEST_F(SharingSettings, YieldsToAnOpenMenuOfEqualOrHigherRankWhileItsProgramRuns) {
  refresh_settings();
  for (const auto& [value, allowed] : {std::pair{0, true}, {1, false}, {2, false}}) {
    other_program other(ship, value);
    other.ask("open_menu");
    EXPECT_EQ(save_settings_with_files(), allowed) << value;
    // A refused save is silent; only before_settings_menu() tells the user.
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(before_settings_menu(), allowed) << value;
    EXPECT_EQ(user.was_told("The menu with settings has already been opened."), !allowed) << value;
    user.messages.clear();
    other.ask("close_menu");
    EXPECT_TRUE(before_settings_menu());
  }

  child_process crashing({SETTINGS_PEER_PATH, ship, "1"});
  crashing.write("open_menu\n");
  // The first line is the density at the start, the second the answer to open_menu, so the menu is
  // open before the kill.
  ASSERT_TRUE(crashing.read_line() && crashing.read_line());
  // SIGKILL cannot be caught, so the program has no chance to close its menu.
  crashing.send_signal(SIGKILL);
  crashing.wait();
  EXPECT_TRUE(before_settings_menu());
}

TEST_F(SharingSettings, MovesToTheBlockOfTheNextShip) {
  refresh_settings();
  other_program on_first_ship(ship);
  make_file(folder / "Skua.cnf1", "500 180 1\n500 100 3\n");
  set_project_name(folder / "Skua");
  on_first_ship.ask("publish 1.5");
  refresh_settings(true);
  EXPECT_EQ(density, 3);

  density = 4;
  save_settings_after_menu(9);
  EXPECT_EQ(on_first_ship.ask("take"), "1.5");
  // The file of this ship says 3, so the 4 comes from its shared block.
  EXPECT_EQ(other_program(folder / "Skua").density, "4");
}

TEST_F(SharingSettings, RegistersAProgramOnceHoweverOftenItLoads) {
  for (int load = 0; load < 25; ++load) refresh_settings(true);
  density = 2;
  publish_settings_image();
  EXPECT_EQ(other_program(ship).density, "2");
}

TEST_F(SharingSettings, IsOffWithoutItsSwitchAndForAShipWithOnlyTheOlderFile) {
  const auto another_program_sees_a_change = [&] {
    refresh_settings(true);
    density = 2;
    publish_settings_image();
    return other_program(ship).density != "1.25";
  };
  give(".cnf1", "500 180 0\n500 100 1.25\n");
  EXPECT_FALSE(another_program_sees_a_change());

  std::filesystem::remove(ship + ".cnf1");
  give(".ins", "500 180 1\n500 100 1.25\n");
  give("", "");
  std::filesystem::permissions(ship, std::filesystem::perms::owner_read);
  EXPECT_FALSE(another_program_sees_a_change());
  EXPECT_NE(instellingen_tijdstempel, FILETIME{});
}

TEST_F(SharingSettings, PassesOnTheErrorOfADamagedImageAndReleasesTheLock) {
  refresh_settings();
  ruvoipc_shared_block_type vandal;
  ruvoipc_attach(vandal, ship + ".cnf1", 1);
  // Fills 100 bytes of the ship's own block with 0xFF, which cannot be read as settings.
  ruvoipc_publish(vandal, 100, [](std::span<char> room) { std::ranges::fill(room, '\xFF'); });
  EXPECT_THROW(take_shared_settings_if_changed(), recoverable_error);
  EXPECT_EQ(density, 1.25);
  // Publishing after the exception would not get through if the failed reading still held the
  // lock.
  publish_settings_image();
  EXPECT_EQ(other_program(ship).density, "1.25");
}

}  // namespace
}  // namespace sombrelk
