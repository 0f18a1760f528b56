/*
 * Stores and reads one record of version 2: a head, then either a table or a criterion. The head
 * has to be read first, since its kind decides how the bytes after it are understood.
 */
#include "shipdata/requirements/detail/version2_record.hpp"

#include "compat/files/elements.hpp"

namespace sombrelk {
namespace {

// This is the number in the old files; the conversion turns it into 26.
constexpr std::uint8_t maxkg_table_kind = 24;
// The table is the larger part, 2285 bytes against 532, so a criterion is followed by 1753 bytes
// of filling.
constexpr std::size_t variant_size = binarySize<v2_maxkg_table>;

}  // namespace

bool stabiliteitseis_v2_type::is_maxkg_table() const { return head.stabiliteitseis == maxkg_table_kind; }

void encode_v2_requirement(const stabiliteitseis_v2_type& record, ByteSink& sink) {
  encodeValue(record.head, sink);
  if (record.is_maxkg_table())
    encode_variant<variant_size>(sink, record.table);
  else
    encode_variant<variant_size>(sink, record.criterion);
}

void decode_v2_requirement(stabiliteitseis_v2_type& record, ByteSlice& bytes) {
  decodeValue(record.head, bytes);
  if (record.is_maxkg_table())
    decode_variant<variant_size>(bytes, record.table);
  else
    decode_variant<variant_size>(bytes, record.criterion);
}

void write_v2_requirement_to_file(const stabiliteitseis_v2_type& record, file_stream& file) {
  writeElement(file, record);
}

void read_v2_requirement_from_file(stabiliteitseis_v2_type& record, file_stream& file) { readElement(file, record); }

}  // namespace sombrelk
