/*
 * Turns the user's web groups into records in two passes: one plate record for each group, then
 * the corner records that trace its outline. Both passes walk the same array from 1 to the web
 * count, and the second derives plate numbers from that position, so the groups must stay
 * unchanged in between. Corners run from the begin to the end and back along the other edge.
 */
#include "layout/structure/pox_webs.hpp"

#include <cmath>
#include <string>

#include "base/text/translation.hpp"
#include "layout/structure/pox_girders.hpp"
#include "layout/structure/pox_web_frames.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_data.hpp"

namespace sombrelk {
namespace {

constexpr double millimetres_per_metre = 1000;

/// Whether the web runs along one plane from its begin to its end: the first planes of both ends are one physical
/// plane, or the shell or the main deck at both.
bool along_one_plane(const poseidon_web_group_type& web) {
  const GUID_type& begin = web.begin_plane_definition[1];
  const structural_plane a = resolve_structural_plane(begin);
  const structural_plane b = resolve_structural_plane(web.end_plane_definition[1]);
  if (!a || a.physical != b.physical || a.reference != b.reference) return false;
  // Equal references without a physical plane behind them are not enough; just the shell and the
  // main deck are accepted then.
  return a.physical || begin == shell_plane_GUID || begin == main_deck_plane_GUID;
}

}  // namespace

void POX_write_web_group_plates(POX_writer& writer) {
  poseidon_specification_type& data = *writer.specification;
  for (std::int32_t i = 1; i <= data.web_count; ++i) {
    poseidon_web_group_type& web = data.webs[i];
    POX_web_plate_record(writer, 2000 + i, web.name, web.web_thickness, RV_absolute_coordinate(web.begin_of_group),
                         RV_absolute_coordinate(web.end_of_group), web.centre_to_centre_distance,
                         static_cast<std::uint8_t>(web.side), moulded_line_type::unset);
  }
}

void POX_write_web_group_corners(POX_writer& writer, std::int32_t web_frame_plates) {
  poseidon_specification_type& data = *writer.specification;
  for (std::int32_t i = 1; i <= data.web_count; ++i) {
    const poseidon_web_group_type& web = data.webs[i];
    // Plates of the web frames come first in the numbering: after 40 of them, group 3 is plate 43.
    const std::int32_t p = web_frame_plates + i;
    const std::string context = translate("In web ") + web.name;
    const auto text = [&](const GUID_type& plane, double offset) {
      return POX_plane_reference_text(writer, plane, offset, true, context);
    };
    const std::string b1 = text(web.begin_plane_definition[1], 0);
    const std::string b2 = text(web.begin_plane_definition[2], 0);
    const std::string e1 = text(web.end_plane_definition[1], 0);
    const std::string e2 = text(web.end_plane_definition[2], 0);
    const bool same_plane = along_one_plane(web);
    const double flange_breadth = web.flange_breadth / millimetres_per_metre;
    const auto corner = [&](const std::string& position, double breadth = 0, double thickness = 0) {
      POX_flange_record(writer, p, position, 0, breadth, thickness);
    };
    if (web.constant_web_height) {
      // Whole millimetres with an explicit sign, to be appended to a plane reference: 0.85 gives
      // "+850", while -0.85 keeps its own minus as "-850".
      const std::string h = POX_whole_text(web.web_height * millimetres_per_metre);
      const std::string height = (h.starts_with('-') ? "" : "+") + h;
      corner(b1 + ";" + b2);
      // A web that follows one plane gets an extra record naming that plane alone between its two
      // ends.
      if (same_plane) corner(b1);
      corner(e1 + ";" + e2);
      corner(e1 + height + ";" + e2);
      if (same_plane) corner(b1 + height, flange_breadth, web.flange_thickness);
      corner(b1 + height + ";" + b2);
    } else {
      // Without a constant height, the other edge comes from a third plane at each end, shifted by
      // that end's offset.
      const std::string b3 = text(web.begin_plane_definition[3], web.offset_begin_plane_definition);
      const std::string e3 = text(web.end_plane_definition[3], web.offset_end_plane_definition);
      corner(b1 + ";" + b2);
      if (same_plane) corner(b1);
      corner(e1 + ";" + e2);
      corner(e3 + ";" + e2, flange_breadth, web.flange_thickness);
      corner(b3 + ";" + b2);
    }
  }
}

}  // namespace sombrelk
