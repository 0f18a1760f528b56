/*
 * Checks the two XML exports of the piping model: the exchange tree, saved as ship.dipc.xml, and
 * the field file ship.piping.xml. The fixture empties the global piping data around each test, and
 * a_network() fills it with one system and one network for the two larger tests. The tree is
 * compared node by node in memory before its file is written; the field file is read back through
 * callbacks that flatten it to one string, so the order of fields counts as much as their values.
 * Both files must also pass xmllint, which has to be installed.
 */
#include "layout/piping/xml_exports.hpp"

#include <gmock/gmock.h>

#include <fmt/format.h>

#include <cmath>

#include "base/files/safe_save.hpp"
#include "comm/xml/reader.hpp"
#include "compat/records/codec.hpp"
#include "layout/piping/model.hpp"
#include "platform/process.hpp"
#include "shipdata/exchange/xml.hpp"
#include "tests/support/project_folder.hpp"
#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The names of the children of a node, with the values of those that have one.
std::vector<std::string> children_of(const IPCNode& node) {
  std::vector<std::string> names;
  // Direct children only: a leaf shows as "Name=tank", while a node without a value of its own,
  // such as "Position", shows as its bare name and has to be entered with child().
  for (const auto& child : node.children)
    names.push_back(child->representation() == Representation::none ? child->name
                                                                    : child->name + "=" + toString(*child));
  return names;
}

// `which` counts down on matching names only, because && stops before the decrement on any other:
// 1 passes over the first "Piping_connection" and returns the second. Too few matches throw, so
// that a missing node ends the test instead of giving a bad reference.
const IPCNode& child(const IPCNode& node, std::string_view name, int which = 0) {
  for (const auto& each : node.children)
    if (each->name == name && which-- == 0) return *each;
  throw std::out_of_range(std::string(name));
}

class PipingExports : public testing::Test {
 protected:
  // The piping data are global and would outlive a test. They are emptied on both sides, so that
  // systems[0] is the system this test made and nothing is left for tests elsewhere.
  PipingExports() { install_piping_data({}); }
  ~PipingExports() override { install_piping_data({}); }

  // Meant to be called once per test: a second call would add another system and network, and the
  // expected strings hold one of each.
  static PipingNetwork_type& a_network() {
    piping_data& piping = current_piping();
    PipingSystem_type& system = piping.systems.emplace_back();
    system.GUID = create_GUID();
    system.name = "Ballast";
    PipingNetwork_type& network = piping.networks.emplace_back();
    network.GUID = create_GUID();
    network.system_GUID = system.GUID;
    // The ampersand is deliberate input: bare, it is not well-formed XML, so an export that wrote
    // it unescaped would fail xmllint.
    network.name = "Fore & aft";
    network.connections.reserve(4);
    // The order is relied on later: connection 0 is the tank on a compartment, connection 1 the
    // vent with a WAPCD.
    for (const PipingComponent_kind kind :
         {PipingComponent_kind::compartment, PipingComponent_kind::opening_with_WAPCD}) {
      PipingConnection_type& end = network.connections.emplace_back(new_piping_connection());
      end.kind = kind;
      end.name = kind == PipingComponent_kind::compartment ? "tank" : "vent";
      end.connected_to_GUID = create_GUID();
    }
    // Only the tank gets a resistance and a position; the vent keeps its defaults, which shows
    // what each export leaves out or writes as zero.
    network.connections[0].resistance = 0.25;
    network.connections[0].position[0].reference = 12;
    network.connections[0].position[0].value = 1.5;
    for (int k = 0; k < 2; ++k) {
      PipingNetworkSegment_type& segment = network.segments.emplace_back(new_piping_segment(network.GUID));
      segment.name = "segment " + std::to_string(k + 1);
      segment.from_connection_GUID = network.connections[0].GUID;
      segment.to_connection_GUID = network.connections[1].GUID;
      // One component of each kind, at the places 0 to 3 by which the tests address them. The
      // undefined one is expected without a class, the pipe section as "Centerline".
      for (const PipingComponent_kind kind : {PipingComponent_kind::undefined, PipingComponent_kind::pipe_section,
                                              PipingComponent_kind::valve, PipingComponent_kind::WAPCD}) {
        PipingComponent_type& component = segment.components.emplace_back(new_piping_component());
        component.kind = kind;
      }
      segment.components[0].resistance = 2;
      segment.components[0].shape = {.defined = true, .kind = CrossSectional_shape_kind::square, .dimension = 0.1};
      segment.components[3].flow_direction = 2;
      segment.components[3].safety_distance_for_WAPCD = 0.76;
    }
    return network;
  }

  // Members are made in this order before the constructor's body and destroyed in reverse after
  // the destructor's, so the piping data are emptied while the project is still open, and the
  // folder outlives both project and user. The project's name is the stem of the exported files.
  working_folder folder;
  scoped_project project{"ship"};
  scripted_user user;
};

