#pragma once

// Each thread has its own Mersenne Twister, seeded unpredictably until `seedRandom` says otherwise.

#include <cstdint>

namespace sombrelk {

/// In [0, 1).
double randomReal();

void seedRandom(std::uint32_t seed);

}  // namespace sombrelk
