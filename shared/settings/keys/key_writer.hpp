#pragma once

#include <string>
#include <string_view>

#include "settings/keys/key_groups.hpp"

namespace sombrelk {

/// The lines for each of the two settings files, every one ending in CR LF.
struct key_lines {
  std::string of_hull;
  std::string of_project;
};

inline constexpr std::string_view settings_line_end = "\r\n";

/// Adds the lines of one group. The record is only read, though the tables that refer to it could change it.
void write_key_lines(const key_group& group, Ruvoinstellingen_type& settings, key_lines& lines);

}  // namespace sombrelk
