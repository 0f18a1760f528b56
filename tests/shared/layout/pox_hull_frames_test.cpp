#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "tests/shared/layout/pox_ship.hpp"

namespace sombrelk {
namespace {

class POXHullFrames : public POXShip {
 protected:
  /// A hull of one section at each position: the starboard half of the box ship, or a section open at the deck.
  void hull(const std::vector<float>& positions, const Tpoly_polygon& section = {{rectangle(0, 10, 0, 10)}}) {
    hydfile_spanten_type form;
    for (const float x : positions) form.frames.push_back({x, section});
    launch(form);
  }
};

TEST_F(POXHullFrames, FramesOnWholeFrameNumbersBecomeItemsAndContours) {
  // Frames 0, 20 twice (a step), 50.5, 100 and 200.
  hull({0, 10, 10, 25.25F, 50, 100});
  const pox_file file = written();
  const pox_section& items = file["pmhfo_t"];
  ASSERT_EQ(items.record_count, 10);
  const std::vector<std::pair<std::string, std::string>> frames_and_codes = {
      {" 0.00", "F"}, {"20.00", "A"}, {"20.00", "F"}, {"100.00", "B"}, {"200.00", "A"}};
  for (std::size_t f = 0; f < frames_and_codes.size(); ++f) {
    for (std::size_t r = 2 * f; r < 2 * f + 2; ++r) {
      EXPECT_EQ(items.value(r, "hfo_frameno"), frames_and_codes[f].first) << r;
      EXPECT_EQ(items.value(r, "hfo_fa"), frames_and_codes[f].second) << r;
    }
    EXPECT_EQ(items.value(2 * f, "hfo_funcitem"), "SHELL");
    EXPECT_EQ(items.value(2 * f, "hfo_shortcut"), "SHELL");
    EXPECT_EQ(items.value(2 * f + 1, "hfo_funcitem"), "");
  }
  EXPECT_TRUE(messages().starts_with(
      "The ordinate on 25.250 will not be converted, because it is not located on an integer frame position (as "
      "required by Poseidon).\r\n\r\nFor the computation"));

  const pox_section& contours = file["pmfrko_t"];
  EXPECT_EQ(contours.names, (std::vector<std::string>{"hfo_index", "hfo_y", "hfo_z", "hfo_kontt"}));
  ASSERT_EQ(contours.record_count, 5 * 6);
  for (std::size_t f = 0; f < 5; ++f) {
    const std::size_t r = 6 * f;
    EXPECT_EQ(contours.integer(r, "hfo_index"), static_cast<long>(2 * f + 1));
    EXPECT_EQ(contours.integer(r + 3, "hfo_index"), static_cast<long>(2 * f + 1));
    EXPECT_EQ(contours.integer(r + 4, "hfo_index"), static_cast<long>(2 * f + 2));
    // The closing pair runs from the centre line to the shell at the height of the last point.
    EXPECT_EQ(contours.value(r + 4, "hfo_y"), "0");
    EXPECT_EQ(contours.value(r + 5, "hfo_y"), "SHELL");
    EXPECT_EQ(contours.value(r + 5, "hfo_z"), contours.value(r + 3, "hfo_z"));
    EXPECT_EQ(contours.value(r + 5, "hfo_kontt"), "1");
  }
  std::vector<std::vector<std::string>> first_frame(contours.records.begin(), contours.records.begin() + 4);
  for (auto& record : first_frame) record.erase(record.begin());
  EXPECT_EQ(
      first_frame,
      (std::vector<std::vector<std::string>>{
          {"0.00", "0.00", "1"}, {"10000.00", "0.00", "1"}, {"10000.00", "10000.00", "1"}, {"0.00", "10000.00", "1"}}));
}

TEST_F(POXHullFrames, ContoursAfterTheFirstAndStretchesOnTheCentrePlaneStartAnew) {
  Tpoly_polygon section{{rectangle(0, 10, 0, 4)}};
  section.contours.push_back({{{0, 6}, {10, 6}, {10, 10}, {0, 10}, {0, 8}}});
  hull({0, 100}, section);
  const pox_file file = written();
  const pox_section& contours = file["pmfrko_t"];
  ASSERT_EQ(contours.record_count, 2 * 11);
  std::vector<std::string> kinds;
  for (std::size_t r = 0; r < 9; ++r) kinds.push_back(contours.value(r, "hfo_kontt"));
  EXPECT_EQ(kinds, (std::vector<std::string>{"1", "1", "1", "1", "4", "1", "1", "1", "4"}));
}

TEST_F(POXHullFrames, TheShellIsCutIntoStandardPlatesAlongTheHull) {
  // An open section of girth 8 + 10 = 18 m and a half breadth at the top of 8 m; frames from 10 to 41 m.
  const Tpoly_polygon section{{{{{0, 0}, {8, 0}, {8, 10}}}}};
  hull({10, 20, 30, 41}, section);
  structural_data(R"(<Plates>
  <Plate><Name>Shell</Name><Plate_id>000000000000000000000000000000FF</Plate_id>
   <Standard_plate_dimensions_length>10</Standard_plate_dimensions_length>
   <Standard_plate_dimensions_breadth>6</Standard_plate_dimensions_breadth><Moulded_line>1</Moulded_line></Plate>
  <Plate><Name>Deck</Name><Plate_id>000000000000000000000000000000FE</Plate_id>
   <Standard_plate_dimensions_length>10</Standard_plate_dimensions_length>
   <Standard_plate_dimensions_breadth>4</Standard_plate_dimensions_breadth><Moulded_line>1</Moulded_line></Plate>
  <Plate><Name>None</Name><Plate_id>0000000000000000000000000000000E</Plate_id></Plate>
 </Plates>)");
  const pox_file file = written();
  const pox_section& plates = file["pmqld1_t"];
  // Four stretches, the last from 40 to 41 m; the shell 18 / 6 = exactly 3 plates round, the deck 8 / 4 = 2 across.
  ASSERT_EQ(plates.record_count, 4 * 3 + 4 * 2);
  const std::vector<std::vector<std::string>> shell_rows = {{"20.00", "40.00", "begin", "L=6000.0"},
                                                            {"20.00", "40.00", "L=6000.0", "L=12000.0"},
                                                            {"20.00", "40.00", "L=12000.0", "end"},
                                                            {"80.00", "82.00", "begin", "L=6000.0"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ((std::vector<std::string>{plates.value(i, "qld_pframeno"), plates.value(i, "qld_pendframeno"),
                                        plates.value(i, "qld_pstart"), plates.value(i, "qld_pend")}),
              shell_rows[i]);
    EXPECT_EQ(plates.value(i, "qld_pfunele"), "SHELL");
  }
  EXPECT_EQ((std::vector<std::string>{plates.value(9, "qld_pframeno"), plates.value(9, "qld_pendframeno"),
                                      plates.value(9, "qld_pstart"), plates.value(9, "qld_pend")}),
            shell_rows[3]);
  // An inside moulded line on a hull of both sides: two of the three, "R"; the deck makes three, "L".
  EXPECT_EQ(plates.value(0, "qld_pml"), "R");
  EXPECT_EQ(plates.value(12, "qld_pfunele"), "");
  EXPECT_EQ(plates.value(12, "qld_pml"), "L");
  EXPECT_EQ(plates.value(12, "qld_pend"), "L=4000.0");
  EXPECT_EQ(plates.value(13, "qld_pend"), "end");
}

TEST_F(POXHullFrames, TheGirthBetweenFramesIsThatOfTheAcceptedFramesAroundIt) {
  // A girth of 18 m all along, and a frame at 25.25 m that is off the frame numbers: every stretch of 2.5 m has
  // 18 / 5.5 = 3.3, so four plates round, also between 10 and 20 m where the next frame of the list is refused.
  const Tpoly_polygon section{{{{{0, 0}, {8, 0}, {8, 10}}}}};
  hull({10, 20, 25.25F, 30, 41}, section);
  structural_data(
      "<Plates><Plate><Plate_id>000000000000000000000000000000FF</Plate_id>"
      "<Standard_plate_dimensions_length>2.5</Standard_plate_dimensions_length>"
      "<Standard_plate_dimensions_breadth>5.5</Standard_plate_dimensions_breadth></Plate></Plates>");
  const pox_file file = written();
  const pox_section& plates = file["pmqld1_t"];
  EXPECT_EQ(plates.record_count, 13 * 4);
  EXPECT_EQ(plates.value(4, "qld_pframeno"), "25.00");
  EXPECT_EQ(plates.value(7, "qld_pend"), "end");
}

TEST_F(POXHullFrames, APartWhoseLastFrameIsRefusedLaysNoPlatesAndSaysSo) {
  // The last station at 100 m is frame 166.67 of a spacing of 0.6 m.
  frame_spacing(0.6);
  hull({0, 30, 60, 100});
  structural_data(
      "<Plates><Plate><Name>Shell</Name><Plate_id>000000000000000000000000000000FF</Plate_id>"
      "<Standard_plate_dimensions_length>10</Standard_plate_dimensions_length>"
      "<Standard_plate_dimensions_breadth>2</Standard_plate_dimensions_breadth></Plate></Plates>");
  const pox_file file = written();
  EXPECT_EQ(file["pmqld1_t"].record_count, 0);
  EXPECT_NE(messages().find("The standard plate \"Shell\" is not laid on this part of the hull, because its last "
                            "ordinate on 100.000 is not located on an integer frame position."),
            std::string::npos)
      << messages();
}

/// The shell's girth of the Wigley hull at x, from the keel round the side to the deck edge, on its own offsets.
double wigley_girth(double x) {
  const std::vector<Tpoly_vertex> side = wigley::offsets(x, 49);
  double girth = 0;
  for (std::size_t k = 1; k < side.size(); ++k)
    girth += std::hypot(side[k].x - side[k - 1].x, side[k].y - side[k - 1].y);
  return girth;
}

/// Plates of 10 x 2 m on the shell and on the deck.
constexpr std::string_view shell_and_deck_plates =
    "<Plates><Plate><Name>Shell</Name><Plate_id>000000000000000000000000000000FF</Plate_id>"
    "<Standard_plate_dimensions_length>10</Standard_plate_dimensions_length>"
    "<Standard_plate_dimensions_breadth>2</Standard_plate_dimensions_breadth></Plate>"
    "<Plate><Name>Deck</Name><Plate_id>000000000000000000000000000000FE</Plate_id>"
    "<Standard_plate_dimensions_length>10</Standard_plate_dimensions_length>"
    "<Standard_plate_dimensions_breadth>2</Standard_plate_dimensions_breadth></Plate></Plates>";

/// The most plates across of one stretch, of the shell and of the deck.
std::pair<int, int> most_plates_across(const pox_section& plates) {
  std::map<std::pair<std::string, std::string>, int> rows;
  for (std::size_t r = 0; r < plates.records.size(); ++r)
    ++rows[{plates.value(r, "qld_pfunele"), plates.value(r, "qld_pframeno")}];
  std::pair<int, int> most{0, 0};
  for (const auto& [stretch, count] : rows) {
    int& of = stretch.first == "SHELL" ? most.first : most.second;
    of = std::max(of, count);
  }
  return most;
}

TEST_F(POXHullFrames, AMeshHullIsCutAtTheFramesIntoSectionsOfItsShell) {
  // The Wigley hull as a closed mesh of 101 bays, none of whose stations lies on a frame of 0.6 m but the ends, where
  // it has no breadth.
  frame_spacing(0.6);
  launch(wigley::triangles(101, 49));
  structural_data(shell_and_deck_plates);
  const pox_file file = written();

  // Frames 0, the aft end, to 166 (99.6 m), the last within the forward end at 166.67, each with its shell item.
  const pox_section& items = file["pmhfo_t"];
  std::vector<std::string> frames;
  for (std::size_t r = 0; r < items.records.size(); ++r)
    if (items.value(r, "hfo_funcitem") == "SHELL") frames.push_back(items.value(r, "hfo_frameno"));
  ASSERT_EQ(frames.size(), 167U);
  EXPECT_EQ(frames.front(), " 0.00");
  EXPECT_EQ(frames.back(), "166.00");

  // Each section runs from the keel on the centre line round the side to the deck edge, as long as the hull's girth
  // there; the closing pair stands at the deck.
  const pox_section& contours = file["pmfrko_t"];
  for (const int frame : {1, 50, 83, 140}) {
    SCOPED_TRACE(frame);
    const double x = 0.6 * frame;
    std::vector<std::pair<double, double>> points;
    std::vector<std::size_t> closing;
    for (std::size_t r = 0; r < contours.records.size(); ++r) {
      const long index = contours.integer(r, "hfo_index");
      if (index == 2 * frame + 1) {
        points.emplace_back(contours.real(r, "hfo_y") / 1000, contours.real(r, "hfo_z") / 1000);
        EXPECT_EQ(contours.value(r, "hfo_kontt"), "1");
      }
      if (index == 2 * frame + 2) closing.push_back(r);
    }
    ASSERT_GE(points.size(), 3U);
    EXPECT_NEAR(points.front().first, 0, 1e-5);
    EXPECT_NEAR(points.front().second, 0, 1e-5);
    EXPECT_NEAR(points.back().first, wigley::half_breadth(x), 0.002);
    EXPECT_NEAR(points.back().second, wigley::depth, 1e-5);
    double girth = 0;
    for (std::size_t k = 1; k < points.size(); ++k)
      girth += std::hypot(points[k].first - points[k - 1].first, points[k].second - points[k - 1].second);
    EXPECT_NEAR(girth, wigley_girth(x), 0.01);
    ASSERT_EQ(closing.size(), 2U);
    EXPECT_EQ(contours.value(closing[1], "hfo_y"), "SHELL");
    EXPECT_EQ(contours.value(closing[1], "hfo_z"), "10000.00");
  }

  // The shell's 12.1 m at midship takes 7 plates of 2 m, the deck's half breadth of 5 m 3.
  EXPECT_EQ(most_plates_across(file["pmqld1_t"]), std::make_pair(7, 3));
}

/// The frame number and the aft/forward mark of each SHELL item record, in the file's order.
std::vector<std::pair<std::string, std::string>> shell_frames(const pox_file& file) {
  const pox_section& items = file["pmhfo_t"];
  std::vector<std::pair<std::string, std::string>> frames;
  for (std::size_t r = 0; r < items.records.size(); ++r) {
    if (items.value(r, "hfo_funcitem") == "SHELL")
      frames.emplace_back(items.value(r, "hfo_frameno"), items.value(r, "hfo_fa"));
  }
  return frames;
}

TEST_F(POXHullFrames, AMeshHullWhoseEndsLieOnFramesHasItsFirstAndLastFrameThere) {
  // The Wigley hull from its station at 20 m to that at 80 m, 3.2 m broad at both, moved to run from x = 0 to 60 m
  // and closed there by flat transoms: frames 0 and 100 of 0.6 m. The section at an end is the transom's outline, also
  // where the transoms lie a tenth of a micrometre inside those frames, as a hull moved in single precision may.
  frame_spacing(0.6);
  for (const double inset : {0.0, 1e-7}) {
    SCOPED_TRACE(inset);
    facet_mesh mesh = wigley_with_transoms(20, 80);
    for (vector_type0& point : mesh.points) {
      if (point.x == 0) point.x = inset;
      if (point.x == 60) point.x = 60 - inset;
    }
    launch(mesh);
    const pox_file file = written();

    const std::vector<std::pair<std::string, std::string>> frames = shell_frames(file);
    ASSERT_EQ(frames.size(), 101U);
    EXPECT_EQ(frames.front(), std::make_pair(std::string(" 0.00"), std::string("F")));
    EXPECT_EQ(frames[1], std::make_pair(std::string(" 1.00"), std::string("B")));
    EXPECT_EQ(frames.back(), std::make_pair(std::string("100.00"), std::string("A")));

    // Both transoms' sections run from the keel round the side to the deck edge, as long as the hull's girth there.
    const pox_section& contours = file["pmfrko_t"];
    for (const auto& [index, station] : {std::pair{1L, 20.0}, {201L, 80.0}}) {
      SCOPED_TRACE(index);
      std::vector<std::pair<double, double>> points;
      for (std::size_t r = 0; r < contours.records.size(); ++r) {
        if (contours.integer(r, "hfo_index") == index)
          points.emplace_back(contours.real(r, "hfo_y") / 1000, contours.real(r, "hfo_z") / 1000);
      }
      ASSERT_GE(points.size(), 3U);
      EXPECT_NEAR(points.front().first, 0, 1e-5);
      EXPECT_NEAR(points.front().second, 0, 1e-5);
      EXPECT_NEAR(points.back().first, wigley::half_breadth(station), 1e-5);
      EXPECT_NEAR(points.back().second, wigley::depth, 1e-5);
      double girth = 0;
      for (std::size_t k = 1; k < points.size(); ++k)
        girth += std::hypot(points[k].first - points[k - 1].first, points[k].second - points[k - 1].second);
      EXPECT_NEAR(girth, wigley_girth(station), 0.001);
    }
  }
}

TEST_F(POXHullFrames, AMeshHullThatEndsWithoutBreadthOnAFrameHasItsFirstAndLastFrameThere) {
  // The whole Wigley hull, whose ends are lines on the centre plane, moved forward by `shift` on frames of 0.5 m, its
  // ends then nudged by `nudge` towards its middle (outwards when negative), as a hull moved in single precision may
  // be. An end within the tolerance of a frame, a thousandth of a frame (0.5 mm), is that frame, with no shell; an end
  // between frames leaves the frame inside it the last.
  struct end_case {
    double shift;
    double nudge;
    const char* first;
    const char* last;
    bool bare_ends;
  };
  frame_spacing(0.5);
  for (const end_case& c :
       {end_case{3.5, 0, " 7.00", "207.00", true}, end_case{3.5, 1e-7, " 7.00", "207.00", true},
        end_case{3.5, -1e-7, " 7.00", "207.00", true}, end_case{3.5, 4e-4, " 7.00", "207.00", true},
        end_case{3.5, -4e-4, " 7.00", "207.00", true}, end_case{3.5, 1e-3, " 8.00", "206.00", false},
        end_case{3.75, 0, " 8.00", "207.00", false}}) {
    SCOPED_TRACE(testing::Message() << c.shift << " " << c.nudge);
    facet_mesh mesh = wigley::triangles(101, 49);
    for (vector_type0& point : mesh.points) {
      if (point.x == 0) point.x = c.nudge;
      if (point.x == 100) point.x = 100 - c.nudge;
      point.x += c.shift;
    }
    launch(mesh);
    structural_data(shell_and_deck_plates);
    const pox_file file = written();

    const std::vector<std::pair<std::string, std::string>> frames = shell_frames(file);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), std::make_pair(std::string(c.first), std::string("F")));
    EXPECT_EQ(frames.back(), std::make_pair(std::string(c.last), std::string("A")));
    EXPECT_EQ(frames.size(), static_cast<std::size_t>(std::atoi(c.last) - std::atoi(c.first) + 1));

    // An end frame has no contour points, only its closing pair: at the height of the frame before it, or none at
    // the first frame. A frame inside an end has its shell up to the deck edge.
    const pox_section& contours = file["pmfrko_t"];
    const auto records_of = [&](long index) {
      std::vector<std::pair<std::string, std::string>> found;
      for (std::size_t r = 0; r < contours.records.size(); ++r) {
        if (contours.integer(r, "hfo_index") != index) continue;
        found.emplace_back(contours.value(r, "hfo_y"), contours.value(r, "hfo_z"));
        EXPECT_EQ(contours.value(r, "hfo_kontt"), "1");
      }
      return found;
    };
    const long count = static_cast<long>(frames.size());
    using records = std::vector<std::pair<std::string, std::string>>;
    if (c.bare_ends) {
      EXPECT_TRUE(records_of(1).empty());
      EXPECT_EQ(records_of(2), (records{{"0", ""}, {"SHELL", ""}}));
      EXPECT_TRUE(records_of(2 * count - 1).empty());
      EXPECT_EQ(records_of(2 * count), (records{{"0", "10000.00"}, {"SHELL", "10000.00"}}));
    } else {
      for (const long index : {1L, 2 * count - 1}) {
        const records points = records_of(index);
        ASSERT_GE(points.size(), 3U) << index;
        EXPECT_EQ(points.back().second, "10000.00") << index;
        EXPECT_EQ(records_of(index + 1), (records{{"0", "10000.00"}, {"SHELL", "10000.00"}})) << index;
      }
    }

    // The plates of the shell and the deck run from the first frame to the last.
    const pox_section& plates = file["pmqld1_t"];
    ASSERT_GT(plates.record_count, 0);
    EXPECT_EQ(plates.value(0, "qld_pframeno"), c.first);
    EXPECT_EQ(plates.value(plates.records.size() - 1, "qld_pendframeno"), c.last);
  }
}

TEST_F(POXHullFrames, TheFramesOfAHullClosedAtItsDeckGiveTheShellItsGirthAndTheDeckItsHalfBreadth) {
  // Frames that run on from the deck edge to the centre line at the deck: the deck is not shell.
  launch(wigley::polyline_frames());
  structural_data(shell_and_deck_plates);
  const pox_file file = written();
  ASSERT_GT(wigley_girth(50), 12);
  EXPECT_EQ(most_plates_across(file["pmqld1_t"]), std::make_pair(7, 3));
}

TEST_F(POXHullFrames, AHullWithoutASectionOnAFrameIsRefusedNotWrittenAsZeros) {
  hull({0.3F, 50.3F});
  make_file(ship + ".txt", "the file before");
  EXPECT_EQ(write_POX_file(ship), "");
  EXPECT_EQ(contents_of(ship + ".txt"), "the file before");
  ASSERT_FALSE(user.windows.empty());
  const std::string& text = user.windows.back().text;
  EXPECT_NE(text.find("The ordinate on 50.300 will not be converted"), std::string::npos) << text;
  EXPECT_NE(text.find("could not be written: no section of the hull lies on an integer frame position"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("is written as"), std::string::npos);
}

TEST_F(POXHullFrames, AStandardPlateWithoutSizeIsReportedAndLaysNothing) {
  hull({0, 100});
  structural_data(
      "<Plates><Plate><Name>Hull</Name><Plate_id>FF</Plate_id></Plate>"
      "<Plate><Name>Thin</Name><Plate_id>000000000000000000000000000000FF</Plate_id>"
      "<Standard_plate_dimensions_length>10</Standard_plate_dimensions_length></Plate></Plates>");
  const pox_file file = written();
  EXPECT_EQ(file["pmqld1_t"].record_count, 0);
  EXPECT_NE(messages().find("The standard plate \"Thin\" has no length or no breadth"), std::string::npos);
}

}  // namespace
}  // namespace sombrelk
