/*
 * Checks that walking from a face to its neighbours stays within one shell, starts with that face
 * and gives none twice, whichever face it starts from.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "brep/model/validity.hpp"
#include "brep/model/walks.hpp"
#include "solids.hpp"

namespace sombrelk {
namespace {

using Shells = brep_test;

// A drum of forty sides round a hollow box: two shells, of 42 faces and of 6.
TEST_F(Shells, AWalkFromAFaceReachesEachFaceOfItsShellOnce) {
  constexpr int sides = 40;
  outline circle;
  for (int i = 0; i < sides; ++i) {
    const double angle = 2 * std::numbers::pi * i / sides;
    circle.push_back({4 * std::cos(angle), 4 * std::sin(angle)});
  }
  // The box's corners are passed high before low, which turns it inside out, so it bounds a hollow
  // between z = 1 and z = 2.
  const owned_solid drum = together(prism(circle, 3), box({1, 1, 2}, {-1, -1, 1}));
  ASSERT_EQ(faces_of(drum.get()).count(), sides + 2 + 6);
  EXPECT_EQ(count_shells(drum.get()), 2);
  std::set<std::vector<face_type*>> shells;
  for (face_type* face : faces_of(drum.get())) {
    const std::vector<face_type*> shell = connected_faces(face);
    ASSERT_FALSE(shell.empty());
    EXPECT_EQ(shell.front(), face);
    // Sorting a copy makes walks from different faces of one shell equal, so the 48 walks must
    // leave just two entries in the set.
    std::vector<face_type*> members = shell;
    std::ranges::sort(members);
    EXPECT_EQ(std::ranges::adjacent_find(members), members.end()) << "a face comes twice";
    EXPECT_TRUE(members.size() == sides + 2 || members.size() == 6) << members.size();
    shells.insert(members);
  }
  EXPECT_EQ(shells.size(), 2);
}

}  // namespace
}  // namespace sombrelk
