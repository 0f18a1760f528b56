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

/// Replaces the layout project file and the piping file together, or leaves both old ones: both new files stand in
/// full before either is replaced. A layout project file that the last reading refused is replaced only when the user
/// agrees. For a developer or a partner it then replaces the removed-plane file, or removes it when no plane was
/// removed, unless that file could not be read. With `settings_import_pending` it saves
/// the program settings, with their files. With `recompute_and_report`, inconsistent shapes are shown to the user. A
/// failure is told to the user as well.
layout_save_status write_layout_file(bool recompute_and_report);

}  // namespace sombrelk
