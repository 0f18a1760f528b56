/*
 * Exercises what is derived from one piping network: points in the compartments that its openings
 * serve, a sounding pipe, a graph that takes account of valves, and a list of remarks. A test
 * builds the network with the fixture's connect and join, runs one of these functions, and
 * compares the compartments, the graph edges or the messages that come out. Network parts refer to
 * each other and to compartments by GUID, so an end must exist before a segment can name it. The
 * current piping is shared with the code under test, which is why the fixture empties it before
 * and after a test.
 */
#include "layout/piping/network_check.hpp"

#include <gmock/gmock.h>

#include "layout/piping/compartment_links.hpp"
#include "layout/piping/model.hpp"
#include "layout/piping/network_graph.hpp"
#include "settings/store.hpp"
#include "tests/shared/layout/layout_model.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Networks of the current piping, built connection by connection and segment by segment.
class PipingNetworks : public LayoutModel {
 protected:
  // The order counts: add_network reads systems[0], so the system must exist first, and the
  // networks are reserved before network_ takes the address of one of them.
  PipingNetworks() {
    install_piping_data({});
    PipingSystem_type& system = current_piping().systems.emplace_back();
    system.GUID = create_GUID();
    current_piping().networks.reserve(places);
    network_ = &add_network();
  }
  // The piping outlives the fixture, so it is emptied here to keep one test's networks out of the
  // next.
  ~PipingNetworks() override { install_piping_data({}); }

  // The new network belongs to the first system. It does not become the one that connect and join
  // work on: network_ keeps pointing at the network made in the constructor.
  PipingNetwork_type& add_network() {
    PipingNetwork_type& network = current_piping().networks.emplace_back();
    network.GUID = create_GUID();
    network.system_GUID = current_piping().systems[0].GUID;
    // Set explicitly because make_sounding_pipe refuses a network without geometry.
    network.geometry_mode = with_geometry;
    // References to what is added stay valid.
    network.connections.reserve(places);
    // Tests keep a reference to a segment and change its components between calls, which needs the
    // same guarantee.
    network.segments.reserve(places);
    return network;
  }

  PipingNetwork_type& network() { return *network_; }

  // Bounds the networks, and the connections and segments of a network. One more than 64 would
  // make the vector reallocate and leave references such as network_ dangling.
  static constexpr std::size_t places = 64;

  // Only the height varies, as the third coordinate; the other two are 0. The GUID in `to` names
  // the compartment and stays null for other kinds.
  PipingConnection_type& connect(PipingComponent_kind kind, const std::string& name, double height = 0,
                                 const GUID_type& to = {}) {
    PipingConnection_type& connection = network().connections.emplace_back(new_piping_connection());
    connection.kind = kind;
    connection.name = name;
    connection.connected_to_GUID = to;
    connection.position = RV_point_as_absolute_constraints(0, 0, height);
    return connection;
  }

  // The components are listed from `from` to `to`, and a flow direction of 1 or 2 is read against
  // that order.
  PipingNetworkSegment_type& join(const PipingConnection_type& from, const PipingConnection_type& to,
                                  std::initializer_list<PipingComponent_type> components = {}) {
    PipingNetworkSegment_type& segment = network().segments.emplace_back(new_piping_segment(network().GUID));
    segment.from_connection_GUID = from.GUID;
    segment.to_connection_GUID = to.GUID;
    segment.components = components;
    return segment;
  }

  // Direction 1 passes flow from the start of the segment to its end, 2 the other way. It matters
  // for check valves and closing devices, and the default suits the rest.
  static PipingComponent_type component(PipingComponent_kind kind, double height = 0, std::int32_t direction = 1) {
    PipingComponent_type component = new_piping_component();
    component.kind = kind;
    component.position = RV_point_as_absolute_constraints(0, 0, height);
    component.flow_direction = direction;
    return component;
  }

  // A valve from component() is open, so the flag has to be cleared for it to block.
  static PipingComponent_type closed_valve() {
    PipingComponent_type valve = component(PipingComponent_kind::valve);
    valve.valve_normally_open = false;
    return valve;
  }

