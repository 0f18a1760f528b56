#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brep/model/solid.hpp"

namespace sombrelk {

struct element_counts {
  int32_t vertices = 0;
  int32_t edges = 0;
  int32_t inner_loops = 0;
  int32_t faces = 0;

  /// Two for each shell, less two for each tunnel.
  int32_t characteristic() const { return vertices - edges - inner_loops + faces; }

  friend bool operator==(const element_counts&, const element_counts&) = default;
};

/// All 0 for null.
element_counts euler_counts(const solid_type* solid);

/// The faces that can be reached from `face` across edges, depth first from that face on.
std::vector<face_type*> connected_faces(face_type* face);

/// The number of separate closed surfaces.
int32_t count_shells(const solid_type* solid);

/// What is wrong with the links of a solid, if anything: its lists, rings and mates, one fan of half-edges round each
/// vertex, the edges of its lines, and the Euler-Poincaré formula. All of this holds after every Euler operator.
std::optional<std::string> topology_defect(const solid_type* solid);

/// The same for a finished solid, whose faces must also be flat within `tolerance` metres, with their holes running
/// against their outer loop, whose loops all have edges, and which encloses a volume (of either sign).
/// It does not look for faces that pass through each other.
std::optional<std::string> solid_defect(const solid_type* solid, double tolerance = 1e-6);

}  // namespace sombrelk
