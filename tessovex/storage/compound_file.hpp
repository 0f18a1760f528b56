#pragma once

// An OLE compound file as a value in memory, to and from its bytes by way of libgsf.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "tessovex/ole_stream.hpp"

namespace tessovex {

/// The order of names in a compound file: shorter ones first, then without regard to case.
struct element_order {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const;
};

/// 1 to 31 units without `/`, `\`, `:` or `!`. libgsf writes other names too, but other readers refuse them.
bool is_element_name(std::u16string_view name);

struct storage;

/// One of the two.
struct storage_element {
  std::shared_ptr<stream_contents> stream;
  std::shared_ptr<const storage> inner_storage;  ///< we make none, but keep those of other programs
};

struct storage {
  std::array<uint8_t, 16> class_id{};
  std::map<std::u16string, storage_element, element_order> elements;
};

/// All of the file, or a `storage_error`: at the least sign of damage, nothing is given.
storage decode_compound_file(std::string_view image);

/// Throws `storage_error`.
std::string encode_compound_file(const storage& root);

}  // namespace tessovex
