#pragma once

// The ship's compartments: tanks, holds, voids and other spaces. A compartment is the signed sum of its
// subcompartments, each of which refers to a shape record (linked subcompartments share one). All compartments live in
// one list for the whole run, used from the main thread; the stability calculations only read it while it does not
// change.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/facultative_real.hpp"
#include "base/types/guid.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "layout/compartments/detail/shape.hpp"
#include "layout/planes/detail/constraints.hpp"
#include "layout/planes/extended_reals.hpp"

namespace sombrelk {

/// Which new subcompartments are `convertible`: those of 0, 2 and 3.
using CP_converteerbaarheid_type = std::uint8_t;
using CP_tankinhoud_berekenings_type = std::uint8_t;
using CP_oiltank_types_according_to_MARPOL2007_probabilistic_outflow = std::uint8_t;

/// Kinds of special point.
enum class point_soort : std::uint8_t {
  unspecified_point,
  open_opening,
  weathertight_opening,
  watertight_opening,
  alarm_sensor,
  pressure_gauge,  ///< carries an identification letter, like a sounding pipe
  hopper_edge,
  closable_hopper_overflow,
  open_hopper_overflow,
  emergency_exit,
  last_point_type,
};

/// The texts of the kinds, by value.
const char* point_kind_text(point_soort kind);

/// Letter codes: the letter 1..10 (A to J) in bits 0 to 6, and in bit 7 whether the item is in use.
inline constexpr std::int32_t letter_active_bit = 128;

inline constexpr int maximum_pipe_points = 50;
inline constexpr int number_of_pipe_slots = 3;
inline constexpr int maximum_special_points = 40;
/// Of a compartment's `five_reals`: the most that it may be filled, in per cent of its capacity and in t. A value of
/// 0.001 or less is no limit.
inline constexpr int maximum_filling_percentage_real = 2;
inline constexpr int maximum_weight_real = 3;

struct CP_soundingpipe_type {
  ShortString<50> name;
  std::int32_t letter_code = 0;  ///< no letter; a new compartment gives its first pipe A
  GUID_type GUID;
  double real = 0;
  std::int32_t number_of_points = 1;
  StaticArray<RV_point, 1, maximum_pipe_points> points;  ///< the lower end first
  bool flag_1 = false;
  bool flag_2 = false;
  std::int32_t number_1 = 0;
  std::int32_t number_2 = 0;
  STORED(name, letter_code, GUID, real, number_of_points, points, flag_1, flag_2, number_1, number_2)
};
static_assert(binarySize<CP_soundingpipe_type> == 5044);

struct point_table_entry {
  ShortString<50> name;
  std::int32_t letter_code = 1 + letter_active_bit;
  point_soort kind = point_soort::unspecified_point;
  facultative_real_type optional_real;
  RV_point coordinates;
  float single = 0;
  GUID_type first_GUID;
  GUID_type second_GUID;
  bool flag_1 = false;
  bool flag_2 = false;
  std::int32_t number_1 = 0;
  std::int32_t number_2 = 0;
  STORED(name, letter_code, kind, optional_real, coordinates, single, first_GUID, second_GUID, flag_1, flag_2, number_1,
         number_2)
};
static_assert(binarySize<point_table_entry> == 211);

/// One line of a tank table: the level c1 and six quantities.
struct CP_tanktabel_element {
  StaticArray<float, 1, 7> columns{undefined_float, undefined_float, undefined_float, undefined_float,
                                   undefined_float, undefined_float, undefined_float};
  bool flag = false;
  STORED(columns, flag)

  float& c(int column) { return columns[column]; }
  float c(int column) const { return columns[column]; }
};
static_assert(binarySize<CP_tanktabel_element> == 29);

/// A tank table for one floating condition.
struct CP_tanktabel_type {
  explicit CP_tanktabel_type(std::int32_t capacity);

