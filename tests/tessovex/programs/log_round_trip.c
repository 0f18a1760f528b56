// log_round_trip FILE: sends an entry through XML text and through FILE, in plain C. Prints what went wrong.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tessovex/tessovex.h"

// Prints the failed condition and ends the program with status 1. Unlike assert, it stays active
// when NDEBUG is defined.
#define CHECK(condition) ((condition) ? (void)0 : (printf("line %d: %s\n", __LINE__, #condition), exit(1)))

// Stops at the first difference or at the end of a, so the last comparison is true only if both
// texts end there: "ab" against "abc" compares 0 with c. Neither pointer may be null.
static int same_text(const char16_t* a, const char16_t* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

// The first entry is the received one. Its counts are compared with the fixed numbers of the entry
// in main before the arrays are read, so changing that entry means changing them here too.
static void check_same(const log_entry_t* a, const log_entry_t* b) {
  CHECK(memcmp(&a->id, &b->id, sizeof a->id) == 0 && memcmp(&a->app_id, &b->app_id, sizeof a->app_id) == 0);
  CHECK(same_text(a->username, b->username) && same_text(a->organization, b->organization));
  CHECK(same_text(a->title, b->title) && same_text(a->text, b->text) && a->date == b->date);
  CHECK(a->part_count == 2 && memcmp(a->parts, b->parts, 2 * sizeof *a->parts) == 0);
  CHECK(a->attachment_count == 1 && a->attachments->type == b->attachments->type);
  CHECK(same_text(a->attachments->name, b->attachments->name));
  CHECK(a->attachments->byte_count == 256 && memcmp(a->attachments->bytes, b->attachments->bytes, 256) == 0);
}

int main(int argc, char** argv) {
  CHECK(argc == 2);
  uint8_t bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = (uint8_t)i;
  tessovex_guid parts[] = {{1, 2, 3, {4}}, {0xFFFFFFFF, 0xFFFF, 0, {0, 0, 0, 0, 0, 0, 0, 0xFE}}};
  log_attachment_t attachment = {.type = INT32_MIN, .byte_count = 256, .name = u"<all>.bin", .bytes = bytes};
  // The values are the hard ones for XML: markup characters, outer spaces, a CR LF that a parser
  // would turn into LF, a control character and half a surrogate pair. All must come back
  // unchanged.
  const log_entry_t entry = {.id = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}},
                             .username = u"Ren\u00E9",
                             .organization = u" two\r\nlines\t",
                             .title = u"&<> \U0001F6A2 ]]>",
                             .app_id = {7},
                             .date = INT64_MIN,
                             .text = u"\x01 \U0001F6A2 \xD800",
                             .part_count = 2,
                             .parts = parts,
                             .attachment_count = 1,
                             .attachments = &attachment};

  tessovex_codec_handle sender = tessovex_init(), receiver = tessovex_init();
  // These calls answer -1 for success.
  CHECK(tessovex_add_entry(sender, &entry) == -1);

  char16_t text[2000];
  // Reading adds to what a handle already holds, so the receiver ends with two entries, the first
  // from the text and the second from the file.
  CHECK(tessovex_write_XML_data(sender, 2000, text) == -1 && tessovex_read_XML_data(receiver, text) == -1);
  CHECK(tessovex_write_XML_file(sender, argv[1]) == -1 && tessovex_read_XML_file(receiver, argv[1]) == -1);
  tessovex_delete(sender);
  CHECK(tessovex_get_entry_count(receiver) == 2);
  check_same(tessovex_get_entry(receiver, 0), &entry);

  // The copy is compared after its handle is gone, which shows that it owns its memory. It
  // therefore has to be freed separately.
  log_entry_t copy;
  CHECK(tessovex_copy_entry(receiver, 1, &copy) == -1);
  tessovex_delete(receiver);
  check_same(&copy, &entry);
  tessovex_free_entry(&copy);
  return 0;
}
