// What the real server answers, over real HTTP.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cmath>
#include <iterator>
#include <numbers>
#include <random>
#include <sstream>

#include "tests/modules/sombrelk/server_client.hpp"
#include "tests/modules/sombrelk/sliced_integration.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pointwise;
using testing::StartsWith;

constexpr double degree = std::numbers::pi / 180;
// One box 10 m wide, 5 m high and 20 m long. Its 1000 cubic metres carry at most 1000000 kg, so a
// load of 500000 kg gives a draught of 2.5 m.
const std::string barge = "1\n-5 5 0 5 0 20\n";

/// The lines of a reply, counted from 0.
class reply_lines {
 public:
  static constexpr int upright = 19, position = 35, first_corner = 36, mean_draught = 40, maximum = 41;

  explicit reply_lines(const std::string& reply) {
    std::istringstream input(reply);
    for (std::string line; std::getline(input, line);) text.push_back(line);
  }

  // Reads up to the first word that is not a number, so a remark at the end of a line is left out.
  // A line that the reply lacks throws.
  std::vector<double> numbers(int line) const {
    std::istringstream input(text.at(line));
    return {std::istream_iterator<double>(input), {}};
  }

  double GZ(int heel_to_port) const { return numbers(upright + heel_to_port / 5).at(1); }

  std::vector<std::string> text;
};

// Each test gets a server of its own. The client is declared after it because it needs the
// server's port.
class Answers : public testing::Test {
 protected:
  // Drops the HTTP status; tests that care about it use the client directly.
  reply_lines ask(const std::string& request) { return reply_lines(client.post(request).body); }

  running_server server;
  http_client client{server.port};
};

TEST_F(Answers, AnUprightBargeFollowsTheWallSidedFormula) {
  const auto reply = ask(barge + "500000 0 3 10");
  ASSERT_EQ(reply.text.size(), 42U);
  EXPECT_EQ(reply.text[0], "0 # Succes.");
  EXPECT_EQ(reply.text[3], "31\t# Aantal hellingshoeken");
  EXPECT_THAT(reply.text[4], testing::AllOf(StartsWith("    -75.00 "), HasSubstr("(naar SB)")));
  EXPECT_THAT(reply.text[reply.upright], testing::AllOf(StartsWith("     -0.00     -0.000"), HasSubstr("(naar SB)")));
  EXPECT_THAT(reply.text[34], testing::AllOf(StartsWith("     75.00 "), HasSubstr("(naar PS)")));
  // With KB = 1.25, BM = 10 / 3 and the weight 3 m up, GM is 1.583. The formula sin(heel) * (GM +
  // BM / 2 * tan²(heel)) gives 0.284 at 10 degrees and 0.617 at 20. The printed text has three
  // decimals, so it can be compared exactly.
  for (const auto& [heel, GZ] : {std::pair{10, 0.284}, {-10, -0.284}, {20, 0.617}, {-20, -0.617}})
    EXPECT_EQ(reply.GZ(heel), GZ) << heel;
  EXPECT_THAT(reply.text[reply.position], StartsWith("      0.00      0.00 "));
  EXPECT_THAT(reply.text[reply.mean_draught], StartsWith("    2.500 "));
  // The largest load and the centre of the whole volume: y, z and x of the middle of the box.
  EXPECT_THAT(reply.text[reply.maximum], StartsWith("1000000.0     0.000     2.500    10.000 "));
}

