#include "view3d/detail/lights.hpp"

namespace sombrelk {
namespace {

/// The sum of the red intensities at which a light counts as off.
constexpr float darkness = 0.02f;

}  // namespace

std::array<view_light, view_light_count> view_lights(const openGL_scene_IO_type& scene) {
  std::array<view_light, view_light_count> lights{};
  for (std::size_t each = 0; each < lights.size(); ++each) {
    const openGL_light_IO_type& stored = scene.lights[each];
    const float red = stored.ambient[0] + stored.diffuse[0] + stored.specular[0];
    // Written so that a sum that is no number counts as dark.
    if (!(red > darkness)) continue;
    const auto& [x, y, z, w] = stored.position;
    lights[each] = {true, {x, y, -z, w}, stored.ambient, stored.diffuse, stored.specular};
  }
  return lights;
}

}  // namespace sombrelk
