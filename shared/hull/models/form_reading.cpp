/*
 * Finds the file of a hull form, decodes it and builds the shape, the stations and the file time
 * that the models need. `read_form` takes the ".tri" file unless the settings choose frames, and
 * otherwise lofts the ".frames" file. A solid from facets has to pass the checks on its edges and
 * corners before its volume is judged, while a lofted one is checked for volume only.
 */
#include "hull/models/detail/form_reading.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/user_port.hpp"
#include "hull/files/frames_file.hpp"
#include "hull/files/refusal.hpp"
#include "hull/models/detail/part_descriptions.hpp"
#include "hull/shapes/detail/lofting.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

// Gives the name as it was found, whose case may differ from that of `name`.
std::optional<std::string> existing_file(const std::string& name) {
  std::string found = find_file_ignoring_case(name);
  return file_exists(found) ? std::optional(std::move(found)) : std::nullopt;
}

// Nothing means either that the settings choose frames or that there is no such file.
std::optional<std::string> preferred_tri_file(const std::string& base) {
  if (Ruvoinstellingen.algemeen.vormrepresentatie_file == vormrepresentatie_file_type::frames) return std::nullopt;
  return existing_file(base + ".tri");
}

// Also true of a file without objects, which is left to the volume check.
bool is_marked_closed(const tri_file& file) {
  return std::ranges::all_of(file.objects, [](const tri_object& object) { return object.settings.closed_solid == 1; });
}

// Written as a negation so that a volume that is not a number is refused too. A negative volume
// fails as well, so a shape that is inside out has to be turned first.
void expect_volume(const polyhedron& shape, const std::string& name) {
  if (!(volume_of(shape) > least_part_volume)) refuse_file(name, " holds a form without volume.");
}

std::string point_text(const vector_type0& at) {
  return fmt::format("({}, {}, {})", at.x, at.y, at.z);  // in full, for corners that differ in the last places
}

std::string edge_text(const polyhedron& shape, const directed_edge& edge) {
  return translate_sentence("the edge from $s to $s",
                            {point_text(shape.points[edge.from]), point_text(shape.points[edge.to])});
}

/// Metres. The planes of a cut are 1e-8 m thick, and corners that differ by little more can pass for one corner.
constexpr double least_corner_distance = 1e-6;

/// Two corners that are not the same but lie nearer than `least_corner_distance` to each other, if there are.
std::optional<std::pair<vector_type0, vector_type0>> corners_too_near(std::vector<vector_type0> corners) {
  // Corners are never nearer to each other than their x differ. In order of x, the inner loop can
  // therefore stop at the first corner that is 1e-6 or more further on, and need not compare all
  // pairs.
  std::ranges::sort(corners, {}, [](const vector_type0& corner) { return corner.x; });
  for (auto low = corners.begin(); low != corners.end(); ++low) {
    for (auto high = low + 1; high != corners.end() && high->x - low->x < least_corner_distance; ++high) {
      // Equal corners would be reported too, so the list should hold each corner once.
      if (vector_length(vector_subtract(*high, *low)) < least_corner_distance) return std::pair(*low, *high);
    }
  }
  return std::nullopt;
}

/// The cuts of a tank pair the faces along each edge, which they can do only where there is one pair, and tell
/// corners apart by the thickness of their planes.
void expect_fit_for_cutting(const polyhedron& shape, const std::string& name) {
  edge_list edges;
  // Edges have a direction. In a closed surface the two faces along an edge run through it in
  // opposite directions.
  for (const polyhedron_face& face : shape.faces) edges.insert(edges.end(), face.edges.begin(), face.edges.end());
  if (const edge_list open = without_opposites(edges); !open.empty()) {
    refuse_file(name, translate_sentence(" holds a surface that is not closed: $s has no facet on its other side.",
                                         {edge_text(shape, open.front())}));
  }
  // Sorting brings equal edges together. The same edge twice in one direction belongs to more than
  // one pair of facets.
  std::ranges::sort(edges);
  if (const auto twice = std::ranges::adjacent_find(edges); twice != edges.end()) {
    refuse_file(name,
                translate_sentence(" holds a surface that cannot be cut into tanks: $s bounds more than two facets.",
                                   {edge_text(shape, *twice)}));
  }
  if (const auto near = corners_too_near(shape.points)) {
    refuse_file(name, translate_sentence(" holds a surface that cannot be cut into tanks: its corners $s and $s are "
                                         "different but nearly the same.",
                                         {point_text(near->first), point_text(near->second)}));
  }
}

