// The input is the layout files of a project: the layout project file, then, each behind a line "--lo9--" or
// "--lo4--", the piping file and the removed-plane file; a file that the input does not hold is missing. The project
// is opened as a user opens it, with the subdivision built from its planes. What it saves can be opened again, and a
// file that could not be read is still there, as it was, after the save.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/files/safe_save.hpp"
#include "compat/errors.hpp"
#include "layout/files/detail/layout_file_reader.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/files/detail/layout_file_writer.hpp"
#include "layout/files/detail/open_layout.hpp"
#include "layout/piping/detail/model.hpp"
#include "tests/support/files.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

using namespace sombrelk;

namespace {

const temporary_folder& folder() {
  static const temporary_folder made;
  return made;
}

std::string project() { return folder() / "Fuzz"; }

/// Writes the part of `input` for the file with the extension, or removes the file when there is none.
void place(std::string_view part, bool present, const std::string& extension) {
  const std::string name = project() + extension;
  std::filesystem::remove(name);
  if (present) make_file(name, std::string(part));
}

/// Whether the program would stop at the file, as it does for one that is no layout file at all.
bool stops_the_program(std::string_view bytes) {
  try {
    (void)decode_layout_file(bytes, layout_plane_reading::with_planes);
  } catch (const layout_file_error& error) {
    return error.fault() != layout_file_fault::damaged;
  } catch (const recoverable_error&) {
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("RUVO_ORGANISATION", "partner", 1);
  set_project_name(project());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t piping_at = input.find("--lo9--\n");
  const std::size_t removed_at = input.find("--lo4--\n");
  const std::string_view layout = input.substr(0, std::min(piping_at, removed_at));
  const std::string_view piping = piping_at == std::string_view::npos
                                      ? std::string_view()
                                      : input.substr(piping_at + 8, removed_at - piping_at - 8);
  const std::string_view removed =
      removed_at == std::string_view::npos ? std::string_view() : input.substr(removed_at + 8);
  if (stops_the_program(layout)) return 0;
  place(layout, !layout.empty(), ".lo1");
  place(piping, piping_at != std::string_view::npos && piping_at < removed_at, ".lo9");
  place(removed, removed_at != std::string_view::npos, ".lo4");

  scripted_user user;  // says No to the question whether a refused file may be replaced
  install_piping_data({});
  const layout_read_status status = open_layout_project({});
  require((status == layout_read_status::damaged) == !refused_layout_file.empty());
  const std::string refused_removed = refused_removed_planes_file;
  write_layout_file(false);
  if (status == layout_read_status::damaged) require(load_file_or_nothing(project() + ".lo1") == layout);
  if (!refused_removed.empty()) require(load_file_or_nothing(refused_removed) == removed);
  if (status != layout_read_status::damaged && write_layout_file(false).written)
    require(open_layout_project({}) == layout_read_status::read);
  return 0;
}
