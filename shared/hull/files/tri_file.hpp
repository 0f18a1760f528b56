#pragma once

// The ".tri" file of triangulated objects, which docs/file-formats.md describes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "geom/vector.hpp"
#include "hull/bodies/facet_mesh.hpp"
#include "hull/files/tri_records.hpp"

namespace sombrelk {

/// The corners of a facet, however many or few, as indices (from 0) of the file's vertices.
using tri_facet = std::vector<std::uint32_t>;

struct tri_object {
  openGL_object_parameters_type parameters;
  openGL_object_IO_type settings;
  std::vector<tri_facet> facets;
};

struct tri_file {
  tri_header_type header;  ///< the writer fills in its counts and positions
  std::vector<vector_type0> vertices;
  std::vector<tri_object> objects;
};

struct tri_counts {
  std::int64_t vertices;
  std::int64_t facets;
  std::int64_t corners;
};

/// The counts that a header stands for, unchecked. Seed terms whose sum is not positive count as if it were 1.
tri_counts counts_of(const tri_header_type& header);

/// The contents of the file `name`, of version 3 or later, with every count, position, corner and coordinate checked.
/// Anything else is a recoverable error with a message for the user.
tri_file decode_tri_file(std::string_view bytes, const std::string& name);

std::string encode_tri_file(const tri_file& file);

/// Saves `file` as `base` + ".tri". Throws `recoverable_error`.
void write_tri_file(const std::string& base, const tri_file& file);

/// A file of one object, which is marked as a closed solid.
tri_file tri_file_of(const facet_mesh& mesh);

}  // namespace sombrelk
