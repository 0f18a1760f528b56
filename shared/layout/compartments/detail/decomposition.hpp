#pragma once

// Frustum pieces of any closed solid: bodies between two transverse ends whose sections have at most 12 corners.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "brep/model/solid.hpp"
#include "layout/compartments/detail/shape.hpp"

namespace sombrelk {

enum class decomposition_mode : std::uint8_t { pieces = 2, check = 4 };

struct decomposition_options {
  bool set_frustum_kind = false;       ///< pieces become frustum shapes
  bool split_when_asymmetric = false;  ///< cut at the centre plane a solid that is not its own mirror image
  bool split_at_centre_plane = false;  ///< cut at the centre plane whatever the solid
  bool finite_when_oblique = false;    ///< a piece with an oblique side has finite coordinates only
};

/// In `pieces` mode cuts the solid (which stays the caller's) by transverse planes until each part is one frustum, and
/// puts a record for each in front of the chain at `head`. In `check` mode only classifies the solid, which loses its
/// coplanar seams, into the record at `head`.
void CP_decompose_into_frustums(solid_type* solid, std::int32_t depth, decomposition_mode mode,
                                const decomposition_options& options,
                                std::unique_ptr<CP_subcompartment_shape_type>& head);

/// The same in `check` mode for a record that is not in a chain.
void CP_classify_into(solid_type* solid, const decomposition_options& options, CP_subcompartment_shape_type& shape);

/// Makes the space's solid the shape's, and classifies it.
void CP_classify_solid_as_frustum(CP_subcompartment_shape_type& shape, RV_solid_en_tijd_opslag_type& space);

/// What classifying a solid writes into a shape, found from the solid alone: the kind, the count and the pairs that
/// it wrote, and how many records it began, each of which takes a change stamp.
struct CP_frustum_classification {
  std::int32_t records = 0;
  CP_frustum_soorten frustum_kind = CP_frustum_soorten::frustum_box;
  std::int32_t number_of_point_pairs = 0;
  std::vector<CP_point_pair> pairs;  ///< pairs 1, 2, ... as they were last written
};

/// Classifies a copy of the solid into `scratch`, a record of no shape that the caller keeps between calls, and
/// draws no stamp. Reads the solid only: safe from many threads at once, each with its own scratch record.
CP_frustum_classification CP_classify_solid_aside(const solid_type& solid, CP_subcompartment_shape_type& scratch);

/// Makes the space's solid the shape's and writes the classification into it, drawing its stamps now: the shape
/// ends as `CP_classify_solid_as_frustum` of that solid would leave it.
void CP_apply_frustum_classification(CP_subcompartment_shape_type& shape, RV_solid_en_tijd_opslag_type& space,
                                     const CP_frustum_classification& made);

/// The same with the stamps of its records drawn before: the shape's stamp becomes the last of them, when there are
/// any. Writes the shape only.
void CP_write_frustum_classification(CP_subcompartment_shape_type& shape, RV_solid_en_tijd_opslag_type& space,
                                     const CP_frustum_classification& made, std::optional<FILETIME> last_record);

struct end_faces {
  face_type* forward = nullptr;
  face_type* aft = nullptr;
  bool axis_parallel = true;
  bool forward_not_transverse = true;
  bool aft_not_transverse = true;
};

end_faces CP_find_end_faces(solid_type* solid);

}  // namespace sombrelk
