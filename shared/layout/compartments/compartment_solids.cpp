/*
 * Derives a compartment's solids and frame contours from its subcompartments, and numbers and
 * centres all compartments. CP_update_compartment_solid picks the builder by stage and mode; the
 * builders first bring the subcompartments up to date, then combine positive parts before negative
 * ones. Change stamps link the steps: the net solid, the net solids of the parts and the contours
 * are built again only when an input's stamp is later than that of the stored result. Renumbering
 * works on the whole list and on the shared ship box, side by side where the stamps can be counted
 * beforehand and otherwise in list order.
 */
#include "layout/compartments/detail/compartment_solids.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "base/system/developer_mode.hpp"
#include "base/threads/critical_section.hpp"
#include "base/threads/parallel_for.hpp"
#include "brep/boolean/set_operation.hpp"
#include "brep/model/walks.hpp"
#include "brep/shapes/copy.hpp"
#include "geom/polygon_clip.hpp"
#include "hull/models/parts.hpp"
#include "hull/models/prepared_solids.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/compartments/detail/subdivision_interface.hpp"
#include "layout/planes/detail/change_stamps.hpp"

namespace sombrelk {

namespace {

using enum CP_subcompartment_shape_types;

/// Contours closer than this (m) are one frame.
constexpr double same_frame = 0.0001;
/// Negative parts sort behind every positive one.
constexpr double negative_part_offset = 10000;
// The reference lies far beyond the low corner, so the distance from it orders parts from low to
// high. With the offset, a positive part at (50, 0, 0) has squared distance 10050² + 2 * 10000² =
// 301,002,500, and a negative one at the origin, shifted to x = 10000, has 600,000,000.
const vector_type0 sort_reference = vector_make(-10000, -10000, -10000);

bool shared_space_header_pending = true;

// The solid is borrowed from the subcompartment's store, so a record holds only until that store
// is rebuilt. The corner is a sort key: the lowest coordinate on each axis, which need not be a
// vertex.
struct solids_record {
  const solid_type* solid = nullptr;
  bool negative = false;
  vector_type0 corner;
};

const RV_solid_en_tijd_opslag_type* current_store(const CP_subcompartment_class& s) {
  return s.shape ? s.shape->current_solid : nullptr;
}

/// `a` less `b`, or their union; both stay the caller's.
setop_result combined(const solid_type* a, const solid_type* b, boolean_operatie_type operation) {
  owned_solid first = a ? clone_solid(a) : nullptr;
  owned_solid second = b ? clone_solid(b) : nullptr;
  return SETOP(first.get(), second.get(), operation);
}

void update_net_solid(CP_compartment_class& compartment) {
  std::vector<solids_record> records;
  FILETIME t = compartment.modification_time;
  for (const auto& s : compartment.subcompartments) {
    CP_update_subcompartment_solid(*s, update_stage::sided, update_mode::body);
    const RV_solid_en_tijd_opslag_type* store = current_store(*s);
    if (!store || !store->solid) continue;
    solids_record record{store->solid.get(), s->sign == -1, vector_make(1e6, 1e6, 1e6)};
    for (const vertex_type* v : vertices_of(store->solid.get())) {
      for (int axis = 0; axis < 3; ++axis) record.corner[axis] = std::min(record.corner[axis], v->point[axis]);
    }
    if (record.negative) record.corner.x += negative_part_offset;
    records.push_back(record);
    t = later_stamp(t, store->time);
  }
  // With no input newer than the stored result, that result still holds. The stamp is renewed
  // below even when no part has a solid, so an absent result is not worked out at every call
  // either.
  if (!stamp_is_later(t, compartment.net_solid.time)) return;
  // All unions must come before the first subtraction, or a part added later would refill what was
  // cut. The stable sort keeps the list order for equal distances, so the order of the operations
  // is fixed.
  std::stable_sort(records.begin(), records.end(), [](const solids_record& a, const solids_record& b) {
    return point_distance_squared(a.corner, sort_reference) < point_distance_squared(b.corner, sort_reference);
  });
  RV_release_stored_solid(compartment.net_solid);
  owned_solid net = records.empty() ? nullptr : clone_solid(records.front().solid);
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].negative) {
      net = combined(net.get(), records[i].solid, boolean_operatie_type::boolean_verschil).solid;
    } else {
      net = boolean_of_solids(std::move(net), clone_solid(records[i].solid)).solid;
    }
  }
  compartment.net_solid.solid = std::move(net);
  compartment.net_solid.time = next_change_stamp();
}

