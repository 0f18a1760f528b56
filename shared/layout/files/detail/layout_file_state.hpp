#pragma once

// What the layout project file carries besides the compartments, the reference planes and the physical planes: the
// project text, the two time stamps of the model, and whether settings wait to be saved with it. Process-wide, used
// from the main thread.

#include <string>

#include "compat/program/file_time.hpp"
#include "layout/files/detail/layout_file_header.hpp"

namespace sombrelk {

inline layout_project_text_type layout_project_text;

/// Local time; unset until the first save, or until a file is read.
inline FILETIME layout_creation_time;
/// Local time: the latest change of the model that the last file read recorded.
inline FILETIME layout_modification_time;

/// Set by the import of a layout exchange that brought settings with it: the next save of the layout saves the
/// program settings as well.
inline bool settings_import_pending = false;

/// The layout project file that the last reading refused, damaged or unreadable; empty when it was read or missing. A
/// save does not replace it unless the user agrees, so that what could not be read is not lost.
inline std::string refused_layout_file;
/// The same for the removed-plane file, which a save then leaves as it is.
inline std::string refused_removed_planes_file;

}  // namespace sombrelk
