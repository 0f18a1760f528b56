/*
 * Holds curve descriptions as plain structs joined by raw pointers, and keeps those of a solid in
 * a list reached through its `extras()`. No struct has a destructor, so destroying a description
 * does not free the atoms, relation or polynomial it points to.
 */
#pragma once

// Curved descriptions that may be attached to a solid. The modeller only carries them along with their chains.

#include <array>
#include <cstdint>
#include <limits>

#include "brep/model/detail/linked_list.hpp"
#include "brep/model/solid.hpp"

namespace sombrelk {

enum class primitieve_soort : uint8_t { none };
enum class parametrisatie_type : uint8_t { standard = 1 };
enum class geometrie_relatie_enum : uint8_t { standard = 1 };

// Atoms are linked one way only, from `b_spline_type::atoms` onwards.
struct b_atom_type {
  b_atom_type* next = nullptr;
  vector_type0 point;
  // NaN marks a parameter not yet set; it compares unequal even to itself, so test it with
  // `std::isnan`.
  double parameter = std::numeric_limits<double>::quiet_NaN();
};

struct b_spline_list_type {
  b_spline_type* spline = nullptr;
  b_spline_list_type* next = nullptr;
};

struct piecewise_polynomial_type {
  std::array<int32_t, 3> sizes{};
  double* coefficients = nullptr;
};

struct geometrie_coefficienten_type {
  std::array<bool, 2> options{true, false};
  int32_t count = 0;
  double value = 0;
  vector_type0 vector;
  uint8_t code = 0;
  std::array<double, 7> terms{};
};

struct geometrie_relatie_type {
  b_spline_type* spline = nullptr;
  // The first number starts at 0, the other two at `no_number`.
  std::array<int32_t, 3> numbers{0, no_number, no_number};
  geometrie_relatie_enum relation = geometrie_relatie_enum::standard;
  std::array<double, 2> values{};
  vector_type0 vector;
  dimensie_type dimension = dimensie_type::space;
  std::array<geometrie_coefficienten_type, 3> coefficients;
};

struct b_spline_type {
  int32_t number = 0;
  primitieve_soort primitive = primitieve_soort::none;
  b_atom_type* atoms = nullptr;
  parametrisatie_type parametrisation = parametrisatie_type::standard;
  geometrie_relatie_type* relation = nullptr;
  b_spline_list_type* list = nullptr;
  piecewise_polynomial_type* polynomial = nullptr;
  // `next` and `prev` belong to the solid's list, so a description can stand in one such list at a
  // time.
  b_spline_type* next = nullptr;
  b_spline_type* prev = nullptr;
};

/// Puts a description at the head of the solid's list. Does nothing when either is null.
inline void link_b_spline(solid_type* solid, b_spline_type* spline) {
  if (solid && spline) link_record(solid->extras().b_splines, spline);
}

// The solid must be the one whose list holds the description. Both pointers are tested before
// `extras()` is reached, so a null does nothing.
inline void unlink_b_spline(solid_type* solid, b_spline_type* spline) {
  if (solid && spline) unlink_record(solid->extras().b_splines, spline);
}

}  // namespace sombrelk
