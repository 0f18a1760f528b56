/*
 * Walks over the coordinates of compartments and subcompartment shapes, resolves those that refer
 * to planes, and decodes and hands out the letter codes of sounding pipes and pressure gauges. The
 * two walkers pass points by reference to a visitor, either those in use or the whole fixed
 * tables. The touch function builds on the shape walker and compares the stamps of the used
 * coordinates with that of the shape. The letter functions build on one another: decode a code,
 * collect the letters taken, find a free one. Counts read from a record are clamped to the table
 * size before they bound a loop.
 */
#include "layout/compartments/detail/coordinates.hpp"

#include <algorithm>

#include "layout/compartments/bookkeeping.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

constexpr int letter_count = 10;

// A code is a letter number with a separate activity bit: clearing the bit from an active C leaves
// 3.
std::int32_t letter_number(std::int32_t code) { return code & ~letter_active_bit; }
bool is_active(std::int32_t code) { return (code & letter_active_bit) != 0; }

/// A blank, of a code without a letter, is never taken.
void add_letter(letter_set& set, std::int32_t code) {
  const char letter = CP_letter_of_code(code, true);
  if (letter != ' ') set.include(letter);
}

}  // namespace

void CP_for_each_compartment_coordinate(CP_compartment_class& compartment, bool used_only,
                                        const coordinate_visit& visit) {
  for (int slot = 1; slot <= number_of_pipe_slots; ++slot) {
    CP_soundingpipe_type& pipe = compartment.sounding_pipes[slot];
    // With used_only false the stored count is ignored, so slots beyond it are visited too.
    // Otherwise a count below 0 or above the table size cannot take the loop outside the table.
    const int n = used_only ? std::clamp(pipe.number_of_points, 0, maximum_pipe_points) : maximum_pipe_points;
    for (int i = 1; i <= n; ++i) visit(pipe.points[i]);
  }
  const int m =
      used_only ? std::clamp(compartment.number_of_special_points, 0, maximum_special_points) : maximum_special_points;
  for (int i = 1; i <= m; ++i) visit(compartment.special_points[i].coordinates);
}

void CP_resolve_compartment_coordinates(CP_compartment_class& compartment) {
  if (compartment.sounding_pipes.is_held()) {
    for (CP_soundingpipe_type& pipe : compartment.sounding_pipes)
      for (RV_point& point : pipe.points) RV_resolve_extended_reals(point);
  }
  if (compartment.special_points.is_held()) {
    for (point_table_entry& entry : compartment.special_points) RV_resolve_extended_reals(entry.coordinates);
  }
}

// What counts as used depends on the type: the point pairs for a derived shape or a frustum, the
// shift vector for an external file, and nothing for other types. The identification point is
// visited in the full walk alone.
void CP_for_each_shape_coordinate(CP_subcompartment_shape_type& shape, bool used_only, const coordinate_visit& visit) {
  using enum CP_subcompartment_shape_types;
  if (!used_only) {
    for (int pair = 1; pair <= maximum_point_pairs; ++pair) {
      visit(shape.point(pair, aft_end));
      visit(shape.point(pair, forward_end));
    }
    visit(shape.shift_vector.held());
    visit(shape.identification_point);
    return;
  }
  if (shape.is(shapetype_derived_from_physical_planes) || shape.is(shapetype_frustum)) {
    const int n = std::clamp(shape.number_of_point_pairs, 0, maximum_point_pairs);
    for (int pair = 1; pair <= n; ++pair) {
      visit(shape.point(pair, aft_end));
      visit(shape.point(pair, forward_end));
    }
  } else if (shape.is(shapetype_external_file)) {
    visit(shape.shift_vector.held());
  }
}

void CP_resolve_shape_coordinates(CP_subcompartment_shape_type& shape) {
  // Linking changes only a point that names a plane by GUID. The others are looked at through a const reference, so
  // that the pairs and the shift vector that the shape shares stay without storage, as a new shape has them.
  const auto names_a_plane_by_GUID = [](const RV_point& point) {
    // The three coordinates have their own kinds, and one that names a plane by GUID is enough to
    // resolve the whole point.
    return std::ranges::any_of(point.coordinates,
                               [](const RV_extended_real_type& e) { return e.kind == RV_oneindig_type::by_GUID; });
  };
  const CP_frustum_pairs& pairs = shape.frustum_points;
  for (int pair = 1; pair <= maximum_point_pairs; ++pair) {
    for (const int end : {aft_end, forward_end})
      if (names_a_plane_by_GUID(pairs[pair][end])) RV_resolve_extended_reals(shape.point(pair, end));
  }
  if (names_a_plane_by_GUID(shape.shift_vector.value())) RV_resolve_extended_reals(shape.shift_vector.held());
  // Resolved without the test, because the storage that the test spares is that of the pairs and
  // the shift vector.
  RV_resolve_extended_reals(shape.identification_point);
}

void CP_init_coordinate(RV_point& point) { RV_init_point(point, true); }

