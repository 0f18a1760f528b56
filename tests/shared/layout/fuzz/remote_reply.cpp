// Reads any bytes as the reply of a remote system, in lines and as a text flow, and decodes its change log.

#include <cstdint>
#include <cstdlib>

#include "comm/connection/connection.hpp"
#include "layout/exchange/detail/layout_fields.hpp"
#include "layout/exchange/detail/plane_lists.hpp"
#include "layout/exchange/detail/remote_reply.hpp"
#include "layout/exchange/layout_xml.hpp"
#include "tessovex/tessovex.h"
#include "tests/support/files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  using enum ipc_connection_synchronisatie_type;
  static const temporary_folder folder;
  make_file(folder / "reply", {reinterpret_cast<const char*>(data), size});
  for (const auto framing : {crlf_lines, textflow}) {
    ipc_connection_info_type link;
    ipc_init_connection(link, ipc_connection_type::file_pair);
    link.input_file_name = folder / "reply";
    link.synchronisatie = framing;
    if (!ipc_open_server(link)) std::abort();
    remote_reply reply = read_remote_reply(link);
    // The layout dictionary is left as the writer needs it.
    if (layout_XML_dictionary()[layout_field::ship_design].parent) std::abort();
    for (const auto& plane : reply.planes) resolve_contour_vertex_GUIDs(*plane, reply.planes);
    if (!reply.base64.empty()) {
      const owned_change_log log = decoded_log(reply.base64);
      for (std::int32_t i = 0; i < tessovex_get_entry_count(log.get()); ++i)
        if (!tessovex_get_entry(log.get(), i)) std::abort();
    }
  }
  return 0;
}
