/*
 * Puts deck loads and the liquid of filled compartments into records of one shared layout. Each of
 * the two writers fills a `load_fields` and hands it to `write_load`, which emits the fields in a
 * fixed order; whatever a writer leaves out keeps its zero or empty default. The writers keep no
 * state of their own: the specification is read through the `POX_writer`, and the records are
 * appended to that same writer.
 */
#include "layout/structure/pox_loads.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <string_view>

#include "base/project/frame_positions.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/structure/pox_cells.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_data.hpp"

namespace sombrelk {
namespace {

/// The whole frame nearest to a position, at least two characters wide.
std::string whole_frame_text(double x) {
  // A one-digit frame gets a leading space, so 7 becomes " 7"; a longer number is not cut.
  return fmt::format("{:>2}", POX_whole_text(position_to_frame_number(x).value));
}

/// The sixteen fields that a deck load and a tank load share, of which only these differ.
struct load_fields {
  std::int32_t number = 0;
  std::string_view item;
  double cargo = 0;
  double harbour_load = 0;
  double harbour_area = 0;
  double sea_load = 0;
  double sea_area = 0;
  double density = 0;
  std::string cell;
  std::string aft_frame;
  std::string forward_frame;
};

// The order of the calls is the order of the fields in the record, so a new field may not be
// slipped in between without changing the layout for both kinds of load.
void write_load(POX_writer& writer, const load_fields& load) {
  writer.begin_record();
  writer.add_integer_field("no", load.number);
  writer.add_text_field("item", 10, load.item);
  writer.add_integer_field("deckno", 1);
  writer.add_real_field("cargoload", load.cargo);
  writer.add_real_field("hload", load.harbour_load);
  writer.add_real_field("harea", load.harbour_area);
  writer.add_real_field("sload", load.sea_load);
  writer.add_real_field("sarea", load.sea_area);
  writer.add_text_field("upperedge", 8, "");
  writer.add_real_field("zcoord", 0);
  writer.add_real_field("density", load.density);
  writer.add_real_field("angle", 0);
  writer.add_text_field("cellname", 6, load.cell);
  writer.add_text_field("framenoa", 12, load.aft_frame);
  writer.add_text_field("framenoe", 12, load.forward_frame);
  writer.add_text_field("dcdattr", 80, "");
}

}  // namespace

void POX_write_deck_loads(POX_writer& writer) {
  const poseidon_specification_type& data = *writer.specification;
  // The deck loads count from 1 up to and including `deckload_count`; element 0 is not read.
  for (std::int32_t l = 1; l <= data.deckload_count; ++l) {
    const poseidon_deckload_type& load = data.deckloads[l];
    CP_compartment_class* compartment = CP_find_compartment_by_GUID(load.compartment);
    // The record is written even when a GUID finds nothing; both end positions are then asked for
    // with a null subcompartment.
    CP_subcompartment_class* subcompartment =
        compartment ? CP_find_subcompartment_by_GUID(*compartment, load.subcompartment) : nullptr;
    write_load(writer, {.number = load.poseidon_ID,
                        .item = "Deckload",
                        .cargo = load.static_load,
                        .harbour_load = load.wheel_load_harbour,
                        .harbour_area = load.wheel_area_harbour,
                        .sea_load = load.wheel_load_sea,
                        .sea_area = load.wheel_area_sea,
                        .aft_frame = whole_frame_text(POX_subcompartment_end_position(1, subcompartment)),
                        .forward_frame = whole_frame_text(POX_subcompartment_end_position(2, subcompartment))});
  }
}

void POX_write_tank_loads(POX_writer& writer) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    if (!compartment.filled_in_Poseidon) return;
    const facultative_real_type& density = compartment.design_density;
    // The number is the compartment's index, the same one that a member row puts after "C" when
    // this liquid rests on its deck.
    write_load(writer, {.number = CP_index_of_compartment(compartment),
                        .item = "Tankload",
                        .density = density.facultative_bool ? density.real_value : 0,
                        .cell = POX_cell_name(compartment),
                        .aft_frame = "#",
                        .forward_frame = "#"});
  });
}

}  // namespace sombrelk
