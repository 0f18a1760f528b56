// Any text is refused or read, and what was read can be written and read again.

#include "tessovex/xml/log_xml.hpp"

#include <cstdlib>

using namespace tessovex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const XercesPlatformGuard stay_initialised;
  std::u16string written;
  try {
    XercesDomBuilder document(utf8_to_utf16({reinterpret_cast<const char*>(data), size}));
    written = tessovex_build_xml(tessovex_entries_from_dom(document));
  } catch (const XercesDomBuilderException&) {
    return 0;
  }
  XercesDomBuilder again(written);
  if (tessovex_build_xml(tessovex_entries_from_dom(again)) != written) std::abort();
  return 0;
}
