#include "output/job/detail/backend_printers.hpp"

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include "output/job/detail/page_device.hpp"
#include "ui/backend.hpp"

namespace sombrelk {
namespace {

font_spec font_of(const page_font& font) {
  return {.face = font.face.empty() ? "Arial" : font.face,
          .height = std::max(1, std::abs(font.height)),
          .weight = font.weight,
          .italic = font.italic,
          .underline = font.underline};
}

pen_style pen_of(PRS_line_style style) {
  switch (style) {
    case PRS_line_style::solid:
      return pen_style::solid;
    case PRS_line_style::dash:
      return pen_style::dash;
    case PRS_line_style::dot:
      return pen_style::dot;
    case PRS_line_style::dash_dot:
      return pen_style::dash_dot;
    case PRS_line_style::dash_dot_dot:
      return pen_style::dash_dot_dot;
    case PRS_line_style::hollow:
      break;
  }
  return pen_style::invisible;
}

/// A document on one of the backend's printers.
class backend_page_device final : public page_device {
 public:
  backend_page_device(print_backend& printing, drawing_backend& drawing, document_id document)
      : printing_(printing), drawing_(drawing), document_(document), page_(printing.page_size(document)) {}
  ~backend_page_device() override {
    if (!ended_) printing_.abort_document(document_);
  }

  int dpi_x() const override { return page_.dpi_x; }
  int dpi_y() const override { return page_.dpi_y; }
  int page_width() const override { return page_.width_px; }
  int page_height() const override { return page_.height_px; }

  font_measures measure(const page_font& font) const override {
    const font_metrics metrics = drawing_.metrics(font_of(font));
    return {.average_width = metrics.average_width,
            .height = metrics.height,
            .external_leading = metrics.external_leading,
            .fixed_pitch = metrics.fixed_pitch};
  }

  int text_width(const page_font& font, std::string_view text) const override {
    return drawing_.text_extent(font_of(font), text).x;
  }

  void print_page(const recorded_page& page) override {
    const surface_id surface = printing_.begin_page(document_);
    if (surface == surface_id::none) return;
    for (const drawing& item : page.drawings) std::visit([&](const auto& shape) { replay(surface, shape); }, item);
    printing_.end_page(document_);
  }

  void end_document() override {
    ended_ = true;
    printing_.end_document(document_);
  }

 private:
  void replay(surface_id surface, const drawn_text& text) {
    drawing_.text(surface, font_of(text.font), text.colour, {text.x, text.y}, text_anchor::top_left, text.text,
                  raster_mode::copy, std::nullopt);
  }
  void replay(surface_id surface, const drawn_line& line) {
    drawing_.line(surface, {.width = std::max(line.width, 1), .style = pen_of(line.style)}, {line.x1, line.y1},
                  {line.x2, line.y2});
  }
  void replay(surface_id surface, const drawn_rounded_rectangle& box) {
    drawing_.rounded_rectangle(surface, {}, {}, {box.left, box.top, box.right, box.bottom}, box.corner_width,
                               box.corner_height);
  }
  // The backend draws no bitmaps from bytes; a picture reaches the RTF stream and the spreadsheet only.
  void replay(surface_id, const drawn_picture&) {}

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
  std::optional<std::string> choose_printer(const std::string& current) override {
    auto* printing = printing_backend();
    return printing ? printing->choose_printer(window_id::none, current) : std::optional<std::string>(current);
  }
  std::unique_ptr<page_device> open_printer(const std::string& name) override {
    auto* printing = printing_backend();
    auto* drawing = ui_backend() ? ui_backend()->drawing() : nullptr;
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
