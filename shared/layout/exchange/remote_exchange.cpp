/*
 * Fetches the planes, removal records and change log of a remote system over TCP/IP. One message
 * carries two requests, and the reply is read by callbacks into a separate structure that is moved
 * to the caller's data only if the whole reply was read without a report. The fetched planes then
 * get IDs that agree with the local model, after which their contour vertices can be resolved from
 * GUIDs to IDs. The server address comes from the one set in this run or else from the user's
 * settings.
 */
#include "layout/exchange/remote_exchange.hpp"

#include <fmt/format.h>

#include <chrono>
#include <optional>
#include <span>

#include "base/system/console.hpp"
#include "base/system/user_store.hpp"
#include "base/text/number_conversions.hpp"
#include "base/text/translation.hpp"
#include "base/user_port.hpp"
#include "comm/connection/connection.hpp"
#include "comm/connection/transfer.hpp"
#include "comm/xml/base64.hpp"
#include "comm/xml/reader.hpp"
#include "comm/xml/writer.hpp"
#include "layout/exchange/detail/layout_fields.hpp"
#include "layout/exchange/detail/plane_lists.hpp"
#include "layout/exchange/detail/remote_reply.hpp"
#include "layout/exchange/layout_xml.hpp"
#include "tessovex/tessovex.h"

namespace sombrelk {
namespace {

namespace f = layout_field;

/// How long the remote system may take to answer, before the exchange gives up on it.
constexpr std::chrono::seconds remote_patience{120};

// Empty until an address is set. While it holds one, layout_server does not look at the stored
// settings.
std::optional<layout_server_address>& chosen_server() {
  static std::optional<layout_server_address> server;
  return server;
}

// The request: two requests, each with its type.
enum request_field : std::int32_t { requests = 1, request, request_parameters, request_type };

xmlvelden_schema request_dictionary() {
  xmlvelden_schema d = xmlvelden_schema_init(4);
  xml_define_field(d, requests, "XML_requests", 0, xml_occurs::once);
  xml_define_field(d, request, "XML_request", requests, xml_occurs::repeatedly);
  xml_define_field(d, request_parameters, "Request_parameters", request, xml_occurs::once);
  xml_define_field(d, request_type, "Request_type", request_parameters, xml_occurs::once);
  return d;
}

// The reply's own fields have negative numbers, apart from those of the layout dictionary that it holds.
constexpr std::int32_t reply_log = -1000;

xmlvelden_schema reply_dictionary(xmlvelden_schema& layout) {
  xmlvelden_schema d = xmlvelden_schema_init(5);
  struct definition {
    const char* tag;
    std::int32_t number;
    std::int32_t parent;
    xml_occurs occurs;
  };
  static constexpr definition fields[] = {{"XML_replies", -1001, 0, xml_occurs::once},
                                          {"XML_reply", -1002, 1, xml_occurs::repeatedly},
                                          {"Request_type", -1003, 2, xml_occurs::repeatedly},
                                          {"Request_parameters", -1004, 2, xml_occurs::once},
                                          {"log_layout", reply_log, 2, xml_occurs::once}};
  // Parents are given by place, while callbacks see the field number: log_layout stands at place
  // 5, has place 2 (XML_reply) as parent and reports itself as -1000.
  for (std::int32_t place = 1; place <= 5; ++place) {
    const definition& field = fields[place - 1];
    xml_define_field(d, place, field.tag, field.parent, field.occurs).field_number = field.number;
  }
  // Every layout tag is known inside a reply, and a layout document stands right inside `XML_reply`.
  d[4].nested_dictionary = &layout;
  // Only a pointer and the present size are stored, so the layout dictionary must outlive this one
  // and not grow meanwhile.
  d[4].nested_count = layout.size();
  return d;
}

/// The top field of the layout dictionary has `XML_reply` for its parent while a reply is read.
class layout_root_link {
 public:
  layout_root_link(xmlvelden_schema& layout, xmlveld_type& reply) : root_(layout[f::ship_design]) {
    root_.parent = &reply;
  }
  // The layout dictionary outlives the reply dictionary, so its top field must not keep a parent
  // inside the latter.
  ~layout_root_link() { root_.parent = nullptr; }
  layout_root_link(const layout_root_link&) = delete;
  layout_root_link& operator=(const layout_root_link&) = delete;

