#pragma once

// The loads of "bvdcd_t" in the structural-data file: the deck loads of the structural data, each with the frames
// where the subcompartment that carries it begins and ends, and the liquid of the compartments filled in the
// structural program.

namespace sombrelk {

class POX_writer;

/// The "Deckload" record of each deck load, in list order.
void POX_write_deck_loads(POX_writer& writer);

/// The "Tankload" record of each compartment whose `filled_in_Poseidon` is set, in list order.
void POX_write_tank_loads(POX_writer& writer);

}  // namespace sombrelk
