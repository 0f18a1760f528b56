/*
 * Presents stored results as one curve from port to starboard, or as unsigned angles of one side.
 * When both sides were calculated, a place is an index in the stored list and port records are
 * negated unless they already carry their sign. When one side was calculated, the distance from
 * the upright picks the record, and the other side is made by mirroring. Records are returned as
 * copies, so the model keeps its own signs.
 */
#include "stability/curve/detail/both_sides.hpp"

#include <cmath>

namespace sombrelk {
namespace {

using result = HYDLIB_resultaat_per_hoek_type;

// Index 1 is the upright when one side was calculated.
const result& stored(const HYDLIB_MVO_type& model, std::int32_t index, sea_state sea) {
  if (sea == sea_state::still_water) return model.MVO_resultaten[index];
  const auto& list = sea == sea_state::wave_crest ? model.MVO_resultaten_golftop : model.MVO_resultaten_golfdal;
  return list[checked_offset(index, list.size())];
}

/// Cross-flooding may store its port angles with their sign.
bool is_stored_signed(const HYDLIB_MVO_type& model, const result& port) { return model.MVO_CF_actief && port.hoek < 0; }

// With 10 angles, place 10 is the upright, and places 7 and 13 both read record 4, the first of
// them mirrored.
result from_one_side(const HYDLIB_MVO_type& model, std::int32_t place, sea_state sea) {
  const result& upright = stored(model, 1, sea);
  const std::int32_t from_upright = place - model.MVO_aantal_hoeken;
  const heel_side side = from_upright < 0 ? heel_side::port : heel_side::starboard;
  result record = stored(model, std::abs(from_upright) + 1, sea);
  if (side == heel_side::port) record = HYDLIB_spiegel_resultaat(record, side);
  // Mirroring also flips the part of the arm due to an off-centre weight, which should keep its
  // direction; twice that part puts it back. With 0.05 m upright and 0.40 m at 60° to starboard,
  // port gets -0.40 + 2 * 0.05 * 0.5 = -0.35. If port was calculated, this also turns the upright
  // arm to starboard signs.
  if (side != upright.zijde)
    record.GZ += sign_of(upright.zijde) * 2 * upright.GZ * std::cos(record.hoek / degrees_per_radian);
  return record;
}

}  // namespace

// Without a side, `zijde` and `teken` keep their values.
result HYDLIB_spiegel_resultaat(result record, std::optional<heel_side> side) {
  for (float* value : {&record.hoek, &record.GZ, &record.TCB, &record.TCB_cos, &record.KB_sin, &record.KN,
                       &record.KG_sin, &record.TCG_cos}) {
    *value = -*value;
  }
  if (side) {
    record.zijde = *side;
    record.teken = sign_of(*side);
  }
  return record;
}

result HYDLIB_resultaat_beide_zijden(const HYDLIB_MVO_type& model, std::int32_t place, sea_state sea) {
  if (model.MVO_zijdenwijze != side_mode::both_sides) return from_one_side(model, place, sea);
  const result& record = stored(model, place, sea);
  if (place >= model.MVO_evenwichtsindex || is_stored_signed(model, record)) return record;
  return HYDLIB_spiegel_resultaat(record, heel_side::port);
}

result HYDLIB_resultaat_in_lijst(const HYDLIB_MVO_type& model, std::int32_t place) {
  return HYDLIB_resultaat_beide_zijden(model, place, sea_state::still_water);
}

result HYDLIB_resultaat_op_zijde(const HYDLIB_MVO_type& model, std::int32_t number, heel_side side) {
  if (model.MVO_zijdenwijze != side_mode::both_sides) return model.MVO_resultaten[number];
  // The upright lies in the middle: with 10 angles per side, number 4 is index 13 to starboard and
  // 7 to port.
  const result& record = model.MVO_resultaten[model.MVO_aantal_hoeken_per_zijde + sign_of(side) * (number - 1)];
  // Port records past the upright are normally unsigned already. The upright, shared by both
  // sides, and signed port records still have to be turned.
  if (side == heel_side::starboard || (number > 1 && !is_stored_signed(model, record))) return record;
  return HYDLIB_spiegel_resultaat(record, heel_side::port);
}

}  // namespace sombrelk
