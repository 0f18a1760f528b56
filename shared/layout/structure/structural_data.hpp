#pragma once

// The structural data of a project, kept for the outside structural-analysis program besides the compartment layout:
// deck loads, groups of webs and of girders, stiffener groups on web plates, longitudinal and transverse stiffener
// groups on longitudinal members, and standard plates. One record holds all of it, read from the project's XML file
// (the project name with ".posspec", root element "Ship_design"). The table screens edit the lists in memory; the
// structural ASCII writer walks them.
//
// Lengths are metres, except the profile dimensions and the thicknesses and flange breadth of a web group, which are
// millimetres. Plane references are GUIDs of physical or reference planes, or of the two pseudo-planes
// `shell_plane_GUID` and `main_deck_plane_GUID`.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/types/guid.hpp"
#include "compat/values/arrays.hpp"
#include "geom/vector.hpp"
#include "layout/planes/extended_reals.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

class FV_physical_plane_class;
class RV_reference_plane_class;

/// Each list has room for this many elements, not more.
inline constexpr std::int32_t structural_list_capacity = 100;

/// The shell and bottom: zeros but a last byte 0xFF. Shown as "Shell"; it stands for the principal plane -1.
inline constexpr GUID_type shell_plane_GUID = make_GUID(0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xFF});
/// The main deck: zeros but a last byte 0xFE. Shown as "Tdeck"; it stands for the principal plane -2.
inline constexpr GUID_type main_deck_plane_GUID = make_GUID(0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xFE});

/// The profile of a stiffener. Its dimension parts are listed with `profile_part_names`.
enum class profile_type : std::uint8_t {
  flat,              ///< "FB": height, thickness
  holland,           ///< "HP": height, thickness
  angled,            ///< "L": web height, web thickness, flange breadth, flange thickness
  t_profile,         ///< "T": as angled
  tapered,           ///< "V": web height at start and at end, web thickness
  tapered_flange_L,  ///< "VL": as tapered, then flange breadth and thickness
  tapered_flange_T,  ///< "VT": as tapered_flange_L
};
inline constexpr std::uint8_t last_profile_type = 6;

/// The dimension parts of a profile as texts, "0" where none is given; heights and breadths whole millimetres,
/// thicknesses millimetres with one decimal.
using profile_dimensions_type = StaticArray<std::string, 1, 5>;

/// On which side of a plate its thickness lies. 0 and 11 have no text.
enum class moulded_line_type : std::uint8_t {
  unset,
  in,
  out,
  fore,
  aft,
  left,
  right,
  below,
  top,
  moulded_line,
  thickness_plate,
  unnamed,
};
inline constexpr std::uint8_t last_moulded_line = 11;

/// The direction in which a group of webs or girders extends; 3 has no text.
enum class group_orientation_type : std::uint8_t { longitudinal, transverse, vertical, unnamed };
inline constexpr std::uint8_t last_group_orientation = 3;

/// The side of a structural element is a `zijde_type`: sb_only, ps_only, sb_and_ps or no_specific_side.

/// A deck load. A new one is all zero but its Poseidon ID.
struct poseidon_deckload_type {
  std::int32_t poseidon_ID = 1000;         ///< the number of the load in the structural program
  std::int32_t subcompartment_number = 0;  ///< not in the file
  GUID_type deck_plane;                    ///< the deck that carries the load; the null GUID is the main deck
  GUID_type compartment;                   ///< of a `CP_compartment_class`
  GUID_type subcompartment;                ///< one of that compartment's subcompartments
  float static_load = 0;                   ///< kN/m²
  float wheel_load_sea = 0;                ///< kN
  float wheel_area_sea = 0;
  float wheel_load_harbour = 0;  ///< kN
  float wheel_area_harbour = 0;
};

/// The three planes that fix the end of a web or girder: the plane along which it runs, the plane it intersects, and
/// the plane from which its offset is measured.
using plane_definition_type = StaticArray<GUID_type, 1, 3>;

/// A group of webs or of girders. Lengths are metres, thicknesses and the flange breadth millimetres.
struct poseidon_web_group_type {
  std::string name;
  RV_extended_real_type begin_of_group;
  RV_extended_real_type end_of_group;
  double centre_to_centre_distance = 1.0;  ///< m
  double web_height = 1.0;                 ///< m, when `constant_web_height`
  group_orientation_type group_orientation = group_orientation_type::vertical;
  double web_thickness = 7.0;        ///< mm
  double flange_thickness = 7.0;     ///< mm
  double flange_breadth = 0.0;       ///< mm
  bool constant_web_height = false;  ///< else the plane definitions give the web's extent
  plane_definition_type begin_plane_definition;
  plane_definition_type end_plane_definition;
  double offset_begin_plane_definition = 0.0;  ///< m, on the third plane at the start
  double offset_end_plane_definition = 0.0;    ///< m, on the third plane at the end
  zijde_type side = zijde_type::sb_and_ps;

  // Set by the structural writer while it writes the file; not in the file.
  std::int32_t member_count = 0;
  std::int32_t first_point_number = 0;
  double begin_x = std::numeric_limits<double>::quiet_NaN();
  double end_x = std::numeric_limits<double>::quiet_NaN();
  double plane_2_begin_x = std::numeric_limits<double>::quiet_NaN();
  double plane_2_end_x = std::numeric_limits<double>::quiet_NaN();
  bool has_flange = false;
};

