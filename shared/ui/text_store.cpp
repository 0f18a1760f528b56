/*
 * Appends text to the last block of a store and reads it back as one continuous run of bytes. An
 * append goes whole into one block, so a block may end with unused room, and reading relies on
 * each block's `used` count rather than its size.
 */
#include "ui/text_store.hpp"

#include <algorithm>
#include <cstring>

#include "compat/errors.hpp"

namespace sombrelk {

void Y_text_store_reserve(Y_text_store& store, std::size_t n, int page_count) {
  require(n <= largest_text_append, "An append larger than a block of the text store");
  // Comparing with the append limit keeps the last ten bytes of a block unused.
  if (store.blocks.empty() || store.blocks.back().used + n > largest_text_append) {
    require(store.blocks.size() < maximum_text_blocks, "The text store has no more blocks");
    store.blocks.push_back({std::unique_ptr<char[]>(new char[text_block_size]), 0});
  }
  if (store.page_index.empty()) store.page_index.assign(page_index_step + 1, 0);
  const auto highest = static_cast<std::int64_t>(store.page_index.size()) - 1;
  // The index starts with entries 0 to 500; a page count of 491 is the first to add another 500.
  if (page_count > highest - 10) store.page_index.resize(store.page_index.size() + page_index_step, 0);
}

void Y_text_store_append(Y_text_store& store, std::string_view bytes, int page_count) {
  Y_text_store_reserve(store, bytes.size(), page_count);
  text_block& last = store.blocks.back();
  std::memcpy(last.bytes.get() + last.used, bytes.data(), bytes.size());
  last.used += bytes.size();
  store.total_length += bytes.size();
}

void Y_text_store_clear(Y_text_store& store) {
  store.blocks.clear();
  store.total_length = 0;
  store.header_start = 0;
  store.header_length = 0;
  store.body_start = 0;
}

void Y_text_store_for_each_byte(const Y_text_store& store, std::size_t start, std::size_t count,
                                const std::function<void(char)>& visit) {
  if (store.blocks.empty() || start >= store.total_length || count == 0) return;
  std::size_t position = 0;
  for (const auto& block : store.blocks) {
    if (position + block.used > start) {
      // With blocks of 100 and 50 bytes, start 90 and count 30 take 10 bytes from the first and 20
      // from the second.
      const std::size_t from = start > position ? start - position : 0;
      const std::size_t taken = std::min(block.used - from, count);
      for (std::size_t i = 0; i < taken; ++i) visit(block.bytes[from + i]);
      count -= taken;
      if (count == 0) return;
    }
    position += block.used;
  }
}

}  // namespace sombrelk
