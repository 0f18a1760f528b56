#pragma once

// The ship's pipelines as data: piping systems, their networks, the segments of a network with the components along
// them, the connections at their ends, and loose equipment. Lengths are metres; positions are points of the layout.
// Fields whose meaning belongs to other programs of the family (the numbered flags, integers, reals and second texts)
// are kept and stored as they come.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/types/guid.hpp"
#include "compat/records/stored.hpp"
#include "geom/vector.hpp"
#include "layout/compartments/detail/shape.hpp"
#include "layout/planes/extended_reals.hpp"

namespace sombrelk {

inline constexpr double piping_not_given = std::numeric_limits<double>::infinity();

/// How the flow resistance of a pipe section is given.
enum class PipeResistance_method : std::int32_t {
  IMO_MSC362 = 1,      ///< by IMO resolution MSC.362
  Darcy_equation = 2,  ///< `value` is the coefficient of Darcy's equation
  per_meter_length = 3,
};

struct PipeResistance_coefficient_type {
  bool defined = false;
  PipeResistance_method method = PipeResistance_method::Darcy_equation;
  double value = 0.02;
  StaticArray<ReservedFlag, 1, 2> spare_flags;
  StaticArray<std::int32_t, 1, 2> spare_integers;
  double spare_real = 0;
  STORED(defined, method, value, spare_flags, spare_integers, spare_real)
};
static_assert(binarySize<PipeResistance_coefficient_type> == 31);

enum class CrossSectional_shape_kind : std::int32_t { circular = 0, square = 1 };

/// The most points that a cross-section's outline may have in a file.
inline constexpr int maximum_shape_points = 300;

/// The inner cross-section of a pipe.
struct CrossSectional_shape_type {
  bool defined = false;
  CrossSectional_shape_kind kind = CrossSectional_shape_kind::circular;
  double dimension = 0;  ///< m: the diameter of a circular section, the edge of a square one
  StaticArray<ReservedFlag, 1, 2> spare_flags;
  StaticArray<std::int32_t, 1, 2> spare_integers;
  double spare_real = 0;
  std::int32_t point_count = 0;  ///< of `points`, set just before the record is stored
  STORED(defined, kind, dimension, spare_flags, spare_integers, spare_real, point_count)

  std::vector<vector_type0> points;  ///< an outline of the section, kept for other programs
};
static_assert(binarySize<CrossSectional_shape_type> == 35);

/// The reserve that closes most records: never used by a rule, stored as it comes.
struct piping_reserve {
  StaticArray<std::uint8_t, 1, 47> reserve_bytes;
  StaticArray<ReservedFlag, 1, 4> reserve_flags;
  StaticArray<std::int32_t, 1, 4> reserve_integers;
  StaticArray<double, 1, 2> reserve_reals = StaticArray<double, 1, 2>::filled(0);
  STORED(reserve_bytes, reserve_flags, reserve_integers, reserve_reals)
};
static_assert(binarySize<piping_reserve> == 83);

/// The same without the bytes.
struct piping_short_reserve {
  StaticArray<ReservedFlag, 1, 4> reserve_flags;
  StaticArray<std::int32_t, 1, 4> reserve_integers;
  StaticArray<double, 1, 2> reserve_reals = StaticArray<double, 1, 2>::filled(0);
  STORED(reserve_flags, reserve_integers, reserve_reals)
};
static_assert(binarySize<piping_short_reserve> == 36);

using piping_text = ShortString<50>;

/// The kinds of components (0 to 200) and of connections (1000 to 1005). A file may bring any other number.
enum class PipingComponent_kind : std::int32_t {
  undefined = 0,
  waypoint = 1,
  elbow = 2,
  valve = 3,
  pressure_relief_valve = 4,
  reducer = 5,
  check_valve = 6,
  WAPCD = 7,  ///< weathertight air pipe closing device
  pipe_section = 200,
  branch = 1000,
  unprotected_opening = 1001,
  opening_with_WAPCD = 1002,
  terminator = 1003,
  compartment = 1004,
  equipment = 1005,
};

/// Pipe sections are line pieces; every other component is a point.
constexpr bool is_point_component(PipingComponent_kind kind) {
  return kind != PipingComponent_kind::undefined && kind != PipingComponent_kind::pipe_section;
}

/// An item of equipment that connections can join.
struct Equipment_type {
  GUID_type GUID;
  vector_type0 vector;
  RV_point position;
  piping_text name;
  piping_text text_2;
  GUID_type GUID_2;
  piping_short_reserve reserve;
  STORED(GUID, vector, position, name, text_2, GUID_2, reserve)
};
static_assert(binarySize<Equipment_type> == 303);

struct PipingSystem_type {
  GUID_type GUID;
  std::int32_t integer_1 = 0;
  ReservedFlag flag_1;
  piping_text name;
  piping_text text_2;
  std::int32_t integer_2 = 0;
  StaticArray<float, 1, 4> reals{undefined_float, undefined_float, undefined_float, undefined_float};
  bool is_sounding_pipe_system = false;  ///< its networks are sounding pipes of compartments
  std::int32_t integer_3 = 0;
  piping_reserve reserve;
  STORED(GUID, integer_1, flag_1, name, text_2, integer_2, reals, is_sounding_pipe_system, integer_3, reserve)

