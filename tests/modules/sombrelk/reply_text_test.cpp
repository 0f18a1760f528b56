/*
 * Pins down the text of a reply byte for byte. The first test builds one result out of awkward
 * numbers and compares the whole reply, down to its last line, which ends without a line break.
 * The second gives an error alone and expects a single line with the code, the routine that
 * belongs to it and the message.
 */
#include "modules/sombrelk/reply_text.hpp"

#include <gtest/gtest.h>

namespace sombrelk {
namespace {

TEST(ReplyText, KeepsEveryByteThatClientsParse) {
  // Minus zero is printed in two ways: the curve and the total weight keep its sign (-0.000),
  // while the heel, the waterline and the maximum weight drop it (0.000). The trim shows that a
  // small negative number keeps its sign when it rounds to nought: -0.001 gives -0.00.
  const floating_state state{.curve = {{-0.0F, -0.0F, true}, {5, 0.1256F, false}},
                             .heel = -0.0,
                             .trim_angle = -0.001,
                             .waterline = {{{5, 0, 2.5}, {-5, -0.0, 2.5}, {0, 20, 1}, {-12345.5, 123456, 2}}},
                             .mean_draught = 2};
  // A number too wide for its column is not cut but runs into its neighbour: 2.5 and 1234567
  // become 2.5001234567.000.
  const body_results results{{5, -0.0, 3, 10}, 2, state, {1e6, -0.0, 2.5, 1234567}};
  const std::string corner_words =
      ") en lengtepositie de hoogte (gemeten in het gewone assenkruis, dus +=omhoog) van de waterlijn\n";
  EXPECT_EQ(reply_text({.results = results}),
            "0 # Succes.\n"
            " 5.0     -0.000      3.000     10.000  # Totaal gewicht (in kg), dwarsscheeps zwaartepunt (BB=positief), "
            "hoogtezwaartepunt(omhoog=positief) en langsscheeps zwaartepunt (naar voren=positief)\n"
            "2\t# Aantal dozen\n"
            "2\t# Aantal hellingshoeken\n"
            "     -0.00     -0.000\t# Hellingshoek in graden (naar SB), GZ (=oprichtende arm)\n"
            "      5.00      0.126\t# Hellingshoek in graden (naar PS), GZ (=oprichtende arm)\n"
            "      0.00     -0.00       # Slagzij en trim hoeken (graden)\n"
            "    5.000    0.000    2.500   # Resp. bij breedte- (aan PS" +
                corner_words + "   -5.000    0.000    2.500   # Resp. bij breedte- (aan SB" + corner_words +
                "    0.000   20.000    1.000   # Resp. bij breedte- (aan PS" + corner_words +
                "-12345.500123456.000    2.000   # Resp. bij breedte- (aan SB" + corner_words +
                "    2.000       # Gemiddelde diepgang (boven het nulvlak, omhoog=positief) tussen deze 4 punten\n"
                "1000000.0     0.000     2.5001234567.000  # Maximum gewicht (in kg) en daarbij behorend dwarsscheeps, "
                "hoogte en langsscheeps zwaartepunt");
}

TEST(ReplyText, QuotesTheLibraryUnderTheNameOfItsRoutine) {
  const std::pair<int, const char*> cases[] = {
      {600, "600 # Error during calculation (HYDLIB_prepareer_MVO): why"},
      {700, "700 # Error during calculation (HYDLIB_bereken_hydrostatica_voor_alle_hellingshoeken): why"},
      {800, "800 # Error during calculation (HYDLIB_vul_MVO_met_Ruvoinstellingen): why"},
  };
  for (const auto& [code, line] : cases)
    EXPECT_EQ(reply_text({.error = error_status{.code = ErrorCodes{code}, .message = "why"}}), line);
}

}  // namespace
}  // namespace sombrelk
