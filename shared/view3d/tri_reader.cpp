/*
 * Turns the bytes of an object file into render objects, by way of the hull's decoder. A file of
 * the current version goes to that decoder as it is; one of version 2 is first rebuilt in memory
 * in the current layout, while its own records are kept aside for the settings. The objects of one
 * file share a single list of points. A `recoverable_error` from these steps ends in
 * `lees_tri_file`, which shows it as a message and touches the caller's list only once the whole
 * file has been read.
 */
#include "view3d/detail/tri_reader.hpp"

#include <algorithm>
#include <utility>

#include "base/files/safe_save.hpp"
#include "base/user_port.hpp"
#include "compat/records/codec.hpp"
#include "hull/files/refusal.hpp"
#include "hull/files/tri_file.hpp"
#include "view3d/detail/format_version.hpp"
#include "view3d/detail/object_conversion.hpp"
#include "view3d/records/detail/tri_v2_records.hpp"

namespace sombrelk {
namespace {

constexpr std::int32_t retired_version = 1;
constexpr std::int32_t older_version = 2;

/// A file of version 2, taken apart: its object records, and its blocks as those of the file of the current version
/// that has records of the current size in their place.
struct older_file {
  std::vector<tri_V0_object_instellingen_type> records;
  tri_file blocks;
};

// Added in 64 bits, so that a position from a damaged file cannot overflow.
std::int32_t moved_position(std::int32_t position, std::int64_t by) {
  const std::int64_t moved = position + by;
  // A position that was wrong stays wrong.
  return std::in_range<std::int32_t>(moved) ? static_cast<std::int32_t>(moved) : -1;
}

// Writes a header of the current version, then records of the current size, then the remaining
// bytes unchanged, and decodes the result. The new records keep the order of the old ones, because
// `older_objects` pairs `records` and `blocks.objects` by index.
older_file take_older_file(std::string_view bytes, const std::string& name) {
  older_file file;
  ByteSlice rest(bytes);
  // The hull's reader checks the rest of the header, its seed terms among them, once the records are converted.
  tri_header_type header = decoded_or_damaged(name, [&] { return decoded<tri_header_type>(rest); });
  // The count is checked against the record size before `resize` uses it. The decoding loop below
  // has no handler of its own and leans on this check.
  const std::size_t count = decoded_or_damaged(
      name, [&] { return rest.checked_count(header.object_count, binarySize<tri_V0_object_instellingen_type>); });
  file.records.resize(count);
  for (tri_V0_object_instellingen_type& record : file.records) decodeValue(record, rest);

  // The blocks lie behind the object records, so their positions shift by as much as all records
  // together grow.
  const std::int64_t growth = static_cast<std::int64_t>(count) *
                              (binarySize<tri_object_instellingen_type> - binarySize<tri_V0_object_instellingen_type>);
  header.version = tri_header_type::current_version;
  header.vertex_block_position = moved_position(header.vertex_block_position, growth);
  header.index_block_position = moved_position(header.index_block_position, growth);
  ByteSink current;
  encodeValue(header, current);
  // Only the facet count goes over. The display parameters and settings stay in `file.records`,
  // from which `older_objects` converts them.
  for (const tri_V0_object_instellingen_type& record : file.records)
    encodeValue(tri_object_instellingen_type{.facet_count = record.facet_count}, current);
  current.append(rest.rest());
  file.blocks = decode_tri_file(current.contents(), name);
  return file;
}

openGL_object_type new_object(const std::shared_ptr<const opengL_coordinaten_list_type>& vertices) {
  openGL_object_type object;
  object.vertices = vertices;
  return object;
}

// Corners come as offsets from 0 and leave as vertex numbers from 1: 4, 5, 9 becomes 5, 6, 10, or
// 10, 6, 5 when reversed. Call it once for an object, since the closing reversal turns the whole
// of both lists.
void add_facets(openGL_object_type& object, const std::vector<tri_facet>& facets, corner_order order) {
  // A copy of each facet, so that reversing its corners leaves the decoded file as it was.
  for (tri_facet corners : facets) {
    if (order == corner_order::reversed) std::ranges::reverse(corners);
    if (corners.size() == 3) {
      object.triangles.push_back({});
      std::ranges::transform(corners, object.triangles.back().corners.begin(),
                             [](std::uint32_t corner) { return static_cast<std::int32_t>(corner + 1); });
      continue;
    }
    openGL_polygoon_type& polygon = object.polygons.emplace_back();
    polygon.flags[1] = 1;
    for (const std::uint32_t corner : corners)
      polygon.corners.push_back({.vertex_number = static_cast<std::int32_t>(corner + 1)});
  }
  std::ranges::reverse(object.triangles);
  std::ranges::reverse(object.polygons);
}

std::shared_ptr<const opengL_coordinaten_list_type> vertex_list(const tri_file& file) {
  auto list = std::make_shared<opengL_coordinaten_list_type>();
  list->points.reserve(file.vertices.size());
  for (const vector_type0& vertex : file.vertices) list->points.push_back({vertex.x, vertex.y, vertex.z});
  return list;
}

render_object_list current_objects(std::string_view bytes, const std::string& name, corner_order order) {
  const tri_file file = decode_tri_file(bytes, name);
  render_object_list objects;
  if (file.objects.empty()) return objects;
  const auto vertices = vertex_list(file);
  for (const tri_object& stored : file.objects) {
    openGL_object_type& object = objects.emplace_back(new_object(vertices));
    object.parameters = stored.parameters;
    // Settings that do not ask to be applied leave the object with its defaults; its display
    // parameters come from the file either way.
    apply_object_settings(stored.settings, object);
    add_facets(object, stored.facets, order);
  }
  return objects;
}

render_object_list older_objects(std::string_view bytes, const std::string& name, corner_order order) {
  const older_file file = take_older_file(bytes, name);
  render_object_list objects;
  if (file.records.empty()) return objects;
  const auto vertices = vertex_list(file.blocks);
  for (std::size_t each = 0; each < file.records.size(); ++each) {
    const tri_V0_object_instellingen_type& record = file.records[each];
    openGL_object_type& object = objects.emplace_back(new_object(vertices));
    object.parameters.older_file_mark = 1;
    convert_object_parameters(record.parameters, object.parameters);
    decoded_or_damaged(name, [&] { return carry_object_settings(record.settings, object); });
    // Must follow `carry_object_settings`, which writes this flag from the record. Objects of
    // version 2 are thus not treated as closed solids.
    object.second_flag = false;
    add_facets(object, file.blocks.objects[each].facets, order);
  }
  return objects;
}

render_object_list objects_of(const std::string& name, corner_order order) {
  std::string bytes;
  try {
    bytes = load_file(name);
  } catch (const recoverable_error&) {
    refuse_file(name, " could not be opened.");
  }
  // Comes before the version is looked at, since the bytes behind the magic mean nothing in a file
  // of another kind.
  if (!bytes.starts_with(encoded(tri_header_type().magic))) refuse_file(name, " is of an unrecognised format.");
  switch (read_format_version(name, tri_header_type().magic.size())) {
    // The file has been loaded once by now, so -1 is taken as an early end and not as a failure to
    // open.
    case -1:
      refuse_file(name, " is damaged: it ends within its header.");
    case retired_version:
      refuse_file(name, " is of an older format, and its use is not supported anymore.");
    case older_version:
      return older_objects(bytes, name, order);
    case tri_header_type::current_version:
      return current_objects(bytes, name, order);
    default:
      refuse_file(name, " is of a newer format.");
  }
}

}  // namespace

void lees_tri_file(const std::string& path, render_object_list& objects, corner_order order) {
  render_object_list read;
  try {
    read = objects_of(path + ".tri", order);
  } catch (const recoverable_error& refusal) {
    Y_message(refusal.what(), message_kind::error);
    return;
  }
  // `read` is in the order of the file, and the reverse iterators turn it: A and B read before an
  // existing X give B, A, X.
  objects.insert(objects.begin(), std::make_move_iterator(read.rbegin()), std::make_move_iterator(read.rend()));
}

}  // namespace sombrelk
