// Unites two boxes, working in the folder that the first argument names.

#include <filesystem>

#include "brep/boolean/set_operation.hpp"
#include "brep/shapes/primitives.hpp"

int main(int, char** arguments) {
  using namespace sombrelk;
  std::filesystem::current_path(arguments[1]);
  const owned_solid a = make_hexahedron_solid(box_corners({0, 0, 0}, {2, 2, 2}));
  const owned_solid b = make_hexahedron_solid(box_corners({1, 1, 1}, {3, 3, 3}));
  return SETOP(a.get(), b.get(), boolean_operatie_type::boolean_vereniging).ok ? 0 : 1;
}
