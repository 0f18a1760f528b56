/*
 * Writes a view as VRML text in one pass: background, lights, a shape for each shown object that
 * has faces, and the viewpoint last. That order matters, because `write_shape` adds the points it
 * writes to a shared `extent_of_points`, from which `write_viewpoint` then takes its distance.
 * Points go through `placement`, which turns, moves and finally mirrors them; the extent is
 * therefore already in VRML's axes. Stored colours may be out of range or no number at all, so
 * they are brought within 0 to 1 on the way out.
 */
#include "view3d/detail/vrml_export.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/files/safe_save.hpp"
#include "compat/text/number_formats.hpp"
#include "view3d/detail/lights.hpp"

namespace sombrelk {
namespace {

/// A point in VRML's axes.
using vrml_point = std::array<double, 3>;

// OpenGL's shininess runs to 128 and VRML's to 1, so 15 becomes about 0.117.
constexpr double shininess_scale = 128;
/// Metres: a point light reaches the whole ship.
constexpr float light_radius = 1.0e6f;

std::string fraction_text(double value) {
  // The test for NaN is needed because `std::clamp` would hand it on. Otherwise -0.2 gives 0 and
  // 1.7 gives 1.
  return format_fixed(std::clamp(std::isnan(value) ? 0 : value, 0.0, 1.0), 5, 4);
}

std::string colour_text(const std::array<float, 4>& colour) {
  return fraction_text(colour[0]) + ' ' + fraction_text(colour[1]) + ' ' + fraction_text(colour[2]);
}

/// A text between double quotes.
std::string quoted_text(std::string_view text) {
  std::string result = "\"";
  for (const char each : text) {
    // VRML ends a string at a bare quote and takes a backslash as an escape, so both need a
    // backslash in front.
    if (each == '"' || each == '\\') result += '\\';
    result += each;
  }
  return result + '"';
}

/// How an object's points reach the world: turned onto its axes, then moved.
struct placement {
  // Each row is the direction of one of the object's own axes; a placed point is their sum,
  // weighted by its coordinates, plus the offset.
  std::array<std::array<double, 3>, 3> axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::array<double, 3> offset{};

  vrml_point operator()(const render_point& point) const {
    vrml_point placed{};
    for (int axis = 0; axis < 3; ++axis)
      placed[axis] = offset[axis] + point.x * axes[0][axis] + point.y * axes[1][axis] + point.z * axes[2][axis];
    // Forward, starboard and up form a left-handed system, while VRML's is right-handed. Without
    // the change of sign the ship would appear mirrored. It comes last, since axes and offset are
    // given in the ship's system.
    return {placed[0], -placed[1], placed[2]};
  }
};

double length_of(const std::array<double, 3>& vector) { return std::hypot(vector[0], vector[1], vector[2]); }

/// The object's own axes, made square to each other and of unit length. Axes that are parallel, of no length or not
/// numbers leave the object as it is, and so does an offset that is no number.
placement placement_of(const openGL_object_type& object) {
  placement result;
  const std::array<double, 3> first{object.first_axis[0], object.first_axis[1], object.first_axis[2]};
  const std::array<double, 3> given{object.second_axis[0], object.second_axis[1], object.second_axis[2]};
  const double first_length = length_of(first);
  // The share of the second axis that runs along the first, to be taken off it. For (2, 0, 0) and
  // (1, 1, 0) it is 2 / 4 = 0.5, which leaves (0, 1, 0).
  const double along =
      (first[0] * given[0] + first[1] * given[1] + first[2] * given[2]) / (first_length * first_length);
  std::array<double, 3> second{};
  for (int axis = 0; axis < 3; ++axis) second[axis] = given[axis] - along * first[axis];
  const double second_length = length_of(second);
  const std::array<double, 3> offset{object.offset[0], object.offset[1], object.offset[2]};
  // The negated comparison also catches NaN, which a first axis of no length yields through the
  // division above. Parallel axes leave a second length of about 0 and fail it as well.
  if (!(second_length > 1e-6 * first_length) || !std::isfinite(second_length) || !std::isfinite(length_of(offset)))
    return result;
  for (int axis = 0; axis < 3; ++axis) {
    result.axes[0][axis] = first[axis] / first_length;
    result.axes[1][axis] = second[axis] / second_length;
  }
  auto& [a, b, c] = result.axes;
  // The cross product of two square unit vectors has unit length itself, so it needs no scaling:
  // (1, 0, 0) and (0, 1, 0) give (0, 0, 1).
  c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  result.offset = offset;
  return result;
}

/// The facets of an object that make faces, as vertex numbers from 1.
std::vector<std::vector<std::int32_t>> faces_of(const openGL_object_type& object) {
  std::vector<std::vector<std::int32_t>> faces;
  for (const openGL_driehoek_type& triangle : object.triangles)
    faces.emplace_back(triangle.corners.begin(), triangle.corners.end());
  for (const openGL_polygoon_type& polygon : object.polygons) {
    if (polygon.corners.size() < 3) continue;
    auto& face = faces.emplace_back();
    for (const openGL_polygoonpunt_type& corner : polygon.corners) face.push_back(corner.vertex_number);
  }
  return faces;
}

/// The bounds of what is written, for the viewpoint.
struct extent_of_points {
  // The bounds start inside out, so that the first point sets both of them, and `empty` can tell
  // that none was added.
  vrml_point low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                 std::numeric_limits<double>::max()};
  vrml_point high{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                  std::numeric_limits<double>::lowest()};

