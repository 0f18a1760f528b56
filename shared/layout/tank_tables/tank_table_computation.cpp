/*
 * Builds, for a compartment at a given trim and heel, a table that gives volume, centroid and
 * waterplane inertias at a rising series of levels. compute_tank_tables picks the compartments and
 * prepares their bodies on the calling thread, parallel_for then integrates them, and the finished
 * tables move into the compartments after the loop. contents_function and contents_section turn a
 * compartment view into functions of a water surface; they also serve callers that need one level
 * without a table. Both keep a reference to the view, so it must outlive them.
 */
#include "layout/tank_tables/detail/tank_table_computation.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>

#include "base/text/translation.hpp"
#include "base/threads/parallel_for.hpp"
#include "base/user_port.hpp"
#include "hull/models/current_ship.hpp"
#include "hull/models/integration.hpp"
#include "hull/models/surface_section.hpp"
#include "layout/compartments/detail/stability_views.hpp"
#include "layout/planes/detail/change_stamps.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// At most this many steps between the lowest and the highest level: a deeper compartment gets a larger step.
constexpr double maximum_level_steps = 10000;
/// Levels this close are one (m); also the margin by which a level may pass the geometry.
constexpr double level_tolerance = 0.0001;
/// Lines beyond the geometry on either side, before the extra lines at the lowest and highest level are added.
constexpr int margin_lines = 3;
/// A volume below this (m³) is an empty tank.
constexpr double empty_volume = 0.0001;
/// Heel angles whose magnitude is no more than this (degrees) give no heeled table.
constexpr double upright_heel = 0.01;
// Start value of the minima and, negated, of the maxima; it must stay far beyond any real
// coordinate, because found() takes a value near it for "no point seen".
constexpr double no_geometry = 1e10;
/// More compartments than this get a progress window.
constexpr std::size_t progress_from_compartments = 2;

/// The level at which the surface of this trim and heel passes through `p`.
double level_through(const vector_type0& p, double trim, double heel) {
  // The surface is a plane, so its level is the point's z less what trim and heel add there; sin /
  // cos is the tangent of the heel. Upright with trim 2, a point at x = length and z = 5 gives 5 -
  // 0.5 * 2 = 4.
  const heel_rotation rotation(heel);
  const double length = integ_reference_length();
  // Without a reference length the trim cannot be spread over the ship, so it is left out instead
  // of dividing by zero.
  const double along = length != 0 ? p.x / length - 0.5 : 0;
  return p.z - along * trim - p.y * rotation.sin / rotation.cos;
}

// The bounds start inverted, so the first point visited sets both ends. Levels are measured for
// one trim and heel, whereas the z, aft and forward bounds are plain coordinates.
struct geometry_range {
  double lowest_level = no_geometry;
  double highest_level = -no_geometry;
  double lowest_z = no_geometry;
  double highest_z = -no_geometry;
  double aft = no_geometry;
  double forward = -no_geometry;

  bool found() const { return lowest_level < no_geometry * 0.9; }
};

// Takes in the points of each subcompartment that has an integration model, without regard to its
// sign, so a deducted part can widen the range too.
geometry_range range_of(const compartment_view& view, double trim, double heel) {
  geometry_range range;
  for (const subcompartment_view& part : view.subcompartments) {
    if (!part.integration_model) continue;
    integ_visit_parts_default(part.integration_model, [&](const vector_type0& p) {
      const double level = level_through(p, trim, heel);
      range.lowest_level = std::min(range.lowest_level, level);
      range.highest_level = std::max(range.highest_level, level);
      range.lowest_z = std::min(range.lowest_z, p.z);
      range.highest_z = std::max(range.highest_z, p.z);
      range.aft = std::min(range.aft, p.x);
      range.forward = std::max(range.forward, p.x);
    });
  }
  return range;
}

double density_of(const CP_compartment_class& compartment) {
  return compartment.design_density.facultative_bool ? compartment.design_density.real_value : 1.0;
}

// Gives rising levels: the exact bottom, the whole multiples of the step in between, and the exact
// top. A range of 0.13 to 0.52 with step 0.1 gives 0.13, 0.2, 0.3, 0.4, 0.5 and 0.52.
std::vector<double> table_levels(const geometry_range& range, double step) {
  std::vector<double> levels;
  // Comparing with the last level alone is enough to drop duplicates, because the candidates come
  // in rising order.
  const auto take = [&](double level) {
    if (level < range.lowest_level - level_tolerance || level > range.highest_level + level_tolerance) return;
    if (!levels.empty() && std::abs(level - levels.back()) <= level_tolerance) return;
    levels.push_back(level);
  };
  take(range.lowest_level);
  // lround may round inward, past the first multiple that is needed; the margin makes up for that,
  // and take refuses the surplus. For 0.13 and step 0.1 this starts at 1 - 3 = -2.
  const auto first = static_cast<long long>(std::lround(range.lowest_level / step)) - margin_lines;
  const auto last = static_cast<long long>(std::lround(range.highest_level / step)) + margin_lines;
  for (long long k = first; k <= last; ++k) take(static_cast<double>(k) * step);
  take(range.highest_level);
  return levels;
}

