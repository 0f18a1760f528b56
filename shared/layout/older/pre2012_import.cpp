/*
 * Replaces the compartments and reference planes of the present model by those from a project's
 * old files. The entry function asks for consent, copies the old files and reads all data before
 * it removes anything from the model. Reference planes come first, because their new numbers are
 * needed to translate the coordinates of the subcompartments. Each compartment is then filled,
 * takes over the ship openings that refer to its ID, and gets its subcompartments; openings left
 * without a compartment are disconnected. The state of one run carries the plane numbers, the
 * extent of the ship and the user's one answer about undersides at zero height.
 */
#include "layout/older/detail/pre2012_import.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/files/file_operations.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "compat/errors.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/openings_table.hpp"
#include "layout/older/detail/old_compartment_files.hpp"
#include "layout/older/detail/old_compartment_loading.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "layout/planes/plane_names.hpp"

namespace sombrelk {
namespace {

/// Old x beyond this (m) is infinite, and becomes ±1500.
constexpr double infinite_x_threshold = 1500.0;
/// Old y and z beyond this (m, in single precision) are infinite, and become ±500.
constexpr double infinite_yz_threshold = static_cast<float>(99.95);
/// Of a pair with one infinite end, that end is drawn in to here, so that both are finite.
constexpr float harmonised_yz = 99.9F;
/// An underside within this of zero height (m) may be lowered ...
constexpr double zero_height_tolerance = 0.0002;
/// ... to here.
constexpr float lowered_underside = -100.0F;
/// Sides of a section that are vertical within this (m).
constexpr double equal_breadth_tolerance = 0.0002;
/// Sections that are one box within this (m).
constexpr double box_tolerance = 0.0004;
/// A single sounding point nearer than this (m) to x = 0, z = 0 is no point.
constexpr double single_point_tolerance = 0.0001;
// The same letter as an active pipe has, but without letter_active_bit.
constexpr std::int32_t unused_letter = 1;

// Kept for the whole run, so that the user is asked at most once.
enum zero_height_answer { not_asked = 0, lower = 1, keep = -1 };

/// The state of one run.
struct import_run {
  // Refers to the caller's function and does not own it, so a run must not outlive the call that
  // made it.
  const import_question& question;
  // An end of a subcompartment at or beyond these x values is marked infinite by set_end_point.
  vector_type0 minimum;
  vector_type0 maximum;
  old_plane_numbering numbering;
  zero_height_answer zero_height = not_asked;
};

// Reference planes.

void import_reference_planes(const std::vector<old_reference_plane_type>& planes, old_plane_numbering& numbering) {
  // Works in two passes, because a plane may be placed relative to one that comes later in the
  // list. The first pass creates all planes and records their numbers; the second fills in the
  // references.
  numbering.planes.clear();
  for (const old_reference_plane_type& old : planes) {
    const vector_type0 normal = vector_make(old.normal.x, old.normal.y, old.normal.z);
    // A user plane's ID is positive: a plane numbered otherwise takes a new one.
    const std::int32_t ID = old.number > 0 ? old.number : -1;
    RV_reference_plane_class& plane =
        RV_new_reference_plane(RV_number_of_user_reference_planes() + 1, ID, RV_plane_orientation(normal));
    plane.abbreviation = std::string(old.name);
    plane.name = std::string(old.description);
    plane.equation.normal = normal;
    plane.equation.normal.w = 0;
    // The distance in the equation has the opposite sign of the position: a plane at 12 gets -12.
    RV_set_value(plane.equation.distance, -static_cast<double>(old.position.distance));
    for (int p = 1; p <= 3; ++p) {
      RV_point& point = plane.defining_points[p];
      RV_init_point(point, false);
      const double position[] = {old.points[p].x, old.points[p].y, old.points[p].z};
      for (int axis = 0; axis < 3; ++axis) RV_set_absolute_position(point[axis], position[axis], -1);
    }
    // One entry is added for each old plane, in the same order; the second pass relies on this
    // when it uses one index for both lists.
    numbering.planes.push_back({old.number, plane.ID});
  }
  for (std::size_t i = 0; i < planes.size(); ++i) {
    const old_plane_numbering::entry& entry = numbering.planes[i];
    if (entry.new_number == -1) continue;
    found_reference_plane found = RV_find_reference_plane(entry.new_number);
    if (!found.plane) continue;
    RV_extended_real_type& distance = found.plane->equation.distance;
    // The amount stays the same; only the plane from which it counts is replaced by its new
    // number.
    distance.reference = numbering.new_number_of(planes[i].position.plane);
    RV_set_value(distance, distance.value);
  }
}

// Compartments.

void set_absolute_point(RV_point& point, const old_point& position) {
  RV_init_point(point, true);
  const double values[] = {position.x, position.y, position.z};
  for (int axis = 0; axis < 3; ++axis) RV_set_absolute_position(point[axis], values[axis], -1);
}

// The stored points win over the single point, and surplus points are dropped. Without stored
// points the pipe gets one point at y = 0. For x = 0.00005 and z = 0 the pipe is marked unused,
// while x = 0 and z = 0.5 leaves it active.
void import_sounding_pipe(const old_compartment_IOtype_v2& old, CP_soundingpipe_type& pipe) {
  pipe.letter_code = 1 + letter_active_bit;
  if (old.number_of_points > 0) {
    pipe.number_of_points = std::min<std::int32_t>(old.number_of_points, maximum_pipe_points);
    for (int p = 1; p <= pipe.number_of_points; ++p) set_absolute_point(pipe.points[p], old.points[p]);
    return;
  }
  pipe.number_of_points = 1;
  set_absolute_point(pipe.points[1], {old.single_point_x, 0, old.single_point_z});
  if (std::abs(old.single_point_x) < single_point_tolerance && std::abs(old.single_point_z) < single_point_tolerance)
    pipe.letter_code = unused_letter;
}

/// The special point, while the compartment has room for one.
void add_special_point(CP_compartment_class& compartment, point_soort kind, std::string_view name,
                       const old_point& position) {
  // A point that finds no room is dropped without a message, so the order of the calls in
  // fill_compartment decides which points survive.
  if (compartment.number_of_special_points >= maximum_special_points) return;
  point_table_entry& point = compartment.special_points[++compartment.number_of_special_points];
  point.kind = kind;
  point.name = std::string(name);
  point.letter_code = 1 + letter_active_bit;
  set_absolute_point(point.coordinates, position);
}

// Matches on the ID from the old file, which fill_compartment keeps for the new compartment. The
// openings count from 1, and so does the claimed list, which therefore needs one element more than
// there are openings.
void claim_openings(CP_compartment_class& compartment, std::int32_t old_ID, std::vector<bool>& claimed) {
  vrmfile_openingen_type& table = ship_openings();
  for (std::int32_t i = 1; i <= table.aantal_openingen; ++i) {
    const vrmfile_opening_type& opening = table.openingen[i];
    if (!opening.verbonden_met_compartiment || opening.compartiment_id != old_ID) continue;
    // An opening that finds no room stays connected to its compartment, which exists.
    claimed[static_cast<std::size_t>(i)] = true;
    if (compartment.number_of_special_points < maximum_special_points)
      opening_to_special_point(opening, compartment.special_points[++compartment.number_of_special_points]);
  }
}

/// The oil-tank bits of the old flag byte.
constexpr std::uint8_t oil_tank_kind_1 = 2;
// Counts only when the bit of kind 1 is not set.
constexpr std::uint8_t oil_tank_kind_2 = 4;
constexpr std::uint8_t oil_tank_flag_clear = 8;

void fill_compartment(CP_compartment_class& compartment, const old_compartment_IOtype_v2& old,
                      std::vector<bool>& claimed) {
  compartment.ID = old.ID;
  // Raises the shared counter to at least this ID, so that it never falls behind an imported
  // compartment.
  CP_last_compartment_ID = std::max<std::int32_t>(CP_last_compartment_ID, old.ID);
  // Old ID 12 becomes number 1012.
  compartment.number = compartment.ID + 1000;
  compartment.selected_for_output_and_calculations = old.selected_for_output_and_calculations != 0;
  compartment.name = std::string(old.name);
  compartment.second_name = std::string(old.second_name);
  compartment.design_content_IDnumber = old.design_content_IDnumber;
  // Bits 4 and 8 together (12) give type 2 with the flag off; bit 2 alone gives type 1 with the
  // flag on, since a set bit 8 means that the flag is clear. If both kinds are set, type 1 wins.
  // With neither, the type and the flag are left alone.
  if ((old.tank_bits & (oil_tank_kind_1 | oil_tank_kind_2)) != 0) {
    compartment.oil_tank_type = (old.tank_bits & oil_tank_kind_1) != 0 ? 1 : 2;
    compartment.nine_flags[1] = (old.tank_bits & oil_tank_flag_clear) == 0;
  }
  // The old field says that there is no design density, so its meaning is turned round here.
  compartment.design_density = {old.no_design_density == 0, old.design_density};
  compartment.five_reals[1] = old.tank_property;
  compartment.five_reals[maximum_filling_percentage_real] = old.maximum_filling_percentage;
  compartment.five_reals[maximum_weight_real] = old.maximum_filling_weight;
  import_sounding_pipe(old, compartment.sounding_pipes[1]);
  // Has to come before the openings, sensors and gauge, which are all added behind this count.
  // Openings go first and so have the first claim on the room.
  compartment.number_of_special_points = 0;
  claim_openings(compartment, old.ID, claimed);
  for (int s = 1; s <= std::min<int>(old.number_of_pipes, old_pipe_slots); ++s)
    add_special_point(compartment, point_soort::alarm_sensor, old.pipes[s].name, old.pipes[s].position);
  // A gauge counts as present only when both its x and its z differ from zero; y plays no part.
  if (old.pressure_gauge.x != 0 && old.pressure_gauge.z != 0)
    add_special_point(compartment, point_soort::pressure_gauge, "", old.pressure_gauge);
}

// Subcompartments.

/// The corners of the old sections, as they are worked on: aft 1..4, then forward 1..4.
struct old_sections {
  std::array<old_position_type, 8> y;
  std::array<old_position_type, 8> z;
  old_position_type aft_x;
  old_position_type forward_x;
};

// Turns a corner number from 1 to 4 into an index: aft(3) is 2 and forward(3) is 6.
constexpr std::size_t aft(int k) { return static_cast<std::size_t>(k - 1); }
constexpr std::size_t forward(int k) { return static_cast<std::size_t>(k + 3); }

/// Of a pair of which one end lies beyond the infinite threshold, that end is drawn in to the finite.
void harmonise(old_position_type& a, old_position_type& f) {
  const bool a_beyond = std::abs(a.absolute) > infinite_yz_threshold;
  const bool f_beyond = std::abs(f.absolute) > infinite_yz_threshold;
  // Two infinite ends stay infinite and two finite ends stay as they are. Only a mixed pair
  // changes: 500 aft and 8 forward become 99.9 and 8, and -500 becomes -99.9. As 99.9 lies below
  // the threshold of 99.95, the later conversion treats it as finite.
  if (a_beyond == f_beyond) return;
  old_position_type& beyond = a_beyond ? a : f;
  beyond.absolute = std::copysign(harmonised_yz, beyond.absolute);
}

// Compares each value with the one before it and not with the first, so 0, 0.0003 and 0.0006 pass
// at a tolerance of 0.0004.
bool equal_within(std::initializer_list<float> values, double tolerance) {
  const float* previous = nullptr;
  for (const float& value : values) {
    if (previous && std::abs(value - *previous) >= tolerance) return false;
    previous = &value;
  }
  return true;
}

/// Whether the sides of both sections are vertical.
bool has_vertical_sides(const old_sections& s) {
  for (auto at : {aft, forward})
    if (std::abs(s.y[at(1)].absolute - s.y[at(2)].absolute) >= equal_breadth_tolerance ||
        std::abs(s.y[at(3)].absolute - s.y[at(4)].absolute) >= equal_breadth_tolerance)
      return false;
  return true;
}

// Corners 1 and 2 have to share one breadth and corners 3 and 4 another, and likewise corners 1
// and 3 one height and corners 2 and 4 another, in both sections at once. The x of the ends plays
// no part.
bool is_box(const old_sections& s) {
  const auto& y = s.y;
  const auto& z = s.z;
  return equal_within({y[aft(1)].absolute, y[aft(2)].absolute, y[forward(1)].absolute, y[forward(2)].absolute},
                      box_tolerance) &&
         equal_within({y[aft(3)].absolute, y[aft(4)].absolute, y[forward(3)].absolute, y[forward(4)].absolute},
                      box_tolerance) &&
         equal_within({z[aft(1)].absolute, z[aft(3)].absolute, z[forward(1)].absolute, z[forward(3)].absolute},
                      box_tolerance) &&
         equal_within({z[aft(2)].absolute, z[aft(4)].absolute, z[forward(2)].absolute, z[forward(4)].absolute},
                      box_tolerance);
}

// The first underside near zero height brings up the question, and the answer then holds for the
// rest of the run. With yes, a height of 0.0001 becomes -100, which lies beyond the threshold of
// 99.95, so an underside without a reference plane ends up as minus infinite.
void lower_zero_underside(import_run& run, old_position_type& z) {
  if (std::abs(z.absolute) >= zero_height_tolerance) return;
  if (run.zero_height == not_asked) {
    const bool yes =
        run.question(translate("There are subcompartments which, at the underside, have a boundary at zero height. In "
                               "a very old version of Ruvo that was") +
                     translate(" customary, however, these days they extend much farther downwards. Do you wish to "
                               "lower the underside to far below zero?"));
    run.zero_height = yes ? lower : keep;
  }
  if (run.zero_height == lower) z.absolute = lowered_underside;
}

void set_end_point(import_run& run, RV_point& point, const old_position_type& x, old_position_type y,
                   const old_position_type& z) {
  convert_old_coordinate(x, true, infinite_x_threshold, infinite_x_position, run.numbering, point[0]);
  // Has to follow the conversion, which sets the kind itself. Only the kind changes here; the
  // position keeps its converted value.
  if (x.absolute <= run.minimum.x) point[0].kind = RV_oneindig_type::minus_infinite;
  if (x.absolute >= run.maximum.x) point[0].kind = RV_oneindig_type::plus_infinite;
  // A negative breadth becomes 0. This changes the local copy only, so build_frustum does the same
  // to its own sections.
  if (y.absolute < 0) y.absolute = 0;
  convert_old_coordinate(y, true, infinite_yz_threshold, infinite_position, run.numbering, point[1]);
  convert_old_coordinate(z, true, infinite_yz_threshold, infinite_position, run.numbering, point[2]);
}

// Turns eight corners into four pairs of points that run from the aft to the forward section. The
// steps depend on each other: mixed infinite ends are drawn in first, then the sides are judged,
// then the undersides are lowered, and the box test comes last, on the adjusted values.
void build_frustum(import_run& run, const old_subcompartment_type& old, CP_subcompartment_shape_type& shape) {
  old_sections s;
  for (int corner = 1; corner <= 8; ++corner) {
    s.y[static_cast<std::size_t>(corner - 1)] = old.corners[corner][1];
    s.z[static_cast<std::size_t>(corner - 1)] = old.corners[corner][2];
  }
  s.aft_x = old.first_end;
  s.forward_x = old.second_end;
  for (int k = 1; k <= 4; ++k) {
    harmonise(s.y[aft(k)], s.y[forward(k)]);
    harmonise(s.z[aft(k)], s.z[forward(k)]);
  }
  // Settled before the loop, because the loop sets negative breadths to 0 and could change the
  // outcome halfway.
  const bool underside = has_vertical_sides(s);
  // Walks round the section instead of following the corner numbers: pairs 1 and 2 are corners 1
  // and 3 at the underside, pairs 3 and 4 are corners 4 and 2 at the top. That is why only the
  // first two pairs can be lowered.
  static constexpr std::array<int, 4> corner_of_pair{1, 3, 4, 2};
  for (int pair = 1; pair <= 4; ++pair) {
    const int k = corner_of_pair[static_cast<std::size_t>(pair - 1)];
    if (underside && pair <= 2) {
      lower_zero_underside(run, s.z[aft(k)]);
      lower_zero_underside(run, s.z[forward(k)]);
    }
    set_end_point(run, shape.point(pair, aft_end), s.aft_x, s.y[aft(k)], s.z[aft(k)]);
    set_end_point(run, shape.point(pair, forward_end), s.forward_x, s.y[forward(k)], s.z[forward(k)]);
    // Lets is_box compare the breadths that were really stored: sides at -0.5 and 0 both count as
    // 0.
    if (s.y[aft(k)].absolute < 0) s.y[aft(k)].absolute = 0;
    if (s.y[forward(k)].absolute < 0) s.y[forward(k)].absolute = 0;
  }
  shape.shape_type = CP_subcompartment_shape_types::shapetype_frustum;
  shape.number_of_point_pairs = 4;
  shape.frustum_kind = is_box(s) ? CP_frustum_soorten::frustum_box : CP_frustum_soorten::frustum_four_pairs;
}

// A stored value beyond the last member of the enumeration becomes no_specific_side, so an unknown
// number never turns into an unnamed side.
zijde_type side_of(std::uint8_t side) {
  return side <= static_cast<std::uint8_t>(last_member(zijde_type{})) ? zijde_type{side} : zijde_type::no_specific_side;
}

void import_subcompartment(import_run& run, CP_compartment_class& compartment, const old_compartment_IOtype_v2& owner,
                           const old_subcompartment_type& old) {
  CP_subcompartment_class& s = CP_new_subcompartment(compartment, CP_number_of_subcompartments(&compartment) + 1, true);
  CP_subcompartment_shape_type& shape = *s.shape;
  // The subcompartment and its shape share one stamp, taken by a single call.
  s.modification_time = shape.modification_time = next_change_stamp();
  s.sign = old.sign;
  s.permeability_for_tank_volume = old.permeability_for_tank_volume;
  // The old form uses the sign as a mark: -95 is stored as 95, and the subcompartment also takes
  // the permeability code of its compartment as its inherited number.
  s.permeability_for_damage_stability = std::abs(old.permeability_for_damage_stability);
  if (old.permeability_for_damage_stability < 0) s.inherited_number = owner.permeability_code;
  shape.name = std::string(old.name);
  shape.side = side_of(old.side);
  if (old.shape_kind == old_frustum) {
    build_frustum(run, old, shape);
    return;
  }
  shape.shape_type = CP_subcompartment_shape_types::shapetype_external_file;
  shape.external_file_name = std::string(old.shape_file_name);
  // A shift cannot be infinite, so the threshold and the infinite value are zeros that go unused.
  for (int axis = 0; axis < 3; ++axis)
    convert_old_coordinate(old.shift[axis + 1], false, 0, 0, run.numbering, shape.shift_vector.held()[axis]);
}

// Must run after all compartments have claimed their openings, or openings still in use would be
// disconnected. The list of openings must not have changed since the claimed list was made. The
// openings are released whatever ask says; it only governs the message, which appears once.
void release_unclaimed_openings(const std::vector<bool>& claimed, bool ask) {
  vrmfile_openingen_type& table = ship_openings();
  bool released = false;
  for (std::int32_t i = 1; i <= table.aantal_openingen; ++i) {
    vrmfile_opening_type& opening = table.openingen[i];
    if (!opening.verbonden_met_compartiment || claimed[static_cast<std::size_t>(i)]) continue;
    opening.verbonden_met_compartiment = false;
    opening.compartiment_id = 0;
    released = true;
  }
  if (released && ask)
    Y_message(translate("CAUTION : There are openings that referred to compartments that no longer exist.") + "\r\n" +
                  translate("These openings are now listed as unconnected."),
              message_kind::error);
}

/// The backup of an old file; a missing file needs none.
bool back_up(const std::string& name) {
  if (!file_exists(name)) return true;
  return copy_file(name, name + pre2012_backup_extension);
}

struct old_data {
  std::vector<old_reference_plane_type> planes;
  old_compartment_model model;
};

/// Everything that the import takes from the files, read before the model changes. Throws `recoverable_error`,
/// leaving the files as they were.
old_data read_old_data(const std::string& project) {
  // Comes first because the two compartment readers below may rewrite their files; bad data then
  // throws while these are still as they were.
  check_old_compartment_files(project);
  old_data data;
  data.planes = read_old_reference_planes(project).planes;
  // Compartments go before subcompartments, which look up their compartment by name in this model.
  read_old_compartments(data.model, project);
  read_old_subcompartments(data.model, project);
  return data;
}

}  // namespace

// When an old number occurs more than once, the last entry wins. A number that is not in the list
// gives 0.
std::int32_t old_plane_numbering::new_number_of(std::int32_t old_number) const {
  std::int32_t found = 0;
  for (const entry& e : planes)
    if (e.old_number == old_number && e.new_number != -1) found = e.new_number;
  return found;
}

// Widened to double before scaling, so that the multiplication adds no single-precision error:
// 2.3456 becomes 2.346.
double round_to_millimetre(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

// With plane 0 the absolute value counts, and beyond the threshold it is replaced by the infinite
// value with the same sign: at 99.95, a value of 120 becomes plus infinite while 99.9 stays
// finite. With any other plane the relative value is used with the translated plane number, and
// infinity is not considered.
void convert_old_coordinate(const old_position_type& old, bool infinity_allowed, double threshold,
                            double infinite_value, const old_plane_numbering& numbering, RV_extended_real_type& e) {
  e.kind = RV_oneindig_type::finite;
  if (old.plane == 0) {
    e.reference = absolute_reference;
    if (infinity_allowed && std::abs(old.absolute) > threshold) {
      const bool positive = old.absolute > 0;
      RV_set_absolute_position(e, positive ? infinite_value : -infinite_value, -1);
      e.kind = positive ? RV_oneindig_type::plus_infinite : RV_oneindig_type::minus_infinite;
    } else {
      RV_set_absolute_position(e, round_to_millimetre(old.absolute), -1);
    }
    return;
  }
  e.reference = numbering.new_number_of(old.plane);
  RV_set_value_checked(e, round_to_millimetre(old.relative), -1);
}

// Returns false, with the present model untouched, when the compartment file is missing, the user
// declines or reading fails. A missing subcompartment file is no obstacle. The ask flag governs
// the messages and the question in this function, but not the question about zero height, which is
// put whenever such an underside turns up.
bool import_pre2012_compartments(const std::string& project, bool ask, const vector_type0& minimum,
                                 const vector_type0& maximum, const import_question& question) {
  const std::string compartment_file = project + old_compartment_extension;
  const std::string subcompartment_file = project + old_subcompartment_extension;
  if (!file_exists(compartment_file)) {
    if (ask)
      Y_message(translate("The file ") + compartment_file + translate(" does not exist."), message_kind::informative);
    return false;
  }
  if (ask && CP_number_of_compartments() > 0 &&
      !question(translate("Compartments already exist. Do you wish to remove them, and replace the by the imported "
                          "pre-2012 Ruvo compartments?")))
    return false;
  // The copies have to be made before reading, because reading may upgrade the files in place. A
  // failed copy does not stop the import; it only keeps the old files from being removed at the
  // end.
  const bool backed_up = back_up(compartment_file) && back_up(subcompartment_file);
  old_data data;
  try {
    data = read_old_data(project);
  } catch (const recoverable_error& error) {
    if (ask) Y_message(error.what(), message_kind::error);
    return false;
  }

  // From here on the present model is lost, so all reading has to be finished by now.
  CP_remove_all_compartments();
  RV_clear_reference_planes(true);
  import_run run{question, minimum, maximum, {}, not_asked};
  import_reference_planes(data.planes, run.numbering);
  // One element more than there are openings, because these count from 1; element 0 is not used.
  std::vector<bool> claimed(static_cast<std::size_t>(ship_openings().aantal_openingen) + 1, false);
  for (const old_compartment_node& node : data.model.compartments) {
    CP_compartment_class& compartment = CP_new_compartment(CP_number_of_compartments() + 1);
    fill_compartment(compartment, node.record, claimed);
    for (const old_subcompartment_type& old : node.subcompartments)
      import_subcompartment(run, compartment, node.record, old);
  }
  release_unclaimed_openings(claimed, ask);

  // The old files go only once their copies stand; without those they stay, to be imported again.
  if (backed_up) {
    remove_file(compartment_file);
    remove_file(subcompartment_file);
  }
  return true;
}

}  // namespace sombrelk
