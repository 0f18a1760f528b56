#pragma once

#include <string>
#include <string_view>

// Checks and long calculations collect their findings as lines in numbered buffers and show them together at the
// end. Any thread may add to a buffer.

namespace sombrelk {

/// Buffers 1 to 10 are for general use; the `PRS_` functions without an index work on buffer 1.
inline constexpr int general_remarks_buffers = 10;
/// The message registry owns 11 and 12.
inline constexpr int all_remarks_buffers = 12;

/// While one of these lives, its thread may use the message registry's buffers.
class remarks_internal_use {
 public:
  remarks_internal_use();
  remarks_internal_use(const remarks_internal_use&) = delete;
  remarks_internal_use& operator=(const remarks_internal_use&) = delete;
  ~remarks_internal_use();
};

enum remarks_flag : unsigned {
  PRS_read_only = 1,
  PRS_word_wrap = 2,  ///< break long remarks between words, not hard at the width
  PRS_clear_after_printing = 4,
  PRS_keep_white_space = 8,  ///< at both ends of each line
  PRS_do_NOT_show_simple_texteditor = 16,
  PRS_fill_return_buffer = 32,
};

/// Reports an internal error for an index that the caller may not use. All functions below begin with this; they go
/// on afterwards if the buffer exists, and do nothing if it does not.
void check_remarks_buffer_index(int index);

int remarks_count(int index);
/// Whether `text` is part of some remark.
bool remarks_contain(std::string_view text, int index);
void add_remark(std::string_view text, int index);
/// While `first` is set, clears it and puts an empty line and the heading before the remark.
void add_remark_with_heading(bool& first, std::string_view heading, std::string_view text, int index);
void clear_remarks(int index);

/// Shows a buffer in a text window, unless all its remarks are empty. A width or height below 1 asks for the default.
/// With `PRS_fill_return_buffer` the result is the text, each line ending in CR LF; otherwise it is empty.
std::string PRS_print_remarksEx(int index, std::string_view title, int width, int height, unsigned flags);

int PRS_number_of_remarks();
bool PRS_remarks_contain(std::string_view text);
void PRS_add_remark(std::string_view text);
void PRS_add_remark_with_heading(bool& first, std::string_view heading, std::string_view text);
void PRS_print_remarks(std::string_view title, int width, int height, unsigned flags);

}  // namespace sombrelk
