#pragma once

// The requests of the layout module's XML request exchange: a program that drives the layout sends a request (open a
// project, import or export the layout, add, rename or remove a physical plane, ask for a compartment's contents, a
// section or a plane's contour, convert between frame numbers and positions) and gets one XML reply on the request
// server's connection. Each request writes a line on the console when it starts and when it is done.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/xml/dictionary.hpp"

namespace sombrelk {

struct ipc_connection_info_type;
struct RV_reference_plane_equation_type;
class FV_physical_plane_class;

/// The kinds of request, by number.
enum class layout_request_kind : std::int32_t {
  import_pre2012_compartments = 1,
  convert_compartments_to_planes,
  open_project,
  close_project,
  save_project,
  import_layout_file,
  import_layout,
  export_layout,
  export_change_log,
  compartment_contents,
  section,
  trial_contour,
  plane_contour,
  add_plane,
  remove_plane,
  rename_plane,
  frame_of_position,
  position_of_frame,
};
inline constexpr std::int32_t layout_request_kinds = 18;

/// A corner of a plane's contour as a request gives it: between the planes with these IDs, in this state.
struct requested_vertex_state {
  std::int32_t plane_ID_1 = 0;
  std::int32_t plane_ID_2 = 0;
  std::uint8_t state = 1;
};

/// One request, as the request server has read it.
struct layout_request_record {
  std::string request_type;
  bool processed = false;             ///< set by the processor: a record is processed once
  bool reply_header_written = false;  ///< set once the reply's XML header is written
  std::string output_file_name;       ///< of the reply, on a connection that is a pair of files (".xml" is added)
  std::string file_name;              ///< of a project or an XML file
  std::int32_t compartment_ID = 0;
  std::string compartment_name;
  double filling = 0;                    ///< per cent
  std::array<double, 4> plane_vector{};  ///< a plane A, B, C, D in the exchange frame (B mirrored)
  std::int32_t physical_plane_ID = 0;
  std::string new_name;
  double position = 0;  ///< a longitudinal position (m) or a frame number
  std::vector<requested_vertex_state> vertex_states;
  /// The names of the kinds 1 to 18, compared without regard to case; place 0 is never compared.
  std::array<std::string, layout_request_kinds + 1> request_names = default_layout_request_names();
  xmlvelden_schema* reply_dictionary = nullptr;  ///< null for `layout_reply_dictionary`

  static std::array<std::string, layout_request_kinds + 1> default_layout_request_names();
};

/// The numbers of the reply fields.
namespace layout_reply_field {
inline constexpr std::int32_t request_type = 3, added_plane_ID = 6, volume = 8, weight = 9, centre = 10, surface = 11,
                              further_property = 12, section_area = 14, centroid = 15, vertex_list = 16,
                              frame_position = 34, position_frame = 35, change_log = 36;
inline constexpr std::int32_t section_polygon = 700, plane_contour_polygon = 800;
}  // namespace layout_reply_field

/// The dictionary of the replies, made once.
xmlvelden_schema& layout_reply_dictionary();

/// The connection of the request server, on which requests are answered and layout XML is read and written.
ipc_connection_info_type& internal_server_connection();

/// While set, the requests that change the layout are refused.
inline bool layout_interactive_server_mode = false;

/// The code that the finish of a request that changed the layout broadcasts to the other instances.
inline constexpr int layout_changed_broadcast = 120;

/// Adds a physical plane with the definition. Every corner of its contour and of its graph gets state 1, or the state
/// of the last entry of `states` between the same two planes, when `states` has entries. The plane goes into the
/// plane list and the subdivision, whose free spaces go to new compartments.
FV_physical_plane_class& add_physical_plane_with_contour_states(const RV_reference_plane_equation_type& definition,
                                                                const std::vector<requested_vertex_state>& states);

/// Executes one request on the layout model and writes its reply on `internal_server_connection`. The reply's output
/// stays open; the request server finishes it.
void process_layout_request(layout_request_record& request);

}  // namespace sombrelk
