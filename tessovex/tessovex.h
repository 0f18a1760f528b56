#pragma once

/// The C interface of the log exchange library: lists of log entries, to and from XML.
///
/// A truth value is -1 for success and 0 for failure. Texts are zero-terminated UTF-16, file paths are UTF-8. A null
/// handle is accepted everywhere. A handle is for one thread at a time; different handles are independent. The reason
/// for a failure is printed on standard output.

#include <stdint.h>
#include <uchar.h>

#define TESSOVEX_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

enum { TESSOVEX_SUCCESS = -1, TESSOVEX_FAILURE = 0 };

/// {12345678-9ABC-DEF0-0123-456789ABCDEF} is 0x12345678, 0x9ABC, 0xDEF0 and the bytes 01 23 45 67 89 AB CD EF.
typedef struct tessovex_guid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} tessovex_guid;

typedef struct log_attachment_t {
  int32_t type;  ///< carried, not interpreted
  uint32_t byte_count;
  char16_t* name;  ///< may be null
  uint8_t* bytes;
} log_attachment_t;

/// One change to a design. In an entry that the library made, every text and array is a block of the C heap.
typedef struct log_entry_t {
  tessovex_guid id;
  char16_t* username;      ///< who made the change; may be null
  char16_t* organization;  ///< may be null
  char16_t* title;         ///< may be null
  tessovex_guid app_id;    ///< the application that made the change
  int64_t date;            ///< carried, not interpreted
  char16_t* text;          ///< the description; may be null
  uint32_t part_count;
  tessovex_guid* parts;  ///< the parts of the design that the change concerns
  uint32_t attachment_count;
  log_attachment_t* attachments;
} log_entry_t;

/// A list of entries in the order of their arrival. It only grows, and an id may occur in it several times.
typedef struct tessovex_codec* tessovex_codec_handle;

/// A new empty list, or null when memory runs out.
TESSOVEX_API tessovex_codec_handle tessovex_init(void);

/// Releases the list with all its entries.
TESSOVEX_API void tessovex_delete(tessovex_codec_handle handle);

TESSOVEX_API int32_t tessovex_get_entry_count(tessovex_codec_handle handle);

/// Lends the entry at `index` (from 0) until the handle is deleted. Null outside the list.
TESSOVEX_API const log_entry_t* tessovex_get_entry(tessovex_codec_handle handle, int32_t index);

/// Appends a deep copy of `entry`, which stays the caller's.
TESSOVEX_API int32_t tessovex_add_entry(tessovex_codec_handle handle, const log_entry_t* entry);

/// Fills `target` with a deep copy, for the caller to pass to `tessovex_free_entry`; on failure, with zeros.
TESSOVEX_API int32_t tessovex_copy_entry(tessovex_codec_handle handle, int32_t index, log_entry_t* target);

/// Releases the texts and arrays of `entry`, but not the record itself.
TESSOVEX_API void tessovex_free_entry(log_entry_t* entry);

/// Appends all the entries of a local XML file (a path or a "file://" address), or none of them.
TESSOVEX_API int32_t tessovex_read_XML_file(tessovex_codec_handle handle, const char* path);

/// Appends all the entries of an XML text, or none of them.
TESSOVEX_API int32_t tessovex_read_XML_data(tessovex_codec_handle handle, const char16_t* text);

/// Puts the list as XML in a buffer of `size` units. If that is too small it stays untouched, and the result is the
/// size needed, terminator included.
TESSOVEX_API int32_t tessovex_write_XML_data(tessovex_codec_handle handle, int32_t size, char16_t* buffer);

/// Writes the list as XML in UTF-8 with CR LF line ends. After a failure the file is as it was.
TESSOVEX_API int32_t tessovex_write_XML_file(tessovex_codec_handle handle, const char* path);

#ifdef __cplusplus
}
#endif
