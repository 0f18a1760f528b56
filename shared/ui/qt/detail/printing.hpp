#pragma once

// The system's printers (CUPS) and PDF files through Qt. A page is drawn on a surface of the drawing backend at the
// printer's resolution, and that image becomes the printed page.

#include <memory>

#include "ui/backend.hpp"

namespace sombrelk {

/// For the GUI thread of a running Qt backend, whose `drawing` makes the page surfaces.
std::unique_ptr<print_backend> make_qt_printing(drawing_backend& drawing);

}  // namespace sombrelk
