#pragma once

// A solid kept in one block of flat arrays, for a holder that keeps many solids and seldom reads them: a cell of six
// faces takes some 2.6 kB in records and 0.45 kB packed. It gives back the very solid, or the copy that
// `clone_solid` makes of it, so what is made from either is what would have been made from the solid itself.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "brep/model/solid.hpp"

namespace sombrelk {

class packed_solid {
 public:
  /// Holds nothing.
  packed_solid() = default;

  /// The solid packed; it stays as it is. None for a solid with lines, curves or cloud data, which a block does not
  /// hold, or whose records do not link up as a solid's do.
  static std::optional<packed_solid> pack(const solid_type& solid);

  explicit operator bool() const { return data_ != nullptr; }

  /// The solid again: every record with the values it had, in the order of its list or ring, with the solid's name,
  /// properties, serial, face classes and cached planes and spheres. Only the identity numbers of the solid, its faces
  /// and its vertices are new. In the list of solids that it was in.
  owned_solid unpack() const;
  /// What `clone_solid` makes of the solid that was packed, record for record and in the same order of numbers.
  owned_solid unpack_as_clone() const;
  /// Draws the identity numbers that `unpack` would draw, in its order, and makes nothing: for a holder that would
  /// unpack the solid only to let it go unread, and must leave the numbers drawn after it as they would be.
  void draw_unpacked_numbers() const;
  /// Gives `solid`, which `unpack` of this block made and which has not changed since, the identity numbers that
  /// `unpack` would draw now, in its order, and puts it at the head of its list as `unpack` would: for a holder that
  /// kept the solid that an unpack made rather than let it go, and that would otherwise unpack the block again.
  void renumber_as_unpacked(solid_type& solid) const;

  /// The identity numbers that `unpack` draws of each counter: one of the solids' and one serial, one for each vertex
  /// and one for each face.
  struct numbers_drawn {
    std::int64_t solids = 0;
    std::int64_t vertices = 0;
    std::int64_t faces = 0;
    numbers_drawn& operator+=(const numbers_drawn& other) {
      solids += other.solids;
      vertices += other.vertices;
      faces += other.faces;
      return *this;
    }
  };
  /// What `draw_unpacked_numbers` draws, read from the block's header alone.
  numbers_drawn numbers_unpacking_draws() const;
  /// Draws what `draw_unpacked_numbers` of blocks that draw `drawn` between them would draw one after another, each
  /// counter moved on at once: between them they draw from four counters, each without a number asked for, so the
  /// order of their draws tells only in the numbers, which nothing receives.
  static void draw_unpacked_numbers(const numbers_drawn& drawn);

  /// The points of the vertices, in the order of the solid's list.
  std::int32_t vertex_count() const;
  vector_type0 point(std::int32_t index) const;

  /// The bytes of the block.
  std::size_t size() const;

 private:
  explicit packed_solid(std::size_t size) : data_(std::make_unique<std::byte[]>(size)) {}

  std::unique_ptr<std::byte[]> data_;
};

}  // namespace sombrelk