  FILETIME time;                     ///< unset until computed
  std::int32_t number_of_lines = 0;  ///< lines 1..number in use
  StaticArray<float, 1, 5> floats{undefined_float, undefined_float, undefined_float, undefined_float,
                                  undefined_float};  ///< the trim and heel of the condition, then three more
  std::int32_t owner_ID = 0;
  StaticArray<bool, 1, 2> flags{false, true};
  StaticArray<std::int32_t, 1, 2> numbers;
  StaticArray<double, 1, 2> reals;
  STORED(time, number_of_lines, floats, owner_ID, flags, numbers, reals)

  std::vector<CP_tanktabel_element> lines;  ///< 1..capacity, held from index 0
  float maximum_c6 = undefined_float;       ///< below -0.1: not computed yet
  float maximum_c7 = undefined_float;

  float trim() const { return floats[1]; }
  float heel() const { return floats[2]; }
  std::int32_t capacity() const { return static_cast<std::int32_t>(lines.size()); }
  CP_tanktabel_element& line(std::int32_t i);
  const CP_tanktabel_element& line(std::int32_t i) const;
};
static_assert(binarySize<CP_tanktabel_type> == 62);

/// What a new compartment's pipes and special points hold: the first pipe is " 1" with the letter A, and the points of
/// the first two pipes and of the first 39 special points are measured from the principal planes.
const StaticArray<CP_soundingpipe_type, 1, number_of_pipe_slots>& CP_initial_sounding_pipes();
const StaticArray<point_table_entry, 1, maximum_special_points>& CP_initial_special_points();

/// Most compartments keep them as they start: they take memory only once one of them is changed.
using CP_sounding_pipe_slots =
    HeldOnUse<StaticArray<CP_soundingpipe_type, 1, number_of_pipe_slots>, CP_initial_sounding_pipes>;
using CP_special_point_table =
    HeldOnUse<StaticArray<point_table_entry, 1, maximum_special_points>, CP_initial_special_points>;

class CP_compartment_class;

class CP_subcompartment_class {
 public:
  /// The defaults, with a new GUID and the time now; no shape.
  CP_subcompartment_class();
  ~CP_subcompartment_class();
  CP_subcompartment_class(const CP_subcompartment_class&) = delete;
  CP_subcompartment_class& operator=(const CP_subcompartment_class&) = delete;

  GUID_type GUID;
  FILETIME modification_time;
  std::int32_t sign = 1;  ///< +1 adds volume, -1 takes it off
  double permeability_for_tank_volume = 0.98;
  double permeability_for_damage_stability = 0.95;
  std::int32_t inherited_number = 0;
  bool convertible = true;
  bool copied_flag = false;
  StaticArray<std::int32_t, 1, 3> leaf_signature;  ///< 96 bits; bit 95 set: valid
  bool stored_flag = true;
  StaticArray<bool, 2, 4> flags{false, true, true};
  StaticArray<std::int32_t, 1, 4> numbers;
  StaticArray<double, 1, 2> reals;
  STORED(GUID, modification_time, sign, permeability_for_tank_volume, permeability_for_damage_stability,
         inherited_number, convertible, copied_flag, leaf_signature, stored_flag, flags, numbers, reals)

  // A ship's subdivision keeps tens of thousands of them: the members that are not stored go without gaps between them.
  std::shared_ptr<CP_subcompartment_shape_type> shape;  ///< shared with the subcompartments linked to it
  RV_solid_en_tijd_opslag_type net_solid;               ///< its solid less the compartment's negative parts
  CP_subcompartment_class* origin = nullptr;            ///< of which it was copied or linked; itself once copied from
  bool part_flag = false;
  bool to_be_deleted = false;
};
static_assert(binarySize<CP_subcompartment_class> == 98);

/// The subcompartments of a compartment, in order, as a vector of owners would hold them. Most compartments have one,
/// which it holds in its own place: only a longer list takes a block of its own, which it keeps while it shrinks.
class CP_subcompartment_list {
 public:
  using value_type = std::unique_ptr<CP_subcompartment_class>;
  using iterator = value_type*;
  using const_iterator = const value_type*;

