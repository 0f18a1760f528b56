#include "geom/polygon.hpp"

namespace sombrelk {
namespace {

constexpr int simpson_steps = 10;

struct area_moments {
  double area = 0;
  double x = 0;  ///< the area times the x of its centre
  double y = 0;
};

/// Positive for a counter-clockwise contour.
area_moments signed_moments(const Tpoly_vertex_list& contour) {
  // Triangles from the first vertex keep the products small, however far from the origin the contour lies.
  const std::vector<Tpoly_vertex>& vertices = contour.vertices;
  area_moments sum;
  for (std::size_t i = 2; i < vertices.size(); ++i) {
    const Tpoly_vertex &a = vertices[0], &b = vertices[i - 1], &c = vertices[i];
    const double area = triangle_signed_area(a, b, c);
    sum.area += area;
    sum.x += area * (a.x + b.x + c.x) / 3;
    sum.y += area * (a.y + b.y + c.y) / 3;
  }
  return sum;
}

/// The factor that makes a contour's signed area positive for an outer contour and negative for a hole.
double contour_sign(const Tpoly_vertex_list& contour, double signed_area) {
  return (signed_area < 0) == contour.hole ? 1 : -1;
}

area_moments polygon_moments(const Tpoly_polygon& polygon) {
  area_moments sum;
  for (const Tpoly_vertex_list& contour : polygon.contours) {
    const area_moments part = signed_moments(contour);
    const double sign = contour_sign(contour, part.area);
    sum.area += sign * part.area;
    sum.x += sign * part.x;
    sum.y += sign * part.y;
  }
  return sum;
}

double edge_integral(const Tpoly_vertex& a, const Tpoly_vertex& b, const contour_integrand& integrand) {
  if (a.x == b.x) return 0;
  double sum = integrand(a.x, a.y) + integrand(b.x, b.y);
  for (int step = 1; step < simpson_steps; ++step) {
    const double t = static_cast<double>(step) / simpson_steps;
    sum += (step % 2 == 1 ? 4 : 2) * integrand(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
  }
  return sum * (b.x - a.x) / (3 * simpson_steps);
}

}  // namespace

double contour_signed_area(const Tpoly_vertex_list& contour) { return signed_moments(contour).area; }

double poly_polygon_area(const Tpoly_polygon& polygon) { return polygon_moments(polygon).area; }

Tpoly_vertex poly_polygon_centroid(const Tpoly_polygon& polygon) {
  const area_moments moments = polygon_moments(polygon);
  if (moments.area == 0) return {0, 0};
  return {moments.x / moments.area, moments.y / moments.area};
}

double poly_polygon_integral(const Tpoly_polygon& polygon, const contour_integrand& integrand) {
  double total = 0;
  for (const Tpoly_vertex_list& contour : polygon.contours) {
    const std::vector<Tpoly_vertex>& vertices = contour.vertices;
    double as_stored = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      as_stored += edge_integral(vertices[i], vertices[(i + 1) % vertices.size()], integrand);
    }
    total -= contour_sign(contour, contour_signed_area(contour)) * as_stored;
  }
  return total;
}

}  // namespace sombrelk
