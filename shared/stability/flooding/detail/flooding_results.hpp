#pragma once

// The records in which a program that drives flooding through its stages, or through time, keeps what it found. The
// library neither reads nor writes them, so the meaning of their places is that program's.

#include <cstdint>
#include <string>

#include "compat/values/arrays.hpp"
#include "stability/contents/compartment_view.hpp"
#include "stability/model/detail/conventions.hpp"

namespace sombrelk {

struct CF_result_per_stage_type {
  StaticArray<float, 1, 26> results;
  float optional_result = not_given;
  bool first_flag = false;
  StaticArray<std::int32_t, 1, 2> numbers{1, 1};
  StaticArray<bool, 1, 4> flags{false, false, false, true};
  StaticArray<std::int32_t, 1, 3> first_counts;
  std::string text;
  StaticArray<std::int32_t, 1, 4> second_counts;
  float amount = 0;
  StaticArray<std::int32_t, 1, 2> third_counts;
  bool last_flag = false;
  double precise_result = undefined_double;

  bool operator==(const CF_result_per_stage_type&) const = default;
};

struct CF_concise_result_per_compartment_type {
  const compartment_view* compartment = nullptr;
  std::int32_t number = 0;
  StaticArray<double, 1, 3> results;

  bool operator==(const CF_concise_result_per_compartment_type&) const = default;
};

struct time_domainberekening_parameters_type {
  double time_step = 1;
  std::int32_t max_time_steps = 1000;
  std::int32_t max_iterations = 100;
  double tolerance = 0.005;
  bool flag = false;
  StaticArray<std::int32_t, 1, 3> counts;

  bool operator==(const time_domainberekening_parameters_type&) const = default;
};

using time_domainberekening_resultaat_type = StaticArray<float, 1, 6>;
using time_domainberekening_array = Array<time_domainberekening_resultaat_type>;  ///< by time step

using time_domainberekening_compresultaat_type = StaticArray<float, 1, 2>;
using time_domainberekening_comp_array = Array<time_domainberekening_compresultaat_type>;  ///< by step and compartment

enum class time_domainberekening_geslaagd_type : std::uint8_t { succeeded, failed };
enum class CF_mixture_of_tank_densities_type : std::uint8_t { mixed, unmixed };
enum class CF_intstage_equal_liquidlevel_type : std::uint8_t { own_levels, common_level };

}  // namespace sombrelk