std::unique_ptr<CP_tanktabel_type> compute_table(const compartment_view& view, double density, double trim, double heel,
                                                 double step) {
  geometry_range range = range_of(view, trim, heel);
  if (range.found()) {
    // Keeps the number of lines bounded: 25 m at a step of 0.001 would need 25000 steps, so the
    // step becomes 25 / 10000 = 0.0025.
    if (std::lround((range.highest_level - range.lowest_level) / step) > maximum_level_steps)
      step = (range.highest_level - range.lowest_level) / maximum_level_steps;
  } else {
    // A compartment without geometry still gets a table, from level 0 to one step, instead of
    // bounds of ±1e10.
    range.lowest_level = range.lowest_z = range.aft = 0;
    range.highest_level = range.highest_z = range.forward = step;
  }
  const std::vector<double> levels = table_levels(range, step);
  auto table = std::make_unique<CP_tanktabel_type>(static_cast<std::int32_t>(levels.size()));
  table->time = next_change_stamp();
  // The step stored is the one really used, which may be larger than the step asked for.
  table->floats = {static_cast<float>(trim), static_cast<float>(heel), static_cast<float>(step),
                   static_cast<float>(range.aft), static_cast<float>(range.forward)};
  // The maxima start at the same -1 that marks the outer lines, so any inertia of zero or more
  // replaces it.
  table->maximum_c6 = table->maximum_c7 = -1.0F;
  const volume_function contents = contents_function(view, density);
  const section_function section = contents_section(view);
  const std::size_t n = levels.size();
  for (std::size_t i = 0; i < n; ++i) {
    const water_surface surface{levels[i], trim, heel};
    const small_heel_properties at = integ_small_heel_properties(surface, contents, section);
    CP_tanktabel_element& line = table->lines[i];
    line.c(1) = static_cast<float>(levels[i]);
    line.c(2) = static_cast<float>(i == 0 ? 0 : at.volume);
    // A centroid is a moment divided by a volume and means nothing when the volume is almost zero.
    // The centre of the waterplane at this level takes its place, so the columns start smoothly.
    if (std::abs(at.volume) <= empty_volume || i == 0) {
      line.c(3) = static_cast<float>(at.waterplane_longitudinal);
      line.c(4) = static_cast<float>(at.waterplane_transverse);
      line.c(5) = static_cast<float>(levels[i]);
    } else {
      line.c(3) = static_cast<float>(at.longitudinal);
      line.c(4) = static_cast<float>(at.transverse);
      line.c(5) = static_cast<float>(at.vertical);
    }
    line.flag = false;
    // The outer lines get no inertia. The -1 keeps them out of the maxima and tells the closing
    // loop to set both columns to zero.
    if (i == 0 || i + 1 == n) {
      line.c(6) = -1.0F;
      continue;
    }
    line.c(6) = static_cast<float>(at.transverse_inertia);
    line.c(7) = static_cast<float>(at.longitudinal_inertia);
    table->maximum_c6 = std::max(table->maximum_c6, line.c(6));
    table->maximum_c7 = std::max(table->maximum_c7, line.c(7));
  }
  table->number_of_lines = static_cast<std::int32_t>(n);
  const bool every_line_the_largest = Ruvoinstellingen.compartiment.tanktabellen_met_maximum_vrij_vloeistof;
  // This needs the final maxima and so cannot be part of the loop above. With inner inertias 40,
  // 55 and 50 the setting makes all three 55, while the outer lines become 0. The two columns have
  // their own maxima, which may come from different lines.
  for (CP_tanktabel_element& line : table->lines) {
    if (line.c(6) < 0) {
      line.c(6) = line.c(7) = 0;
    } else if (every_line_the_largest) {
      line.c(6) = table->maximum_c6;
      line.c(7) = table->maximum_c7;
    }
  }
  return table;
}

/// The heel angles of the tables: upright, then each angle of the settings that is not upright, to port and to
/// starboard.
std::vector<double> table_heels(const tank_table_settings_entry& settings) {
  std::vector<double> heels{0};
  if (!settings.heeled_tables) return heels;
  const hellingshoeken_type& angles = Ruvoinstellingen.hellingshoeken;
  const auto count = std::clamp(angles.aantal_hoeken, 0, static_cast<std::int32_t>(angles.hoeken.size()));
  for (std::int32_t i = 1; i <= count; ++i) {
    // The sign in the settings is dropped: angles 5 and 10 give 0, -5, 5, -10, 10. Duplicates are
    // kept.
    const double angle = std::abs(angles.hoeken[i]);
    if (angle <= upright_heel) continue;
    heels.push_back(-angle);
    heels.push_back(angle);
  }
  return heels;
}

