/*
 * Holds the choices and limits for damage calculations, the intermediate flooding stages, the
 * user's damage boxes and the switches of the report. These are plain values with defaults and no
 * checks of their own, so code that fills them must keep counts within the arrays. The
 * enumerations take one byte each and come with a `last_member` overload that gives generic code
 * their highest value. The structs are members of the ship's settings record, so the order of
 * their fields is part of its image.
 */
#pragma once

// Options of damage stability. "CF" is consecutive flooding, also called cross-flooding.

#include <cstdint>
#include <string>

#include "base/types/facultative_real.hpp"
#include "compat/records/stored.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

/// The weight by which a righting moment is divided to give the righting arm.
enum class deler_type : std::uint8_t { constant_displacement, intact_minus_lost_cargo };
// The unnamed argument only selects the overload. An enumerator added at the end must be returned
// here, or code that relies on this bound will not know it.
constexpr deler_type last_member(deler_type) { return deler_type::intact_minus_lost_cargo; }

// The values are kept by number, 0 and 1 here, so a new method belongs at the end; inserting one
// in front would change the meaning of stored settings.
enum class lekstabiliteitsberekenings_type : std::uint8_t { complex_stages, consecutive_flooding };
constexpr lekstabiliteitsberekenings_type last_member(lekstabiliteitsberekenings_type) {
  return lekstabiliteitsberekenings_type::consecutive_flooding;
}

// The `CF_tijddomein` fields below belong to the second of these methods.
enum class CF_berekenings_type : std::uint8_t { fractional, time_domain };
constexpr CF_berekenings_type last_member(CF_berekenings_type) { return CF_berekenings_type::time_domain; }

/// The moment at which the equalization time ends.
enum class CF_interpretatie_vereffeningstijd_type : std::uint8_t { equalized, criteria_met };
constexpr CF_interpretatie_vereffeningstijd_type last_member(CF_interpretatie_vereffeningstijd_type) {
  return CF_interpretatie_vereffeningstijd_type::criteria_met;
}

enum class CF_permeability_connected_compartments_type : std::uint8_t { tank, damaged };
constexpr CF_permeability_connected_compartments_type last_member(CF_permeability_connected_compartments_type) {
  return CF_permeability_connected_compartments_type::damaged;
}