/// A group of stiffeners on one web plate.
struct poseidon_web_plate_stiffeners_type {
  std::string name;
  GUID_type web_plate;
  vector_type0 start_point;                ///< y the breadth, z the height of the first stiffener on the plate (m)
  vector_type0 end_point;                  ///< the same of the last
  double centre_to_centre_distance = 0.0;  ///< m
  std::int32_t number_of_stiffeners = 1;
  zijde_type side = zijde_type::sb_and_ps;
  moulded_line_type moulded_line_plate = moulded_line_type::unset;
  moulded_line_type moulded_line_thickness_stiffener = moulded_line_type::unset;
  profile_type type_of_stiffener = profile_type::flat;
  profile_dimensions_type dimensions_of_stiffener{"0", "0", "0", "0", "0"};
  std::string section_name;  ///< set by the structural writer; not in the file
};

/// A group of longitudinal or of transverse stiffeners on a longitudinal member. The start length is kept in points
/// 1 and 3, the end length in points 2 and 4.
struct poseidon_member_stiffeners_type {
  std::string name;
  GUID_type stiffened_member;
  vector_type0 point_1;  ///< x the start length; y, z the breadth and height of the start's first stiffener
  vector_type0 point_2;  ///< x the end length; y, z those of the start's last stiffener
  vector_type0 point_3;  ///< x the start length; y, z those of the end's first stiffener
  vector_type0 point_4;  ///< x the end length; y, z those of the end's last stiffener
  std::uint8_t start_interpolation = 1;  ///< 0 to 3: the dimension along which the start is found on the plate
  std::uint8_t end_interpolation = 1;
  std::int32_t number_of_stiffeners = 0;
  double centre_to_centre_distance = 0.0;  ///< m
  moulded_line_type moulded_line_plate = moulded_line_type::unset;
  moulded_line_type moulded_line_thickness_stiffener = moulded_line_type::unset;
  double rotation_of_stiffener = 0.0;  ///< degrees
  bool relative_rotation = false;      ///< measured from the moulded line of the plate
  std::uint8_t kind = 2;               ///< not in the file, and read nowhere
  zijde_type side = zijde_type::sb_and_ps;
  profile_type type_of_stiffener = profile_type::flat;
  profile_dimensions_type dimensions_of_stiffener{"0", "0", "0", "0", "0"};
  std::string member_name;       ///< set by the structural writer; not in the file
  std::uint8_t member_kind = 0;  ///< likewise
};

/// The standard plate of a plane. A new one is all zero.
struct poseidon_plate_type {
  std::string name;
  GUID_type plate_id;                      ///< a physical plane or one of the two pseudo-planes
  vector_type0 standard_plate_dimensions;  ///< x the length and y the breadth (m), z the thickness
  moulded_line_type moulded_line = moulded_line_type::unset;
};

/// The structural data of a project. Places 1 to the count of each list are in use. It is large: keep it on the heap.
struct poseidon_specification_type {
  std::int32_t deckload_count = 0;
  std::int32_t web_count = 0;
  std::int32_t girder_count = 0;
  std::int32_t web_plate_stiffener_count = 0;
  std::int32_t longitudinal_stiffener_count = 0;
  std::int32_t transverse_stiffener_count = 0;
  std::int32_t plate_count = 0;
  StaticArray<poseidon_deckload_type, 1, structural_list_capacity> deckloads;
  StaticArray<poseidon_web_group_type, 1, structural_list_capacity> webs;
  StaticArray<poseidon_web_group_type, 1, structural_list_capacity> girders;
  StaticArray<poseidon_web_plate_stiffeners_type, 1, structural_list_capacity> web_plate_stiffeners;
  StaticArray<poseidon_member_stiffeners_type, 1, structural_list_capacity> longitudinal_stiffeners;
  StaticArray<poseidon_member_stiffeners_type, 1, structural_list_capacity> transverse_stiffeners;
  StaticArray<poseidon_plate_type, 1, structural_list_capacity> plates;
};

/// The file of the current project's structural data.
std::string structural_data_file_name();

/// Sets the seven counts to 0 and reads the current project's file into the lists; the places above the counts are
/// not cleared. A missing file leaves the lists empty without a word. A file that the XML reader finds broken keeps
/// what was read before the fault, and the user is told so; so is the user when a list holds more than 100 elements,
/// of which the first 100 are kept.
void read_poseidon_specification(poseidon_specification_type& specification);
/// The same for a file of any name.
void read_poseidon_specification_file(const std::string& file_name, poseidon_specification_type& specification);

/// A plane of the layout that structural data names: a physical plane or a reference plane, or neither.
struct structural_plane {
  FV_physical_plane_class* physical = nullptr;
  RV_reference_plane_class* reference = nullptr;
  explicit operator bool() const { return physical || reference; }
};

/// The shell GUID gives the principal plane -1, the main-deck GUID the principal plane -2; otherwise the physical
/// plane of the global list with the GUID, otherwise the reference plane with it.
structural_plane resolve_structural_plane(const GUID_type& guid);

}  // namespace sombrelk
