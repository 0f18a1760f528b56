#pragma once

// Every compartment of the layout once more as a tank of the structural-data file, in "bvdtk_t": its medium, read
// from the name of its content category, its density, the height of its highest opening, its cell and its void type.

#include <string>
#include <string_view>

namespace sombrelk {

class CP_compartment_class;
class POX_writer;

/// The medium of a content category's name: the last of the table's rows with a keyword that the name, in lower
/// case, begins with; "Void" for none.
std::string POX_tank_medium(std::string_view category_name);

/// The tank record of each compartment, in list order.
void POX_write_tank_records(POX_writer& writer);

}  // namespace sombrelk