void update_body_solid(CP_compartment_class& compartment) {
  update_net_solid(compartment);
  // The old body goes first, so that the early returns below leave no body rather than an outdated
  // one. There is no stamp test here: the body is built again at each call, even when the net
  // solid was still current.
  if (compartment.has_extras()) RV_release_stored_solid(compartment.extras().body_solid);
  if (!compartment.net_solid.solid || !layout_hull()) return;
  const owned_model body(integ_prepare_solid(layout_hull(), *compartment.net_solid.solid, zijde_type::no_specific_side,
                                             preparation_level::solids));
  if (!body.get()) return;
  RV_solid_en_tijd_opslag_type& store = compartment.extras().body_solid;
  store.solid = integ_body_solid(body);
  store.time = next_change_stamp();
}

void refresh_positive_net_solid(CP_compartment_class& compartment, CP_subcompartment_class& s,
                                const RV_solid_en_tijd_opslag_type& source) {
  // Beside the source and the compartment only negative parts count, as another positive part does
  // not change this one's net solid. Their stores must already be up to date, because they are
  // only read here.
  FILETIME t = later_stamp(source.time, compartment.modification_time);
  for (const auto& other : compartment.subcompartments) {
    const RV_solid_en_tijd_opslag_type* store = current_store(*other);
    if (other->sign == -1 && store) t = later_stamp(t, store->time);
  }
  if (!stamp_is_later(t, s.net_solid.time)) return;
  s.net_solid.solid = CP_subtract_negative_subcompartments(source.solid.get(), compartment, true);
  s.net_solid.time = next_change_stamp();
}

void update_part_solids(CP_compartment_class& compartment) {
  for (const auto& s : compartment.subcompartments) {
    CP_update_subcompartment_solid(*s, s->sign == -1 ? update_stage::sided : update_stage::integrated,
                                   update_mode::part_solids);
  }
  // This needs a second loop: in a single one, a positive part listed before a negative one would
  // be cut with that part's old solid.
  for (const auto& s : compartment.subcompartments) {
    if (s->sign != -1 && s->shape) refresh_positive_net_solid(compartment, *s, s->shape->body().integrated_solid);
  }
}

CP_2Dspantcontour_type* contour_at(CP_compartment_class& compartment, double position) {
  // Positions 0.00005 m apart are one frame, 0.0002 m apart are two. Null tells the positive round
  // to append a contour, and the negative round that there is nothing to cut.
  CP_2Dspantcontour_type* found = nullptr;
  for (const auto& contour : compartment.frame_contours()) {
    if (std::abs(contour->position - position) < same_frame) found = contour.get();
  }
  return found;
}

void append_contour(CP_compartment_class& compartment, const CP_2Dspantcontour_type& from, CP_2Dspant_type kind) {
  std::lock_guard lock(general_critical_section);
  auto contour = std::make_unique<CP_2Dspantcontour_type>();
  contour->position = from.position;
  contour->polygon = from.polygon;
  contour->kind = kind;
  compartment.extras().frame_contours.push_back(std::move(contour));
}

