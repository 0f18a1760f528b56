/*
 * Turns the girder groups of the structural data into item lines, contour points and plate lines.
 * The item pass must come first: it stores each group's x range, flange, member count and first
 * point number in the group itself, where the other two passes read them. Items and points are
 * tied by number: both passes go through the groups and their girders in the same order, the web
 * before its flange, and take one number for each item line. A change to that order in one pass
 * needs the same change in the other. A group with a member count of 0 appears in none of the
 * three.
 */
#include "layout/structure/pox_girders.hpp"

#include <fmt/format.h>

#include <cmath>

#include "base/text/translation.hpp"
#include "geom/plane.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "layout/structure/pox_writer.hpp"
#include "layout/structure/structural_conversions.hpp"
#include "layout/structure/structural_data.hpp"

namespace sombrelk {
namespace {

/// An offset smaller than this (m) is none.
constexpr double no_offset = 0.0001;
/// A flange narrower than this (m) or thinner than this (mm) is none.
constexpr double least_flange_breadth = 0.001;
constexpr double least_flange_thickness = 0.0005;
constexpr double millimetres_per_metre = 1000;

std::string girder_context(const poseidon_web_group_type& group) { return translate("In girder ") + group.name; }

std::string not_a_transverse_boundary() {
  return translate(
      " Which is not allowed, because \"plane 2\" is teh aft or forward boundary of the girder, and "
      "should de a transverse plane.");
}

// Metres go in, millimetres with two decimals come out: 1.25 gives "1250.00".
std::string position_text(double metres) { return fmt::format("{:3.2f}", metres * millimetres_per_metre); }

/// The points of one girder group, with the inner texts of its last two boundary lines for the flanges.
class girder_points {
 public:
  // The index base is the last number taken before the girders. Group numbers count from 1, so the
  // first line of the first group gets index_base + 1.
  girder_points(POX_writer& writer, poseidon_web_group_type& group, std::int32_t index_base)
      : writer_(writer), group_(group), index_base_(index_base) {}

  // The boundaries go before the flanges because they leave the inner texts that the flanges use,
  // and because the item lines come in this order: web begin, web end, flange begin, flange end.
  void write_girder(double position) {
    position_ = position;
    boundary(group_.begin_plane_definition, group_.offset_begin_plane_definition);
    boundary(group_.end_plane_definition, group_.offset_end_plane_definition);
    if (group_.has_flange) {
      flange(1);
      flange(2);
    }
  }

 private:
  // In a transverse group the girder's position is its y and the boundary text its z; in the other
  // orientations the two change places.
  void point_record(double position, const std::string& text) {
    writer_.begin_record();
    writer_.add_integer_field("index", index_base_ + group_.first_point_number + counter_);
    const bool transverse = group_.group_orientation == group_orientation_type::transverse;
    writer_.add_text_field("y", 12, transverse ? position_text(position) : text);
    writer_.add_text_field("z", 12, transverse ? text : position_text(position));
    writer_.add_integer_field("kontt", 1);
  }

  // Writes two points under one number: the outer end of the web on plane 1, then the inner end,
  // which is either the outer text with the web height added or plane 3 with its offset.
  void boundary(const plane_definition_type& planes, double offset) {
    const std::string context = girder_context(group_);
    const std::string outer = POX_plane_reference_text(writer_, planes[1], 0, false, context);
    point_record(position_, outer);
    std::string inner;
    if (group_.constant_web_height) {
      double h = group_.web_height * millimetres_per_metre;
      // The height counts downwards from the deck: 1.2 m gives "Tdeck-1200", while a shell
      // boundary of a group that is not vertical gives "SHELL+1200".
      if (outer == "Tdeck" || (outer == "SHELL" && group_.group_orientation == group_orientation_type::vertical))
        h = -h;
      const std::string height = POX_whole_text(h);
      // A negative height brings its own sign; a positive one needs the plus to stand apart from
      // the outer text.
      inner = outer + (height.starts_with('-') ? "" : "+") + height;
    } else {
      inner = POX_plane_reference_text(writer_, planes[3], offset, false, context);
    }
    point_record(position_, inner);
    // The texts move up one place, so after both boundaries place 0 holds the begin and place 1
    // the end.
    inner_texts_[0] = inner_texts_[1];
    inner_texts_[1] = inner;
    ++counter_;
  }

  // The two edges of the flange share the inner text of boundary k and lie half the breadth to
  // either side of the web: 200 mm at position 5 gives 4.9 and 5.1 m.
  void flange(int k) {
    const double half = group_.flange_breadth / millimetres_per_metre / 2;
    point_record(position_ - half, inner_texts_[static_cast<std::size_t>(k - 1)]);
    point_record(position_ + half, inner_texts_[static_cast<std::size_t>(k - 1)]);
    ++counter_;
  }

