#include "modules/sombrelk/http_server.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <csignal>
#include <cstdio>
#include <deque>
#include <optional>
#include <thread>
#include <vector>

#include "compat/errors.hpp"
#include "platform/this_process.hpp"

namespace sombrelk {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;
using boost::system::error_code;
using std::chrono::steady_clock;

using client_socket = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;

constexpr std::size_t largest_header = 64 << 10;
constexpr std::size_t usual_request = 16 << 10;  // room to take 500 boxes in one read
constexpr auto accept_pause = std::chrono::milliseconds(20);

/// An event loop takes three descriptors. With one loop to this many, nearly all are left for clients.
constexpr std::size_t descriptors_per_loop = 32;

void report_current_error() { std::fprintf(stderr, "%s\n", error_report(std::current_exception()).c_str()); }

/// One client. It lives on one event loop, for as long as a read or a write is under way.
class connection : public std::enable_shared_from_this<connection> {
 public:
  connection(client_socket socket, const http_settings& settings, const http_handler& handler)
      : socket_(std::move(socket)), watchdog_(socket_.get_executor()), settings_(settings), handler_(handler) {}

  void start() {
    error_code ignored;
    socket_.set_option(tcp::no_delay(true), ignored);
    input_.reserve(usual_request);
    read_header();
    watch_deadline();
  }

 private:
  using step = void (connection::*)();

  /// The completion handler that goes on with `next`, unless the transfer failed.
  auto then(step next) {
    return [self = shared_from_this(), next](error_code error, std::size_t) {
      error ? self->give_up(error) : (*self.*next)();
    };
  }

  void read_header() {
    request_.emplace();
    request_->header_limit(largest_header);
    request_->body_limit(settings_.largest_body);
    renew_deadline();
    http::async_read_header(socket_, input_, *request_, then(&connection::invite_body));
  }

  void invite_body() {
    static constexpr std::string_view go_ahead = "HTTP/1.1 100 Continue\r\n\r\n";
    const auto& header = request_->get();
    if (request_->is_done()) return answer();
    renew_deadline();
    if (header.version() >= 11 && boost::beast::iequals(header[http::field::expect], "100-continue"))
      asio::async_write(socket_, asio::buffer(go_ahead), then(&connection::read_body));
    else
      read_body();
  }

  void read_body() { http::async_read(socket_, input_, *request_, then(&connection::answer)); }

  void answer() {
    const auto& request = request_->get();
    try {
      set_reply(http::status::ok, handler_(request.body()));
    } catch (const recoverable_error& error) {
      set_error_reply(http::status::internal_server_error, error.what());
    } catch (...) {
      report_current_error();
      set_error_reply(http::status::internal_server_error, "The calculation failed.");
    }
    reply_.version(request.version());
    reply_.keep_alive(request.keep_alive());
    if (request.method() == http::verb::head) reply_.body().clear();
    send_reply();
  }

  /// What is wrong with a request is told to the client. After any other failure there is nobody left to tell.
  void give_up(error_code error) {
    if (error.category() != make_error_code(http::error::end_of_stream).category()) return;
    if (error == http::error::end_of_stream) return;
    set_error_reply(error == http::error::body_limit ? http::status::payload_too_large : http::status::bad_request,
                    error.message());
    reply_.keep_alive(false);
    send_reply();
  }

  void set_reply(http::status status, std::string text) {
    reply_ = {status, 11, std::move(text)};
    reply_.set(http::field::content_type, "text/plain; charset=UTF-8");
    reply_.prepare_payload();
  }

  void set_error_reply(http::status status, std::string_view reason) {
    set_reply(status, fmt::format("{} - {}\n\n{}\n", static_cast<int>(status), http::obsolete_reason(status), reason));
  }

  void send_reply() {
    renew_deadline();
    http::async_write(socket_, reply_, then(reply_.keep_alive() ? &connection::read_header : &connection::take_leave));
  }

  /// Closing with input unread would reset the connection, and could destroy the reply on its way.
  void take_leave() {
    error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    request_.reset();
    input_.clear();
    discard_input();
  }

  void discard_input() { socket_.async_read_some(input_.prepare(usual_request), then(&connection::discard_input)); }

