#pragma once

// The user's output choices: which printer, printer or file, sheets or roll, black and white, and a few sizes. They
// are read when the window system starts; a stored choice that is out of range gives way to the default.

#include <array>
#include <cstdint>
#include <string>

#include "base/types/output_medium.hpp"

namespace sombrelk {

struct uitvoermedium_type;

inline constexpr std::string_view preview_printer = "Preview/Clipboard";

struct output_settings_type {
  std::uint8_t output_choice = 0;  ///< 0 the preview, 1 the named printer, 2 a file
  std::uint8_t output_mode = 0;    ///< printer paper: 0 sheets, 1 roll
  std::string preview_printer_name{preview_printer};
  std::string named_printer{preview_printer};
  std::string current_printer_name;
  int screen_black_white = 2;  ///< 1 black and white, 0 colour, 2 not yet decided
  int printer_black_white = 2;
  bool night_colours = false;
  int toolbar_bitmap_size = 24;     ///< pixels, 16 to 48
  int page_height = 3600;           ///< tenths of a millimetre
  int preview_window_breadth = 50;  ///< per cent of the window
  /// Hundredths of a millimetre: left, top, right, bottom.
  std::array<std::int32_t, 4> printer_margins{1500, 1500, 1000, 1000};
};

output_settings_type& Y_output_settings();

/// Reads the choices from the user's store and the configuration.
void Y_read_output_settings();

/// The printer of the next job and the destination that `medium` follows, from the choices.
void Y_select_output_destination(uitvoermedium_type& medium);

}  // namespace sombrelk

namespace sombrelk {

/// What the chapter dialog asks: the first page number and the chapter's name, both as text.
struct chapter_page_texts {
  std::string first_page;
  std::string chapter;
};

/// The text that tells where the output of `medium` goes.
std::string Y_output_destination_text(const uitvoermedium_type& medium);

/// Asks for the chapter name and the first page number of a print job, and shows where the output goes. True on OK,
/// with at most 9 characters of page number and 79 of chapter; on Cancel the texts stay as they were.
bool Y_ask_chapter_and_page(chapter_page_texts& texts, const uitvoermedium_type& medium);

}  // namespace sombrelk