void update_frame_contours(CP_compartment_class& compartment) {
  FILETIME t = compartment.modification_time;
  // Worked out before the stamp test, so that the flag is current also when the contours are left
  // as they are.
  compartment.any_body = 0;
  for (const auto& s : compartment.subcompartments) {
    CP_update_subcompartment_solid(*s, update_stage::integrated, update_mode::body);
    if (!s->shape) continue;
    t = later_stamp(t, s->shape->body().integration_time);
    if (s->shape->has_body) compartment.any_body = 1;
  }
  if (!stamp_is_later(t, compartment.contours_time())) return;
  CP_compartment_extras& extras = compartment.extras();
  {
    std::lock_guard lock(general_critical_section);
    extras.frame_contours.clear();
  }
  // Two rounds, positive parts first, so that a negative part cuts the finished union. Any sign
  // other than -1 counts as positive here.
  for (const bool negative : {false, true}) {
    for (const auto& s : compartment.subcompartments) {
      if ((s->sign == -1) != negative || !s->shape) continue;
      const auto& contours = s->shape->body().frame_contours;
      for (std::size_t k = 0; k < contours.size(); ++k) {
        const CP_2Dspantcontour_type& own = *contours[k];
        const bool end = k == 0 || k + 1 == contours.size();
        CP_2Dspantcontour_type* there = contour_at(compartment, own.position);
        if (!negative) {
          if (!there) {
            append_contour(compartment, own, end ? CP_2Dspant_type::positive_end : CP_2Dspant_type::ordinary);
          } else {
            // Only the polygon grows: the contour keeps the kind given by the part that put it
            // there, even where this part has an end.
            there->polygon = poly_polygon_clip_eps(clip_operation::unite, there->polygon, own.polygon, 0);
          }
        } else {
          if (there) there->polygon = poly_polygon_clip_eps(clip_operation::difference, there->polygon, own.polygon, 0);
          // An end of a negative part is listed even where no positive contour lies. The lookup
          // above came before this addition, so the new contour is not cut by its own polygon.
          if (end) append_contour(compartment, own, CP_2Dspant_type::negative_end);
        }
      }
    }
  }
  // Being stable, the sort leaves contours of the positive round ahead of negative ends at exactly
  // the same position.
  std::stable_sort(extras.frame_contours.begin(), extras.frame_contours.end(),
                   [](const auto& a, const auto& b) { return a->position < b->position; });
  extras.contours_time = next_change_stamp();
  if (!compartment.any_body) {
    for (const auto& s : compartment.subcompartments) {
      const RV_solid_en_tijd_opslag_type* store = current_store(*s);
      if (s->sign != -1 && store) refresh_positive_net_solid(compartment, *s, *store);
    }
  }
}

bool qualifies_as_negative(const CP_subcompartment_class& s, bool all_negatives) {
  return s.sign == -1 && (s.convertible || all_negatives) && s.shape &&
         (s.shape->is(shapetype_derived_from_physical_planes) || s.shape->is(shapetype_frustum));
}

bool same_box(const ship_extent_box& a, const ship_extent_box& b) {
  for (int axis = 0; axis < 3; ++axis) {
    if (a.minimum[axis] != b.minimum[axis] || a.maximum[axis] != b.maximum[axis]) return false;
  }
  return a.hull_included == b.hull_included;
}

/// Centres the compartments that are not `centred` yet, each with as many stamps as `stamps_to_centre` counted for
/// it: the stamps drawn together, as many calls in a row draw them, and the compartments centred side by side.
void centre_with_stamps_drawn_together(const std::vector<char>& centred,
                                       const std::vector<std::size_t>& stamps_to_centre) {
  // `left` holds numbers counted from 1, `first_stamp` where the stamps of each begin. With
  // centred {1, 0, 0} and counts {0, 3, 2}, left is {2, 3}, first_stamp is {0, 3} and total is 5:
  // compartment 2 gets stamps 0 to 2, compartment 3 gets 3 and 4.
  std::vector<std::int32_t> left;
  std::vector<std::size_t> first_stamp;
  std::size_t total = 0;
  for (std::size_t k = 0; k < centred.size(); ++k) {
    if (centred[k]) continue;
    left.push_back(static_cast<std::int32_t>(k) + 1);
    first_stamp.push_back(total);
    total += stamps_to_centre[k];
  }
  std::vector<FILETIME> stamps(total);
  next_change_stamps(stamps);
  constexpr std::size_t few = 16;
  // The division rounds up: 20 compartments make (20 + 15) / 16 = 2 blocks, of 16 and 4, and an
  // empty list makes none. The ranges of stamps do not overlap, so no two compartments share one.
  parallel_for((left.size() + few - 1) / few, [&](std::size_t b) {
    for (std::size_t j = b * few; j < std::min(left.size(), (b + 1) * few); ++j) {
      const std::size_t count = stamps_to_centre[static_cast<std::size_t>(left[j] - 1)];
      CP_centre_with_stamps(*CP_compartment(left[j]), std::span<const FILETIME>(stamps).subspan(first_stamp[j], count));
    }
  });
}

