#pragma once

// The panels of the ship's structure: every boundary of a compartment cut into the pieces of a physical plane that lie
// between the compartment and either another compartment or the outside. They are built once per export, from the
// compartments' net solids whose faces are linked to the subdivision, while a facet report is written; the exports
// read them, and they go when their set does.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "brep/model/solid.hpp"
#include "geom/sections.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/planes/physical_planes.hpp"

namespace sombrelk {

/// What a structural export keeps of a vertex of the subdivision: where it is written, whether it is, and its number
/// in the export (0: none).
struct panel_point_record {
  double x = 0;
  double y = 0;
  double z = 0;
  std::uint8_t written = 0;
  std::int32_t global_number = 0;
};

/// The point record of a vertex, or null. No export of ours keeps them: without a lookup no vertex has one.
using point_record_lookup = std::function<const panel_point_record*(const vertex_type&)>;

struct compartment_panel {
  std::int32_t number = 0;                            ///< 1, 2, ... in the order of making
  CP_compartment_class* compartment = nullptr;        ///< that found the panel
  CP_compartment_class* other_compartment = nullptr;  ///< on the other side; none for an outer boundary
  CP_subcompartment_class* subcompartment = nullptr;  ///< of `compartment`, when known
  CP_subcompartment_class* other_subcompartment = nullptr;
  const face_type* face = nullptr;  ///< of the compartment's net solid, for an outer boundary
  FV_physical_plane_class* plane = nullptr;
  doorsnedes_type sections;  ///< the outline, in ship coordinates
  /// The point about which the VRML export fans the panel, in its numbering of points; 0 or below: none.
  std::int32_t centre_point_index = 0;
  bool flag = true;  ///< only panels with the flag are exported
};

/// The panels of one export, with the lists of each plane and each compartment.
class panel_set {
 public:
  /// Takes the next number of `counter` and enters the panel in the lists of its plane and compartments.
  compartment_panel& new_panel(FV_physical_plane_class& plane, CP_compartment_class& compartment,
                               CP_compartment_class* other_compartment, CP_subcompartment_class* subcompartment,
                               CP_subcompartment_class* other_subcompartment, const face_type* face);

  /// In the order of making; empty for one without panels.
  const std::vector<compartment_panel*>& of_plane(const FV_physical_plane_class& plane) const;
  const std::vector<compartment_panel*>& of_compartment(const CP_compartment_class& compartment) const;

  /// The panel with the number, searched on the planes 1..n in order; null when there is none.
  compartment_panel* find(std::int32_t number) const;

  /// Every panel of the set, in the order of making.
  const std::vector<std::unique_ptr<compartment_panel>>& all() const { return panels_; }

  /// Releases every panel; the counter stays.
  void clear();

  std::int32_t counter = 0;  ///< the number of the last panel made

 private:
  std::vector<std::unique_ptr<compartment_panel>> panels_;
  std::map<const FV_physical_plane_class*, std::vector<compartment_panel*>> by_plane_;
  std::map<const CP_compartment_class*, std::vector<compartment_panel*>> by_compartment_;
};

/// Brings the compartment's solids up to date and links the faces of its net solid to the planes of the subdivision,
/// as the panels need them.
void prepare_compartment_for_panels(CP_compartment_class& compartment);

/// Where the lines of the facet report go.
using report_sink = std::function<void(std::string_view line)>;

/// Writes the facet report of every compartment in list order and makes its panels, then cleans the outline of every
/// panel. With `with_subcompartments`, the panel of an outer boundary knows the subcompartment next to it.
void report_compartment_facets_and_panels(panel_set& panels, bool with_subcompartments, const report_sink& report,
                                          const point_record_lookup& point_records = {});

/// The physical plane of a face of a net solid: the plane that the subdivision linked it to, else the last of the
/// planes 1..6 that is parallel to it; null otherwise.
FV_physical_plane_class* physical_plane_of_face(const face_type& face);

}  // namespace sombrelk
