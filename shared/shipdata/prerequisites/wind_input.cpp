/*
 * Judges the wind contours by their shape and the wind data by the order of their heights and
 * draughts. The contour test walks down from contour to subcontour to points and names the place
 * in each remark. The data test first finds the top of all contours, then checks each set by its
 * lever tables or, lacking those, by its areas. The two `fault_of` functions only return an
 * untranslated text, and the caller turns a text that is not empty into a rejection.
 */
#include "shipdata/prerequisites/detail/wind_input.hpp"

#include <algorithm>
#include <functional>

#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// An outline counts as closed when its ends lie within this part of the ship's length, or within so many metres.
constexpr double closing_fraction = 0.01;
constexpr double least_closing_distance = 0.1;

/// In metres. It is added in single precision, so that draughts typed this far apart pass.
constexpr float least_draught_step = 0.0004f;

// The transverse coordinate is set to zero, so ends that differ only from side to side count as
// meeting. There must be at least one point; the caller sees to that by testing the number of
// points first.
bool is_open(std::span<const vrmfile_punt_type> points) {
  const auto in_side_view = [](const vrmfile_punt_type& point) { return vector_make(point.punt.x, 0, point.punt.z); };
  const double length = Ruvoinstellingen.globale_Ruvoparameters.lengte_loodlijnen;
  // For a ship of 100 m the ends may be 1 m apart. For one of 5 m the fraction gives only 0.05 m,
  // and the least distance of 0.1 m applies.
  return point_distance(in_side_view(points.front()), in_side_view(points.back())) >
         std::max(closing_fraction * length, least_closing_distance);
}

void test_contour(const vrmfile_contour_type& contour, findings& found) {
  const auto name = translate("Contour ") + contour.naam;
  if (contour.subcontours().empty())
    found.reject(name + ": " + translate("The contour must consist of at least 1 subcontour."));
  for (const auto& subcontour : contour.subcontours()) {
    const auto place = name + translate(", subcontour ") + subcontour.naam + ": ";
    if (subcontour.points().size() < 3)
      found.reject(place + translate("A subcontour must consist of more than 2 points."));
    else if (is_open(subcontour.points()))
      found.warn(place + translate("Contour is not closed."));
  }
}

// The search starts at 0, so contours without points, or wholly below zero, give 0.
double highest_point(const vrmfile_contouren_type& contours) {
  double highest = 0;
  for (const auto& contour : contours.contours())
    for (const auto& subcontour : contour.subcontours())
      for (const auto& point : subcontour.points()) highest = std::max(highest, point.punt.z);
  return highest;
}

/// What is wrong, still to be translated; empty when nothing is. A height that was never given does not rise.
std::string_view fault_of(std::span<const wind_area> areas, double contour_top) {
  // Finds the first neighbours of which the lower is not strictly less than the upper, so equal
  // boundaries such as 5 and 5 are a fault too.
  if (std::ranges::adjacent_find(areas, std::not_fn(std::less()), &wind_area::top) != areas.end())
    return "The boundaries of the windareas should INCREASE.";
  // The top is rounded to single precision like the boundaries. A boundary of 10.4 is stored as
  // about 10.3999996 and would otherwise fall short of a contour of exactly 10.4. No areas count
  // as a height of 0.
  if ((areas.empty() ? 0 : areas.back().top) < static_cast<float>(contour_top))
    return "At the definition of the wind pressures, the maximum boundary height must be greater than the height of "
           "the wind contour.";
  return {};
}

std::string_view fault_of(std::span<const wind_lever_row> rows) {
  if (rows.size() < 2) return "At least 2 drafts must be specified for the manually defined wind lever table.";
  // Written as a negated `>=` so that a draught that is not a number counts as too close. After
  // 3.0, a draught of 3.0003 is a fault.
  const auto too_close = [](float draught, float next) { return !(next >= draught + least_draught_step); };
  if (std::ranges::adjacent_find(rows, too_close, &wind_lever_row::draught) != rows.end())
    return "The heights in the manually defined wind levers table should be increasing.";
  return {};
}

}  // namespace

bool test_wind_contours(reporting report, const vrmfile_contouren_type& contours) {
  findings found(report, "Test wind contour(s)");
  for (const auto& contour : contours.contours()) test_contour(contour, found);
  return found.is_fit();
}

bool test_wind_data(reporting report, const vrmfile_contouren_type& contours,
                    const vrmfile_alle_wind_gegevens_type& wind_data) {
  findings found(report, "Test wind data");
  const double contour_top = highest_point(contours);
  for (const auto& set : wind_data.sets()) {
    const auto note = [&](std::string_view fault) {
      if (!fault.empty()) found.reject(set.naam + ": " + translate(fault));
    };
    // A set with lever tables is judged by those alone, each table by itself, and its areas are
    // not looked at.
    if (set.lever_tables().empty()) note(fault_of(set.areas(), contour_top));
    for (const auto& table : set.lever_tables()) note(fault_of(table.rows()));
  }
  return found.is_fit();
}

}  // namespace sombrelk
