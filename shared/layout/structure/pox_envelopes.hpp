#pragma once

// The envelopes of bending moments and shear forces along the ship, the last section of the structural-data file.
// They are computed by the family's loading program for the loading conditions that the user has chosen there: the
// writer starts it with the block "BMSF_for_Poseidon=" and the project's name as its one argument, waits for it,
// and reads the envelopes from that shared block.

#include <string>

namespace sombrelk {

class POX_writer;

/// The file of the loading program, in the program's own folder.
inline constexpr const char* loading_program_name = "loading";

/// The name of the shared block, which the program's argument begins with.
inline constexpr const char* envelope_block_name = "BMSF_for_Poseidon=";

/// Runs the loading program and writes "bvdsw_t" from what it leaves, or tells why there is none.
void POX_write_envelopes(POX_writer& writer);

}  // namespace sombrelk
