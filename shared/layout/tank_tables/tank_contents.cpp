/*
 * Fills a contents record from one given quantity, such as a level, volume or weight. A search
 * turns the quantity into a filling line, from which the volume is read and limited, and then the
 * other results. With temperature correction this repeats, because the shell factor follows from
 * the level and volume found and in turn changes the excluded share and the density of the next
 * search. The record is both input and output, so the given quantity is kept apart from the fields
 * that the results overwrite.
 */
#include "layout/tank_tables/detail/tank_contents.hpp"

#include <cmath>
#include <utility>

#include "base/program/internal_error.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/soundings.hpp"

namespace sombrelk {

// Looked up by compute type, so the order of the rows must follow its values. The last number is a
// placeholder: the record's own field replaces it before the computation.
const std::array<CP_compute_parameters_type, highest_compute_type + 1> CP_default_compute_parameters{{
    {0, 3, 20, 0.0},
    {1, 13, 19, 0.0},
    {1, 0, 0, 0.0},
    {1, 3, 2, 0.0},
    {1, 4, 5, 0.0},
    {1, 2, 0, 0.0},
    {1, 1, 0, 0.0},
    {1, 14, 0, 0.0},
    {1, 12, 12, 0.0},
    {0, 3, 20, 0.0},
}};

namespace {

/// The quantities and units in which the record's fields are read back from a filling.
struct quantity_in_unit {
  // The unit comes first. Both are plain integers, so a swapped pair would still compile: volume
  // in m³ is unit 2, quantity 3.
  std::int32_t unit;
  std::int32_t quantity;
};
constexpr quantity_in_unit level_in_m{0, 0};
constexpr quantity_in_unit volume_in_m3{2, 3};
constexpr quantity_in_unit weight_in_t{5, 4};
constexpr quantity_in_unit centre_x_in_m{0, 5};
constexpr quantity_in_unit centre_z_in_m{0, 6};
constexpr quantity_in_unit centre_y_in_m{0, 7};
constexpr quantity_in_unit inertia_1{8, 8};
constexpr quantity_in_unit inertia_2{8, 9};
constexpr quantity_in_unit moment_1{10, 10};
constexpr quantity_in_unit moment_2{10, 11};
constexpr quantity_in_unit pipe_reading_2_in_m{0, 2};
constexpr quantity_in_unit pipe_reading_1_in_m{0, 1};
constexpr quantity_in_unit point_value_14_in_m{18, 14};
constexpr quantity_in_unit point_value_12_in_kPa{12, 12};

/// m³ and t: a limit above this is set, and a cut of more than this counts.
constexpr double limit_tolerance = 0.001;
/// A weight below this (t) is no contents.
constexpr double empty_weight = 0.0001;
/// The passes of the temperature correction end when the shell factor changes by less than this.
constexpr double shell_factor_settled = 0.000001;
/// Percent: fuller than this has no free surface in `no_free_surface_when_full`.
constexpr double full_percentage = 97.999;
/// m: how far a limit is drawn in beyond the rule of thirds.
constexpr double limit_margin = 0.0005;
/// t/m³: density in vacuum less the density in air.
constexpr double air_buoyancy = 0.0011;
constexpr int left_out_pipe = 3;

// A zero divisor gives 0, so that a tank without capacity or a liquid without density yields no
// infinite results.
double divided(double a, double b) { return b == 0 ? 0 : a / b; }

/// The value of a record field that gives the quantity of its compute type.
double given_value(const CP_tank_contents_type& r) {
  // Must be read before the computation, which overwrites these same fields with results.
  switch (r.compute_type) {
    case from_percentage:
      return r.filling_percentage;
    case from_level:
      return r.level;
    case from_volume:
      return r.volume;
    case from_weight:
      return r.weight;
    case from_pipe_reading_2:
      return r.pipe_reading_2;
    case from_pipe_reading_1:
      return r.pipe_reading_1;
    case from_point_value_14:
      return r.point_value_14;
    case from_point_value_12:
      return r.point_value_12;
    default:
      return 0;
  }
}

/// The compartment's special point chosen by a letter code, or its first one in use for the default.
bool find_reference_point(CP_compartment_class& c, std::optional<std::int32_t> code, point_table_entry& point) {
  // Entries count from 1, and the clamp keeps a bad count within the array. The first match wins.
  const std::int32_t n = std::clamp(c.number_of_special_points, 0, maximum_special_points);
  for (std::int32_t i = 1; i <= n; ++i) {
    const point_table_entry& candidate = c.special_points[i];
    if (code ? candidate.letter_code == *code : (candidate.letter_code & letter_active_bit) != 0) {
      point = candidate;
      return true;
    }
  }
  return false;
}

class contents_computation {
 public:
  explicit contents_computation(CP_tank_contents_type& record)
      : r_(record), c_(*record.compartment), block_(record.temperature_density) {}

