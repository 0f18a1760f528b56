/*
 * Formats a box_answer as the lines of a reply. reply_text lets the write functions append in turn
 * to one string: the status line first, then, if there are results, the load, the two counts, the
 * floating state if there is one, and the maximum. Error and results are tested separately, so a
 * reply can carry both. The order of the calls is the order of the lines.
 */
#include "modules/sombrelk/reply_text.hpp"

#include <fmt/format.h>

#include <iterator>

#include "compat/errors.hpp"
#include "modules/sombrelk/fixed_decimals.hpp"

namespace sombrelk {
namespace {

/// Most numbers of a reply never show a negative zero. Those of the load and of the curve do.
double unsigned_zero(double value) { return value + 0.0; }

std::string_view side_word(bool starboard) { return starboard ? "SB" : "PS"; }

// The switch has a case for each enumerator, so only a value outside them reaches the assertion.
// The library's codes quote error.message; the reading errors use error.line instead.
std::string explanation(const error_status& error) {
  const auto from_library = [&](std::string_view routine) {
    return fmt::format("Error during calculation ({}): {}", routine, error.message);
  };
  switch (error.code) {
    case ErrorCodes::error_reading_nr_of_boxes:
      return fmt::format("Error reading number of boxes (line {}).", error.line);
    case ErrorCodes::error_reading_box:
      return fmt::format("Error reading box number {0} (line {0}).", error.line);
    case ErrorCodes::error_nr_of_boxes_exceeded:
      return fmt::format("Maximum number of boxes is exceeded. Maximum number is {}.", maximum_number_of_boxes);
    case ErrorCodes::error_reading_weight_and_cog:
      return fmt::format("Error reading weight and COG (line {}).", error.line);
    case ErrorCodes::error_evenwicht_niet_gevonden:
      return "No equilibrium found in calculation.";
    case ErrorCodes::error_HYDLIB_prepareer_MVO:
      return from_library("HYDLIB_prepareer_MVO");
    case ErrorCodes::error_HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken:
      return from_library("HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken");
    case ErrorCodes::error_HYDLIB_vul_MVO_met_Ruvoinstellingen:
      return from_library("HYDLIB_vul_MVO_met_Ruvoinstellingen");
  }
  fail_assertion("no such status code");
}

void write_status(std::string& out, const std::optional<error_status>& error) {
  if (error)
    fmt::format_to(std::back_inserter(out), "{} # {}", static_cast<int>(error->code), explanation(*error));
  else
    out += "0 # Succes.";
}

void write_load(std::string& out, const weight_and_centre& load) {
  append_fixed(out, load.kilograms, 4, 1);
  // The same order as in the weight line of the request. The values go out without unsigned_zero,
  // so a -0.0 keeps its sign up to append_fixed.
  for (const double coordinate : {load.transverse, load.vertical, load.longitudinal}) {
    out += ' ';
    append_fixed(out, coordinate, 10, 3);
  }
  out +=
      "  # Totaal gewicht (in kg), dwarsscheeps zwaartepunt (BB=positief), hoogtezwaartepunt(omhoog=positief) en "
      "langsscheeps zwaartepunt (naar voren=positief)\n";
}

void write_floating_state(std::string& out, const floating_state& state) {
  for (const auto& arm : state.curve) {
    append_fixed(out, double{arm.heel}, 10, 2);
    out += ' ';
    append_fixed(out, double{arm.GZ}, 10, 3);
    out += "\t# Hellingshoek in graden (naar ";
    out += side_word(arm.to_starboard);
    out += "), GZ (=oprichtende arm)\n";
  }

  // Adding 0.0 turns -0.0 into 0.0 and changes no other number, so an angle of -0.001 still
  // reaches append_fixed as a negative one.
  append_fixed(out, unsigned_zero(state.heel), 10, 2);
  append_fixed(out, unsigned_zero(state.trim_angle), 10, 2);
  out += "       # Slagzij en trim hoeken (graden)\n";

  for (const auto& corner : state.waterline) {
    for (const double number : {corner.transverse, corner.longitudinal, corner.height})
      append_fixed(out, unsigned_zero(number), 9, 3);
    out += "   # Resp. bij breedte- (aan ";
    // Transverse is positive to port, so a corner at -1.2 is marked SB, and one at exactly 0 is
    // marked PS.
    out += side_word(corner.transverse < 0);
    out += ") en lengtepositie de hoogte (gemeten in het gewone assenkruis, dus +=omhoog) van de waterlijn\n";
  }

  append_fixed(out, unsigned_zero(state.mean_draught), 9, 3);
  out += "       # Gemiddelde diepgang (boven het nulvlak, omhoog=positief) tussen deze 4 punten\n";
}

void write_maximum(std::string& out, const weight_and_centre& maximum) {
  append_fixed(out, unsigned_zero(maximum.kilograms), 4, 1);
  for (const double coordinate : {maximum.transverse, maximum.vertical, maximum.longitudinal})
    append_fixed(out, unsigned_zero(coordinate), 10, 3);
  out += "  # Maximum gewicht (in kg) en daarbij behorend dwarsscheeps, hoogte en langsscheeps zwaartepunt";
}

void write_results(std::string& out, const body_results& results) {
  out += '\n';
  write_load(out, results.load);
  fmt::format_to(std::back_inserter(out), "{}\t# Aantal dozen\n", results.box_count);
  // Tells the client how many curve lines follow. Without a floating state it is 0, and the heel,
  // waterline and draught lines are absent too, so the maximum comes next.
  fmt::format_to(std::back_inserter(out), "{}\t# Aantal hellingshoeken\n",
                 results.floating ? results.floating->curve.size() : 0);
  if (results.floating) write_floating_state(out, *results.floating);
  write_maximum(out, results.maximum);
}

}  // namespace

std::string reply_text(const box_answer& answer) {
  // Room for all the lines of a body that floats; a reply without results is short.
  constexpr std::size_t usual_length = 4096;
  std::string reply;
  if (answer.results) reply.reserve(usual_length);
  write_status(reply, answer.error);
  if (answer.results) write_results(reply, *answer.results);
  return reply;
}

}  // namespace sombrelk
