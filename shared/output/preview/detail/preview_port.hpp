#pragma once

// The preview of a job's recorded pages. With the window framework's backend running they are shown in the preview
// window; without one the preview is the job's ASCII copy in a text window of the user port. Tests install a port
// of their own.

#include <string>

#include "output/job/detail/print_job.hpp"

namespace sombrelk {

class preview_port {
 public:
  virtual ~preview_port() = default;
  /// Shows the job's recorded pages and returns when the user closes the preview. The port may set
  /// `print_requested` in the job state to have the job printed.
  virtual void show_preview(PRS_job_state& job);
};

/// Makes `port` the current one (null: none) and gives the one it replaces. The caller keeps it alive.
preview_port* install_preview_port(preview_port* port);
preview_port& current_preview_port();

/// What the clipboard gets for pages `first_page` to `last_page` (from 1) of a text output: for the RTF stream a
/// whole document, its header first and one closing "\par }" at the end. TABs are kept only with `keep_tabs`.
std::string PRS_pages_text(const Y_text_store& output, int first_page, int last_page, bool keep_tabs);

/// Puts those pages on the clipboard of the window framework's backend: the RTF stream as rich text, the plain copies
/// as text. Nothing happens without a backend or when the output holds no text.
void PRS_copy_pages_to_clipboard(const Y_text_store& output, int first_page, int last_page, bool keep_tabs);

}  // namespace sombrelk
