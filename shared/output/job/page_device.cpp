/*
 * Answers questions of size for pages that have no real device behind them, and keeps the pointer
 * to the printers that a backend installs. The nominal measures follow from the dpi and the font
 * height; while no port is installed, callers get one that knows no printers.
 */
#include "output/job/detail/page_device.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace sombrelk {
namespace {

printer_port no_printers;
printer_port* installed_port = nullptr;

constexpr double a4_width_inches = 210 / 25.4;
constexpr double a4_height_inches = 297 / 25.4;
constexpr double nominal_width_per_height = 0.5;

// A font without a height counts as a sixth of an inch, 50 pixels at 300 dpi. Otherwise the sign
// of the height is dropped.
int character_height(const page_font& font, int dpi) { return font.height == 0 ? dpi / 6 : std::abs(font.height); }

}  // namespace

int nominal_page_device::page_width() const { return static_cast<int>(std::lround(a4_width_inches * dpi_)); }
int nominal_page_device::page_height() const { return static_cast<int>(std::lround(a4_height_inches * dpi_)); }

font_measures nominal_page_device::measure(const page_font& font) const {
  const int height = character_height(font, dpi_);
  return {.average_width = std::max(1, static_cast<int>(std::lround(height * nominal_width_per_height))),
          .height = height,
          .fixed_pitch = true};
}

int nominal_page_device::text_width(const page_font& font, std::string_view text) const {
  return measure(font).average_width * character_count(text);
}

std::unique_ptr<page_device> printer_port::open_reference_device() {
  return std::make_unique<nominal_page_device>(nominal_screen_dpi);
}

printer_port* install_printer_port(printer_port* port) { return std::exchange(installed_port, port); }
printer_port& current_printer_port() { return installed_port ? *installed_port : no_printers; }

int character_count(std::string_view text) {
  int count = 0;
  // Bytes of the form 10xxxxxx continue a character, so "é" in its two bytes counts once.
  for (const char byte : text) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

}  // namespace sombrelk
