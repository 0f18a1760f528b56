// The first byte picks a kind of file, and the rest patches a sound one. Reading it never is a program error.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/messages/message_registry.hpp"
#include "compat/records/codec.hpp"
#include "shipdata/deck_lines/detail/deck_line_file.hpp"
#include "shipdata/main_data/detail/contdata.hpp"
#include "shipdata/main_data/detail/input_checks.hpp"
#include "shipdata/openings/openings_file.hpp"
#include "shipdata/requirements/detail/requirement_file.hpp"
#include "shipdata/requirements/detail/requirement_trees.hpp"
#include "shipdata/requirements/detail/version2_record.hpp"
#include "shipdata/wind/detail/contours_file.hpp"
#include "shipdata/wind/detail/wind_data_file.hpp"
#include "tests/shared/shipdata/fuzz/patches.hpp"
#include "tests/shared/shipdata/sample_lists.hpp"
#include "tests/support/project_folder.hpp"

namespace sombrelk {
namespace {

// One kind of file to try: `heading` and the patched `body` are written after each other under the
// project name plus `suffix`, and then `read` is called. As `read` takes no arguments, the project
// must be set and the file written before it.
struct file_kind {
  std::string suffix;
  std::string heading;  ///< never patched: a later version would end the program
  std::string body;
  void (*read)();
};

// With the reader as a template argument, readers of different lists all become plain functions
// without arguments. List and state are new at each call, so nothing is carried over from an
// earlier input.
template <class List, auto Read>
void read_list() {
  List list;
  shared_list_state state;
  Read(project_name(), 0, state, list);
}

void read_contdata() {
  read_contdata_file(contdata_reading::unchecked);
  // An unchecked reading may leave the table out of use; this makes the checks run on the patched
  // data all the same.
  ship_contdata().is_used = true;
  check_main_data_input(superstructure_check::included);
  // The messages are kept globally and would pile up from one input to the next.
  CER_clear_messages();
}

std::vector<file_kind> file_kinds() {
  // Signature and version take 8 bytes together, which is why the packed bodies below start at
  // substr(8).
  const auto signed_version = [](std::int32_t version) { return encoded(file_signature) + encoded(version); };
  const auto old_requirements = encoded(stabiliteitseis_v2_type{.head = {.aantal_subeisen = 1}}) +
                                encoded(stabiliteitseis_v2_type{.head = {.stabiliteitseis = 24}});
  const auto read_contours = read_list<vrmfile_contouren_type, read_wind_contours>;
  const auto read_requirements = read_list<vrmfile_stabeis_type, read_requirement_sets>;
  // No body may be empty, since patched() takes its offsets modulo the size.
  return {
      {".ope", "", std::string(3 * 46, '\0'), read_list<vrmfile_openingen_type, read_openings_file>},
      {".dkl", "", std::string(2 * 6002, '\0'), read_list<vrmfile_auxlijnen_type, read_deckline_file>},
      {".wd1", "", std::string(2 * 4043, '\0'), read_contours},
      {".wd3", "", signed_version(1) + packed_wind_contours(sample_contours()), read_contours},
      {".wd2", "", std::string(432973, '\0'), read_list<vrmfile_alle_wind_gegevens_type, read_wind_data>},
      {".req", signed_version(4), packed_requirement_sets(sample_requirements()).substr(8), read_requirements},
      {".req", "\x02", old_requirements.substr(1), read_requirements},
      {".contdata", signed_version(1), encoded(contdata_type{}).substr(8), read_contdata},
  };
}

}  // namespace
}  // namespace sombrelk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  static const auto kinds = file_kinds();
  // Without a first byte there is nothing to pick with, and size - 1 would wrap around.
  if (size == 0) return 0;
  // With eight kinds, a first byte of 10 picks index 2, the .wd1 file.
  const auto& kind = kinds[data[0] % kinds.size()];
  const temporary_folder folder;
  const scoped_project project(folder / "ship");
  make_file(project_name() + kind.suffix,
            kind.heading + patched(kind.body, {reinterpret_cast<const char*>(data) + 1, size - 1}));
  // Only a recoverable error is an accepted outcome; another exception leaves the function and
  // ends the run.
  try {
    kind.read();
  } catch (const recoverable_error&) {
  }
  return 0;
}
