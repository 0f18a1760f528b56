#pragma once

// The first sections of the structural-data file: its version, the description with the commands that the
// structural program runs as it reads the file, the ship's particulars and its frame table.

#include <string>

namespace sombrelk {

class POX_writer;

/// The project name of the particulars, which becomes "NN" in the particulars themselves when it is blank.
std::string POX_project_name();

/// The two comment lines at the head of the file.
void POX_write_header(POX_writer& writer);

/// "possxf_intern" with the version 2.63000, and "description".
void POX_write_version_and_description(POX_writer& writer);

/// "bvprd_h", "pmfram_h" and, when the ship has a frame spacing, "pmfram_t"; without one the messages say that the
/// structural program will not take the file.
void POX_write_particulars_and_frame_table(POX_writer& writer);

}  // namespace sombrelk