  CP_subcompartment_list() : one_() {}
  ~CP_subcompartment_list();
  CP_subcompartment_list(const CP_subcompartment_list&) = delete;
  CP_subcompartment_list& operator=(const CP_subcompartment_list&) = delete;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }

  value_type& operator[](std::size_t i) { return data()[i]; }
  const value_type& operator[](std::size_t i) const { return data()[i]; }
  /// Checked.
  const value_type& at(std::size_t i) const;
  value_type& front() { return data()[0]; }
  const value_type& front() const { return data()[0]; }

  void push_back(value_type subcompartment) { insert(end(), std::move(subcompartment)); }
  /// Before `at`; where it went.
  iterator insert(const_iterator at, value_type subcompartment);
  /// The place after it.
  iterator erase(const_iterator at);
  void clear();

 private:
  value_type* data() { return capacity_ == 1 ? &one_ : many_; }
  const value_type* data() const { return capacity_ == 1 ? &one_ : many_; }

  union {
    value_type one_;    ///< while the capacity is one
    value_type* many_;  ///< from the first growth on
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};

/// What few compartments hold: the net tank volume, frame contours and tank tables that only tank calculations make,
/// the body solid and the free surface's range. A compartment makes them on their first change.
struct CP_compartment_extras {
  float net_tank_volume = 0;  ///< m³, times the permeabilities for tank volume
  FILETIME net_tank_volume_time;
  RV_solid_en_tijd_opslag_type body_solid;  ///< the net solid cut by the hull
  std::vector<std::unique_ptr<CP_2Dspantcontour_type>> frame_contours;
  FILETIME contours_time;
  std::vector<std::unique_ptr<CP_tanktabel_type>> tank_tables;
  /// The largest of the two moments of inertia of its free surface over all levels, upright (m⁴); 0 until searched.
  StaticArray<float, 1, 2> free_surface_range{0.0F, 0.0F};
};

class CP_compartment_class {
 public:
  /// A new compartment with the next ID, a new GUID and the name "New compartment (ID)".
  CP_compartment_class();
  ~CP_compartment_class();
  CP_compartment_class(const CP_compartment_class&) = delete;
  CP_compartment_class& operator=(const CP_compartment_class&) = delete;

  GUID_type GUID;
  std::int32_t ID = 0;
  FILETIME first_time;
  FILETIME second_time;
  FILETIME modification_time;  ///< renewed when its name or a subcompartment's shape changes
  StaticArray<std::int32_t, 1, 2> pair_1;
  ShortString<50> name;
  ShortString<50> second_name;
  ShortString<8> abbreviation;
  bool selected_for_output_and_calculations = true;
  CP_converteerbaarheid_type convertibility = 0;
  facultative_real_type design_density{true, 1.0};
  std::int32_t design_content_IDnumber = 0;
  CP_sounding_pipe_slots sounding_pipes;  ///< read through a const reference unless it changes
  std::int32_t number_of_special_points = 0;
  StaticArray<std::int32_t, 1, 2> pair_2;
  CP_special_point_table special_points;  ///< the same
  randvoorwaarde_bij_onderdeel_type compartment_constraint;
  HeldOnUse<StaticArray<facultative_real_type, 1, 3>, as_made> optional_reals;  ///< read as the pipes are
  CP_oiltank_types_according_to_MARPOL2007_probabilistic_outflow oil_tank_type = 0;
  StaticArray<bool, 1, 9> nine_flags{true, false, false, false, false, false, false, false, false};
  CP_tankinhoud_berekenings_type tank_content_computation = 0;
  HeldOnUse<StaticArray<double, 1, 5>, as_made> five_reals;  ///< the same
  CP_rotation_angles_type rotation_angles;
  HeldOnUse<StaticArray<double, 1, 3, 1, 2>, as_made> table;  ///< the same
  StaticArray<bool, 1, 3> three_flags{false, true, true};
  StaticArray<bool, 4, 8> five_flags{false, false, false, true, true};
  HeldOnUse<StaticArray<std::int32_t, 1, 4>, as_made> four_numbers;  ///< the same
  HeldOnUse<StaticArray<double, 1, 2>, as_made> two_reals;           ///< the same
  STORED(GUID, ID, first_time, second_time, modification_time, pair_1, name, second_name, abbreviation,
         selected_for_output_and_calculations, convertibility, design_density, design_content_IDnumber, sounding_pipes,
         number_of_special_points, pair_2, special_points, compartment_constraint, optional_reals, oil_tank_type,
         nine_flags, tank_content_computation, five_reals, rotation_angles, table, three_flags, five_flags,
         four_numbers, two_reals)