/// The step between the levels of the tables, of the two that the settings give, as the program's settings choose.
double level_step(const tank_table_settings_entry& settings) {
  return Ruvoinstellingen.compartiment.use_second_level_step ? settings.second_step : settings.first_step;
}

/// One compartment's work, prepared on the calling thread: its bodies and its settings.
struct compartment_job {
  CP_compartment_class* compartment = nullptr;
  compartment_view view;
  tank_table_settings_entry settings;
  // Filled by the task that owns this job, and handed to the compartment only after the loop.
  std::vector<std::unique_ptr<CP_tanktabel_type>> tables;
};

/// On the calling thread the windows are kept alive between the trims.
void compute_job(compartment_job& job, bool on_calling_thread) {
  const double density = density_of(*job.compartment);
  // At least one trim is computed, even when the settings give none. Trims are counted from 1.
  const std::int32_t trims = std::clamp(job.settings.number_of_trims, 1, maximum_table_trims);
  // Heel is the outer loop, so the upright tables come first. With 3 trims, the second trim of the
  // third heel is at index 2 * 3 + 1 = 7.
  for (const double heel : table_heels(job.settings))
    for (std::int32_t t = 1; t <= trims; ++t) {
      if (on_calling_thread) Y_process_pending_messages();
      job.tables.push_back(compute_table(job.view, density, job.settings.trims[t], heel, level_step(job.settings)));
    }
}

}  // namespace

// Sums moments over the parts, which can be added where centroids cannot, and weighs the total at
// the end. The sign lets a part be deducted, and the permeability scales its share.
volume_function contents_function(const compartment_view& view, double density) {
  return [&view, density](const water_surface& surface) {
    volume_moments sums;
    for (const subcompartment_view& part : view.subcompartments) {
      if (!part.integration_model) continue;
      integ_sum_part_properties(part.integration_model, part.sign * part.permeability_for_tank_volume, surface, sums);
    }
    return weighed(sums, density);
  };
}

// Uses the same weights as contents_function; change them together, or surface and volume no
// longer belong to the same contents.
section_function contents_section(const compartment_view& view) {
  return [&view](const water_surface& surface) {
    section_moments sums;
    for (const subcompartment_view& part : view.subcompartments) {
      if (!part.integration_model) continue;
      sums += part.sign * part.permeability_for_tank_volume * integ_surface_section(part.integration_model, surface);
    }
    return sums;
  };
}

small_heel_properties compartment_contents_at(CP_compartment_class& compartment, const water_surface& surface) {
  // The view needs a name here, because both functions refer to it while the properties are
  // integrated.
  const compartment_view view = CP_compartment_view(compartment);
  return integ_small_heel_properties(surface, contents_function(view, density_of(compartment)), contents_section(view));
}

// Returns whether there was a table to compute. recompute_all only lifts the condition that a
// compartment is selected; one whose tables are not outdated is skipped either way.
bool compute_tank_tables(bool recompute_all) {
  std::vector<compartment_job> jobs;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    const bool wanted = compartment.selected_for_output_and_calculations || recompute_all;
    if (!wanted || compartment.subcompartments.empty()) return;
    if (!tank_tables_outdated(tank_table_settings_list, compartment)) return;
    compartment_job& job = jobs.emplace_back();
    job.compartment = &compartment;
    job.settings = compartment_table_settings(tank_table_settings_list, compartment);
    // The bodies are brought up to date here, on one thread: the workers only integrate them.
    job.view = CP_compartment_view(compartment);
  });
  // Taken once on the calling thread, so that the scope opened in each task gives all of them the
  // same ship.
  const integ_ship ship = integ_current_ship();
  std::optional<progress_window> progress;
  if (jobs.size() > progress_from_compartments)
    progress.emplace(translate("Compute tank tables"), static_cast<int>(jobs.size()));
  const std::thread::id caller = std::this_thread::get_id();
  // A task writes only to its own job and the list does not grow during the loop, so the jobs need
  // no lock.
  parallel_for(jobs.size(), [&](std::size_t i) {
    const ship_scope scope(ship);
    if (progress) progress->step();
    compute_job(jobs[i], std::this_thread::get_id() == caller);
  });
  for (compartment_job& job : jobs) job.compartment->extras().tank_tables = std::move(job.tables);
  return !jobs.empty();
}

}  // namespace sombrelk
