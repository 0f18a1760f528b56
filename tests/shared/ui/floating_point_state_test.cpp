#include "ui/detail/floating_point_state.hpp"

#include <gtest/gtest.h>

#include <cfenv>

namespace sombrelk {
namespace {

TEST(FloatingPointState, ComesBackAsItWasKept) {
  const int rounding = std::fegetround();
  save_fpu_control_word();
  std::fesetround(FE_TOWARDZERO);  // as a printer driver might leave it
  restore_fpu_control_word();
  EXPECT_EQ(std::fegetround(), rounding);
}

}  // namespace
}  // namespace sombrelk