TEST_F(Answers, AWeightToPortAndForwardHeelsToPortAndTrimsByTheHead) {
  // Wall-sided: the centre of buoyancy moves by B²/12T across and L²/12T along, for each unit of slope.
  const double across = std::tan(10 * degree), along = 0.03, BM = 10.0 / 3, BML = 40.0 / 3;
  // Half the draught, raised by half of BM times the square of the slope in each direction: 1.25 +
  // 0.058 = 1.308.
  const double KB = 1.25 + (BM * across * across + BML * along * along) / 2;
  // Chosen backwards from the wanted heel: on the vertical through the centre of buoyancy at 10
  // degrees, a weight 3 m up lies 0.176 * (3.333 + 1.308 - 3) = 0.289 m to port.
  const double TCG = across * (BM + KB - 3);
  // Lengthwise the weight goes straight above the shifted centre, at 10 + 40 / 3 * 0.03 = 10.4,
  // with no term for the heights.
  const auto reply = ask(barge + fmt::format("500000 {} 3 {}", TCG, 10 + BML * along));

  // With the body held upright, the arm is just the weight's distance from the middle, and
  // negative because it heels to port.
  EXPECT_NEAR(reply.GZ(0), -TCG, 0.001);
  EXPECT_THAT(reply.numbers(reply.position), Pointwise(DoubleNear(0.01), {10.0, std::atan(along) / degree}));
  int line = reply.first_corner;
  // The reply lists the aft corners before the forward ones, and port before starboard in each
  // pair. The third number is the depth of the corner under water: at the aft port corner 2.5 + 5
  // * 0.176 - 10 * 0.03 = 3.08.
  for (const double x : {0, 20})
    for (const double y : {5, -5}) {
      EXPECT_THAT(reply.text[line], HasSubstr(y > 0 ? "(aan PS)" : "(aan SB)"));
      EXPECT_THAT(reply.numbers(line++), Pointwise(DoubleNear(0.001), {y, x, 2.5 + y * across + (x - 10) * along}));
    }
}

TEST_F(Answers, OverlapsCountTwiceAndPairsMayComeInEitherOrder) {
  // The second box is the first with its pairs reversed, and the third has no height. Together
  // they carry twice what the barge does, so twice its load gives the same draught and arm, now
  // about y = 6.
  const auto reply = ask("3\n1 11 0 5 0 20\n11 1 5 0 20 0\n1 11 5 5 0 20\n1000000 6 3 10");
  EXPECT_EQ(reply.GZ(10), 0.284);
  EXPECT_THAT(reply.numbers(reply.mean_draught), ElementsAre(2.5));
  EXPECT_THAT(reply.numbers(reply.maximum), ElementsAre(2000000, 6, 2.5, 10));
}

TEST_F(Answers, RoundingGivesASymmetricBodyNoSide) {
  // Numbers such as 0.1 and 4.1 have no exact binary form, so the sums over the two mirrored
  // halves can leave a tiny remainder. The reply must not show that as a heel or as a weight off
  // the middle.
  for (const double inside : {0.1, 0.3, 0.7, 1.1, 1.7}) {
    const auto reply =
        ask(fmt::format("4\n{0} 4.1 0 2 0 9.3\n1.9 3.3 1 3\n-4.1 -{0} 0 2\n-3.3 -1.9 1 3\n"
                        "50000 0 1 4.65",
                        inside));
    EXPECT_THAT(reply.text.at(reply.upright), StartsWith("     -0.00     -0.000"));
    EXPECT_THAT(reply.text[reply.position], StartsWith("      0.00      0.00"));
    EXPECT_THAT(reply.text[reply.maximum], HasSubstr("     0.000"));
  }
}

TEST_F(Answers, AVeryWidePontoonStaysUpright) {
  for (const int breadth : {100, 200, 400, 1000}) {
    // The five zeros are written right behind the breadth, so the load grows with it and the
    // draught stays 0.2 m. BM then rises from about 4000 m to over 400000 m, where a tiny error in
    // the centre of buoyancy weighs heavily.
    const auto reply = ask(fmt::format("1\n-{0} {0} 0 10 0 500\n{1}00000 0 5 250", breadth / 2, breadth));
    ASSERT_EQ(reply.text[0], "0 # Succes.") << breadth;
    EXPECT_THAT(reply.numbers(reply.position), ElementsAre(0, 0)) << breadth;
  }
}

