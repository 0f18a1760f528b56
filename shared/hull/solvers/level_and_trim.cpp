#include "hull/solvers/level_and_trim.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "hull/models/current_ship.hpp"
#include "hull/solvers/body_properties.hpp"
#include "hull/solvers/detail/bracketing.hpp"
#include "hull/solvers/detail/heeled_frame.hpp"

namespace sombrelk {
namespace {

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

/// Relative. Half the spacing of single-precision numbers at their densest, so that a rounded result is at its best.
constexpr double single_precision = 3e-8;

/// Relative. What a few roundings to single precision add up to, in the load or in the volume function.
constexpr double rounding_noise = 4e-7;

/// Relative. A bracket that closes on a greater imbalance holds an answer that the numbers are too coarse to express.
constexpr double coarsest_balance = 0.01;

/// How far a position is from equilibrium.
struct imbalance {
  double lift = 0;   ///< buoyancy over weight, less one
  double lever = 0;  ///< metres: the moment that raises the bow, over the weight
};

/// How the imbalance changes with depth and with slope.
struct stiffness {
  imbalance per_depth;
  imbalance per_slope;

  /// The move that would undo `left`; not finite without a waterplane.
  pivoted_surface correction(const imbalance& left) const {
    const double determinant = per_depth.lift * per_slope.lever - per_slope.lift * per_depth.lever;
    return {(per_slope.lift * left.lever - per_slope.lever * left.lift) / determinant,
            (per_depth.lever * left.lift - per_depth.lift * left.lever) / determinant};
  }

  /// The square of the waterplane's radius of gyration, which makes slopes comparable to depths and levers to lifts.
  double gyration() const { return std::abs(per_slope.lever / per_depth.lift); }

  /// Broyden's update, after `move` has changed the imbalance by `change`.
  void learn(const pivoted_surface& move, const imbalance& change) {
    const imbalance surprise{change.lift - per_depth.lift * move.depth - per_slope.lift * move.slope,
                             change.lever - per_depth.lever * move.depth - per_slope.lever * move.slope};
    const double weighted_slope = gyration() * move.slope;
    const double norm = move.depth * move.depth + weighted_slope * move.slope;
    per_depth.lift += surprise.lift * move.depth / norm;
    per_depth.lever += surprise.lever * move.depth / norm;
    per_slope.lift += surprise.lift * weighted_slope / norm;
    per_slope.lever += surprise.lever * weighted_slope / norm;
  }
};

/// The equations of one search.
class trim_equations {
 public:
  trim_equations(const ship_weight& load, double heel, const volume_function& function,
                 const free_trim_options& options, const waterplane_volume_function* with_waterplane = nullptr)
      : load(load),
        function(function),
        with_waterplane(with_waterplane),
        balance(options.balance),
        length(integ_reference_length()),
        frame(heeled_frame(heel, length).about(load.lcg, 0, 0)),
        size(std::cbrt(load.weight)),
        tolerance(is_default_tolerance(options.tolerance) ? single_precision : options.tolerance),
        forces(options.with_external_forces ? active_external_forces() : nullptr) {}

  imbalance at(const water_surface& surface, double slope) { return balance_of(surface, slope, function(surface)); }

  imbalance at(const pivoted_surface& position) { return at(frame.surface(position), position.slope); }

  /// The same, and in `exact` the stiffness there when the function tells its waterplane.
  imbalance at(const water_surface& surface, double slope, std::optional<stiffness>& exact) {
    if (!with_waterplane) return at(surface, slope);
    std::optional<waterplane_moments> waterplane;
    const volume_properties buoyancy = (*with_waterplane)(surface, &waterplane);
    // The weight and its moment change with the waterplane alone only in the plain balance.
    if (waterplane && !forces && balance == trim_balance::constant_lcb && buoyancy.volume > 0) {
      const double per_volume = buoyancy.weight / buoyancy.volume / load.weight;
      // A slope deepens the water by the distance forward of the pivot, which lies at the LCG.
      const double x = load.lcg;
      const double area = per_volume * waterplane->area;
      const double moment = per_volume * (waterplane->longitudinal - x * waterplane->area);
      const double inertia =
          per_volume * (waterplane->longitudinal_square - x * (2 * waterplane->longitudinal - x * waterplane->area));
      exact = stiffness{{area, moment}, {moment, inertia}};
    }
    return balance_of(surface, slope, buoyancy);
  }

