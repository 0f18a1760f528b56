#pragma once

// Texts, colours and rectangles between the framework's forms and Qt's.

#include <QColor>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "ui/backend.hpp"

namespace sombrelk::qt {

inline std::string utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

inline QString qtext(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor qcolour(Y_color colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

inline Y_color ycolour(const QColor& colour) { return Y_color_of(colour.red(), colour.green(), colour.blue()); }

inline pixel_rect prect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

inline QRect qrect(pixel_rect rect) { return QRect(rect.left, rect.top, rect.width(), rect.height()); }

}  // namespace sombrelk::qt
