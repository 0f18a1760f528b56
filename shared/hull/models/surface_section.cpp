#include "hull/models/surface_section.hpp"

#include <array>

#include "geom/matrix.hpp"
#include "hull/models/detail/part_descriptions.hpp"
#include "hull/models/integration.hpp"
#include "hull/shapes/detail/plane_section.hpp"

namespace sombrelk {
namespace {

/// The section's corners seen from above, in ship axes about a point of their own, so that the products stay small.
class projection {
 public:
  projection(const matrix_4x4& to_ship, const Tpoly_vertex& reference) : to_ship_(to_ship) {
    reference_ = raw(reference);
  }

  std::array<double, 2> operator()(const Tpoly_vertex& corner) const {
    const std::array<double, 2> ship = raw(corner);
    return {ship[0] - reference_[0], ship[1] - reference_[1]};
  }

  const std::array<double, 2>& reference() const { return reference_; }

 private:
  std::array<double, 2> raw(const Tpoly_vertex& corner) const {
    return {to_ship_[0][0] * corner.x + to_ship_[0][1] * corner.y + to_ship_[0][3],
            to_ship_[1][0] * corner.x + to_ship_[1][1] * corner.y + to_ship_[1][3]};
  }

  const matrix_4x4& to_ship_;
  std::array<double, 2> reference_{};
};

/// Green's theorem round one contour as it runs: positive counter-clockwise from above.
section_moments contour_moments(const Tpoly_vertex_list& contour, const projection& seen) {
  section_moments sum;
  const std::vector<Tpoly_vertex>& corners = contour.vertices;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const auto [x1, y1] = seen(corners[i]);
    const auto [x2, y2] = seen(corners[(i + 1) % corners.size()]);
    const double cross = x1 * y2 - x2 * y1;
    sum += cross * section_moments{1.0 / 2, (x1 + x2) / 6, (y1 + y2) / 6, (x1 * x1 + x1 * x2 + x2 * x2) / 12,
                                   (y1 * y1 + y1 * y2 + y2 * y2) / 12};
  }
  return sum;
}

/// The moments of a section in the (u, v) of the plane whose frame is `to_ship`, about the ship's origin.
section_moments projected_moments(const Tpoly_polygon& section, const matrix_4x4& to_ship) {
  if (section.contours.empty() || section.contours.front().vertices.empty()) return {};
  const projection seen(to_ship, section.contours.front().vertices.front());
  section_moments local;
  for (const Tpoly_vertex_list& contour : section.contours) {
    // An outer contour adds and a hole takes away, however each of them runs.
    const section_moments part = contour_moments(contour, seen);
    local += ((part.area < 0) == contour.hole ? 1.0 : -1.0) * part;
  }
  const auto [x, y] = seen.reference();
  return {local.area, local.longitudinal + x * local.area, local.transverse + y * local.area,
          local.longitudinal_square + x * (2 * local.longitudinal + x * local.area),
          local.transverse_square + y * (2 * local.transverse + y * local.area)};
}

}  // namespace

section_moments integ_surface_section(const integ_model& model, const water_surface& surface) {
  const vector_type0 plane = integ_heel_transform(surface);
  const matrix_4x4 to_ship = transformation_matrix(plane).to_ship;
  section_moments sum;
  for (const auto& part : parts_of(model)) {
    if (part->factor == 0) continue;
    plane_section section(plane);
    section.add(part->shape);
    sum += part->factor * projected_moments(section.just_below(), to_ship);
  }
  return sum;
}

}  // namespace sombrelk
