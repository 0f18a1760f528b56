#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>

#include "base/project/project_name.hpp"
#include "settings/detail/file_reading.hpp"
#include "settings/detail/file_writing.hpp"
#include "settings/store.hpp"
#include "tests/support/files.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {

/// A current ship that has no files yet, and a record to read it into.
class ship_on_disk : public ::testing::Test {
 protected:
  ship_on_disk() { set_project_name(ship); }

  ~ship_on_disk() override {
    set_project_name("");
    Ruvoinstellingen = {};
    instellingen_niet_gelezen = true;
  }

  void give(const std::string& suffix, std::string_view contents) const { make_file(ship + suffix, contents); }
  std::string file(const std::string& suffix) const { return contents_of(ship + suffix); }

  /// Reads the ship into a record with its defaults.
  void read() {
    settings = {};
    lees_alle_Ruvo_instellingen_per_vorm(ship, settings);
  }

  void read(std::string_view lines) {
    give(".cnf1", lines);
    read();
  }

  void write() { write_settings_text_files(ship, settings); }

  scripted_user user;
  const temporary_folder folder;
  const std::string ship = folder / "Tern";
  Ruvoinstellingen_type settings;
};

}  // namespace sombrelk