/// Boxes about a main hull, loaded low and near the middle so that the whole floats upright enough.
box_request random_body(std::mt19937& random) {
  // The generator gives 32 bits, so the fraction runs from 0 to just below 1. Unlike the standard
  // distributions, this computation does not depend on the library's own choice of algorithm.
  const auto between = [&](double low, double high) { return std::lerp(low, high, random() / 0x1p32); };
  const double aft = between(-60, 30), length = between(20, 60), side = between(-15, 5), breadth = between(8, 20);
  box_request request{.boxes = {{side, side + breadth, 0, between(4, 10), aft, aft + length}}};
  for (auto extra = random() % 4; extra > 0; --extra) {
    const double y = side + between(-5, breadth), z = between(-2, 12), x = aft + between(-5, length);
    request.boxes.push_back({y, y + between(1, 6), z, z + between(1, 6), x, x + between(2, 15)});
  }
  // Between 10% and 80% of what the main hull alone can carry, placed within 3% of its breadth and
  // length from its middle. The order is that of the request: kilograms, y, z, x.
  request.load = {1000 * length * breadth * request.boxes[0].top * between(0.1, 0.8),
                  side + breadth * between(0.47, 0.53), between(0, 2), aft + length * between(0.47, 0.53)};
  return request;
}

// Writes numbers in the shortest form that reads back as the same double, so the server gets the
// very body that the test integrates itself.
std::string text_of(const box_request& request) {
  auto text = fmt::format("{}\n", request.boxes.size());
  for (const auto& [starboard, port, bottom, top, aft, forward] : request.boxes)
    text += fmt::format("{} {} {} {} {} {}\n", starboard, port, bottom, top, aft, forward);
  const auto& [kilograms, y, z, x] = request.load;
  return text + fmt::format("{} {} {} {}\n", kilograms, y, z, x);
}

TEST_F(Answers, EveryRightingArmAgreesWithAnIndependentIntegration) {
  // The fixed seed gives the same series in each run, and the trace prints the request of a body
  // that fails.
  std::mt19937 random(20261226);
  for (int body = 0; body < 40; ++body) {
    const auto request = random_body(random);
    SCOPED_TRACE(text_of(request));
    const auto reply = ask(text_of(request));
    ASSERT_EQ(reply.text[0], "0 # Succes.");
    // The reply has a row for each of these 31 heels. The tolerance is one unit of its last
    // decimal.
    for (int heel = -75; heel <= 75; heel += 5)
      ASSERT_NEAR(reply.GZ(heel), sliced_righting_arm(request, heel), 0.001) << heel << " degrees";
  }
}

