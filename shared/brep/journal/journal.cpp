/*
 * Keeps the calling thread's journal and converts its records to and from a stored form of fixed
 * size. Both conversions handle a common head first, then a tail that holds either a name or nine
 * numbers, depending on the opcode.
 */
#include "brep/journal/detail/journal.hpp"

#include <utility>

#include "brep/euler/detail/lines.hpp"
#include "compat/files/elements.hpp"

namespace sombrelk {
namespace {

// A borrowed pointer: the journal must outlive its installation.
constinit thread_local undo_journal* installed_journal = nullptr;

// Nine numbers of four bytes; a name has to fit in the same space.
constexpr size_t variant_size = 36;
using stored_name = LongString<longest_line_name>;

bool stores_name(journal_opcode opcode) {
  return opcode == journal_opcode::make_line || opcode == journal_opcode::restore_attributes;
}

}  // namespace

void kind_tagged_record_type::encode(ByteSink& sink) const {
  const int32_t narrow_a3 = std::in_range<int32_t>(a3) ? static_cast<int32_t>(a3) : 0;
  encode_variant<stored_size - variant_size>(sink, StoredLink(), opcode, a1, a2, point, narrow_a3);
  if (stores_name(opcode))
    encode_variant<variant_size>(sink, stored_name(name));
  else
    encode_variant<variant_size>(sink, b1, b2, b3, b4, b5, b6, b7, b8, b9);
}

void kind_tagged_record_type::decode(ByteSlice& bytes) {
  // Read to get past its bytes, then discarded.
  StoredLink older;
  int32_t narrow_a3 = 0;
  decode_variant<stored_size - variant_size>(bytes, older, opcode, a1, a2, point, narrow_a3);
  a3 = narrow_a3;
  // The opcode must have been read by now. Fields of the other kind of tail keep their values, so
  // decode into a fresh record.
  if (stores_name(opcode)) {
    stored_name stored;
    decode_variant<variant_size>(bytes, stored);
    name = stored;
  } else {
    decode_variant<variant_size>(bytes, b1, b2, b3, b4, b5, b6, b7, b8, b9);
  }
}

void install_journal(undo_journal* journal) { installed_journal = journal; }

bool journal_active() { return installed_journal != nullptr; }

void journal_append(kind_tagged_record_type record) {
  if (!installed_journal) return;
  // The stored form would lose this name anyway.
  if (!stores_name(record.opcode)) record.name.clear();
  installed_journal->push_back(std::move(record));
}

void write_journal_record(file_stream& file, const kind_tagged_record_type& record) { writeElement(file, record); }

void read_journal_record(file_stream& file, kind_tagged_record_type& record) { readElement(file, record); }

}  // namespace sombrelk
