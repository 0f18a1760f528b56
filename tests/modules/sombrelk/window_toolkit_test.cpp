/*
 * Starts the server and searches its memory map in /proc for Qt; an empty map fails first, since
 * it would prove nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/modules/sombrelk/server_client.hpp"

namespace sombrelk {
namespace {

TEST(WindowToolkit, TheServerNeitherLinksNorLoadsIt) {
  const running_server server;
  std::ifstream maps("/proc/" + std::to_string(server.id()) + "/maps");
  std::stringstream text;
  text << maps.rdbuf();
  ASSERT_FALSE(text.str().empty());
  EXPECT_EQ(text.str().find("libQt"), std::string::npos);
}

}  // namespace
}  // namespace sombrelk
