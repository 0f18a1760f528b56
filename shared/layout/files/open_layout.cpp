#include "layout/files/open_layout.hpp"

#include "base/system/developer_mode.hpp"
#include "layout/compartments/bookkeeping.hpp"
#include "layout/files/layout_file_names.hpp"
#include "layout/files/removed_planes_file.hpp"

namespace sombrelk {

bool open_layout_project(const layout_progress_callback& progress) {
  bool converted = false;
  const layout_read_status status = read_layout_file(layout_plane_reading::with_planes, progress, converted);
  if (status == layout_read_status::read) {
    // Until the subdivision finishes a loaded model itself, the references and counters are brought in step here.
    RV_refresh_reference_planes();
    CP_refresh_after_reading();
    CP_recount_shape_usage();
  }
  if (is_developer_or_partner_user()) {
    std::vector<FV_removed_physical_plane_type> removed = read_removed_planes_file(removed_planes_file_name());
    FV_removed_physical_planes.insert(FV_removed_physical_planes.end(), removed.begin(), removed.end());
  }
  return status == layout_read_status::read;
}

}  // namespace sombrelk
