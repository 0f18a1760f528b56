/*
 * Encodes and decodes a compound file of 5000 streams on a thread with a small stack, to show that
 * the depth of calls does not grow with the number of streams.
 */
#include <pthread.h>

#include "tessovex/storage/compound_file.hpp"
#include "tessovex/support/text.hpp"
#include "tests/tessovex/log_fixtures.hpp"

namespace tessovex {
namespace {

TEST(CompoundFile, ThousandsOfStreamsNeedNoLargeStackFromTheCaller) {
  const auto round_trip = [](void*) -> void* {
    storage root;
    for (int i = 0; i < 5000; ++i)
      root.elements[utf8_to_utf16(std::to_string(i))] = {std::make_shared<stream_contents>("x")};
    EXPECT_EQ(decode_compound_file(encode_compound_file(root)).elements.size(), 5000u);
    return nullptr;
  };
  pthread_attr_t small_stack;
  pthread_attr_init(&small_stack);
  // This leaves about 52 bytes per stream, too little for one nested call each.
  pthread_attr_setstacksize(&small_stack, 256 * 1024);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &small_stack, round_trip, nullptr), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&small_stack);
}

}  // namespace
}  // namespace tessovex
