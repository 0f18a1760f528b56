#include "compat/program/random.hpp"

#include <random>

namespace sombrelk {
namespace {

std::mt19937& generator() {
  thread_local std::mt19937 of_this_thread(std::random_device{}());
  return of_this_thread;
}

}  // namespace

double randomReal() { return static_cast<double>(generator()()) * 0x1p-32; }

void seedRandom(std::uint32_t seed) { generator().seed(seed); }

}  // namespace sombrelk
