/*
 * Reads and writes a hull form as a file header and a flat run of chunks, each a tag, a size and a
 * record of fixed size. A record with parts gives their number, and the parts follow it directly,
 * so the order of the chunks carries the structure. Reading passes one ByteSlice by reference from
 * the header through the version to the form and its frames, each step going on where the last one
 * stopped. Of a curved frame only the vertices are stored: its polyline is drawn again on reading.
 */
#include "hull/files/frames_file.hpp"

#include <array>
#include <cstdint>

#include "base/files/file_header.hpp"
#include "base/files/safe_save.hpp"
#include "compat/records/codec.hpp"
#include "hull/files/refusal.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view magic = "Ruvohullform";

// Joining two frames takes the product of their sizes, and a curve is drawn with many points: these keep a small file
// from asking for a great deal of time and memory.
constexpr std::size_t most_contours_per_frame = 100;
constexpr std::size_t most_points_per_frame = 5000;
// Over all frames together: 200 frames of 5000 points reach it exactly and still pass.
constexpr std::size_t most_points = 1'000'000;

struct chunk_tag_record {
  std::int32_t tag = 0;
  std::int32_t size = 0;  ///< of the record that follows
  STORED(tag, size)
};

struct version_record {
  static constexpr std::int32_t tag = 100;
  static constexpr std::int32_t our_mark = 0x4B4C5253;  // "SRLK"
  static constexpr std::int32_t current = 1;

  std::int32_t mark = our_mark;
  std::int32_t version = current;
  Filler<16> spare;
  STORED(mark, version, spare)
};

// At most one of the two frame counts may differ from zero; it tells which kind of frame chunk
// follows.
struct form_record {
  static constexpr std::int32_t tag = 200;

  std::int32_t spline_frames = 0;
  std::int32_t polyline_frames = 0;
  Filler<16> spare_numbers;
  bool for_loading_computer = false;
  Filler<7> spare_flags;
  FILETIME created;
  FILETIME modified;
  STORED(spline_frames, polyline_frames, spare_numbers, for_loading_computer, spare_flags, created, modified)
};

// Followed by as many spline_vertex_record chunks as `vertices` says.
struct spline_record {
  static constexpr std::int32_t tag = 300;

  std::uint8_t degree = 0;
  std::int32_t vertices = 0;
  Filler<8> spare_numbers;
  float position = 0;
  Filler<11> spare;
  STORED(degree, vertices, spare_numbers, position, spare)
};

struct spline_vertex_record {
  static constexpr std::int32_t tag = 400;

  bspline_spantvertex_type vertex;
  STORED(vertex)
};

// Followed by its contours, each a contour_record with its own vertex chunks directly behind it.
struct polyline_record {
  static constexpr std::int32_t tag = 500;

  float position = 0;
  Filler<18> spare;
  std::int32_t contours = 0;
  STORED(position, spare, contours)
};

struct contour_record {
  static constexpr std::int32_t tag = 600;

  bool hole = false;
  std::int32_t vertices = 0;
  STORED(hole, vertices)
};

struct vertex_record {
  static constexpr std::int32_t tag = 700;

  double breadth = 0;
  double height = 0;
  std::int32_t kind = 0;
  STORED(breadth, height, kind)
};

// The sizes are part of the format: they are written into each tag and compared on reading, so a
// field that grows makes existing files unreadable.
static_assert(binarySize<version_record> == 24 && binarySize<form_record> == 48 && binarySize<spline_record> == 28 &&
              binarySize<polyline_record> == 26 && binarySize<contour_record> == 5 && binarySize<vertex_record> == 20);

// The tag and size come from the record type itself, so what is written here is what `take_chunk`
// of the same type expects.
template <class Record>
void put_chunk(const Record& record, ByteSink& sink) {
  encodeValue(chunk_tag_record{Record::tag, binarySize<Record>}, sink);
  encodeValue(record, sink);
}

