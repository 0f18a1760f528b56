#pragma once

// The check of a piping network before it is used: components that are not supported, connections that no segment
// uses, parts that are not connected, pipe sections without a point between them, and contradictions in sections and
// resistances. It then brings the network's air-pipe openings and sounding pipe into the compartments.

#include <cstdint>

#include "layout/piping/piping_messages.hpp"
#include "layout/piping/records.hpp"

namespace sombrelk {

/// Purposes 2 and 3 add the rules of time-domain calculations.
inline constexpr std::int32_t piping_check_without_time_domain = 1;

/// Empties `messages` and fills them. 1 when an error was found, else 2 when a warning was, else 0.
std::int32_t check_piping_network(std::int32_t purpose, PipingNetwork_type& network, piping_messages& messages);

}  // namespace sombrelk
