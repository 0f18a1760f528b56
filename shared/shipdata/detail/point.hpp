#pragma once

#include "compat/records/stored.hpp"
#include "geom/vector.hpp"

namespace sombrelk {

/// A point of an auxiliary line or of a wind contour, in ship axes and metres.
struct vrmfile_punt_type {
  vector_type0 punt;
  StoredLink view_object_1{};
  StoredLink view_object_2{};
  STORED(punt, view_object_1, view_object_2)
};
static_assert(binarySize<vrmfile_punt_type> == 40);

}  // namespace sombrelk