  // The number is one above the present count, so tanks made in turn are numbered upwards. Tests
  // use that number to find them again with CP_compartment.
  CP_compartment_class& tank(const std::string& name) {
    CP_compartment_class& compartment = CP_new_compartment(CP_number_of_compartments() + 1);
    compartment.name = name;
    return compartment;
  }

  // Titles alone show which messages came and in what order, without tying a test to their
  // explanations.
  std::vector<std::string> titles() const {
    std::vector<std::string> result;
    for (const auto& message : messages) result.push_back(message.title);
    return result;
  }

  // make_sounding_pipe adds to this list, while check_piping_network starts it afresh, so after a
  // check it holds the messages of that check alone.
  piping_messages messages;
  scripted_user user;

 private:
  // Points into current_piping().networks, so it is valid as long as that vector is neither
  // replaced nor grown past its reserve.
  PipingNetwork_type* network_;
};

// One opening serves two compartments through separate segments that differ only in their valve,
// so the result is decided per path and not per opening.
TEST_F(PipingNetworks, AClosedValveKeepsAnOpeningFromItsCompartmentAndAnOpenOneDoesNot) {
  CP_compartment_class& fore = tank("Fore");
  CP_compartment_class& aft = tank("Aft");
  const auto& vent = connect(PipingComponent_kind::unprotected_opening, "vent", 4);
  join(vent, connect(PipingComponent_kind::compartment, "fore", 0, fore.GUID), {closed_valve()});
  join(vent, connect(PipingComponent_kind::compartment, "aft", 0, aft.GUID), {component(PipingComponent_kind::valve)});

  copy_air_pipe_openings(network(), messages, message_box::none);
  EXPECT_EQ(fore.number_of_special_points, 0);
  ASSERT_EQ(aft.number_of_special_points, 1);
  // Special points are counted from 1, so the first one stands at index 1.
  EXPECT_EQ(aft.special_points[1].name, "vent");
  EXPECT_EQ(aft.special_points[1].kind, point_soort::open_opening);
  // The GUID ties the point to its connection. It lets a later copy recognise the point and lets
  // the removal of piping find it.
  EXPECT_EQ(connection_GUID(aft.special_points[1]), vent.GUID);

  // Copying again finds the entry of the opening.
  copy_air_pipe_openings(network(), messages, message_box::none);
  EXPECT_EQ(aft.number_of_special_points, 1);
  EXPECT_TRUE(messages.empty());
}

// With direction 1 the device lets air out and nothing in, so the opening counts as weathertight.
// With direction 2 flow can enter the compartment, and the opening stays open. In both cases the
// opening is copied.
TEST_F(PipingNetworks, AClosingDeviceThatLetsAirOutOfTheCompartmentMakesTheOpeningWeathertight) {
  // Each segment runs from its compartment to its opening; direction 1 lets flow pass that way only.
  const std::pair<std::int32_t, point_soort> cases[] = {{1, point_soort::weathertight_opening},
                                                        {2, point_soort::open_opening}};
  for (const auto& [direction, kind] : cases) {
    CP_compartment_class& inside = tank("Tank " + std::to_string(direction));
    join(connect(PipingComponent_kind::compartment, "inside", 0, inside.GUID),
         connect(PipingComponent_kind::unprotected_opening, "vent", 4),
         {component(PipingComponent_kind::WAPCD, 2, direction)});
  }
  copy_air_pipe_openings(network(), messages, message_box::none);
  for (const auto& [direction, kind] : cases) {
    // The direction doubles as the compartment number: the case with direction 1 makes the first
    // tank and the case with direction 2 the second. Reordering the cases would break this.
    const CP_compartment_class& inside = *CP_compartment(direction);
    ASSERT_EQ(inside.number_of_special_points, 1) << direction;
    EXPECT_EQ(inside.special_points[1].kind, kind) << direction;
  }
}

