#pragma once

// A file of tagged items: a `file_header_type`, the items, and a table of 32-bit positions that gives the start of each
// item and the end of the last. An item is a code, a version and a body.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_header.hpp"
#include "compat/records/codec.hpp"

namespace sombrelk {

struct item_tag {
  std::int32_t code = 0;
  std::int32_t version = 1;
  STORED(code, version)
};

struct tagged_item {
  item_tag tag;
  std::string_view body;
};

struct tagged_file {
  file_header_type header;
  std::vector<tagged_item> items;
};

/// The bodies look into `bytes`. Throws `recoverable_error` unless the table lies within the file and the items lie in
/// their order between header and table. Whether the header is of the right kind is for the caller to judge.
tagged_file split_tagged_file(std::string_view bytes);

class tagged_file_writer {
 public:
  /// The writer fills in the item count and the table position.
  explicit tagged_file_writer(const file_header_type& header) : header_(header) {}

  /// Begins an item, and gives the sink that takes its body.
  ByteSink& begin_item(std::int32_t code);

  /// An item whose body is these values, packed.
  template <class... Values>
  void add(std::int32_t code, const Values&... values) {
    ByteSink& body = begin_item(code);
    (encodeValue(values, body), ...);
  }

  /// The whole file. Throws `recoverable_error` when it is too large for its table.
  std::string contents() const;

 private:
  std::size_t position() const { return binarySize<file_header_type> + items_.size(); }

  file_header_type header_;
  ByteSink items_;
  std::vector<std::uint32_t> starts_;
};

}  // namespace sombrelk