  void add(const vrml_point& point) {
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(low[axis], point[axis]);
      high[axis] = std::max(high[axis], point[axis]);
    }
  }
  bool empty() const { return low[0] > high[0]; }
};

void write_point(text_file& file, const vrml_point& point) {
  file.writeln(' ', format_fixed(point[0], 5, 4), ' ', format_fixed(point[1], 5, 4), ' ', format_fixed(point[2], 5, 4),
               ',');
}

void write_material(text_file& file, const openGL_object_parameters_type& parameters) {
  const render_colour& colour = parameters.front_colour;
  file.writeln("  appearance Appearance{material Material{");
  // Ambient light is reflected in the diffuse colour, which is the object's own.
  file.writeln("   ambientIntensity ", fraction_text(1));
  file.writeln("   diffuseColor ", colour_text(colour));
  file.writeln("   specularColor ", colour_text(parameters.specular_colour));
  // The glow is the object's own colour times the factor, cut off at 1: 0.6 with a factor of 2 is
  // written as 1.
  if (parameters.emission_factor > 0) {
    const float factor = parameters.emission_factor;
    file.writeln("   emissiveColor ", colour_text({colour[0] * factor, colour[1] * factor, colour[2] * factor}));
  }
  file.writeln("   shininess ", fraction_text(parameters.shininess / shininess_scale));
  // The fourth value is opacity, and VRML wants the opposite: 0.8 becomes 0.2.
  file.writeln("   transparency ", fraction_text(1.0 - colour[3]));
  file.writeln("  }}");
}

void write_shape(text_file& file, const openGL_object_type& object, extent_of_points& extent) {
  const auto faces = faces_of(object);
  // Returns before anything is written or added to the extent, so that a hidden object does not
  // push the viewpoint away.
  if (!object.parameters.shown || faces.empty() || !object.vertices) return;
  const placement place = placement_of(object);
  // Each shape has the points that its faces use, numbered from 0 in the order of first use.
  std::unordered_map<std::int32_t, std::int32_t> numbers;
  std::vector<std::int32_t> used;
  for (const auto& face : faces) {
    for (const std::int32_t vertex : face) {
      // `try_emplace` refuses a vertex that has a number already, which keeps `used[n]` the vertex
      // numbered n. Faces 7, 3, 9 and 9, 3, 4 give `used` as 7, 3, 9, 4 and are written as 0, 1, 2
      // and 2, 1, 3.
      if (numbers.try_emplace(vertex, static_cast<std::int32_t>(used.size())).second) used.push_back(vertex);
    }
  }
  const bool convex = std::ranges::all_of(faces, [](const auto& face) { return face.size() == 3; });

  file.writeln("Shape{");
  write_material(file, object.parameters);
  // VRML assumes convex faces unless told otherwise. Triangles are convex; a single larger polygon
  // in the object turns the assumption off for the shape.
  file.writeln(" geometry IndexedFaceSet{", convex ? "" : "convex FALSE");
  // By default a viewer may leave out back faces; this shows facets from both sides, whatever the
  // order of their corners.
  file.writeln("  solid FALSE");
  file.writeln("  coord Coordinate{point[");
  for (const std::int32_t vertex : used) {
    const vrml_point point = place(object.vertices->at(vertex));
    extent.add(point);
    write_point(file, point);
  }
  file.writeln("  ]}");
  file.writeln("  coordIndex[");
  for (const auto& face : faces) {
    for (const std::int32_t vertex : face) file.write(format_integer(numbers.at(vertex), 1), ',');
    // -1 closes a face in `coordIndex`.
    file.writeln("-1", ',');
  }
  file.writeln("  ]");
  file.writeln(" }}");
}

