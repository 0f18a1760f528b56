/*
 * Tests the main data of the current ship and reports each finding to the message registry. The
 * table and the superstructures come from the shared container data, the dimensions from the
 * settings, and the deck line is read from its file during the check. A finding is an enumerator
 * that leads to a registered message number. The final verdict compares the number of errors
 * before and after, so errors that were already in the registry do not count against the ship.
 */
#include "shipdata/main_data/detail/input_checks.hpp"

#include <cmath>

#include "base/messages/message_registry.hpp"
#include "base/project/project_name.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "settings/store.hpp"
#include "shipdata/deck_lines/detail/deck_line_file.hpp"
#include "shipdata/main_data/detail/contdata.hpp"

namespace sombrelk {
namespace {

/// A dimension below this has not been given.
constexpr float least_dimension = 0.001f;
/// How far the depth may lie from the lowest point of the deck line, in metres.
constexpr double depth_tolerance = 0.1;
/// A deck point as high as this has not been given.
constexpr double unset_height = 9e9;

// The values start at 1 and index both the texts and the registered numbers, so a new member needs
// a text at the same position.
enum class vrmfile_melding_type {
  table_not_increasing = 1,
  table_missing,
  superstructure_reversed,
  no_waterline_length,
  no_breadth,
  no_depth,
  depth_off_deck_line,
  no_speed,
  no_appendage_coefficient,
};

constexpr StaticArray<std::string_view, 1, 9> message_texts = {
    "The drafts-displacements must be increasing",
    "The table of drafts-displacements has not yet been defined.",
    "The aft boundary of a superstructure shall be behind its forward boundary.",
    "The length waterline must be greater than 0.",
    "The moulded breadth must be greater than 0.",
    "The moulded depth must be greater than 0.",
    "The smallest depth should be used for this calculation, but the specified "
    "moulded depth differs quite a bit from the lowest specified deckline point.",
    "The maximum speed must be greater than 0.",
    "The appendage coefficient must be greater than 0.",
};

using message_ids = StaticArray<std::int32_t, message_texts.lo, message_texts.hi>;

// The messages are registered on the first call, whether that is the explicit registration or the
// first report. They are translated at that moment and keep that wording afterwards.
const message_ids& registered_ids() {
  static const message_ids ids = [] {
    message_ids fresh;
    std::ranges::transform(message_texts, fresh.begin(), [](std::string_view text) {
      return CER_register_message(
          {.title = translate(CER_title_input), .description = translate(text), .module = "vrmfile.pas"});
    });
    return fresh;
  }();
  return ids;
}

void report_if(bool condition, vrmfile_melding_type message, std::string_view extra = {}) {
  CER_report_message(condition, registered_ids()[ord(message)], 0, extra);
}

// Each row is compared with the next, and both columns must rise strictly. Rows of (2.0, 500) and
// (2.0, 600) fail on the equal draughts. A single row passes. An empty table has no pairs to
// compare, so it is reported only as missing.
void check_table(const contdata_type& data) {
  const auto rows = data.draught_displacement.first(data.draught_displacement_count);
  const auto fails_to_rise = [](const auto& row, const auto& next) {
    return next.draught <= row.draught || next.displacement <= row.displacement;
  };
  report_if(std::ranges::adjacent_find(rows, fails_to_rise) != rows.end(), vrmfile_melding_type::table_not_increasing);
  report_if(rows.empty(), vrmfile_melding_type::table_missing);
}

void check_superstructures(const contdata_type& data) {
  // Equal boundaries count as reversed too, since such a superstructure has no length.
  const auto is_reversed = [](const auto& item) { return item.aft_boundary >= item.forward_boundary; };
  report_if(std::ranges::any_of(data.superstructures.first(data.superstructure_count), is_reversed),
            vrmfile_melding_type::superstructure_reversed);
}

// Reading replaces the ship's auxiliary lines as a side effect. The result is the unset height
// when there is no deck line, or none of its points has a height.
double lowest_deck_height() {
  // Whoever has the lines open still needs their state to write them. Otherwise the ship is let go again.
  shared_list_state passing;
  auto& state = deck_line_state().file_name.empty() ? passing : deck_line_state();
  read_deckline_file(project_name(), 0, state, ship_auxiliary_lines());

  // Starting from the unset height lets points without a height drop out of the minimum by
  // themselves.
  double lowest = unset_height;
  for (const auto& line : ship_auxiliary_lines().lines())
    if (line.lijnsoort == vrmfile_auxlijnsoort::deck_line)
      for (const auto& point : line.points()) lowest = std::min(lowest, point.punt.z);
  return lowest;
}

void check_depth_against_deck_line(double depth) {
  const double lowest = lowest_deck_height();
  // Without a deck line there is nothing to compare the depth with, which is not an error.
  if (lowest >= unset_height) return;
  const double deviation = std::abs(depth - lowest);
  // A depth of 10 m against a lowest point of 9.85 m deviates by 0.15 m and is reported; against
  // 9.95 m it is accepted. The extra text is put together in either case.
  report_if(deviation > depth_tolerance, vrmfile_melding_type::depth_off_deck_line,
            translate("The smallest depth should be used for this calculation, but the specified moulded depth "
                      "deviates by ") +
                real_to_text(deviation, 3) + translate(" meter much from the lowest specified deckline point of ") +
                real_to_text(lowest, 3) + translate(" meter."));
}

}  // namespace

void register_main_data_messages() { registered_ids(); }

bool check_main_data_input(superstructure_check superstructures) {
  using enum vrmfile_melding_type;
  // Must be taken before the first check, or its findings would be missed in the comparison at the
  // end.
  const auto errors_before = CER_count_messages(CER_nature_of_message_type::Error);
  // A table that is not in use may be empty or unfinished, so it is left alone.
  if (ship_contdata().is_used) check_table(ship_contdata());
  if (superstructures == superstructure_check::included) check_superstructures(ship_contdata());

  const auto& ship = Ruvoinstellingen.globale_Ruvoparameters;
  // Negative values fall below the limit as well.
  report_if(ship.lengte_waterlijn < least_dimension, no_waterline_length);
  report_if(ship.gemalde_breedte < least_dimension, no_breadth);
  report_if(ship.gemalde_holte < least_dimension, no_depth);
  // Runs even when the depth is missing, so a depth of 0 can give two findings.
  check_depth_against_deck_line(ship.gemalde_holte);
  report_if(ship.maximum_snelheid_in_knoop < least_dimension, no_speed);
  report_if(ship.aanhangsel_coefficient < least_dimension, no_appendage_coefficient);
  return CER_count_messages(CER_nature_of_message_type::Error) == errors_before;
}

}  // namespace sombrelk
