// What the desktop tells: screens, metrics, colours, and the clipboard.

#include "ui/qt/detail/qt_core.hpp"

#include <QClipboard>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "ui/qt/detail/conversions.hpp"
#include "ui/qt/detail/qt_core.hpp"

namespace sombrelk::qt {

system_metrics qt_core::metrics() {
  system_metrics result;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    result.work_area = prect(screen->availableGeometry());
    result.dpi_x = static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
    result.dpi_y = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
  }
  const auto [unit_x, unit_y] = dialog_units(false);
  result.dialog_unit_x = unit_x;
  result.dialog_unit_y = unit_y;
  QStyle* style = QApplication::style();
  result.caption_height = style->pixelMetric(QStyle::PM_TitleBarHeight);
  result.frame_width = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  result.scroll_bar_width = style->pixelMetric(QStyle::PM_ScrollBarExtent);
  result.scroll_bar_height = result.scroll_bar_width;
  return result;
}

std::vector<monitor_entry> qt_core::monitors() {
  std::vector<monitor_entry> found;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const auto whole = prect(screen->geometry());
    const auto work = prect(screen->availableGeometry());
    found.push_back({screen == QGuiApplication::primaryScreen(),
                     {whole.left, whole.top, whole.right, whole.bottom},
                     {work.left, work.top, work.right, work.bottom}});
  }
  return found;
}

Y_color qt_core::colour(system_colour which) {
  const QPalette palette = QApplication::palette();
  switch (which) {
    case system_colour::window:
      return ycolour(palette.color(QPalette::Base));
    case system_colour::window_text:
      return ycolour(palette.color(QPalette::Text));
    case system_colour::button_face:
      return ycolour(palette.color(QPalette::Button));
    case system_colour::button_text:
      return ycolour(palette.color(QPalette::ButtonText));
    case system_colour::highlight:
      return ycolour(palette.color(QPalette::Highlight));
    case system_colour::highlight_text:
      return ycolour(palette.color(QPalette::HighlightedText));
  }
  return 0;
}

void qt_core::set_palette_scale(double factor) {
  if (!day_palette_) day_palette_ = QApplication::palette();
  QPalette scaled = *day_palette_;
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto which_group = static_cast<QPalette::ColorGroup>(group);
      const auto which_role = static_cast<QPalette::ColorRole>(role);
      const QColor day = day_palette_->color(which_group, which_role);
      const auto dim = [factor](int value) {
        return std::clamp(static_cast<int>(std::lround(value * factor)), 0, 255);
      };
      scaled.setColor(which_group, which_role, QColor(dim(day.red()), dim(day.green()), dim(day.blue()), day.alpha()));
    }
  QApplication::setPalette(scaled);
}

void qt_core::set_clipboard(std::string_view text, std::string_view rtf, std::string_view own_format) {
  auto* data = new QMimeData;
  data->setText(qtext(text));
  if (!rtf.empty()) data->setData("text/rtf", QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
  data->setData(own_format_name, QByteArray(own_format.data(), static_cast<qsizetype>(own_format.size())));
  QGuiApplication::clipboard()->setMimeData(data);
}

void qt_core::set_clipboard_picture(surface_id picture) {
  const QImage image = drawing_.image_copy(picture);
  if (!image.isNull()) QGuiApplication::clipboard()->setImage(image);
}

std::optional<std::string> qt_core::clipboard_text() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasText()) return std::nullopt;
  return utf8(data->text());
}

std::optional<std::string> qt_core::clipboard_own_format() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(own_format_name)) return std::nullopt;
  const QByteArray bytes = data->data(own_format_name);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace sombrelk::qt
