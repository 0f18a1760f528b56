#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

/// The loading program's stand-in is told what to leave in the block through its environment.
class POXEnvelopes : public POXShip {
 protected:
  POXEnvelopes() { box_ship(); }
  ~POXEnvelopes() override {
    for (const char* name : {"LOADING_STAND_IN", "LOADING_STAND_IN_STATUS", "LOADING_STAND_IN_ARGUMENT"})
      unsetenv(name);
  }
};

TEST_F(POXEnvelopes, TheLoadingProgramLeavesTheEnvelopesInTheSharedBlock) {
  ASSERT_TRUE(file_exists(LOADING_PATH));
  // First the number of selected conditions, then per group a position in metres, the largest and
  // smallest moment, and the largest and smallest shear force.
  setenv("LOADING_STAND_IN", "3;10,2500.5,-1200,310,-290;50.1,1e6,-2e6,0.5,-0.5", 1);
  setenv("LOADING_STAND_IN_ARGUMENT", (folder / "argument").c_str(), 1);
  const pox_file file = written();
  const pox_section& envelopes = file["bvdsw_t"];
  EXPECT_EQ(envelopes.names, (std::vector<std::string>{"dsw_frameno", "dsw_bmax", "dsw_bmin", "dsw_smax", "dsw_smin",
                                                       "dsw_tmax", "dsw_tmin"}));
  // Frames stand 0.5 m apart: 10 m is frame 20, and 50.1 m is frame 100 plus 100 mm.
  EXPECT_EQ(envelopes.records, (std::vector<std::vector<std::string>>{
                                   {"20.00", "2500.5", "-1200", "310.000", "-290.000", "0.000", "0.000"},
                                   {"100+100", "1e+06", "-2e+06", "0.500", "-0.500", "0.000", "0.000"}}));
  EXPECT_EQ(file.sections.back().name, "bvdsw_t");
  EXPECT_NE(messages().find("For the computation of shear forces and bending moments, Ruvo module Loading is executed."
                            "\r\nThe envelop of moments and shear forces is derived from the 3 selected loading "
                            "conditions.\r\n\r\n"),
            std::string::npos);
  EXPECT_EQ(contents_of(folder / "argument"), "BMSF_for_Poseidon=" + ship + "\n");
}

TEST_F(POXEnvelopes, WithoutLoadingConditionsOrWhenTheProgramFailsThereIsNoSection) {
  setenv("LOADING_STAND_IN_STATUS", "0", 1);
  pox_file file = written();
  EXPECT_EQ(file.find("bvdsw_t"), nullptr);
  EXPECT_NE(messages().find("In Loading no loading conditions have been selected for \"intact\" calculations. Some "
                            "should be.\r\n\r\n"),
            std::string::npos);
  // A status of its own is no failure; the conditions it left count.
  setenv("LOADING_STAND_IN", "1;0,1,2,3,4", 1);
  setenv("LOADING_STAND_IN_STATUS", "7", 1);
  file = written();
  EXPECT_EQ(file["bvdsw_t"].record_count, 1);
}

}  // namespace
}  // namespace sombrelk