  POX_writer& writer_;
  poseidon_web_group_type& group_;
  std::int32_t index_base_;
  std::int32_t counter_ = 0;  ///< lines written of this group
  double position_ = 0;
  std::array<std::string, 2> inner_texts_;
};

}  // namespace

// Both measures must count. The breadth is turned into metres first, so it must exceed 1 mm; the
// thickness is compared in millimetres as it stands.
bool POX_girder_has_flange(const poseidon_web_group_type& group) {
  return std::abs(group.flange_breadth / millimetres_per_metre) > least_flange_breadth &&
         std::abs(group.flange_thickness) > least_flange_thickness;
}

std::int32_t POX_girder_count(POX_writer& writer, poseidon_web_group_type& group) {
  const double spacing = group.centre_to_centre_distance;
  // Written as a negation so that a spacing that is not a number is refused along with zero and
  // negative ones.
  if (!(spacing > 0)) {
    writer.add_message(girder_context(group) +
                       translate(" the centre-to-centre distance is not positive, so its girders are left out."));
    return 0;
  }
  // The girder at the begin counts even where the end lies before it.
  std::int32_t count = 1;
  // The half spacing absorbs rounding and lets the last girder lie past the end by up to that
  // much: from 0 to 10 with spacing 3 there are girders at 0, 3, 6 and 9, so 4; with spacing 4
  // there are also 4, the last at 12.
  for (double x = group.begin_x + spacing; x <= group.end_x + spacing / 2; x += spacing) {
    // A group over the limit is dropped whole, not cut short; the check also ends the loop early
    // for a very small spacing.
    if (++count > POX_piece_limit) {
      writer.add_message(girder_context(group) + translate(" there would be more girders than the file can take, so "
                                                           "they are left out."));
      return 0;
    }
  }
  return count;
}

// The result is a fixed word for the shell or the main deck, a section name for a physical plane
// without an offset, and otherwise a coordinate in millimetres. A plane that cannot be resolved
// gives a message and an empty text.
std::string POX_plane_reference_text(POX_writer& writer, const GUID_type& plane, double offset, bool with_axis,
                                     std::string_view context) {
  // An offset of up to 0.0001 m leaves a physical plane its name; a larger one turns it into a
  // coordinate, as the name cannot carry the shift. A reference plane has its offset added
  // whatever its size.
  const bool offset_counts = std::abs(offset) > no_offset;
  if (plane == shell_plane_GUID || plane == main_deck_plane_GUID) {
    if (offset_counts) {
      writer.add_message(std::string(context) +
                         translate("for \"plane 3\" Shell or Tdeck has been used. That is "
                                   "invalid, \"plane 3\" is the inner boundary, not the outer."));
    }
    return plane == shell_plane_GUID ? "SHELL" : "Tdeck";
  }
  const structural_plane found = resolve_structural_plane(plane);
  if (!found) {
    writer.add_message(std::string(context) + translate(" not all girder boundaries have been given."));
    return "";
  }
  std::string text;
  std::optional<vector_type0> equation;
  if (found.physical) {
    text = poseidon_plane_section_name(*found.physical);
    if (offset_counts) equation = FV_absolute_plane_equation(*found.physical);
  } else {
    equation = RV_plane_equation_of(*found.reference);
  }
  if (!equation) return text;
  // A signed offset of 2.5 m with an offset of 0.1 m gives 2600, which becomes -2600 for a y plane
  // below.
  double n = (plane_signed_offset(*equation) + offset) * millimetres_per_metre;
  const int orientation = RV_plane_orientation(*equation);
  if (orientation == 3) {
    writer.add_message(std::string(context) + translate(" an angled plane is being used. Unfortunately, that cannot "
                                                        "be handled in Poseidon, so it will be skipped."));
    // Here the text is the section name of a physical plane, or empty for a reference plane.
    return text;
  }
  if (orientation == 1) n = -n;
  constexpr std::array<std::string_view, 3> axes = {"x=", "y=", "z="};
  return (with_axis ? std::string(axes[static_cast<std::size_t>(orientation)]) : std::string()) + POX_whole_text(n);
}

// Gives the x of plane 2 in metres. A refused plane gives a message and 0, and the group's lines
// are then written with that 0.
double POX_girder_plane2_position(POX_writer& writer, const poseidon_web_group_type& group, const GUID_type& plane) {
  const std::string context = girder_context(group);
  if (plane == shell_plane_GUID || plane == main_deck_plane_GUID) {
    writer.add_message(context + translate(" for \"plane 2\" a reference to Shell or Tdeck has been used.") +
                       not_a_transverse_boundary());
    return 0;
  }
  const structural_plane found = resolve_structural_plane(plane);
  vector_type0 equation = vector_all_zero();
  if (!found)
    writer.add_message(context + translate(" is the aft or forward boundary (\"plane 2\") not given."));
  else if (found.physical)
    equation = FV_absolute_plane_equation(*found.physical);
  else
    equation = RV_plane_equation_of(*found.reference);
  // Orientation 0 is a plane across the x axis, the one kind whose signed offset is a position
  // along the ship.
  if (RV_plane_orientation(equation) != 0) {
    writer.add_message(context + translate(" has not a transverse plane been used for \"plane 2\".") +
                       not_a_transverse_boundary());
    return 0;
  }
  return plane_signed_offset(equation);
}

void POX_write_girder_items(POX_writer& writer) {
  poseidon_specification_type& data = *writer.specification;
  std::int32_t point_number = 1;
  for (std::int32_t g = 1; g <= data.girder_count; ++g) {
    poseidon_web_group_type& group = data.girders[g];
    // Set before a group can be skipped; a skipped group takes no numbers, so the next one starts
    // at the same number.
    group.first_point_number = point_number;
    group.begin_x = RV_absolute_coordinate(group.begin_of_group);
    group.end_x = RV_absolute_coordinate(group.end_of_group);
    group.has_flange = POX_girder_has_flange(group);
    group.member_count = POX_girder_count(writer, group);
    if (group.member_count == 0) continue;
    // The boundaries are the same for every girder of the group, and so are their messages.
    group.plane_2_begin_x = POX_girder_plane2_position(writer, group, group.begin_plane_definition[2]);
    group.plane_2_end_x = POX_girder_plane2_position(writer, group, group.end_plane_definition[2]);
    const auto sym = static_cast<std::uint8_t>(group.side);
    for (std::int32_t m = 1; m <= group.member_count; ++m) {
      const std::string name = group.name + "_" + std::to_string(m);
      // Girder 3 of group 2 is "LG2_3" and its flange "FG2_3", the names that its plate lines
      // carry too.
      const std::string shortcut = "LG" + std::to_string(g) + "_" + std::to_string(m);
      writer.write_item_line(name, shortcut, group.plane_2_begin_x, POX_fore, sym);
      writer.write_item_line(name, shortcut, group.plane_2_end_x, POX_aft, sym);
      // One number for each line written, in step with the counter of girder_points: three girders
      // with flanges take 12, so a group after a first one like that starts at 13.
      point_number += 2;
      if (!group.has_flange) continue;
      writer.write_item_line(name + "F", "F" + shortcut.substr(1), group.plane_2_begin_x, POX_fore, sym);
      writer.write_item_line(name + "F", "F" + shortcut.substr(1), group.plane_2_end_x, POX_aft, sym);
      point_number += 2;
    }
  }
}

void POX_write_girder_plate_lines(POX_writer& writer) {
  poseidon_specification_type& data = *writer.specification;
  for (std::int32_t g = 1; g <= data.girder_count; ++g) {
    const poseidon_web_group_type& group = data.girders[g];
    // Web and flange lines differ only in the leading letter of the name and in the thickness;
    // both run between the two plane 2 positions.
    const auto plate_line = [&](char kind, std::int32_t m, double thickness) {
      writer.begin_record();
      writer.add_frame_field("pframeno", group.plane_2_begin_x);
      writer.add_text_field("pfunele", 6, fmt::format("{}G{}_{}", kind, g, m));
      writer.add_text_field("pitem", 20, "");
      writer.add_text_field("pstart", 24, "begin");
      writer.add_text_field("pml", 8, "L");
      writer.add_text_field("psym", 4, POX_side_text(static_cast<std::uint8_t>(group.side)));
      writer.add_text_field("pdc", 14, "");
      writer.add_text_field("pattr", 20, "");
      writer.add_text_field("pend", 24, "end");
      writer.add_real_field("ptmin", thickness);
      writer.add_integer_field("ptmat", 1);
      writer.add_frame_field("pendframeno", group.plane_2_end_x);
      writer.add_text_field("pattr2", 12, "");
      writer.add_text_field("pattr3", 12, "");
      writer.add_real_field("tvoladd", 0);
      writer.add_real_field("trenewable", 0);
      writer.add_text_field("pstarte", 24, "begin");
      writer.add_text_field("pende", 24, "end");
      writer.add_text_field("pitem2", 64, "");
      writer.add_integer_field("pdescrid", 0);
    };
    for (std::int32_t m = 1; m <= group.member_count; ++m) {
      plate_line('L', m, group.web_thickness);
      if (group.has_flange) plate_line('F', m, group.flange_thickness);
    }
  }
}

void POX_write_girder_points(POX_writer& writer, std::int32_t index_base) {
  poseidon_specification_type& data = *writer.specification;
  for (std::int32_t g = 1; g <= data.girder_count; ++g) {
    poseidon_web_group_type& group = data.girders[g];
    // A new object for each group starts the line counter at 0 again, as first_point_number
    // already covers the groups before.
    girder_points points(writer, group, index_base);
    // Counting from 0 puts the first girder at the begin of the group; multiplying keeps rounding
    // from adding up over many girders.
    for (std::int32_t m = 0; m < group.member_count; ++m)
      points.write_girder(group.begin_x + m * group.centre_to_centre_distance);
  }
}

}  // namespace sombrelk
