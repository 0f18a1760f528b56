#pragma once

#include <cstdint>

namespace sombrelk {

/// The system's number for the calling thread.
std::uint32_t current_thread_id();

/// True on the thread that started the program.
bool is_main_thread();

}  // namespace sombrelk