TEST_F(PipingExports, ASystemAloneIsItsNameAndShapeUnderTheVersion) {
  PipingSystem_type& system = current_piping().systems.emplace_back();
  system.name = "Bilge";
  const IPCNode& bare = piping_exchange_tree();
  EXPECT_THAT(children_of(bare), ElementsAre("Tulm_XML_dictionary_version=3", "Piping_system"));
  EXPECT_THAT(children_of(child(bare, "Piping_system")), ElementsAre("Name=Bilge"));

  // The kind is left at its default, which has to come out as circular.
  system.shape = {.defined = true, .dimension = 0.2};
  EXPECT_THAT(children_of(child(child(piping_exchange_tree(), "Piping_system"), "Cross_sectional_shape")),
              ElementsAre("Shape_type=Crosssection_circular", "Diameter=0.2"));
  // A diameter of 0.2 gives 0.01 times pi. The tolerance is narrower than the literal's rounding:
  // full pi gives about 9e-13 more than 0.031415926535, so the test passes only while shape_area
  // uses pi as 3.1415926535.
  EXPECT_NEAR(shape_area(system.shape), 0.031415926535, 1e-15);
}

TEST_F(PipingExports, TheTreeHoldsWhatEachKindOfComponentAndConnectionHas) {
  const PipingNetwork_type& network = a_network();
  const IPCNode& tree = piping_exchange_tree();
  const IPCNode& network_node = child(tree, "Piping_network");
  EXPECT_EQ(network_node.guid, network.GUID);
  EXPECT_THAT(children_of(network_node), ElementsAre("Name=Fore & aft", "Piping_connection", "Piping_connection",
                                                     "Piping_segment", "Piping_segment"));
  const IPCNode& tank = child(network_node, "Piping_connection");
  EXPECT_THAT(children_of(tank),
              ElementsAre("Name=tank", "Connected_to=Compartment", "Position", "ResistanceCoefficient=0.25"));
  EXPECT_THAT(children_of(child(tank, "Position")), ElementsAre("Reference_vector", "Reference_value"));
  EXPECT_THAT(children_of(child(child(tank, "Position"), "Reference_value")), ElementsAre("Distance=1.5"));
  // The vent's position was never set: it is still written, as three zero shorthands followed by
  // L, B and H, which carry no value of their own.
  EXPECT_THAT(children_of(child(child(child(network_node, "Piping_connection", 1), "Position"), "Reference_vector")),
              ElementsAre("Shorthand_LBH=0", "Shorthand_LBH=0", "Shorthand_LBH=0", "L", "B", "H"));

  const IPCNode& segment = child(network_node, "Piping_segment");
  // a_network() names no component, so only the leading # of the generated name is matched here;
  // the field test compares the whole name.
  EXPECT_THAT(children_of(child(segment, "Piping_component", 0)),
              ElementsAre(testing::StartsWith("Name=#"), "Cross_sectional_shape", "ComponentResistanceCoefficient=2"));
  EXPECT_THAT(children_of(child(segment, "Piping_component", 1)),
              ElementsAre(testing::StartsWith("Name=#"), "Piping_component_class=Centerline"));
  // Nothing in a_network() sets the valve's state: the 1 is the default of a new component.
  EXPECT_THAT(
      children_of(child(segment, "Piping_component", 2)),
      ElementsAre(testing::StartsWith("Name=#"), "Piping_component_class=Valve", "Position", "Valve_normally_open=1"));
  EXPECT_THAT(children_of(child(segment, "Piping_component", 3)),
              ElementsAre(testing::StartsWith("Name=#"), "Piping_component_class=WAPCD", "Position", "FlowDirection=2",
                          "Safety_distance_for_WAPCD=0.76"));

  export_piping_exchange_tree();
  const auto verdict = platform::run_process({"xmllint", "--noout", "ship.dipc.xml"});
  EXPECT_EQ(verdict.status, 0) << verdict.output;
  // The network's GUID, its bytes as they are stored.
  std::string stored;
  for (const unsigned char byte : encoded(network.GUID)) stored += fmt::format("{:02x}", byte);
  // From the back to the front, so that a dash put in does not shift the places still to come: 32
  // digits become groups of 8, 4, 4, 4 and 12. Starting at 8 would put each later dash one digit
  // too early.
  for (const std::size_t dash : {20, 16, 12, 8}) stored.insert(dash, "-");
  EXPECT_THAT(load_file_or_nothing("ship.dipc.xml"), HasSubstr("<Piping_network GUID=\"" + stored + "\">"));
}

