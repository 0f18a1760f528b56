#pragma once

// How a run begins and ends.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace sombrelk {

/// What `main` returns. Runs `body`, and then waits for the threads of `startThread`. An error that nothing catches,
/// on any thread, is reported on standard error and ends the run at once with exit code 1.
int run_program(const std::function<int()>& body);

/// Runs `procedure` on a thread of its own, with at least that much stack. Returns the system's number for it.
std::uint32_t startThread(std::function<void()> procedure, std::size_t least_stack_bytes = 0);

}  // namespace sombrelk
