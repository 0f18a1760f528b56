// Chains of operations on boxes and prisms that touch, tilt, lie far from the origin, or are thin, each result fed
// into the next operation and checked against a volume that is found without the modeller.

#include <numbers>
#include <string>

#include "tests/shared/brep/boolean/chain_operands.hpp"
#include "tests/shared/brep/boolean/operations.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned chain_count = 1000;
#else
constexpr unsigned chain_count = 10000;
#endif

class BooleanChain : public brep_test {
  scoped_worker_limit alone_{1};
};

TEST_F(BooleanChain, EachStepGivesTheExactVolumeOrSaysThatItFailed) {
  int failures = 0;
  std::string wrong;
  for (unsigned seed = 0; seed < chain_count; ++seed) {
    dice dice(seed);
    const chain_outcome outcome = run_chain(dice);
    failures += outcome.failed;
    if (!outcome.fault.empty() && wrong.size() < 2000)
      wrong += "seed " + std::to_string(seed) + ": " + outcome.fault + "\n";
  }
  EXPECT_EQ(wrong, "");
  // A failure is said, but the operation ought to work nearly always.
  EXPECT_LE(failures, chain_count / 200);
}

}  // namespace
}  // namespace sombrelk
