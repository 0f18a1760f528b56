/*
 * Checks how the text store splits appended text into blocks, reads it back across them and
 * enlarges its page index.
 */
#include "ui/text_store.hpp"

#include <gtest/gtest.h>

#include <string>

namespace sombrelk {
namespace {

std::string bytes_of(const Y_text_store& store, std::size_t start, std::size_t count) {
  std::string seen;
  Y_text_store_for_each_byte(store, start, count, [&](char c) { seen += c; });
  return seen;
}

TEST(TextStore, AnAppendThatDoesNotFitStartsANewBlock) {
  // Ten bytes start a new block where 14 are free but not where 20 are, so a fit takes some room
  // beyond the text.
  for (const auto& [used, blocks] : {std::pair{text_block_size - 14, 2u}, {text_block_size - 20, 1u}}) {
    Y_text_store store;
    Y_text_store_append(store, std::string(used, 'a'), 0);
    Y_text_store_append(store, "0123456789", 0);
    EXPECT_EQ(store.blocks.size(), blocks) << used;
    EXPECT_EQ(store.total_length, used + 10);
    EXPECT_EQ(bytes_of(store, used - 2, 6), "aa0123");
  }
}

TEST(TextStore, WalksTheBytesFromAPlaceAndThePageIndexGrowsInSteps) {
  Y_text_store store;
  Y_text_store_append(store, "page one.", 0);
  EXPECT_EQ(store.page_index.size(), 501u);
  // A count past the end just stops there.
  EXPECT_EQ(bytes_of(store, 5, 100), "one.");
  EXPECT_EQ(bytes_of(store, store.total_length, 5), "");
  Y_text_store_append(store, "more", 491);
  // Place 491 already enlarges the index, though 501 entries would reach it; clearing keeps the
  // size.
  EXPECT_EQ(store.page_index.size(), 1001u);
  Y_text_store_clear(store);
  EXPECT_EQ(store.total_length, 0u);
  EXPECT_EQ(store.page_index.size(), 1001u);
}

}  // namespace
}  // namespace sombrelk