void CP_touch_shapes_after_reference_change() {
  CP_for_each_subcompartment_of_all([](CP_subcompartment_class& s) {
    if (!s.shape) return;
    bool changed = false;
    CP_for_each_shape_coordinate(*s.shape, true, [&](RV_point& point) {
      vector_type0 p;
      // The position p is not used. The call comes before the stamps of the coordinates are read,
      // so that these are judged after the point has been evaluated.
      RV_point_of_3_planes(point, p);
      for (const RV_extended_real_type& e : point.coordinates) {
        if (stamp_is_later(e.resolved_at, s.shape->modification_time)) changed = true;
      }
    });
    // Touching waits until the walk is over: the comparisons are all made against the same
    // modification time, and a shape with several changed points is touched once per walk.
    if (changed) CP_touch_shape(*s.shape);
  });
}

char CP_letter_of_code(std::int32_t code, bool ignore_activity) {
  // Activity is tested before the number, so an inactive code without a letter also gives a dash
  // here, not a blank.
  if (!ignore_activity && !is_active(code)) return '-';
  const std::int32_t n = letter_number(code);
  // Numbers 1 to 10 give A to J; 0 or 11 gives a blank.
  return n >= 1 && n <= letter_count ? static_cast<char>('A' + n - 1) : ' ';
}

// Without a compartment the result is empty. A count of special points outside the table is
// clamped.
collected_letters CP_collect_letters(const CP_compartment_class* compartment, bool only_active) {
  collected_letters letters;
  if (!compartment) return letters;
  for (int slot = 1; slot <= 2; ++slot) {
    const std::int32_t code = compartment->sounding_pipes[slot].letter_code;
    if (only_active && !is_active(code)) continue;
    add_letter(letters.pipe_letters, code);
    // Set for a pipe that passes the activity test, even when its code yields a blank and adds no
    // letter. The gauges below follow the same rule.
    letters.pipe_found = true;
  }
  const int m = std::clamp(compartment->number_of_special_points, 0, maximum_special_points);
  for (int i = 1; i <= m; ++i) {
    const point_table_entry& entry = compartment->special_points[i];
    if (entry.kind != point_soort::pressure_gauge) continue;
    if (only_active && !is_active(entry.letter_code)) continue;
    add_letter(letters.gauge_letters, entry.letter_code);
    letters.gauge_found = true;
  }
  return letters;
}

// The code must be passed as the item's own field, not a copy: setting it to 0 is what hides the
// item from the collection. Its activity and letter are read before that, and its value is put
// back afterwards.
letters_in_use CP_letters_in_use(std::int32_t& code, const CP_compartment_class* compartment, letter_group which) {
  letters_in_use in_use{{}, is_active(code), CP_letter_of_code(code, true)};
  const std::int32_t own = code;
  // The item being edited may be one of the compartment's own: it must not count itself.
  code = 0;
  // Inactive items are collected as well, so their letters stay reserved.
  const collected_letters letters = CP_collect_letters(compartment, false);
  code = own;
  if (which == letter_group::pipes) in_use.taken = letters.pipe_letters;
  if (which == letter_group::gauges) in_use.taken = letters.gauge_letters;
  if (which == letter_group::pipes_and_gauges) in_use.taken = letters.pipe_letters + letters.gauge_letters;
  return in_use;
}

bool CP_find_free_letter(std::int32_t& code, const CP_compartment_class* compartment, letter_group which) {
  const letter_set taken = CP_letters_in_use(code, compartment, which).taken;
  // A code without a letter gives a blank, which is never taken, so it is left unchanged and the
  // answer is true.
  if (!taken.contains(CP_letter_of_code(code, true))) return true;
  for (std::int32_t n = 1; n <= letter_count; ++n) {
    if (!taken.contains(static_cast<char>('A' + n - 1))) {
      // The lowest free letter is taken and the activity bit kept: with A and B taken, an active B
      // becomes an active C.
      code = (is_active(code) ? letter_active_bit : 0) + n;
      return true;
    }
  }
  return false;
}

// The entry is returned by value, so changing the result does not change the compartment.
std::optional<point_table_entry> CP_first_pressure_gauge(const CP_compartment_class& compartment) {
  const int m = std::clamp(compartment.number_of_special_points, 0, maximum_special_points);
  for (int i = 1; i <= m; ++i) {
    if (compartment.special_points[i].kind == point_soort::pressure_gauge) return compartment.special_points[i];
  }
  return std::nullopt;
}

std::optional<point_table_entry> CP_pressure_gauge_with_code(const CP_compartment_class& compartment,
                                                             std::int32_t code) {
  const int m = std::clamp(compartment.number_of_special_points, 0, maximum_special_points);
  for (int i = 1; i <= m; ++i) {
    const point_table_entry& entry = compartment.special_points[i];
    // The whole code is compared, activity bit included: an inactive C does not match an active
    // one.
    if (entry.kind == point_soort::pressure_gauge && entry.letter_code == code) return entry;
  }
  return std::nullopt;
}

}  // namespace sombrelk
