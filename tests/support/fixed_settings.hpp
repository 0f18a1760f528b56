#pragma once

#include "base/settings_view.hpp"

namespace sombrelk {

/// The settings that the base services see for as long as this lives. A test fills in those that it needs.
class fixed_settings : public settings_view {
 public:
  fixed_settings() : replaced_(install_settings_view(this)) {}
  fixed_settings(const fixed_settings&) = delete;
  ~fixed_settings() override { install_settings_view(replaced_); }

  std::string description;
  std::string language;

  std::string project_description() const override { return description; }
  std::string language_code() const override { return language; }

 private:
  settings_view* replaced_;
};

}  // namespace sombrelk