  void renew_deadline() { deadline_ = steady_clock::now() + settings_.patience; }

  /// The timer is not moved with the deadline, which would cost system calls for every request: it looks again.
  void watch_deadline() {
    watchdog_.expires_at(deadline_);
    watchdog_.async_wait([watched = weak_from_this()](error_code) {
      const auto self = watched.lock();
      if (!self) return;
      error_code ignored;
      if (steady_clock::now() < self->deadline_)
        self->watch_deadline();
      else
        self->socket_.close(ignored);
    });
  }

  client_socket socket_;
  asio::steady_timer watchdog_;
  steady_clock::time_point deadline_;
  const http_settings& settings_;
  const http_handler& handler_;
  boost::beast::flat_buffer input_{2 * largest_header};
  std::optional<http::request_parser<http::string_body>> request_;
  http::response<http::string_body> reply_;
};

/// Run by one thread, so that its connections need no locks.
class event_loop {
 public:
  asio::io_context& context() { return context_; }

  void run() {
    const auto keep_running = asio::make_work_guard(context_);
    while (!context_.stopped()) {
      try {
        context_.run();
      } catch (...) {  // no memory for one connection, say: that one is dropped
        report_current_error();
      }
    }
  }

 private:
  asio::io_context context_{1};
  asio::steady_timer opens_descriptors_now_{context_};  // later there may be none left
};

std::size_t loop_count(int threads) {
  return std::max<std::size_t>(
      1, std::min<std::size_t>(threads, platform::raise_descriptor_limit() / descriptors_per_loop));
}

}  // namespace

/// Accepts clients on the first event loop, and deals them out over all the loops in turn.
class http_server::listener {
 public:
  listener(const http_settings& settings, http_handler handler)
      : settings_(settings), handler_(std::move(handler)), other_loops_(loop_count(settings.threads) - 1) {
    const tcp::endpoint endpoint(asio::ip::make_address(std::string(address)), settings.port);
    try {
      acceptor_ = tcp::acceptor(first_loop_.context(), endpoint);
    } catch (const boost::system::system_error& error) {
      throw io_error(fmt::format("Failed to listen on {}:{}", address, settings.port), error.code());
    }
  }

  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

  void run() {
    stop_signals_.async_wait([this](error_code, int) { stop(); });
    accept();
    std::vector<std::jthread> threads;
    for (auto& loop : other_loops_) threads.emplace_back(&event_loop::run, &loop);
    first_loop_.run();
  }

  void stop() {
    first_loop_.context().stop();
    for (auto& loop : other_loops_) loop.context().stop();
  }

 private:
  event_loop& loop_in_turn() {
    const auto turn = accepted_++ % (other_loops_.size() + 1);
    return turn == 0 ? first_loop_ : other_loops_[turn - 1];
  }

  void accept() {
    const auto loop = loop_in_turn().context().get_executor();
    acceptor_.async_accept(loop, [this, loop](error_code error, client_socket socket) {
      if (error) return accept_after_pause();
      accept();
      asio::post(loop,
                 [client = std::make_shared<connection>(std::move(socket), settings_, handler_)] { client->start(); });
    });
  }

  /// Without a descriptor to spare the waiting client stays in the queue, and trying again at once would spin.
  void accept_after_pause() {
    pause_.expires_after(accept_pause);
    pause_.async_wait([this](error_code) { accept(); });
  }

  const http_settings settings_;
  const http_handler handler_;
  std::deque<event_loop> other_loops_;
  event_loop first_loop_;  // destroyed before the others, since its pending accept refers to one of them
  tcp::acceptor acceptor_{first_loop_.context()};
  asio::steady_timer pause_{first_loop_.context()};
  asio::signal_set stop_signals_{first_loop_.context(), SIGINT, SIGTERM};
  std::size_t accepted_ = 0;
};

http_server::http_server(const http_settings& settings, http_handler handler)
    : listener_(std::make_unique<listener>(settings, std::move(handler))) {}

http_server::~http_server() = default;

std::uint16_t http_server::port() const { return listener_->port(); }

void http_server::run() { listener_->run(); }

void http_server::stop() { listener_->stop(); }

}  // namespace sombrelk
