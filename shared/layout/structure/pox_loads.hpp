#pragma once

// The deck loads of the structural data in "bvdcd_t" of the structural-data file, each with the frames where the
// subcompartment that carries it begins and ends.

namespace sombrelk {

class POX_writer;

/// The "Deckload" record of each deck load, in list order.
void POX_write_deck_loads(POX_writer& writer);

}  // namespace sombrelk
