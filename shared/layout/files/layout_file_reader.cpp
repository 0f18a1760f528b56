/*
 * Decodes a layout project file into a `loaded_layout` and then puts that in place of the current
 * model. `decode_layout_file` reads the header, the planes if asked, the compartments, their
 * subcompartments with shapes, the reference planes and the tank tables. The order matters: the
 * compartments give the number of subcompartments, shapes depend on whether planes were read, and
 * tank tables look up their compartment by ID. A fault throws `layout_file_error`, and
 * `publish_loaded_layout` runs only after the whole file has been decoded and checked.
 * `read_layout_file` joins the two for the file on disk and turns faults into messages and a
 * status.
 */
#include "layout/files/detail/layout_file_reader.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

#include "base/files/file_operations.hpp"
#include "base/program/internal_error.hpp"
#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "base/user_port.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/coordinates.hpp"
#include "layout/compartments/detail/default_shape.hpp"
#include "layout/compartments/detail/solid_update.hpp"
#include "layout/constraints/constraint_list.hpp"
#include "layout/files/detail/layout_file_names.hpp"
#include "layout/files/detail/layout_file_records.hpp"
#include "layout/files/detail/older_layout_records.hpp"
#include "layout/files/detail/plane_records.hpp"
#include "layout/files/detail/provisional_positions.hpp"
#include "layout/files/detail/section_codec.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"

namespace sombrelk {
namespace {

using shape_type = CP_subcompartment_shape_type;

/// The exit code of the stops for a file that cannot be used.
constexpr int unusable_file_exit_code = 1;
// Sections of this version hold the records of older_layout_records.hpp; versions 2 and 3 share
// the current record form and differ in a few flags that are filled in after decoding.
constexpr std::int32_t oldest_section_version = 1;

// The detail ends up in the message of `tell_fault` behind a colon and before a full stop, so it
// is written without a capital or a stop of its own.
[[noreturn]] void damaged(const std::string& detail) { throw layout_file_error(layout_file_fault::damaged, detail); }

/// The file as it is read: where its bytes come from, and its length, which the header gives and the file had when
/// it was opened.
struct layout_input {
  // Held by reference here and in the section readers made from it, so the source must outlive
  // them.
  layout_file_source& source;
  std::int64_t length = 0;
};

/// The `count` records of `size` bytes at `offset`, which must lie within the file.
layout_section_reader section(const layout_input& file, std::int64_t offset, std::int64_t count, std::int64_t size,
                              std::string_view what) {
  // Dividing the room that is left avoids a product that could overflow. In a file of 1000 bytes,
  // records of 142 bytes at offset 400 have 600 bytes, and 600 / 142 allows 4 of them; a count of
  // 5 is refused. The offset is tested first, so the difference is not negative. An empty section
  // may start right at the end of the file.
  if (offset < 0 || count < 0 || size <= 0 || offset > file.length || count > (file.length - offset) / size)
    damaged(fmt::format("the {} section does not fit in the file", what));
  return layout_section_reader(file.source, offset, count * size, what);
}

// Accepts versions 1 to 3. It runs before the version selects a record size, because an unknown
// version would otherwise be read as the current form.
void check_section_version(std::int32_t version, std::string_view what) {
  if (version < oldest_section_version || version > current_section_version)
    damaged(fmt::format("the {} have the unknown record version {}", what, version));
}

// Both bounds belong to the range. The arguments are 64 bits wide, so that totals of 32-bit counts
// can be compared without being cut off.
void check_range(std::int64_t value, std::int64_t low, std::int64_t high, std::string_view what) {
  if (value < low || value > high) damaged(fmt::format("{} {} lies outside {} to {}", what, value, low, high));
}

/// Marks the records `first` to `first + count - 1` (1-based) as those of one owner. A record that two owners claim
/// leaves another that none does, which the next save would lose.
class record_claims {
 public:
  // Callers pass as total the sum of the counts of all owners. If no record is then claimed twice,
  // each record has exactly one owner, and no separate search for unclaimed records is needed.
  record_claims(std::int64_t total, std::string_view record, std::string_view owners)
      : claimed_(static_cast<std::size_t>(total), false), record_(record), owners_(owners) {}

  // The range must already be known to lie within 1 to the total, since the marks are indexed
  // without a check. After claim(1, 3), a claim(3, 2) stops at record 3.
  void claim(std::int64_t first, std::int64_t count) {
    for (std::int64_t i = first; i < first + count; ++i) {
      if (claimed_[static_cast<std::size_t>(i - 1)])
        damaged(fmt::format("{} {} of the {} section belongs to two {}", record_, i, record_, owners_));
      claimed_[static_cast<std::size_t>(i - 1)] = true;
    }
  }

