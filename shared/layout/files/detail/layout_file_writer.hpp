#pragma once

// Saving the layout model in the layout project file (the project name + ".lo1") and the removed planes in the
// removed-plane file (+ ".lo4").

#include <functional>
#include <string>
#include <string_view>

namespace sombrelk {

/// Takes the bytes of the layout project file in their order, a piece at a time.
using layout_file_writing = std::function<void(std::string_view bytes)>;

/// Encodes the layout project file for the model as it stands and hands it to `write` as it goes, in pieces of about
/// a megabyte, so that the file is never whole in memory. Returns the shapes whose point pairs are inconsistent, one
/// line each ("compartment \\ shape"). The shapes are checked and numbered on the way, as a save does. What `write`
/// throws passes on.
std::string encode_layout_file(const layout_file_writing& write);

/// The same, with all the bytes at once.
struct layout_file_image {
  std::string bytes;
  std::string problems;
};
layout_file_image encode_layout_file();

struct layout_save_status {
  bool written = false;  ///< false with no project as well, where nothing is tried
  std::string failure;   ///< why the layout project file, the piping file or the removed-plane file was not saved
  std::string problems;  ///< as `layout_file_image::problems`
};

/// Replaces the layout project file, the piping file and, for a developer or a partner, the removed-plane file as one
/// set (base/files/file_set.hpp): after a failure, which is told to the user and in `failure`, all three are as they
/// were; a save that is killed is completed by the next opening or save. The piping file goes with empty piping,
/// and so does the removed-plane file when no plane was removed, unless that file could not be read, when it is left
/// as it is. The openings file is written first, from the compartments' openings and the table that the layout's
/// start read. A layout project file that the last reading refused is replaced only when the user agrees; when the
/// user does not, no file of the project changes. With `settings_import_pending` it saves the program settings,
/// with their files. With `recompute_and_report`, inconsistent shapes are shown to the user.
layout_save_status write_layout_file(bool recompute_and_report);

}  // namespace sombrelk
