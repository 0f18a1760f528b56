#include "stability/curve/resting_heel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "base/threads/parallel_for.hpp"
#include "base/threads/processors.hpp"
#include "hull/models/current_ship.hpp"
#include "stability/curve/detail/both_sides.hpp"
#include "stability/curve/position_at_heel.hpp"
#include "stability/curve/static_heel.hpp"
#include "stability/heeling/detail/equilibrium_at_angle.hpp"
#include "stability/heeling/detail/wave_scope.hpp"
#include "stability/model/detail/phase_entry.hpp"

namespace sombrelk {
namespace {

using result = HYDLIB_resultaat_per_hoek_type;

/// Metres of upright arm within which a ship is balanced, and its arms just off the upright tell where it goes.
constexpr double balanced_arm = 0.00001;
/// Degrees to either side at which a balanced ship is tried.
constexpr double smallest_heel = 0.01;
/// Degrees. Arms that could hide a crossing between them are calculated no further apart than this.
constexpr double finest_spacing = 0.25;
/// Trial angles never come nearer to an arm that is known than this share of the tolerance.
constexpr double nearest_trial = 0.25;
/// Tolerances over which an arm that crosses nought is as good as straight.
constexpr double straight_over = 4;
/// A guard against a search that does not end; far more than any crossing needs.
constexpr int most_trials = 200;
/// The place of a trial angle in the contents' details and the messages: beyond every angle of a list.
constexpr std::int32_t trial_place = max_heel_angles + 1;
/// That of a trial calculated ahead, beside another.
constexpr std::int32_t ahead_place = trial_place + 1;

/// An arm of the curve: of the list, or calculated here.
struct sample {
  double heel;    ///< degrees, starboard positive
  double arm;     ///< metres; positive turns the ship to port
  result record;  ///< in the signs of `HYDLIB_resultaat_in_lijst`
  bool exact;     ///< calculated on its own side, and not mirrored from the other
  bool failed;
  int trial;     ///< the number of the trial that calculated it; 0 for an angle of the list
  bool closing;  ///< a trial that closes in on a crossing that is known to be there
};

bool has_failed(const result& record) {
  return record.geen_evenwicht || !std::isfinite(record.GZ) || !std::isfinite(record.diepgang) ||
         !std::isfinite(record.trim);
}

/// Whether an arm at one heel can be calculated without the angles before it.
bool has_independent_angles(const HYDLIB_MVO_type& model) {
  return !model.MVO_zwakste_as && !model.MVO_CF_actief && !model.MVO_serieel && !model.MVO_heeft_afschenken &&
         !model.MVO_hangend_bij_geen_evenwicht &&
         std::ranges::none_of(model.MVO_VO_lijst, &HYDLIB_VO_type::water_op_dek);
}

class resting_search {
 public:
  explicit resting_search(const computed_MVO& computed)
      : computed_(computed), model_(model_phases::model_of(computed)) {
    const HYDLIB_MVO_type& model = model_;
    make_room_for_trials();
    constexpr std::int32_t usual_trials = 16;
    samples_.reserve(model.MVO_aantal_hoeken_beide_zijden + usual_trials);
    for (std::int32_t place = 1; place <= model.MVO_aantal_hoeken_beide_zijden; ++place) {
      const result record = HYDLIB_resultaat_in_lijst(model, place);
      const bool exact = model.MVO_zijdenwijze == side_mode::both_sides || record.hoek == 0 ||
                         (record.hoek > 0) == (model.MVO_resultaten[1].zijde == heel_side::starboard);
      samples_.push_back({record.hoek, record.GZ, record, exact, has_failed(record), 0, false});
    }
    find_upright();
  }

