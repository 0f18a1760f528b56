/*
 * Exercises the import that turns points, parts and symbols into a piping network. Values arrive
 * as a code and a text, and piping_import_value stores them in the current point, part or symbol,
 * so that index must be set before a value is passed. walk_part_chain then follows the parts from
 * point to point and adds a segment with its connections and components to the network. The
 * fixture fills the tables the way a driver would, and the tests look at the tables or at the
 * network.
 */
#include "layout/piping/pipeline_import.hpp"

#include <gmock/gmock.h>

#include <memory>

#include "layout/piping/model.hpp"

namespace sombrelk {
namespace {

using testing::ElementsAre;

/// Points along x, 1 m apart, and parts between them, as a driver would enter them.
class PipelineImport : public testing::Test {
 protected:
  PipelineImport() { network.GUID = create_GUID(); }

  // Points are counted from 1, hence the increment before use. Coordinates go in as text in
  // millimetres, the third fixed at 500. The valency is the number of parts that meet at the point
  // and is set directly.
  void point(std::int32_t number, double x_mm, double y_mm, std::int32_t valency) {
    import.current_point = ++import.point_count;
    import.piping_import_value(103, std::to_string(number));
    import.piping_import_value(110, std::to_string(x_mm));
    import.piping_import_value(111, std::to_string(y_mm));
    import.piping_import_value(112, "500");
    import.points[import.current_point].valency = valency;
  }

  /// A part between the points of these indices, which are also their numbers.
  void part(std::int32_t type, std::int32_t from, std::int32_t to, const std::string& symbol = "DN100") {
    import.current_part = ++import.part_count;
    import.piping_import_value(30, std::to_string(type));
    import.piping_import_value(22, symbol);
    import.piping_import_value(41, std::to_string(from));
    import.piping_import_value(42, std::to_string(to));
    import.part_ends[import.part_count].points = {from, to};
    import.part_ends[import.part_count].part = import.part_count;
  }

  std::vector<std::string> component_names(std::size_t segment) const {
    std::vector<std::string> names;
    for (const auto& component : network.segments.at(segment).components) names.push_back(component.name);
    return names;
  }

  // The reference points into the network's connections, so it should not be kept across another
  // walk. An end that matches no connection throws and so fails the test.
  const PipingConnection_type& connection_of(const GUID_type& guid) const {
    for (const auto& connection : network.connections)
      if (connection.GUID == guid) return connection;
    throw std::out_of_range("no such connection");
  }