/// Barges, catamarans with and without a deck, and piles of boxes, loaded from 0.5% to 99% of their volume. Half of the
/// catamarans are symmetric. All are symmetric fore and aft about the weight, so that it can be carried at any heel.
box_request random_floating_body(std::mt19937& random) {
  // Rounded to thousandths, unlike the numbers of random_body, so that a traced request stays
  // short enough to copy.
  const auto between = [&](double low, double high) {
    return std::round(std::lerp(low, high, random() / 0x1p32) * 1000) / 1000;
  };
  const double length = between(8, 60), middle = between(-20, 40);
  box_request request;
  // Places each box symmetrically about the middle, where the load lies as well, so that no heel
  // can cause a trim.
  const auto add = [&](double starboard, double port, double bottom, double top, double half_length) {
    request.boxes.push_back({starboard, port, bottom, top, middle - half_length, middle + half_length});
  };
  double transverse = 0;
  switch (random() % 4) {
    case 0: {
      // The middle of the barge lies within 3 m of y = 0, and the weight between 45% and 55% of
      // the breadth.
      const double breadth = between(3, 20), side = between(-3, 3) - breadth / 2;
      add(side, side + breadth, 0, between(1, 10), length / 2);
      transverse = side + breadth * between(0.45, 0.55);
      break;
    }
    // Two of the four outcomes lead here, so about half of the bodies are catamarans.
    case 1:
    case 2: {
      const double gap = between(1, 8), hull = between(0.5, 4), depth = between(1, 5);
      const bool symmetric = random() % 2 == 0;
      const double other = symmetric ? hull : between(0.5, 4);
      add(-gap / 2 - hull, -gap / 2, 0, depth, length / 2);
      // In the symmetric case this hull mirrors the first: the same breadth, the same bottom at 0
      // and the same depth. Otherwise its breadth and bottom are drawn anew.
      add(gap / 2, gap / 2 + other, symmetric ? 0 : between(-0.5, 0.5), depth, length / 2);
      if (random() % 2 == 0) {
        // The deck may begin inside the hulls, where the overlap counts twice, or above them with
        // a space between.
        const double deck = between(depth * 0.3, depth * 1.5);
        add(-gap / 2 - hull, gap / 2 + other, deck, deck + between(0.2, 2), length / 2 * between(0.3, 1));
      }
      // The weight is exactly in the middle for about half of the symmetric bodies. In the others
      // it is up to 0.3 m to either side.
      transverse = symmetric && random() % 2 == 0 ? 0 : between(-0.3, 0.3);
      break;
    }
    default: {
      add(-between(1, 6), between(1, 6), 0, between(0.5, 3), length / 2);
      // One to four more boxes, which may overlap the first, stand on it or hang clear of it.
      for (auto extra = 1 + random() % 4; extra > 0; --extra) {
        const double side = between(-6, 4), bottom = between(0, 4);
        add(side, side + between(0.5, 5), bottom, bottom + between(0.5, 4), length / 2 * between(0.2, 1));
      }
      transverse = between(-1, 1);
    }
  }
  double volume = 0, top = 0;
  for (const auto& box : request.boxes) {
    // Overlaps count twice here as they do in the server's answers, so the load below stays a
    // share of what the body can really carry.
    volume += (box.port_side - box.starboard_side) * (box.top - box.bottom) * (box.forward_end - box.aft_end);
    top = std::max(top, box.top);
  }
  // Draws the logarithm of the share evenly, so that light loads are as well covered as heavy
  // ones: a share from 0.5% to 5% is as likely as one from 5% to 50%.
  request.load = {std::round(1000 * volume * std::exp(between(std::log(0.005), std::log(0.99)))), transverse,
                  between(0, top * 0.8), middle};
  return request;
}

// Compares a reply with the position that the independent integration finds. If that finds none,
// the server must say so too; otherwise the heel and the depths of the four corners must agree.
void expect_rest_as_sliced(const reply_lines& reply, const box_request& request) {
  const auto rest = sliced_resting_position(request);
  if (!rest) {
    EXPECT_EQ(reply.text[0], "500 # No equilibrium found in calculation.");
    return;
  }
  ASSERT_EQ(reply.text[0], "0 # Succes.");
  EXPECT_NEAR(reply.numbers(reply.position).at(0), rest->heel, 0.01);
  // The corners as the request gives them: the reply rounds them.
  double aft = 1e10, forward = -1e10, starboard = 1e10, port = -1e10;
  // The corners are those of the box around all boxes, which need not belong to any single one of
  // them.
  for (const auto& box : request.boxes) {
    aft = std::min(aft, box.aft_end), forward = std::max(forward, box.forward_end);
    starboard = std::min(starboard, box.starboard_side), port = std::max(port, box.port_side);
  }
  int line = reply.first_corner;
  // Follows the reply's own order, aft before forward and port before starboard; line++ depends on
  // it.
  for (const double x : {aft, forward})
    for (const double y : {port, starboard})
      EXPECT_NEAR(reply.numbers(line++).at(2), rest->height_at(x, y), 0.001) << "at " << x << ", " << y;
}

