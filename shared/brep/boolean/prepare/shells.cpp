/*
 * Finds the connected groups of faces in a solid, each with its bounding box and signed volume,
 * and uses them either to tell whether shells come close to each other or to give each shell a
 * solid of its own. Shells without a positive volume, such as cavities, are left out of the first.
 */
#include "brep/boolean/prepare/detail/shells.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "brep/boolean/detail/extent_tree.hpp"
#include "brep/boolean/set_operation.hpp"
#include "brep/geometry/face_planes.hpp"
#include "brep/geometry/tolerances.hpp"
#include "brep/model/solid_lists.hpp"
#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"

namespace sombrelk {
namespace {

struct shell {
  face_type* face;
  extent box;
  double volume = 0;
};

std::vector<shell> shells_of(const solid_type* solid) {
  std::vector<shell> shells;
  std::unordered_set<const face_type*> seen;
  for (face_type* first : faces_of(solid)) {
    if (seen.contains(first)) continue;
    shell& found = shells.emplace_back(shell{first});
    const vector_type0 apex = loop_vertex_average(first);
    for (const face_type* face : connected_faces(first)) {
      seen.insert(face);
      found.box.include(extent_of(face));
      // Adds up pyramids from one point of the shell: for a unit cube the first face gives 0, the
      // opposite one 1/3 and the other four 1/6 each, in all 1.
      found.volume += vector_dot_product(face_area_vector(face), vector_subtract(loop_vertex_average(face), apex)) / 3;
    }
  }
  return shells;
}

}  // namespace

bool shells_may_overlap(const solid_type* solid) {
  std::vector<shell> shells = shells_of(solid);
  std::erase_if(shells, [](const shell& shell) { return shell.volume <= 0; });
  for (size_t i = 0; i < shells.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (share_area(shells[i].box, shells[j].box, small_feature_size)) return true;
  return false;
}

std::vector<owned_solid> take_shells_apart(solid_type* solid) {
  // Collected in full before a face is moved, since moving changes the list that is walked.
  std::vector<shell> shells = shells_of(solid);
  std::ranges::stable_sort(shells, std::greater{}, [](const shell& shell) { return std::abs(shell.volume); });
  std::vector<owned_solid> parts;
  for (const shell& shell : shells) move_face_into(parts.emplace_back(create_solid()).get(), shell.face);
  return parts;
}

}  // namespace sombrelk
