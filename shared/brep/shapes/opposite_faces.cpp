/*
 * Warns of neighbouring faces that lie back to back along a shared edge. Every edge of the solid
 * is tested by the equations of its two faces, and a table shared by all calls holds back warnings
 * for edges already reported.
 */
#include "brep/shapes/detail/opposite_faces.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <span>

#include "base/user_port.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/detail/diagnostics.hpp"
#include "brep/model/walks.hpp"
#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

struct reported_edge {
  vector_type0 start;
  vector_type0 end;

  // Direction counts here, so `claim_report` asks both ways round. The tolerance is compared with
  // squared distances.
  bool runs_between(const vector_type0& from, const vector_type0& to) const {
    return point_distance_squared(start, from) < small_feature_tolerance &&
           point_distance_squared(end, to) < small_feature_tolerance;
  }
};

// Guards both the table and its count, so that two threads cannot claim the same edge or slot.
constinit std::mutex reports_mutex;
constinit std::array<reported_edge, 15> reports{};
constinit size_t report_count = 0;

/// Whether this edge is still to be reported; it is not after this.
bool claim_report(const vector_type0& start, const vector_type0& end) {
  const std::lock_guard lock(reports_mutex);
  // Once 15 different edges are claimed, further ones go unreported, whichever solid they belong
  // to.
  if (report_count == reports.size()) return false;
  for (const reported_edge& earlier : std::span(reports).first(report_count))
    if (earlier.runs_between(start, end) || earlier.runs_between(end, start)) return false;
  reports[report_count++] = {start, end};
  return true;
}

std::string point_text(const vector_type0& point) {
  return format_fixed(point.x, 4, 3) + ", " + format_fixed(point.y, 4, 3) + ", " + format_fixed(point.z, 4, 3);
}

}  // namespace

void report_opposite_faces(const solid_type* solid) {
  for (const edge_type* edge : edges_of(solid)) {
    const face_type* first = face_of(edge->he1);
    const face_type* second = face_of(edge->he2);
    const double cosine = vector_dot_product(face_equation(first), face_equation(second));
    // Opposite unit normals give -1, so the sum is 0; a cosine of -0.999999 leaves 0.000001 and is
    // skipped. The negated test also skips NaN.
    if (!(std::abs(1 + cosine) < std::numeric_limits<double>::epsilon())) continue;
    // Claimed only after the geometric test, so that sound edges use up no slots.
    if (!claim_report(start_point(edge->he1), start_point(edge->he2))) continue;
    const std::string message = fmt::format(
        "Two neighbouring, coinciding, but oppositely oriented faces have been detected, and that is potentially a "
        "source of problems. The faces are located at both sides of the edge between the points {} and {} (internal "
        "face number {} and {}). It is recommended to remove this defect.",
        point_text(start_point(edge->he1)), point_text(start_point(edge->he2)), first->number, second->number);
    trace_line(message);
    Y_message(message, message_kind::informative);
  }
}

}  // namespace sombrelk
