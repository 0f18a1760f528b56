/*
 * Keeps two kinds of compartment data in step with the piping networks: point-table entries copied
 * from openings, and sounding pipes taken from networks. Both are tied to their source by GUID, so
 * a later run finds and updates what an earlier one wrote, and entries with a null GUID are left
 * out of the clean-up. Openings are copied by first dropping stale entries, then running a
 * shortest-path search from each opening and writing an entry into every compartment it reaches. A
 * sounding pipe is made only after the network passes a chain of checks, each of which can end in
 * a message. Tables and pipe slots count from 1.
 */
#include "layout/piping/detail/compartment_links.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/piping/detail/model.hpp"
#include "layout/piping/detail/network_graph.hpp"

namespace sombrelk {

void remove_stale_air_pipe_points(const PipingNetwork_type* network) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    // A reference, so the decrement below also shortens the loop that is running over the table.
    auto& count = compartment.number_of_special_points;
    std::int32_t k = 1;
    while (k <= count) {
      const GUID_type guid = connection_GUID(compartment.special_points[k]);
      // A null GUID marks an entry that did not come from piping, so it stays whatever the
      // network.
      bool keep = GUID_is_null(guid);
      if (!keep) {
        const located_connection found = find_piping_connection(guid);
        // The network is only looked at when a connection was found, so a lost opening is dropped
        // before `found.network` is touched.
        keep = found.connection && (!network || found.network->GUID != network->GUID);
      }
      if (keep) {
        ++k;
        continue;
      }
      // Closes the gap by shifting the rest down, which keeps the order. With 4 entries and k = 2,
      // entries 3 and 4 move to 2 and 3 and the count becomes 3. k stays at 2, because the entry
      // that moved there has not been checked yet.
      for (std::int32_t later = k; later < count; ++later)
        compartment.special_points[later] = compartment.special_points[later + 1];
      --count;
    }
  });
}

void unlink_sounding_pipes(sounding_pipe_unlinking how) {
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (std::int32_t k = 1; k <= number_of_pipe_slots; ++k) {
      // Looking through a const reference leaves the pipes of a new compartment without storage.
      if (GUID_is_null(std::as_const(compartment.sounding_pipes)[k].GUID)) continue;
      // Mutable access comes only after the test above has shown that the slot holds a link.
      CP_soundingpipe_type& pipe = compartment.sounding_pipes[k];
      const PipingNetwork_type* network = find_piping_network(pipe.GUID);
      const PipingSystem_type* system = network ? find_piping_system(network->system_GUID) : nullptr;
      // The link survives only if the network exists, its system exists and that system is still
      // marked for sounding pipes. Failing any one of these clears it.
      if (system && system->is_sounding_pipe_system) continue;
      pipe.GUID = {};
      // One point and letter code 1 give the slot the form that `is_free` looks for, so another
      // network can take it. With `keep_names` the points stay, and a pipe with several of them is
      // not free.
      if (how == sounding_pipe_unlinking::rename) {
        pipe.name = "---";
        pipe.letter_code = 1;
        pipe.number_of_points = 1;
      }
    }
  });
}

void unlink_sounding_pipes_of(const GUID_type& network_GUID) {
  // Unlinked pipes hold a null GUID themselves, so a null argument would match all of them and
  // reach each through mutable access.
  if (GUID_is_null(network_GUID)) return;
  CP_for_each_compartment([&](CP_compartment_class& compartment) {
    for (std::int32_t k = 1; k <= number_of_pipe_slots; ++k)
      if (std::as_const(compartment.sounding_pipes)[k].GUID == network_GUID) compartment.sounding_pipes[k].GUID = {};
  });
}

namespace {

constexpr std::size_t listed_full_tables = 5;

// Everything but an unprotected opening comes out as weathertight, so callers must first filter
// out connections that are not openings.
point_soort opening_kind(const PipingConnection_type& opening) {
  return opening.kind == PipingComponent_kind::unprotected_opening ? point_soort::open_opening
                                                                   : point_soort::weathertight_opening;
}

/// Whether a closing device lies on the way from the compartment at `vertex` back to the opening at `source`, with
/// its free direction towards the opening.
bool closing_device_on_way(const piping_graph& graph, const shortest_paths& paths, std::int32_t source,
                           std::int32_t vertex) {
  // Walks the predecessors from the compartment back to the opening; a predecessor of 0 means
  // there is no further vertex. Each step goes from a to b, with b nearer the opening.
  for (std::int32_t a = vertex; a != source && paths.predecessor[a] != 0; a = paths.predecessor[a]) {
    const std::int32_t b = paths.predecessor[a];
    for (std::size_t e = 0; e < graph.graph.edges.size(); ++e) {
      const graph_edgeinfo_type& edge = graph.graph.edges[e];
      const PipingNetworkSegment_type* segment = graph.segments[e];
      // Edges and segments share their index. An edge may be stored in either direction, so both
      // are compared, and an edge without a segment has no components to look at.
      if (!segment || !((edge.from == a && edge.to == b) || (edge.from == b && edge.to == a))) continue;
      for (const PipingComponent_type& component : segment->components)
        if (component.kind == PipingComponent_kind::WAPCD && (component.flow_direction == 1) == (edge.from == a))
          return true;
    }
  }
  return false;
}

/// The entry of the table that holds the opening, or a new one; null when the table is full.
point_table_entry* entry_for(CP_compartment_class& compartment, const GUID_type& opening) {
  // The search comes before the test for a full table, so an opening already listed can still be
  // updated when there is no room for new ones.
  for (std::int32_t k = 1; k <= compartment.number_of_special_points; ++k)
    if (connection_GUID(compartment.special_points[k]) == opening) return &compartment.special_points[k];
  if (compartment.number_of_special_points >= maximum_special_points) return nullptr;
  // The count goes up first, so with 4 entries the new one is number 5. The caller has to fill it
  // in.
  return &compartment.special_points[++compartment.number_of_special_points];
}

/// Counts the openings that met a full table, and names the first compartments.
class full_tables_report {
 public:
  explicit full_tables_report(piping_messages& messages) : messages_(messages) {}

