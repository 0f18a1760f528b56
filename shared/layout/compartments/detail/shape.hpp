#pragma once

// The shape of a subcompartment: its definition (a frustum of point pairs, a space of the subdivision, a body from a
// file, or a stored solid model) and what is computed from it, each with the stamp of its computation.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/types/guid.hpp"
#include "compat/program/file_time.hpp"
#include "compat/records/stored.hpp"
#include "geom/polygon.hpp"
#include "hull/models/model.hpp"
#include "layout/planes/extended_reals.hpp"
#include "settings/record/side.hpp"

namespace sombrelk {

enum class CP_subcompartment_shape_types : std::uint8_t {
  shapetype_derived_from_physical_planes,  ///< the solid is a space of the subdivision
  shapetype_frustum,                       ///< built from the frustum points
  shapetype_external_file,                 ///< the body is read from a file
  shapetype_solidmodel,                    ///< a stored solid model, which no update touches
};

enum class CP_frustum_soorten : std::uint8_t {
  frustum_box,          ///< six faces parallel to the coordinate planes, four pairs
  frustum_four_pairs,   ///< four pairs, not a box
  frustum_general,      ///< transverse ends, up to 12 pairs
  frustum_oblique_end,  ///< an end that is not transverse
  frustum_not_single,   ///< to be split, or more than 12 pairs
};

/// Whether a frustum of this kind is one body; the others are used as pieces.
constexpr bool is_single_frustum(CP_frustum_soorten kind) { return kind <= CP_frustum_soorten::frustum_general; }

/// Shared by compartments and shapes.
struct CP_rotation_angles_type {
  double angle_1 = -10.0;
  double angle_2 = -165.0;
  std::int32_t int_field_1 = 0;
  std::int32_t int_field_2 = 0;
  bool flag = false;
  STORED(angle_1, angle_2, int_field_1, int_field_2, flag)
};
static_assert(binarySize<CP_rotation_angles_type> == 25);

enum class CP_2Dspant_type : std::uint8_t { positive_end, negative_end, ordinary };

/// A section of a body or compartment at one frame position, in (y, z).
struct CP_2Dspantcontour_type {
  double position = undefined_double;  ///< x (m)
  Tpoly_polygon polygon;
  CP_2Dspant_type kind = CP_2Dspant_type::ordinary;
};

/// Ends of a point pair.
inline constexpr int aft_end = 1;
inline constexpr int forward_end = 2;
inline constexpr int maximum_point_pairs = 12;

using CP_point_pair = StaticArray<RV_point, aft_end, forward_end>;

/// The point pairs of a frustum, [1..12]. Most shapes use a few of them, and leave the others as every shape of their
/// kind has them: a pair that a shape has not written since it shared it reads as the shared one. Any access that is
/// not const gives the pair storage of its own first, so a reader that only looks should look through a const
/// reference. A shared pair holds no resolution time: its positions are resolved again when written. The pairs are
/// held four to a block, which a shape takes when it first holds one of them and keeps while it holds any: a box
/// takes one, and a pair once held stays where it is, as a reference to it does.
class CP_frustum_pairs {
 public:
  using value_type = CP_point_pair;
  static constexpr std::int32_t lo = 1;
  static constexpr std::int32_t hi = maximum_point_pairs;
  static constexpr std::size_t size() { return maximum_point_pairs; }

  CP_frustum_pairs() : version_(fresh_version()) {}
  CP_frustum_pairs(const CP_frustum_pairs& other) : version_(fresh_version()) { *this = other; }
  CP_frustum_pairs& operator=(const CP_frustum_pairs& other);
  CP_frustum_pairs& operator=(const StaticArray<CP_point_pair, lo, hi>& pairs);

  const CP_point_pair& operator[](std::int64_t pair) const;
  CP_point_pair& operator[](std::int64_t pair);

  /// The pairs that equal `shared` but for their resolution times give their storage up and read as `shared` from now
  /// on, as do the pairs that hold none; `shared` lives as long as the program.
  void share_pairs_like(const CP_point_pair& shared);
  /// Whether the pair has storage of its own.
  bool holds(std::int64_t pair) const { return (held_ >> slot(pair) & 1U) != 0; }
  /// Another number after every access that is not const, and one that no other pairs ever had: while it stays, the
  /// points read as they did, so what was found from them holds.
  std::uint64_t version() const { return version_; }

  template <class Pairs, class Pair>
  class iterator_of {
   public:
    iterator_of(Pairs* pairs, std::int32_t pair) : pairs_(pairs), pair_(pair) {}
    Pair& operator*() const { return (*pairs_)[pair_]; }
    iterator_of& operator++() {
      ++pair_;
      return *this;
    }
    bool operator==(const iterator_of& other) const { return pair_ == other.pair_; }

