#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sombrelk {

/// Takes the name of a project from the external variable DIVORORA or RUVONAME, or else asks for it. When files of that
/// name can be saved, makes it `project_name`, loads its settings, has a usage report of kind 1 sent and gives the
/// name. Otherwise tells the user why not, and changes nothing.
std::optional<std::string> select_project(const std::function<void(int kind)>& send_usage_report);

}  // namespace sombrelk
