#pragma once

// What the conversion of older damage files cannot carry over, and so tells the user.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "stability/damage/compartment_directory.hpp"
#include "stability/damage/damage_case.hpp"
#include "stability/damage/older/detail/sca_file.hpp"

namespace sombrelk {

/// Adds a remark for each case that refers to a compartment which the ship no longer has. They are shown at once,
/// unless somebody else was already collecting remarks.
void check_sca_case_compartments(std::span<const sca_record_v102> records, const compartment_directory& directory);

/// Which cases had the 'more-compartment damage' setting, which the user has to replace by hand. The texts are
/// translated and ready to print.
struct more_compartment_overview {
  struct row {
    std::string name;
    std::string module;
    std::string setting;

    bool operator==(const row&) const = default;
  };

  std::string title;
  std::vector<std::string> notice;
  row header;
  std::vector<row> rows;  ///< one for each case but the general one
};

/// The overview of a list that has just been converted. None when no case has the setting, or as many as there are
/// cases; a general case that was converted counts among those that have it.
std::optional<more_compartment_overview> make_more_compartment_overview(const damage_case_list& list);

/// Prints the overview to the preview.
void print_more_compartment_overview(const more_compartment_overview& overview);

}  // namespace sombrelk