/// Numbers the compartments in the list's order and centres those that are not `centred` yet each as its turn comes;
/// all after one that widened the ship's box are centred again.
void number_and_centre_in_turn(std::vector<char>& centred) {
  const auto n = static_cast<std::int32_t>(centred.size());
  for (std::int32_t i = 1; i <= n; ++i) {
    CP_compartment_class* compartment = CP_compartment(i);
    if (!centred[static_cast<std::size_t>(i - 1)]) {
      const ship_extent_box before = ship_extents;
      CP_compartment_extents(*compartment, false);
      // Index i belongs to compartment i + 1, so the reset starts just behind the current one: at
      // i = 3 of 5, compartments 4 and 5 are centred again, even if they were centred beforehand.
      if (!same_box(before, ship_extents)) std::fill(centred.begin() + i, centred.end(), 0);
    }
    compartment->number = i;
  }
}

}  // namespace

void CP_update_compartment_solid(CP_compartment_class& compartment, compartment_stage stage, update_mode mode) {
  const update_mode asked = mode;
  if (layout_hull()) mode = CP_adjust_update_mode(hull_integration_model, mode);
  bool parts_as_well = false;
  // The adjustment can turn a request for part solids into body mode. The frame contours are then
  // built in place of the body solid, and the part solids that were asked for follow at the end.
  if (stage == compartment_stage::body_solid_unless_sections && mode == update_mode::body) {
    stage = compartment_stage::parts;
    parts_as_well = asked == update_mode::part_solids;
  }
  switch (stage) {
    case compartment_stage::net_solid:
      update_net_solid(compartment);
      break;
    case compartment_stage::body_solid:
    case compartment_stage::body_solid_unless_sections:
      update_body_solid(compartment);
      break;
    case compartment_stage::parts:
      if (mode == update_mode::part_solids) {
        update_part_solids(compartment);
      } else {
        update_frame_contours(compartment);
      }
      break;
  }
  if (parts_as_well) update_part_solids(compartment);
}

// The result is a new solid and the source stays untouched; without a qualifying negative part it
// is a plain clone. Null comes back for a null source, or when the second attempt cannot unite the
// negative parts. The negative parts are taken as their stores hold them, so callers update those
// first.
owned_solid CP_subtract_negative_subcompartments(const solid_type* source, CP_compartment_class& compartment,
                                                 bool all_negatives) {
  if (!source) return nullptr;
  owned_solid target = clone_solid(source);
  bool failed = false;
  for (const auto& s : compartment.subcompartments) {
    const RV_solid_en_tijd_opslag_type* store = current_store(*s);
    if (!qualifies_as_negative(*s, all_negatives) || !store || !store->solid) continue;
    setop_result difference = combined(target.get(), store->solid.get(), boolean_operatie_type::boolean_verschil);
    if (!difference.ok) {
      // The partly cut target is given up, and the second attempt starts from the source again.
      failed = true;
      break;
    }
    target = std::move(difference.solid);
  }
  if (!failed) return target;
  // One subtraction of the union of all the negative parts.
  owned_solid negatives;
  for (const auto& s : compartment.subcompartments) {
    const RV_solid_en_tijd_opslag_type* store = current_store(*s);
    if (!qualifies_as_negative(*s, all_negatives) || !store || !store->solid) continue;
    setop_result together = combined(negatives.get(), store->solid.get(), boolean_operatie_type::boolean_vereniging);
    if (!together.ok) return nullptr;
    negatives = std::move(together.solid);
  }
  return combined(source, negatives.get(), boolean_operatie_type::boolean_verschil).solid;
}

