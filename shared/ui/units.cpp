/*
 * Reads the screen's resolution from the backend once and keeps it for later calls from any
 * thread.
 */
#include "ui/units.hpp"

#include <atomic>

#include "ui/backend.hpp"

namespace sombrelk {
namespace {

std::atomic<int> known_dpi_x = 0;
std::atomic<int> known_dpi_y = 0;

}  // namespace

screen_resolution Y_screen_resolution() {
  window_backend* backend = ui_backend();
  if (backend && backend->on_gui_thread() && known_dpi_x == 0) {
    const system_metrics metrics = backend->metrics();
    // Stored before the horizontal value, whose being non-zero tells other threads that both are
    // known.
    known_dpi_y = metrics.dpi_y;
    known_dpi_x = metrics.dpi_x;
  }
  if (known_dpi_x == 0) return {};
  return {known_dpi_x, known_dpi_y};
}

}  // namespace sombrelk
