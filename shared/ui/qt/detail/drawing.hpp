/*
 * Keeps numbered drawing surfaces and draws on them with Qt. A `surface_id` names an entry of
 * `surfaces_`, be it a window's image, a free image or a printed page, so the same drawing calls
 * serve all of them. Entries are shared pointers because a window holds on to its own image as
 * well. Callers may draw from any thread, which is why both this object and each surface carry a
 * lock.
 */
#pragma once

// Drawing on the images of windows and surfaces, and on printed pages.

#include <QBrush>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QSize>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "ui/backend.hpp"
#include "ui/qt/detail/framework_window.hpp"

namespace sombrelk::qt {

class qt_core;

class qt_drawing final : public drawing_backend {
 public:
  explicit qt_drawing(qt_core& core) : core_(core) {}
  surface_id window_surface(window_id window) override;
  surface_id create_surface(int width, int height) override;
  void destroy_surface(surface_id id) override;
  pixel_point surface_size(surface_id id) override;
  void line(surface_id id, const pen_spec& pen, pixel_point from, pixel_point to) override;
  void polyline(surface_id id, const pen_spec& pen, std::span<const pixel_point> points) override;
  void polygon(surface_id id, const pen_spec& pen, const brush_spec& brush,
               std::span<const pixel_point> points) override;
  void rectangle(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect) override;
  void rounded_rectangle(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect, int corner_width,
                         int corner_height) override;
  void ellipse(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect) override;
  void set_pixel(surface_id id, pixel_point point, Y_color colour) override;
  Y_color pixel(surface_id id, pixel_point point) override;
  void text(surface_id id, const font_spec& font, Y_color colour, pixel_point at, text_anchor anchor,
            std::string_view text, raster_mode mode, std::optional<pixel_rect> clip) override;
  pixel_point text_extent(const font_spec& font, std::string_view text) override;
  std::vector<int> character_offsets(const font_spec& font, std::string_view text) override;
  font_metrics metrics(const font_spec& font) override;
  void blit(surface_id source, pixel_rect from, surface_id target, pixel_rect to, raster_mode mode,
            std::optional<Y_color> transparent) override;
  surface_id load_image(std::span<const char> bytes) override;
  bool save_png(surface_id id, const std::string& path) override;

  /// A copy of the surface's image; a null image for none.
  QImage image_copy(surface_id id);

  // The painter is borrowed through a bare pointer, so it must live as long as the surface is
  // drawn on. The size is passed in because such a surface has no image to take it from.
  surface_id add_painter_surface(QPainter& painter, QSize size);

  // Enters an image that the window holds too: both sides see the same pixels and share the
  // surface's lock.
  surface_id add_window_surface(std::shared_ptr<surface> image);

 private:
  // The shared pointer keeps the surface alive for the caller even if its entry is erased
  // meanwhile.
  std::shared_ptr<surface> find(surface_id id);
  static QPolygon qpolygon(std::span<const pixel_point> points);
  static QFont font_of(const font_spec& spec);
  static QPainter::CompositionMode composition_of(raster_mode mode);
  static QBrush brush_of(const brush_spec& brush);
  template <class Work>
  void draw(surface_id id, const pen_spec& pen, const brush_spec& brush, Work work);

  qt_core& core_;
  // One lock for the whole object, apart from `surface::lock`, which belongs to a single image.
  std::mutex lock_;
  std::uint64_t last_id_ = 0;
  std::unordered_map<surface_id, std::shared_ptr<surface>> surfaces_;
};

/// A neutral picture where the program has none of its own: a framed grey square with the first letter of `name`.
QIcon neutral_icon(int size, const QString& name);

}  // namespace sombrelk::qt
