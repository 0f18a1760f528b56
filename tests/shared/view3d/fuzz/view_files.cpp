#include <memory>

#include "compat/records/codec.hpp"
#include "tests/support/files.hpp"
#include "view3d/detail/tri_reader.hpp"
#include "view3d/detail/view_storage.hpp"
#include "view3d/detail/vrml_export.hpp"

// Reads the input as a storage file and as a ".tri" file, whose objects are exported. A storage file that loads is
// saved and loaded again to the same bytes; a damaged one leaves the view as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  static const temporary_folder folder;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  make_file(folder / "f.rnd", bytes);
  make_file(folder / "f.tri", bytes);

  render_object_list objects;
  lees_tri_file(folder / "f", objects, corner_order::reversed);
  for (const openGL_object_type& object : objects) {
    for (const openGL_driehoek_type& triangle : object.triangles) {
      for (const std::int32_t corner : triangle.corners) object.vertices->at(corner);
    }
  }
  save_vrml_file(folder / "f.wrl", objects, {});

  auto view = std::make_unique<openGL_instellingen_IO_type>();
  view->scene.text_1 = "before";
  const std::string before = encoded(*view);
  try {
    load_view_storage(folder / "f", *view);
  } catch (const recoverable_error&) {
    require(encoded(*view) == before, "A damaged file changed the view");
    return 0;
  }
  save_view_storage(folder / "f", *view);
  const std::string saved = encoded(*view);
  load_view_storage(folder / "f", *view);
  require(encoded(*view) == saved, "A saved view did not load as it was");
  return 0;
}
