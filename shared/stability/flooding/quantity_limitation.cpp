/*
 * Settles what the reservoirs hold after a time step of internal flow. Networks are gathered into
 * groups, final levels are found per group, and volumes are read off at those levels. If the
 * densities differ, the inflow is mixed in, after a new static flow calculation where the old
 * flows no longer match the volumes. The flow data of each reservoir carry the state between the
 * steps: `cf_volume` is still the old volume until the mixing, so the change of volume is taken
 * before it and the contents are written last.
 */
#include "stability/flooding/detail/quantity_limitation.hpp"

#include <algorithm>
#include <cmath>

#include "base/numbers/arithmetic.hpp"
#include "settings/store.hpp"
#include "stability/flooding/network/detail/densities.hpp"
#include "stability/flooding/network/detail/network_flow.hpp"
#include "stability/model/detail/loading_condition.hpp"

namespace sombrelk {
namespace {

/// The flows no longer fit a reservoir whose volume differs from what they would give by more than both of these.
constexpr double volume_misfit = 0.1;  // m³
constexpr double relative_misfit = 0.01;

constexpr double static_time_step = 50000;  // seconds
// A density below this is taken as that of an empty mixture, and `mixture::density` replaces it.
constexpr double least_density = 0.0001;    // t/m³

// Fixes volume and centre of gravity at the final level. The change is measured against the old
// `cf_volume`, which stays in place for the mixing: from 100 to 130 m³ gives 30.
void find_resulting_volumes(CF_group_type& group, const flooding_trace& trace) {
  for (std::int32_t number = 1; group_reservoir & reservoir : group.reservoirs) {
    HYDLIB_VO_type& content = *reservoir.content;
    CF_internal_flow_data_type& data = reservoir.data();
    const liquid_volume liquid = CF_cached_volume_at_level(content, group.drijfstand, reservoir.LiquidLevel);
    data.cf_gewicht = data.cf_volume * data.cf_soortelijk_gewicht;
    data.cf_delta_volume = liquid.volume - data.cf_volume;
    reservoir.resulting_volume = liquid.volume;
    content.lcg = liquid.centre.x;
    content.tcg = liquid.centre.y;
    content.vcg = liquid.centre.z;
    trace.line("Reservoir,resulting level,resulting_vol =", trace_integer{number++, 3}, reservoir.LiquidLevel,
               liquid.volume);
  }
  trace.line("all_densities_are_equal=", group.all_densities_are_equal);
}

// Compares the change of volume with `Delta`, and needs both limits exceeded to reject the flows.
// A misfit of 0.5 m³ passes on a volume of 100, being 0.5 %, but not on 20, where it is 2.5 %. A
// single reservoir that fails is enough.
bool flows_still_fit(const CF_group_type& group, std::int32_t hoekindex) {
  return std::ranges::none_of(group.reservoirs, [&](const group_reservoir& reservoir) {
    const double misfit = std::abs(reservoir.data().cf_delta_volume - reservoir.Delta);
    return misfit > volume_misfit &&
           divide_or_zero(misfit, reservoir.content->details(hoekindex).volume) > relative_misfit;
  });
}

// Gives the networks new flows for `mix_densities` to use, so it has to run before that. It takes
// the networks it is handed, which are those of the whole calculation and not just of one group.
void recalculate_statically(std::span<CF_network_type* const> networks, const waterplane& water,
                            const CF_parameters_type& parameters, std::int32_t hoekindex, const flooding_trace& trace) {
  trace.line("initialflow_volume_is_not_valid_anymore");
  for (std::int32_t number = 1; CF_network_type * network : networks) {
    trace.line("In CF_internal_quantity_limitation, Lnetwork=", number++);
    CF_network_flow(*network, water, parameters,
                    {.hoekindex = hoekindex, .tijdstap = static_time_step, .statisch = true},
                    {CF_trace_niveau >= 1, trace.prefix});
  }
}

struct mixture {
  double weight;
  double volume;