  // The message is created at the first full table, so a run without one adds nothing. Seven calls
  // give five names, then one "Etc." line, and the seventh adds no text.
  void add(const CP_compartment_class& compartment) {
    if (message_ == no_message) {
      // An index is kept rather than a pointer, because the list can grow and move its messages.
      message_ = messages_.size();
      auto& message = add_piping_message(messages_, PIP_error_class::error, PIP_error_applicability::all,
                                         translate("De-airation openings are not included in compartments"));
      message.explanation =
          translate("From the pipelines, de-airation openings are copied to the compartments,") +
          translate(" however, some compartments already have too many openings (or other special points) for that.") +
          std::string(crlf);
    }
    std::string& explanation = messages_[message_].explanation;
    if (++count_ <= listed_full_tables)
      explanation += "- " + compartment.name + std::string(crlf);
    else if (count_ == listed_full_tables + 1)
      explanation += translate("- Etc.");
  }

  const PIP_definitiefoutmeldingen_type* message() const {
    return message_ == no_message ? nullptr : &messages_[message_];
  }

 private:
  piping_messages& messages_;
  static constexpr std::size_t no_message = std::numeric_limits<std::size_t>::max();
  std::size_t message_ = no_message;
  std::size_t count_ = 0;
};

}  // namespace

void copy_air_pipe_openings(const PipingNetwork_type& network, piping_messages& messages, message_box box) {
  // Done first, so that slots held by vanished openings are free again before new entries need
  // them.
  remove_stale_air_pipe_points(nullptr);
  const piping_graph graph = build_graph_of_network(network, valve_states::close);
  full_tables_report full_tables(messages);
  for (std::int32_t i = 1; i <= graph.graph.vertex_count; ++i) {
    const PipingConnection_type& opening = *graph.connections[i];
    if (opening.kind != PipingComponent_kind::unprotected_opening &&
        opening.kind != PipingComponent_kind::opening_with_WAPCD)
      continue;
    // One search per opening serves all compartments, and its predecessors lead back to this
    // opening.
    const shortest_paths paths = dijkstra_shortest_paths(graph.graph, i);
    for (std::int32_t j = 1; j <= graph.graph.vertex_count; ++j) {
      const PipingConnection_type& end = *graph.connections[j];
      // A distance of `blocking_weight` or more counts as no usable way.
      if (end.kind != PipingComponent_kind::compartment || paths.distance[j] >= blocking_weight) continue;
      CP_compartment_class* compartment = CP_find_compartment_by_GUID(end.connected_to_GUID);
      if (!compartment) continue;
      // Decided anew for each compartment, since the way differs: an unprotected opening can be
      // open for one compartment and weathertight for another that lies behind a closing device.
      point_soort kind = opening_kind(opening);
      if (closing_device_on_way(graph, paths, i, j)) kind = point_soort::weathertight_opening;
      point_table_entry* entry = entry_for(*compartment, opening.GUID);
      if (!entry) {
        full_tables.add(*compartment);
        continue;
      }
      entry->coordinates = opening.position;
      entry->name = opening.name;
      entry->kind = kind;
      connection_GUID(*entry) = opening.GUID;
    }
  }
  // The text is shown before the list is emptied, as `message()` points into it. Clearing removes
  // all messages in the list, including any the caller put there earlier.
  if (box == message_box::show && full_tables.message()) {
    Y_messagebox(full_tables.message()->title, full_tables.message()->explanation, message_icon::information);
    messages.clear();
  }
}

namespace {

/// Why a network cannot be a sounding pipe, or nothing.
class sounding_pipe_refusal {
 public:
  explicit sounding_pipe_refusal(piping_messages& messages) : messages_(messages) {}

  // The reason becomes the middle of a sentence, between "Because " and a full stop, so it is
  // passed without its own closing stop.
  void operator()(const std::string& reason) const {
    add_piping_message(messages_, PIP_error_class::error, PIP_error_applicability::all,
                       translate("This network") + translate(" cannot be used as sounding pipe"))
        .explanation = translate("Because ") + reason + ".";
  }

