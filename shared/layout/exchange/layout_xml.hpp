#pragma once

// The layout XML: the exchange form of the ship's subdivision. A document holds the physical planes with their
// boundary contours, the planes removed since the last synchronisation, the compartments with their subcompartments
// and special points, the shapes, the user's reference planes and the design content categories.
//
// The exchange frame mirrors the model's transverse axis: the B component of every plane equation is written with its
// sign reversed and reversed again on reading. Vectors of positions (special points, shape points, shift vectors) are
// exchanged as they are.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "comm/xml/dictionary.hpp"
#include "comm/xml/writer.hpp"

namespace sombrelk {

struct ipc_connection_info_type;
class FV_physical_plane_class;
class FV_boundary_contour_vertex_class;

/// The field dictionary of the layout XML, built on first use and kept for the run. Used from one thread at a time.
xmlvelden_schema& layout_XML_dictionary();

/// Builds the dictionary when it does not exist yet.
void define_layout_XML_dictionary();

/// One whole layout document on `link`, deleted planes included.
void write_layout_XML(xml_form form, ipc_connection_info_type& link);

/// The same in the file `name` (".xml" is added when it lacks it). False when the file could not be written.
bool write_layout_XML_file(const std::string& name);

/// The body alone, on the active output.
void write_layout_XML_body(bool include_deleted_planes);

/// What an import tells its caller: messages in one text, progress as a kind and a text (6 with "Import XML data" at
/// the start, 0 between phases, -1 on failure).
struct layout_import_callbacks {
  std::function<void(const std::string&)> message;
  std::function<void(int, const std::string&)> progress;
};

/// Why an import changed nothing.
enum class layout_import_result : std::uint8_t {
  imported,
  not_readable,  ///< neither the connection nor the file gave a document
  malformed,     ///< the reader reported faults in the document
  inconsistent,  ///< references or counts that the model cannot hold
};

/// Replaces the layout model with a document read from `link` when one is given, else (or when that read fails) from
/// the file `file_name`. The document is read and checked whole first: one that cannot be read, that the reader
/// reports faults in, or whose references or counts the model cannot hold leaves the model as it was, and its
/// problems go to `callbacks.message`. The model then regenerates its subdivision. Its report of shapes whose
/// external files are gone is shown in a window with `show_consistency_report`, and else goes to `callbacks.message`.
layout_import_result import_XML_data(const std::string& file_name, ipc_connection_info_type* link,
                                     bool show_consistency_report, const layout_import_callbacks& callbacks);

/// Sets one field of a physical plane, or of its contour vertex `vertex` when that is given, from the text of
/// layout field `field`. Other fields change nothing.
void read_physical_plane_field(FV_boundary_contour_vertex_class* vertex, FV_physical_plane_class& plane,
                               std::string_view text, std::int32_t field);

}  // namespace sombrelk
