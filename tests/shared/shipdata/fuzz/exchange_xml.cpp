// Any text is read as a schema and as a tree without a program error, and what is written of that tree is well-formed.

#include <cstddef>
#include <cstdint>

#include "shipdata/exchange/xml.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace sombrelk;
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  std::string written;
  try {
    written = toXML(fromXML(document, readSchema(document)), {.writeTypes = true, .writeGUIDs = true});
  } catch (const recoverable_error&) {
    return 0;
  }
  readSchema(written);
  return 0;
}
