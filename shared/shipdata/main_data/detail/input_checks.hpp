#pragma once

namespace sombrelk {

/// Enters the messages of `check_main_data_input` in the message registry. Only the first call does anything.
void register_main_data_messages();

enum class superstructure_check { skipped, included };

/// Checks the current ship's `contdata_type`, its main dimensions and its deck line, which it reads for that. Reports
/// what is wrong to the message registry without showing it, and tells whether all was well.
bool check_main_data_input(superstructure_check superstructures);

}  // namespace sombrelk
