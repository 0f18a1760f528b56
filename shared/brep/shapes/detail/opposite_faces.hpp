#pragma once

#include "brep/model/solid.hpp"

namespace sombrelk {

/// Tells the user and the trace file of each edge between two faces that lie back to back: once for each place, and of
/// no more than fifteen places while the program runs.
void report_opposite_faces(const solid_type* solid);

}  // namespace sombrelk
