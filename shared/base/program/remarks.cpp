/*
 * Holds the remark lines in an array shared by all threads and turns a buffer into wrapped text
 * for a window or for the caller. Access runs through with_buffer, which checks the index, takes
 * the lock and hands the buffer to a small action. Printing copies or takes the lines under the
 * lock and wraps and shows them after releasing it, so threads that add remarks need not wait for
 * the window.
 */
#include "base/program/remarks.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>
#include <vector>

#include "base/program/internal_error.hpp"
#include "base/text/detail/word_wrap.hpp"
#include "base/text/text_editing.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"

namespace sombrelk {
namespace {

using remark_lines = std::vector<std::string>;

constexpr int default_buffer = 1;
constexpr int default_width = 80;
constexpr int window_margin_lines = 4;
constexpr int tallest_window = 30;

std::mutex remarks_lock;
std::array<remark_lines, all_remarks_buffers> remarks_buffers;
// A count rather than a flag, so that lifetimes of remarks_internal_use can nest; being per
// thread, it gives other threads no access.
thread_local int internal_uses = 0;

/// Checks the index and lets `action` work on the buffer, under the lock. An empty scratch buffer stands in for one
/// that does not exist.
template <class Action>
auto with_buffer(int index, Action action) {
  // Done before locking, because the report opens a message box and other threads should not wait
  // for that. A refused index of 11 or 12 is reported, but the action still works on that buffer.
  check_remarks_buffer_index(index);
  const std::lock_guard lock(remarks_lock);
  remark_lines no_buffer;
  // The plain auto return type makes results copies, so no reference to a buffer outlives the
  // lock.
  return action(index >= 1 && index <= all_remarks_buffers ? remarks_buffers[index - 1] : no_buffer);
}

std::string laid_out(const remark_lines& remarks, int width, unsigned flags) {
  const auto cut = flags & PRS_word_wrap ? wrap_cut::between_words : wrap_cut::hard;
  std::string text;
  for (const auto& remark : remarks)
    for (const auto line : word_wrap_text(remark, width, cut, line_breaks::ignored))
      text.append(flags & PRS_keep_white_space ? line : strip_text(line)).append("\r\n");
  return text;
}

int window_height(const remark_lines& remarks, int width, int wanted_height, unsigned flags) {
  if (wanted_height >= 1) return std::min(wanted_height, tallest_window);
  size_t lines = window_margin_lines;
  // With word wrap at width 80, a remark of 170 characters counts as 1 + 170 / 80 = 3 lines; with
  // the margin the window gets 7. The width must be at least 1 here.
  for (const auto& remark : remarks) lines += 1 + (flags & PRS_word_wrap ? remark.size() / width : 0);
  return static_cast<int>(std::min<size_t>(lines, tallest_window));
}

}  // namespace

remarks_internal_use::remarks_internal_use() { ++internal_uses; }
remarks_internal_use::~remarks_internal_use() { --internal_uses; }

void check_remarks_buffer_index(int index) {
  if (index < 1 || index > (internal_uses > 0 ? all_remarks_buffers : general_remarks_buffers))
    internal_error(", PRS_set_remarks_buffer: index_remarks_buffer must be between 1 and " +
                   std::to_string(general_remarks_buffers));
}

int remarks_count(int index) {
  return with_buffer(index, [](const remark_lines& remarks) { return static_cast<int>(remarks.size()); });
}

bool remarks_contain(std::string_view text, int index) {
  return with_buffer(index, [&](const remark_lines& remarks) {
    return std::ranges::any_of(remarks, [&](const std::string& remark) { return position_of_text(remark, text) > 0; });
  });
}

void add_remark(std::string_view text, int index) {
  with_buffer(index, [&](remark_lines& remarks) { remarks.emplace_back(text); });
}

void add_remark_with_heading(bool& first, std::string_view heading, std::string_view text, int index) {
  with_buffer(index, [&](remark_lines& remarks) {
    // Heading and remark go in under one lock, so no other thread's remark can come between them.
    if (std::exchange(first, false)) remarks.insert(remarks.end(), {"", std::string(heading)});
    remarks.emplace_back(text);
  });
}

void clear_remarks(int index) {
  with_buffer(index, [](remark_lines& remarks) { remarks.clear(); });
}

std::string PRS_print_remarksEx(int index, std::string_view title, int width, int height, unsigned flags) {
  const auto remarks = with_buffer(index, [&](remark_lines& buffer) {
    // Taking and emptying the buffer is one step under the lock, so a remark added meanwhile is
    // either shown now or kept for the next time.
    return flags & PRS_clear_after_printing ? std::exchange(buffer, {}) : buffer;
  });
  // This also holds for a buffer without remarks. With the clearing flag, the buffer has been
  // emptied by now even though nothing is shown.
  if (std::ranges::all_of(remarks, &std::string::empty)) return {};
  // Has to precede the layout and the height, which divides by the width.
  if (width < 1) width = default_width;
  const auto text = laid_out(remarks, width, flags);
  if (!(flags & PRS_do_NOT_show_simple_texteditor)) {
    const auto show = flags & PRS_read_only ? Y_show_text_read_only : Y_show_text_editor;
    show(title, text, width, window_height(remarks, width, height, flags));
  }
  // This is the text as laid out; edits made in the window do not reach it.
  return flags & PRS_fill_return_buffer ? text : "";
}

int PRS_number_of_remarks() { return remarks_count(default_buffer); }

bool PRS_remarks_contain(std::string_view text) { return remarks_contain(text, default_buffer); }

void PRS_add_remark(std::string_view text) { add_remark(text, default_buffer); }

void PRS_add_remark_with_heading(bool& first, std::string_view heading, std::string_view text) {
  add_remark_with_heading(first, heading, text, default_buffer);
}

void PRS_print_remarks(std::string_view title, int width, int height, unsigned flags) {
  constexpr unsigned reserved = PRS_fill_return_buffer | PRS_do_NOT_show_simple_texteditor;
  if (flags & reserved)
    Y_message(translate("Note: PRS_fill_return_buffer and PRS_do_NOT_show_simple_texteditor can only be used in the "
                        "procedure PRS_print_remarksEx(). These flags are not applied in PRS_print_remarks()."),
              message_kind::error);
  // The reserved flags are removed and printing goes on: the returned text would be lost here, and
  // without a window nothing would be seen.
  PRS_print_remarksEx(default_buffer, title, width, height, flags & ~reserved);
}

}  // namespace sombrelk
