/*
 * Converts between the bytes of a ".tri" file and a `tri_file`. Decoding tests the magic and the
 * version first, then `take_file` walks once through the header, the object records, the vertices
 * and the indices, each block starting where the one before it ended. Encoding derives the header
 * from the contents and writes the same blocks in the same order. Both directions draw the offsets
 * of the scrambled counts from `offsets_of`, so a change to the layout or the offsets has to be
 * made on both sides.
 */
#include "hull/files/tri_file.hpp"

#include <algorithm>
#include <utility>

#include "base/files/safe_save.hpp"
#include "base/numbers/random.hpp"
#include "compat/records/codec.hpp"
#include "hull/files/refusal.hpp"

namespace sombrelk {
namespace {

constexpr std::size_t vertex_size = 3 * sizeof(double);

// Widened before the addition, because two large 32-bit terms could overflow.
std::int64_t seed_sum(const tri_header_type& header) {
  return std::int64_t{header.seed_terms[0]} + header.seed_terms[1];
}

/// What the three counts are stored too high by. A key of 0 or less starts no sequence, so a file whose seed terms add
/// up to that cannot be read, and our writer never makes one.
tri_counts offsets_of(const tri_header_type& header) {
  scrambling_sequence sequence(std::max<std::int64_t>(1, seed_sum(header)));
  // Initialisers in braces run from left to right, which fixes whose offset is drawn first:
  // vertices, then facets, then corners.
  return {sequence.next(), sequence.next(), sequence.next()};
}

std::vector<vector_type0> take_vertices(ByteSlice& bytes, std::int64_t count) {
  std::vector<vector_type0> vertices(bytes.checked_count(count, vertex_size), vector_zero());
  for (vector_type0& vertex : vertices) {
    // A NaN is refused too, since it compares false with both limits.
    for (int axis = 0; axis < 3; ++axis) expect_coordinate(vertex[axis] = decoded<double>(bytes));
  }
  return vertices;
}

// Each facet is stored as its number of corners followed by that many corner numbers, so it takes
// at least one integer.
std::vector<tri_facet> take_facets(ByteSlice& indices, std::int32_t count, std::size_t vertices) {
  std::vector<tri_facet> facets(indices.checked_count(count, sizeof(std::int32_t)));
  for (tri_facet& corners : facets) {
    const auto corner_count = decoded<std::int32_t>(indices);
    corners.resize(indices.checked_count(corner_count, sizeof(std::int32_t)));
    for (std::uint32_t& corner : corners) {
      // The file numbers its vertices from 1. A stored 0 wraps to 4294967295, so the single
      // comparison below refuses it along with numbers past the end.
      corner = decoded<std::uint32_t>(indices) - 1;
      expect_in_file(corner < vertices, "a facet has a corner that does not exist");
    }
  }
  return facets;
}

tri_file take_file(std::string_view contents) {
  ByteSlice bytes(contents);
  // What has been consumed so far is the position of the next block, counted from the start of the
  // file.
  const auto expect_position = [&](std::int32_t position) {
    expect_in_file(std::cmp_equal(position, contents.size() - bytes.size()), "a block is not where the header says");
  };

  tri_file file{decoded<tri_header_type>(bytes)};
  // This has to come before `counts_of`, which would quietly take 1 for such a sum.
  expect_in_file(seed_sum(file.header) > 0, "its counts cannot be read");
  const tri_counts counts = counts_of(file.header);
  std::vector<tri_object_instellingen_type> records(
      bytes.checked_count(file.header.object_count, binarySize<tri_object_instellingen_type>));
  for (tri_object_instellingen_type& record : records) decodeValue(record, bytes);
  expect_position(file.header.vertex_block_position);
  file.vertices = take_vertices(bytes, counts.vertices);

  expect_position(file.header.index_block_position);
  // One corner count per facet plus all the corner numbers: two triangles take 2 + 6 = 8 integers.
  const std::size_t index_count = bytes.checked_count(counts.facets + counts.corners, sizeof(std::int32_t));
  // A slice of its own keeps the facets from reading beyond the index block, and shows afterwards
  // whether anything was left over.
  ByteSlice indices(bytes.take(index_count * sizeof(std::int32_t)));
  std::int64_t facets = 0;
  for (const auto& [facet_count, parameters, settings] : records) {
    file.objects.push_back({parameters, settings, take_facets(indices, facet_count, file.vertices.size())});
    facets += facet_count;
  }
  expect_in_file(facets == counts.facets && indices.empty(),
                 "its objects do not have the facets that the header counts");
  return file;
}

// The file holds 32-bit numbers; a larger one raises an error instead of wrapping.
std::int32_t stored(std::size_t number) {
  if (!std::in_range<std::int32_t>(number)) throw recoverable_error(translate("The objects are too large for a file."));
  return static_cast<std::int32_t>(number);
}

// Counts and positions that the caller left in the header are overwritten; its other members are
// kept.
tri_header_type completed_header(const tri_file& file) {
  std::size_t facets = 0;
  std::size_t corners = 0;
  for (const tri_object& object : file.objects) {
    facets += object.facets.size();
    for (const tri_facet& each : object.facets) corners += each.size();
  }
  const std::size_t records_end =
      binarySize<tri_header_type> + file.objects.size() * binarySize<tri_object_instellingen_type>;

  tri_header_type header = file.header;
  // Another reader starts its sequence afresh only from a positive sum.
  if (seed_sum(header) <= 0) header.seed_terms = {1, 0};
  const tri_counts offsets = offsets_of(header);
  header.object_count = stored(file.objects.size());
  header.stored_vertex_count = stored(file.vertices.size() + offsets.vertices);
  header.stored_facet_count = stored(facets + offsets.facets);
  header.stored_index_count = stored(corners + offsets.corners);
  header.vertex_block_position = stored(records_end);
  // One object and 8 vertices put the vertices at 91 + 467 = 558 and the indices at 558 + 8 * 24 =
  // 750.
  header.index_block_position = stored(records_end + file.vertices.size() * vertex_size);
  return header;
}

}  // namespace

// Undoes what `completed_header` adds, which works because the seed terms are stored beside the
// counts.
tri_counts counts_of(const tri_header_type& header) {
  const tri_counts offsets = offsets_of(header);
  return {header.stored_vertex_count - offsets.vertices, header.stored_facet_count - offsets.facets,
          header.stored_index_count - offsets.corners};
}

tri_file decode_tri_file(std::string_view bytes, const std::string& name) {
  const std::string magic = encoded(tri_header_type().magic);
  if (!bytes.starts_with(magic)) refuse_file(name, " is of an unrecognised format.");
  ByteSlice behind_magic(bytes.substr(magic.size()));
  // The comparison stands outside `decoded_or_damaged`, which would turn the message about an
  // older format into one about damage.
  if (decoded_or_damaged(name, [&] { return decoded<std::int32_t>(behind_magic); }) < tri_header_type::current_version)
    refuse_file(name, " is of an older format, and its use is not supported anymore.");
  // Takes all the bytes again, magic included, because the stored positions count from the start
  // of the file.
  return decoded_or_damaged(name, [&] { return take_file(bytes); });
}

std::string encode_tri_file(const tri_file& file) {
  ByteSink sink;
  encodeValue(completed_header(file), sink);
  for (const auto& [parameters, settings, facets] : file.objects)
    encodeValue(tri_object_instellingen_type{stored(facets.size()), parameters, settings}, sink);
  for (const vector_type0& vertex : file.vertices) encodeValue(std::array{vertex.x, vertex.y, vertex.z}, sink);
  for (const tri_object& object : file.objects) {
    for (const tri_facet& corners : object.facets) {
      encodeValue(stored(corners.size()), sink);
      for (const std::uint32_t corner : corners) encodeValue(corner + 1, sink);
    }
  }
  return std::move(sink).contents();
}

void write_tri_file(const std::string& base, const tri_file& file) { save_file(base + ".tri", encode_tri_file(file)); }

// The mark is what `read_form` asks for before it calculates with such a file. The header keeps
// its defaults until the file is encoded.
tri_file tri_file_of(const facet_mesh& mesh) {
  tri_object solid{.settings = {.closed_solid = 1}};
  for (const auto& [a, b, c] : mesh.triangles) solid.facets.push_back({a, b, c});
  return {.vertices = mesh.points, .objects = {std::move(solid)}};
}

}  // namespace sombrelk
