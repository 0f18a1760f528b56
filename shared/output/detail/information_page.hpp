#pragma once

#include "output/job/detail/print_job.hpp"

namespace sombrelk {

/// Prints the page that identifies the program: logo, name, maker, revision, compilation date and project.
void PRS_print_program_information_page();
/// Its print procedure.
void PRS_print_program_information(PRS_print_kind print_kind);
/// The width of `n` characters of the output font, tenths of a millimetre.
int PRS_characters_to_mm10(int n);

/// Makes the output system the library's print port, for as long as the program runs.
void install_output_print_port();

}  // namespace sombrelk