 private:
  piping_messages& messages_;
};

// Looks at the points and the kept bit, not at the link. A pipe filled by `make_sounding_pipe` has
// at least its two end points, so it does not count as free.
bool is_free(const CP_soundingpipe_type& pipe) {
  return pipe.number_of_points == 1 && (pipe.letter_code & sounding_pipe_kept_bit) == 0;
}

// A slot already linked to the network goes first, so making the pipe again updates it instead of
// taking a second slot. Otherwise the lowest free slot is used; null means there is none.
CP_soundingpipe_type* sounding_pipe_for(CP_compartment_class& compartment, const GUID_type& network) {
  for (std::int32_t k = number_of_pipe_slots; k >= 1; --k)
    if (compartment.sounding_pipes[k].GUID == network) return &compartment.sounding_pipes[k];
  for (std::int32_t k = 1; k <= number_of_pipe_slots; ++k)
    if (is_free(compartment.sounding_pipes[k])) return &compartment.sounding_pipes[k];
  return nullptr;
}

}  // namespace

void make_sounding_pipe(const PipingNetwork_type& network, piping_messages& messages) {
  const PipingSystem_type* system = find_piping_system(network.system_GUID);
  // A network of another system is no error, so this returns without a message.
  if (!system || !system->is_sounding_pipe_system) return;
  const sounding_pipe_refusal refuse(messages);
  if (!network_has_geometry(network)) return refuse(translate("is has no geometry"));
  if (network.segments.size() != 1) return refuse(translate("for that purpose only a single segment may be present"));
  const PipingNetworkSegment_type& segment = network.segments.front();
  const PipingConnection_type* from = find_connection_in_network(network, segment.from_connection_GUID);
  const PipingConnection_type* to = find_connection_in_network(network, segment.to_connection_GUID);
  if (!from || !to) return;
  const bool from_compartment = from->kind == PipingComponent_kind::compartment;
  if (!from_compartment && to->kind != PipingComponent_kind::compartment)
    return refuse(translate("not 1 of the 2 segment terminals is connected to a compartment"));
  // From here on the pipe is seen from the compartment, whichever way the segment was drawn.
  const PipingConnection_type& tank_end = from_compartment ? *from : *to;
  const PipingConnection_type& other_end = from_compartment ? *to : *from;
  if (other_end.kind == PipingComponent_kind::compartment)
    return refuse(translate("not both the segment terminals may be connected to a compartment"));
  if (other_end.kind != PipingComponent_kind::unprotected_opening &&
      other_end.kind != PipingComponent_kind::opening_with_WAPCD && other_end.kind != PipingComponent_kind::terminator)
    return refuse(translate("the segment terminal is not an opening or a terminator"));
  CP_compartment_class* compartment = CP_find_compartment_by_GUID(tank_end.connected_to_GUID);
  if (!compartment) return refuse(translate("This is a pipe from a compartment which does not exist (anymore)"));

  std::vector<const PipingComponent_type*> points;
  for (const PipingComponent_type& component : segment.components)
    if (is_point_component(component.kind)) points.push_back(&component);
  // Components are stored from the from-end to the to-end. If the compartment is at the to-end,
  // points A, B must become B, A to run upwards from the tank.
  if (!from_compartment) std::ranges::reverse(points);
  std::vector<RV_point> way{tank_end.position};
  for (const PipingComponent_type* component : points) {
    if (component->position[0].kind == RV_oneindig_type::not_set)
      return refuse(translate("not all points have a position (geometry)"));
    way.push_back(component->position);
  }
  way.push_back(other_end.position);
  // The count includes both ends, so the segment itself may bring two points fewer than the
  // maximum.
  if (std::ssize(way) > maximum_pipe_points)
    return refuse(translate("the number of points is larger than the maximum of ") +
                  std::to_string(maximum_pipe_points));
  // Minus infinity lets the first point pass at any height, also below zero.
  double previous_height = -std::numeric_limits<double>::infinity();
  for (RV_point& point : way) {
    vector_type0 absolute = vector_zero();
    RV_point_of_3_planes(point, absolute);
    // Only a drop is refused: heights 0, 2, 2, 5 pass, while 0, 2, 1 do not.
    if (absolute.z < previous_height)
      return refuse(
          translate("the point coordinates, as seen from the compartment, do not vertically increase (in "
                    "height)"));
    previous_height = absolute.z;
  }
  // Looked up after all geometry checks, so a refused network leaves the pipe it made earlier as
  // it was.
  CP_soundingpipe_type* pipe = sounding_pipe_for(*compartment, network.GUID);
  if (!pipe)
    return refuse(translate("no free sounding pipe is yet available in compartiment \"") + compartment->name + "\"");
  pipe->GUID = network.GUID;
  pipe->name = network.name;
  pipe->number_of_points = static_cast<std::int32_t>(way.size());
  // `way` counts from 0 and the pipe's points from 1, so the compartment end lands in point 1.
  for (std::size_t k = 0; k < way.size(); ++k) pipe->points[static_cast<std::int64_t>(k) + 1] = way[k];
}

}  // namespace sombrelk
