#pragma once

// The compartments of the layout as cells of the structural-data file: "hfphudo_t" gives the frames where each cell
// begins, ends or changes its shape, "hfphudp_t" the members that bound each of its cross-sections, in order around
// it. A cell is named "C" and the compartment's place in the list, as its tank and load records are.

#include <cstdint>
#include <string>
#include <vector>

namespace sombrelk {

class CP_compartment_class;
class CP_subcompartment_class;
class POX_writer;

/// The x of the aft corner of a subcompartment's first frustum element (end 1) or of the forward corner of its third
/// (end 2); 0 without a subcompartment or a shape. A shape that is no single frustum (a space beside a plane that is
/// not transverse, one to be split) has no corners to give: its solid's aftmost or foremost x stands for them.
double POX_subcompartment_end_position(int end, CP_subcompartment_class* subcompartment);

/// The ends of the compartment's subcompartments, in order, each once.
std::vector<double> POX_cell_positions(CP_compartment_class& compartment);

/// "C" and the compartment's place in the list.
std::string POX_cell_name(const CP_compartment_class& compartment);

/// Both cell sections of every compartment. The compartments' solids must be prepared, their faces linked to the
/// planes of the subdivision.
void POX_write_cell_frames(POX_writer& writer);
void POX_write_cell_sections(POX_writer& writer);

}  // namespace sombrelk
