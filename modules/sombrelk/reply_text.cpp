#include "modules/sombrelk/reply_text.hpp"

#include <fmt/compile.h>
#include <fmt/format.h>

#include "compat/errors.hpp"

namespace sombrelk {
namespace {

using reply_buffer = fmt::basic_memory_buffer<char, 4096>;

/// Most numbers of a reply never show a negative zero. Those of the load and of the curve do.
double unsigned_zero(double value) { return value + 0.0; }

std::string_view side_word(bool starboard) { return starboard ? "SB" : "PS"; }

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

void write_status(fmt::appender out, const std::optional<error_status>& error) {
  if (error)
    fmt::format_to(out, "{} # {}", static_cast<int>(error->code), explanation(*error));
  else
    fmt::format_to(out, "0 # Succes.");
}

void write_load(fmt::appender out, const weight_and_centre& load) {
  fmt::format_to(
      out,
      FMT_COMPILE("{:>4.1f} {:>10.3f} {:>10.3f} {:>10.3f}  # Totaal gewicht (in kg), dwarsscheeps zwaartepunt "
                  "(BB=positief), hoogtezwaartepunt(omhoog=positief) en langsscheeps zwaartepunt (naar "
                  "voren=positief)\n"),
      load.kilograms, load.transverse, load.vertical, load.longitudinal);
}

void write_floating_state(fmt::appender out, const floating_state& state) {
  for (const auto& arm : state.curve)
    fmt::format_to(out, FMT_COMPILE("{:>10.2f} {:>10.3f}\t# Hellingshoek in graden (naar {}), GZ (=oprichtende arm)\n"),
                   double{arm.heel}, double{arm.GZ}, side_word(arm.to_starboard));

  fmt::format_to(out, FMT_COMPILE("{:>10.2f}{:>10.2f}       # Slagzij en trim hoeken (graden)\n"),
                 unsigned_zero(state.heel), unsigned_zero(state.trim_angle));

  for (const auto& corner : state.waterline)
    fmt::format_to(out,
                   FMT_COMPILE("{:>9.3f}{:>9.3f}{:>9.3f}   # Resp. bij breedte- (aan {}) en lengtepositie de hoogte "
                               "(gemeten in het gewone assenkruis, dus +=omhoog) van de waterlijn\n"),
                   unsigned_zero(corner.transverse), unsigned_zero(corner.longitudinal), unsigned_zero(corner.height),
                   side_word(corner.transverse < 0));

  fmt::format_to(
      out,
      FMT_COMPILE("{:>9.3f}       # Gemiddelde diepgang (boven het nulvlak, omhoog=positief) tussen deze 4 punten\n"),
      unsigned_zero(state.mean_draught));
}

void write_maximum(fmt::appender out, const weight_and_centre& maximum) {
  fmt::format_to(out,
                 FMT_COMPILE("{:>4.1f}{:>10.3f}{:>10.3f}{:>10.3f}  # Maximum gewicht (in kg) en daarbij behorend "
                             "dwarsscheeps, hoogte en langsscheeps zwaartepunt"),
                 unsigned_zero(maximum.kilograms), unsigned_zero(maximum.transverse), unsigned_zero(maximum.vertical),
                 unsigned_zero(maximum.longitudinal));
}

void write_results(fmt::appender out, const body_results& results) {
  *out = '\n';
  write_load(out, results.load);
  fmt::format_to(out, "{}\t# Aantal dozen\n", results.box_count);
  fmt::format_to(out, "{}\t# Aantal hellingshoeken\n", results.floating ? results.floating->curve.size() : 0);
  if (results.floating) write_floating_state(out, *results.floating);
  write_maximum(out, results.maximum);
}

}  // namespace

std::string reply_text(const box_answer& answer) {
  reply_buffer reply;
  write_status(fmt::appender(reply), answer.error);
  if (answer.results) write_results(fmt::appender(reply), *answer.results);
  return {reply.data(), reply.size()};
}

}  // namespace sombrelk
