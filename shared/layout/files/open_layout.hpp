#pragma once

#include "layout/files/layout_file_reader.hpp"

namespace sombrelk {

/// Opens the current project's layout: starts the layout model, reads the layout project file with its planes and
/// finishes the model read (the shapes whose external files are gone are reported to the user), or builds the
/// subdivision of an empty layout when there is no file; then, for a developer or a partner, reads the removed-plane
/// file. True when the file was read.
bool open_layout_project(const layout_progress_callback& progress);

}  // namespace sombrelk
