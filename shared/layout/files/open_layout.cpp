#include "layout/files/detail/open_layout.hpp"

#include "base/files/file_set.hpp"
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
#include "platform/this_process.hpp"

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

/// A save that was killed while it replaced the project's files is completed before any of them is read. When that
/// fails, the layout is not read, and its file is kept from the next save unless the user agrees.
bool complete_interrupted_save() {
  try {
    finish_file_set(layout_commit_record_name());
    return true;
  } catch (const recoverable_error& error) {
    refused_layout_file = layout_file_name();
    Y_message(translate_sentence("The last save of $s was interrupted and could not be completed: $s. The files are "
                                 "kept as they are.",
                                 {layout_file_name(), error.what()}),
              message_kind::error);
    return false;
  }
}

}  // namespace

layout_read_status open_layout_project(const layout_progress_callback& progress) {
  if (!complete_interrupted_save()) return layout_read_status::damaged;
  // Started before anything is read, so that a project without a layout file still gets the hull's extent box.
  LL_start_layout(false);
  bool converted = false;
  const layout_read_status status = read_layout_file(layout_plane_reading::with_planes, progress, converted);
  if (status == layout_read_status::read) {
    process_loaded_layout(false, true, [&](std::string_view text, int value) {
      if (progress) progress(text, value);
    });
    // The repair of an opening classifies every space at once, on copies, where an insertion classifies a few: what
    // it freed would stay in the heap beside the layout, and no insertion asks for that much again.
    platform::give_freed_heap_back();
  } else if (status == layout_read_status::missing) {
    BSP_build_subdivision(BSP_tree_root, FV_physical_plane_list);
  }
  read_piping_file();
  if (is_developer_or_partner_user()) read_removed_planes();
  return status;
}

}  // namespace sombrelk