std::int32_t count_of(const auto& items) { return static_cast<std::int32_t>(items.size()); }

// A curve of 4 vertices takes (8 + 28) + 4 * (8 + 30) = 188 bytes, tags included.
void put_frame(const bspline_spant_type& frame, ByteSink& sink) {
  put_chunk(spline_record{.degree = frame.degree, .vertices = count_of(frame.vertices), .position = frame.position},
            sink);
  for (const bspline_spantvertex_type& vertex : frame.vertices) put_chunk(spline_vertex_record{vertex}, sink);
}

void put_frame(const polyline_spant_type& frame, ByteSink& sink) {
  put_chunk(polyline_record{.position = frame.position, .contours = count_of(frame.polygon.contours)}, sink);
  for (const Tpoly_vertex_list& contour : frame.polygon.contours) {
    put_chunk(contour_record{contour.hole, count_of(contour.vertices)}, sink);
    for (const Tpoly_vertex& vertex : contour.vertices) put_chunk(vertex_record{vertex.x, vertex.y, vertex.tag}, sink);
  }
}

// The caller names the record that must come next; there is no skipping of unknown chunks. The tag
// is checked before the record is decoded, so a misplaced one is never read as another type.
template <class Record>
Record take_chunk(ByteSlice& bytes) {
  const auto [tag, size] = decoded<chunk_tag_record>(bytes);
  expect_in_file(tag == Record::tag && size == binarySize<Record>, "a record is out of place");
  return decoded<Record>(bytes);
}

// Allows for rounding at the centre plane: a half breadth of -0.00005 passes, one of -0.0001 does
// not.
void expect_offsets(double breadth, double height) {
  expect_coordinate(breadth);
  expect_coordinate(height);
  expect_in_file(breadth > -centre_plane_margin, "a frame has a negative half breadth");
}

bspline_spant_type take_spline_frame(ByteSlice& bytes) {
  const auto record = take_chunk<spline_record>(bytes);
  // Checked here, before `take_form` hands the frame to `frame_section_polyline`, so that a bad
  // degree is reported as a fault of the file.
  expect_in_file(record.degree >= 1 && record.degree <= bspline_spant_type::highest_degree,
                 "a curve has an unknown degree");
  bspline_spant_type frame{record.position, record.degree};
  for (auto count = bytes.checked_count(record.vertices, binarySize<spline_vertex_record>); count > 0; --count) {
    frame.vertices.push_back(take_chunk<spline_vertex_record>(bytes).vertex);
    expect_offsets(frame.vertices.back().breadth, frame.vertices.back().height);
  }
  return frame;
}

polyline_spant_type take_polyline_frame(ByteSlice& bytes) {
  const auto record = take_chunk<polyline_record>(bytes);
  polyline_spant_type frame{record.position};
  // The contours are made first and then filled in place; the vertices of one contour must be read
  // before the record of the next.
  frame.polygon.contours.resize(bytes.checked_count(record.contours, binarySize<contour_record>));
  for (Tpoly_vertex_list& contour : frame.polygon.contours) {
    const auto [hole, vertices] = take_chunk<contour_record>(bytes);
    contour.hole = hole;
    contour.vertices.resize(bytes.checked_count(vertices, binarySize<vertex_record>));
    for (Tpoly_vertex& vertex : contour.vertices) {
      const auto [breadth, height, kind] = take_chunk<vertex_record>(bytes);
      expect_offsets(breadth, height);
      vertex = {breadth, height, kind};
    }
  }
  return frame;
}

std::size_t points_in(const polyline_spant_type& frame) {
  std::size_t points = 0;
  for (const Tpoly_vertex_list& contour : frame.polygon.contours) points += contour.vertices.size();
  return points;
}

