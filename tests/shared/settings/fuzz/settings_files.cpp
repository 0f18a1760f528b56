// The first byte picks a file in which older versions kept a ship's settings, and the rest is its contents. Reading the
// ship from it never is a program error, and leaves settings that are written and read again without a damaged line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/project/project_name.hpp"
#include "settings/detail/file_reading.hpp"
#include "settings/keys/detail/key_reader.hpp"
#include "settings/keys/detail/key_writer.hpp"
#include "tests/support/files.hpp"

using namespace sombrelk;

namespace {

struct project {
  temporary_folder folder;
  std::string ship = folder / "ship";
  project() { set_project_name(ship); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const project current;
  constexpr const char* suffixes[] = {".ins", ".sac", ".win", ".hyd", ".grd", ".kr5", ".grp", ".vrm"};
  if (size == 0) return 0;
  make_file(current.ship + suffixes[data[0] % std::size(suffixes)],
            std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (data[0] >= std::size(suffixes)) make_file(current.ship + ".ins", "50 1\n");

  Ruvoinstellingen_type settings;
  lees_alle_Ruvo_instellingen_per_vorm(current.ship, settings);
  const auto lines = write_settings_lines(settings);
  Ruvoinstellingen_type again;
  require(key_reader(again).read(settings_lines(lines.of_hull + lines.of_project)) == 0);

  for (const auto& entry : std::filesystem::directory_iterator(current.folder.path()))
    std::filesystem::remove_all(entry.path());
  return 0;
}