void CP_check_shared_spaces(CP_compartment_class& compartment) {
  compartment.shared_space_flag = 0;
  for (const auto& s : compartment.subcompartments) {
    if (!s->shape) continue;
    if (s->shape->shared_space_count > 1 || s->shape->is(shapetype_external_file)) compartment.shared_space_flag = 1;
    // For other users the flag rests on the test above alone; for developers a space solid with
    // aux_int above 1 sets it too.
    if (!is_developer_user() || !s->shape->is(shapetype_derived_from_physical_planes)) continue;
    const RV_solid_en_tijd_opslag_type* space = BSP_functions().space_of_subcompartment(*s);
    if (!space || !space->solid || space->solid->aux_int <= 1) continue;
    if (shared_space_header_pending) {
      shared_space_header_pending = false;
      std::puts(
          "Aan Tulm: Onderstaande subcomps verwijzen naar dezelfde BSPruimtes. Dat is onjuist. Het heeft geen zin "
          "om hier een");
      std::puts(
          "ticket van te maken, maar als u een aanwijzing of vermoeden heeft van de oorzaak dan kan een melding "
          "behulpzaam zijn.");
      std::puts("");
    }
    std::printf("Comp/subcomp \"%s / %s verwijst naar BSP solid %d\n", compartment.name.c_str(), s->shape->name.c_str(),
                space->solid->number);
    compartment.shared_space_flag = 1;
  }
}

void CP_renumber_compartments() {
  const std::int32_t n = CP_number_of_compartments();
  if (n == 0) return;
  if (!ship_extents.hull_included) CP_include_hull_in_extents(true);
  // The centres that need only resolved points are found side by side first, and for the others the stamps that the
  // resolution of their points would draw are counted, where it would write nothing but their own coordinates. When
  // every other is such, their stamps are drawn together, in the list's order, and they are centred side by side;
  // otherwise they follow in the list's order on this thread, so that their stamps are drawn as before. A resolution
  // writes only its own point and planes that no resolved point is measured from, so the centres found first stay as
  // they are.
  std::vector<char> centred(static_cast<std::size_t>(n), 0);
  // Threads write neighbouring elements of both vectors; as char and size_t these are separate
  // objects, whereas the packed bits of a vector<bool> would make it a data race.
  std::vector<std::size_t> stamps_to_centre(static_cast<std::size_t>(n), 0);
  std::atomic<bool> all_counted = true;
  const std::uint64_t surroundings = CP_centre_surroundings();
  constexpr std::int32_t block = 64;
  parallel_for(static_cast<std::size_t>((n + block - 1) / block), [&](std::size_t b) {
    const auto first = static_cast<std::int32_t>(b) * block;
    bool counted = true;
    for (std::int32_t i = first; i < std::min(n, first + block); ++i) {
      const auto k = static_cast<std::size_t>(i);
      CP_compartment_class& compartment = *CP_compartment(i + 1);
      centred[k] = CP_centre_from_resolved_points(compartment, surroundings) ? 1 : 0;
      // One compartment that cannot be counted already rules out drawing the stamps together, so
      // its block stops counting. It goes on centring, because the pass in list order uses those
      // centres as well.
      if (centred[k] || !counted) continue;
      const std::optional<std::size_t> stamps = CP_stamps_to_centre(compartment);
      counted = stamps.has_value();
      if (counted) stamps_to_centre[k] = *stamps;
    }
    if (!counted) all_counted.store(false, std::memory_order_relaxed);
  });
  if (!all_counted.load()) {
    number_and_centre_in_turn(centred);
    return;
  }
  centre_with_stamps_drawn_together(centred, stamps_to_centre);
  // Numbering needs a loop of its own here, as the function above visits only the compartments
  // that were not centred yet.
  for (std::int32_t i = 1; i <= n; ++i) CP_compartment(i)->number = i;
}

}  // namespace sombrelk
