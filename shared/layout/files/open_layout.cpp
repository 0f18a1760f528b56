#include "layout/files/detail/open_layout.hpp"

#include "base/system/developer_mode.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "layout/files/detail/layout_file_names.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/files/detail/removed_planes_file.hpp"
#include "layout/piping/detail/piping_file.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"

namespace sombrelk {
namespace {

/// A file that cannot be read is told to the user and kept from the next save.
void read_removed_planes() {
  const std::string name = removed_planes_file_name();
  refused_removed_planes_file.clear();
  try {
    std::vector<FV_removed_physical_plane_type> removed = read_removed_planes_file(name);
    FV_removed_physical_planes.insert(FV_removed_physical_planes.end(), removed.begin(), removed.end());
  } catch (const recoverable_error& error) {
    refused_removed_planes_file = name;
    Y_message(
        translate_sentence("File $s is damaged and has not been read: $s. It is kept as it is.", {name, error.what()}),
        message_kind::error);
  }
}

}  // namespace

layout_read_status open_layout_project(const layout_progress_callback& progress) {
  // Started before anything is read, so that a project without a layout file still gets the hull's extent box.
  LL_start_layout(false);
  bool converted = false;
  const layout_read_status status = read_layout_file(layout_plane_reading::with_planes, progress, converted);
  if (status == layout_read_status::read) {
    process_loaded_layout(false, true, [&](std::string_view text, int value) {
      if (progress) progress(text, value);
    });
  } else if (status == layout_read_status::missing) {
    BSP_build_subdivision(BSP_tree_root, FV_physical_plane_list);
  }
  read_piping_file();
  if (is_developer_or_partner_user()) read_removed_planes();
  return status;
}

}  // namespace sombrelk
