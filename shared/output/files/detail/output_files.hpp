#pragma once

// The ASCII and RTF output files of a print job, and the RTF document header.

#include <string>

#include "ui/text_store.hpp"

namespace sombrelk {

/// The page that an RTF file declares, in twips: an A4 sheet, and the top margin and the section's bottom margin.
inline constexpr int rtf_paper_height_twips = 16838;
inline constexpr int rtf_top_margin_twips = 540;
inline constexpr int rtf_bottom_margin_twips = 850;
/// The height of the text on that page.
inline constexpr int rtf_text_height_twips = rtf_paper_height_twips - rtf_top_margin_twips - rtf_bottom_margin_twips;

/// True when the output file can be written; otherwise the user is told why.
bool PRS_check_output_file();

/// Appends the RTF document header to the RTF stream, after the body's closing brace.
void PRS_write_rtf_header();
void PRS_write_rtf_colour(int red, int green, int blue);

/// Writes the RTF stream (replacing the file) or the ASCII copy (appending to it, without its TABs) to the output file,
/// header first. Asks whether to try again while it cannot be written; false when the user gave up.
bool PRS_write_output_file(const Y_text_store& output);

/// The output file name of the settings with a leading '&' expanded.
std::string PRS_output_file_name();

}  // namespace sombrelk
