#pragma once

// The staged update of a subcompartment's solids and body. Each stage is rebuilt only when what it is made from is
// newer: 0 the solid as defined, 1 that solid on its side, 2 the solids of the body's parts, 3 the part solids
// together or the body itself. Every body is the solid cut by the hull.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "hull/models/prepared_solids.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/compartments/detail/decomposition.hpp"

namespace sombrelk {

enum class update_stage : std::uint8_t { defined, sided, part_solids, integrated };

/// What stages 2 and 3 build: the solids of the body's parts, or the body with its frame sections.
enum class update_mode : std::uint8_t { body = 0, part_solids = 1 };

/// Set by the layout reader: the layout came with its physical planes, so the subdivision exists. `CP_physical_planes_
/// loaded` in some places.
inline bool CP_planes_loaded = false;

/// Brings the subcompartment's data of `stage` up to date. `CP_update_shape_solid` in some places.
void CP_update_subcompartment_solid(CP_subcompartment_class& subcompartment, update_stage stage, update_mode mode);

/// The mode that the body can give: part solids only when it holds them, sections only when it holds those.
update_mode CP_adjust_update_mode(const integ_model& body, update_mode mode);

/// The centre of the current solid, kept 0.01 m inside the ship's extent box, when it is to be found automatically.
void CP_update_identification_point(CP_subcompartment_class& subcompartment);

/// Off only to measure, or to compare with a run that classifies every space afresh.
inline bool CP_reuse_space_classifications = true;
/// How many times `CP_classify_space_and_place` took its results from the last time.
inline std::size_t CP_space_classifications_reused = 0;
/// How many of those `CP_take_spaces_again` took from a solid of the same make as the space's.
inline std::size_t CP_space_classifications_reused_by_make = 0;

/// A digest of all that the classification of a solid as a frustum and the finding of its centre read of it: its
/// vertices' points in the order of its list, and for each face in order the place of its outer loop, whether it is a
/// deck's, and each loop's ring of vertices and edges, by their places in the solid's lists. Solids of the same digest
/// give the same classification and centre to the last bit, though they are other solids; solids that differ in any of
/// it give another digest but once in 2^64. Reads the solid only: safe from many threads at once.
std::uint64_t CP_solid_make_digest(const solid_type& solid);

/// Reads what `CP_solid_make_digest` reads of each of the solids, the solids side by side: a step along a list of each
/// in turn, so that the waits for their memory overlap rather than follow one another, and the digests of them then
/// find it at hand. Changes nothing: safe from many threads at once.
void CP_fetch_for_make_digests(std::span<const solid_type* const> solids);

/// What the classification of a space (below) takes from the space's solid alone, found before the shape's turn.
struct CP_space_classified_ahead {
  const solid_type* solid = nullptr;  ///< the space's solid it was found from
  /// `CP_solid_make_digest` of it, where the classification is to be remembered (`CP_classify_space_and_place`).
  std::optional<std::uint64_t> solid_digest;
  CP_frustum_classification classification;
  double centre[3] = {0, 0, 0};  ///< of the solid (m)
  vector_type0 extents_minimum;
  vector_type0 extents_maximum;  ///< of the ship's box then, which decides the infinite coordinates
};

/// Reads the solid and the ship's box only, and draws no stamp: safe from many threads at once, each with a scratch
/// record of its own (`CP_classify_solid_aside`).
CP_space_classified_ahead CP_classify_space_ahead(const solid_type& solid, CP_subcompartment_shape_type& scratch);

/// Classifies the shape from the space (`CP_classify_solid_as_frustum`), runs `between`, then gives the shape its
/// identification point (`CP_update_identification_point`). When the space is the very solid the shape was last
/// classified from by this function, not computed since, in the same ship's box, and the shape still holds what that
/// gave, both are taken from then instead: they would come out the same.
/// `points_kept`, when given, is what `CP_shape_keeps_classified_points` said of the shape since it last changed.
/// `ahead`, when given, is what `CP_classify_space_ahead` found of the space's solid; it is taken in place of the
/// classification and the centre while the ship's box is the one it was found in.
void CP_classify_space_and_place(CP_subcompartment_class& subcompartment, RV_solid_en_tijd_opslag_type& space,
                                 const std::function<void()>& between, std::optional<bool> points_kept = std::nullopt,
                                 const CP_space_classified_ahead* ahead = nullptr);

/// Whether `CP_classify_space_and_place` with `ahead` takes the classification and the centre found ahead, and sets an
/// automatic identification point at once (`RV_point_set_at_once`): it then writes only the shape and what `between`
/// writes, and draws no number but change stamps. Reads the shape, its point's planes, the space and the ship's box.
bool CP_space_placed_as_found_ahead(const CP_subcompartment_shape_type& shape,
                                    const RV_solid_en_tijd_opslag_type& space, std::optional<bool> points_kept,
                                    const CP_space_classified_ahead& ahead);

/// How many stamps a shape of a space whose classification from it holds (`CP_space_classification_holds`) takes
/// when `CP_take_spaces_again` gives it what `CP_classify_space_and_place` would: the touch's, and the automatic
/// identification point's three after it. None when the shape must take its classification again in its turn, as
/// its point is not set at once (`RV_point_set_at_once`) or the centre of its solid is not known. Reads the shape and
/// its point's planes only: safe from many threads at once while nothing changes them.
std::uint8_t CP_stamps_to_take_space_again(const CP_subcompartment_shape_type& shape);

/// A subcompartment of an unshared shape of a space that takes its classification from the space again, with the
/// stamps that were drawn for it in its turn, one after the other as `next_change_stamps` gives them.
struct CP_space_retaking {
  CP_subcompartment_class* subcompartment = nullptr;
  RV_solid_en_tijd_opslag_type* space = nullptr;
  std::array<FILETIME, 4> stamps;
  std::uint8_t count = 0;  ///< `CP_stamps_to_take_space_again`
};

/// What `CP_classify_space_and_place` with `CP_touch_subcompartment_shape` of the compartment for `between` writes
/// into each shape and subcompartment, when the classification held in its turn, by the solid or by its make: the
/// same values, with the stamps drawn then, the first of which the caller gave the compartment; the memo then is of
/// the space. Side by side, as each touches only its own shape and subcompartment.
void CP_take_spaces_again(std::span<const CP_space_retaking> retakings);

/// How many stamps `CP_classify_space_and_place` draws when it places the shape as found ahead
/// (`CP_space_placed_as_found_ahead`): the classification's records', the touch's, and the automatic identification
/// point's three after it. Reads the shape only.
std::size_t CP_stamps_to_place_as_found_ahead(const CP_subcompartment_shape_type& shape,
                                              const CP_space_classified_ahead& ahead);

/// A subcompartment of an unshared shape that takes the classification and the centre found ahead of its space in its
/// turn (`CP_space_placed_as_found_ahead`), with the stamps that were drawn for it then, one after the other as
/// `next_change_stamps` gives them (`CP_stamps_to_place_as_found_ahead`), and the ship's box of then.
struct CP_space_placing {
  CP_subcompartment_class* subcompartment = nullptr;
  RV_solid_en_tijd_opslag_type* space = nullptr;
  /// Let go once it is written.
  std::unique_ptr<CP_space_classified_ahead> ahead;
  /// The last of the classification's records, the touch's, and the point's from x to z; each only where drawn.
  std::optional<FILETIME> last_record;
  FILETIME touch;
  std::array<FILETIME, 3> point;
  std::uint32_t ship_box = 0;  ///< `CP_ship_box_number` in the turn
};

/// A number for the ship's box as it is now, the same for boxes of the same bits, as the memos of the classifications
/// name it.
std::uint32_t CP_ship_box_number();

/// What `CP_classify_space_and_place` with `CP_touch_subcompartment_shape` of the compartment for `between` writes
/// into each shape and subcompartment that it places as found ahead: the same values, with the stamps and the box of
/// the turn, whose touch's stamp the caller gave the compartment. Side by side, as each touches only its own shape and
/// subcompartment; each classification found ahead is let go on the thread that wrote it.
void CP_place_spaces_as_found_ahead(std::span<CP_space_placing> placings);
/// How many shapes `CP_place_spaces_as_found_ahead` wrote.
inline std::size_t CP_spaces_placed_aside = 0;

/// What `CP_update_subcompartment_solid` of the sided stage and then `CP_update_identification_point` do for a
/// subcompartment that was just given a space. `ahead`, when given, is what `CP_classify_space_ahead` found of some
/// space's solid; it is taken in place of the classification and the centre when it is of this space's solid, in the
/// ship's box of now.
void CP_update_given_space(CP_subcompartment_class& subcompartment, const CP_space_classified_ahead* ahead);

/// Whether `CP_classify_space_and_place` would take the shape's classification from the last time. Reads the shape,
/// the space and the ship's box only.
bool CP_space_classification_holds(const CP_subcompartment_shape_type& shape, const RV_solid_en_tijd_opslag_type& space,
                                   std::optional<bool> points_kept);

/// Whether `CP_classify_space_and_place` would give the shape what its last classification gave, though the space is
/// another solid than the one it was made from: one of the same make (`CP_solid_make_digest`), in the same ship's box,
/// while the shape still holds what that gave. A regeneration makes many spaces again as they were. Reads the shape,
/// the space's solid and the ship's box only: safe from many threads at once while nothing changes them. With
/// `digest`, the space's solid's `CP_solid_make_digest` goes there when it was taken.
bool CP_space_classification_holds_by_make(const CP_subcompartment_shape_type& shape,
                                           const RV_solid_en_tijd_opslag_type& space, std::optional<bool> points_kept,
                                           std::optional<std::uint64_t>* digest = nullptr);

/// Whether the shape still holds the kind, count and points that its last classification from a space wrote. Reads
/// the shape only: safe from many threads at once while nothing changes it.
bool CP_shape_keeps_classified_points(const CP_subcompartment_shape_type& shape);

/// One composed body of every piece of a chain, each cut by the hull.
integ_model CP_piece_chain_model(CP_subcompartment_shape_type* chain, preparation_level level);

}  // namespace sombrelk
