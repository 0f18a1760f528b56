#pragma once

#include <array>

#include "view3d/records/detail/storage_records.hpp"

namespace sombrelk {

/// A light as the renderer gets it.
struct view_light {
  bool on = false;
  std::array<float, 4> position{};  ///< length, breadth, minus the height, and 1
  render_colour ambient{};
  render_colour diffuse{};
  render_colour specular{};
};

/// The eight lights of the scene. A light whose ambient, diffuse and specular red add up to 0.02 or less, or to no
/// number, is off.
std::array<view_light, view_light_count> view_lights(const openGL_scene_IO_type& scene);

}  // namespace sombrelk
