// Reads any bytes as a layout XML document, as the import does before anything of the model changes.

#include <cstdint>
#include <cstdlib>

#include "layout/exchange/detail/import_document.hpp"
#include "layout/exchange/layout_xml.hpp"
#include "tests/support/files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  static const temporary_folder folder;
  make_file(folder / "layout.xml", {reinterpret_cast<const char*>(data), size});
  imported_layout document;
  std::int32_t version = 0;
  xmlvelden_schema& dictionary = layout_XML_dictionary();
  xml_read_file(folder / "layout.xml", xml_if_missing::stay_silent, dictionary, version,
                layout_document_callbacks(document, [](const std::string&) {}));
  check_imported_layout(document);
  for (const xmlveld_type& field : dictionary)
    if (field.is_open) std::abort();
  if (!document.faults.empty()) return 0;
  // What the checks let through is what the model can hold.
  if (document.categories.size() > maximum_content_categories) std::abort();
  for (const auto& shape : document.shapes)
    if (shape->number_of_point_pairs < 0 || shape->number_of_point_pairs > maximum_point_pairs) std::abort();
  for (const auto& compartment : document.compartments)
    for (const auto& subcompartment : compartment->subcompartments)
      if (!subcompartment->shape) std::abort();
  for (const auto& plane : document.planes)
    for (const auto& vertex : plane->boundary_contour_vertices)
      if (vertex->vertex_state > 2) std::abort();
  return 0;
}