  // An empty reservoir would otherwise get a density of about zero. As an example, 100 m³ at 1.0
  // with 50 m³ at 0.85 weighs 142.5 t, and has density 0.95.
  double density() const {
    const double found = divide_or_zero(weight, volume);
    return std::abs(found) < least_density ? current_specific_gravity() : found;
  }
};

/// What a reservoir holds together with all that arrives in `duration` seconds.
mixture mixture_after(const CF_group_type& group, const group_reservoir& reservoir, std::int32_t number,
                      double duration, const flooding_trace& trace) {
  const CF_internal_flow_data_type& data = reservoir.data();
  const trace_integer label{number, 3};
  mixture mixed{data.cf_volume * data.cf_soortelijk_gewicht, data.cf_volume};
  trace.line("Running weight,vol,densA", label, mixed.weight, mixed.volume, data.cf_soortelijk_gewicht);
  for (CF_network_type* network : group.netwerken) {
    // The incoming amounts read below belong to this duration, so the propagation has to come
    // first. It is repeated for each reservoir and each duration tried.
    CF_propagate_densities(*network, duration);
    for (const CF_vertex_type& vertex : network->vertices) {
      // A content may be connected at several vertices and in several networks, and the inflow of
      // each is added.
      if (vertex.reservoir != reservoir.content) continue;
      mixed.weight += vertex.inkomend_gewicht;
      mixed.volume += vertex.inkomend_volume;
      trace.line("Incoming weight,vol,timestep", label, vertex.inkomend_gewicht, vertex.inkomend_volume, duration);
    }
  }
  trace.line("Running weight,vol,densB", label, mixed.weight, mixed.volume, mixed.density());
  return mixed;
}

// First mixes in the inflow of the whole step. If that overshoots the final volume, the mixing is
// repeated for a shorter time: from 100 m³, an inflow of 50 towards a final 130 gives a share of
// 30 / 50, so 0.6 of the step. A reservoir that fell gets share 0.
void mix_densities(const CF_group_type& group, double tijdstap, const flooding_trace& trace) {
  for (std::int32_t number = 1; const group_reservoir& reservoir : group.reservoirs) {
    CF_internal_flow_data_type& data = reservoir.data();
    mixture mixed = mixture_after(group, reservoir, number, tijdstap, trace);
    if (reservoir.resulting_volume < mixed.volume) {
      // The inflow lasted only until the final level was reached. A level that fell does not make it run backwards.
      const double share = divide_or_zero(std::max(data.cf_delta_volume, 0.0), mixed.volume - data.cf_volume);
      mixed = mixture_after(group, reservoir, number, share * tijdstap, trace);
    }
    // The mixed volume may still differ from the final one. `store_in_contents` replaces it, and
    // the density is what lasts.
    data.cf_volume = mixed.volume;
    data.cf_soortelijk_gewicht = mixed.density();
    ++number;
  }
}

// Writes the same density and weight to the content and to its record for this angle. The volume
// comes from the final level, not from the mixing.
void store_in_contents(const CF_group_type& group, std::int32_t hoekindex, const flooding_trace& trace) {
  trace.line("Reservoir", trace_word{"FinalVolume", 20}, trace_word{"IntactSG", 15}, trace_word{"IntactGewicht", 15},
             "   <== as stored in reservoir record");
  for (std::int32_t number = 1; const group_reservoir& reservoir : group.reservoirs) {
    HYDLIB_VO_type& content = *reservoir.content;
    HYDLIB_VO_perhoek_details_type& details = content.details(hoekindex);
    details.volume = reservoir.data().cf_volume = reservoir.resulting_volume;
    details.soortelijk_gewicht = content.soortelijk_gewicht = reservoir.data().cf_soortelijk_gewicht;
    // The density must have been stored just before, as the weight is calculated from the
    // content's own value.
    details.gewicht = content.intact_gewicht = reservoir.resulting_volume * content.soortelijk_gewicht;
    trace.line(trace_integer{number++, 9}, trace_fixed{reservoir.resulting_volume, 20},
               trace_fixed{content.soortelijk_gewicht, 15}, trace_fixed{content.intact_gewicht, 15});
  }
}

}  // namespace

void CF_internal_quantity_limitation(const HYDLIB_MVO_type& mvo, std::span<CF_network_type* const> netwerken,
                                     const water_surface& drijfstand, CF_startpunt_teller_type& teller,
                                     std::int32_t hoekindex, double tijdstap, const flooding_trace& trace) {
  trace.line("Start CF_internal_quantity_limitation &&&&&");
  const CF_floating_position_type position(drijfstand);
  // Marks left by an earlier calculation would make the loop below skip networks.
  for (CF_network_type* network : netwerken) network->in_groep = false;

  for (std::size_t first = 0; first < netwerken.size(); ++first) {
    if (netwerken[first]->in_groep) continue;
    // A group looks only at networks from `first` onwards, since the ones before it have been
    // dealt with.
    CF_group_type group = gather_group(netwerken.subspan(first), position);
    compare_densities(group);
    sum_carried_volumes(group, trace);
    sum_exchange_with_sea(group);
    find_lowest_connection(group, trace);
    bound_levels(group, hoekindex, trace);
    find_final_levels(group, teller, trace);
    find_resulting_volumes(group, trace);
    // Mixing liquids of equal density changes no density, so then both the check of the flows and
    // the mixing can be left out.
    if (!group.all_densities_are_equal) {
      if (!flows_still_fit(group, hoekindex)) {
        recalculate_statically(netwerken, position.water, mvo.MVO_CF_parameters, hoekindex, trace);
      }
      mix_densities(group, tijdstap, trace);
    }
    store_in_contents(group, hoekindex, trace);
  }
  trace.line("End of CF_internal_quantity_limitation &&&&&");
}

}  // namespace sombrelk