  void run() {
    // The passes below search for this quantity again, not for a result of the pass before.
    kept_ = r_.parameters;
    choose_pipe();
    choose_point();
    r_.capacity = r_.use_geometry ? CP_net_tank_volume(c_) : CP_tank_table_capacity(c_);
    // Needs the capacity just set: no more can be excluded than the tank holds.
    block_.excluded_volume = static_cast<float>(std::clamp<double>(block_.excluded_volume, 0, r_.capacity));
    const bool correcting = r_.temperature_correction && block_.correction_table != no_correction;
    for (int pass = 1;; ++pass) {
      // The first pass compares with the factor that the record brought along, so a record that is
      // already settled ends after one pass.
      const double before = block_.shell_factor;
      compute_once();
      const double change = std::abs(block_.shell_factor - before);
      if (!correcting || change < shell_factor_settled) break;
      // A factor that is not a number fails the comparison above, so it is caught here instead of
      // running through the remaining passes.
      if (!std::isfinite(block_.shell_factor) || pass == maximum_correction_passes) {
        Y_message(translate("The shell factor of the tank contents does not settle; the contents are those of the "
                            "last pass."),
                  message_kind::error);
        break;
      }
    }
    // Uses the percentage of the last pass: at 98 percent the moments become 0, at 97.9 they stay.
    // The inertias are left as found.
    if (r_.filling_mode == no_free_surface ||
        (r_.filling_mode == no_free_surface_when_full && r_.filling_percentage > full_percentage))
      r_.free_surface_moment_1 = r_.free_surface_moment_2 = 0;
    keep_centre_in_middle_third();
  }

 private:
  void choose_pipe() {
    if (r_.use_first_pipe) {
      r_.pipe_selected = 1;
      pipe_ = c_.sounding_pipes[1];
      return;
    }
    if ((r_.pipe_code & letter_active_bit) == 0) return;
    // Tries pipes 1 and 2. If neither has the code, no pipe is selected and the pipe readings
    // become `no_tank_value`.
    for (int k = 1; k < left_out_pipe; ++k) {
      if (c_.sounding_pipes[k].letter_code != r_.pipe_code) continue;
      r_.pipe_selected = 1;
      pipe_ = c_.sounding_pipes[k];
    }
  }

  void choose_point() {
    // Coordinates given in the record go before the default point, and that goes before a letter
    // code.
    if (r_.point.w != point_not_given) {
      r_.point_defined = 1;
      point_.coordinates = RV_point_as_absolute_constraints(r_.point.x, r_.point.y, r_.point.z);
    } else if (r_.use_default_point) {
      r_.point_defined = find_reference_point(c_, std::nullopt, point_);
    } else if ((r_.point_code & letter_active_bit) != 0) {
      r_.point_defined = find_reference_point(c_, r_.point_code, point_);
    }
  }

  // The excluded volume before the shell factor is applied: 10 m³ at a factor of 1.002 is 9.98 m³.
  // It changes from pass to pass with the factor.
  double excluded_share() const { return divided(block_.excluded_volume, block_.shell_factor); }

  // Reads from the line of the latest search, so search() must come first. Warnings of successive
  // readings add up in the record.
  double result(quantity_in_unit q) {
    std::int32_t flags = static_cast<std::int32_t>(r_.warning_flags);
    const double value =
        CP_tank_table_quantity(filling_.line, r_.trim, r_.heel, r_.density, pipe_, point_, q.quantity, q.unit, flags);
    r_.warning_flags |= static_cast<std::uint32_t>(flags);
    return value;
  }

