#pragma once

// A small list of each kind, with every level of its tree in use.

#include "shipdata/deck_lines/auxiliary_lines.hpp"
#include "shipdata/openings/openings.hpp"
#include "shipdata/requirements/detail/requirement_sets.hpp"
#include "shipdata/wind/detail/contours.hpp"
#include "shipdata/wind/detail/wind_data.hpp"

namespace sombrelk {

inline vrmfile_openingen_type sample_openings() {
  vrmfile_openingen_type list{.aantal_openingen = 1};
  list.openingen[1] = {.naam = "vent", .lengte = 12.5f, .soort = soort_opening_type::open};
  return list;
}

inline vrmfile_auxlijnen_type sample_lines() {
  vrmfile_auxlijnen_type list{.aantal_auxlijnen = 1};
  list.auxlijnen[1] = {.zijde = zijde_type::ps_only, .aantal_punten = 2};
  list.auxlijnen[1].punten[1].punt = {0, 4, 5.2};
  list.auxlijnen[1].punten[2].punt = {12.3456789, 4, 6};
  return list;
}

/// One contour of one closed triangle, 10 m high.
inline vrmfile_contouren_type sample_contours() {
  vrmfile_contouren_type list{.aantal_contouren = 1};
  list.contouren[1].aantal_deelcontouren = 1;
  for (const auto& [x, z] : {std::pair{0, 0}, {50, 0}, {50, 10}, {0, 0}})
    list.contouren[1].deelcontouren[1].add_point(x, z);
  return list;
}

/// A set with an area, and one with a table of two levers.
inline vrmfile_alle_wind_gegevens_type sample_wind_data() {
  vrmfile_alle_wind_gegevens_type list{.aantal_wind_gegevens = 2};
  list.wind_gegevens[1].aantal_windgebieden = 1;
  list.wind_gegevens[1].windgebied[1] = {100, 51.4f};
  auto& table = list.wind_gegevens[2].add_lever_table();
  table = {.contour_id = 3, .aantal_windarm_punten = 2};
  table.windarmen[1] = {1, 0.5f};
  table.windarmen[2] = {2, 0.25f};
  return list;
}

/// Set 1 with a trim of three draughts and the sub-sets 2 and 4, of which 2 has the sub-set 3.
inline vrmfile_stabeis_type sample_requirements() {
  vrmfile_stabeis_type list;
  auto& top = list.add_set();
  top.id_nummer = 1;
  top.add_subset().id_nummer = 2;
  top.subeisen[1].add_subset().id_nummer = 3;
  top.add_subset().id_nummer = 4;
  auto& trim = top.add_trim();
  trim.de_trim = -0.5f;
  for (const float draught : {1.f, 2.f, 3.f}) trim.add_draught(draught, 10 - draught);
  return list;
}

}  // namespace sombrelk
