/*
 * Turns models into lists of described parts, each a polyhedron with a factor and stations, and
 * registers such descriptions as models. Part bodies hand out the description they store, while
 * box and facet bodies get a new one from their mesh. The two functions that build station lists
 * return them ascending and without near repeats.
 */
#include "hull/models/detail/part_descriptions.hpp"

#include <algorithm>
#include <cmath>

#include "brep/geometry/tolerances.hpp"
#include "compat/errors.hpp"
#include "hull/bodies/detail/box_body.hpp"
#include "hull/models/parts.hpp"

namespace sombrelk {
namespace {

std::shared_ptr<const part_description> description_of(const facet_mesh& mesh, double factor) {
  part_description part{.shape = polyhedron_of(mesh), .factor = factor};
  part.stations = stations_for(part.shape);
  return std::make_shared<part_description>(std::move(part));
}

std::shared_ptr<const part_description> description_of(const std::shared_ptr<const body>& shape) {
  // The returned pointer points into the body and shares its ownership, so nothing is copied and
  // the body stays alive with it.
  if (const auto* part = dynamic_cast<const part_body*>(shape.get())) return {shape, &part->description()};
  require(std::isfinite(shape->whole().volume), "A body that is not finite has no shape");
  if (const auto* boxes = dynamic_cast<const box_body*>(shape.get()))
    return description_of(boxes->mesh(), boxes->factor());
  const auto* facets = dynamic_cast<const facet_body*>(shape.get());
  require(facets != nullptr, "This kind of body has no shape");
  return description_of(facets->mesh(), facets->factor());
}

// Sorting must come first: for unsorted values `b - a` could be negative, and distinct stations
// would be dropped as repeats.
void sort_out(std::vector<double>& stations) {
  std::ranges::sort(stations);
  const auto repeated = std::ranges::unique(stations, [](double a, double b) { return b - a < on_plane_tolerance; });
  stations.erase(repeated.begin(), repeated.end());
}

}  // namespace

described_parts parts_of(const integ_model& model) {
  described_parts parts;
  if (!model) return parts;
  integ_for_each_part(model,
                      [&](zijde_type, const integ_model& part) { parts.push_back(description_of(part.shape())); });
  return parts;
}

polyhedron joined_shape(const described_parts& parts) {
  // Just the sign of a factor matters to the shape: 0.5 and 2 both add the part once, a negative
  // one adds it inside out, and zero leaves it out.
  if (parts.size() == 1 && parts.front()->factor > 0) return parts.front()->shape;
  polyhedron_builder builder;
  for (const auto& part : parts) {
    if (part->factor > 0) builder.add(part->shape);
    if (part->factor < 0) builder.add(inside_out(part->shape));
  }
  return std::move(builder).take();
}

std::vector<double> stations_within(const extent& bounds, const described_parts& parts) {
  if (bounds.empty()) return {};
  std::vector<double> stations{bounds.low.x, bounds.high.x};
  for (const auto& part : parts) {
    // The bounds are strict because both ends are in the list already: bounds from 0 to 10 and
    // part stations 0, 4 and 12 give 0, 4 and 10.
    std::ranges::copy_if(part->stations, std::back_inserter(stations),
                         [&](double x) { return x > bounds.low.x && x < bounds.high.x; });
  }
  sort_out(stations);
  return stations;
}

std::vector<double> steps_of(const polyhedron& shape) {
  std::vector<double> steps;
  for (const auto& [plane, edges] : shape.faces) {
    // A face square to x has the same x at all its points, so its first edge tells it.
    if (std::abs(plane.x) == 1) steps.push_back(shape.points[edges.front().from].x);
  }
  return steps;
}

std::vector<double> stations_for(const polyhedron& shape) {
  constexpr int most_bays = 100;
  std::vector<double> stations;
  for (const vector_type0& point : shape.points) stations.push_back(point.x);
  sort_out(stations);
  // Up to 101 distinct positions are kept as they are. An empty list also returns here, so
  // `front()` and `back()` below have an element. With 500 positions from 0 to 200, the result is
  // one every 2 plus those of the flat faces, which even spacing could miss.
  if (stations.size() <= most_bays + 1) return stations;

  std::vector<double> spread = steps_of(shape);
  for (int i = 0; i <= most_bays; ++i)
    spread.push_back(std::lerp(stations.front(), stations.back(), 1.0 * i / most_bays));
  sort_out(spread);
  return spread;
}

integ_model register_parts(std::vector<part_description> parts, model_role role) {
  std::vector<integ_model> models;
  for (part_description& part : parts)
    models.push_back(integ_register_model(std::make_shared<part_body>(std::move(part)), role));
  if (models.size() > 1) return integ_compose_model(models);
  return models.empty() ? integ_model() : models.front();
}

}  // namespace sombrelk
