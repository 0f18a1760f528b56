#pragma once

#include <cstddef>

namespace sombrelk::platform {

/// Lets this process open as many descriptors as it may ask for, and returns how many that is.
std::size_t raise_descriptor_limit();

}  // namespace sombrelk::platform