 private:
  std::vector<bool> claimed_;
  std::string_view record_;
  std::string_view owners_;
};

/// Where a section lies in the file, in bytes.
struct section_extent {
  // A view, not a copy: the callers give string literals, which stay valid until the sections are
  // compared.
  std::string_view what;
  std::int64_t offset = 0;
  std::int64_t length = 0;
};

/// Bytes that two sections share are read twice and written once by the next save: the other section would be lost.
void check_sections_apart(std::vector<section_extent> extents) {
  // A section without bytes cannot share any, and its offset may be a number inside another
  // section; left in the list it could be reported as an overlap.
  std::erase_if(extents, [](const section_extent& e) { return e.length == 0; });
  std::stable_sort(extents.begin(), extents.end(),
                   [](const section_extent& a, const section_extent& b) { return a.offset < b.offset; });
  // Once sorted, neighbours are enough: when no section reaches past the start of the next, it
  // cannot reach a later one either. A section of 50 bytes at 100 may be followed by one at 150,
  // but not by one at 149.
  for (std::size_t i = 1; i < extents.size(); ++i)
    if (extents[i].offset < extents[i - 1].offset + extents[i - 1].length)
      damaged(fmt::format("{} overlaps {}", extents[i].what, extents[i - 1].what));
}

// The number decoded from the file is tested against 0 and `last`, so `last` has to be the highest
// enumerator that a file may hold.
template <class Enumeration>
void check_member(Enumeration value, Enumeration last, std::string_view what) {
  check_range(static_cast<std::int64_t>(value), 0, static_cast<std::int64_t>(last), what);
}

/// Every position of a record has a known kind, and its cached value is stale: the file keeps no time for it, so a
/// time that some writer left would keep a value that the next save, which clears the time, would not. One of a plane
/// named provisionally keeps its number until the references are linked.
template <class Record>
void check_positions(Record& record) {
  for_each_stored_position(record, [](RV_extended_real_type& e) {
    check_member(e.kind, RV_oneindig_type::by_GUID, "the kind of a position");
    e.resolved_at = {};
  });
}

// The header.

layout_file_header_type read_header(layout_file_source& source) {
  // Four bytes of signature and four of version are enough to tell a foreign file from a damaged
  // one. The difference matters to the user: for a file that is not a layout file `tell_fault`
  // ends the program, for a damaged one it returns.
  constexpr std::size_t signature_and_version = 8;
  std::string buffer;
  // A shorter file gives fewer bytes here and no error, so the length is tested twice below. The
  // view may point into `buffer`, which therefore lives to the end of the function.
  const std::string_view bytes = source.read(0, binarySize<layout_file_header_type>, buffer);
  if (bytes.size() < signature_and_version)
    throw layout_file_error(layout_file_fault::not_a_layout_file, "the file is too short for a header");
  ByteSlice start(bytes);
  const auto signature = start.take_number<std::uint32_t>();
  const auto version = start.take_number<std::int32_t>();
  if (signature != file_signature || version < oldest_layout_header_version || version > layout_header_version)
    throw layout_file_error(layout_file_fault::not_a_layout_file, "no layout file header");
  if (bytes.size() < binarySize<layout_file_header_type>) damaged("the header is cut short");
  // Decoding starts again at the first byte, because `start` has already moved past the signature
  // and version, which are part of the header record.
  ByteSlice slice(bytes);
  const auto header = decoded<layout_file_header_type>(slice);
  // A file that is shorter lost its end; one that is longer holds what no section claims.
  const std::int64_t length = source.length();
  if (header.file_length < 0 || header.file_length != length)
    damaged(fmt::format("the header gives the file {} bytes, it has {}", header.file_length, length));
  return header;
}

// The plane part: planes, vertices, constraints and the project text.

enum class plane_form : std::uint8_t { none, oldest, intermediate, current };

// Version 1 is the oldest form. Versions 2 and 3 do not settle the form by themselves, so the
// record size in the header tells the intermediate form from the current one. Other versions give
// `none`, which is accepted only for a file without planes.
plane_form plane_form_of(const layout_file_header_type& header) {
  if (header.plane_version == 1) return plane_form::oldest;
  if (header.plane_version == 2 || header.plane_version == current_section_version)
    return header.plane_record_size == binarySize<FV_physical_plane_IOtype_v1a> ? plane_form::intermediate
                                                                                : plane_form::current;
  return plane_form::none;
}

/// What an older form does not hold keeps the value of a new plane.
FV_physical_plane_IOtype_v2 new_plane_record() { return plane_record_of(*FV_new_physical_plane(false)); }

/// A current plane record with the fields that every older form has in common with it.
template <class Older>
FV_physical_plane_IOtype_v2 plane_with_common_fields(const Older& old) {
  // Starts from the record of a new plane, so that fields unknown to the older form have the
  // values of a new plane and not zeros.
  FV_physical_plane_IOtype_v2 plane = new_plane_record();
  plane.ID = old.ID;
  plane.name = old.name;
  plane.abbreviation = old.abbreviation;
  plane.two_integers = old.two_integers;
  plane.three_reals = old.three_reals;
  plane.plane_definition = old.plane_definition;
  plane.definition_points = old.definition_points;
  plane.byte_14 = old.byte_14;
  plane.colour = old.colour;
  plane.constraints = old.constraints;
  plane.first_vertex = old.first_vertex;
  plane.vertex_count = old.vertex_count;
  return plane;
}

// The oldest form has no GUID, so a new one is made, and its time is local already and is copied
// as it stands. Planes on the ship's extent get another GUID in `publish_loaded_layout`.
FV_physical_plane_IOtype_v2 current_plane(const FV_physical_plane_IOtype_v1& old) {
  FV_physical_plane_IOtype_v2 plane = plane_with_common_fields(old);
  plane.GUID = create_GUID();
  plane.last_modification_time = old.last_modification_time;
  return plane;
}

// This form does store GUIDs, and its times are in UTC, so they are converted here; the records do
// not pass through `decode_section_record`, which does this for the current form.
FV_physical_plane_IOtype_v2 current_plane(const FV_physical_plane_IOtype_v1a& old) {
  FV_physical_plane_IOtype_v2 plane = plane_with_common_fields(old);
  plane.GUID = old.GUID;
  plane.last_modification_time = utc_to_local_time_stamp(old.last_modification_time);
  plane.last_synchronization_time = utc_to_local_time_stamp(old.last_synchronization_time);
  plane.second_name = old.second_name;
  return plane;
}

// The size comes from the form and not from the header, so that the step through the section
// agrees with the type that is decoded. Callers rule out the form `none` first.
std::int64_t plane_record_size(const layout_file_header_type& header) {
  switch (plane_form_of(header)) {
    case plane_form::oldest:
      return std::int64_t{binarySize<FV_physical_plane_IOtype_v1>};
    case plane_form::intermediate:
      return std::int64_t{binarySize<FV_physical_plane_IOtype_v1a>};
    default:
      return std::int64_t{binarySize<FV_physical_plane_IOtype_v2>};
  }
}

std::vector<FV_physical_plane_IOtype_v2> read_plane_records(const layout_input& file,
                                                            const layout_file_header_type& header) {
  std::vector<FV_physical_plane_IOtype_v2> planes;
  const plane_form form = plane_form_of(header);
  if (form == plane_form::none) {
    // With no planes there is nothing to interpret, so an unknown version does no harm and gives
    // an empty list.
    if (header.plane_count != 0) damaged(fmt::format("the planes have the unknown version {}", header.plane_version));
    return planes;
  }
  const std::int64_t size = plane_record_size(header);
  layout_section_reader records = section(file, header.plane_offset, header.plane_count, size, "plane");
  // Safe to reserve only now: `section` has refused a negative count and one that the file has no
  // room for.
  planes.reserve(static_cast<std::size_t>(header.plane_count));
  for (std::int32_t i = 0; i < header.plane_count; ++i) {
    // The bytes stay valid until the next call on the reader, so each record is decoded before the
    // following one is taken.
    ByteSlice slice = records.next(static_cast<std::size_t>(size));
    if (form == plane_form::oldest)
      planes.push_back(current_plane(decoded<FV_physical_plane_IOtype_v1>(slice)));
    else if (form == plane_form::intermediate)
      planes.push_back(current_plane(decoded<FV_physical_plane_IOtype_v1a>(slice)));
    else
      decode_section_record(planes.emplace_back(), slice);
  }
  return planes;
}

// Runs on the record before a plane is made from it. In current records of version 2, `integer_17`
// carried the exclusion from optimisation: a value of 1 becomes true in the flag, and the integer
// goes back to 0.
void adjust_plane(FV_physical_plane_IOtype_v2& plane, const layout_file_header_type& header) {
  check_positions(plane);
  if (plane_form_of(header) == plane_form::current && header.plane_version == 2) {
    plane.excluded_from_optimisation = plane.integer_17 > 0;
    plane.integer_17 = 0;
    plane.flags_19 = {false, true};
  }
  // Applies to every form, so that a plane does not enter the model without a modification time.
  if (time_stamp_is_unset(plane.last_modification_time)) plane.last_modification_time = now_local_time_stamp();
}

/// The oldest form gives the planes on the ship's extent a GUID made of their ID, which must then fit in a byte.
void check_extreme_plane_IDs(const FV_plane_list& planes) {
  constexpr std::int32_t largest_extreme_ID = 255;
  for (const auto& plane : planes) {
    // IDs from 0 to 255 pass without a look at the position. A plane with ID 300 is refused only
    // if it is not an interior plane.
    if (plane->ID >= 0 && plane->ID <= largest_extreme_ID) continue;
    if (FV_plane_position_kind(*plane) != plane_position::interior)
      damaged(fmt::format("the plane {} on the ship's extent has an ID above {}", plane->ID, largest_extreme_ID));
  }
}

// Goes through the planes twice. The first pass adds up the vertex counts, since the header gives
// no total for the vertex section; the second takes the vertices of each plane from the section
// decoded in between.
void read_planes(const layout_input& file, loaded_layout& layout, std::vector<section_extent>& extents) {
  const layout_file_header_type& header = layout.header;
  std::vector<FV_physical_plane_IOtype_v2> records = read_plane_records(file, header);
  std::int64_t vertex_total = 0;
  for (const auto& record : records) {
    // Checked before adding, so that a negative count cannot hide in the total. The total has 64
    // bits and cannot overflow, even with the largest count in every plane.
    check_range(record.vertex_count, 0, std::numeric_limits<std::int32_t>::max(), "the vertex count of a plane");
    vertex_total += record.vertex_count;
  }
  constexpr std::size_t vertex_size = binarySize<FV_boundary_contour_vertex_IOtype>;
  // Tests that the vertices fit in the file before the vector below allocates room for them.
  layout_section_reader vertex_records = section(file, header.vertex_offset, vertex_total, vertex_size, "vertex");
  std::vector<FV_boundary_contour_vertex_IOtype> vertices(static_cast<std::size_t>(vertex_total));
  for (auto& vertex : vertices) {
    ByteSlice slice = vertex_records.next(vertex_size);
    decodeValue(vertex, slice);
  }
  record_claims claims(vertex_total, "vertex", "planes");

  for (FV_physical_plane_IOtype_v2& record : records) {
    adjust_plane(record, header);
    std::span<const FV_boundary_contour_vertex_IOtype> own;
    // A plane without vertices keeps an empty span, and its `first_vertex` is not looked at.
    if (record.vertex_count > 0) {
      // With 10 vertices in all and 4 for this plane, the first may be at most 10 - 4 + 1 = 7,
      // which takes 7 to 10. The check protects both the claim and the subspan below.
      check_range(record.first_vertex, 1, vertex_total - record.vertex_count + 1, "the first vertex of a plane");
      claims.claim(record.first_vertex, record.vertex_count);
      own = std::span(vertices).subspan(static_cast<std::size_t>(record.first_vertex - 1),
                                        static_cast<std::size_t>(record.vertex_count));
    }
    layout.planes.push_back(plane_from_record(record, own));
  }

  // The entries go into a table of fixed capacity, numbered from 1, so the count is tested before
  // anything is written there.
  check_range(header.constraint_count, 0, constraint_table::capacity, "the number of constraints");
  layout_section_reader constraints =
      section(file, header.constraint_offset, header.constraint_count, constraint_record_size, "constraint");
  layout.constraints->count = header.constraint_count;
  for (std::int32_t i = 1; i <= header.constraint_count; ++i) {
    randvoorwaarde_type& entry = layout.constraints->entries[i];
    ByteSlice slice = constraints.next(constraint_record_size);
    decodeValue(entry, slice);
    check_member(entry.trackbar_type, schuifbalk_type::scaling_factor, "the trackbar type of a constraint");
  }
  constexpr std::size_t text_size = binarySize<layout_project_text_type>;
  layout_section_reader project_text = section(file, header.project_text_offset, 1, text_size, "project text");
  ByteSlice text = project_text.next(text_size);
  decodeValue(layout.project_text, text);
  // Has to wait for the loop above, because the position is asked of finished planes and not of
  // records.
  if (header.plane_version == 1) check_extreme_plane_IDs(layout.planes);
  // From here on the layout counts as read with planes: it decides how shapes are attached and
  // whether publishing replaces the planes of the model.
  layout.planes_read = true;
  // For the form `none` there are no plane records and no known size, so the section is left out
  // of the comparison.
  if (plane_form_of(header) != plane_form::none)
    extents.push_back({"the plane section", header.plane_offset, header.plane_count * plane_record_size(header)});
  extents.push_back({"the vertex section", header.vertex_offset,
                     vertex_total * std::int64_t{binarySize<FV_boundary_contour_vertex_IOtype>}});
  extents.push_back({"the constraint section", header.constraint_offset,
                     std::int64_t{header.constraint_count} * constraint_record_size});
  extents.push_back({"the project-text section", header.project_text_offset, binarySize<layout_project_text_type>});
}

// Shapes.

void check_shape(shape_type& shape) {
  // The enumerations come straight from bytes and may hold any number, so they are checked before
  // other code chooses by them. The number of pieces is only tested for its sign here; whether
  // that many records follow is tested by `attach_shape`.
  check_member(shape.shape_type, CP_subcompartment_shape_types::shapetype_solidmodel, "the kind of a shape");
  check_member(shape.frustum_kind, CP_frustum_soorten::frustum_not_single, "the frustum kind of a shape");
  check_member(shape.side, zijde_type::no_specific_side, "the side of a shape");
  check_range(shape.number_of_point_pairs, 0, maximum_point_pairs, "the number of point pairs of a shape");
  check_range(shape.number_of_pieces, 0, std::numeric_limits<std::int32_t>::max(), "the number of pieces");
  check_positions(shape);
}

/// The record of the form that the section's version selects: an older one fills only what it holds, at local time.
template <class Older, class Object>
void decode_record(Object& object, ByteSlice& slice, std::int32_t version) {
  // `Older` serves version 1 only. The current branch also moves the slice past the fields, so
  // that a caller can read what follows them in the record.
  if (version == oldest_section_version)
    take_older_record(decoded<Older>(slice), object);
  else
    decode_section_record(object, slice);
}

// Must choose by the same version as `decode_record`. For shapes this gives 2879 bytes in version
// 1 and 2985 in versions 2 and 3.
template <class Older>
std::int64_t record_size(std::int32_t version, std::int64_t current_size) {
  return version == oldest_section_version ? static_cast<std::int64_t>(binarySize<Older>) : current_size;
}

/// A shape as read. The point pairs and the shift vector that read as those of a new shape share them again, as a
/// shape of the model does until it writes them: decoding gave each storage of its own.
std::unique_ptr<shape_type> decode_shape(ByteSlice slice, std::int32_t version, bool planes) {
  auto shape = std::make_unique<shape_type>();
  decode_record<CP_subcompartment_shape_IOtype_v1>(*shape, slice, version);
  check_shape(*shape);
  // Version 1 stores no GUID. The next line does the same for a later record whose GUID is null,
  // so a shape leaves here with a GUID in either case.
  if (version == oldest_section_version) shape->GUID = create_GUID();
  if (GUID_is_null(shape->GUID)) shape->GUID = create_GUID();
  // Version 2 uses the record form of version 3, but these two flags are set whatever its bytes
  // hold.
  if (version == 2) shape->flags[3] = shape->flags[4] = true;
  // Without planes a shape cannot be derived from them, so it becomes a frustum built from its
  // stored point pairs. `attach_shape` then adds the pieces if it is not a single frustum.
  if (!planes && shape->is(CP_subcompartment_shape_types::shapetype_derived_from_physical_planes))
    shape->shape_type = CP_subcompartment_shape_types::shapetype_frustum;
  CP_share_new_shape_points(*shape);
  return shape;
}

/// The shape records one by one, each decoded once for the subcompartments that refer to it.
class shape_section {
 public:
  // The members are initialised in the order of their declaration: the size before the section
  // that needs it, and the section, which checks the count, before the vector that allocates a
  // place for each shape.
  shape_section(const layout_input& file, const layout_file_header_type& header, bool planes)
      : size_(record_size<CP_subcompartment_shape_IOtype_v1>(header.shape_version, shape_record_size)),
        records_(section(file, header.shape_offset, header.shape_count, size_, "shape")),
        count_(header.shape_count),
        version_(header.shape_version),
        planes_(planes),
        shapes_(static_cast<std::size_t>(header.shape_count)) {}

