#pragma once

#include "layout/files/detail/layout_file_reader.hpp"

namespace sombrelk {

/// Opens the current project's layout: completes a save of its files that was killed (when that fails, the layout is
/// refused as damaged and nothing is read), starts the layout model, reads the layout project file with its planes and
/// finishes the model read (the shapes whose external files are gone are reported to the user), or builds the
/// subdivision of an empty layout when there is no file; then, for a developer or a partner, reads the removed-plane
/// file. Says whether the layout project file was read, missing, or refused (`refused_layout_file` then names it, and
/// a removed-plane file that cannot be read is named by `refused_removed_planes_file`).
layout_read_status open_layout_project(const layout_progress_callback& progress);

}  // namespace sombrelk
