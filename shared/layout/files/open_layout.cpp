#include "layout/files/open_layout.hpp"

#include "base/system/developer_mode.hpp"
#include "layout/files/layout_file_names.hpp"
#include "layout/files/removed_planes_file.hpp"
#include "layout/piping/piping_file.hpp"
#include "layout/subdivision/build.hpp"
#include "layout/subdivision/layout_start.hpp"
#include "layout/subdivision/tree.hpp"

namespace sombrelk {

bool open_layout_project(const layout_progress_callback& progress) {
  // Started before anything is read, so that a project without a layout file still gets the hull's extent box.
  LL_start_layout(false);
  bool converted = false;
  const layout_read_status status = read_layout_file(layout_plane_reading::with_planes, progress, converted);
  if (status == layout_read_status::read) {
    process_loaded_layout(false, [&](std::string_view text, int value) {
      if (progress) progress(text, value);
    });
  } else if (status == layout_read_status::missing) {
    BSP_build_subdivision(BSP_tree_root, FV_physical_plane_list);
  }
  read_piping_file();
  if (is_developer_or_partner_user()) {
    std::vector<FV_removed_physical_plane_type> removed = read_removed_planes_file(removed_planes_file_name());
    FV_removed_physical_planes.insert(FV_removed_physical_planes.end(), removed.begin(), removed.end());
  }
  return status == layout_read_status::read;
}

}  // namespace sombrelk