// Edges follow the order of the joins. In the third segment the first valve passes flow from a to
// b only and the second from b to a only, so no direction is left and the edge gets the blocking
// weight.
TEST_F(PipingNetworks, CheckValvesAgainstEachOtherCloseTheirSegment) {
  const auto& a = connect(PipingComponent_kind::branch, "a");
  const auto& b = connect(PipingComponent_kind::branch, "b");
  join(a, b, {component(PipingComponent_kind::check_valve, 0, 1)});
  join(a, b, {component(PipingComponent_kind::check_valve, 0, 2)});
  join(a, b, {component(PipingComponent_kind::check_valve, 0, 1), component(PipingComponent_kind::check_valve, 0, 2)});
  const piping_graph graph = build_graph_of_network(network(), valve_states::close);
  ASSERT_EQ(graph.graph.edges.size(), 3u);
  EXPECT_EQ(graph.graph.edges[0].directions, edge_directions::forward);
  EXPECT_EQ(graph.graph.edges[1].directions, edge_directions::backward);
  EXPECT_EQ(graph.graph.edges[2].weight, blocking_weight);
  // With valves ignored the same segment costs nothing to pass, so the weight comes from the
  // valves and not from the segment.
  EXPECT_EQ(build_graph_of_network(network(), valve_states::ignored).graph.edges[2].weight, 0);
}

TEST_F(PipingNetworks, AFullPointTableKeepsItsEntriesAndTheReportNamesFiveCompartments) {
  for (int k = 1; k <= 7; ++k) {
    CP_compartment_class& full = tank("Tank " + std::to_string(k));
    // Raising the count is enough to make the table full; the points themselves stay as they were.
    full.number_of_special_points = maximum_special_points;
    const auto& vent = connect(PipingComponent_kind::opening_with_WAPCD, "vent " + std::to_string(k), 4);
    join(vent, connect(PipingComponent_kind::compartment, "inside", 0, full.GUID));
  }
  copy_air_pipe_openings(network(), messages, message_box::show);
  EXPECT_EQ(CP_compartment(1)->number_of_special_points, maximum_special_points);
  // Seven compartments are full, yet the user gets one message box. It lists the first five and
  // closes with "Etc.", so Tank 6 and Tank 7 are not named.
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].caption, "De-airation openings are not included in compartments");
  EXPECT_THAT(user.messages[0].text, HasSubstr("- Tank 5\r\n- Etc."));
  EXPECT_THAT(user.messages[0].text, testing::Not(HasSubstr("Tank 6")));
  // What is shown in the message box is not added to the list as well.
  EXPECT_TRUE(messages.empty());
}

// The base constructor has already made the system and put the network in it, so setting the flag
// here turns that network into a sounding pipe network.
class SoundingPipes : public PipingNetworks {
 protected:
  SoundingPipes() { current_piping().systems[0].is_sounding_pipe_system = true; }
};

// The segment is entered from the opening, while a sounding pipe starts in the compartment, so its
// points must come out reversed.
TEST_F(SoundingPipes, ARisingPipeFromACompartmentToAnOpeningBecomesItsSoundingPipe) {
  CP_compartment_class& fore = tank("Fore");
  network().name = "sounding fore";
  const auto& vent = connect(PipingComponent_kind::unprotected_opening, "vent", 3);
  const auto& inside = connect(PipingComponent_kind::compartment, "inside", 0.1, fore.GUID);
  // From the opening down: taken from last to first.
  join(vent, inside,
       {component(PipingComponent_kind::elbow, 1.2), component(PipingComponent_kind::pipe_section),
        component(PipingComponent_kind::waypoint, 0.5), component(PipingComponent_kind::elbow, 0.5)});
  make_sounding_pipe(network(), messages);
  EXPECT_TRUE(messages.empty());
  const CP_soundingpipe_type& pipe = fore.sounding_pipes[1];
  EXPECT_EQ(pipe.GUID, network().GUID);
  EXPECT_EQ(pipe.name, "sounding fore");
  // Two ends and three of the four components give five points. The pipe section is left out: with
  // its height of 0 it would stand between 0.5 and 1.2 and break the rise. The two points at 0.5
  // show that equal heights are accepted.
  ASSERT_EQ(pipe.number_of_points, 5);
  std::vector<double> heights;
  // Points are counted from 1, but their coordinates from 0, so index 2 is the height.
  for (int k = 1; k <= 5; ++k) heights.push_back(pipe.points[k][2].value);
  EXPECT_THAT(heights, ElementsAre(0.1, 0.5, 0.5, 1.2, 3));

  // Made again, it keeps its place.
  make_sounding_pipe(network(), messages);
  // The second entry still has a null GUID, so the second call reused the first entry, which
  // carries the network's GUID.
  EXPECT_EQ(fore.sounding_pipes[2].GUID, GUID_type());
}

