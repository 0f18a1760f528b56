#pragma once

// The printers of the window framework's backend, as print jobs use them: each page's display list is replayed on a
// page of the backend's document.

namespace sombrelk {

/// Makes the backend's printers those of print jobs. A program calls this after it has started its backend; without
/// a backend, or one without printing, jobs see no printers.
void install_backend_printers();

}  // namespace sombrelk