// A file whose time cannot be had gets a time of zero.
part_description dated(part_description form, const std::string& file) {
  form.time = get_file_time(file).value_or(FILETIME());
  return form;
}

}  // namespace

// Besides the frames, each face square to the length gives a station, so that a step in the form
// falls on one. These are appended, which leaves the list unsorted here.
part_description form_of_frames(hydfile_spanten_type frames, const std::string& name) {
  polyhedron shape = lofted(frames.frames);
  expect_volume(shape, name);
  std::vector<double> stations = stations_of(frames.frames);
  const std::vector<double> steps = steps_of(shape);
  stations.insert(stations.end(), steps.begin(), steps.end());
  // `frames` is moved last, because the shape and the stations are made from it.
  return {.shape = std::move(shape), .stations = std::move(stations), .frames = std::move(frames)};
}

part_description integ_read_tri_solid(const tri_file& file, const std::string& name) {
  polyhedron_builder builder;
  for (const tri_object& object : file.objects) {
    for (const tri_facet& facet : object.facets) {
      std::vector<vector_type0> corners;
      for (const std::uint32_t corner : facet) corners.push_back(file.vertices[corner]);
      builder.add_polygon(corners);
    }
  }
  polyhedron shape = std::move(builder).take();
  // The surface has to be known as closed before the sign of its volume can tell whether it is
  // inside out.
  expect_fit_for_cutting(shape, name);
  if (volume_of(shape) < 0) shape = inside_out(std::move(shape));
  expect_volume(shape, name);
  std::vector<double> stations = stations_for(shape);
  return {.shape = std::move(shape), .stations = std::move(stations)};
}

part_description read_form(const std::string& base, std::string_view message_prefix) {
  if (const auto name = preferred_tri_file(base)) {
    const tri_file file = decode_tri_file(load_file(*name), *name);
    // Only a missing mark leads on to the ".frames" file. A ".tri" file that is damaged or does
    // not close raises its error here, even if there are usable frames.
    if (is_marked_closed(file)) return dated(integ_read_tri_solid(file, *name), *name);
    Y_message(std::string(message_prefix) + translate("File ") + *name +
                  translate(" does not contain a closed solid (not originating from Dovrenn), so, it will not b e "
                            "applied for calculations."),
              message_kind::informative);
  }
  if (const auto name = existing_file(base + ".frames"))
    return dated(form_of_frames(decode_frames_file(load_file(*name), *name), *name), *name);
  // Such a file is looked for only to tell the user why it does not serve.
  if (const auto name = existing_file(base + ".hyd"))
    refuse_file(*name, " is of a format that cannot be read. Supply the hull form as a \".frames\" or \".tri\" file.");
  if (const auto unused = existing_file(base + ".tri")) {
    refuse_file(base + ".frames",
                translate_sentence(" is not present. The file $s was not used, because the settings choose the frame "
                                   "model as the format of hull files.",
                                   {*unused}));
  }
  // `refuse_file` does not return, so no path lacks a result.
  refuse_file(base + ".frames", " is not present.");
}

// A ".hyd" file counts although `read_form` refuses it: the user then hears about its format and
// not that there is no form.
bool form_exists(const std::string& base) {
  return preferred_tri_file(base) || existing_file(base + ".frames") || existing_file(base + ".hyd");
}

}  // namespace sombrelk
