#pragma once

// Where the pages of a print job go, and how big its letters are there. A file job, or any job of a program without a
// window system, measures with nominal metrics and keeps its pages as display lists; a backend with printers installs
// a `printer_port` whose devices replay the pages.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/job/detail/display_list.hpp"

namespace sombrelk {

/// The measures of a font on a device, in pixels.
struct font_measures {
  int average_width = 0;
  int height = 0;  ///< ascent plus descent
  int external_leading = 0;
  int overhang = 0;
  bool fixed_pitch = false;
};

class page_device {
 public:
  virtual ~page_device() = default;

  virtual int dpi_x() const = 0;
  virtual int dpi_y() const = 0;
  /// The printable area, pixels.
  virtual int page_width() const = 0;
  virtual int page_height() const = 0;

  virtual font_measures measure(const page_font& font) const = 0;
  virtual int text_width(const page_font& font, std::string_view text) const = 0;

  /// False when the document cannot be started; the user has then been told, unless the user cancelled.
  virtual bool start_document(std::string_view /*name*/) { return true; }
  virtual void print_page(const recorded_page& /*page*/) {}
  virtual void end_document() {}
};

/// Letters of a fixed pitch, half as wide as high, on an A4 sheet.
class nominal_page_device final : public page_device {
 public:
  explicit nominal_page_device(int dpi) : dpi_(dpi) {}

  int dpi_x() const override { return dpi_; }
  int dpi_y() const override { return dpi_; }
  int page_width() const override;
  int page_height() const override;
  font_measures measure(const page_font& font) const override;
  int text_width(const page_font& font, std::string_view text) const override;

 private:
  int dpi_;
};

/// The dots per inch of nominal printers and of the reference device of previews.
inline constexpr int nominal_printer_dpi = 300;
inline constexpr int nominal_screen_dpi = 96;

/// The printers of the system, as a backend sees them. This class itself knows none.
class printer_port {
 public:
  virtual ~printer_port() = default;
  virtual std::string default_printer() { return {}; }
  virtual std::vector<std::string> printers() { return {}; }
  /// The printer that the user chooses in the print dialog, starting at `current`; none when cancelled. Without a
  /// dialog the current printer is taken.
  virtual std::optional<std::string> choose_printer(const std::string& current) { return current; }
  /// Null when there is no such printer.
  virtual std::unique_ptr<page_device> open_printer(const std::string& /*name*/) { return nullptr; }
  /// The device on which previews are laid out: the screen. Without one, nominal letters at the screen's usual dpi.
  virtual std::unique_ptr<page_device> open_reference_device();
};

/// Makes `port` the current one (null: none) and gives the one it replaces. The caller keeps it alive.
printer_port* install_printer_port(printer_port* port);
printer_port& current_printer_port();

/// The number of UTF-8 characters of a text.
int character_count(std::string_view text);

}  // namespace sombrelk