  // These three members depend on their order: the import is made from the network, and the
  // reference below is bound to the import.
  PipingNetwork_type network;
  std::unique_ptr<pipeline_import> owned = std::make_unique<pipeline_import>(network);
  pipeline_import& import = *owned;
};

// Number 7 is stored at index 1, which shows that a point's number and its place in the table are
// separate things.
TEST_F(PipelineImport, TakesValuesInMetresWithTheBreadthTurned) {
  point(7, 1500, 250, 1);
  EXPECT_EQ(import.points[1].number, 7);
  EXPECT_DOUBLE_EQ(import.points[1].x, 1.5);
  // 250 mm becomes 0.25 m, and the sign changes.
  EXPECT_DOUBLE_EQ(import.points[1].y, -0.25);
  import.current_part = 1;
  import.piping_import_value(43, "9");
  import.piping_import_value(23, "Bend");
  import.piping_import_value(104, "ignored");
  // Only the third point was given, yet the count is 3: it follows from which point the code
  // stands for, not from how many values came in.
  EXPECT_EQ(import.parts[1].point_count, 3);
  // Of the text "Bend" just the first letter is kept.
  EXPECT_EQ(import.parts[1].code, 'B');
  import.current_symbol = import.symbol_count = 1;
  import.piping_import_value(205, "4.5");
  EXPECT_DOUBLE_EQ(import.symbols[1].wall_thickness, 0.0045);
}

// Point 2 has valency 2, so the walk passes through it and leaves a waypoint. Points 1 and 3 have
// valency 1 and end the segment. One call covers both parts.
TEST_F(PipelineImport, AStraightPipeThroughAPassingPointIsOneSegmentBetweenTerminators) {
  point(1, 0, 0, 1);
  point(2, 1000, 0, 2);
  point(3, 2000, 0, 1);
  part(pipe_part, 1, 2);
  part(pipe_part, 2, 3);
  import.current_symbol = import.symbol_count = 1;
  import.piping_import_value(202, "DN100");
  import.piping_import_value(203, "steel");
  import.piping_import_value(204, "114.3");
  import.piping_import_value(205, "6.3");

  import.walk_part_chain(true, 1, 1);
  ASSERT_EQ(network.segments.size(), 1u);
  const PipingNetworkSegment_type& segment = network.segments[0];
  EXPECT_EQ(segment.name, "Point indices 1-3");
  EXPECT_THAT(component_names(0), ElementsAre("Part index 1", "Point index 2", "Part index 2"));
  EXPECT_EQ(segment.components[0].kind, PipingComponent_kind::pipe_section);
  EXPECT_EQ(segment.components[1].kind, PipingComponent_kind::waypoint);
  EXPECT_DOUBLE_EQ(segment.components[1].position[0].value, 1.0);
  // The part carries just the symbol name DN100; the material comes from the symbol with that
  // name, which was entered after the parts.
  EXPECT_EQ(segment.components[0].text_2, "DN100 (steel)");
  // The inner diameter is the outer one less twice the wall: 114.3 - 2 × 6.3 = 101.7 mm, or 0.1017
  // m.
  EXPECT_NEAR(segment.components[0].shape.dimension, 0.1017, 1e-12);
  EXPECT_EQ(connection_of(segment.from_connection_GUID).kind, PipingComponent_kind::terminator);
  EXPECT_EQ(connection_of(segment.to_connection_GUID).kind, PipingComponent_kind::terminator);
  EXPECT_DOUBLE_EQ(connection_of(segment.to_connection_GUID).position[0].value, 2.0);
}

// Point 2 has valency 3, so a walk stops there instead of passing on, and three parts take three
// walks.
TEST_F(PipelineImport, PartsThatMeetAtAPointShareABranchThere) {
  point(1, 0, 0, 1);
  point(2, 1000, 0, 3);
  point(3, 2000, 0, 1);
  point(4, 1000, 1000, 1);
  part(other_bend_part, 1, 2);
  part(valve_part, 3, 2);
  part(4, 4, 2);
  for (std::int32_t k = 1; k <= 3; ++k) import.walk_part_chain(true, 1, k);
  ASSERT_EQ(network.segments.size(), 3u);
  const GUID_type branch = network.segments[0].to_connection_GUID;
  for (const auto& segment : network.segments) EXPECT_EQ(segment.to_connection_GUID, branch);
  EXPECT_EQ(connection_of(branch).kind, PipingComponent_kind::branch);
  EXPECT_EQ(connection_of(branch).name, "Point index 2");
  // Three segments have six ends, but the three at point 2 share one connection: three terminators
  // and one branch.
  EXPECT_EQ(network.connections.size(), 4u);
  EXPECT_EQ(network.segments[0].components.at(0).kind, PipingComponent_kind::elbow);
  // A valve stands halfway between its points; a part of another type makes no component.
  EXPECT_EQ(network.segments[1].components.at(0).kind, PipingComponent_kind::valve);
  // The valve lies between x = 2.0 and x = 1.0, so it stands at 1.5.
  EXPECT_DOUBLE_EQ(network.segments[1].components[0].position[0].value, 1.5);
  EXPECT_TRUE(network.segments[2].components.empty());
  EXPECT_EQ(network.segments[2].name, "Point indices 4-2");
  // Each of the three walks arrived at the point once.
  EXPECT_EQ(import.points[2].visits, 3);
}

}  // namespace
}  // namespace sombrelk