  // A ship's subdivision keeps tens of thousands of them: the members that are not stored go without gaps between them.
  CP_subcompartment_list subcompartments;  ///< 1..n held from index 0
  bool has_subcompartment_list = false;    ///< from the first subcompartment until it goes
  std::uint8_t any_body = 0;
  std::uint8_t group_flag = 0;
  /// Its liquid loads the cells of the structural-data file ("Filled in Poseidon"). No field of the layout file holds
  /// it, so it lasts while the layout is open.
  bool filled_in_Poseidon = false;
  std::int32_t shared_space_flag = 0;
  std::int32_t number = 0;                 ///< ID + 1000, or its place in the list once renumbered
  std::int32_t table_settings_ID = 0;      ///< the tank-table settings it names; 0 for the default ones
  RV_solid_en_tijd_opslag_type net_solid;  ///< the positive parts less the negative ones
  vector_type0 centre = vector_zero();     ///< of its extents, as last computed
  /// What `centre` was last found from, when it was found from the resolved points of a single shape: while they read
  /// as they did, in the same ship's box and principal planes, it is found the same again. Not stored.
  struct centre_memo_type {
    const CP_subcompartment_shape_type* shape = nullptr;  ///< none: no memo
    std::uint64_t points_version = 0;
    std::uint64_t surroundings = 0;  ///< `CP_centre_surroundings` then
    std::int32_t number_of_point_pairs = 0;
    CP_subcompartment_shape_types shape_type = CP_subcompartment_shape_types::shapetype_frustum;
    zijde_type side = zijde_type::no_specific_side;
  } centre_memo;

  // Those that few compartments hold, which read as empty until the first change.
  float net_tank_volume() const { return extras_ ? extras_->net_tank_volume : 0.0F; }
  FILETIME net_tank_volume_time() const { return extras_ ? extras_->net_tank_volume_time : FILETIME{}; }
  const RV_solid_en_tijd_opslag_type& body_solid() const {
    return extras_ ? extras_->body_solid : no_extras().body_solid;
  }
  const std::vector<std::unique_ptr<CP_2Dspantcontour_type>>& frame_contours() const {
    return extras_ ? extras_->frame_contours : no_extras().frame_contours;
  }
  FILETIME contours_time() const { return extras_ ? extras_->contours_time : FILETIME{}; }
  const std::vector<std::unique_ptr<CP_tanktabel_type>>& tank_tables() const {
    return extras_ ? extras_->tank_tables : no_extras().tank_tables;
  }
  const StaticArray<float, 1, 2>& free_surface_range() const {
    return extras_ ? extras_->free_surface_range : no_extras().free_surface_range;
  }
  bool has_extras() const { return extras_ != nullptr; }
  /// Made on the first call; kept until the compartment goes.
  CP_compartment_extras& extras() {
    if (!extras_) extras_ = std::make_unique<CP_compartment_extras>();
    return *extras_;
  }

