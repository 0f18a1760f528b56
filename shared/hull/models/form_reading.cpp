#include "hull/models/form_reading.hpp"

#include <algorithm>
#include <optional>

#include "base/files/file_names.hpp"
#include "base/files/file_operations.hpp"
#include "base/files/safe_save.hpp"
#include "base/user_port.hpp"
#include "hull/files/frames_file.hpp"
#include "hull/files/refusal.hpp"
#include "hull/models/part_descriptions.hpp"
#include "hull/shapes/lofting.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

std::optional<std::string> existing_file(const std::string& name) {
  std::string found = find_file_ignoring_case(name);
  return file_exists(found) ? std::optional(std::move(found)) : std::nullopt;
}

std::optional<std::string> preferred_tri_file(const std::string& base) {
  if (Ruvoinstellingen.algemeen.vormrepresentatie_file == vormrepresentatie_file_type::frames) return std::nullopt;
  return existing_file(base + ".tri");
}

bool is_marked_closed(const tri_file& file) {
  return std::ranges::all_of(file.objects, [](const tri_object& object) { return object.settings.closed_solid == 1; });
}

void expect_volume(const polyhedron& shape, const std::string& name) {
  if (!(volume_of(shape) > least_part_volume)) refuse_file(name, " holds a form without volume.");
}

part_description dated(part_description form, const std::string& file) {
  form.time = get_file_time(file).value_or(FILETIME());
  return form;
}

}  // namespace

part_description form_of_frames(hydfile_spanten_type frames, const std::string& name) {
  polyhedron shape = lofted(frames.frames);
  expect_volume(shape, name);
  std::vector<double> stations = stations_of(frames.frames);
  const std::vector<double> steps = steps_of(shape);
  stations.insert(stations.end(), steps.begin(), steps.end());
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
  if (!is_closed(shape)) refuse_file(name, " holds a surface that is not closed.");
  if (volume_of(shape) < 0) shape = inside_out(std::move(shape));
  expect_volume(shape, name);
  std::vector<double> stations = stations_for(shape);
  return {.shape = std::move(shape), .stations = std::move(stations)};
}

part_description read_form(const std::string& base, std::string_view message_prefix) {
  if (const auto name = preferred_tri_file(base)) {
    const tri_file file = decode_tri_file(load_file(*name), *name);
    if (is_marked_closed(file)) return dated(integ_read_tri_solid(file, *name), *name);
    Y_message(std::string(message_prefix) + translate("File ") + *name +
                  translate(" does not contain a closed solid (not originating from Dovrenn), so, it will not b e "
                            "applied for calculations."),
              message_kind::informative);
  }
  if (const auto name = existing_file(base + ".frames"))
    return dated(form_of_frames(decode_frames_file(load_file(*name), *name), *name), *name);
  if (const auto name = existing_file(base + ".hyd"))
    refuse_file(*name, " is of a format that cannot be read. Supply the hull form as a \".frames\" or \".tri\" file.");
  refuse_file(base + ".frames", " is not present.");
}

bool form_exists(const std::string& base) {
  return preferred_tri_file(base) || existing_file(base + ".frames") || existing_file(base + ".hyd");
}

}  // namespace sombrelk
