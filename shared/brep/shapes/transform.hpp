#pragma once

// None of these leaves a cached plane that is out of date. Bounding spheres stay as they were.

#include <functional>

#include "brep/model/solid.hpp"
#include "geom/matrix.hpp"

namespace sombrelk {

/// Reflects a solid in the centre plane y = 0. Its faces still look outwards. Does nothing for null.
void mirror_solid(solid_type* solid);

/// Turns a solid inside out: every loop runs the other way.
void invert_solid(solid_type* solid);

using point_transformation = std::function<void(vector_type0&)>;
using line_transformer = std::function<void(line_type*, const point_transformation&)>;

/// Multiplies each vertex, as a row, by the matrix: the translation stands in the last row, so one that was made with
/// `translation_matrix` or `transformation_matrix` must be transposed first. The result is divided by its w unless that
/// is 0. `transform_line` gets each line, to do the same to whatever geometry hangs on it.
void transform_solid(solid_type* solid, const matrix_4x4& matrix, const line_transformer& transform_line = {});

}  // namespace sombrelk
