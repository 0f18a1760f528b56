/*
 * Shows a job's recorded pages and turns ranges of them into text for the clipboard. The default
 * port opens the preview window when the backend can draw, has menus and the call comes on its GUI
 * thread; otherwise the ASCII copy goes to a read-only text window. An installed port takes the
 * place of the default one. The text window and the clipboard both get their text from
 * PRS_pages_text.
 */
#include "output/preview/detail/preview_port.hpp"

#include <utility>

#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "output/preview/detail/preview_window.hpp"
#include "ui/backend.hpp"
#include "ui/message_loop.hpp"

namespace sombrelk {
namespace {

preview_port no_preview;
preview_port* installed_port = nullptr;

/// The "\page" and the line end that begin every page but the first.
constexpr std::size_t page_break_length = 7;
constexpr std::string_view document_end = "\r\n\\par }";

}  // namespace

void preview_port::show_preview(PRS_job_state& job) {
  window_backend* backend = ui_backend();
  if (backend && backend->drawing() && backend->menus() && backend->on_gui_thread())
    PRS_show_preview(job, Y_current_window());
  else
    Y_show_text_read_only(translate("Preview"), PRS_pages_text(job.ascii, 1, job.page_count, false), 80, 24);
}

preview_port* install_preview_port(preview_port* port) { return std::exchange(installed_port, port); }
preview_port& current_preview_port() { return installed_port ? *installed_port : no_preview; }

std::string PRS_pages_text(const Y_text_store& output, int first_page, int last_page, bool keep_tabs) {
  if (output.total_length == 0) return {};
  // The RTF stream is known by its address, so the caller must pass the job's own store and not a
  // copy of it.
  const bool is_rtf = &output == &PRS_job().rtf;
  // Page 3 starts where page 2 ends, and in the RTF stream 7 characters later, past the page
  // break.
  std::size_t start =
      first_page > 1 ? PRS_page_end(output, first_page - 1) + (is_rtf ? page_break_length : 0) : output.body_start;
  const std::size_t end = PRS_page_end(output, last_page);
  // Both are unsigned: without this limit a start past the end would make end - start wrap round
  // to a huge length.
  start = std::min(start, end);
  std::string text = is_rtf ? PRS_store_text(output, output.header_start, output.header_length) : std::string();
  for (const char c : PRS_store_text(output, start, end - start))
    if (c != '\t' || keep_tabs) text += c;
  if (is_rtf) {
    // The last page ends in the document's own closing brace and line end, which give way to ours.
    if (last_page >= PRS_job().page_count && text.size() >= 3 && text.ends_with("}\r\n")) text.resize(text.size() - 3);
    text += document_end;
  }
  return text;
}

void PRS_copy_pages_to_clipboard(const Y_text_store& output, int first_page, int last_page, bool keep_tabs) {
  window_backend* backend = ui_backend();
  const std::string text = PRS_pages_text(output, first_page, last_page, keep_tabs);
  if (!backend || text.empty()) return;
  if (&output == &PRS_job().rtf)
    backend->set_clipboard("", text, "");
  else
    backend->set_clipboard(text, "", "");
}

}  // namespace sombrelk
