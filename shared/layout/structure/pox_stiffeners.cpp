/*
 * Writes the stiffener groups of the structural data as records, one function per kind of group.
 * POX_write_stiffener_sections walks three lists in turn, and each record function turns one group
 * into fields, with lengths brought from metres to millimetres. The public text functions give the
 * member stiffeners their positions and rotation, and all kinds their moulded line. A web-plate
 * record names its plate by section_name, which the web-frame pass fills in, so
 * POX_web_frames::write_plates has to run first if those names are to appear.
 */
#include "layout/structure/pox_stiffeners.hpp"

#include <fmt/format.h>

#include <cmath>

#include "base/text/translation.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/profile_texts.hpp"

namespace sombrelk {
namespace {

constexpr double millimetres_per_metre = 1000;

/// The kinds of the member that a stiffener is on, as the member pass records them.
constexpr std::uint8_t on_the_shell = 0;
constexpr std::uint8_t on_the_deck = 1;
constexpr std::uint8_t on_a_deck = 2;
constexpr std::uint8_t on_a_bulkhead = 3;

// Adding 0.0 turns a negative zero into plain zero, so "0.0" is written and not "-0.0"; 1.25 m
// gives "1250.0".
std::string millimetres(double metres) { return fmt::format("{:2.1f}", metres * millimetres_per_metre + 0.0); }

// The range is checked before the lookup, so a number past the last profile type does not reach
// the abbreviations.
std::string type_code(profile_type type) {
  require(static_cast<std::uint8_t>(type) <= last_profile_type);
  return translate(profile_abbreviation(type));
}

std::string dimension_text(profile_type type, profile_dimensions_type dimensions) {
  return profile_dimensions_text(type, dimensions);
}

void zero_pair(POX_writer& writer, std::string_view name) { writer.add_real_pair_field(name, 0, 0); }

// Here y is written with the sign it is stored with, whereas the member stiffeners get the sign of
// their side from POX_stiffener_point_text.
void web_plate_stiffener(POX_writer& writer, const poseidon_web_plate_stiffeners_type& s) {
  writer.begin_record();
  writer.add_text_field("sname", 20, s.name);
  writer.add_text_field("sstart", 104, "Y=" + millimetres(s.start_point.y) + ";Z=" + millimetres(s.start_point.z));
  writer.add_integer_field("sn", s.number_of_stiffeners);
  // The spacing is a whole number of millimetres: 0.6 m gives 600.
  writer.add_integer_field("sdy", POX_whole_number(s.centre_to_centre_distance * millimetres_per_metre));
  writer.add_text_field("stype", 2, type_code(s.type_of_stiffener));
  writer.add_text_field("sdim", 20, dimension_text(s.type_of_stiffener, s.dimensions_of_stiffener));
  writer.add_text_field("send", 104, "Y=" + millimetres(s.end_point.y) + ";Z=" + millimetres(s.end_point.z));
  writer.add_text_field("sml", 2,
                        POX_stiffener_ml_text(s.moulded_line_plate, s.moulded_line_thickness_stiffener, "L", "R"));
  writer.add_integer_field("sdz", 0);
  writer.add_text_field("ssym", 4, POX_side_text(static_cast<std::uint8_t>(s.side)));
  // The plate of the web frame on that plane, which the plate section names; else the plane itself.
  std::string item = s.section_name;
  // section_name stays empty when no web frame was written for the plane. If the plane is not
  // found in the list either, the field is left empty.
  if (item.empty()) {
    if (const FV_physical_plane_class* plane =
            FV_find_physical_plane_by_GUID(FV_physical_plane_list, s.web_plate, false))
      item = plane->name;
  }
  writer.add_text_field("sitem", 20, item);
  writer.add_integer_field("smat", 1);
  writer.add_text_field("sscon", 40, "");
  writer.add_text_field("secon", 40, "");
  writer.add_text_field("sattr", 40, "");
  zero_pair(writer, "stvoladd");
  zero_pair(writer, "strenewable");
  writer.add_text_field("sdim2", 20, "");
}

// A group is described in one of two ways. With a count, say 12, "send" holds "n=12" and "sende"
// is empty, so the extent follows from the start, the spacing and the number. Without one, "send"
// and "sende" hold the end points 2 and 4. Points 1 and 2 are read with the start interpolation, 3
// and 4 with the end interpolation.
void longitudinal_stiffener(POX_writer& writer, const poseidon_member_stiffeners_type& s) {
  const bool counted = s.number_of_stiffeners > 0;
  writer.begin_record();
  writer.add_frame_field("sframeno", s.point_1.x);
  writer.add_text_field("sfunele", 6, s.member_name);
  writer.add_text_field("sitem", 20, "");
  writer.add_text_field("sstart", 16, POX_stiffener_point_text(true, s.point_1, s));
  writer.add_text_field("sabstand", 8, "Y=" + millimetres(s.centre_to_centre_distance));
  writer.add_text_field("stype", 6, type_code(s.type_of_stiffener));
  writer.add_text_field("sdim", 20, dimension_text(s.type_of_stiffener, s.dimensions_of_stiffener));
  writer.add_text_field(
      "send", 16,
      counted ? "n=" + std::to_string(s.number_of_stiffeners) : POX_stiffener_point_text(true, s.point_2, s));
  writer.add_integer_field("sdx", 0);
  writer.add_text_field("sml", 6,
                        POX_stiffener_ml_text(s.moulded_line_plate, s.moulded_line_thickness_stiffener, "R", "O"));
  writer.add_text_field("srot", 6, POX_rotation_text(s.rotation_of_stiffener, s.relative_rotation));
  writer.add_integer_field("smat", 1);
  writer.add_text_field("ssym", 4, POX_side_text(static_cast<std::uint8_t>(s.side)));
  writer.add_text_field("sattr", 20, "");
  writer.add_frame_field("sendframeno", s.point_4.x);
  writer.add_text_field("sattr2", 12, "");
  writer.add_text_field("sattr3", 48, "");
  zero_pair(writer, "tvoladd");
  zero_pair(writer, "trenewable");
  writer.add_text_field("sstarte", 16, POX_stiffener_point_text(false, s.point_3, s));
  writer.add_text_field("sende", 16, counted ? "" : POX_stiffener_point_text(false, s.point_4, s));
  writer.add_text_field("sitem2", 64, "");
  writer.add_integer_field("sdescrid", 0);
}

// The group runs from the frame of point 1 to the frame of point 4, and the same two points give
// the start and end texts; points 2 and 3 are not used. A spacing of 0.8 m is written as "800".
void transverse_stiffener(POX_writer& writer, const poseidon_member_stiffeners_type& s) {
  writer.begin_record();
  writer.add_frame_field("fiframeno", s.point_1.x);
  writer.add_frame_field("laframeno", s.point_4.x);
  writer.add_text_field("funele", 6, s.member_name);
  writer.add_text_field("item", 20, "");
  writer.add_text_field("start", 16, POX_stiffener_point_text(true, s.point_1, s));
  writer.add_text_field("type", 6, type_code(s.type_of_stiffener));
  writer.add_text_field("dim", 20, dimension_text(s.type_of_stiffener, s.dimensions_of_stiffener));
  writer.add_text_field("ainxdiv", 80, POX_whole_text(s.centre_to_centre_distance * millimetres_per_metre));
  writer.add_text_field("end", 16, POX_stiffener_point_text(false, s.point_4, s));
  writer.add_integer_field("mat", 1);
  writer.add_text_field("sym", 4, POX_side_text(static_cast<std::uint8_t>(s.side)));
  writer.add_text_field("ml", 6,
                        POX_stiffener_ml_text(s.moulded_line_plate, s.moulded_line_thickness_stiffener, "R", "F"));
  writer.add_integer_field("lku", 0);
  writer.add_integer_field("lko", 0);
  writer.add_text_field("attr", 20, "");
  zero_pair(writer, "tvoladd");
  zero_pair(writer, "trenewable");
}

}  // namespace

// The caller supplies the second letter because the sections spell the same side differently: a
// thickness to the left is "L" on a web plate but "R" on a longitudinal or transverse stiffener.
std::string POX_stiffener_ml_text(moulded_line_type plate, moulded_line_type thickness, std::string_view left,
                                  std::string_view other) {
  return std::string(plate == moulded_line_type::moulded_line ? "M" : "O") +
         std::string(thickness == moulded_line_type::left ? left : other);
}

std::string POX_stiffener_point_text(bool use_start, const vector_type0& point,
                                     const poseidon_member_stiffeners_type& stiffener) {
  // The sign follows the side and not the stored point: a starboard group gets a negative y, a
  // port or two-sided group a positive one. A point at y = -3.2 m in a two-sided group gives
  // "Y=3200.0". For any other side the stored sign stands.
  double y = point.y;
  if (stiffener.side == zijde_type::sb_only)
    y = -std::abs(y);
  else if (stiffener.side == zijde_type::ps_only || stiffener.side == zijde_type::sb_and_ps)
    y = std::abs(y);
  const std::string breadth = "Y=" + millimetres(y);
  const std::string height = "Z=" + millimetres(point.z);
  // One coordinate is enough, since the member itself fixes the other: the height on a bulkhead,
  // the breadth on a deck.
  switch (stiffener.member_kind) {
    case on_a_bulkhead:
      return height;
    case on_a_deck:
      return breadth;
    case on_the_shell:
    case on_the_deck: {
      // On these members either coordinate may be the given one, so the interpolation at this end
      // decides: 1 takes the breadth, 2 the height, and any other value leaves the text empty.
      const std::uint8_t interpolation = use_start ? stiffener.start_interpolation : stiffener.end_interpolation;
      return interpolation == 1 ? breadth : interpolation == 2 ? height : "";
    }
    // An unknown member kind gives an empty text and no error.
    default:
      return "";
  }
}

// The rotation is written in the unit it is stored in, without conversion.
std::string POX_rotation_text(double rotation, bool relative) {
  return (relative ? "R" : "") + fmt::format("{:2.1f}", rotation);
}

// The specification must be set, as it is used without a test. The lists count from 1, and each
// section is begun and ended even when its count is 0.
void POX_write_stiffener_sections(POX_writer& writer) {
  const poseidon_specification_type& data = *writer.specification;
  writer.begin_section("wfr_");
  for (std::int32_t s = 1; s <= data.web_plate_stiffener_count; ++s)
    web_plate_stiffener(writer, data.web_plate_stiffeners[s]);
  writer.end_section("hfwfr2a_t");
  writer.begin_section("qld_");
  for (std::int32_t s = 1; s <= data.longitudinal_stiffener_count; ++s)
    longitudinal_stiffener(writer, data.longitudinal_stiffeners[s]);
  writer.end_section("pmqld2_t");
  writer.begin_section("tst_");
  for (std::int32_t s = 1; s <= data.transverse_stiffener_count; ++s)
    transverse_stiffener(writer, data.transverse_stiffeners[s]);
  writer.end_section("pmtst_t");
}

}  // namespace sombrelk