// The members are grouped by kind of option, not by size or alphabet. Their initial values are
// what a ship gets when its settings do not mention them.
struct lekberekeningen_type {
  bool tussenstadia_met_gelijk_vloeistofniveau = false;  ///< intermediate stages have one liquid level throughout
  // Goes with the scale value further down, which has a usable 1 even while this is off.
  bool met_zelf_ingestelde_schaal = false;
  bool lekgkmax_berekening_met_ingestelde_hoeken = false;  ///< the user's heel angles, not the default ones
  bool automatisch_uitbreiden_schadegeval = false;
  bool DNV_specifieke_uitbreidingen = false;
  bool gesorteerde_opening_uitvoer = true;
  bool een_schadegeval_per_blad = true;  ///< a page for each damage case, not for each displacement
  float zelf_ingestelde_schaal = 1;
  float significante_golfhoogte = 4;  ///< m, of the Stockholm agreement
  // Limits the number of openings printed, not the number a ship may have.
  std::int32_t maximum_aantal_af_te_drukken_openingen = 255;
  deler_type deler_van_oprichtende_momenten = deler_type::constant_displacement;
  lekstabiliteitsberekenings_type lekstabiliteitsberekenings_methode = lekstabiliteitsberekenings_type::complex_stages;
  CF_berekenings_type CF_berekenings_methode = CF_berekenings_type::fractional;
  // Counted in steps, not seconds, so its duration changes with the time step. The default is ten
  // times the default maximum number of steps below.
  std::int32_t CF_tijddomein_stabiliteitsberekening_interval = 10000;   ///< time steps
  // In tonnes, so 0 sets no minimum difference in weight.
  float CF_tijddomein_minimaal_gewichtsverschil_nieuwe_berekening = 0;  ///< t
  // Being negative, -1 cannot be confused with a real limit. Test for it before comparing times,
  // because any elapsed time would exceed it.
  float CF_maximaal_toelaatbare_tijd_tot_vereffening = -1;              ///< minutes; -1 is not defined
  // A percentage, not a fraction: flooding counts as complete at 98 of 100, so the last slow
  // trickle need not be awaited.
  float CF_percentage_doorstroomde_vloeistof_vereffening_gereed = 98;
  CF_interpretatie_vereffeningstijd_type CF_interpretatie_vereffeningstijd =
      CF_interpretatie_vereffeningstijd_type::equalized;
  float CF_minimaal_doorsnedeoppervlak_voor_onmiddellijke_doorstroming = 100;  ///< m²; from here fluid passes at once
  CF_permeability_connected_compartments_type CF_permeability_connected_compartments =
      CF_permeability_connected_compartments_type::damaged;
  // Together with the maximum number of steps this bounds the simulated time: 1 s times 1000 steps
  // is 1000 s. Halving the step alone also halves that time to 500 s.
  float CF_tijddomein_tijdstap = 1;  ///< s
  std::int32_t CF_tijddomein_maximum_aantal_tijdstappen = 1000;
  // Must list the fields in their declared order, because the image is laid out by position and
  // not by name.
  STORED(tussenstadia_met_gelijk_vloeistofniveau, met_zelf_ingestelde_schaal, lekgkmax_berekening_met_ingestelde_hoeken,
         automatisch_uitbreiden_schadegeval, DNV_specifieke_uitbreidingen, gesorteerde_opening_uitvoer,
         een_schadegeval_per_blad, zelf_ingestelde_schaal, significante_golfhoogte,
         maximum_aantal_af_te_drukken_openingen, deler_van_oprichtende_momenten, lekstabiliteitsberekenings_methode,
         CF_berekenings_methode, CF_tijddomein_stabiliteitsberekening_interval,
         CF_tijddomein_minimaal_gewichtsverschil_nieuwe_berekening, CF_maximaal_toelaatbare_tijd_tot_vereffening,
         CF_percentage_doorstroomde_vloeistof_vereffening_gereed, CF_interpretatie_vereffeningstijd,
         CF_minimaal_doorsnedeoppervlak_voor_onmiddellijke_doorstroming, CF_permeability_connected_compartments,
         CF_tijddomein_tijdstap, CF_tijddomein_maximum_aantal_tijdstappen)
};

/// The intermediate stages of flooding, as percentages.
struct tussenstadia_type {
  // Here the array comes before its count, the reverse of `damage_boxes_type`. Both orders are
  // part of the image, so they cannot be made alike without changing it.
  StaticArray<std::int32_t, 1, 10> tussenstadia;
  std::int32_t aantal_tussenstadia = 0;
  STORED(tussenstadia, aantal_tussenstadia)
};

// Describes a box both by its size and position and by its corners. Nothing in this type keeps the
// two in agreement, so code that changes one must update the other.
struct damage_box_type {
  std::string DB_description;
  bool DB_selected = false;
  std::int32_t DB_id_nr = 0;
  facultative_real_type DB_length;
  facultative_real_type DB_breadth;
  facultative_real_type DB_height;
  facultative_real_type DB_longitudinal_position;
  facultative_real_type DB_transverse_position;
  facultative_real_type DB_vertical_position;
  // Eight places, one for each corner of a box, numbered from 1; there is no separate count.
  StaticArray<vector_type0, 1, 8> DB_corner_points;
  STORED(DB_description, DB_selected, DB_id_nr, DB_length, DB_breadth, DB_height, DB_longitudinal_position,
         DB_transverse_position, DB_vertical_position, DB_corner_points)
};

struct damage_boxes_type {
  // Valid boxes are at 1 to this number, at most 10. Places beyond it still exist with default
  // values, so loops must stop at the count and not at the array's end.
  std::int32_t number_of_damage_boxes = 0;
  StaticArray<damage_box_type, 1, 10> damage_box;
  STORED(number_of_damage_boxes, damage_box)
};

/// What the damage-stability report prints.
struct damstab_uitvoer_instellingen_type {
  // All parts are on by default, so a ship without these settings gets the full report.
  bool print_openingen = true;
  bool print_lekke_compartimenten = true;
  bool print_gz_waarden = true;
  bool print_samenvatting = true;
  bool print_gz_curve = true;
  bool print_schadegevallen = true;
  bool print_aan_de_grond = true;
  STORED(print_openingen, print_lekke_compartimenten, print_gz_waarden, print_samenvatting, print_gz_curve,
         print_schadegevallen, print_aan_de_grond)
};

}  // namespace sombrelk
