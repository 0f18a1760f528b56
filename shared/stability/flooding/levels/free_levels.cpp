/*
 * Finds levels within their bounds that bring the pressures at the lowest connection as close
 * together as possible. CF_select_free_levels copies start values, bounds and the volume to be
 * held into a problem, the solver replaces the start values by results, and
 * CF_copy_free_levels_back puts these into the reservoirs. The pressures rest on the group's
 * lowest connection and on the specific gravities of its contents, so both must be set beforehand,
 * as must the bounds. The objective and the constraint are plain functions of the problem, which
 * NLopt reaches through a small adapter.
 */
#include "stability/flooding/levels/detail/free_levels.hpp"

#include <fmt/format.h>
#include <nlopt.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "base/numbers/arithmetic.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

constexpr double least_play = 0.0001;  // metres between the bounds of a free level
// Brings the squares within reach of the tolerance below: a pressure that is 0.001 too high adds
// 1000 × 0.001² = 0.001, just the change at which the minimiser may stop.
constexpr double objective_scale = 1000;
constexpr double objective_step = 0.001;  // metres

constexpr double level_tolerance = 1e-4;  // metres
constexpr double objective_tolerance = 1e-3;
constexpr double constraint_tolerance = 0.01;  // m³
constexpr int most_evaluations = 200;

/// The minimiser is run again while it misses the constraint by more than this, and still gains on it.
constexpr double acceptable_violation = 0.02;
constexpr double least_gain = 0.01;
// With the first run this makes at most seven runs, each with its own limit of evaluations.
constexpr int most_redos = 6;

// NLopt's callbacks receive the problem and no trace, so the evaluations make their own from the
// setting.
flooding_trace evaluation_trace() { return {.on = CF_trace_niveau >= 2}; }

double pressure_of(const free_levels& problem, std::size_t k, double level) {
  // Over a connection at -3, a level of 2 with specific gravity 1.025 presses as hard as one of
  // 2.125 with 1.0: both give 5.125.
  return (level - problem.group.laagste_knoop_niveau) * problem.vrij_niveau_reservoir[k]->data().cf_soortelijk_gewicht;
}

double pressure_spread(const free_levels& problem, std::span<const double> levels) {
  // The sea takes part as if it were one more content, but with a pressure that cannot change.
  double least = problem.sea_pressure.value_or(std::numeric_limits<double>::infinity());
  for (std::size_t k = 0; k < levels.size(); ++k) least = std::min(least, pressure_of(problem, k, levels[k]));

  // Zero when no sea pressure is set. Measuring from the least pressure makes the sum zero just
  // when all agree; pressures of 5 and 5.1 give 1000 × 0.1² = 10.
  double sum = std::pow(problem.sea_pressure.value_or(least) - least, 2);
  for (std::size_t k = 0; k < levels.size(); ++k) sum += std::pow(pressure_of(problem, k, levels[k]) - least, 2);
  return objective_scale * sum;
}

/// What one level adds to the constraint, or would a step further.
double constraint_term(const free_levels& problem, std::size_t k, double level, bool gestapt) {
  const group_reservoir& reservoir = *problem.vrij_niveau_reservoir[k];
  const double volume = CF_cached_volume_at_level(*reservoir.content, problem.group.drijfstand, level, gestapt).volume;
  if (!problem.group.open_naar_zee) return volume;
  // In a group open to the sea the volume need not be kept, so contents that are not open add
  // nothing. Squares keep a breach above the waterline from cancelling one below it.
  return reservoir.content->is_lek ? std::pow(gestapt ? level + reservoir.data().niveau_stap : level, 2) : 0;
}

