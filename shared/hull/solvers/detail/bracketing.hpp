#pragma once

#include <functional>
#include <optional>

namespace sombrelk {

/// Where and how closely to look for a zero.
struct zero_search {
  double start = 0;
  double first_step = 0;
  double lowest = 0;  ///< the search stays between these two
  double highest = 0;
  double tolerance = 0;   ///< a value this small is a zero
  double resolution = 0;  ///< a change of sign over this distance is a zero too, which ends the search in noise
};

/// A zero of a continuous function that never falls, however flat or steep: the search walks in growing steps until
/// the sign changes, and closes in. Nothing when there is no zero within bounds, or as soon as a value is not finite.
std::optional<double> find_rising_zero(const std::function<double(double)>& function, const zero_search& search);

/// A zero of a continuous function of any shape, looked for in steps of at most `largest_step`: first on the side where
/// a rising function would have it, then on the other.
std::optional<double> find_any_zero(const std::function<double(double)>& function, const zero_search& search,
                                    double largest_step);

}  // namespace sombrelk