// Four calls each meet one reason, and the network is mended in between so that the next reason is
// the one reported. The messages add up, so messages[k] belongs to call k, counted from 0.
TEST_F(SoundingPipes, EachReasonAgainstASoundingPipeIsTold) {
  CP_compartment_class& fore = tank("Fore");
  const auto& inside = connect(PipingComponent_kind::compartment, "inside", 0, fore.GUID);
  const auto& vent = connect(PipingComponent_kind::unprotected_opening, "vent", 3);
  // From the compartment the heights run 0, 0.5, 0.4, 3, and the step from 0.5 to 0.4 goes down.
  PipingNetworkSegment_type& segment = join(
      inside, vent, {component(PipingComponent_kind::waypoint, 0.5), component(PipingComponent_kind::waypoint, 0.4)});
  make_sounding_pipe(network(), messages);
  segment.components.pop_back();
  // A component fresh from new_piping_component is a waypoint without a position, which is what
  // this call needs.
  segment.components.push_back(new_piping_component());
  make_sounding_pipe(network(), messages);
  segment.components.pop_back();
  // With the waypoint at 0.5 alone the heights rise again, so only the pipes can stand in the way.
  // The bit marks a pipe as kept, and setting it on all of them leaves none free.
  for (auto& pipe : fore.sounding_pipes) pipe.letter_code = 1 + sounding_pipe_kept_bit;
  make_sounding_pipe(network(), messages);
  network().geometry_mode = without_geometry;
  make_sounding_pipe(network(), messages);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0].title, "This network cannot be used as sounding pipe");
  EXPECT_EQ(messages[0].explanation,
            "Because the point coordinates, as seen from the compartment, do not vertically increase (in height).");
  EXPECT_EQ(messages[1].explanation, "Because not all points have a position (geometry).");
  EXPECT_EQ(messages[2].explanation, "Because no free sounding pipe is yet available in compartiment \"Fore\".");
  EXPECT_EQ(messages[3].explanation, "Because is has no geometry.");
}

// The first half unlinks one network by its GUID; the second goes through the links and drops
// those whose network no longer belongs to a sounding pipe system.
TEST_F(SoundingPipes, TakingANetworkAwayClearsOnlyItsOwnLinks) {
  CP_compartment_class& fore = tank("Fore");
  const GUID_type first = network().GUID;
  const GUID_type second = add_network().GUID;
  fore.sounding_pipes[1].GUID = first;
  fore.sounding_pipes[2].GUID = second;
  unlink_sounding_pipes_of(first);
  EXPECT_EQ(fore.sounding_pipes[1].GUID, GUID_type());
  EXPECT_EQ(fore.sounding_pipes[2].GUID, second);

  // A network of a system that no longer sounds loses its link, and with renaming its pipe too.
  current_piping().systems[0].is_sounding_pipe_system = false;
  // Set to something other than 1, so that the reset below can be seen.
  fore.sounding_pipes[2].number_of_points = 4;
  unlink_sounding_pipes(sounding_pipe_unlinking::rename);
  EXPECT_EQ(fore.sounding_pipes[2].GUID, GUID_type());
  EXPECT_EQ(fore.sounding_pipes[2].name, "---");
  EXPECT_EQ(fore.sounding_pipes[2].number_of_points, 1);
  EXPECT_EQ(fore.sounding_pipes[2].letter_code, 1);
}

