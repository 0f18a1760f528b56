/*
 * Keeps drawing surfaces in a table by number and paints on them with QPainter. A surface holds
 * either an image of its own or a borrowed painter; most drawing methods hand draw() a piece of
 * work, which it runs between setting up the pen and brush and cleaning up. The table and the id
 * counter are guarded by lock_, a surface's contents by its own lock. Because find() returns a
 * shared pointer, a surface erased in the middle of a drawing lives on until that drawing is done.
 * Fonts, brushes and raster modes are turned into their Qt forms by small helpers.
 */
#include "ui/qt/detail/drawing.hpp"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <algorithm>
#include <optional>

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/printing.hpp"
#include "ui/qt/detail/qt_core.hpp"

namespace sombrelk::qt {

surface_id qt_drawing::create_surface(int width, int height) {
  auto made = std::make_shared<surface>();
  // A QImage with a side of 0 or less is null and cannot be painted on, so a request for 0 by 20
  // gives 1 by 20.
  made->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  // A new QImage has uninitialised pixels.
  made->image.fill(Qt::white);
  const std::scoped_lock hold(lock_);
  // The counter goes up for every surface added, so the id of a destroyed surface is not handed to
  // a later one.
  const auto id = static_cast<surface_id>(++last_id_);
  surfaces_[id] = std::move(made);
  return id;
}

void qt_drawing::destroy_surface(surface_id id) {
  const std::scoped_lock hold(lock_);
  // Drops the table's reference; an unknown id changes nothing.
  surfaces_.erase(id);
}

pixel_point qt_drawing::surface_size(surface_id id) {
  const auto found = find(id);
  if (!found) return {};
  const std::scoped_lock hold(found->lock);
  // A painter surface leaves its image null, so its size is the one given when it was added.
  if (found->painter) return {found->painter_size.width(), found->painter_size.height()};
  return {found->image.width(), found->image.height()};
}

void qt_drawing::line(surface_id id, const pen_spec& pen, pixel_point from, pixel_point to) {
  draw(id, pen, {}, [&](QPainter& painter) { painter.drawLine(from.x, from.y, to.x, to.y); });
}

void qt_drawing::polyline(surface_id id, const pen_spec& pen, std::span<const pixel_point> points) {
  const QPolygon polygon = qpolygon(points);
  draw(id, pen, {}, [&](QPainter& painter) { painter.drawPolyline(polygon); });
}

void qt_drawing::polygon(surface_id id, const pen_spec& pen, const brush_spec& brush,
                         std::span<const pixel_point> points) {
  const QPolygon polygon = qpolygon(points);
  draw(id, pen, brush, [&](QPainter& painter) { painter.drawPolygon(polygon); });
}

void qt_drawing::rectangle(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect) {
  // QPainter's one-pixel outline reaches one pixel past a rectangle's width and height. A QRect 10
  // wide at x 0 is therefore cut to 9, and its outline covers columns 0 to 9.
  draw(id, pen, brush, [&](QPainter& painter) { painter.drawRect(qrect(rect).adjusted(0, 0, -1, -1)); });
}

void qt_drawing::rounded_rectangle(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect,
                                   int corner_width, int corner_height) {
  draw(id, pen, brush, [&](QPainter& painter) {
    // Qt wants radii, while the caller gives the full width and height of the corner ellipse: 16
    // becomes 8, and 5 becomes 2.5.
    painter.drawRoundedRect(qrect(rect).adjusted(0, 0, -1, -1), corner_width / 2.0, corner_height / 2.0);
  });
}

void qt_drawing::ellipse(surface_id id, const pen_spec& pen, const brush_spec& brush, pixel_rect rect) {
  draw(id, pen, brush, [&](QPainter& painter) { painter.drawEllipse(qrect(rect).adjusted(0, 0, -1, -1)); });
}

void qt_drawing::set_pixel(surface_id id, pixel_point point, Y_color colour) {
  const auto found = find(id);
  if (!found) return;
  if (found->painter) {
    // A painter surface has no pixels to set, so the point is drawn instead. This comes before the
    // lock below because draw() takes the surface lock itself.
    draw(id, {.color = colour}, {}, [&](QPainter& painter) { painter.drawPoint(point.x, point.y); });
    return;
  }
  const std::scoped_lock hold(found->lock);
  if (found->image.rect().contains(point.x, point.y)) found->image.setPixelColor(point.x, point.y, qcolour(colour));
}

Y_color qt_drawing::pixel(surface_id id, pixel_point point) {
  const auto found = find(id);
  if (!found) return 0;
  const std::scoped_lock hold(found->lock);
  // The null image of a painter surface has an empty rectangle, so reading from one gives 0, just
  // like a point outside an image.
  if (!found->image.rect().contains(point.x, point.y)) return 0;
  return ycolour(found->image.pixelColor(point.x, point.y));
}

void qt_drawing::text(surface_id id, const font_spec& font, Y_color colour, pixel_point at, text_anchor anchor,
                      std::string_view text, raster_mode mode, std::optional<pixel_rect> clip) {
  const QFont qfont = font_of(font);
  const QString qtext_ = qtext(text);
  draw(id, {.color = colour, .mode = mode}, {}, [&](QPainter& painter) {
    painter.setFont(qfont);
    // The clip is set before the painter is moved and turned, so it stays in surface coordinates
    // and does not rotate with the text.
    if (clip) painter.setClipRect(qrect(*clip));
    const QFontMetrics metrics(qfont);
    const int width = metrics.horizontalAdvance(qtext_);
    // Moving the origin first makes the text turn about the anchor point; x and y below are then
    // offsets along and across the turned baseline.
    painter.translate(at.x, at.y);
    // Angles come in tenths of a degree. QPainter turns clockwise for positive values, so the sign
    // is flipped: 900 becomes -90 and the text runs upwards.
    painter.rotate(-font.angle_tenths / 10.0);
    int x = 0;
    int y = 0;
    switch (anchor) {
      case text_anchor::baseline_left:
        break;
      case text_anchor::baseline_centre:
        x = -width / 2;
        break;
      case text_anchor::baseline_right:
        x = -width;
        break;
      case text_anchor::top_left:
        // drawText() places the baseline at y, so text hung from its top moves down by the ascent.
        y = metrics.ascent();
        break;
    }
    painter.drawText(x, y, qtext_);
  });
}

pixel_point qt_drawing::text_extent(const font_spec& font, std::string_view text) {
  const QFontMetrics metrics(font_of(font));
  // The height belongs to the font and not to the text, so an empty text still has a full line's
  // height.
  return {metrics.horizontalAdvance(qtext(text)), metrics.height()};
}

std::vector<int> qt_drawing::character_offsets(const font_spec& font, std::string_view text) {
  const QFontMetrics metrics(font_of(font));
  const QString whole = qtext(text);
  std::vector<int> offsets;
  // Entry i is the width of the first i UTF-16 units, that is, where unit i starts. The first
  // entry is 0 and the width of the whole text is not in the list. Measuring prefixes instead of
  // single characters takes kerning into account.
  for (qsizetype i = 0; i < whole.size(); ++i) offsets.push_back(metrics.horizontalAdvance(whole.left(i)));
  return offsets;
}

// The fixed-pitch flag comes from QFontInfo, which describes the font Qt really matched, so it can
// differ from what the spec asked for.
font_metrics qt_drawing::metrics(const font_spec& font) {
  const QFont qfont = font_of(font);
  const QFontMetrics metrics(qfont);
  return {metrics.height(),
          metrics.ascent(),
          metrics.descent(),
          metrics.leading(),
          metrics.averageCharWidth(),
          metrics.maxWidth(),
          QFontInfo(qfont).fixedPitch()};
}

void qt_drawing::blit(surface_id source, pixel_rect from, surface_id target, pixel_rect to, raster_mode mode,
                      std::optional<Y_color> transparent) {
  const auto from_surface = find(source);
  if (!from_surface) return;
  QImage piece;
  {
    const std::scoped_lock hold(from_surface->lock);
    // The piece is copied under the source's lock, which is released before draw() takes the
    // target's. The two locks are never held together, so blits in opposite directions cannot
    // block each other, and a surface can be copied onto itself.
    piece = from_surface->image.copy(qrect(from));
  }
  if (transparent) {
    // RGB32 ignores the alpha byte, so the piece needs a format in which a pixel can be
    // transparent.
    piece = piece.convertToFormat(QImage::Format_ARGB32);
    const QRgb hidden = qcolour(*transparent).rgb();
    for (int y = 0; y < piece.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(piece.scanLine(y));
      // The compare leaves out the alpha byte, so 0xFF112233 matches a key of 0x112233; a matching
      // pixel becomes 0, which is fully transparent.
      for (int x = 0; x < piece.width(); ++x)
        if ((row[x] & 0xFFFFFF) == (hidden & 0xFFFFFF)) row[x] = 0;
    }
  }
  // The piece is stretched or shrunk if the two rectangles differ in size.
  draw(target, {.mode = mode}, {}, [&](QPainter& painter) { painter.drawImage(qrect(to), piece); });
}

surface_id qt_drawing::load_image(std::span<const char> bytes) {
  // fromRawData() does not copy, so the bytes must stay valid during this call; decoding is
  // finished when it returns.
  QImage image = QImage::fromData(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (image.isNull()) return surface_id::none;
  auto made = std::make_shared<surface>();
  // Loaded pictures get the same format as created surfaces, which drops any transparency.
  made->image = image.convertToFormat(QImage::Format_RGB32);
  const std::scoped_lock hold(lock_);
  const auto id = static_cast<surface_id>(++last_id_);
  surfaces_[id] = std::move(made);
  return id;
}

bool qt_drawing::save_png(surface_id id, const std::string& path) {
  const auto found = find(id);
  if (!found) return false;
  const std::scoped_lock hold(found->lock);
  // The lock is held while the file is written, so drawing on this surface waits. A null image, as
  // a painter surface has, gives false.
  return found->image.save(QString::fromStdString(path), "PNG");
}

QImage qt_drawing::image_copy(surface_id id) {
  const auto found = find(id);
  if (!found) return {};
  const std::scoped_lock hold(found->lock);
  // The deep copy gives the caller pixels of its own to use after the lock is released.
  return found->image.copy();
}

surface_id qt_drawing::add_painter_surface(QPainter& painter, QSize size) {
  auto made = std::make_shared<surface>();
  // Just the address is kept, so the painter must outlive the use of this surface.
  made->painter = &painter;
  made->painter_size = size;
  return add_window_surface(std::move(made));
}

// The table shares ownership with any pointer the caller keeps, so both reach the same image and
// lock.
surface_id qt_drawing::add_window_surface(std::shared_ptr<surface> image) {
  const std::scoped_lock hold(lock_);
  const auto id = static_cast<surface_id>(++last_id_);
  surfaces_[id] = std::move(image);
  return id;
}

// Gives null for an unknown id. The table lock is released on return, before a caller locks the
// surface, so the two are not nested.
std::shared_ptr<surface> qt_drawing::find(surface_id id) {
  const std::scoped_lock hold(lock_);
  const auto found = surfaces_.find(id);
  return found == surfaces_.end() ? nullptr : found->second;
}

QPolygon qt_drawing::qpolygon(std::span<const pixel_point> points) {
  QPolygon polygon;
  for (const auto& point : points) polygon << QPoint(point.x, point.y);
  return polygon;
}

QFont qt_drawing::font_of(const font_spec& spec) {
  QFont font(QString::fromStdString(spec.face));
  // Qt refuses pixel sizes of 0 or less.
  font.setPixelSize(std::max(1, spec.height));
  // Weights are cut down to tens and kept within 100 to 900: 455 becomes 450, and 0 becomes 100.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight / 10 * 10, 100, 900)));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strike_out);
  font.setFixedPitch(spec.fixed_pitch);
  // The hint steers Qt to a monospaced substitute when the named face is missing.
  if (spec.fixed_pitch) font.setStyleHint(QFont::Monospace);
  return font;
}

QPainter::CompositionMode qt_drawing::composition_of(raster_mode mode) {
  switch (mode) {
    case raster_mode::copy:
      return QPainter::CompositionMode_SourceOver;
    // With xor, drawing the same shape a second time brings the old pixels back.
    case raster_mode::xor_pen:
      return QPainter::RasterOp_SourceXorDestination;
    case raster_mode::merge_pen:
      return QPainter::RasterOp_SourceOrDestination;
    // Clears the target bits that are set in the source: white turns a pixel black, black leaves
    // it as it was.
    case raster_mode::mask_not_pen:
      return QPainter::RasterOp_NotSourceAndDestination;
  }
  return QPainter::CompositionMode_SourceOver;
}

QBrush qt_drawing::brush_of(const brush_spec& brush) {
  static const Qt::BrushStyle hatches[] = {Qt::NoBrush,      Qt::VerPattern,   Qt::HorPattern,      Qt::BDiagPattern,
                                           Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  switch (brush.kind) {
    case brush_kind::none:
      return Qt::NoBrush;
    case brush_kind::solid:
      return QBrush(qcolour(brush.color));
    case brush_kind::hatch:
      // Indexes above 6 use the last style, so 9 gives the diagonal cross; 0 gives no hatch.
      return QBrush(qcolour(brush.color), hatches[std::min<int>(brush.hatch, 6)]);
    case brush_kind::checkerboard: {
      // One colour takes one diagonal of a two by two tile, the second colour the other. Qt
      // repeats the tile as a texture, which gives a checkerboard of single pixels.
      QImage squares(2, 2, QImage::Format_RGB32);
      squares.setPixelColor(0, 0, qcolour(brush.color));
      squares.setPixelColor(1, 1, qcolour(brush.color));
      squares.setPixelColor(0, 1, qcolour(brush.second_color));
      squares.setPixelColor(1, 0, qcolour(brush.second_color));
      return QBrush(squares);
    }
  }
  return Qt::NoBrush;
}

template <class Work>
void qt_drawing::draw(surface_id id, const pen_spec& pen, const brush_spec& brush, Work work) {
  const auto found = find(id);
  if (!found) return;
  {
    const std::scoped_lock hold(found->lock);
    // Declared after the lock, so a painter made here ends its work on the image before the lock
    // is released.
    std::optional<QPainter> own;
    // A borrowed painter is saved here and restored after the work, so its owner gets back its
    // pen, brush, clip and transform.
    QPainter* painter = found->painter;
    if (painter)
      painter->save();
    else
      painter = &own.emplace(&found->image);
    static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                          Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen qpen(qcolour(pen.color));
    qpen.setWidth(std::max(1, pen.width));
    // The pen style is used as an index, so the table above must keep the order of the
    // enumerators.
    qpen.setStyle(styles[static_cast<int>(pen.style)]);
    painter->setPen(qpen);
    painter->setBrush(brush_of(brush));
    // A printer knows no raster operations; what it is given is drawn over what is there.
    if (!found->painter) painter->setCompositionMode(composition_of(pen.mode));
    work(*painter);
    if (found->painter) painter->restore();
  }
  // Called after the surface lock is released, so that a response to the change can lock the
  // surface again, as painting a window does.
  surface_changed(core_, id);
}

surface_id qt_drawing::window_surface(window_id window) {
  // The cast gives null for a null pointer and for other kinds of widget, and both end in no
  // surface.
  auto* shown = dynamic_cast<framework_window*>(core_.widget(window));
  return shown ? core_.surface_of(*shown) : surface_id::none;
}

QIcon neutral_icon(int size, const QString& name) {
  QPixmap picture(size, size);
  picture.fill(QColor(0xE0, 0xE0, 0xE0));
  QPainter painter(&picture);
  painter.setPen(QColor(0x60, 0x60, 0x60));
  // The outline is one pixel wide, so a size of 16 needs a rectangle of 15 to stay inside the
  // picture.
  painter.drawRect(0, 0, size - 1, size - 1);
  painter.drawText(picture.rect(), Qt::AlignCenter, name.left(1).toUpper());
  return QIcon(picture);
}

}  // namespace sombrelk::qt

namespace sombrelk {

// A backend of another kind gives no surface. The painter is borrowed and must outlive the
// surface's use.
surface_id qt_painter_surface(drawing_backend& drawing, QPainter& painter, int width, int height) {
  auto* ours = dynamic_cast<qt::qt_drawing*>(&drawing);
  return ours ? ours->add_painter_surface(painter, QSize(width, height)) : surface_id::none;
}

}  // namespace sombrelk
