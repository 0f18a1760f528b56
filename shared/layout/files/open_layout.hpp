#pragma once

#include "layout/files/layout_file_reader.hpp"

namespace sombrelk {

/// Opens the current project's layout: reads the layout project file with its planes and, for a developer or a
/// partner, the removed-plane file. True when the file was read.
bool open_layout_project(const layout_progress_callback& progress);

}  // namespace sombrelk
