#pragma once

// The stiffeners of the structural data in the structural-data file: those on web plates in "hfwfr2a_t", and the
// longitudinal and transverse stiffeners on longitudinal members in "pmqld2_t" and "pmtst_t", one record per group.

#include <string>
#include <string_view>

#include "geom/vector.hpp"
#include "layout/structure/structural_data.hpp"

namespace sombrelk {

class POX_writer;

/// "M" on the moulded line of the plate, else "O"; then `left` when the stiffener's thickness lies to the left, else
/// `other`.
std::string POX_stiffener_ml_text(moulded_line_type plate, moulded_line_type thickness, std::string_view left,
                                  std::string_view other);

/// "Y=" or "Z=" and the point's breadth or height in millimetres, as the stiffened member and, on the shell and the
/// deck, the interpolation at the start or the end require; y is given the sign of the side.
std::string POX_stiffener_point_text(bool use_start, const vector_type0& point,
                                     const poseidon_member_stiffeners_type& stiffener);

/// "R" when the rotation is measured from the plate's moulded line, then the rotation with one decimal: R45.0.
std::string POX_rotation_text(double rotation, bool relative);

/// The three stiffener sections.
void POX_write_stiffener_sections(POX_writer& writer);

}  // namespace sombrelk