 private:
  xmlveld_type& root_;
};

/// What the callbacks keep while a reply is read.
struct reply_reading : remote_reply {
  FV_physical_plane_class* plane = nullptr;
  FV_boundary_contour_vertex_class* vertex = nullptr;
  std::int32_t reports = 0;
};

// The callbacks hold a reference to `r`, which must stay in place until reading ends.
xml_callbacks reply_callbacks(reply_reading& r) {
  xml_callbacks callbacks;
  callbacks.begin = [&r](const xml_occurrence& at) {
    if (at.field_number == f::physical_plane) {
      r.planes.push_back(FV_new_physical_plane(false));
      r.plane = r.planes.back().get();
      // Forgets the vertex of the previous plane, so that fields of this plane are not read into
      // it.
      r.vertex = nullptr;
    } else if (at.field_number == f::boundary_contour_vertex && r.plane) {
      // Places count from 1: a plane with three vertices gets the new one at 4. The state and
      // `fixed` set here are defaults that hold unless a field of the vertex replaces them.
      r.vertex = &FV_add_boundary_contour_vertex(
          *r.plane, static_cast<std::int32_t>(r.plane->boundary_contour_vertices.size()) + 1);
      r.vertex->vertex_state = 2;
      r.vertex->fixed = 1;
    }
  };
  callbacks.value = [&r](const xml_occurrence& at, const std::string& text) {
    // Relies on the plane and vertex fields having consecutive numbers in the layout dictionary.
    // Values that come before any plane are dropped.
    if (at.field_number >= f::physical_plane_ID && at.field_number <= f::xcluded) {
      if (r.plane) read_physical_plane_field(r.vertex, *r.plane, text, at.field_number);
    } else if (at.field_number == f::deleted_physical_plane) {
      r.removed.push_back({.GUID = text_to_GUID(text)});
    } else if (at.field_number == reply_log) {
      // Appended, so a log that arrives in several values is joined before it is decoded.
      r.base64 += text;
    }
  };
  callbacks.report = [&r](const std::string& text) {
    ++r.reports;
    console_writeln(text);
  };
  return callbacks;
}

/// The bytes as little-endian UTF-16, up to the first zero unit.
std::u16string utf16_text(std::string_view bytes) {
  std::u16string text;
  // The bytes 41 00 42 00 give "AB"; a single byte left at the end is ignored. The casts to
  // unsigned char keep a byte of 80 or more from being sign-extended into the upper half of the
  // unit.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit =
        static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

void send_request(ipc_connection_info_type& link) {
  xmlvelden_schema dictionary = request_dictionary();
  xml_write_header(link, xml_form::xml, dictionary);
  xml_write_field_value(request_type, "export_ship_layout");
  // Ends the first request, so that the next type opens a request of its own under the same root.
  xml_close_element(request);
  xml_write_field_value(request_type, "export_log_layout");
  xml_close_element(requests);
  xml_finish_output();
  ipc_send_end_of_message(link, ipc_server_fate::carries_on);
}

void tell_no_connection(const layout_server_address& server) {
  std::string text = translate("According to Ruvo' TCP/IP setting, with ");
  if (!server.address.empty()) text += translate(" address ") + server.address + translate(" and ");
  text += translate("port number ") + std::to_string(server.port);
  Y_messagebox(translate("No connection could be established with a server"), text, message_icon::exclamation);
}

/// The remote planes take the IDs of the local planes with their GUIDs, and the others new IDs above every one; then
/// their contour vertices name planes by those IDs.
void reconcile(FV_plane_list& remote, std::size_t first_new) {
  // Only the planes appended by this fetch are treated; those before `first_new` already have
  // their IDs.
  const auto fetched = std::span(remote).subspan(first_new);
  // All the fetched IDs are registered before the next loop gives out new ones.
  for (const auto& plane : fetched) FV_register_plane_ID(*plane);
  for (const auto& plane : fetched) {
    // A plane without a GUID cannot be matched and is treated as new.
    const FV_physical_plane_class* local =
        GUID_is_null(plane->GUID) ? nullptr
                                  : FV_find_physical_plane_by_GUID(FV_physical_plane_list, plane->GUID, false);
    if (local)
      plane->ID = local->ID;
    else
      FV_assign_new_ID(*plane);
  }
  // A separate pass, since the IDs must be final first: if a remote plane with ID 4 takes its
  // local twin's ID 9, vertices that name it by GUID must get 9.
  for (const auto& plane : fetched) resolve_contour_vertex_GUIDs(*plane, remote);
}

}  // namespace

owned_change_log decoded_log(const std::string& base64) {
  owned_change_log log = new_change_log();
  const std::u16string text = utf16_text(xml_base64_decode(base64));
  // A log that cannot be read is reported on the console only; the caller still gets a log object,
  // and the planes remain usable.
  if (tessovex_read_XML_data(log.get(), text.c_str()) != TESSOVEX_SUCCESS)
    console_writeln(translate("The change log of the remote system could not be read."));
  return log;
}

remote_reply read_remote_reply(ipc_connection_info_type& link) {
  xmlvelden_schema& layout = layout_XML_dictionary();
  reply_reading reading;
  xmlvelden_schema replies = reply_dictionary(layout);
  // Declared after `replies`, so it is destroyed first and unlinks the layout dictionary while the
  // reply fields still exist.
  const layout_root_link linked(layout, replies[2]);
  std::int32_t version = 0;
  const bool read = lees_xml_uit_connection(link, replies, version, reply_callbacks(reading));
  // A single report from the reader is enough to reject the reply, even if reading went on to the
  // end.
  reading.whole = read && reading.reports == 0;
  // Moves out only the remote_reply part; the working pointers to the current plane and vertex
  // stay behind.
  return std::move(static_cast<remote_reply&>(reading));
}

layout_server_address layout_server() {
  if (chosen_server()) return *chosen_server();
  layout_server_address server;
  server.address = read_user_text(user_section::General, "xmlclientipaddress").value_or("");
  // A missing or empty setting leaves the port at the default of layout_server_address.
  if (const auto port = read_user_text(user_section::General, "xmlclientport"); port && !port->empty())
    server.port = text_to_integer(*port);
  return server;
}

void set_layout_server_address(layout_server_address server) { chosen_server() = std::move(server); }

void forget_layout_server_address() { chosen_server().reset(); }

remote_fetch_result fetch_remote_subdivision(remote_subdivision& into) {
  const layout_server_address server = layout_server();
  ipc_connection_info_type link;
  ipc_init_connection(link, ipc_connection_type::tcpip);
  link.tcp_address = server.address;
  link.tcp_host_name = server.address;
  link.tcp_port = server.port;
  link.synchronisatie = ipc_connection_synchronisatie_type::textflow;
  link.reconnect = false;
  // A fixed point in time, set before connecting, so connecting and waiting for the reply share
  // the 120 seconds.
  link.tcp_deadline = std::chrono::steady_clock::now() + remote_patience;
  // The port range is tested first, so no connection is tried with a number that TCP cannot have.
  if (server.port < 0 || server.port > 65535 || !ipc_connect(link)) {
    tell_no_connection(server);
    return remote_fetch_result::no_connection;
  }
  send_request(link);

  remote_reply reading = read_remote_reply(link);
  ipc_close(link);
  // Nothing has been written to `into` yet, so a rejected reply leaves the caller's data as it
  // was.
  if (!reading.whole) {
    console_writeln(translate("The reply of the remote system was incomplete or malformed; nothing of it is used."));
    return remote_fetch_result::malformed_reply;
  }
  if (!reading.base64.empty()) into.change_log = decoded_log(reading.base64);
  // Planes are appended, not replaced: with 20 already held and 5 fetched, reconcile treats
  // indices 20 to 24.
  const std::size_t first_new = into.planes.size();
  for (auto& plane : reading.planes) into.planes.push_back(std::move(plane));
  reconcile(into.planes, first_new);
  into.removed_planes.insert(into.removed_planes.end(), reading.removed.begin(), reading.removed.end());
  return remote_fetch_result::fetched;
}

}  // namespace sombrelk
