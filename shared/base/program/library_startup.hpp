#pragma once

namespace sombrelk {

/// Table screens take typed characters as cell contents (true) or as commands (false).
inline bool edit_mode = true;

/// The height of a printed page, in the relative unit of the print output.
inline constexpr int default_page_height = 3600;
inline int page_height = default_page_height;

/// Prepares the languages, the position convention, the threads and the two modes above. A program calls it on its
/// main thread before any other service. A second call does nothing.
void library_startup();

/// Whether `library_startup` has run to its end.
bool library_started();

}  // namespace sombrelk
