#pragma once

// What the user is told of the build of the program.

namespace sombrelk {

/// The popup "Program date": the revision and the date of compilation.
void show_program_date();

}  // namespace sombrelk