void write_lights(text_file& file, const openGL_scene_IO_type& scene) {
  const auto lights = view_lights(scene);
  for (std::size_t each = 0; each < lights.size(); ++each) {
    if (!lights[each].on) continue;
    // `view_lights` serves only to tell which lights are on. Its positions have the sign of z
    // changed, so the stored position is used here.
    const openGL_light_IO_type& stored = scene.lights[each];
    const auto& [x, y, z, w] = stored.position;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
    // Adding 0 turns the negative zero that `-y` makes of 0 into a plain one, which keeps a minus
    // sign off it.
    const auto number = [](float value) { return ' ' + format_fixed(value + 0.0f, 12, 3); };
    const auto intensity = [](float value) {
      return ' ' + format_fixed(std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f), 12, 4);
    };
    file.writeln("PointLight{");
    file.writeln(" location", number(x), number(-y), number(z));
    // Two stored intensities share one VRML field, so their sum can pass 1 and is cut: 0.7 and 0.5
    // give 1.
    file.writeln(" intensity", intensity(stored.specular[0] + stored.diffuse[0]));
    file.writeln(" ambientIntensity", intensity(stored.ambient[0]));
    file.writeln(" radius", number(light_radius), '}');
  }
}

/// From starboard, level, far enough off to see all.
void write_viewpoint(text_file& file, const extent_of_points& extent) {
  vrml_point centre{};
  vrml_point size{1, 1, 1};
  if (!extent.empty()) {
    for (int axis = 0; axis < 3; ++axis) {
      centre[axis] = (extent.low[axis] + extent.high[axis]) / 2;
      // At least a metre, so that a flat or single-point extent still leaves some distance.
      size[axis] = std::max(extent.high[axis] - extent.low[axis], 1.0);
    }
  }
  // Half the breadth leads from the centre to the ship's side, the rest from there to the eye: 100
  // by 20 by 15 metres gives 10 + 150 = 160. At VRML's default field of view of pi / 4, that shows
  // about 1.24 times the larger of length and height.
  const double distance = size[1] / 2 + 1.5 * std::max(size[0], size[2]);
  const auto number = [](double value) { return ' ' + format_fixed(value, 10, 5); };
  file.writeln("Viewpoint{");
  // Starboard lies at negative y after the mirroring, hence the subtraction.
  file.writeln(" position", number(centre[0]), number(centre[1] - distance), number(centre[2]));
  // Turned about x by a right angle, it looks along y with z up.
  file.writeln(" orientation", number(1), number(0), number(0), number(std::numbers::pi / 2));
  file.writeln(" description \"Starboard\"}");
}

}  // namespace

void write_vrml(text_file& file, const render_object_list& objects, const openGL_scene_IO_type& scene) {
  file.writeln("#VRML V2.0 utf8");
  file.writeln("WorldInfo {info ", quoted_text(scene.text_1.empty() ? "Sombrelk" : scene.text_1), '}');
  file.writeln("Background{skyColor ", colour_text(scene.background), '}');
  write_lights(file, scene);
  extent_of_points extent;
  for (const openGL_object_type& object : objects) write_shape(file, object, extent);
  write_viewpoint(file, extent);
}

void save_vrml_file(const std::string& name, const render_object_list& objects, const openGL_scene_IO_type& scene) {
  save_text_file(name, [&](text_file& file) { write_vrml(file, objects, scene); });
}

}  // namespace sombrelk
