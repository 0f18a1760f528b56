/*
 * Lets print jobs use the window framework's backend for measuring text and for printing. The port
 * looks up the backend at each call and hands out devices: one that measures on the screen for
 * laying out previews, and one that stands for an open document on a printer. Both measure with
 * the backend's own fonts, so a layout fits the fonts it is drawn in. A printer device starts with
 * its document open, takes recorded pages one by one, and is finished by end_document.
 */
#include "output/job/detail/backend_printers.hpp"

#include <cstdlib>
#include <memory>
#include <string>

#include "output/job/detail/page_device.hpp"
#include "output/job/detail/page_replay.hpp"
#include "ui/backend.hpp"

namespace sombrelk {
namespace {

/// The measures of the backend's fonts.
font_measures measures_of(drawing_backend& drawing, const page_font& font) {
  const font_metrics metrics = drawing.metrics(PRS_font_spec(font));
  return {.average_width = metrics.average_width,
          .height = metrics.height,
          .external_leading = metrics.external_leading,
          .fixed_pitch = metrics.fixed_pitch};
}

/// The screen, on which previews are laid out with the fonts they are shown in.
class backend_screen_device final : public page_device {
 public:
  // The page size comes from a nominal page at the screen's horizontal resolution, since a screen
  // has no paper of its own. The backend is held by reference and must outlive the device.
  backend_screen_device(drawing_backend& drawing, const system_metrics& screen)
      : drawing_(drawing), paper_(screen.dpi_x), dpi_x_(screen.dpi_x), dpi_y_(screen.dpi_y) {}

  int dpi_x() const override { return dpi_x_; }
  int dpi_y() const override { return dpi_y_; }
  int page_width() const override { return paper_.page_width(); }
  int page_height() const override { return paper_.page_height(); }
  font_measures measure(const page_font& font) const override { return measures_of(drawing_, font); }
  int text_width(const page_font& font, std::string_view text) const override {
    return drawing_.text_extent(PRS_font_spec(font), text).x;
  }

 private:
  drawing_backend& drawing_;
  nominal_page_device paper_;
  int dpi_x_, dpi_y_;
};

/// A document on one of the backend's printers.
class backend_page_device final : public page_device {
 public:
  // The page size and resolution are asked for once, when the document has been begun, and hold
  // for all its pages.
  backend_page_device(print_backend& printing, drawing_backend& drawing, document_id document)
      : printing_(printing), drawing_(drawing), document_(document), page_(printing.page_size(document)) {}
  ~backend_page_device() override {
    // A device destroyed before end_document, for instance when a job is broken off, aborts its
    // document, so the backend is not left with an open one.
    if (!ended_) printing_.abort_document(document_);
  }

  int dpi_x() const override { return page_.dpi_x; }
  int dpi_y() const override { return page_.dpi_y; }
  int page_width() const override { return page_.width_px; }
  int page_height() const override { return page_.height_px; }

  font_measures measure(const page_font& font) const override { return measures_of(drawing_, font); }

  int text_width(const page_font& font, std::string_view text) const override {
    return drawing_.text_extent(PRS_font_spec(font), text).x;
  }

  void print_page(const recorded_page& page) override {
    const surface_id surface = printing_.begin_page(document_);
    // Without a surface there is nothing to draw on, so the page is skipped, and end_page is not
    // called for a page that did not begin.
    if (surface == surface_id::none) return;
    PRS_replay_page(drawing_, surface, page);
    printing_.end_page(document_);
  }

  void end_document() override {
    // Set before the call, so that the destructor does not abort a document whose ending was
    // already asked for.
    ended_ = true;
    printing_.end_document(document_);
  }

 private:
  print_backend& printing_;
  drawing_backend& drawing_;
  document_id document_;
  printer_page page_;
  bool ended_ = false;
};

class backend_printer_port final : public printer_port {
 public:
  std::string default_printer() override {
    auto* printing = printing_backend();
    return printing ? printing->default_printer() : std::string();
  }
  std::vector<std::string> printers() override {
    auto* printing = printing_backend();
    return printing ? printing->printers() : std::vector<std::string>();
  }
  // Without printing there is nothing to choose from, and the current printer is returned as the
  // choice.
  std::optional<std::string> choose_printer(const std::string& current) override {
    auto* printing = printing_backend();
    return printing ? printing->choose_printer(window_id::none, current) : std::optional<std::string>(current);
  }
  std::unique_ptr<page_device> open_reference_device() override {
    window_backend* backend = ui_backend();
    drawing_backend* drawing = backend ? backend->drawing() : nullptr;
    // Without a drawing backend the base class supplies the reference device, so layout does not
    // depend on a screen.
    if (!drawing) return printer_port::open_reference_device();
    return std::make_unique<backend_screen_device>(*drawing, backend->metrics());
  }
  std::unique_ptr<page_device> open_printer(const std::string& name) override {
    auto* printing = printing_backend();
    auto* drawing = ui_backend() ? ui_backend()->drawing() : nullptr;
    // Both parts are checked before the document is begun, as a document that could not be drawn
    // on would have to be aborted again. A null result tells the caller that the printer could not
    // be opened.
    if (!printing || !drawing) return nullptr;
    const document_id document = printing->begin_document(name, "Ruvo", "");
    if (document == document_id::none) return nullptr;
    return std::make_unique<backend_page_device>(*printing, *drawing, document);
  }

 private:
  static print_backend* printing_backend() { return ui_backend() ? ui_backend()->printing() : nullptr; }
};

}  // namespace

void install_backend_printers() {
  static backend_printer_port port;
  install_printer_port(&port);
}

}  // namespace sombrelk