  std::int32_t count() const { return count_; }

  // Numbers count from 1 and the first request decodes the record. Subcompartments that name the
  // same number get the same object, so a change through one is seen by the other. Shapes are
  // therefore not claimed by one owner, as vertices and subcompartments are.
  std::shared_ptr<shape_type> shared(std::int32_t number) {
    auto& slot = shapes_.at(static_cast<std::size_t>(number - 1));
    if (!slot) slot = decode_shape(record(number), version_, planes_);
    return slot;
  }

  /// A record of its own for a piece of a chain.
  std::unique_ptr<shape_type> piece(std::int32_t number) { return decode_shape(record(number), version_, planes_); }

 private:
  // Shape 3 in records of 2985 bytes starts at 2 * 2985 = 5970. The bytes hold until the next
  // record is asked for, which is long enough for `decode_shape`.
  ByteSlice record(std::int32_t number) {
    return records_.at(std::int64_t{number - 1} * size_, static_cast<std::size_t>(size_));
  }

  std::int64_t size_;
  layout_section_reader records_;
  std::int32_t count_;
  std::int32_t version_;
  bool planes_;
  // A place stays empty until a subcompartment refers to its shape; a record that none refers to
  // is not decoded, unless it serves as a piece.
  std::vector<std::shared_ptr<shape_type>> shapes_;
};

// Kept apart from damage because the user can do something about it: the message of `tell_fault`
// says how to have the file rewritten.
[[noreturn]] void older_form() {
  throw layout_file_error(layout_file_fault::older_form, "derived shapes of the older form");
}

/// Without the planes, a shape that is cut into pieces takes the pieces that follow it in the file as its chain.
void attach_shape(CP_subcompartment_class& subcompartment, std::int32_t number, shape_section& shapes, bool planes) {
  // Checked first, since `shared` subtracts 1 and uses the number as an index.
  check_range(number, 1, shapes.count(), "the shape number of a subcompartment");
  subcompartment.shape = shapes.shared(number);
  shape_type& shape = *subcompartment.shape;
  const bool frustum_like = shape.is(CP_subcompartment_shape_types::shapetype_derived_from_physical_planes) ||
                            shape.is(CP_subcompartment_shape_types::shapetype_frustum);
  // With planes, or for a shape that is one piece by nature, no chain is needed; the stored number
  // is cleared so that it does not promise pieces that are not attached.
  if (planes || !frustum_like || is_single_frustum(shape.frustum_kind)) {
    shape.number_of_pieces = 0;
    return;
  }
  if (shape.next_piece) return;  // linked to another subcompartment that came first
  // A shape that needs pieces must have at least one, and they must all follow it in the section.
  // Of 10 shapes, number 7 can have 3 pieces, 8 to 10; a count of 4 or of 0 means a file of the
  // older form.
  if (shape.number_of_pieces == 0 || shape.number_of_pieces > shapes.count() - number) older_form();
  // Each piece is put in front of those before it, so three pieces end up as shape, 3, 2, 1. They
  // are decoded separately and not taken from `shared`, because the chain owns them.
  for (std::int32_t k = 1; k <= shape.number_of_pieces; ++k) {
    std::unique_ptr<shape_type> piece = shapes.piece(number + k);
    piece->next_piece = std::move(shape.next_piece);
    shape.next_piece = std::move(piece);
  }
}

// Compartments and subcompartments.

void check_compartment(CP_compartment_class& compartment) {
  // Read through a const view, so that pipes still shared with a new compartment are not given
  // storage just for being checked.
  for (const CP_soundingpipe_type& pipe : std::as_const(compartment.sounding_pipes))
    check_range(pipe.number_of_points, 0, maximum_pipe_points, "the number of points of a sounding pipe");
  check_range(compartment.number_of_special_points, 0, maximum_special_points, "the number of special points");
  check_positions(compartment);
}

/// Pipes and points as a new compartment has them already carry letters apart, and keep them without storage.
void assign_letters(CP_compartment_class& compartment) {
  if (compartment.sounding_pipes.is_held()) {
    for (const int pipe : {2, 1})
      CP_find_free_letter(compartment.sounding_pipes[pipe].letter_code, &compartment, letter_group::pipes);
  }
  if (compartment.special_points.is_held()) {
    for (int point = maximum_special_points; point >= 1; --point)
      CP_find_free_letter(compartment.special_points[point].letter_code, &compartment, letter_group::gauges);
  }
}

// Keeps the range beside its compartment until `read_subcompartments` has used it; the compartment
// object itself does not hold it.
struct compartment_with_range {
  std::unique_ptr<CP_compartment_class> compartment;
  subcompartment_range range;
};

std::vector<compartment_with_range> read_compartments(const layout_input& file, const layout_file_header_type& header,
                                                      std::int64_t& subcompartment_total) {
  const std::int32_t version = header.compartment_version;
  check_section_version(version, "compartments");
  const std::int64_t size = record_size<CP_compartment_IOtype_v1>(version, compartment_record_size);
  layout_section_reader records =
      section(file, header.compartment_offset, header.compartment_count, size, "compartment");
  // The places can be allocated now because `section` has tested the count against the length of
  // the file.
  std::vector<compartment_with_range> compartments(static_cast<std::size_t>(header.compartment_count));
  for (compartment_with_range& read : compartments) {
    ByteSlice slice = records.next(static_cast<std::size_t>(size));
    read.compartment = std::make_unique<CP_compartment_class>();
    CP_compartment_class& compartment = *read.compartment;
    if (version == oldest_section_version) {
      const auto older = decoded<CP_compartment_IOtype_v1>(slice);
      take_older_record(older, compartment);
      read.range = {older.first_subcompartment, older.subcompartment_count};
    } else {
      decode_section_record(compartment, slice);
      // The slice now stands right behind the compartment's fields, where the range takes the last
      // 8 of the 24168 bytes.
      decodeValue(read.range, slice);
    }
    check_compartment(compartment);
    check_range(read.range.count, 0, std::numeric_limits<std::int32_t>::max(), "the number of subcompartments");
    // The header has no number of subcompartments: this sum becomes the length of their section
    // and the total for the claims.
    subcompartment_total += read.range.count;
    // Version 2 has the size of the current record, but these flags are given fixed values in
    // place of what its bytes hold.
    if (header.compartment_version == 2) {
      compartment.three_flags = {false, true, true};
      compartment.five_flags[7] = compartment.five_flags[8] = true;
    }
    assign_letters(compartment);
  }
  return compartments;
}

void read_subcompartments(const layout_input& file, const layout_file_header_type& header,
                          std::vector<compartment_with_range>& compartments, std::int64_t total, bool planes) {
  const std::int32_t version = header.subcompartment_version;
  check_section_version(version, "subcompartments");
  // The shape version is checked before `shape_section` is made, whose constructor already picks
  // the record size by it.
  check_section_version(header.shape_version, "shapes");
  const auto size =
      static_cast<std::size_t>(record_size<CP_subcompartment_IOtype_v1>(version, subcompartment_record_size));
  layout_section_reader records =
      section(file, header.subcompartment_offset, total, static_cast<std::int64_t>(size), "subcompartment");
  // Has a reader and window of its own, so going back and forth between subcompartments and shapes
  // does not make either window move for the other.
  shape_section shapes(file, header, planes);
  record_claims claims(total, "subcompartment", "compartments");
  for (compartment_with_range& read : compartments) {
    CP_compartment_class& compartment = *read.compartment;
    // A list may exist and be empty: a first number of 5 with a count of 0 sets this flag, while 0
    // and 0 do not. The difference would be lost if only the count were looked at.
    compartment.has_subcompartment_list = read.range.first != 0 || read.range.count != 0;
    if (read.range.count == 0) continue;
    // Of 6 subcompartments, a range of 2 may start at 5 at the latest. This must come before the
    // claim, which relies on it.
    check_range(read.range.first, 1, total - read.range.count + 1, "the first subcompartment of a compartment");
    claims.claim(read.range.first, read.range.count);
    for (std::int32_t j = 0; j < read.range.count; ++j) {
      const std::int64_t index = std::int64_t{read.range.first} - 1 + j;
      // Taken by position, since the ranges need not follow the order of the compartments.
      ByteSlice slice = records.at(index * static_cast<std::int64_t>(size), size);
      auto subcompartment = std::make_unique<CP_subcompartment_class>();
      std::int32_t shape_number = 0;
      if (version == oldest_section_version) {
        const auto older = decoded<CP_subcompartment_IOtype_v1>(slice);
        take_older_record(older, *subcompartment);
        shape_number = older.shape_number;
      } else {
        decode_section_record(*subcompartment, slice);
        // The number lies behind the fields just decoded, in the last 4 of the 102 bytes.
        shape_number = slice.take_number<std::int32_t>();
      }
      // Whatever signature the record held is dropped, so the subcompartment starts without one.
      subcompartment->leaf_signature = {};
      if (header.subcompartment_version == 2) {
        subcompartment->stored_flag = true;
        subcompartment->flags[3] = subcompartment->flags[4] = true;
      }
      // Comes after the fields have been filled. If it throws, the subcompartments and
      // compartments made so far are released by their owners, and the model has not been given
      // any of them.
      attach_shape(*subcompartment, shape_number, shapes, planes);
      compartment.subcompartments.push_back(std::move(subcompartment));
    }
  }
}

// Reference planes and tank tables.

std::vector<std::unique_ptr<RV_reference_plane_class>> read_reference_planes(const layout_input& file,
                                                                             const layout_file_header_type& header) {
  const std::int32_t version = header.reference_plane_version;
  check_section_version(version, "reference planes");
  const std::int64_t size = record_size<RV_reference_plane_IOtype_v1>(version, reference_plane_record_size);
  layout_section_reader records =
      section(file, header.reference_plane_offset, header.reference_plane_count, size, "reference-plane");
  std::vector<std::unique_ptr<RV_reference_plane_class>> planes(static_cast<std::size_t>(header.reference_plane_count));
  for (auto& plane : planes) {
    ByteSlice slice = records.next(static_cast<std::size_t>(size));
    plane = std::make_unique<RV_reference_plane_class>();
    decode_record<RV_reference_plane_IOtype_v1>(*plane, slice, version);
    // Done after decoding, as for shapes, because the version 1 record has no GUID to offer.
    if (version == oldest_section_version) plane->GUID = create_GUID();
    RV_normalise_plane_equation(plane->equation);
    check_member(plane->side, zijde_type::no_specific_side, "the side of a reference plane");
    check_positions(*plane);
    // The same treatment of version 2 as for shapes and subcompartments.
    if (header.reference_plane_version == 2) plane->flags[3] = plane->flags[4] = true;
  }
  return planes;
}

/// Each table names its compartment by ID, which must be that of exactly one compartment.
/// Returns the length of the section in bytes.
std::int64_t read_tank_tables(const layout_input& file, const layout_file_header_type& header,
                              std::vector<compartment_with_range>& compartments) {
  check_range(header.tank_table_count, 0, std::numeric_limits<std::int32_t>::max(), "the number of tank tables");
  // The tables run to the end of the file, each as long as its number of lines says.
  layout_section_reader tables =
      section(file, header.tank_table_offset, file.length - header.tank_table_offset, 1, "tank-table");
  for (std::int32_t t = 1; t <= header.tank_table_count; ++t) {
    // The number of tables cannot be tested against the file beforehand, as their lengths differ.
    // This test ends the loop when a count that is too high runs out of bytes.
    if (tables.remaining() < tank_table_record_size) damaged("the tank-table section is cut short");
    // A table without lines takes the fixed part first, because the number of lines must be known
    // before the real table can be made.
    CP_tanktabel_type fixed_part(0);
    ByteSlice fixed_bytes = tables.next(tank_table_record_size);
    decodeValue(fixed_part, fixed_bytes);
    const std::int32_t lines = fixed_part.number_of_lines;
    // With 100 bytes left there is room for 100 / 29 = 3 lines, and 4 are refused. The test comes
    // before the table is allocated with that number.
    if (lines < 0 || lines > tables.remaining() / tank_table_line_size)
      damaged(fmt::format("tank table {} holds {} lines, more than the file", t, lines));
    CP_compartment_class* owner = nullptr;
    // Goes on after a match on purpose: stopping there would give the table to the first of two
    // compartments with the same ID.
    for (compartment_with_range& read : compartments) {
      if (read.compartment->ID != fixed_part.owner_ID) continue;
      if (owner != nullptr) damaged(fmt::format("tank table {} belongs to several compartments", t));
      owner = read.compartment.get();
    }
    if (owner == nullptr) damaged(fmt::format("tank table {} belongs to no compartment", t));
    auto table = std::make_unique<CP_tanktabel_type>(lines);
    // The fixed part is copied field by field, so that the lines allocated above stay in place and
    // can be filled below.
    table->time = fixed_part.time;
    table->number_of_lines = lines;
    table->floats = fixed_part.floats;
    table->owner_ID = fixed_part.owner_ID;
    table->flags = fixed_part.flags;
    table->numbers = fixed_part.numbers;
    table->reals = fixed_part.reals;
    // Tables of version 1 get this flag set, whatever was stored.
    if (header.tank_table_version == 1) table->flags[2] = true;
    for (CP_tanktabel_element& line : table->lines) {
      ByteSlice slice = tables.next(tank_table_line_size);
      decodeValue(line, slice);
    }
    table->maximum_c6 = table->maximum_c7 = -1.0F;
    owner->extras().tank_tables.push_back(std::move(table));
  }
  // The bytes really used, since the header gives no length for this section. Two tables with 2
  // and 0 lines take 62 + 58 + 62 = 182 bytes.
  return tables.position();
}

// Messages.

void report(const layout_progress_callback& progress, std::string_view text, std::int32_t value) {
  // The callback may be empty, in which case nothing is reported.
  if (progress) progress(text, value);
}

[[noreturn]] void stop(const layout_progress_callback& progress, const std::string& title, const std::string& text) {
  report(progress, "", -1);
  Y_messagebox(title, text, message_icon::stop);
  halt_with_exit_code(unusable_file_exit_code);
}

// The first two faults end the program inside `stop`, which is why their cases need no break. Only
// damage returns to the caller, which then reports the status `damaged`.
void tell_fault(const layout_file_error& error, const std::string& name, const layout_progress_callback& progress) {
  switch (error.fault()) {
    case layout_file_fault::not_a_layout_file:
      stop(progress, translate("Incorrect file format"),
           translate("File ") + name +
               translate(" cannot be read, either because it is not a recognized Layout file, or because the file "
                         "version number is not current.") +
               translate(" Installing an update might solve this problem. Anyway, Layout will stop now."));
    case layout_file_fault::older_form:
      stop(progress, translate("File unsuitable"),
           translate("The Layout file is of an older format, and therefore not suitable for use in modules other "
                     "than Layout.") +
               translate(" By using a Layout version from after July 2019 to pick up this file, it will be written in "
                         "a usable format."));
    case layout_file_fault::damaged:
      Y_messagebox(translate("Incorrect file format"),
                   translate("File ") + name + translate(" is damaged and has not been read: ") + error.what() + ".",
                   message_icon::stop);
      return;
  }
}

}  // namespace

// The bytes need to last for this call only, as the source that looks at them ends with it.
loaded_layout decode_layout_file(std::string_view bytes, layout_plane_reading planes) {
  layout_bytes_source source(bytes);
  return decode_layout_file(source, planes);
}

loaded_layout decode_layout_file(layout_file_source& source, layout_plane_reading planes) {
  loaded_layout layout;
  // Making and decoding compartments may move this counter of the model. It is put back on success
  // and on failure alike, so that decoding leaves it as it was.
  const std::int32_t last_ID = CP_last_compartment_ID;
  try {
    layout.header = read_header(source);
    const layout_file_header_type& header = layout.header;
    // The length is that of the header, which `read_header` has found equal to the length of the
    // source.
    const layout_input file{source, header.file_length};
    std::vector<section_extent> extents{{"the header", 0, binarySize<layout_file_header_type>}};
    if (planes == layout_plane_reading::with_planes) read_planes(file, layout, extents);
    std::int64_t subcompartment_total = 0;
    std::vector<compartment_with_range> compartments = read_compartments(file, header, subcompartment_total);
    // Given `planes_read` and not the request, so that the shapes follow what was actually read.
    read_subcompartments(file, header, compartments, subcompartment_total, layout.planes_read);
    layout.reference_planes = read_reference_planes(file, header);
    // Needs the compartments with their IDs, and returns the length that the overlap check below
    // uses.
    const std::int64_t tank_table_bytes = read_tank_tables(file, header, compartments);
    extents.push_back({"the compartment section", header.compartment_offset,
                       header.compartment_count *
                           record_size<CP_compartment_IOtype_v1>(header.compartment_version, compartment_record_size)});
    extents.push_back({"the subcompartment section", header.subcompartment_offset,
                       subcompartment_total * record_size<CP_subcompartment_IOtype_v1>(header.subcompartment_version,
                                                                                       subcompartment_record_size)});
    extents.push_back(
        {"the shape section", header.shape_offset,
         header.shape_count * record_size<CP_subcompartment_shape_IOtype_v1>(header.shape_version, shape_record_size)});
    extents.push_back(
        {"the reference-plane section", header.reference_plane_offset,
         header.reference_plane_count *
             record_size<RV_reference_plane_IOtype_v1>(header.reference_plane_version, reference_plane_record_size)});
    extents.push_back({"the tank-table section", header.tank_table_offset, tank_table_bytes});
    // Only possible at the end, when the lengths of the subcompartment and tank-table sections are
    // known.
    check_sections_apart(std::move(extents));
    // A file that grew or shrank while it was read may have given records of both its forms.
    if (source.length() != header.file_length) damaged("the file changed its length while it was read");
    // The length alone would not show a write that leaves the file as long as it was; the time of
    // the last change does.
    if (source.written_since_opened()) damaged("the file was written into while it was read");
    // The ranges have done their work, and the compartments move on in the order of the file.
    for (compartment_with_range& read : compartments) layout.compartments.push_back(std::move(read.compartment));
    // Only the versions of the compartments and subcompartments count here; an older shape, plane
    // or reference plane does not set it.
    layout.converted =
        header.compartment_version == oldest_section_version || header.subcompartment_version == oldest_section_version;
  } catch (const layout_file_error&) {
    // Thrown on unchanged, so that the kind of fault, which decides between a stop and a message,
    // is kept.
    CP_last_compartment_ID = last_ID;
    throw;
  } catch (const recoverable_error& error) {
    CP_last_compartment_ID = last_ID;
    // A failure while reading or decoding bytes reaches the caller as damage, with its own text as
    // the detail.
    damaged(error.what());
  }
  CP_last_compartment_ID = last_ID;
  return layout;
}

// Empties the layout handed in while it fills the model. When the planes were not read, the
// planes, constraints and project text of the model are left alone, and only compartments,
// reference planes and times are replaced.
void publish_loaded_layout(loaded_layout&& layout) {
  if (layout.planes_read) LL_start_layout(false);
  CP_remove_all_compartments();
  if (layout.planes_read) {
    // The tree refers to the planes: it goes first, and the subdivision is built again from the planes read.
    BSP_release_tree(BSP_tree_root);
    FV_physical_plane_list.clear();
    // The numbering starts again, and registering the planes read brings it up to date with their
    // IDs.
    FV_last_plane_ID = 0;
    for (std::unique_ptr<FV_physical_plane_class>& plane : layout.planes) {
      // Registered before the insertion, which takes the pointer away. Inserting behind the last
      // plane keeps the order of the file.
      FV_register_plane_ID(*plane);
      FV_insert_physical_plane(std::move(plane), FV_number_of_physical_planes() + 1);
    }
    layout.planes.clear();
    // Needs the planes in the list: it replaces the GUIDs that `current_plane` made up for those
    // on the ship's extent.
    if (layout.header.plane_version == 1) FV_set_extreme_plane_GUIDs();
    FV_removed_physical_planes.clear();
    layout_constraints = *layout.constraints;
    next_constraint_ID();
    layout_project_text = std::move(layout.project_text);
  }
  for (auto& compartment : layout.compartments)
    CP_insert_compartment(std::move(compartment), CP_number_of_compartments() + 1);
  // Prepares the list before the planes of the file are added behind the highest position in use.
  RV_init_reference_planes();
  for (auto& plane : layout.reference_planes)
    RV_insert_reference_plane(std::move(plane), RV_highest_reference_plane_position() + 1);
  layout_creation_time = layout.header.creation_time;
  layout_modification_time = layout.header.modification_time;
  CP_planes_loaded = layout.planes_read;
  // Without planes the model is brought up to date right here; after a reading with planes these
  // steps are not taken in this function.
  if (!layout.planes_read) {
    RV_refresh_reference_planes();
    CP_refresh_after_reading();
    CP_recount_shape_usage();
  }
}

layout_read_status read_layout_file(layout_plane_reading planes, const layout_progress_callback& progress,
                                    bool& converted) {
  converted = false;
  layout_hull();
  const std::string name = layout_file_name();
  // Cleared before the test for a missing file, so that a refusal of an earlier reading does not
  // linger when there is no file now.
  refused_layout_file.clear();
  if (!file_exists(name)) {
    CP_planes_loaded = false;
    time_stamp_clear(layout_creation_time);
    return layout_read_status::missing;
  }
  report(progress, translate("Read layout data"), 5);
  try {
    // Read where it lies, a section at a time, as it is decoded: the file of a large ship runs to more than a
    // gigabyte, which is more than the layout it holds.
    loaded_layout layout = [&] {
      // The source lives only inside this lambda, so the file is closed again before the model is
      // replaced.
      layout_disk_source source(name);
      return decode_layout_file(source, planes);
    }();
    // Taken before the layout is moved from in the call of `publish_loaded_layout`.
    converted = layout.converted;
    report(progress, "", 0);
    publish_loaded_layout(std::move(layout));
    // Has to follow the publishing, because a position can be linked only when the plane it names
    // is in the model.
    link_provisional_positions_and_report();
    return layout_read_status::read;
  } catch (const layout_file_error& error) {
    // Recorded before the user is told, so that a later save knows not to replace this file
    // without asking.
    refused_layout_file = name;
    tell_fault(error, name, progress);
  } catch (const recoverable_error& error) {
    // Reached, for example, when the file exists but cannot be opened. It is treated as damage,
    // which leaves the program running.
    refused_layout_file = name;
    tell_fault(layout_file_error(layout_file_fault::damaged, error.what()), name, progress);
  }
  return layout_read_status::damaged;
}

}  // namespace sombrelk
