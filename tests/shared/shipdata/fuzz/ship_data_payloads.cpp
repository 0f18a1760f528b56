// The first byte picks a kind of list, and the rest patches a sound payload of it. What is still accepted must be a
// list that can be shared again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "shipdata/requirements/detail/requirement_trees.hpp"
#include "tests/shared/shipdata/fuzz/patches.hpp"
#include "tests/shared/shipdata/sample_lists.hpp"

namespace sombrelk {
namespace {

template <auto Sample, auto Write, auto Read>
void try_payload(std::string_view patches) {
  static const auto sound = Write(Sample());
  std::string payload;
  try {
    payload = Write(Read(patched(sound, patches)));
  } catch (const recoverable_error&) {
    return;
  }
  if (Write(Read(payload)) != payload) std::abort();
}

constexpr void (*kinds[])(std::string_view) = {
    try_payload<sample_openings, openings_payload, openings_from_payload>,
    try_payload<sample_lines, auxiliary_lines_payload, auxiliary_lines_from_payload>,
    try_payload<sample_contours, wind_contours_payload, wind_contours_from_payload>,
    try_payload<sample_wind_data, wind_data_payload, wind_data_from_payload>,
    try_payload<sample_requirements, requirement_sets_payload, requirement_sets_from_payload>,
};

}  // namespace
}  // namespace sombrelk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using sombrelk::kinds;
  if (size > 0) kinds[data[0] % std::size(kinds)]({reinterpret_cast<const char*>(data) + 1, size - 1});
  return 0;
}