  CrossSectional_shape_type shape;  ///< the default of all pipes of the system
};
static_assert(binarySize<PipingSystem_type> == 233);

/// A point component along a segment, or a pipe section between two of them.
struct PipingComponent_type {
  piping_text name;
  piping_text text_2;
  PipingComponent_kind kind = PipingComponent_kind::undefined;
  RV_point position;  ///< no position while the kind of its first coordinate is `not_set`
  vector_type0 vector;
  /// Of check valves and closing devices: 1 lets flow pass from the segment's from-end to its to-end, any other value
  /// the other way.
  std::int32_t flow_direction = 1;
  bool valve_normally_open = true;
  ReservedFlag flag_2;
  ReservedFlag flag_3;
  double real_1 = piping_not_given;
  double real_2 = piping_not_given;
  double resistance = piping_not_given;  ///< of a point component; given only when finite
  double safety_distance_for_WAPCD = 0;
  PipeResistance_coefficient_type pipe_resistance;  ///< of a pipe section
  piping_reserve reserve;
  STORED(name, text_2, kind, position, vector, flow_direction, valve_normally_open, flag_2, flag_3, real_1, real_2,
         resistance, safety_distance_for_WAPCD, pipe_resistance, reserve)

  CrossSectional_shape_type shape;
  std::optional<std::string> note_text;
  std::int32_t transient_integer = 0;
  bool transient_flag_1 = false;
  bool transient_flag_2 = false;
};
static_assert(binarySize<PipingComponent_type> == 392);

/// A pipeline between two connections of its network.
struct PipingNetworkSegment_type {
  GUID_type GUID;
  GUID_type network_GUID;
  piping_text name;
  GUID_type from_connection_GUID;
  GUID_type to_connection_GUID;
  StaticArray<std::int32_t, 1, 3> path_weights{0, -1, -1};  ///< 1: the segment's weight in the network graph
  piping_short_reserve reserve;
  STORED(GUID, network_GUID, name, from_connection_GUID, to_connection_GUID, path_weights, reserve)

  std::optional<std::string> note_text;
  std::vector<PipingComponent_type> components;  ///< from the from-end to the to-end
};
static_assert(binarySize<PipingNetworkSegment_type> == 164);

/// An end point of segments: an opening, a compartment, an item of equipment, a branch or a closed end.
struct PipingConnection_type {
  GUID_type GUID;
  piping_text name;
  piping_text text_2;
  PipingComponent_kind kind = PipingComponent_kind::branch;
  GUID_type connected_to_GUID;  ///< the compartment or equipment at this end
  RV_point position;
  vector_type0 vector;
  double real_1 = piping_not_given;
  double resistance = piping_not_given;  ///< at this end; given only when finite
  piping_reserve reserve;
  STORED(GUID, name, text_2, kind, connected_to_GUID, position, vector, real_1, resistance, reserve)

  CrossSectional_shape_type shape;
  bool transient_flag = false;
  bool used = false;  ///< set by the network check when a segment ends here
};
static_assert(binarySize<PipingConnection_type> == 370);

/// Networks in geometry mode 2 follow `default_geometry_mode` of the general record.
enum piping_geometry_mode : std::int32_t { without_geometry = 0, with_geometry = 1, as_general_default = 2 };

struct PipingNetwork_type {
  GUID_type GUID;
  GUID_type system_GUID;
  piping_text name;
  piping_text text_2;
  std::int32_t geometry_mode = as_general_default;
  ReservedFlag flag_1;
  ReservedFlag flag_2;
  ReservedFlag flag_3{1};
  std::int32_t integer_1 = 0;
  std::int32_t integer_2 = -1;
  std::int32_t integer_3 = 0;
  std::int32_t integer_4 = 0;
  CP_rotation_angles_type rotation;
  piping_reserve reserve;
  STORED(GUID, system_GUID, name, text_2, geometry_mode, flag_1, flag_2, flag_3, integer_1, integer_2, integer_3,
         integer_4, rotation, reserve)

  CrossSectional_shape_type shape;  ///< overrides the system's when defined
  std::vector<PipingNetworkSegment_type> segments;
  std::vector<PipingConnection_type> connections;
};
static_assert(binarySize<PipingNetwork_type> == 267);

/// The module's defaults.
struct PipingGeneral_type {
  PipeResistance_coefficient_type default_pipe_resistance;               ///< for pipe sections without their own
  double default_resistance = std::numeric_limits<double>::quiet_NaN();  ///< for points and connections; if finite
  std::int32_t setting_1 = 1;
  std::int32_t setting_2 = 1;
  std::int32_t default_geometry_mode = 0;  ///< 1: networks in mode 2 have geometry
  ReservedFlag spare_flag;
  StaticArray<std::uint8_t, 1, 10> spare_bytes;
  StaticArray<std::int32_t, 1, 10> spare_integers;
  StaticArray<double, 1, 10> spare_reals = StaticArray<double, 1, 10>::filled(0);
  STORED(default_pipe_resistance, default_resistance, setting_1, setting_2, default_geometry_mode, spare_flag,
         spare_bytes, spare_integers, spare_reals)
};
static_assert(binarySize<PipingGeneral_type> == 182);

/// All piping of a project.
struct piping_data {
  PipingGeneral_type general;
  std::vector<Equipment_type> equipment;
  std::vector<PipingSystem_type> systems;
  std::vector<PipingNetwork_type> networks;

  bool empty() const { return equipment.empty() && systems.empty() && networks.empty(); }
};

}  // namespace sombrelk
