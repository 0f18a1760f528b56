#pragma once

// ".tri" files laid out byte by byte, without the code under test.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers/random.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {

struct image_object {
  std::vector<std::vector<std::int32_t>> facets;  ///< vertex numbers from 1
  /// Fills in the object's record, which starts at the offset given.
  std::function<void(byte_image&, std::size_t)> record = [](byte_image&, std::size_t) {};
};

struct image_vertex {
  double x, y, z;
};

inline constexpr std::size_t header_size = 91;
inline constexpr std::size_t record_size_of_version_2 = 131;
inline constexpr std::size_t record_size_of_version_3 = 467;

/// A file of `version` whose counts are scrambled with the seed terms 700 and 77.
inline byte_image tri_image(std::int32_t version, const std::vector<image_vertex>& vertices,
                            const std::vector<image_object>& objects) {
  const std::size_t record_size = version == 2 ? record_size_of_version_2 : record_size_of_version_3;
  std::int32_t facets = 0;
  std::int32_t corners = 0;
  for (const image_object& object : objects) {
    for (const auto& facet : object.facets) {
      ++facets;
      corners += static_cast<std::int32_t>(facet.size());
    }
  }
  const std::size_t vertex_block = header_size + objects.size() * record_size;
  const std::size_t index_block = vertex_block + vertices.size() * 24;
  byte_image image(index_block + 4 * static_cast<std::size_t>(facets + corners));

  std::int32_t seed = -(700 + 77);
  image.put_bytes(0, "RUVOTRI").put(7, version).put(11, 99).put(15, 700).put(19, 77).put(27, 98);
  image.put(23, static_cast<std::int32_t>(vertices.size()) + random_uniform(seed));
  image.put(31, static_cast<std::int32_t>(objects.size()));
  image.put(35, facets + random_uniform(seed));
  image.put(39, corners + random_uniform(seed));
  image.put(47, static_cast<std::int32_t>(vertex_block)).put(51, static_cast<std::int32_t>(index_block));

  std::size_t index = index_block;
  for (std::size_t each = 0; each < objects.size(); ++each) {
    const std::size_t record = header_size + each * record_size;
    image.put(record, static_cast<std::int32_t>(objects[each].facets.size()));
    objects[each].record(image, record);
    for (const auto& facet : objects[each].facets) {
      image.put(std::exchange(index, index + 4), static_cast<std::int32_t>(facet.size()));
      for (const std::int32_t corner : facet) image.put(std::exchange(index, index + 4), corner);
    }
  }
  for (std::size_t each = 0; each < vertices.size(); ++each) {
    const std::size_t vertex = vertex_block + 24 * each;
    image.put(vertex, vertices[each].x).put(vertex + 8, vertices[each].y).put(vertex + 16, vertices[each].z);
  }
  return image;
}

/// The unit cube's corners, the first at the origin and the last at (1, 1, 1).
inline std::vector<image_vertex> cube_vertices() {
  std::vector<image_vertex> corners;
  for (int each = 0; each < 8; ++each) corners.push_back({double(each & 1), double(each >> 1 & 1), double(each >> 2)});
  return corners;
}

/// Its six sides, as quadrangles.
inline std::vector<std::vector<std::int32_t>> cube_sides() {
  return {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
}

}  // namespace sombrelk