 private:
  static const CP_compartment_extras& no_extras();
  std::unique_ptr<CP_compartment_extras> extras_;
};
static_assert(binarySize<CP_compartment_class> == 24160);

// The list of compartments, indexed from 1.

std::int32_t CP_number_of_compartments();
/// Null outside 1..n.
CP_compartment_class* CP_compartment(std::int32_t i);
/// At a position clamped to 1..n+1; those from there on move up.
void CP_insert_compartment(std::unique_ptr<CP_compartment_class> compartment, std::int32_t position);
CP_compartment_class& CP_new_compartment(std::int32_t position);
/// Nothing outside 1..n.
void CP_remove_compartment(std::int32_t i);
void CP_remove_all_compartments();
/// The first index that holds it, else -1.
std::int32_t CP_index_of_compartment(const CP_compartment_class& compartment);
/// 1..n, with n taken at the start.
void CP_for_each_compartment(const std::function<void(CP_compartment_class&)>& visit);
/// The last with this ID, or null.
CP_compartment_class* CP_find_compartment_by_ID(std::int32_t ID);
/// The last with this GUID, or null.
CP_compartment_class* CP_find_compartment_by_GUID(const GUID_type& guid);
/// The last whose abbreviation is equal ignoring case; null for an empty one.
CP_compartment_class* CP_find_compartment_by_abbreviation(std::string_view abbreviation);

/// The last ID issued.
inline std::int32_t CP_last_compartment_ID = 0;
std::int32_t CP_new_compartment_ID();

// Subcompartments of one compartment, indexed from 1. Each walk takes n at its start.

std::int32_t CP_number_of_subcompartments(const CP_compartment_class* compartment);
CP_subcompartment_class* CP_subcompartment(const CP_compartment_class* compartment, std::int32_t i);
void CP_for_each_subcompartment(CP_compartment_class& compartment,
                                const std::function<void(CP_subcompartment_class&)>& visit);
void CP_for_each_subcompartment_of_all(const std::function<void(CP_subcompartment_class&)>& visit);
/// At a position clamped to 1..n+1, with the permeabilities of its neighbour and, when asked, the default shape.
CP_subcompartment_class& CP_new_subcompartment(CP_compartment_class& compartment, std::int32_t position,
                                               bool with_default_shape);
void CP_remove_subcompartment(CP_compartment_class& compartment, std::int32_t i);

/// While one lives, removing a subcompartment leaves the count of the shapes' users as it is, and when the last goes
/// the users are counted once, if any was removed: for a loop that removes many while nothing reads the counts.
class CP_deferred_shape_recount {
 public:
  CP_deferred_shape_recount();
  ~CP_deferred_shape_recount();
  CP_deferred_shape_recount(const CP_deferred_shape_recount&) = delete;
  CP_deferred_shape_recount& operator=(const CP_deferred_shape_recount&) = delete;
};
bool CP_subcompartment_exists(const CP_subcompartment_class* subcompartment);
CP_subcompartment_class* CP_find_subcompartment_by_GUID(CP_compartment_class& compartment, const GUID_type& guid);

struct located_subcompartment {
  CP_compartment_class* compartment = nullptr;
  CP_subcompartment_class* subcompartment = nullptr;
};

/// The last match in the whole list.
located_subcompartment CP_find_subcompartment_anywhere_by_GUID(const GUID_type& guid);
/// The `n`-th subcompartment of the walk over the compartment, counting from 1; null past the end.
CP_subcompartment_class* CP_subcompartment_by_count(CP_compartment_class& compartment, std::int32_t n);
/// The compartment whose list holds it, or null.
CP_compartment_class* CP_compartment_of_subcompartment(const CP_subcompartment_class* subcompartment);

/// Whether a subcompartment other than `except` refers to the shape.
bool CP_shape_used_by_another(const CP_subcompartment_shape_type* shape, const CP_subcompartment_class* except);

}  // namespace sombrelk