void solve_one_level(free_levels& problem, const flooding_trace& trace) {
  const group_reservoir& reservoir = *problem.vrij_niveau_reservoir.front();
  const CF_group_type& group = problem.group;
  double& level = problem.niveaus.front();
  // With one unknown there is nothing to balance between contents. Either the sea's pressure fixes
  // the level, or the volume left over does. Over a connection at -4 the sea presses with 4.1 if
  // its specific gravity is 1.025, and a content of 1.0 must then stand at 0.1. A lone breach
  // takes the volume branch, but its bounds still put it at 0.
  const double wanted =
      problem.sea_pressure
          ? group.laagste_knoop_niveau + divide_or_zero(*problem.sea_pressure, reservoir.data().cf_soortelijk_gewicht)
          : CF_level_for_volume(*reservoir.content, group.drijfstand, problem.volume, level).limited;
  level = std::clamp(wanted, reservoir.LowestLevel, reservoir.HighestLevel);
  trace.line("One free level: ", wanted, " ", level);
}

template <auto Function>
double for_nlopt(unsigned count, const double* levels, double* gradient, void* problem) {
  // NLopt passes a null gradient to methods that work without derivatives, as COBYLA does. That
  // becomes an empty span, and the functions then skip their gradient loops.
  return Function(*static_cast<const free_levels*>(problem), {levels, count}, {gradient, gradient ? count : 0});
}

using minimiser = std::unique_ptr<nlopt_opt_s, decltype(&nlopt_destroy)>;

minimiser cobyla_for(free_levels& problem) {
  minimiser cobyla(nlopt_create(NLOPT_LN_COBYLA, static_cast<unsigned>(problem.niveaus.size())), nlopt_destroy);
  nlopt_set_xtol_abs1(cobyla.get(), level_tolerance);
  nlopt_set_ftol_abs(cobyla.get(), objective_tolerance);
  nlopt_set_lower_bounds(cobyla.get(), problem.ondergrenzen.data());
  nlopt_set_upper_bounds(cobyla.get(), problem.bovengrenzen.data());
  // NLopt keeps this bare pointer, so the problem must stay in place for as long as the minimiser
  // is used.
  nlopt_set_min_objective(cobyla.get(), for_nlopt<CF_objective>, &problem);
  nlopt_add_equality_constraint(cobyla.get(), for_nlopt<CF_volume_constraint>, &problem, constraint_tolerance);
  nlopt_set_maxeval(cobyla.get(), most_evaluations);
  return cobyla;
}

nlopt_result minimise(const minimiser& cobyla, free_levels& problem) {
  double least = 0;
  // Works in `niveaus` itself, so another run starts where this one ended, and a failed one leaves
  // what it had reached. Negative results are NLopt's errors. `least` is there because the call
  // requires it.
  const nlopt_result result = nlopt_optimize(cobyla.get(), problem.niveaus.data(), &least);
  if (result < 0) fmt::print("NLopt unexpected error {}\n", trace_text(std::int32_t{result}));
  return result;
}

void solve_many_levels(free_levels& problem, const flooding_trace& trace) {
  const minimiser cobyla = cobyla_for(problem);
  nlopt_result result = minimise(cobyla, problem);
  // A run that ended for another reason, such as its limit of evaluations or an error, is not
  // repeated.
  if (result == NLOPT_XTOL_REACHED || result == NLOPT_FTOL_REACHED) {
    // Infinite, so that the test on the gain cannot end the loop before the first redo.
    double previous = std::numeric_limits<double>::infinity();
    for (std::int32_t redo = 1; redo <= most_redos; ++redo) {
      const double violation = CF_volume_constraint(problem, problem.niveaus);
      // From 0.5 to 0.1 m³ is worth another run; from 0.5 to 0.495 is not, as a gain of 0.005
      // shows that the minimiser is stuck.
      if (std::abs(violation) <= acceptable_violation || std::abs(previous - violation) <= least_gain) break;
      flooding_trace{.on = trace.on}.line("Redo Cobyla ", redo, violation);
      result = minimise(cobyla, problem);
      previous = violation;
    }
  }
  trace.line("Klaar NLopt", std::int32_t{result});
}

}  // namespace

