#include "layout/structure/pox_loads.hpp"

#include <fmt/format.h>

#include <cmath>

#include "base/project/frame_positions.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/structure/pox_cells.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_data.hpp"

namespace sombrelk {
namespace {

/// The whole frame nearest to a position, at least two characters wide.
std::string whole_frame_text(double x) {
  return fmt::format("{:>2}", POX_whole_text(position_to_frame_number(x).value));
}

}  // namespace

void POX_write_deck_loads(POX_writer& writer) {
  const poseidon_specification_type& data = *writer.specification;
  for (std::int32_t l = 1; l <= data.deckload_count; ++l) {
    const poseidon_deckload_type& load = data.deckloads[l];
    CP_compartment_class* compartment = CP_find_compartment_by_GUID(load.compartment);
    CP_subcompartment_class* subcompartment =
        compartment ? CP_find_subcompartment_by_GUID(*compartment, load.subcompartment) : nullptr;
    writer.begin_record();
    writer.add_integer_field("no", load.poseidon_ID);
    writer.add_text_field("item", 10, "Deckload");
    writer.add_integer_field("deckno", 1);
    writer.add_real_field("cargoload", load.static_load);
    writer.add_real_field("hload", load.wheel_load_harbour);
    writer.add_real_field("harea", load.wheel_area_harbour);
    writer.add_real_field("sload", load.wheel_load_sea);
    writer.add_real_field("sarea", load.wheel_area_sea);
    writer.add_text_field("upperedge", 8, "");
    writer.add_real_field("zcoord", 0);
    writer.add_real_field("density", 0);
    writer.add_real_field("angle", 0);
    writer.add_text_field("cellname", 6, "");
    writer.add_text_field("framenoa", 12, whole_frame_text(POX_subcompartment_end_position(1, subcompartment)));
    writer.add_text_field("framenoe", 12, whole_frame_text(POX_subcompartment_end_position(2, subcompartment)));
    writer.add_text_field("dcdattr", 80, "");
  }
}

}  // namespace sombrelk
