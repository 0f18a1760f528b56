#include "stability/heeling/all_angles.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/threads/parallel_for.hpp"
#include "hull/models/current_ship.hpp"
#include "stability/curve/detail/both_sides.hpp"
#include "stability/curve/detail/dynamic_levers.hpp"
#include "stability/heeling/detail/one_angle.hpp"
#include "stability/heeling/detail/wave_scope.hpp"
#include "stability/heeling/detail/weakest_axis.hpp"
#include "stability/heeling/detail/weakest_axis_dump.hpp"
#include "stability/model/detail/developer_switches.hpp"
#include "stability/model/detail/phase_entry.hpp"

namespace sombrelk {
namespace {

using clock = std::chrono::steady_clock;

/// Less work than this is done before sleeping workers could have taken their share.
constexpr auto worth_sharing = std::chrono::microseconds(200);

void reset_angles(HYDLIB_MVO_type& model) {
  link_contents_and_angles(model);
  for (HYDLIB_resultaat_per_hoek_type& record : model.angles()) {
    record.diepgang = not_given;
    record.trim = 0;
    record.teken = record.index < model.MVO_evenwichtsindex ? -1 : 1;
    record.azimuth_resultaten = nullptr;
  }
  model.MVO_hangende_trim = false;
  model.MVO_serieel |= std::ranges::any_of(model.MVO_VO_lijst, &HYDLIB_VO_type::water_op_dek);
}

/// Without contents, preparing has all but found the upright position. Searching it again would hold the workers up.
/// Whether the upright search starts from there.
bool start_from_prepared_position(HYDLIB_MVO_type& model) {
  if (!model.MVO_VO_lijst.empty() || model.MVO_geen_evenwicht || !is_gedefinieerd(model.MVO_TRIM_BIJ_HOEK_NUL))
    return false;
  HYDLIB_resultaat_per_hoek_type& upright = model.MVO_resultaten[model.MVO_evenwichtsindex];
  upright.diepgang = model.MVO_DIEPGANG_BIJ_HOEK_NUL;
  upright.trim = model.MVO_TRIM_BIJ_HOEK_NUL;
  return true;
}

void follow_side_of_upright(HYDLIB_MVO_type& model) {
  const heel_side side = model.MVO_resultaten[1].zijde;
  for (HYDLIB_resultaat_per_hoek_type& record : model.angles()) {
    record.teken = sign_of(side);
    record.zijde = side;
  }
  // On a wave the upright ship may have tended the other way, but its curve is calculated to this side too.
  for (auto* list : {&model.MVO_resultaten_golftop, &model.MVO_resultaten_golfdal}) {
    if (list->empty()) continue;
    HYDLIB_resultaat_per_hoek_type& upright = (*list)[1];
    if (upright.zijde != side && !upright.geen_evenwicht) upright = HYDLIB_spiegel_resultaat(upright, side);
  }
}

void compute_heeled(HYDLIB_MVO_type& model, std::int32_t index) {
  const std::int32_t upright = model.MVO_evenwichtsindex;
  if (!model.MVO_zwakste_as) return HYDLIB_compute_angle(model, index);
  // About the weakest axis, an angle to port comes out of the search for its twin.
  if (index < upright) return;
  HYDLIB_compute_angle(model, index);
  HYDLIB_mirror_port_record(model, 2 * upright - index);
}

/// Calculates the angles from `first` in steps of `step`, to either end of the list.
void compute_run(HYDLIB_MVO_type& model, std::int32_t first, std::int32_t step) {
  for (std::int32_t index = first; index >= 1 && index <= model.MVO_aantal_hoeken; index += step) {
    compute_heeled(model, index);
  }
}

/// Calculates the angles from `above` upwards and from `below` downwards. Each takes its start values from its own run
/// or from an angle that was done before, and so gets the same ones here as on a single thread.
void compute_runs_in_parallel(HYDLIB_MVO_type& model, std::int32_t above, std::int32_t below) {
  const std::int32_t stride = model.MVO_zwakste_as ? model.MVO_aantal_hoeken_per_zijde : start_value_stride;
  const integ_ship ship = integ_current_ship();
  const golfgegevens_type wave = integ_get_thread_setting();
  parallel_for(2 * stride, [&](std::size_t run) {
    const ship_scope same_ship(ship);
    const wave_scope same_wave(wave);
    const auto offset = static_cast<std::int32_t>(run / 2);
    if (run % 2 == 0) {
      compute_run(model, above + offset, stride);
    } else {
      compute_run(model, below - offset, -stride);
    }
  });
}

/// Water on deck, hoppers and a ship that may hang all carry something over from one angle to the next.
bool angles_are_independent(const HYDLIB_MVO_type& model) {
  return !model.MVO_serieel && !model.MVO_heeft_afschenken && !model.MVO_hangend_bij_geen_evenwicht;
}

/// The time that the upright angle took tells whether the others are worth sharing: a heeled angle takes no less, and
/// about twice as long when the upright search started from the prepared position, which it all but had: a heeled
/// search takes two or three looks at the body, and its righting arm one more.
void compute_heeled_angles(HYDLIB_MVO_type& model, clock::duration upright_time, bool upright_was_prepared) {
  const std::int32_t upright = model.MVO_evenwichtsindex;
  if (model.MVO_aantal_hoeken == 1) return;
  const auto work_left = upright_time * (model.MVO_aantal_hoeken - 1) * (upright_was_prepared ? 2 : 1);

  if (model.MVO_parallel_toegestaan && angles_are_independent(model) && work_left >= worth_sharing) {
    compute_runs_in_parallel(model, upright + 1, upright - 1);
  } else {
    compute_run(model, upright + 1, 1);
    compute_run(model, upright - 1, -1);
  }
}

void deliver_messages(HYDLIB_MVO_type& model, const HYDLIB_error_callback& melding) {
  for (std::optional<kept_message>& kept : model.MVO_meldingen) {
    if (const auto message = std::exchange(kept, std::nullopt)) melding(message->text, message->kind);
  }
}

/// Without an upright equilibrium no other angle is calculated, and none has one either.
void fail_all_angles(HYDLIB_MVO_type& model) {
  for (HYDLIB_resultaat_per_hoek_type& record : model.angles()) {
    if (record.index == model.MVO_evenwichtsindex) continue;
    record.geen_evenwicht = true;
    record.GZ = failed_righting_arm;
    record.diepgang = failed_draught;
    record.trim = 0;
  }
}

}  // namespace

computed_MVO HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken(const prepared_MVO& prepared,
                                                                  const HYDLIB_error_callback& melding,
                                                                  angle_extras extras) {
  HYDLIB_MVO_type& model = model_phases::model_of(prepared);
  const computed_MVO computed = model_phases::reached<model_phase::computed>(model);
  reset_angles(model);
  const bool upright_was_prepared = start_from_prepared_position(model);
  const clock::time_point start = clock::now();
  HYDLIB_compute_angle(model, model.MVO_evenwichtsindex);
  const clock::duration upright_time = clock::now() - start;
  if (model.MVO_geen_evenwicht) HYDLIB_compute_angle(model, model.MVO_evenwichtsindex);
  if (model.MVO_geen_evenwicht) {
    fail_all_angles(model);
    deliver_messages(model, melding);
    return computed;
  }

  if (model.MVO_zijdenwijze != side_mode::both_sides) follow_side_of_upright(model);
  compute_heeled_angles(model, upright_time, upright_was_prepared);
  deliver_messages(model, melding);
  if (model.MVO_zwakste_as) {
    finish_weakest_axis_upright(model);
    if (weakest_axis_dump_switch) HYDLIB_write_weakest_axis_dump(model);
  }
  if (extras == angle_extras::dynamic_levers && model.MVO_aantal_hoeken > 1) compute_dynamic_levers(computed);
  return computed;
}

}  // namespace sombrelk
