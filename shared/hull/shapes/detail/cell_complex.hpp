#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hull/shapes/detail/face_cutter.hpp"

namespace sombrelk {

/// A polyhedron that planes divide into cells. Two cells share the face between them, also when either is divided
/// further, so any choice of cells has a closed surface without inner walls.
class cell_complex {
 public:
  using cell = std::uint32_t;

  struct halves {
    std::optional<cell> below;
    std::optional<cell> above;
  };

  /// The undivided shape.
  static constexpr cell first_cell = 0;

  explicit cell_complex(const polyhedron& shape);

  /// Divides a cell, which must not be used afterwards, by a plane with a unit normal.
  halves divide(cell whole, const vector_type0& plane);

  /// The mean of a cell's corners. It lies between the planes that made the cell, though perhaps outside the shape.
  vector_type0 middle_of(cell which) const;

  polyhedron surface_of(std::span<const cell> chosen) const;

 private:
  static constexpr cell outside = UINT32_MAX;

  struct wall : polyhedron_face {
    cell behind;
    cell in_front;
  };

  void add_wall(wall added);
  void cut_walls(cell whole, const vector_type0& plane);

  face_cutter cutter_;
  std::vector<wall> walls_;
  std::vector<std::vector<std::uint32_t>> cells_;  // the walls of each
};

}  // namespace sombrelk