  imbalance balance_of(const water_surface& surface, double slope, const volume_properties& buoyancy) {
    double force = buoyancy.weight;
    double moment = buoyancy.weight * (buoyancy.longitudinal - load.lcg);
    if (forces) {
      if (!moor(surface)) return {not_a_number, not_a_number};
      force += mooring.load.force_z;
      moment += mooring.load.trim_moment - mooring.load.force_z * load.lcg;
    }
    if (balance == trim_balance::with_vcg) {
      const double b_above_g = frame.height_of(buoyancy.transverse - load.tcg, buoyancy.vertical - load.vcg);
      moment = (moment + buoyancy.weight * slope * b_above_g) / std::sqrt(1 + slope * slope);
    }
    return {force / load.weight - 1, moment / load.weight};
  }

  bool balanced(const imbalance& left) const {
    return std::abs(left.lift) <= tolerance && std::abs(left.lever) <= tolerance * size;
  }

  /// Like `balanced`, for errors of rounding, which grow with the distance from the origin.
  bool within(double noise, const imbalance& left) const {
    return std::abs(left.lift) <= noise && std::abs(left.lever) <= noise * (size + std::abs(load.lcg));
  }

  /// Brings `mooring` up to date, starting from where the ship lay last.
  bool moor(const water_surface& surface) {
    const auto found = find_mooring_equilibrium(*forces, surface, length, mooring.position);
    if (found) mooring = *found;
    return found.has_value();
  }

  const ship_weight& load;
  const volume_function& function;
  const waterplane_volume_function* const with_waterplane;
  const trim_balance balance;
  const double length;
  const heeled_frame frame;
  const double size;  ///< metres: the edge of a cube of water of this weight, the one length known to fit the body
  const double tolerance;
  external_forces_port* const forces;
  mooring_equilibrium mooring;
};

stiffness measure_stiffness(trim_equations& equations, const pivoted_surface& position, const imbalance& left) {
  constexpr double nudge = 1e-4;  // well above single-precision noise, well below any feature of a hull
  const auto rate = [&](const pivoted_surface& nudged, double distance) {
    const imbalance there = equations.at(nudged);
    return imbalance{(there.lift - left.lift) / distance, (there.lever - left.lever) / distance};
  };
  const double deeper = nudge * equations.size;
  return {rate({position.depth + deeper, position.slope}, deeper),
          rate({position.depth, position.slope + nudge}, nudge)};
}

/// The quick way, which needs a start with a waterplane and a body that does not change too much on the way.
std::optional<water_surface> solve_by_quasi_newton(trim_equations& equations, const water_surface& start) {
  constexpr int most_steps = 30;
  constexpr int most_setbacks = 6;

  pivoted_surface position = equations.frame.pivoted(start);
  std::optional<stiffness> exact;
  imbalance left = equations.at(start, position.slope, exact);
  if (equations.balanced(left)) return start;

  // The waterplane costs more than the step it saves once the search is close, so Broyden's update takes over.
  stiffness slopes = exact ? *exact : measure_stiffness(equations, position, left);
  double caution = 1;
  for (int step = 0, setbacks = 0; step < most_steps && setbacks <= most_setbacks; ++step) {
    pivoted_surface move = slopes.correction(left);
    const double share = caution * std::min(1.0, (0.5 + std::abs(position.slope)) / std::abs(move.slope));
    move = {share * move.depth, share * move.slope};
    const pivoted_surface trial{position.depth + move.depth, position.slope + move.slope};
    if (!std::isfinite(trial.depth) || !(std::abs(trial.slope) < steepest_slope)) break;

    const imbalance there = equations.at(trial);
    if (equations.balanced(there)) return equations.frame.surface(trial);

    const auto error = [gyration = slopes.gyration()](const imbalance& of) {
      return gyration * of.lift * of.lift + of.lever * of.lever;
    };
    const bool improved = error(there) < error(left);
    if (!improved && equations.within(rounding_noise, left)) return equations.frame.surface(position);
    slopes.learn(move, {there.lift - left.lift, there.lever - left.lever});
    if (improved) {
      position = trial;
      left = there;
      caution = 1;
    } else {
      ++setbacks;
      caution /= 2;
    }
  }
  return std::nullopt;
}

/// The sure way: for each trim angle the depth that carries the weight is bracketed, and around that the angle.
class nested_bracketing {
 public:
  nested_bracketing(trim_equations& equations, const volume_properties& whole)
      : equations_(equations),
        frame_(equations.frame.about(whole.longitudinal, whole.transverse, whole.vertical)),
        // A load that exceeds the maximum by its rounding alone floats awash.
        lift_wanted_(equations.forces ? 0 : std::min(0.0, whole.weight / equations.load.weight - 1)) {}