  std::optional<double> run() {
    const sample* upright = at_heel(0);
    if (!upright || upright->failed) return std::nullopt;
    const double upright_arm = upright->arm;
    if (std::abs(upright_arm) <= balanced_arm) {
      const std::optional<sample> to_starboard = calculate(smallest_heel);
      const std::optional<sample> to_port = calculate(-smallest_heel);
      if (!to_starboard || !to_port) return std::nullopt;
      const bool stable = to_starboard->arm > 0 && to_port->arm < 0;
      if (stable && rests_upright(upright_arm, to_port->arm, to_starboard->arm)) return settle_upright();
      direction_ = stable ? (upright_arm < 0 ? 1 : -1) : (to_starboard->arm > 0 ? -1 : 1);
    } else {
      direction_ = upright_arm > 0 ? -1 : 1;
    }
    take_first_guess();
    for (int trials = 0; trials < most_trials; ++trials) {
      const step next = next_step();
      if (next.kind == step_kind::capsized) return std::nullopt;
      if (next.kind == step_kind::found) return settle_at(next.at);
      if (!take_step(next)) return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  enum class step_kind { calculate, found, capsized };
  struct step {
    step_kind kind;
    double at = 0;  ///< the heel to calculate or at which the ship rests, counted in the direction of roll
    bool closing = false;
  };

  /// A trial calculated before its turn came.
  struct trial_ahead {
    double at;      ///< counted in the direction of roll
    sample start;   ///< the one that it started from
    result record;  ///< as `calculate` would have found it
  };

  void make_room_for_trials() {
    if (model_.MVO_meldingen.size() <= ahead_place) model_.MVO_meldingen.resize(ahead_place + 1);
    for (HYDLIB_VO_type& content : model_.MVO_VO_lijst) {
      if (content.perhoek_details.size() <= trial_place) content.perhoek_details.resize(trial_place + 1);
    }
  }

  /// Where the crossing near the upright lies, by the three arms around it.
  static bool rests_upright(double upright_arm, double port_arm, double starboard_arm) {
    const double slope = (starboard_arm - port_arm) / (2 * smallest_heel);
    return std::abs(upright_arm / slope) < resting_heel_tolerance;
  }

  /// The crossing that the curve through the arms of the list shows, to be tried first.
  void take_first_guess() {
    const static_heel read = HYDLIB_find_equilibrium_heel_and_trim(computed_, static_heel_parts::heels_only);
    for (const float heel : {read.hoek, read.hoek_stuurboord, read.hoek_bakboord}) {
      if (heel != equilibrium_not_found && direction_ * heel > 0) {
        guess_ = direction_ * heel;
        return;
      }
    }
  }

  /// The arm at `heel` degrees to starboard: calculated if it is not known, or known only as a mirror image.
  std::optional<sample> calculate(double heel, bool closing = false) {
    const float angle = static_cast<float>(heel);
    return keep(angle, solve(angle, nearest(angle), trial_place), closing);
  }

  /// The record of a trial at `angle` degrees to starboard, from the position of `start`, in the place `place` of the
  /// messages, which it does not keep. It changes nothing else of the model, unless that has contents.
  result solve(float angle, const sample& start, std::int32_t place) {
    result record;
    record.index = place;
    record.teken = angle < 0 ? -1 : 1;
    record.zijde = angle < 0 ? heel_side::port : heel_side::starboard;
    record.diepgang = start.record.diepgang;
    record.trim = start.record.trim;
    zoek_evenwicht_op_hoek(model_, std::abs(angle), /*is_equilibrium_record=*/false, record);
    model_.MVO_meldingen[place].reset();
    if (record.teken < 0) record = HYDLIB_spiegel_resultaat(record, heel_side::port);
    record.index = trial_place;
    return record;
  }

  /// Adds the trial's sample in its place among the others.
  std::optional<sample> keep(float angle, const result& record, bool closing) {
    const sample found{angle, record.GZ, record, true, has_failed(record), ++trials_, closing};
    const auto place = std::ranges::lower_bound(samples_, found.heel, {}, &sample::heel);
    const auto stored =
        place != samples_.end() && place->heel == found.heel ? (*place = found, place) : samples_.insert(place, found);
    find_upright();
    if (stored->failed) return std::nullopt;
    return *stored;
  }

  /// Calculates the trial of `next`. A check for a crossing between two arms is mostly followed by the first trial in
  /// the crossing beyond them, which needs nothing of the check: that one is then calculated beside it, and kept for
  /// when its turn comes. It is used only if it would be calculated in the very same way then.
  bool take_step(const step& next) {
    std::optional<trial_ahead> ahead = std::exchange(ahead_, std::nullopt);
    if (ahead && next.closing && next.at == ahead->at) {
      const auto angle = static_cast<float>(direction_ * ahead->at);
      if (is_same_start(nearest(angle), ahead->start)) return keep(angle, ahead->record, true).has_value();
    }
    if (next.closing || !may_calculate_ahead()) return calculate(direction_ * next.at, next.closing).has_value();
    const std::optional<double> after = trial_after_check(next.at);
    if (!after) return calculate(direction_ * next.at, next.closing).has_value();

    const auto check = static_cast<float>(direction_ * next.at);
    const auto beyond = static_cast<float>(direction_ * *after);
    const sample from_check = nearest(check);
    ahead.emplace(trial_ahead{*after, nearest(beyond), {}});
    result checked;
    const integ_ship ship = integ_current_ship();
    const golfgegevens_type wave = integ_get_thread_setting();
    parallel_for(2, [&](std::size_t which) {
      const ship_scope same_ship(ship);
      const wave_scope same_wave(wave);
      if (which == 0) {
        checked = solve(check, from_check, trial_place);
      } else {
        ahead->record = solve(beyond, ahead->start, ahead_place);
      }
    });
    ahead_ = std::move(ahead);
    return keep(check, checked, false).has_value();
  }

  /// Only where a trial changes nothing that another needs, and where a worker is awake to take it: for a body so
  /// small that its angles were not shared, the pool has gone to sleep, and the trial is over before it wakes.
  bool may_calculate_ahead() const {
    return model_.MVO_parallel_toegestaan && model_.MVO_VO_lijst.empty() && worker_thread_limit() > 1 &&
           parallelism_available() && parallel_helper_awake();
  }

  static bool is_same_start(const sample& a, const sample& b) {
    return a.heel == b.heel && a.record.diepgang == b.record.diepgang && a.record.trim == b.record.trim;
  }

  /// The trial that follows a check at `check` degrees from the upright, when the check shows neither a crossing nor
  /// room for one: the guess, in a crossing of the next two arms beyond the check. Nothing when there is none such.
  std::optional<double> trial_after_check(double check) const {
    if (!guess_) return std::nullopt;
    for (std::ptrdiff_t k = exists(-1) ? -1 : 0; exists(k + 2); ++k) {
      if (!(heel_of(k) < check && check < heel_of(k + 1))) continue;
      const sample& outer = sample_of(k + 2);
      const double from = heel_of(k + 1), to = heel_of(k + 2);
      const bool crossing = arm_of(k + 1) <= 0 && arm_of(k + 2) > 0;
      if (sample_of(k + 1).closing || outer.closing || !outer.exact || outer.failed || !crossing ||
          to - from <= straight_over * resting_heel_tolerance || !(*guess_ > from && *guess_ < to))
        return std::nullopt;
      const double margin = nearest_trial * resting_heel_tolerance;
      return std::clamp(*guess_, from + margin, to - margin);
    }
    return std::nullopt;
  }

  const sample& nearest(double heel) const {
    return *std::ranges::min_element(samples_, {}, [&](const sample& known) {
      return known.failed ? std::numeric_limits<double>::infinity() : std::abs(known.heel - heel);
    });
  }

  const sample* at_heel(double heel) const {
    const auto found = std::ranges::find(samples_, heel, &sample::heel);
    return found == samples_.end() ? nullptr : &*found;
  }

  /// The samples counted from the upright in the direction of roll: 0 is the upright, -1 the first on the other side.
  std::ptrdiff_t place_of(std::ptrdiff_t from_upright) const { return upright_ + direction_ * from_upright; }
  void find_upright() { upright_ = std::ranges::find(samples_, 0.0, &sample::heel) - samples_.begin(); }
  bool exists(std::ptrdiff_t from_upright) const {
    const std::ptrdiff_t place = place_of(from_upright);
    return place >= 0 && place < std::ssize(samples_);
  }
  double heel_of(std::ptrdiff_t from_upright) const { return direction_ * samples_[place_of(from_upright)].heel; }
  double arm_of(std::ptrdiff_t from_upright) const { return direction_ * samples_[place_of(from_upright)].arm; }
  const sample& sample_of(std::ptrdiff_t from_upright) const { return samples_[place_of(from_upright)]; }

  /// Walks out from the upright to the first pair of arms that holds a crossing or could hide one. The trials that
  /// close in on a crossing are left out of that walk, since their arms are small by design.
  step next_step() {
    std::vector<std::ptrdiff_t> frame;
    for (std::ptrdiff_t k = exists(-1) ? -1 : 0; exists(k); ++k) {
      if (!sample_of(k).closing) frame.push_back(k);
    }
    for (std::size_t i = frame[0] < 0 ? 1 : 0; i + 1 < frame.size(); ++i) {
      const std::ptrdiff_t k = frame[i], next = frame[i + 1];
      const sample& outer = sample_of(next);
      if (!outer.exact) return {step_kind::calculate, heel_of(next)};
      if (outer.failed) return {step_kind::capsized};
      if (arm_of(k) <= 0 && arm_of(next) > 0) return close_in(k, next);
      if (arm_of(k) <= 0 && heel_of(next) - heel_of(k) > finest_spacing && may_hide_crossing(frame, i)) {
        return {step_kind::calculate, (heel_of(k) + heel_of(next)) / 2};
      }
    }
    return {step_kind::capsized};
  }

  /// The next step in the crossing between places `from` and `to`.
  step close_in(std::ptrdiff_t from, std::ptrdiff_t to) {
    for (std::ptrdiff_t k = from; k < to; ++k) {
      if (!(arm_of(k) <= 0 && arm_of(k + 1) > 0)) continue;
      const double from = heel_of(k), to = heel_of(k + 1);
      const double nearer = std::abs(arm_of(k)) < std::abs(arm_of(k + 1)) ? from : to;
      // Over a few tolerances the curve is straight, and its chord tells how far the nearer end lies from nought.
      const double crossing = from - arm_of(k) * (to - from) / (arm_of(k + 1) - arm_of(k));
      if (to - from <= resting_heel_tolerance || (to - from <= straight_over * resting_heel_tolerance &&
                                                  std::abs(crossing - nearer) <= resting_heel_tolerance / 2)) {
        return {step_kind::found, nearer};
      }
      return {step_kind::calculate, trial_between(k), true};
    }
    return {step_kind::capsized};  // not reached: the arms at the ends have opposite signs
  }

  /// Whether the arms between places `frame[i]` and `frame[i + 1]`, where both heel the ship on, could rise above
  /// nought: where the arm is small against the change of the arms around it, so that a rise as steep as any of theirs
  /// could get there and back within the interval.
  bool may_hide_crossing(const std::vector<std::ptrdiff_t>& frame, std::size_t i) const {
    const auto slope = [&](std::size_t from) {
      if (from >= frame.size() || from + 1 >= frame.size()) return 0.0;
      const std::ptrdiff_t a = frame[from], b = frame[from + 1];
      return std::abs((arm_of(b) - arm_of(a)) / (heel_of(b) - heel_of(a)));
    };
    const double steepest = std::max({i > 0 ? slope(i - 1) : 0.0, slope(i), slope(i + 1)});
    const double width = heel_of(frame[i + 1]) - heel_of(frame[i]);
    return std::max(arm_of(frame[i]), arm_of(frame[i + 1])) + steepest * width / 2 > 0;
  }

  /// The next heel to try in the crossing between places `k` and `k + 1`: the guess, or where the line through the
  /// last two trials crosses, a little beyond so that the crossing is closed from both sides. Halving where that
  /// closes in slowly.
  double trial_between(std::ptrdiff_t k) {
    const double from = heel_of(k), to = heel_of(k + 1);
    const double margin = nearest_trial * resting_heel_tolerance;
    const auto within = [&](double heel) { return std::clamp(heel, from + margin, to - margin); };
    if (guess_ && *guess_ > from && *guess_ < to) return within(*std::exchange(guess_, std::nullopt));
    guess_.reset();

    widths_.push_back(to - from);
    const bool slow = widths_.size() >= 3 && widths_.back() > widths_[widths_.size() - 3] / 2;
    const auto [last, before] = last_two_trials();
    const auto crossing = [](double x1, double y1, double x2, double y2) {
      return y1 == y2 ? std::numeric_limits<double>::quiet_NaN() : x1 - y1 * (x2 - x1) / (y2 - y1);
    };
    double estimate = before ? crossing(direction_ * before->heel, direction_ * before->arm, direction_ * last->heel,
                                        direction_ * last->arm)
                             : std::numeric_limits<double>::quiet_NaN();
    if (!(estimate > from && estimate < to)) estimate = crossing(from, arm_of(k), to, arm_of(k + 1));
    if (slow || !(estimate > from && estimate < to)) return (from + to) / 2;
    // Past the estimate, away from the end that the last trial moved.
    const double beyond = resting_heel_tolerance / 2;
    if (last && direction_ * last->heel == from) estimate += beyond;
    if (last && direction_ * last->heel == to) estimate -= beyond;
    return within(estimate);
  }

  /// The latest trial, and the one before it.
  std::pair<const sample*, const sample*> last_two_trials() const {
    const sample* last = nullptr;
    const sample* before = nullptr;
    for (const sample& known : samples_) {
      if (known.trial == trials_) last = &known;
      if (known.trial == trials_ - 1 && known.trial > 0) before = &known;
    }
    if (!last) before = nullptr;
    return {last, before};
  }

  std::optional<double> settle_upright() {
    HYDLIB_set_floating_position_at_heel(computed_, 0);
    return 0.0;
  }

  std::optional<double> settle_at(double from_upright) {
    const double heel = direction_ * from_upright;
    if (heel == 0) return settle_upright();
    std::optional<sample> found = *at_heel(heel);
    // The contents' details of the trial place belong to the last trial only.
    if (!model_.MVO_VO_lijst.empty() && found->trial != trials_) found = calculate(heel);
    if (!found) return std::nullopt;
    set_floating_position_from_record(computed_, found->record);
    return heel;
  }

  computed_MVO computed_;
  HYDLIB_MVO_type& model_;
  std::vector<sample> samples_;
  std::ptrdiff_t upright_ = 0;  ///< the place of the upright sample
  int direction_ = 1;           ///< +1 when the ship rolls to starboard
  std::optional<double> guess_;
  int trials_ = 0;
  std::vector<double> widths_;  ///< of the crossing, at each trial in it
  std::optional<trial_ahead> ahead_;
};

}  // namespace

std::optional<double> settle_at_resting_heel(const computed_MVO& computed) {
  const HYDLIB_MVO_type& model = computed.model();
  if (model.MVO_geen_evenwicht || model.MVO_aantal_hoeken_beide_zijden < 3) return std::nullopt;
  if (!has_independent_angles(model)) {
    const float heel = HYDLIB_find_equilibrium_heel_and_trim(computed, static_heel_parts::heels_only).hoek;
    if (heel == equilibrium_not_found) return std::nullopt;
    HYDLIB_set_floating_position_at_heel(computed, heel);
    return heel;
  }
  return resting_search(computed).run();
}

}  // namespace sombrelk