   private:
    Pairs* pairs_;
    std::int32_t pair_;
  };
  using const_iterator = iterator_of<const CP_frustum_pairs, const CP_point_pair>;
  using iterator = iterator_of<CP_frustum_pairs, CP_point_pair>;
  const_iterator begin() const { return {this, lo}; }
  const_iterator end() const { return {this, hi + 1}; }
  iterator begin() { return {this, lo}; }
  iterator end() { return {this, hi + 1}; }

 private:
  static constexpr std::size_t pairs_per_block = 4;
  using block = std::array<CP_point_pair, pairs_per_block>;

  static std::size_t slot(std::int64_t pair);
  /// The first number of a run that no pairs had yet.
  static std::uint64_t fresh_version();
  void note_access();
  CP_point_pair& storage(std::size_t slot) const { return (*blocks_[slot / pairs_per_block])[slot % pairs_per_block]; }
  /// Gives up the storage of a pair, and its block once that holds none.
  void release(std::size_t slot);

  /// What a pair without storage reads as: a pair as made, until `share_pairs_like`.
  const CP_point_pair* shared_ = nullptr;
  std::array<std::unique_ptr<block>, maximum_point_pairs / pairs_per_block> blocks_;
  std::uint64_t version_;
  /// Bit `slot` for a pair that holds storage of its own, which lies in its block.
  std::uint16_t held_ = 0;
};

namespace stored_kind {
template <>
inline constexpr std::size_t array_length<CP_frustum_pairs> = CP_frustum_pairs::size();
}  // namespace stored_kind

/// A point that takes no storage of its own until it is written: until then it reads as the point that it shares, a
/// point as made or one given to `share_if_same`. Stored as the point that it reads as, under the names of its members;
/// any access that is not const, decoding too, gives it storage of its own first.
class CP_point_held_on_use {
 public:
  CP_point_held_on_use() = default;
  CP_point_held_on_use(const CP_point_held_on_use& other) { *this = other; }
  CP_point_held_on_use& operator=(const CP_point_held_on_use& other);
  CP_point_held_on_use& operator=(const RV_point& point) {
    held() = point;
    return *this;
  }

  const RV_point& value() const;
  RV_point& held();
  /// Whether it has storage of its own.
  bool holds() const { return held_ != nullptr; }
  /// When it reads as `shared`, bit for bit, it gives up its storage and shares `shared`, which lives as long as the
  /// program; else it holds what it reads as.
  void share_if_same(const RV_point& shared);

  const RV_extended_real_type& operator[](int axis) const { return value()[axis]; }
  RV_extended_real_type& operator[](int axis) { return held()[axis]; }

  static constexpr std::string_view stored_names = RV_point::stored_names;
  template <class Visitor>
  constexpr auto visit_stored(Visitor&& visitor_of_fields) const {
    return value().visit_stored(visitor_of_fields);
  }
  template <class Visitor>
  constexpr auto visit_stored(Visitor&& visitor_of_fields) {
    return held().visit_stored(visitor_of_fields);
  }

 private:
  const RV_point* shared_ = nullptr;
  std::unique_ptr<RV_point> held_;
};

/// What the last classification of a shape from a space of the subdivision gave, to be taken again while the space
/// is the same solid, not computed since, and the shape still holds it. Not stored.
struct CP_space_classification_memo {
  const solid_type* solid = nullptr;
  FILETIME time;  ///< of the space's computation
  /// Of the frustum points that it wrote, pair by pair, aft end then forward end, x, y and z: their values,
  /// references and kinds, in 64 bits, which tell a point that changed since.
  std::uint64_t points_digest = 0;
  /// Of the make of the solid: what its classification and its centre read of it (`CP_solid_make_digest`).
  std::uint64_t solid_digest = 0;
  double centre[3] = {0, 0, 0};
  /// Its identity number: a solid made later where one was freed is another, though it may have the same time.
  std::int32_t solid_number = 0;
  std::int32_t number_of_point_pairs = 0;
  /// The number of the ship's box, which decides the infinite coordinates: boxes of the same bits have the same one.
  std::uint32_t ship_box = 0;
  CP_frustum_soorten frustum_kind = CP_frustum_soorten::frustum_box;
  bool centred = false;  ///< `centre` holds the centre of the solid
  bool held = false;     ///< a classification was remembered; the rest means nothing without
};

/// What only a shape with a solid or a body of its own uses (a frustum, a body read from a file, or one cut by the hull
/// for its volume and sections): a space of the subdivision takes its solid from the subdivision, and most never hold
/// these.
struct CP_shape_body_type {
  RV_solid_en_tijd_opslag_type defined_solid;  ///< the frustum or its pieces, before the side
  RV_solid_en_tijd_opslag_type sided_solid;    ///< with the side applied
  RV_solid_en_tijd_opslag_type starboard_part_solid;
  RV_solid_en_tijd_opslag_type port_part_solid;
  RV_solid_en_tijd_opslag_type integrated_solid;  ///< both part solids together
  owned_model integration_model;                  ///< the body, cut by the hull
  std::vector<std::unique_ptr<CP_2Dspantcontour_type>> frame_contours;
  FILETIME integration_time;    ///< of the last body update
  FILETIME external_file_time;  ///< of the last reading of the external file
};

struct CP_subcompartment_shape_type {
  // Declared so that nothing lies between the members; `STORED` gives the order of the file.
  GUID_type GUID;
  FILETIME modification_time;         ///< of the definition; everything computed from it is stale when older
  std::int32_t number_of_pieces = 0;  ///< records in the piece chain behind `next_piece`; 0 for none
  std::int32_t number_of_point_pairs = 4;
  ShortString<50> name;
  CP_rotation_angles_type rotation_angles;
  CP_frustum_pairs frustum_points;      ///< [pair][aft_end or forward_end]
  ShortString<260> external_file_name;  ///< a leading "&" stands for the project's folder and name
  CP_point_held_on_use shift_vector;    ///< of an external body
  RV_point identification_point;        ///< inside the shape: tells its space in the subdivision
  StaticArray<std::int32_t, 1, 4> numbers;
  StaticArray<double, 1, 2> reals;
  CP_subcompartment_shape_types shape_type = CP_subcompartment_shape_types::shapetype_frustum;
  zijde_type side = zijde_type::no_specific_side;
  CP_frustum_soorten frustum_kind = CP_frustum_soorten::frustum_box;
  bool identification_point_automatic = true;
  StaticArray<bool, 1, 4> flags{false, false, true, true};
  STORED(GUID, modification_time, number_of_pieces, name, shape_type, rotation_angles, side, frustum_kind,
         number_of_point_pairs, frustum_points, external_file_name, shift_vector, identification_point,
         identification_point_automatic, flags, numbers, reals)

