#pragma once

// The language in which the program speaks to its user. Like the catalogue, all this is the calling thread's own.

#include <string>
#include <vector>

namespace sombrelk {

/// Finds the catalogues in the folder "mo" beside the program, and selects the language that the user chose last.
void init_interaction_language();

/// Selects the catalogue for a code such as "nl_NL", or English when there is none, and remembers the code.
void set_interaction_language(const std::string& code);

/// The codes for which a catalogue was found.
std::vector<std::string> interaction_language_codes();

/// The translated name of a language; an unknown code stands for itself.
std::string language_name(const std::string& code);

/// The code of the language that the calling thread translates into; "Default" when it uses none.
std::string current_interaction_language();

/// The code that the user chose last, as it is kept; empty when none was chosen.
std::string preferred_interaction_language();

}  // namespace sombrelk
