#pragma once

namespace sombrelk {

/// Lets the base services read `Ruvoinstellingen`. A program calls it once, before `library_startup`.
void install_program_settings_view();

}  // namespace sombrelk