  /// The store that holds the shape's solid now: the subdivision's space for a derived shape, else `sided_solid`.
  RV_solid_en_tijd_opslag_type* current_solid = nullptr;
  std::unique_ptr<CP_subcompartment_shape_type> next_piece;  ///< the chain of pieces, which this record owns
  std::int32_t ID = 0;                                       ///< its number in the layout file
  std::int32_t shared_space_count = 0;                       ///< the subcompartments that refer to it, as last counted
  bool has_body = true;
  bool classified = false;
  bool inconsistent_pairs = false;  ///< a pair whose ends differ in the kind of y or z: no solid
  bool spare_flag = false;
  CP_space_classification_memo space_memo;

  CP_subcompartment_shape_type() = default;
  CP_subcompartment_shape_type(const CP_subcompartment_shape_type&) = delete;
  CP_subcompartment_shape_type& operator=(const CP_subcompartment_shape_type&) = delete;
  ~CP_subcompartment_shape_type();

  RV_point& point(int pair, int end) { return frustum_points[pair][end]; }
  bool is(CP_subcompartment_shape_types type) const { return shape_type == type; }

  /// The shape's own solids, body and part solids, all empty until the shape first holds one of them.
  const CP_shape_body_type& body() const;
  /// The same to write: storage of their own, made on first use.
  CP_shape_body_type& held_body();
  /// Null while the shape holds none of them.
  CP_shape_body_type* body_if_held() { return body_.get(); }

 private:
  std::unique_ptr<CP_shape_body_type> body_;
};
static_assert(binarySize<CP_subcompartment_shape_type> == 2985);

/// The solid of one frustum as defined, whatever its side; null without pairs, with inconsistent pairs, or with less
/// than 0.001 m³. A box takes its ends from aft point 1 and forward point 3.
owned_solid CP_frustum_piece_solid(CP_subcompartment_shape_type& shape, bool repair);

/// Unites the solid of every piece of the chain from `first` with `solid`. An empty chain leaves it as it was.
void CP_frustum_chain_solid(CP_subcompartment_shape_type* first, owned_solid& solid, bool repair);

struct frustum_point_check {
  bool all_y_non_negative = true;
  bool all_y_non_positive = true;
  bool symmetric = true;
};

/// Tells on which side of the centre plane the points lie, and sets `inconsistent_pairs`.
frustum_point_check CP_check_frustum_points(CP_subcompartment_shape_type& shape);

/// Reverses the pairs where the sections run the wrong way.
void CP_orient_frustum(CP_subcompartment_shape_type& shape);

/// Fixes the side from the points, orients the pairs and starts them at the lowest corner to port.
void CP_normalise_frustum(CP_subcompartment_shape_type& shape);

/// Disposes every record of the chain and leaves the head empty.
void CP_free_piece_chain(std::unique_ptr<CP_subcompartment_shape_type>& head);

/// The absolute point of a pair's end.
vector_type0 CP_frustum_point(CP_subcompartment_shape_type& shape, int pair, int end);

}  // namespace sombrelk
