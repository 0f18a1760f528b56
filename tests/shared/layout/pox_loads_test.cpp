/*
 * Checks the bvdcd_t section, which holds deck loads from the structural data followed by tank
 * loads from compartments flagged as filled in the structural program. Each test builds the box
 * ship and its compartments first, then supplies the structural data, and reads the result back
 * through written(). Deck loads find their compartment by GUID, so the compartments must exist
 * before the text is put together.
 */
#include <gtest/gtest.h>

#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

class POXLoads : public POXShip {};

TEST_F(POXLoads, DeckLoadsWithTheFramesOfTheirSubcompartment) {
  box_ship();
  const pox_file before = written();
  // Without loads the section is still written, with no records; the lookup would throw if it were
  // absent.
  EXPECT_EQ(before["bvdcd_t"].record_count, 0);

  // A subcompartment from frame 4.4 to frame 12.5.
  CP_compartment_class& hold = box_compartment(vector_make(2.2, -10, 0), vector_make(6.25, 10, 2));
  structural_data("<Deckloads><Deckload><PoseidonID>1001</PoseidonID><Compartment_GUID>" + GUID_to_text(hold.GUID) +
                  "</Compartment_GUID><Subcompartment_GUID>" + GUID_to_text(CP_subcompartment(&hold, 1)->GUID) +
                  "</Subcompartment_GUID><Static_load>12.5</Static_load><Wheel_load_sea>4</Wheel_load_sea>"
                  "<Wheel_area_sea>0.25</Wheel_area_sea><Wheel_load_harbour>3</Wheel_load_harbour>"
                  "<Wheel_area_harbour>0.2</Wheel_area_harbour></Deckload>"
                  "<Deckload><Compartment_GUID>" +
                  GUID_to_text(hold.GUID) + "</Compartment_GUID></Deckload></Deckloads>");
  const pox_file file = written();
  const pox_section& loads = file["bvdcd_t"];
  EXPECT_EQ(loads.field_count, 16);
  ASSERT_EQ(loads.record_count, 2);
  // The frames are rounded outwards to enclose the subcompartment: 2.2 m / 0.5 m = 4.4 gives 4,
  // and 6.25 m / 0.5 m = 12.5 gives 13. The harbour wheel load and area come before those at sea,
  // the reverse of the input.
  EXPECT_EQ(loads.records[0], (std::vector<std::string>{"1001", "Deckload", "1", "12.500", "3.000", "0.200", "4.000",
                                                        "0.250", "", "0.000", "0.000", "0.000", "", " 4", "13", ""}));
  // A subcompartment that the load does not name is at 0.
  EXPECT_EQ(loads.value(1, "dcd_no"), "1000");
  EXPECT_EQ(loads.value(1, "dcd_framenoa"), " 0");
  EXPECT_EQ(loads.value(1, "dcd_framenoe"), " 0");
}

TEST_F(POXLoads, CompartmentsFilledInTheStructuralProgramFollowTheDeckLoadsAsTankLoads) {
  box_ship();
  CP_compartment_class& first = box_compartment(vector_make(0, -10, 0), vector_make(20, 10, 2));
  CP_compartment_class& second = box_compartment(vector_make(20, -10, 0), vector_make(40, 10, 2));
  first.filled_in_Poseidon = second.filled_in_Poseidon = true;
  // The flag tells whether a density is given: with false the 1.5 is ignored and 0.000 is written.
  first.design_density = {false, 1.5};
  second.design_density = {true, 1.025};
  structural_data("<Deckloads><Deckload><PoseidonID>1001</PoseidonID></Deckload></Deckloads>");
  const pox_file file = written();
  const pox_section& loads = file["bvdcd_t"];
  ASSERT_EQ(loads.record_count, 3);
  EXPECT_EQ(loads.value(0, "dcd_item"), "Deckload");
  EXPECT_EQ(loads.value(1, "dcd_density"), "0.000") << "without a given density";
  EXPECT_EQ(loads.records[2], (std::vector<std::string>{"2", "Tankload", "1", "0.000", "0.000", "0.000", "0.000",
                                                        "0.000", "", "0.000", "1.025", "0.000", "C2", "#", "#", ""}));

  first.filled_in_Poseidon = false;
  // One deck load and the second compartment's tank load remain.
  EXPECT_EQ(written()["bvdcd_t"].record_count, 2);
}

}  // namespace
}  // namespace sombrelk
