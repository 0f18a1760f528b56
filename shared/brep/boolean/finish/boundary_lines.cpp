/*
 * Gives the tag lines of a solid their final names and planes, and tells the geometry hooks, if
 * there are any, where such lines meet. Meetings are reported first, while the lines still count
 * as tag lines. The group number is also settled before any renaming, so all lines of one call
 * share it.
 */
#include "brep/boolean/finish/detail/boundary_lines.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "brep/euler/detail/lines.hpp"
#include "brep/model/detail/hooks.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

/// Tells the hooks if the tag line of `h` meets another where `h` starts.
void report_meeting(halfedge_type* h, geometrie_functies_type& hooks) {
  line_type* met = nullptr;
  bool flagged = false;
  for (const halfedge_type* other : halfedges_around(h)) {
    line_type* line = other->edge->line();
    // The line of `h` itself goes on round the vertex and is no meeting.
    if (!line || line == h->edge->line()) continue;
    if (is_tag_line(line))
      met = line;
    else
      flagged |= line->flag_1;
  }
  if (!met) return;
  hooks.lines_meet(met, h);
  if (!flagged) hooks.set_knuckle(h, false);
}

// "Boundary 3.2" gives 3, a name without a point is passed over, and 0 means no group yet. The
// wider result leaves room for the caller to add one.
int64_t highest_group(const solid_type* solid, const std::string& prefix) {
  int32_t highest = 0;
  for (const line_type* line : lines_of(solid)) {
    if (!line->name.starts_with(prefix)) continue;
    const std::string_view numbers = std::string_view(line->name).substr(prefix.size());
    if (const size_t point = numbers.find('.'); point != std::string_view::npos)
      highest = std::max(highest, text_to_integer(numbers.substr(0, point)));
  }
  return highest;
}

void fit_plane(line_type* line) {
  line->plane = vector_normalise(plane_of_line(line, plane_facing::by_winding));
  line->plane_kind = line_kind_of_direction(line->plane);
  // Only a plane of a recognised kind is set anew, through the start of the first edge, so the
  // line must have one.
  if (line->plane_kind != vlak_type::none)
    line->plane = plane_with_normal(line->plane, start_point(line->first_edge->he1));
}

}  // namespace

void finish_boundary_lines(solid_type* solid) {
  if (!solid || !solid->lines) return;
  geometrie_functies_type* hooks = geometry_hooks();
  if (hooks)
    for (const edge_type* edge : edges_of(solid))
      if (is_tag_line(edge->line()))
        for (halfedge_type* h : {edge->he1, edge->he2}) report_meeting(h, *hooks);

  const std::string prefix = translate("Boundary") + ' ';
  const int64_t group = highest_group(solid, prefix) + 1;
  for (int serial = 0; line_type * line : lines_of(solid)) {
    if (!is_tag_line(line)) continue;
    if (!line->first_edge) {
      LKILL_LINE(line);
      continue;
    }
    line->name = fmt::format("{}{}.{}", prefix, group, ++serial);
    // The hook sees the new name, but the plane is not fitted yet.
    if (hooks) hooks->line_finished(line);
    fit_plane(line);
  }
}

}  // namespace sombrelk
