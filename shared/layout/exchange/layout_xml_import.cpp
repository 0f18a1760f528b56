#include <fmt/format.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "base/text/translation.hpp"
#include "base/time/time_stamps.hpp"
#include "brep/model/walks.hpp"
#include "comm/xml/reader.hpp"
#include "geom/plane.hpp"
#include "layout/compartments/detail/decomposition.hpp"
#include "layout/compartments/detail/extents.hpp"
#include "layout/exchange/detail/import_document.hpp"
#include "layout/exchange/detail/plane_geometry.hpp"
#include "layout/exchange/detail/plane_lists.hpp"
#include "layout/exchange/layout_xml.hpp"
#include "layout/files/detail/layout_file_reader.hpp"
#include "layout/files/detail/layout_file_state.hpp"
#include "layout/subdivision/derived_planes.hpp"
#include "layout/subdivision/detail/build.hpp"
#include "layout/subdivision/detail/contours.hpp"
#include "layout/subdivision/detail/tree.hpp"
#include "layout/subdivision/layout_start.hpp"
#include "settings/store.hpp"

namespace sombrelk {
namespace {

/// A plane within this distance (m) of a face of the extent box is that face's plane.
constexpr double extreme_plane_margin = 0.01;
/// Normal components below this are rounding, and made 0.
constexpr double negligible_component = 1e-9;
/// Frustum points whose x differ by no more than this (m) lie in one transverse section.
constexpr double same_section_x = 0.0001;

constexpr std::int32_t no_plane = std::numeric_limits<std::int32_t>::max();

/// The IDs that generated extreme planes take: low and high along x, then y, then z.
constexpr std::array<std::array<std::int32_t, 2>, 3> generated_extreme_IDs{{{-10, -9}, {-8, -7}, {-6, -5}}};
constexpr std::int32_t generated_ID_offset = -11;

void tell(const layout_import_callbacks& callbacks, const std::string& text) {
  if (callbacks.message) callbacks.message(text);
}

/// A report of the layout model as one message: its lines end in LF, and the empty line after its last entry goes.
std::string as_message(std::string report) {
  std::erase(report, '\r');
  while (report.ends_with('\n')) report.pop_back();
  return report;
}

void progress(const layout_import_callbacks& callbacks, int kind, const std::string& text = {}) {
  if (callbacks.progress) callbacks.progress(kind, text);
}

/// The kind of a frustum from its four pairs and its solid: a box, four pairs, any pairs, or an end that is not
/// transverse.
void classify_frustum(CP_subcompartment_shape_type& shape) {
  using enum CP_frustum_soorten;
  CP_normalise_frustum(shape);
  const bool four = shape.number_of_point_pairs == 4;
  if (!four) shape.frustum_kind = frustum_general;
  owned_solid solid = CP_frustum_piece_solid(shape, true);
  if (!solid) {
    shape.frustum_kind = frustum_general;
    const double x0 = CP_frustum_point(shape, 1, aft_end).x;
    for (std::int32_t pair = 1; pair <= shape.number_of_point_pairs; ++pair) {
      for (const int end : {aft_end, forward_end}) {
        const double x = CP_frustum_point(shape, pair, end).x;
        if (std::isfinite(x) && std::isfinite(x0) && std::abs(x - x0) > same_section_x) {
          shape.frustum_kind = frustum_oblique_end;
          return;
        }
      }
    }
    if (four) shape.frustum_kind = frustum_four_pairs;
    return;
  }
  std::int32_t faces = 0;
  for ([[maybe_unused]] const face_type* face : faces_of(solid.get())) ++faces;
  const end_faces ends = CP_find_end_faces(solid.get());
  if (ends.forward_not_transverse && ends.aft_not_transverse) {
    shape.frustum_kind = frustum_oblique_end;
  } else if (four) {
    shape.frustum_kind = faces == 6 && ends.axis_parallel ? frustum_box : frustum_four_pairs;
  } else {
    shape.frustum_kind = frustum_general;
  }
}

/// The plane (n, d) made a unit equation, its normal along a principal axis pointing up that axis.
vector_type0 normalised_equation(FV_physical_plane_class& plane) {
  vector_type0 e = RV_plane_equation(plane.plane_definition);
  for (int i = 0; i < 3; ++i)
    if (std::abs(e[i]) < negligible_component) e[i] = 0;
  const double length = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
  if (length > 0) e = {e.x / length, e.y / length, e.z / length, e.w / length};
  const int axis = RV_plane_orientation(e);
  const double sign = axis < 3 && e[axis] < 0 ? -1 : 1;
  // Adding 0 turns a negative zero into a positive one.
  for (int i = 0; i < 4; ++i) e[i] = sign * e[i] + 0.0;
  return e;
}

enum class extreme_side { none, low, high };

extreme_side side_of_extent(const vector_type0& e) {
  const int axis = RV_plane_orientation(e);
  if (axis >= 3) return extreme_side::none;
  const double offset = plane_signed_offset(e);
  if (offset < ship_extents.minimum[axis] + extreme_plane_margin) return extreme_side::low;
  if (offset > ship_extents.maximum[axis] - extreme_plane_margin) return extreme_side::high;
  return extreme_side::none;
}

/// Planes on a face of the extent box are merged into the extreme plane of that face; the model generates the six
/// extreme planes when the document lacks one of them.
void merge_extreme_planes() {
  FV_plane_list& list = FV_physical_plane_list;
  std::vector<vector_type0> equations;
  std::array<std::array<std::int32_t, 2>, 3> extremes{
      {{no_plane, no_plane}, {no_plane, no_plane}, {no_plane, no_plane}}};
  for (std::size_t i = 0; i < list.size(); ++i) {
    FV_physical_plane_class& plane = *list[i];
    resolve_contour_vertex_GUIDs(plane, list);
    equations.push_back(normalised_equation(plane));
    const extreme_side side = side_of_extent(equations.back());
    if (i < 6 && side != extreme_side::none)
      extremes[static_cast<std::size_t>(RV_plane_orientation(equations.back()))][side == extreme_side::low ? 0 : 1] =
          plane.ID;
  }
  bool all_found = true;
  for (const auto& axis : extremes)
    for (const std::int32_t ID : axis) all_found = all_found && ID != no_plane;
  if (!all_found) extremes = generated_extreme_IDs;

  std::map<std::int32_t, std::int32_t> target_of;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const extreme_side side = side_of_extent(equations[i]);
    if (side != extreme_side::none)
      target_of[list[i]->ID] =
          extremes[static_cast<std::size_t>(RV_plane_orientation(equations[i]))][side == extreme_side::low ? 0 : 1];
  }
  const auto redirected = [&](std::int32_t ID) {
    const auto found = target_of.find(ID);
    return found == target_of.end() ? ID : found->second;
  };
  for (std::size_t i = list.size(); i-- > 0;) {
    for (const auto& vertex : list[i]->boundary_contour_vertices) {
      vertex->plane_ID_1 = redirected(vertex->plane_ID_1);
      vertex->plane_ID_2 = redirected(vertex->plane_ID_2);
    }
    const std::int32_t own = list[i]->ID;
    if (i > 0 && target_of.contains(own) && target_of[own] != own) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      equations.erase(equations.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    list[i]->plane_definition = RV_make_plane_equation(equations[i]);
    FV_set_position_class(*list[i]);
  }
  if (!all_found) {
    const std::int32_t highest = FV_last_plane_ID;
    std::unique_ptr<BSP_node_type> root;
    FV_plane_list generated;
    BSP_build_subdivision(root, generated);
    BSP_release_tree(root);
    for (std::size_t k = generated.size(); k-- > 0;) {
      // What the planes kept of the tree that is gone.
      generated[k]->leaf_nodes.clear();
      generated[k]->boundary_faces.clear();
      FV_release_contour_data(*generated[k]);
      generated[k]->ID = static_cast<std::int32_t>(k + 1) + generated_ID_offset;
      list.insert(list.begin(), std::move(generated[k]));
    }
    FV_last_plane_ID = highest;
  }
  FV_last_plane_ID = 0;
  for (const auto& plane : list) FV_register_plane_ID(*plane);
}

/// Takes the document's planes, compartments and reference planes into the model, and its content categories into the
/// settings. What the layout project file holds besides (constraints, project text, removed planes) stays.
void publish(imported_layout&& document) {
  const std::vector<FV_removed_physical_plane_type> removed = FV_removed_physical_planes;
  loaded_layout layout;
  layout.planes_read = true;
  layout.header.plane_version = 3;
  layout.header.creation_time = layout_creation_time;
  layout.header.modification_time = now_local_time_stamp();
  layout.planes = std::move(document.planes);
  layout.compartments = std::move(document.compartments);
  layout.reference_planes = std::move(document.reference_planes);
  *layout.constraints = layout_constraints;
  layout.project_text = layout_project_text;
  publish_loaded_layout(std::move(layout));
  FV_removed_physical_planes = removed;
  if (document.has_categories) {
    gewichtsgroepgegevens_type& groups = Ruvoinstellingen.gewichtsgroepgegevens;
    groups.aantal_gewichtsgroepen = static_cast<std::int32_t>(document.categories.size());
    for (std::size_t i = 0; i < document.categories.size(); ++i) {
      groups.gewichtsgroepen[static_cast<std::int32_t>(i + 1)].nummer = document.categories[i].nummer;
      groups.gewichtsgroepen[static_cast<std::int32_t>(i + 1)].naam = document.categories[i].naam;
    }
  }
}

}  // namespace

layout_import_result import_XML_data(const std::string& file_name, ipc_connection_info_type* link,
                                     bool show_consistency_report, const layout_import_callbacks& callbacks) {
  progress(callbacks, 6, translate("Import XML data"));
  xmlvelden_schema& dictionary = layout_XML_dictionary();
  std::vector<std::string> reports;
  const xml_report heard = [&](const std::string& text) {
    reports.push_back(text);
    tell(callbacks, text);
  };
  auto document = std::make_unique<imported_layout>();
  std::int32_t version = 0;
  bool read = link && lees_xml_uit_connection(*link, dictionary, version, layout_document_callbacks(*document, heard));
  if (!read) {
    document = std::make_unique<imported_layout>();
    reports.clear();
    read = xml_read_file(file_name, xml_if_missing::stay_silent, dictionary, version,
                         layout_document_callbacks(*document, heard));
  }
  if (!read) {
    const bool exists = std::filesystem::exists(file_name) || std::filesystem::exists(file_name + ".xml");
    tell(callbacks, translate("File ") + file_name + translate(exists ? " could not be read whole." : " not found."));
    progress(callbacks, -1);
    return exists ? layout_import_result::malformed : layout_import_result::not_readable;
  }
  if (!reports.empty()) {
    progress(callbacks, -1);
    return layout_import_result::malformed;
  }
  // Normalised as they will be published, so that the planes measured from them are checked where they will lie.
  for (const auto& plane : document->reference_planes) RV_normalise_plane_equation(plane->equation);
  check_imported_layout(*document);
  if (!document->faults.empty()) {
    for (const std::string& fault : document->faults) tell(callbacks, fault);
    progress(callbacks, -1);
    return layout_import_result::inconsistent;
  }
  progress(callbacks, 0);
  for (const auto& shape : document->shapes)
    if (shape->is(CP_subcompartment_shape_types::shapetype_frustum)) classify_frustum(*shape);

  publish(std::move(*document));
  RV_refresh_reference_planes();
  for (const auto& plane : FV_physical_plane_list) RV_link_reference_by_GUID(plane->plane_definition.distance, true);
  merge_extreme_planes();
  const std::string report =
      process_loaded_layout(false, show_consistency_report, [&](std::string_view, int) { progress(callbacks, 0); });
  if (!show_consistency_report && !report.empty()) {
    tell(callbacks, translate("Report on incorrect or corrected compartment definitions"));
    tell(callbacks, as_message(report));
  }
  return layout_import_result::imported;
}

}  // namespace sombrelk
