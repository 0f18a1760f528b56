/*
 * Turns the outcome of a cross-flooding calculation into a sentence for the user. Success, like a
 * value outside the enumeration, falls through to the empty string at the end, so a caller can
 * take an empty text to mean that there is nothing to report.
 */
#include "stability/flooding/detail/flooding_records.hpp"

#include "base/text/translation.hpp"
#include "compat/text/number_formats.hpp"

namespace sombrelk {
namespace {

constexpr double minimum_time_interval = 0.01;

}  // namespace

std::string CF_succes_message(CF_succes_type outcome) {
  // There is no default label, so compilers that check switches over enumerations can warn when a
  // new outcome has no text.
  switch (outcome) {
    case CF_geen_weerstand:
      return translate(
          "Not a single component has resistance, which is not particularly wrong, however, it is unusual.");
    case CF_ongeldige_topologie:
      return translate("Invalid definition of topology of the piping network.");
    case CF_niet_verbonden:
      return translate("The piping network is not connected to any compartment.");
    case CF_geen_netwerken:
      return translate("No networks exist to be subject to damage stability calculations.");
    case CF_tijdstap_te_klein:
      // The sentence is built around the number and, like the next two, is returned in English
      // without passing through translate.
      return "The time interval is less than the allowed minimum of " + format_fixed(minimum_time_interval, 3, 2) +
             " seconds.";
    case CF_overdrukklep_zonder_positie:
      return "Each pressure relief valve should have a position, however, this requirement is not always met.";
    case CF_pijp_zonder_lengte:
      return "For a time computation each pipe should have a determined length (so, both ends should have geometry).";
    case CF_geen_intact_evenwicht:
      return translate("Even in an intact condition no equilibrium can be found.");
    case CF_geen_evenwicht_bij_vollopen:
      return translate("During flooding no equilibrium can be found.");
    case CF_succes:
      break;
  }
  return {};
}

}  // namespace sombrelk