  std::optional<water_surface> solve(double start_slope) {
    if (!(lift_wanted_ >= -rounding_noise)) return std::nullopt;

    const double steepest = std::atan(steepest_slope);
    const zero_search search{.start = std::clamp(std::atan(start_slope), -steepest, steepest),
                             .first_step = 0.01,
                             .lowest = -steepest,
                             .highest = steepest,
                             .tolerance = equations_.tolerance * equations_.size,
                             .resolution = resolution};
    const auto lever = [this](double angle) { return lever_when_afloat(angle); };
    // The VCG can make a trim unstable, so that the lever no longer rises with the angle.
    const auto angle = equations_.balance == trim_balance::with_vcg ? find_any_zero(lever, search, largest_angle_step)
                                                                    : find_rising_zero(lever, search);
    if (!angle || (*angle != angle_ && std::isnan(lever_when_afloat(*angle)))) return std::nullopt;
    if (!equations_.within(coarsest_balance, left_)) return std::nullopt;
    return surface(distance_);
  }

 private:
  static constexpr double resolution = 1e-12;         // radians, and metres per metre of size
  static constexpr double largest_angle_step = 0.04;  // radians
  static constexpr double farthest = 1e9;             // sizes

  /// The surface at the present angle that lies `distance` above the body's centre, and so cuts the body at any angle
  /// for a distance of the body's own size.
  water_surface surface(double distance) const { return frame_.surface({distance * secant_, slope_}); }

  double lever_when_afloat(double angle) {
    const double turn = std::abs(angle - angle_);
    angle_ = angle;
    slope_ = std::tan(angle);
    secant_ = std::sqrt(1 + slope_ * slope_);

    double last_distance = not_a_number;
    const auto excess_lift = [&](double distance) {
      last_distance = distance;
      left_ = equations_.at(surface(distance), slope_);
      return left_.lift - lift_wanted_;
    };
    const double size = equations_.size;
    // The lift is found more closely than the lever is asked for, or its error would blur the lever.
    const auto distance = find_rising_zero(excess_lift, {.start = distance_,
                                                         .first_step = size * std::clamp(turn, 1e-6, 0.25),
                                                         .lowest = -farthest * size,
                                                         .highest = farthest * size,
                                                         .tolerance = equations_.tolerance / 64,
                                                         .resolution = resolution * size});
    if (!distance) return not_a_number;
    distance_ = *distance;
    if (last_distance != distance_) excess_lift(distance_);
    return left_.lever;
  }

  trim_equations& equations_;
  heeled_frame frame_;
  double lift_wanted_;
  double angle_ = std::numeric_limits<double>::infinity();
  double slope_ = 0;
  double secant_ = 1;
  double distance_ = 0;
  imbalance left_;
};

bool can_be_solved(const trim_equations& equations, const water_surface& start) {
  const ship_weight& load = equations.load;
  const double centre = equations.balance == trim_balance::with_vcg ? load.lcg + load.tcg + load.vcg : load.lcg;
  return load.weight > 0 && equations.length > 0 &&
         std::isfinite(load.weight + centre + start.level + start.trim + start.heel + equations.length);
}

std::optional<water_surface> solve(trim_equations& equations, const water_surface& start) {
  if (!can_be_solved(equations, start)) return std::nullopt;
  if (const auto surface = solve_by_quasi_newton(equations, start)) return surface;
  const full_immersion whole = integ_equilibrium_residual(equations.function, 0, start.heel);
  return nested_bracketing(equations, whole.properties).solve(equations.frame.pivoted(start).slope);
}

free_trim_position solved(trim_equations& equations, const water_surface& start) {
  const std::optional<water_surface> surface = solve(equations, start);
  if (!surface || (equations.forces && !equations.moor(*surface))) return {{start.level, start.trim, true}};
  return {{surface->level, surface->trim, false}, equations.mooring};
}

}  // namespace

free_trim_position integ_find_level_and_trim(const ship_weight& load, const water_surface& start,
                                             const volume_function& function, const free_trim_options& options) {
  trim_equations equations(load, start.heel, function, options);
  return solved(equations, start);
}

free_trim_position integ_find_level_and_trim(const ship_weight& load, const water_surface& start,
                                             const waterplane_volume_function& function,
                                             const free_trim_options& options) {
  const volume_function plain = [&function](const water_surface& surface) { return function(surface, nullptr); };
  trim_equations equations(load, start.heel, plain, options, &function);
  return solved(equations, start);
}

}  // namespace sombrelk