free_levels CF_select_free_levels(CF_group_type& group) {
  free_levels problem{group};
  // The outside water stands at 0, so its depth at the connection is minus that connection's
  // level.
  if (group.open_naar_zee) problem.sea_pressure = -group.laagste_knoop_niveau * current_specific_gravity();
  for (group_reservoir& reservoir : group.reservoirs) {
    // A breach takes part with its own level at the waterline, and counting the sea besides would
    // give it double weight.
    if (reservoir.content->is_lek) problem.sea_pressure.reset();
    problem.volume += reservoir.data().cf_volume;
    if (group.open_naar_zee || reservoir.HighestLevel - reservoir.LowestLevel > least_play) {
      // Points into the group's own vector, so no reservoirs may be added while the problem is in
      // use.
      problem.vrij_niveau_reservoir.push_back(&reservoir);
      // NLopt refuses a start outside the bounds, and LiquidLevel may still be -1000 or 1000.
      problem.niveaus.push_back(std::clamp(reservoir.LiquidLevel, reservoir.LowestLevel, reservoir.HighestLevel));
      problem.ondergrenzen.push_back(reservoir.LowestLevel);
      problem.bovengrenzen.push_back(reservoir.HighestLevel);
    } else {
      // Its level hardly moves, but a wide tank gives or takes a real volume with that.
      problem.volume -= CF_cached_volume_at_level(*reservoir.content, group.drijfstand, reservoir.LiquidLevel).volume;
    }
  }
  return problem;
}

double CF_objective(const free_levels& problem, std::span<const double> levels, std::span<double> gradient) {
  const double spread = pressure_spread(problem, levels);
  for (std::size_t k = 0; k < gradient.size(); ++k) {
    // One level at a time is moved in a fresh copy, as moving one may also change which pressure
    // is the least.
    std::vector<double> stepped(levels.begin(), levels.end());
    stepped[k] += objective_step;
    gradient[k] = (pressure_spread(problem, stepped) - spread) / objective_step;
  }

  const flooding_trace trace = evaluation_trace();
  for (std::size_t k = 0; trace && k < levels.size(); ++k) {
    const group_reservoir& reservoir = *problem.vrij_niveau_reservoir[k];
    trace.line("NLoptA", static_cast<std::int32_t>(k + 1), levels[k], reservoir.LowestLevel, reservoir.HighestLevel,
               reservoir.data().cf_soortelijk_gewicht, pressure_of(problem, k, levels[k]));
  }
  trace.line("Nloptfunc1 ", !gradient.empty(), spread);
  return spread;
}

double CF_volume_constraint(const free_levels& problem, std::span<const double> levels, std::span<double> gradient) {
  const flooding_trace trace = evaluation_trace();
  // Starting at minus the wanted volume makes the result a surplus: 102 m³ held where 100 is
  // wanted gives 2.
  double violation = problem.group.open_naar_zee ? 0 : -problem.volume;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const CF_internal_flow_data_type& data = problem.vrij_niveau_reservoir[k]->data();
    const double term = constraint_term(problem, k, levels[k], false);
    violation += term;
    if (!gradient.empty()) {
      const double stepped = constraint_term(problem, k, levels[k], true);
      // The step has a sign, as it may go down. A volume that falls by 0.02 over a step of -0.001
      // gives 20 m³ per metre.
      gradient[k] = (stepped - term) / data.niveau_stap;
    }
    trace.line("NLopt eq", static_cast<std::int32_t>(k + 1), levels[k], data.volume_bij_niveau, data.cf_volume, term);
  }
  trace.line("Nlopt_equality ", violation, !gradient.empty());
  return violation;
}

void solve_free_levels(free_levels& problem, const flooding_trace& trace) {
  // With no free levels neither line applies, and the reservoirs stay as they are.
  if (problem.niveaus.size() == 1) solve_one_level(problem, trace);
  if (problem.niveaus.size() > 1) solve_many_levels(problem, trace);
}

void CF_copy_free_levels_back(const free_levels& problem) {
  for (std::size_t k = 0; k < problem.niveaus.size(); ++k) {
    problem.vrij_niveau_reservoir[k]->LiquidLevel = problem.niveaus[k];
  }
}

}  // namespace sombrelk
