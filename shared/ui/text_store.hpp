#pragma once

// A large store of text that only grows at its end, in blocks of 4 MiB that never move, with the end of each page
// kept beside it. A print job keeps its text outputs in three of them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace sombrelk {

inline constexpr std::size_t text_block_size = 4 * 1024 * 1024;
inline constexpr std::size_t largest_text_append = text_block_size - 10;  ///< one append fits in one block
inline constexpr std::size_t maximum_text_blocks = 250;
inline constexpr std::size_t page_index_step = 500;

struct text_block {
  std::unique_ptr<char[]> bytes;  ///< not cleared
  std::size_t used = 0;
};

struct Y_text_store {
  std::vector<text_block> blocks;
  std::size_t total_length = 0;
  std::size_t header_start = 0;  ///< of the RTF stream
  std::size_t header_length = 0;
  std::size_t body_start = 0;
  std::vector<std::size_t> page_index;  ///< for each page n, the total length at its end; from 0
};

/// Makes room for an append of `n` bytes in the last block, starting a new block when it lacks room, and grows the
/// page index so that it has room beyond `page_count`. More than `largest_text_append` bytes, or a 251st block, is a
/// program error.
void Y_text_store_reserve(Y_text_store& store, std::size_t n, int page_count);
/// Reserves and writes.
void Y_text_store_append(Y_text_store& store, std::string_view bytes, int page_count);
/// Drops the text and the offsets; the page index stays.
void Y_text_store_clear(Y_text_store& store);
/// Hands `count` bytes from `start` on to `visit`, in order; nothing unless `start` lies within the text.
void Y_text_store_for_each_byte(const Y_text_store& store, std::size_t start, std::size_t count,
                                const std::function<void(char)>& visit);

}  // namespace sombrelk
