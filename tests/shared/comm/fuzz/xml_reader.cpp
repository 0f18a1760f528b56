// Reads any bytes as an XML file, in lines and as a text flow.

#include <cstdint>
#include <cstdlib>

#include "comm/connection/connection.hpp"
#include "tests/shared/comm/xml/ship_dictionary.hpp"
#include "tests/support/files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  using enum ipc_connection_synchronisatie_type;
  static const temporary_folder folder;
  make_file(folder / "input", {reinterpret_cast<const char*>(data), size});

  for (const auto framing : {crlf_lines, textflow}) {
    ipc_connection_info_type link;
    ipc_init_connection(link, ipc_connection_type::file_pair);
    link.input_file_name = folder / "input";
    link.synchronisatie = framing;
    auto fields = ship_dictionary();
    transcript heard;
    if (!ipc_open_server(link)) std::abort();
    lees_xml_uit_connection(link, fields, heard.version, heard.callbacks());
    for (const xmlveld_type& field : fields)
      if (field.is_open) std::abort();
  }
  return 0;
}
