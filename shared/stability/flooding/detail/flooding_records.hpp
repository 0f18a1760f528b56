#pragma once

// The parameters, working data and outcome of cross-flooding: liquid that moves between compartments through pipes.
// Fields without a comment are the caller's: the library only carries them.

#include <cstdint>
#include <string>

#include "compat/values/initial.hpp"
#include "geom/vector.hpp"
#include "settings/record/damage.hpp"

namespace sombrelk {

struct CF_parameters_type {
  std::int32_t max_aantal_iteraties = 100;  ///< of the flows in one network
  bool cf_vlag_1 = true;
  /// The permeability of the compartments that take part.
  CF_permeability_connected_compartments_type doorlatendheid_keuze =
      CF_permeability_connected_compartments_type::damaged;
  double convergentie_tolerantie = 0.001;    ///< the relative change of flow that ends the iteration
  double minimum_doorstroomoppervlak = 100;  ///< m²: through a pipe this wide liquid passes at once
  double cf_reeel_3 = 0;
  double tijdstap = 1;                         ///< seconds
  double stabiliteitsberekening_interval = 1;  ///< seconds between stability calculations
  double minimaal_gewichtsverschil = -1;       ///< tonnes of change that call for a new one
  std::int32_t maximum_aantal_tijdstappen = 1000;
  std::uint8_t cf_byte_1 = 0, cf_byte_2 = 0, cf_byte_3 = 0, cf_byte_4 = 0;
  double cf_reeel_9 = 0;
  std::string cf_tekst;
  std::int32_t cf_geheel_10 = 0, cf_geheel_11 = 1, cf_geheel_12 = 0;

  bool operator==(const CF_parameters_type&) const = default;
};

/// One reservoir while a step is calculated.
struct CF_internal_flow_data_type {
  double cf_delta_volume = undefined_double;        ///< what the step adds
  double cf_volume = undefined_double;              ///< before the step, and then after it
  double cf_soortelijk_gewicht = undefined_double;  ///< of its liquid
  double reserve_1 = undefined_double, reserve_2 = undefined_double, reserve_3 = undefined_double;
  bool doorlatendheid_verbonden = false;     ///< it takes its damage permeability whatever the parameters say
  double laagste_niveau = undefined_double;  ///< the lowest level allowed
  double hoogste_niveau = undefined_double;  ///< and the highest
  double cf_gewicht = undefined_double;      ///< volume times specific gravity
  double niveau_cache = undefined_double;    ///< the level to which the volumes and centres below belong
  double niveau_stap = undefined_double;     ///< of the difference quotients, towards the middle level
  double volume_bij_niveau = undefined_double;
  double volume_bij_niveau_plus_stap = undefined_double;
  double reserve_4 = undefined_double, reserve_5 = undefined_double;
  vector_type0 zwaartepunt_bij_niveau = vector_undefined();
  vector_type0 zwaartepunt_bij_niveau_plus_stap = vector_undefined();
  float reserve_f1 = undefined_float, reserve_f2 = undefined_float, reserve_f3 = undefined_float,
        reserve_f4 = undefined_float, reserve_f5 = undefined_float, reserve_f6 = undefined_float,
        reserve_f7 = undefined_float;
  bool cf_flag_2 = false;
  bool ontvangt_instroom = false;  ///< more than 0.0001 m³ flows in during this step

  bool operator==(const CF_internal_flow_data_type&) const = default;
};

enum CF_succes_type : std::uint8_t {
  CF_succes,
  CF_geen_weerstand,
  CF_ongeldige_topologie,
  CF_niet_verbonden,
  CF_geen_netwerken,
  CF_tijdstap_te_klein,
  CF_overdrukklep_zonder_positie,
  CF_pijp_zonder_lengte,
  CF_geen_intact_evenwicht,
  CF_geen_evenwicht_bij_vollopen,
};

/// What to tell the user about an outcome: nothing for success, or for a value that is no outcome.
std::string CF_succes_message(CF_succes_type outcome);

}  // namespace sombrelk
