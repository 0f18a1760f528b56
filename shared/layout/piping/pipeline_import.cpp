/*
 * Builds piping records from an outside pipeline description. Numbered fields are first stored in
 * tables of parts, points and symbols; a recursive walk then follows parts that share a point and
 * turns each chain into a segment. Points where two parts meet become waypoints within the
 * segment, and other end points become its connections. The walk relies on part ends and point
 * valencies being filled in beforehand.
 */
#include "layout/piping/pipeline_import.hpp"

#include <algorithm>

#include "base/text/number_conversions.hpp"
#include "layout/piping/model.hpp"

namespace sombrelk {
namespace {

/// The outside description is in millimetres.
constexpr double millimetres = 1000;

RV_point position_of(const import_point& point) { return RV_point_as_absolute_constraints(point.x, point.y, point.z); }

PipingComponent_kind component_kind(std::int32_t type) {
  switch (type) {
    case pipe_part:
      return PipingComponent_kind::pipe_section;
    case bend_part:
    case other_bend_part:
      return PipingComponent_kind::elbow;
    case valve_part:
      return PipingComponent_kind::valve;
    default:
      return PipingComponent_kind::undefined;
  }
}

}  // namespace

// Stores one field in the part, point or symbol that is current; the indices themselves are not
// moved here. Unknown field numbers are ignored.
void pipeline_import::piping_import_value(std::int32_t field, std::string_view text) {
  switch (field) {
    case 2:
    case 3:
    case 4:
      project_texts.at(static_cast<std::size_t>(field - 2)) = text;
      return;
    case 21:
      parts[current_part].integer_1 = text_to_integer(text);
      return;
    case 25:
      parts[current_part].integer_2 = text_to_integer(text);
      return;
    case 30:
      parts[current_part].type = text_to_integer(text);
      return;
    case 22:
      parts[current_part].symbol_name = text;
      return;
    case 23:
      if (!text.empty()) parts[current_part].code = text.front();
      return;
    case 24:
      parts[current_part].text = text;
      return;
    case 41:
    case 42:
    case 43:
    case 44: {
      import_part& part = parts[current_part];
      // Fields 41 to 44 fill slots 1 to 4. `point_count` keeps the highest slot seen, so the
      // fields may come in any order.
      const std::int32_t slot = field - 40;
      part.points[slot] = text_to_integer(text);
      part.point_count = std::max(part.point_count, slot);
      return;
    }
    case 103:
      points[current_point].number = text_to_integer(text);
      return;
    case 110:
      points[current_point].x = text_to_real(text) / millimetres;
      return;
    case 111:
      // The sign of y is reversed on the way in, unlike x and z: 2500 is stored as -2.5.
      points[current_point].y = -text_to_real(text) / millimetres;
      return;
    case 112:
      points[current_point].z = text_to_real(text) / millimetres;
      return;
    case 202:
      symbols[current_symbol].name = text;
      return;
    case 203:
      symbols[current_symbol].description = text;
      return;
    case 204:
      symbols[current_symbol].outer_dimension = text_to_real(text) / millimetres;
      return;
    case 205:
      symbols[current_symbol].wall_thickness = text_to_real(text) / millimetres;
      return;
    default:
      return;
  }
}

std::size_t pipeline_import::point_connection(PipingComponent_kind kind, std::int32_t point) {
  import_point& entry = points[point];
  // Creates the connection at the first request for a point and returns the same one afterwards;
  // `kind` then has no effect. An index is kept because a pointer could dangle when the list
  // grows.
  if (!entry.connection) {
    PipingConnection_type connection = new_piping_connection();
    connection.name = "Point index " + std::to_string(point);
    connection.kind = kind;
    network_.connections.push_back(std::move(connection));
    entry.connection = network_.connections.size() - 1;
  }
  return *entry.connection;
}

// Searches by the number given in the description, which is not the index in `points`. The first
// match wins.
std::optional<RV_point> pipeline_import::position_of_number(std::int32_t number) const {
  for (std::int32_t k = 1; k <= point_count; ++k)
    if (points[k].number == number) return position_of(points[k]);
  return std::nullopt;
}

PipingComponent_type pipeline_import::part_component(const import_part& part, std::int32_t part_index) const {
  PipingComponent_type component = new_piping_component();
  component.kind = component_kind(part.type);
  component.name = "Part index " + std::to_string(part_index);
  if (part.type == valve_part) {
    const auto first = position_of_number(part.points[1]);
    const auto second = position_of_number(part.points[2]);
    // A valve is placed midway between its two points: x of 2 and 4 gives 3. Unless both are
    // found, it keeps the unset position of a new component.
    if (first && second) {
      RV_point a = *first, b = *second;
      vector_type0 p = vector_zero(), q = vector_zero();
      RV_point_of_3_planes(a, p);
      RV_point_of_3_planes(b, q);
      component.position = RV_point_as_absolute_constraints((p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2);
    }
  } else if (const auto position = position_of_number(part.points[2])) {
    // Other parts are placed at their second point.
    component.position = *position;
  }
  component.text_2 = part.symbol_name;
  for (std::int32_t k = 1; k <= symbol_count; ++k) {
    const import_symbol& symbol = symbols[k];
    if (symbol.name != part.symbol_name) continue;
    component.shape.defined = true;
    component.shape.kind = CrossSectional_shape_kind::circular;
    // The inner diameter: 0.1 outside with a wall of 0.005 gives 0.09. A part without a matching
    // symbol gets no shape here.
    component.shape.dimension = symbol.outer_dimension - 2 * symbol.wall_thickness;
    if (!symbol.description.empty()) component.text_2 += " (" + symbol.description + ")";
    break;
  }
  return component;
}

void pipeline_import::walk_part_chain(bool start_segment, std::int32_t end, std::int32_t part) {
  import_part_ends& ends = part_ends[part];
  // Each part is walked once, which also ends the recursion when a chain comes back to a part it
  // has passed.
  if (ends.visited) return;
  ends.visited = true;
  // `end` is 1 or 2, the side from which the part is entered, so `3 - end` is the other side.
  const std::int32_t p = ends.points[end];
  ++points[p].visits;
  if (start_segment) {
    PipingNetworkSegment_type segment = new_piping_segment(network_.GUID);
    segment.name = "Point indices " + std::to_string(p);
    PipingConnection_type& start = network_.connections[point_connection(PipingComponent_kind::terminator, p)];
    start.position = position_of(points[p]);
    segment.from_connection_GUID = start.GUID;
    network_.segments.push_back(std::move(segment));
    current_segment_ = network_.segments.size() - 1;
  }
  const std::int32_t q = ends.points[3 - end];
  ++points[q].visits;
  const import_part& record = parts[ends.part];
  // Parts of an unknown type add no component, but the chain still continues through them.
  if (component_kind(record.type) != PipingComponent_kind::undefined)
    segment().components.push_back(part_component(record, ends.part));

  if (points[q].valency == 2) {
    PipingComponent_type waypoint = new_piping_component();
    waypoint.name = "Point index " + std::to_string(q);
    waypoint.position = position_of(points[q]);
    segment().components.push_back(std::move(waypoint));
    // Carries on in the same segment with whichever other part touches this point. The part just
    // left has been visited, and `start_segment` is false so that no new segment begins.
    for (std::int32_t other = 1; other <= part_count; ++other) {
      if (other == part) continue;
      for (std::int32_t other_end = 1; other_end <= 2; ++other_end)
        if (part_ends[other].points[other_end] == q) walk_part_chain(false, other_end, other);
    }
    return;
  }
  const bool branch = points[q].valency > 2;
  if (!branch) points[q].connection.reset();
  PipingConnection_type& finish = network_.connections[point_connection(PipingComponent_kind::terminator, q)];
  if (branch) {
    // `point_connection` creates the connection as a terminator, so kind and name are set again
    // for a branch. Several segments can end at this one connection.
    finish.kind = PipingComponent_kind::branch;
    finish.name = "Point index " + std::to_string(q);
    finish.text_2 = record.symbol_name;
  }
  finish.position = position_of(points[q]);
  segment().to_connection_GUID = finish.GUID;
  // Completes the name begun at the start: a chain from point 3 to point 8 is called "Point
  // indices 3-8".
  segment().name += "-" + std::to_string(q);
}

}  // namespace sombrelk