TEST_F(Answers, AHeelAtRestIsWhereTheExactArmFirstRightsTheBody) {
  // The cases are bodies near a boundary, where a small error in the arm would choose another
  // equilibrium or miss one. An empty position stands for a body that finds no rest.
  const struct {
    std::string request;
    std::string position;  // the heel to port and the trim, as written
  } cases[] = {
      {"7 # n\n-0.37 1.05 1.44 3.4 1.06 23.22 # c\n1.22 4.14 -0.39 1.32 -34.17 -19.69 # c\n"
       "1.02 2.49 2.82 6.58 -14.9 15.64 # c\n-0.75 2.16 3.27 5.7 14.16 47.08 # c\n"
       "-1.21 -0.24 0.17 2.49 16.94 55.34 # c\n1.22 4.17 -0.01 0.66 -28.64 -19.92 # c\n"
       "0.13 0.67 -0.03 3.47 1.93 27.6 # c\n3438.7 1.606 2.555 13.687 # c",
       ""},  // its arm comes within 10 mm of righting it near 66 degrees to port, and it capsizes
      {"3 # n\n-13.665 -8.199 0 19.13 0 103.95 # c\n8.199 13.665 0 19.13 0 103.95 # c\n"
       "-13.665 13.665 24.869 28.695 0 103.95 # c\n16304232.1 0.0 14.845 58.916 # c",
       "      0.00 "},  // stable upright to 10 degrees, with a further equilibrium beyond
      {"2 # n\n0.68 2.11 -0.67 0.28 -13.71 -8.39 # c\n-4.64 -1.55 1.77 2.77 -10.31 8.21 # c\n"
       "322.3 -1.973 2.113 -2.171 # c",
       "    -23.44 "},  // at a sharp knee
      {contents_of(PROJECT_PATH "/examples/catamaran.txt"), "      0.82 "},
      // The catamaran loaded to 99%: its arm rights it only up to 3 degrees.
      {"3\n-4 -2.5 0 2 0 12\n2.5 4 0 2 0 12\n-2.5 2.5 1.5 2 2 10\n91080 0 1.8 6", "      0.00 "},
  };
  for (const auto& [text, position] : cases) {
    SCOPED_TRACE(text);
    const auto reply = ask(text);
    if (position.empty()) {
      // A failed calculation still gives five lines, with a count of 0 heels in the fourth.
      EXPECT_THAT(reply.text, ElementsAre("500 # No equilibrium found in calculation.", testing::_, testing::_,
                                          "0\t# Aantal hellingshoeken", testing::_));
    } else {
      EXPECT_THAT(reply.text.at(reply.position), StartsWith(position));
    }
    // The expected position comes from the same text, read by read_request, so the table and the
    // integration must agree as well.
    expect_rest_as_sliced(reply, std::get<box_request>(read_request(text)));
  }
}

TEST_F(Answers, RandomBodiesRestWhereAnExactIntegrationLetsThemRest) {
  std::mt19937 random(20261228);
  // Each body goes through the full comparison, including those for which neither side may find an
  // equilibrium.
  for (int body = 0; body < 60; ++body) {
    const auto request = random_floating_body(random);
    SCOPED_TRACE(text_of(request));
    expect_rest_as_sliced(ask(text_of(request)), request);
  }
}