TEST_F(PipingNetworks, ACheckListsUnusedConnectionsAndSeparatedParts) {
  connect(PipingComponent_kind::terminator, "lonely");
  EXPECT_EQ(check_piping_network(1, network(), messages), 1);
  EXPECT_THAT(titles(), ElementsAre("Unused connections exist"));
  EXPECT_EQ(messages[0].explanation, "These include:\r\n- lonely\r\n");

  // The lonely connection must go, or it would be reported again. Clearing a vector keeps its
  // capacity, so the references taken next stay valid.
  network().connections.clear();
  const auto& a = connect(PipingComponent_kind::terminator, "a");
  const auto& b = connect(PipingComponent_kind::terminator, "b");
  const auto& c = connect(PipingComponent_kind::terminator, "c");
  const auto& d = connect(PipingComponent_kind::terminator, "d");
  join(a, b);
  join(c, d);
  check_piping_network(1, network(), messages);
  // a and b form one part, c and d the other, which gives 2 × 2 = 4 pairs, each listed once from
  // the first part to the second.
  EXPECT_THAT(titles(), ElementsAre("This network consists of 2 separated parts"));
  EXPECT_EQ(messages[0].explanation,
            "- Connection \"a\" is not connected to connection \"c\".\r\n"
            "- Connection \"a\" is not connected to connection \"d\".\r\n"
            "- Connection \"b\" is not connected to connection \"c\".\r\n"
            "- Connection \"b\" is not connected to connection \"d\".\r\n");

  // A segment whose end is gone is told, and has no place in the graph.
  network().segments[1].to_connection_GUID = create_GUID();
  check_piping_network(1, network(), messages);
  // Contains is used because the changed end also leaves d without a segment, so other messages
  // may stand beside this one.
  EXPECT_THAT(titles(), testing::Contains("Segments end at no connection of their network"));
}

// Eight sections in a row make seven adjacent pairs. The fifth pair is components 4 and 5, after
// which "Etc." follows. Component 6 first appears in the sixth pair, so its name must be absent.
TEST_F(PipingNetworks, ACheckCountsAdjacentPipeSectionsUpToFive) {
  const auto& a = connect(PipingComponent_kind::terminator, "a");
  const auto& b = connect(PipingComponent_kind::terminator, "b");
  PipingNetworkSegment_type& segment = join(a, b);
  for (int k = 0; k < 8; ++k) segment.components.push_back(component(PipingComponent_kind::pipe_section));
  check_piping_network(1, network(), messages);
  ASSERT_THAT(titles(), ElementsAre("Pipe sections are adjacent to each other"));
  EXPECT_THAT(messages[0].explanation, HasSubstr("- \"" + segment.components[4].name + "\" and \"" +
                                                 segment.components[5].name + "\".\r\n- Etc.\r\n"));
  EXPECT_THAT(messages[0].explanation, testing::Not(HasSubstr(segment.components[6].name)));
}

TEST_F(PipingNetworks, AWideSectionWithAResistanceIsAWarningOfTimeDomainChecksOnly) {
  auto& minimum = Ruvoinstellingen.lekberekeningen.CF_minimaal_doorsnedeoppervlak_voor_onmiddellijke_doorstroming;
  // The minimum is a program-wide setting, so the earlier value is kept for the last line of the
  // test.
  const float previous = std::exchange(minimum, 0.5f);
  // The dimension is a diameter: π/4 × 1.0² gives the area, which lies above the minimum of 0.5.
  // The pipe sets no shape of its own.
  network().shape = {.defined = true, .dimension = 1.0};  // 0.785 m²
  const auto& a = connect(PipingComponent_kind::terminator, "a");
  const auto& b = connect(PipingComponent_kind::terminator, "b");
  PipingComponent_type pipe = component(PipingComponent_kind::pipe_section);
  pipe.pipe_resistance.defined = true;
  pipe.pipe_resistance.value = 0.5;
  PipingNetworkSegment_type& segment = join(a, b, {pipe});

  EXPECT_EQ(check_piping_network(1, network(), messages), 0);
  // Same network, other first argument: 1 gives no remark and 2 does. The result is not the number
  // of messages, since a single message goes with a result of 2.
  EXPECT_EQ(check_piping_network(2, network(), messages), 2);
  ASSERT_THAT(titles(), ElementsAre("Conflict large cross-sectional area vs. resistance coefficient > 0"));
  EXPECT_THAT(messages[0].explanation, testing::StartsWith("There is 1 component where"));
  EXPECT_THAT(messages[0].explanation, HasSubstr(" (being 0.50 m²)"));
  // The resistance is still defined, but a value of 0 does not conflict with a wide section.
  segment.components[0].pipe_resistance.value = 0;
  EXPECT_EQ(check_piping_network(3, network(), messages), 0);
  minimum = previous;
}

}  // namespace
}  // namespace sombrelk