TEST_F(PipingExports, TheDictionaryExportIsValidAndReadsBackFieldByField) {
  const PipingNetwork_type& network = a_network();
  write_piping_field_xml();
  // With --nonet xmllint fetches nothing over the network, so the outcome does not depend on a
  // connection.
  for (const char* check : {"--nonet"}) {
    const auto verdict = platform::run_process({"xmllint", "--noout", check, "ship.piping.xml"});
    EXPECT_EQ(verdict.status, 0) << verdict.output;
  }

  xmlvelden_schema dictionary = piping_field_dictionary();
  std::string text;
  // Starts at a value other than the expected 3, so that the version must have come from the file.
  std::int32_t version = 0;
  // Each field becomes tag(...) around tag=value; so the tank's name reads "Name(Name=tank;)". A
  // reported message lands between exclamation marks in the same string and so fails the final
  // comparison.
  const xml_callbacks callbacks{
      .begin = [&](const xml_occurrence& at) { text += at.field.tag + "("; },
      .value = [&](const xml_occurrence& at, const std::string& value) { text += at.field.tag + "=" + value + ";"; },
      .end = [&](const xml_occurrence&) { text += ")"; },
      .report = [&](const std::string& message) { text += "!" + message + "!"; }};
  ASSERT_TRUE(xml_read_file("ship.piping.xml", xml_if_missing::tell_user, dictionary, version, callbacks));
  EXPECT_EQ(version, 3);

  const auto& tank = network.connections[0];
  const auto& vent = network.connections[1];
  // Resistances are expected with six decimals. The vent has a connected_to_GUID too, but
  // GUIDConnection is expected for the tank alone, which is connected to a compartment.
  std::string connections =
      "PipingConnection(Name(Name=tank;)GUID(GUID=" + GUID_to_text(tank.GUID) +
      ";)ConnectedTo(ConnectedTo=Compartment;)GUIDConnection(GUIDConnection=" + GUID_to_text(tank.connected_to_GUID) +
      ";)Position(Position=X,Y,Z (possibly from reference plane) to be elaborated;)"
      "ResistanceCoefficient(ResistanceCoefficient=0.250000;)CrossSectionalShape("
      "CrossSectionalShape=CrossSectionalShape (type, dimension) to be elaborated;))"
      "PipingConnection(Name(Name=vent;)GUID(GUID=" +
      GUID_to_text(vent.GUID) +
      ";)ConnectedTo(ConnectedTo=WAPCD;)Position(Position=X,Y,Z (possibly from reference plane) to "
      "be elaborated;)CrossSectionalShape(CrossSectionalShape=CrossSectionalShape (type, "
      "dimension) to be elaborated;))";
  std::string segments;
  for (const auto& segment : network.segments) {
    segments += "PipingSegment(Name(Name=" + segment.name + ";)GUID(GUID=" + GUID_to_text(segment.GUID) +
                ";)ConnectionFromGUID(ConnectionFromGUID=" + GUID_to_text(tank.GUID) +
                ";)ConnectionToGUID(ConnectionToGUID=" + GUID_to_text(vent.GUID) + ";)";
    const std::string position = "Position(Position=X,Y,Z (possibly from reference plane) to be elaborated;)";
    const auto& c = segment.components;
    // Unlike the tree, this file gives every component a position and a safety distance, 0.000
    // where none was set. The resistance appears only for component 0, the one that was given one.
    segments += "PipingComponent(Name(Name=" + c[0].name + ";)" + position +
                "ComponentResistanceCoefficient(ComponentResistanceCoefficient=2.000000;)"
                "SafetyDistanceForWAPCD(SafetyDistanceForWAPCD=0.000;))";
    segments += "PipingComponent(Name(Name=" + c[1].name + ";)PipingComponentClass(PipingComponentClass=Centerline;)" +
                position + "SafetyDistanceForWAPCD(SafetyDistanceForWAPCD=0.000;))";
    segments += "PipingComponent(Name(Name=" + c[2].name + ";)PipingComponentClass(PipingComponentClass=Valve;)" +
                position +
                "ValveNormallyOpen(ValveNormallyOpen=1;)SafetyDistanceForWAPCD(SafetyDistanceForWAPCD=0.000;))";
    // The last three brackets close the field, the component and the segment; the components
    // before it close only the first two.
    segments += "PipingComponent(Name(Name=" + c[3].name + ";)PipingComponentClass(PipingComponentClass=WAPCD;)" +
                position + "FlowDirection(FlowDirection=2;)SafetyDistanceForWAPCD(SafetyDistanceForWAPCD=0.760;)))";
  }
  const auto& system = current_piping().systems[0];
  // The name comes back with its plain ampersand, so escaping and reading undo each other. The
  // final brackets close the network and the root.
  EXPECT_EQ(text, "Piping(PipingSystem(Name(Name=Ballast;)GUID(GUID=" + GUID_to_text(system.GUID) +
                      ";))PipingNetwork(Name(Name=Fore & aft;)GUID(GUID=" + GUID_to_text(network.GUID) +
                      ";)PipingSystemGUID(PipingSystemGUID=" + GUID_to_text(system.GUID) + ";)" + connections +
                      segments + "))");
}

}  // namespace
}  // namespace sombrelk
