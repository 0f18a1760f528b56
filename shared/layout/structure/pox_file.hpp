#pragma once

// The structural-data file for the outside structural program: one run writes the whole file from the layout model,
// the hull form, the project's structural data and the settings, and then shows what it could not convert.

#include <string>

namespace sombrelk {

/// Writes `base_name` + ".txt", through a safe save: a file that cannot be written leaves the one before as it was.
/// The messages of the run, and whether the file was written, are shown to the user at the end. The file name is
/// also returned, empty when it was not written.
std::string write_POX_file(const std::string& base_name);

}  // namespace sombrelk