TEST_F(Answers, ABadRequestGetsItsStatusAndLeavesNothingBehind) {
  const std::string no_equilibrium = "500 # No equilibrium found in calculation.";
  // The number of lines tells the two kinds of failure apart: 1 for a request that could not be
  // read, 5 for one that was read but could not be calculated.
  const struct {
    std::string request, status;
    std::size_t lines;
  } cases[] = {
      {"", "100 # Error reading number of boxes (line 0).", 1},
      {"3\n0 1 0 1 0 1\n0 1 0 1 1 2\nx", "200 # Error reading box number 3 (line 3).", 1},
      {"501", "300 # Maximum number of boxes is exceeded. Maximum number is 500.", 1},
      {barge, "400 # Error reading weight and COG (line 2).", 1},
      {barge + "1000001 0 3 10", no_equilibrium, 5},  // sinks
      {barge + "500000 0 30 10", no_equilibrium, 5},  // capsizes
      {barge + "500000 4 3 10", no_equilibrium, 5},
      {barge + "500000 0 3 19", no_equilibrium, 5},  // the centre of buoyancy cannot get there
      {barge + "0 0 3 10", no_equilibrium, 5},
      {barge + "-1 0 3 10", no_equilibrium, 5},
      {barge + "500000 nan 3 10", no_equilibrium, 5},
      {barge + "500000 0 -inf 10", no_equilibrium, 5},
      {barge + "500000 0 -1e39 10", no_equilibrium, 5},
      {"0\n500000 0 3 10", no_equilibrium, 5},
      {"1\n-5 5 0 0 0 20\n500000 0 3 10", no_equilibrium, 5},
      {"1\n-5 5 0 5\n500000 0 3 10", no_equilibrium, 5},
      {"2\n-5 5 0 5 0 20\n0 0 7 inf 0 1\n500000 0 3 10", no_equilibrium, 5},
      {barge + "500000 0 3",
       "600 # Error during calculation (HYDLIB_prepareer_MVO): HYDLIB: berekening is op gewichtsbasis, maar GEWICHT "
       "en/of LCG zijn niet gedefinieerd\n500000.0      0.000      3.000        nan  #",
       5},
  };
  // Off the middle both ways, so that its heel and trim are not zero and its reply has more that a
  // leftover could change.
  const auto good = barge + "500000 0.1 3 10.5";
  const auto good_reply = client.post(good).body;
  for (const auto& [request, status, lines] : cases) {
    SCOPED_TRACE(request);
    const auto reply = client.post(request);
    const reply_lines bad(reply.body);
    // HTTP reports success even for a bad request; the failure stands in the first line of the
    // body.
    EXPECT_EQ(reply.status, 200);
    EXPECT_THAT(reply.body, StartsWith(status));
    // Must stop here on a mismatch, as the line with the count is read by its index next.
    ASSERT_EQ(bad.text.size(), lines);
    if (lines > 1) {
      EXPECT_EQ(bad.text[3], "0\t# Aantal hellingshoeken");
    }
    // The same server answers the good request after each bad one, and the whole reply must match
    // the first, so nothing of the bad request may linger.
    EXPECT_EQ(client.post(good).body, good_reply);
  }
}

TEST_F(Answers, TheBodyMustBeUtf8AndMayBeginWithItsSignature) {
  // A lone E9 is Latin-1 and not UTF-8. Here the failure is the HTTP status itself, unlike the 500
  // that other replies carry in their text.
  EXPECT_EQ(client.post(barge + "500000 0 3 10 caf\xE9").status, 500);
  // The three bytes in front are the UTF-8 signature and must not spoil the number of boxes. Words
  // behind the load are ignored.
  EXPECT_THAT(client.post("\xEF\xBB\xBF" + barge + "500000 0 3 10 café").body, StartsWith("0 # Succes."));
}

TEST_F(Answers, TheExamplesFloatAndTheReadmeShowsARealReply) {
  EXPECT_EQ(ask(contents_of(PROJECT_PATH "/examples/catamaran.txt")).text[0], "0 # Succes.");
  const auto request = contents_of(PROJECT_PATH "/examples/barge.txt");
  // The README must hold the example and its reply character for character, so a change to the
  // reply's layout has to be made there too.
  EXPECT_THAT(contents_of(PROJECT_PATH "/README.md"),
              testing::AllOf(HasSubstr(request), HasSubstr(client.post(request).body)));
}

}  // namespace
}  // namespace sombrelk
