#include "layout/piping/compartment_links.hpp"

#include "layout/piping/model.hpp"

namespace sombrelk {

void remove_stale_air_pipe_points(const PipingNetwork_type* network) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    auto& count = compartment.number_of_special_points;
    std::int32_t k = 1;
    while (k <= count) {
      const GUID_type guid = connection_GUID(compartment.special_points[k]);
      bool keep = GUID_is_null(guid);
      if (!keep) {
        const located_connection found = find_piping_connection(guid);
        keep = found.connection && (!network || found.network->GUID != network->GUID);
      }
      if (keep) {
        ++k;
        continue;
      }
      for (std::int32_t later = k; later < count; ++later)
        compartment.special_points[later] = compartment.special_points[later + 1];
      --count;
    }
  });
}

void unlink_sounding_pipes(sounding_pipe_unlinking how) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (CP_soundingpipe_type& pipe : compartment.sounding_pipes) {
      if (GUID_is_null(pipe.GUID)) continue;
      const PipingNetwork_type* network = find_piping_network(pipe.GUID);
      const PipingSystem_type* system = network ? find_piping_system(network->system_GUID) : nullptr;
      if (system && system->is_sounding_pipe_system) continue;
      pipe.GUID = {};
      if (how == sounding_pipe_unlinking::rename) {
        pipe.name = "---";
        pipe.letter_code = 1;
        pipe.number_of_points = 1;
      }
    }
  });
}

void unlink_sounding_pipes_of(const GUID_type& network_GUID) {
  if (GUID_is_null(network_GUID)) return;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (CP_soundingpipe_type& pipe : compartment.sounding_pipes)
      if (pipe.GUID == network_GUID) pipe.GUID = {};
  });
}

}  // namespace sombrelk
