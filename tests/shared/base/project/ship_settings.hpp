/*
 * Stands in for the program's settings in tests: constructing a ship_settings installs it, and the
 * getters return its public fields, so a test steers the code that reads settings by assigning to
 * a field.
 */
#pragma once

#include "base/settings_view.hpp"

namespace sombrelk {

/// The settings of a test's ship, installed for as long as this lives.
class ship_settings : public settings_view {
 public:
  ship_settings() : replaced_(install_settings_view(this)) {}
  ~ship_settings() override { install_settings_view(replaced_); }

  std::string description;
  std::string language;
  frame_spacing_view frames;
  std::vector<weight_group_view> groups;
  mail_view addresses;
  output_view destination;
  bool triangulated = false;
  int refreshes = 0;

  void refresh() override { ++refreshes; }
  std::string project_description() const override { return description; }
  std::string language_code() const override { return language; }
  float ship_length() const override { return 100; }
  frame_spacing_view frame_spacing() const override { return frames; }
  std::vector<weight_group_view> weight_groups() const override { return groups; }
  mail_view mail() const override { return addresses; }
  output_view output() const override { return destination; }
  bool prefers_triangulated_hull() const override { return triangulated; }

 private:
  // What install_settings_view returned at construction. The destructor installs it again, so
  // objects whose lifetimes overlap must be destroyed in reverse order.
  settings_view* replaced_;
};

}  // namespace sombrelk
