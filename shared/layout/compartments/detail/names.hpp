#pragma once

// Compartment names: unique when spaces and letter case are ignored, found by name or abbreviation, and the automatic
// second name that tells where a compartment lies.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "layout/compartments/compartment.hpp"
#include "layout/planes/plane_names.hpp"

namespace sombrelk {

using name_report = std::function<void(std::int32_t, const std::string&)>;

/// Renames the compartment, to a variant with a letter appended where another already has the name. With `strict` a
/// name used elsewhere is refused with a message, and the result is still true. False when the name is its own.
bool CP_rename_compartment(CP_compartment_class& compartment, std::string_view new_name, const name_report& report,
                           bool strict);

bool CP_name_used_elsewhere(std::string_view name, const CP_compartment_class* except);

/// While one lives, `CP_name_used_elsewhere` on this thread answers from the keys of the listed compartments' names,
/// counted, and not from a walk of the whole list for each candidate name: for a caller that names many compartments.
/// Meanwhile names change only through `CP_rename_compartment`, and compartments come and go only through
/// `CP_insert_compartment` and `CP_remove_compartment`, which keep the count. They may nest. The counts stay for the
/// next outermost one, which counts again only the compartments that came, went or were renamed in between.
class CP_name_index {
 public:
  CP_name_index();
  ~CP_name_index();
  CP_name_index(const CP_name_index&) = delete;
  CP_name_index& operator=(const CP_name_index&) = delete;
};

/// Kept by the compartment list while a `CP_name_index` lives.
void CP_note_compartment_listed(const CP_compartment_class& compartment);
void CP_note_compartment_unlisted(const CP_compartment_class& compartment);

/// Gives the compartment a unique variant of the name.
void CP_give_unique_name(CP_compartment_class& compartment, std::string_view name);

/// The first whose name is equal without spaces, ignoring case; null for a name of spaces only.
CP_compartment_class* CP_find_compartment_by_name(std::string_view name);

/// The flag in the layout tools' settings that switches automatic second names on; none at start.
inline const std::uint8_t* automatic_second_name_setting = nullptr;

inline bool CP_automatic_second_names_on() {
  return automatic_second_name_setting && *automatic_second_name_setting != 0;
}

/// Its length range, side and design content.
std::string CP_automatic_second_name(CP_compartment_class& compartment);
void CP_apply_automatic_second_name(CP_compartment_class& compartment);
void CP_apply_automatic_second_names();

}  // namespace sombrelk
