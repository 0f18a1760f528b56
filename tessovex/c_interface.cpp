/*
 * Wraps a list of log entries in C functions that take an opaque handle. Entries come in by deep
 * copy or by parsing XML from a file or from UTF-16 text. They go out as borrowed pointers, as
 * copies that the caller owns, or as XML built from the whole list. Work on entries that may throw
 * runs inside guarded, which turns an exception into a printed line and TESSOVEX_FAILURE. A handle
 * lives from tessovex_init to tessovex_delete.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

#include "tessovex/support/console.hpp"
#include "tessovex/support/files.hpp"
#include "tessovex/support/text.hpp"
#include "tessovex/tessovex.h"
#include "tessovex/xml/log_xml.hpp"

using namespace tessovex;

struct tessovex_codec {
  entry_list entries;
};

namespace {

/// Nothing may be thrown across the interface.
template <class Action>
int32_t guarded(const char* function, Action action) {
  try {
    return action();
  } catch (const XercesDomBuilderException& error) {
    print("%s: Parsing failed with error : '%s'\n", function, error.what());
  } catch (const std::exception& error) {
    print("%s: %s\n", function, error.what());
  } catch (...) {
    print("%s: Unknown error\n", function);
  }
  return TESSOVEX_FAILURE;
}

int32_t append_entries(tessovex_codec_handle handle, XercesDomBuilder document) {
  if (!handle) return TESSOVEX_FAILURE;
  // The document is read into a list of its own first, so a throw while reading leaves the
  // handle's entries as they were.
  entry_list read = tessovex_entries_from_dom(document);
  handle->entries.insert(handle->entries.end(), std::move_iterator(read.begin()), std::move_iterator(read.end()));
  return TESSOVEX_SUCCESS;
}

}  // namespace

tessovex_codec_handle tessovex_init(void) {
  try {
    return new tessovex_codec;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void tessovex_delete(tessovex_codec_handle handle) { delete handle; }

int32_t tessovex_get_entry_count(tessovex_codec_handle handle) {
  return handle ? static_cast<int32_t>(handle->entries.size()) : 0;
}

// The count is 0 for a null handle, so the range check also keeps a null handle from being
// dereferenced. The codec still owns the entry it gives out.
const log_entry_t* tessovex_get_entry(tessovex_codec_handle handle, int32_t index) {
  return index >= 0 && index < tessovex_get_entry_count(handle) ? &*handle->entries[index] : nullptr;
}

int32_t tessovex_add_entry(tessovex_codec_handle handle, const log_entry_t* entry) {
  if (!handle || !entry || !is_whole(*entry)) return TESSOVEX_FAILURE;
  return guarded(__func__, [&] {
    handle->entries.push_back(deep_copy(*entry));
    return TESSOVEX_SUCCESS;
  });
}

int32_t tessovex_copy_entry(tessovex_codec_handle handle, int32_t index, log_entry_t* target) {
  if (!target) return TESSOVEX_FAILURE;
  // Cleared before the lookup, so a failed call leaves zeros and not stale pointers. What the
  // target held before is overwritten, not freed.
  std::memset(target, 0, sizeof *target);
  const log_entry_t* entry = tessovex_get_entry(handle, index);
  if (!entry) return TESSOVEX_FAILURE;
  return guarded(__func__, [&] {
    *target = deep_copy(*entry).release();
    return TESSOVEX_SUCCESS;
  });
}

// Releases what the record holds but not the record itself, which is the caller's own storage.
void tessovex_free_entry(log_entry_t* entry) {
  if (entry) free_entry(*entry);
}

int32_t tessovex_read_XML_file(tessovex_codec_handle handle, const char* path) {
  if (!path) return TESSOVEX_FAILURE;
  return guarded(__func__, [&] { return append_entries(handle, XercesDomBuilder(xml_file{path})); });
}

int32_t tessovex_read_XML_data(tessovex_codec_handle handle, const char16_t* text) {
  if (!text) return TESSOVEX_FAILURE;
  return guarded(__func__, [&] { return append_entries(handle, XercesDomBuilder(text)); });
}

// The size counts char16_t units with the terminator. XML of 99 units needs 100: a size of 99
// leaves the buffer untouched and returns 100.
int32_t tessovex_write_XML_data(tessovex_codec_handle handle, int32_t size, char16_t* buffer) {
  if (!handle || !buffer) return TESSOVEX_FAILURE;
  // The name is captured because __func__ inside the lambda would name the lambda's own operator.
  return guarded(__func__, [&, function = __func__]() -> int32_t {
    const std::u16string xml = tessovex_build_xml(handle->entries);
    // One unit is still to be added for the terminator, so a length equal to the int32_t maximum
    // would already overflow.
    if (xml.size() >= std::numeric_limits<int32_t>::max()) throw std::length_error("The XML is too large for a buffer");
    const auto needed = static_cast<int32_t>(xml.size() + 1);
    if (size < needed) {
      print("%s: Warning - Passed buffer size is smaller than the size of the XML.\n", function);
      return needed;
    }
    std::copy_n(xml.c_str(), needed, buffer);
    return TESSOVEX_SUCCESS;
  });
}

int32_t tessovex_write_XML_file(tessovex_codec_handle handle, const char* path) {
  if (!handle || !path) return TESSOVEX_FAILURE;
  return guarded(__func__, [&] {
    const std::string bytes = with_crlf(utf16_to_utf8(tessovex_build_xml(handle->entries)));
    // Tells the handler how far the work got. A failing publish also counts as "writing".
    const char* stage = "opening";
    try {
      replacement_file file(path);
      stage = "writing";
      file.write(bytes);
      file.publish();
      return TESSOVEX_SUCCESS;
    } catch (const std::system_error&) {
      print("%s: Error %s '%s'\n", "tessovex::write", stage, path);
      return TESSOVEX_FAILURE;
    }
  });
}
