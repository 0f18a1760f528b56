/*
 * Runs the library's start-up steps once and in a fixed order, and sets the edit mode and the page
 * height from external variables. It has to run on the main thread, since elsewhere those
 * variables would not be looked up.
 */
#include "base/program/library_startup.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/numbers/angles.hpp"
#include "base/program/external_variables.hpp"
#include "base/project/frame_positions.hpp"
#include "base/system/interaction_language.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/threads/processors.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

constexpr int lowest_page_height = 30;
constexpr int highest_page_height = 5000;

bool startup_pending = true;
// Atomic because other threads may ask for it, unlike the plain flag above.
std::atomic<bool> startup_finished = false;

void read_program_mode() {
  auto mode = read_external_variable("RUVO_MODE");
  if (!mode) return;
  remove_spaces(*mode);
  // Only COMMAND, with spaces removed, switches to commands; another value selects editing.
  edit_mode = *mode != "COMMAND";
}

void read_page_height() {
  if (const auto text = read_external_variable("RUVO_PAGE_HEIGHT")) {
    const auto [height, position] = leading_integer(*text);
    // Values outside the range move to its nearer end: 20 becomes 30 and 9000 becomes 5000.
    if (height && position == 0) page_height = std::clamp(*height, lowest_page_height, highest_page_height);
  } else if (read_external_variable("RUVO_LINES")) {
    Y_message(translate("External variable RUVO_LINES is replaced by RUVO_PAGE_HEIGHT. Please adapt your "
                        "configuration accordingly."),
              message_kind::informative);
  }
}

}  // namespace

void library_startup() {
  // The flag drops before the work starts, so a nested call also returns at once.
  if (!std::exchange(startup_pending, false)) return;
  init_interaction_language();
  read_position_convention();
  init_degree_table();
  read_program_mode();
  read_page_height();
  // Other threads cannot look external variables up, and may be the first to need these.
  initialise_threads();
  // The result is dropped; the call serves to fill the cache.
  read_external_variable("ANSIcharset");
  startup_finished = true;
}

bool library_started() { return startup_finished; }

}  // namespace sombrelk
