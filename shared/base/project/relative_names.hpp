#pragma once

// Steering the user toward file names that begin with '&', which stay right when a ship's folder is moved.

#include <string>
#include <string_view>

namespace sombrelk {

struct resolved_hull_name {
  std::string work;    ///< the expanded base name to open, spelled as on the disk
  std::string notice;  ///< for the user; empty unless the given name was changed
};

/// When the hull form with the base name `given` is missing but one of that name lies in the project's folder, changes
/// `given` to the '&' form. With `advise` the user is told at once.
resolved_hull_name resolve_file_next_to_ship(std::string& given, bool advise);

/// Puts a name that the user has typed in `stored`, after offering the '&' form where that makes sense. With
/// `next_to_ship` it names a hull form, and `resolve_file_next_to_ship` goes first.
void accept_entered_file_name(std::string_view name, std::string& stored, bool next_to_ship);

}  // namespace sombrelk