hydfile_spanten_type take_form(ByteSlice& bytes) {
  const auto record = take_chunk<form_record>(bytes);
  // Any number but zero counts as curves, so a negative one ends up in `count` and is refused
  // below.
  const bool has_curves = record.spline_frames != 0;
  expect_in_file(!has_curves || record.polyline_frames == 0, "it has frames of two kinds");
  const std::int32_t count = has_curves ? record.spline_frames : record.polyline_frames;
  expect_in_file(count >= 2, "it has fewer than two frames");

  hydfile_spanten_type form{
      .for_loading_computer = record.for_loading_computer, .created = record.created, .modified = record.modified};
  // `points` runs on over the frames, for the limit on the whole form.
  for (std::size_t points = 0; std::ssize(form.frames) < count;) {
    // The curve is stored and drawn in one step, so that `spline_frames` and `frames` match index
    // by index.
    polyline_spant_type frame = has_curves
                                    ? frame_section_polyline(form.spline_frames.emplace_back(take_spline_frame(bytes)))
                                    : take_polyline_frame(bytes);
    expect_coordinate(frame.position);
    // Equal positions are allowed: two frames in one place form a step in the hull.
    expect_in_file(form.frames.empty() || frame.position >= form.frames.back().position, "its frames are out of order");
    points += points_in(frame);
    // For a curve these are the drawn points, not the stored vertices: a cubic of 4 vertices with
    // both ends off the centre plane counts as 3 + 64 = 67.
    expect_in_file(frame.polygon.contours.size() <= most_contours_per_frame &&
                       points_in(frame) <= most_points_per_frame && points <= most_points,
                   "it has too many points");
    form.frames.push_back(std::move(frame));
  }
  expect_in_file(bytes.empty(), "it goes on behind its last frame");
  return form;
}

// Moves `bytes` past the header, so the version chunk is next. A file shorter than a header is
// turned down before anything is decoded.
bool has_our_header(ByteSlice& bytes) {
  if (bytes.size() < binarySize<file_header_type>) return false;
  const auto header = decoded<file_header_type>(bytes);
  // The name is compared with that of a header made from `magic`, so both sides have the form in
  // which it is stored.
  return header.signature == file_signature && header.name == make_file_header(0, magic).name;
}

}  // namespace

hydfile_spanten_type decode_frames_file(std::string_view contents, const std::string& name) {
  ByteSlice bytes(contents);
  if (!has_our_header(bytes)) refuse_file(name, " is of an unrecognised format.");
  const auto version = decoded_or_damaged(name, [&] { return take_chunk<version_record>(bytes); });
  // The mark goes before the version, as the version number of another program says nothing about
  // this format.
  if (version.mark != version_record::our_mark)
    refuse_file(name, " was written by another program, whose frames cannot be read.");
  if (version.version != version_record::current) refuse_file(name, " is of a newer format.");
  return decoded_or_damaged(name, [&] { return take_form(bytes); });
}

// Takes the form as it is given. To be read back it needs two or more frames, in ascending order
// of position.
std::string encode_frames_file(const hydfile_spanten_type& form) {
  const bool has_curves = !form.spline_frames.empty();
  ByteSink sink;
  encodeValue(make_file_header(0, magic), sink);
  put_chunk(version_record(), sink);
  // With curves the number of polylines is written as 0, since `take_form` refuses a file with
  // both. What `frames` holds is then not stored, and a change made only there is lost.
  put_chunk(form_record{.spline_frames = count_of(form.spline_frames),
                        .polyline_frames = has_curves ? 0 : count_of(form.frames),
                        .for_loading_computer = form.for_loading_computer,
                        .created = form.created,
                        .modified = form.modified},
            sink);
  if (has_curves) {
    for (const bspline_spant_type& frame : form.spline_frames) put_frame(frame, sink);
  } else {
    for (const polyline_spant_type& frame : form.frames) put_frame(frame, sink);
  }
  return std::move(sink).contents();
}

// `base` is the path without its extension. The whole file is encoded in memory before saving
// starts.
void write_frames_file(const std::string& base, const hydfile_spanten_type& form) {
  save_file(base + ".frames", encode_frames_file(form));
}

}  // namespace sombrelk
