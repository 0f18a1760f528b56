#pragma once

// Pipelines drawn in another design system, brought into a piping network. The outside description lists points
// (numbered positions in millimetres), parts (pipe pieces, bends and valves between points) and symbols (pipe
// specifications). A driver hands their values over field by field, says which entry is current and how the part ends
// meet, and starts walks; each walk turns a chain of parts into a segment with its components, and its ends into
// connections.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "compat/values/arrays.hpp"
#include "layout/piping/records.hpp"

namespace sombrelk {

/// The most entries of each table.
inline constexpr std::int32_t maximum_import_entries = 500;

struct import_point {
  std::int32_t number = 0;
  double x = 0, y = 0, z = 0;  ///< m, y to starboard
  std::int32_t valency = 0;    ///< how many part ends meet here
  std::int32_t visits = 0;
  std::optional<std::size_t> connection;  ///< the place in the network's connections of the one made here
};

/// Part types that make components.
enum import_part_type : std::int32_t { pipe_part = 1, bend_part = 2, other_bend_part = 6, valve_part = 10 };

struct import_part {
  std::int32_t integer_1 = 0;
  std::int32_t integer_2 = 0;
  std::int32_t type = 0;
  std::int32_t point_count = 0;  ///< the highest slot given
  std::string symbol_name;
  char code = '\0';
  std::string text;
  StaticArray<std::int32_t, 1, 4> points;  ///< point numbers
};

/// The points at the two ends of a part, by index in the point table.
struct import_part_ends {
  StaticArray<std::int32_t, 1, 2> points;
  std::int32_t part = 0;  ///< the index of its part record
  bool visited = false;
};

struct import_symbol {
  std::string name;
  std::string description;
  double outer_dimension = 0;  ///< m
  double wall_thickness = 0;   ///< m
};

class pipeline_import {
 public:
  /// Pipelines go into `network`, which must outlive the import.
  explicit pipeline_import(PipingNetwork_type& network) : network_(network) {}

  // The tables, indexed from 1, as the driver fills them, and the entries that values go to.
  StaticArray<import_point, 1, maximum_import_entries> points;
  StaticArray<import_part, 1, maximum_import_entries> parts;
  StaticArray<import_part_ends, 1, maximum_import_entries> part_ends;
  StaticArray<import_symbol, 1, maximum_import_entries> symbols;
  std::int32_t point_count = 0, part_count = 0, symbol_count = 0;
  std::int32_t current_point = 1, current_part = 1, current_symbol = 1;
  std::array<std::string, 3> project_texts;

  /// Takes one value of the outside description; fields that are not known are passed over. Lengths are millimetres.
  void piping_import_value(std::int32_t field, std::string_view text);

  /// Walks from end 1 or 2 of the part at `part` of the end table, starting a segment when asked, on through points
  /// where two parts meet, to where the chain ends.
  void walk_part_chain(bool start_segment, std::int32_t end, std::int32_t part);

  /// The connection of a point, made with `kind` when it has none yet; its place in the network's connections.
  std::size_t point_connection(PipingComponent_kind kind, std::int32_t point);

 private:
  PipingNetworkSegment_type& segment() { return network_.segments.at(current_segment_); }
  PipingComponent_type part_component(const import_part& part, std::int32_t part_index) const;
  std::optional<RV_point> position_of_number(std::int32_t number) const;

  PipingNetwork_type& network_;
  std::size_t current_segment_ = 0;
};

}  // namespace sombrelk
