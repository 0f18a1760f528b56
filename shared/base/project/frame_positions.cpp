/*
 * Converts between frame numbers and longitudinal positions in metres, and between both and text.
 * Each conversion builds a frame_scale from the refreshed settings, so a changed spacing takes
 * effect at the next call. Results carry a flag that is false when no frame spacing is in use; the
 * scale then falls back to one metre per frame from zero.
 */
#include "base/project/frame_positions.hpp"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "base/messages/small_dialogs.hpp"
#include "base/numbers/arithmetic.hpp"
#include "base/program/external_variables.hpp"
#include "base/settings_view.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

constexpr double millimetres_per_metre = 1000;
constexpr double position_tolerance = 0.0002;  // metres: a frame this near counts as lying at the position
constexpr double least_spacing = 1e-6;         // metres: frames closer together cannot be told apart

bool is_in_use(const frame_spacing_view& spacing) {
  // Changes divide the ship into one stretch more than their number, so there must be more
  // spacings than changes. The constructor's indexing relies on this.
  return spacing.present && spacing.in_use && spacing.spacings.size() > spacing.change_frames.size();
}

/// The positions of the frames: a line that bends at each change of the spacing.
class frame_scale {
 public:
  /// The scale of the current ship.
  frame_scale() {
    current_settings_view().refresh();
    const auto ship = current_settings_view().frame_spacing();
    if (!is_in_use(ship)) return;
    changes_ = ship.change_frames;
    // The first change, or frame 0 without changes, is provisionally put at position 0; the shift
    // below corrects that.
    stretches_ = {{changes_.empty() ? 0 : changes_.front(), 0, ship.spacings.front()}};
    for (std::size_t i = 0; i < changes_.size(); ++i)
      stretches_.push_back({changes_[i], stretches_.back().position_of(changes_[i]), ship.spacings[i + 1]});
    // With a change at frame 10, spacings 0.5 and 0.8 and frame 0 at position 0, position_of(0)
    // first gives -5. The shift of 5 puts frame 10 at 5 and frame 12 at 6.6.
    const double shift = ship.frame_zero_position - position_of(0);
    for (auto& each : stretches_) each.position += shift;
    applied = true;
  }

  // A frame exactly on a change uses the stretch before it; the next one starts at the same
  // position, so the line has no jump.
  double position_of(double frame) const {
    std::size_t index = 0;
    while (index < changes_.size() && changes_[index] < frame) ++index;
    return stretches_[index].position_of(frame);
  }

  /// Every stretch proposes a frame and the nearest wins, which needs no faith in the order of the changes.
  double frame_at(double x) const {
    double best = 0;
    for (const auto& each : stretches_) {
      // Such a stretch would make the division blow up. If all are skipped, the answer is frame 0.
      if (std::abs(each.spacing) <= least_spacing) continue;
      const double frame = each.frame + (x - each.position) / each.spacing;
      // In the scale with the change at 10, x = 6.6 makes the first stretch propose 13.2, which
      // really lies at 7.56, and the second 12, which fits. On a tie the earlier candidate stays.
      if (!(miss(best, x) <= miss(frame, x))) best = frame;
    }
    return best;
  }

  double miss(double frame, double x) const { return std::abs(position_of(frame) - x); }

  bool applied = false;

 private:
  /// Equal spacing, through one known frame.
  struct stretch {
    double frame;
    double position;
    double spacing;

    double position_of(double other_frame) const { return position + (other_frame - frame) * spacing; }
  };

  std::vector<double> changes_;
  std::vector<stretch> stretches_ = {{0, 0, 1}};  ///< the one aft of each change, and the foremost
};

}  // namespace

bool frame_spacing_in_use() { return is_in_use(current_settings_view().frame_spacing()); }

frame_conversion<double> frame_number_to_position(double frame) {
  const frame_scale scale;
  return {scale.position_of(frame), scale.applied};
}

frame_conversion<double> position_to_frame_number(double x) {
  const frame_scale scale;
  const double frame = scale.frame_at(x);
  // The nearest frame is returned in either case; the flag tells whether it really lies at x.
  return {frame, scale.applied && scale.miss(frame, x) < position_tolerance};
}

frame_conversion<frame_and_offset> position_to_frame_and_offset(double x) {
  const frame_scale scale;
  const std::int32_t frame = round_half_away_to_int(scale.frame_at(x));
  // The offset is in whole millimetres from the rounded frame: 6.7 in the scale above gives frame
  // 12 and 100.
  return {{frame, std::round((x - scale.position_of(frame)) * millimetres_per_metre)}, scale.applied};
}

frame_conversion<std::string> position_text(double x) {
  const auto [place, ok] = position_to_frame_and_offset(x);
  if (!ok) return {format_fixed(x, 4, 3) + " m", false};
  const std::int32_t offset = round_half_away_to_int(place.offset);
  // The format always writes the sign, as in "12+100mm", and a zero offset leaves the bare frame
  // number.
  return {offset == 0 ? std::to_string(place.frame) : fmt::format("{}{:+}mm", place.frame, offset), true};
}

frame_conversion<double> frame_text_to_position(std::string_view text) {
  text = strip_text(text);
  const auto sign = text.find_last_of("+-");
  // A sign in front belongs to the number itself and one at the end has no offset behind it, so
  // "-3" is read as a plain frame.
  if (sign == text.npos || sign == 0 || sign == text.size() - 1) return frame_number_to_position(text_to_real(text));
  auto position = frame_number_to_position(text_to_real(text.substr(0, sign)));
  // The part behind the frame keeps its sign, so "12-100" lies 0.1 m before frame 12.
  position.value += text_to_real(text.substr(sign)) / millimetres_per_metre;
  return position;
}

void read_position_convention() {
  // Without the variable the convention stays as it was.
  if (const auto choice = read_external_variable("LONGITUDINAL_POSITIONS_FROM_FPP"))
    positions_from_FPP = is_yes(*choice);
}

float display_longitudinal_position(float x) {
  // Mirrors the position over the ship's length: at length 100, 30 is shown as 70.
  return positions_from_FPP ? current_settings_view().ship_length() - x : x;
}

}  // namespace sombrelk
