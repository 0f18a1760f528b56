#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "geom/plane.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/subdivision/detail/contour_walk.hpp"

namespace sombrelk {

/// A contour's vertex lies on a face of the extent box within this distance (m).
constexpr double on_box_face = 1e-6;

/// Whether the planes of these IDs are faces of the extent box, each looked up in the list once.
class faces_of_the_box {
 public:
  bool face(std::int32_t ID) {
    const auto [at, added] = known_.try_emplace(ID, false);
    if (added) {
      FV_physical_plane_class* plane = FV_physical_plane_with_ID(ID);
      at->second = plane && FV_is_extreme(*plane);
    }
    return at->second;
  }

  bool face(const FV_physical_plane_class* plane) { return plane && face(plane->ID); }

  /// Whether both points lie on one face of the box.
  bool on_one_face(const vector_type0& a, const vector_type0& b) {
    if (!faces_) {
      faces_.emplace();
      for (const auto& plane : FV_physical_plane_list) {
        if (FV_is_extreme(*plane)) faces_->push_back(unit_plane(FV_absolute_plane_equation(*plane)));
      }
    }
    return std::any_of(faces_->begin(), faces_->end(), [&a, &b](const vector_type0& face) {
      return std::abs(plane_value(face, a)) < on_box_face && std::abs(plane_value(face, b)) < on_box_face;
    });
  }

 private:
  std::unordered_map<std::int32_t, bool> known_;
  std::optional<std::vector<vector_type0>> faces_;
};

}  // namespace sombrelk
