// How the real server speaks HTTP.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <list>
#include <map>
#include <sstream>
#include <thread>

#include "tests/modules/sombrelk/server_client.hpp"
#include "tests/support/files.hpp"

namespace sombrelk {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// The address sanitizer has memory of its own, and keeps what is freed for a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memory_is_measured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The nested #if spares compilers without __has_feature from parsing a call that they do not know.
constexpr bool memory_is_measured = false;
#else
constexpr bool memory_is_measured = true;
#endif
#else
constexpr bool memory_is_measured = true;
#endif

// The reply to an empty body, as too_many is to "501". The tests tell by them which body the
// server read; both come with HTTP status 200.
const std::string no_count = "100 # Error reading number of boxes (line 0).";
const std::string too_many = "300 # Maximum number of boxes is exceeded. Maximum number is 500.";

class Http : public testing::Test {
 protected:
  // Declared before the client, which needs its port.
  running_server server;
  http_client client{server.port};
};

TEST_F(Http, AnswersPipelinedRequestsOfAnyMethodAndPathInOrder) {
  client.send(
      "GET /any/path?x=1 HTTP/1.1\r\n\r\n"
      "HEAD / HTTP/1.1\r\n\r\n"
      "BREW /pot HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n5\r\n2;note\r\n01\r\n0\r\n\r\n"
      "PUT / HTTP/1.1\r\nContent-Length: 3\r\nConnection: close\r\n\r\n501");
  const auto first = client.receive();
  EXPECT_EQ(first.body, no_count);
  EXPECT_THAT(first.header, HasSubstr("Content-Type: text/plain; charset=UTF-8\r\n"));
  // Reads the header alone: a reply to HEAD announces the length of a body that does not follow.
  EXPECT_EQ(client.receive_header().header, first.header);
  // The chunks "5" and "01" join to "501", and the note after the semicolon is ignored.
  EXPECT_EQ(client.receive().body, too_many);
  EXPECT_EQ(client.receive().body, too_many);
  EXPECT_EQ(client.receive().status, 0);
}

TEST_F(Http, PassesOverALineEndThatFollowsABody) {
  // A line end left over from one turn stands before the next turn's request, so the last turn,
  // which adds none, still tests the "\n" before it.
  for (const char* line_end : {"\r\n", "\n", ""}) {
    client.send(post_request("501") + line_end);
    EXPECT_EQ(client.receive().body, too_many);
  }
}

TEST_F(Http, KeepsAnOldClientOnlyIfItAsks) {
  client.send("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\nGET / HTTP/1.0\r\n\r\n");
  EXPECT_THAT(client.receive().header, testing::AllOf(StartsWith("HTTP/1.0 200"), HasSubstr("keep-alive")));
  EXPECT_EQ(client.receive().body, no_count);
  EXPECT_EQ(client.receive().status, 0);
}

TEST_F(Http, InvitesTheBodyOfAClientThatExpectsIt) {
  client.send("POST / HTTP/1.1\r\nExpect: 100-Continue\r\nContent-Length: 3\r\n\r\n");
  EXPECT_EQ(client.receive_header().status, 100);
  client.send("501");
  EXPECT_EQ(client.receive().body, too_many);
}

TEST_F(Http, RefusesWhatIsMalformedOrTooLargeAndCarriesOn) {
  // Exactly 2 MiB, the most that is accepted. It is 200000 in hexadecimal, the chunk size used
  // below, where one more byte brings the 413.
  const std::string largest_body(2 << 20, 'x');
  const std::string chunked = "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::pair<std::string, int> cases[] = {
      {"nonsense\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", 400},
      {"GET / HTTP/1.1\r\nPadding: " + std::string(200'000, 'x') + "\r\n\r\n", 400},
      {chunked + "zz\r\n", 400},
      {chunked + "0\r\nPadding: " + std::string(70'000, 'x') + "\r\n\r\n", 400},
      {post_request(largest_body + 'x'), 413},
      {"POST / HTTP/1.1\r\nContent-Length: 3000000\r\n\r\nsome of it", 413},
      {"POST / HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 99999999999\r\n\r\n", 413},
      {chunked + "200000\r\n" + largest_body + "\r\n1\r\nx\r\n0\r\n\r\n", 413},
  };
  for (const auto& [request, status] : cases) {
    http_client rude(server.port);
    rude.send(request);
    EXPECT_EQ(rude.receive().status, status) << request.substr(0, 60);
    // After a refusal the connection closes, as the rest of its bytes cannot be told apart from a
    // new request.
    EXPECT_EQ(rude.receive().status, 0);
  }
  // This client connected before the rude ones and is still served.
  EXPECT_EQ(client.post(largest_body).body, no_count);
}

TEST_F(Http, ListensOnOneAddressOnly) { EXPECT_ANY_THROW(http_client(server.port, "127.0.0.2")); }

/// In clock ticks, of which a second has a hundred.
long processor_time(const running_server& server) {
  std::istringstream fields(contents_of(fmt::format("/proc/{}/stat", server.id())));
  std::string skipped;
  // Skips 13 fields, as user and system time are the 14th and 15th. This holds while the program's
  // name, the second field, has no space.
  for (int field = 1; field < 14; ++field) fields >> skipped;
  long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

TEST(HttpWithFewDescriptors, WaitsQuietlyUntilOneIsFree) {
  // The last "sh" becomes $0, and the server's command follows as "$@". With exec the server keeps
  // the shell's process id, so server.id() is the server's own.
  running_server server({}, {"sh", "-c", "ulimit -n 24 && exec \"$@\"", "sh"});
  http_client(server.port).post("");  // the sanitizer needs descriptors to check the first hang-up that it sees
  http_client early(server.port);
  EXPECT_EQ(early.post("").body, no_count);
  std::list<http_client> crowd;
  // More than the 24 descriptors allow. The kernel completes these connections although the server
  // cannot accept them all yet.
  for (int i = 0; i < 40; ++i) crowd.emplace_back(server.port);
  http_client late(server.port);

  const auto before = processor_time(server);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // Ten ticks are 100 ms; a loop that kept retrying would use about 50 ticks in this half second.
  EXPECT_LT(processor_time(server) - before, 10);
  EXPECT_EQ(early.post("").body, no_count);
  crowd.clear();
  EXPECT_EQ(late.post("").body, no_count);
}

TEST(HttpUnderLoad, ClientsThatHoldLargeBodiesKeepWithinTheBoundAndHoldNobodyUp) {
  constexpr int crowd_size = 1000;
  constexpr std::size_t body_size = std::size_t{2} << 20;
  // 148,072 kB, whereas the bodies of the whole crowd would take about 2 GB.
  constexpr long bound_in_kilobytes = 17'000 + (128 << 10);  // as the README says
  const std::string barge = "1\n-5 5 0 5 0 20\n500000 0 3 10";
  running_server server;
  const std::string answer = http_client(server.port).post(barge).body;
  ASSERT_THAT(answer, StartsWith("0 # Succes."));

  std::list<http_client> crowd;
  for (int i = 0; i < crowd_size; ++i)
    crowd.emplace_back(server.port).send(fmt::format("POST / HTTP/1.1\r\nContent-Length: {}\r\n\r\n", body_size));
  // Without its last byte each request stays unfinished, so the server has to hold or refuse the
  // bodies all at once.
  const std::string all_but_the_last_byte(body_size - 1, '1');
  for (http_client& client : crowd) client.send(all_but_the_last_byte);

  for (int probe = 0; probe < 3; ++probe) EXPECT_EQ(http_client(server.port).post(barge).body, answer);
  if (memory_is_measured) {
    EXPECT_LT(server.status_number("VmRSS"), bound_in_kilobytes);
  }

  std::map<int, int> statuses;
  for (http_client& client : crowd) {
    client.send("\n");
    ++statuses[client.receive().status];
  }
  EXPECT_GT(statuses[200], 0);
  EXPECT_GT(statuses[503], 0);
  // A client dropped without a reply would count under status 0 and break this sum.
  EXPECT_EQ(statuses[200] + statuses[503], crowd_size);
}

}  // namespace
}  // namespace sombrelk