  void search(std::uint8_t kind, std::uint8_t unit, double quantity) {
    filling_request request;
    request.trim = r_.trim;
    request.heel = r_.heel;
    request.density = r_.density;
    // Despite its name this is a volume in m³. For a weight the search adds it to weight /
    // density: 100 t at 1.0 t/m³ with 2 m³ excluded looks for 102 m³.
    request.ratio = excluded_share();
    request.pipe = &pipe_;
    request.point = &point_;
    request.quantity_kind = kind;
    request.unit = unit;
    request.quantity = static_cast<float>(quantity);
    request.find_range = r_.filling_mode == free_surface_range;
    request.use_geometry = r_.use_geometry != 0;
    filling_ = CP_filling_for_quantity(c_, request, r_.aft_limit, r_.forward_limit);
  }

  // Raises a volume or percentage to at least the excluded share: 5 m³ in a tank of 200 m³ makes
  // 2.5 percent the minimum. A weight needs just the floor of 0, as the search itself adds the
  // share.
  double given_quantity() const {
    const double q = kept_.value;
    switch (r_.compute_type) {
      case from_weight:
        return std::max(q, 0.0);
      case from_volume:
        return std::max(q, excluded_share());
      case from_percentage:
        return std::max(q, divided(excluded_share(), r_.capacity) * 100);
      default:
        return q;
    }
  }

  void compute_once() {
    // Without a correction the density is the one at 15 degrees. With it, the density that the
    // previous pass left in the record is used.
    if (!(r_.temperature_correction && block_.correction_table != no_correction)) r_.density = block_.density_15_air;
    search(kept_.quantity_kind, kept_.unit, given_quantity());
    r_.volume = result(volume_in_m3);
    limit_volume();
    // The new search replaces the filling line, so that level, weight and centre below belong to
    // the limited volume and not to the quantity asked for.
    if (limited_) {
      r_.quantity_limited = 1;
      const CP_compute_parameters_type& by_volume = CP_default_compute_parameters[from_volume];
      // Once, by volume; the later passes keep the quantity as given, also one that the user defined.
      search(by_volume.quantity_kind, by_volume.unit, r_.volume);
    }
    read_results();
    block_.density_15_vacuum = static_cast<float>(block_.density_15_air + air_buoyancy);
    if (r_.temperature_correction) correct_for_temperature();
  }

  void limit_volume() {
    const double maximum_percentage = std::as_const(c_).five_reals[maximum_filling_percentage_real];
    const double maximum_weight = std::as_const(c_).five_reals[maximum_weight_real];
    if (maximum_percentage > limit_tolerance || maximum_weight > limit_tolerance) {
      double cap = r_.volume;
      // The smaller cap wins. At 0.8 t/m³ a maximum of 50 t allows 62.5 m³, while 98 percent of a
      // 60 m³ tank allows 58.8 m³, which becomes the volume.
      if (maximum_weight > limit_tolerance) cap = std::min(cap, divided(maximum_weight, r_.density));
      if (maximum_percentage > limit_tolerance) cap = std::min(cap, maximum_percentage * r_.capacity / 100);
      if (std::abs(cap - r_.volume) > limit_tolerance) {
        r_.volume = cap;
        limited_ = true;
      }
    }
    const bool volume_given =
        r_.compute_type == from_percentage || r_.compute_type == from_volume || r_.compute_type == from_weight;
    // Levels, pipe readings and point values can lie below the excluded volume; for the other
    // three types the search already took it into account.
    if (!volume_given && r_.volume < block_.excluded_volume) {
      r_.volume = excluded_share();
      limited_ = true;
    }
  }

  void read_results() {
    r_.level = result(level_in_m);
    // Read again, because a limited volume has been searched anew; the percentage on the next line
    // depends on it.
    r_.volume = result(volume_in_m3);
    r_.filling_percentage = divided(r_.volume, r_.capacity) * 100;
    r_.weight = result(weight_in_t);
    r_.free_surface_moment_1 = result(moment_1);
    r_.free_surface_moment_2 = result(moment_2);
    r_.centre_z = result(centre_z_in_m);
    r_.centre_y = result(centre_y_in_m);
    r_.centre_x = result(centre_x_in_m);
    r_.free_surface_inertia_1 = result(inertia_1);
    r_.free_surface_inertia_2 = result(inertia_2);
    r_.pipe_reading_2 = r_.pipe_selected ? result(pipe_reading_2_in_m) : no_tank_value;
    r_.pipe_reading_1 = r_.pipe_selected ? result(pipe_reading_1_in_m) : no_tank_value;
    r_.point_value_14 = r_.point_defined ? result(point_value_14_in_m) : no_tank_value;
    r_.point_value_12 = r_.point_defined ? result(point_value_12_in_kPa) : no_tank_value;
  }

