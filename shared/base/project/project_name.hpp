#pragma once

#include <string>

namespace sombrelk {

/// The folder and base name, without extension, of the current ship's files; empty when no project is current.
std::string project_name();
void set_project_name(std::string name);

/// The folder part of `project_name`, with its final separator.
std::string project_folder();

}  // namespace sombrelk
