/*
 * Runs many clients against the server and compares or times what they receive. The first test
 * starts the server program and holds replies given under load against replies given one at a
 * time. The others run an http_server on a thread of the test process through echo_server, whose
 * patience sets how long a client may take, and a status of 0 there means that no reply came.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <csignal>
#include <thread>

#include "compat/errors.hpp"
#include "modules/sombrelk/http_server.hpp"
#include "tests/modules/sombrelk/server_client.hpp"

namespace sombrelk {
namespace {

using namespace std::chrono_literals;

// Eight requests and eight clients: client 3 posts requests 3 to 7, then 0 to 2, three times over,
// so different requests are under way at the same moment.
TEST(ConcurrentClients, GetTheRepliesThatTheyWouldGetAlone) {
  std::vector<std::string> requests{grid_request(0.01), "2\n0 1 0 1 0 1\nx", "1\n0 1 0 1 0 1\n5000 0 0 0"};
  for (int length = 10; length < 60; length += 10)
    requests.push_back(fmt::format("1\n-5 5 0 5 0 {0}\n{0}0000 0.1 2 {1}", length, 0.52 * length));

  std::vector<std::string> alone;
  running_server one_worker({"MAXIMUM_NUMBER_OF_RUVO_PROCESSORS=1"});
  for (const auto& request : requests) alone.push_back(http_client(one_worker.port).post(request).body);

  running_server server;
  std::vector<std::jthread> clients;
  for (std::size_t first = 0; first < requests.size(); ++first)
    clients.emplace_back([&, first] {
      http_client client(server.port);
      for (std::size_t turn = first; turn < first + 3 * requests.size(); ++turn)
        EXPECT_EQ(client.post(requests[turn % requests.size()]).body, alone[turn % requests.size()]);
    });
  // Joins the client threads, so that every reply is in before the signal ends the server.
  clients.clear();
  server.send_signal(SIGTERM);
  EXPECT_EQ(server.wait(), 0);
}

/// A server on a thread of this process, whose handler gives back the body.
class echo_server {
 public:
  // Port 0 lets the system pick a free port, which client() then asks for.
  explicit echo_server(std::chrono::milliseconds patience) : server_({.port = 0, .patience = patience}, echo) {}
  // run() must return before the thread can be joined. The members' order does the rest: thread_
  // goes first and joins, then server_.
  ~echo_server() { server_.stop(); }

  http_client client() const { return http_client(server_.port()); }

 private:
  static std::string echo(std::string_view body) {
    require(body != "fault");
    return std::string(body);
  }

  http_server server_;
  std::jthread thread_{&http_server::run, &server_};
};

// They stop before the first byte, inside the request line, and after 4 of 9 body bytes.
constexpr const char* stalled_requests[] = {"", "POST / HT", "POST / HTTP/1.1\r\nContent-Length: 9\r\n\r\nhalf"};

TEST(HttpServer, AStalledClientHoldsNobodyUp) {
  const echo_server server(1h);
  std::vector<http_client> stalled;
  for (const auto* request : stalled_requests) stalled.emplace_back(server.client()).send(request);
  EXPECT_EQ(server.client().post("hello").body, "hello");
}

TEST(HttpServer, AStalledClientIsDropped) {
  const echo_server server(50ms);
  for (const auto* request : stalled_requests) {
    auto client = server.client();
    client.send(request);
    EXPECT_EQ(client.receive().status, 0);
  }
}

// At 5 ms a byte, the 125 and 140 bytes need at least 625 and 700 ms. Ending within 450 ms shows
// that arriving bytes do not renew the 200 ms.
TEST(HttpServer, AClientThatKeepsSendingIsDroppedAtTheLimitForTheWhole) {
  const echo_server server(200ms);
  const std::string requests[] = {"POST / HTTP/1.1\r\nX-Slow: " + std::string(100, 'x'),
                                  "POST / HTTP/1.1\r\nContent-Length: 100\r\n\r\n" + std::string(100, 'x')};
  for (const std::string& request : requests) {
    auto client = server.client();
    const auto start = std::chrono::steady_clock::now();
    for (const char byte : request) {
      if (!client.send({&byte, 1})) break;
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(client.receive().status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 450ms);
  }
}

TEST(HttpServer, RefusesALongHeaderThatComesLineByLine) {
  const echo_server server(1h);
  auto client = server.client();
  // Each piece ends with the first letter of the next field's name, so the header stays unfinished
  // while it grows to some 100,000 bytes.
  client.send("GET / HTTP/1.1\r\nX");
  for (int line = 0; line < 20; ++line) {
    server.client().post("");  // the server has one thread, which meanwhile takes what we sent
    client.send(": " + std::string(5000, 'x') + "\r\nX");
  }
  client.send(": last\r\n\r\n");
  EXPECT_EQ(client.receive().status, 400);
}

TEST(HttpServer, SurvivesAProgramErrorInItsHandler) {
  const echo_server server(1h);
  auto client = server.client();
  EXPECT_EQ(client.post("fault").status, 500);
  EXPECT_EQ(client.post("hello").body, "hello");
}

}  // namespace
}  // namespace sombrelk