  void correct_for_temperature() {
    temperature_correction_input input;
    input.volume = static_cast<float>(r_.volume);
    input.level = static_cast<float>(r_.level);
    input.density = static_cast<float>(r_.density);
    input.trim = r_.trim;
    input.heel = r_.heel;
    input.density_at_temperature_given = r_.density_at_temperature_given != 0;
    // Stays 1 without a correction table; the density and weight are still corrected.
    double shell = 1;
    if (block_.correction_table != no_correction) {
      const tank_filling_geometry geometry = CP_tank_filling_geometry(c_, r_.level, r_.heel, r_.trim);
      // The shell factor depends on the difference from 15 degrees: contents at 45 degrees count
      // as 30.
      shell = shell_factor_of(geometry, r_.volume, block_.temperature - 15.0);
    }
    const temperature_correction_result corrected = correct_temperature_density(input, shell, block_, messages_);
    const double air_density = block_.density_15_air;
    r_.density = corrected.density;
    r_.weight = corrected.weight;
    // The moments were read at the density before the correction, so they are rebuilt from the
    // inertias, which do not depend on it: 500 m⁴ at 0.85 t/m³ gives 425 tm.
    r_.free_surface_moment_1 = r_.free_surface_inertia_1 * r_.density;
    r_.free_surface_moment_2 = r_.free_surface_inertia_2 * r_.density;
    if (r_.point_defined) {
      r_.point_value_14 = divided(r_.point_value_14, air_density) * r_.density;
      r_.point_value_12 = divided(r_.point_value_12, air_density) * r_.density;
    }
  }

  /// The centre of the contents lies in the middle third of their extent: a limit beyond it is drawn in.
  void keep_centre_in_middle_third() {
    // Without contents the centre is put halfway and the limits stay as given.
    if (r_.weight < empty_weight) {
      r_.centre_x = (static_cast<double>(r_.aft_limit) + r_.forward_limit) / 2;
      return;
    }
    const double aft = r_.aft_limit;
    const double forward = r_.forward_limit;
    const double share = aft == forward ? 0 : (r_.centre_x - aft) / (forward - aft);
    // With limits 0 and 30 and the centre at 6 the share is 0.2, and forward becomes 3 * 6 -
    // 0.0005 = 17.9995, which puts the centre just past a third. With the centre at 24, aft
    // becomes 72 - 60 + 0.0005 = 12.0005.
    if (share < 1.0 / 3) r_.forward_limit = static_cast<float>(3 * r_.centre_x - 2 * aft - limit_margin);
    if (share > 2.0 / 3) r_.aft_limit = static_cast<float>(3 * r_.centre_x - 2 * forward + limit_margin);
  }

  CP_tank_contents_type& r_;
  CP_compartment_class& c_;
  CP_temperature_density_type& block_;
  CP_compute_parameters_type kept_;
  CP_soundingpipe_type pipe_;
  point_table_entry point_;
  filling_result filling_;
  correction_messages messages_;
  bool limited_ = false;  ///< stays for the later passes of the call
};

}  // namespace

void CP_compute_tank_contents(CP_tank_contents_type& record) {
  if (!record.compartment) {
    internal_error(translate("Compartment reference is null."));
    return;
  }
  if (record.compute_type == not_defined) {
    internal_error(translate("The compartment compute type has not yet been defined."));
    return;
  }
  if (record.compute_type > highest_compute_type) {
    internal_error(translate("The compartment compute type is unknown."));
    return;
  }
  if (record.parameters.use_defaults) {
    record.parameters = CP_default_compute_parameters[record.compute_type];
    // The flag now comes from the table's row, where off means that this type has no default set.
    // The type is then reset, so that another call is refused until the caller sets it again.
    if (!record.parameters.use_defaults) {
      record.compute_type = not_defined;
      internal_error(
          translate("This compartment compute type does not have a default set of parameters. Define them manually."));
      return;
    }
    // Parameters that the caller defined skip this and keep their own value.
    record.parameters.value = given_value(record);
  }
  contents_computation(record).run();
}

}  // namespace sombrelk
