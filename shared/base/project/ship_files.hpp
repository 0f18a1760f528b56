#pragma once

// Checks on a ship's files before they are read. Those that end the program first say why, and exit with 1.

#include <cstdint>
#include <string>

#include "compat/files/typed_file.hpp"

namespace sombrelk {

/// Whether `base` + ".hyd" or `base` + ".frames" exists, in any case.
bool hydfile_is_hullform_extension(const std::string& base);

/// Ends the program when the file is missing.
void ensure_file_present(const std::string& name);

/// Opens `base` + ".hyd", in any case, and ends the program when that is missing. Any other failure is a recoverable
/// error.
void open_hullform_for_reading(const std::string& base, Bindable<float>& file);

/// The three counts with which a ".hyd" file begins, behind its format indicator if it has one.
struct hullform_counts {
  std::int32_t a;
  std::int32_t b;
  std::int32_t c;
};

/// Reads from the start of the file and leaves it behind the counts. Tells the user when the format is too new.
hullform_counts read_hullform_header(Bindable<float>& file);

/// Ends the program when the current project still has wind levers of the old format only.
void check_old_wind_lever_files();

}  // namespace sombrelk
