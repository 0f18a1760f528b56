#pragma once

#include "compat/records/stored.hpp"

namespace sombrelk {

/// A real that may be absent, as files store it.
struct facultative_real_type {
  bool facultative_bool = false;  ///< the value is defined
  double real_value = 0;
  STORED(facultative_bool, real_value)

  /// Compares the values even when they are not defined.
  friend bool operator==(const facultative_real_type&, const facultative_real_type&) = default;
};

}  // namespace sombrelk
