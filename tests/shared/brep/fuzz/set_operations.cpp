// Chains of unions, intersections and differences of turned boxes and prisms, drawn from the bytes, each result
// checked by its volume and by the modeller's own check.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "tests/shared/brep/boolean/chain_operands.hpp"

namespace {

/// Draws numbers from the bytes, and zeros once they are used up.
class byte_dice {
 public:
  explicit byte_dice(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  int below(int limit) { return static_cast<int>(next(1) % static_cast<std::uint32_t>(limit)); }
  double between(double low, double high) { return low + (high - low) * next(4) / 0x1p32; }

 private:
  std::uint32_t next(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i, bytes_ = bytes_.subspan(bytes_.empty() ? 0 : 1))
      value = value << 8 | (bytes_.empty() ? 0 : bytes_.front());
    return value;
  }

  std::span<const std::uint8_t> bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  byte_dice dice({data, size});
  const sombrelk::chain_outcome outcome = sombrelk::run_chain(dice);
  if (outcome.fault.empty()) return 0;
  std::fprintf(stderr, "%s\n", outcome.fault.c_str());
  std::abort();
}
