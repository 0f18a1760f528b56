#pragma once

#include <string>
#include <string_view>

#include "settings/record.hpp"

namespace sombrelk {

/// The lines for each of the two settings files, every one ending in CR LF.
struct key_lines {
  std::string of_hull;
  std::string of_project;
};

inline constexpr std::string_view settings_line_end = "\r\n";

/// The lines of all groups. The record is only read, though the tables that refer to it could change it.
key_lines write_settings_lines(Ruvoinstellingen_type& settings);

/// The lines of the main data alone, which all belong to the hull.
std::string write_main_data_lines(const globale_Ruvoparameters_type& main_data);

}  // namespace sombrelk
