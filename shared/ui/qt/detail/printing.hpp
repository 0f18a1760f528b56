#pragma once

// The system's printers (CUPS) and PDF files through Qt. A page is a surface of the drawing backend whose drawing goes
// straight to the printer, so texts reach a PDF as text.

#include <memory>

#include "ui/backend.hpp"

class QPainter;

namespace sombrelk {

/// For the GUI thread of a running Qt backend, whose `drawing` makes the page surfaces.
std::unique_ptr<print_backend> make_qt_printing(drawing_backend& drawing);

/// A surface of `drawing` (the Qt backend's) whose drawing goes to `painter`, which must outlive it; none for another
/// backend's drawing.
surface_id qt_painter_surface(drawing_backend& drawing, QPainter& painter, int width, int height);

}  // namespace sombrelk
