#pragma once

// A layout XML document as read, before it becomes the model: its planes, compartments, shapes, reference planes and
// content categories, with what it names by GUID still to be found.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/types/guid.hpp"
#include "comm/xml/reader.hpp"
#include "layout/compartments/compartment.hpp"
#include "layout/planes/physical_planes.hpp"
#include "layout/planes/reference_planes.hpp"
#include "settings/record/intact.hpp"

namespace sombrelk {

/// The design content categories of a document; the settings hold 40.
inline constexpr std::int32_t maximum_content_categories = 40;

struct imported_layout {
  FV_plane_list planes;
  std::vector<std::unique_ptr<CP_compartment_class>> compartments;
  std::vector<std::shared_ptr<CP_subcompartment_shape_type>> shapes;  ///< in the order of the document
  std::map<const CP_subcompartment_class*, GUID_type> shape_of;       ///< the shape GUID of each subcompartment
  std::vector<std::unique_ptr<RV_reference_plane_class>> reference_planes;
  std::vector<gewichtsgroep_type> categories;
  bool has_categories = false;
  std::set<GUID_type> referenced_planes;  ///< the reference planes that positions are measured from
  std::vector<std::string> faults;        ///< what makes the document unfit for the model

  // What the element that is being read belongs to.
  FV_physical_plane_class* plane = nullptr;
  FV_boundary_contour_vertex_class* vertex = nullptr;
  CP_compartment_class* compartment = nullptr;
  CP_subcompartment_class* subcompartment = nullptr;
  CP_subcompartment_shape_type* shape = nullptr;
  RV_reference_plane_class* reference_plane = nullptr;
  std::int32_t section = 0;
  int end = 0;  ///< of the frustum point in hand: aft_end or forward_end
};

/// The reader's callbacks that fill `document`; the reader's own reports go to `report`.
xml_callbacks layout_document_callbacks(imported_layout& document, const xml_report& report);

/// Finds the shapes of the subcompartments and the reference planes of the positions, and counts what the model cannot
/// hold. Adds a line to `faults` for each problem.
void check_imported_layout(imported_layout& document);

/// Sets a position from the text of its `Distance` (relative 1) or `Referenced_plane_GUID` (relative 2); an infinite
/// value gets `magnitude`.
void read_position_field(std::int32_t relative, std::string_view text, RV_extended_real_type& value, double magnitude,
                         std::set<GUID_type>* referenced);

}  // namespace sombrelk
