#include "shipdata/requirements/version2_record.hpp"

#include "compat/records/codec.hpp"

namespace sombrelk {
namespace {

constexpr std::uint8_t maxkg_table_kind = 24;
constexpr std::size_t variant_size = binarySize<v2_maxkg_table>;

}  // namespace

bool stabiliteitseis_v2_type::is_maxkg_table() const { return head.stabiliteitseis == maxkg_table_kind; }

void stabiliteitseis_v2_type::encode(ByteSink& sink) const {
  encodeValue(head, sink);
  if (is_maxkg_table())
    encode_variant<variant_size>(sink, table);
  else
    encode_variant<variant_size>(sink, criterion);
}

void stabiliteitseis_v2_type::decode(ByteSlice& bytes) {
  decodeValue(head, bytes);
  if (is_maxkg_table())
    decode_variant<variant_size>(bytes, table);
  else
    decode_variant<variant_size>(bytes, criterion);
}

}  // namespace sombrelk
