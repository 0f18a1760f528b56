#include "modules/sombrelk/http_server.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/read_size.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <future>
#include <new>
#include <optional>
#include <thread>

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
/// The most that the input buffer of one connection grows to: the parser's reads of a body ask for 64 KiB.
constexpr std::size_t input_share = usual_request + (64 << 10);
constexpr auto accept_pause = std::chrono::milliseconds(20);
constexpr auto time_to_stop = std::chrono::seconds(2);

/// An event loop takes three descriptors. With one loop to this many, nearly all are left for clients.
constexpr std::size_t descriptors_per_loop = 32;

/// What the clients of all event loops hold, in bytes.
class memory_budget {
 public:
  explicit memory_budget(std::size_t total) : total_(total) {}

  /// Whether `bytes` more fit, within the whole budget or, for a large body, within half of it.
  bool take(std::size_t bytes, bool large) {
    const std::size_t ceiling = large ? total_ / 2 : total_;
    std::size_t used = used_.load(std::memory_order_relaxed);
    do {
      if (bytes > ceiling || used > ceiling - bytes) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
  }

  void give_back(std::size_t bytes) { used_.fetch_sub(bytes, std::memory_order_relaxed); }

 private:
  const std::size_t total_;
  std::atomic<std::size_t> used_ = 0;
};

/// The part of the budget that one connection holds.
class budget_share {
 public:
  explicit budget_share(memory_budget& budget) : budget_(budget) {}
  budget_share(const budget_share&) = delete;
  ~budget_share() { budget_.give_back(held_); }

  /// Whether the share could be made `bytes`, if it was less.
  bool grow_to(std::size_t bytes, bool large) {
    if (bytes <= held_) return true;
    if (!budget_.take(bytes - held_, large)) return false;
    held_ = bytes;
    return true;
  }

  void shrink_to(std::size_t bytes) {
    if (bytes >= held_) return;
    budget_.give_back(held_ - bytes);
    held_ = bytes;
  }

 private:
  memory_budget& budget_;
  std::size_t held_ = 0;
};

void report_current_error() {
  try {
    std::fprintf(stderr, "%s\n", error_report(std::current_exception()).c_str());
  } catch (const std::bad_alloc&) {
    std::fputs("Out of memory.\n", stderr);
  }
}

/// One client. It lives on one event loop, for as long as a read or a write is under way.
class connection : public std::enable_shared_from_this<connection> {
 public:
  connection(client_socket socket, const http_settings& settings, const http_handler& handler, memory_budget& budget)
      : socket_(std::move(socket)),
        watchdog_(socket_.get_executor()),
        settings_(settings),
        handler_(handler),
        share_(budget) {}

  void start() {
    error_code ignored;
    socket_.set_option(tcp::no_delay(true), ignored);
    if (share_.grow_to(usual_request, false)) {
      input_.reserve(usual_request);
      await_request();
    } else {
      refuse_for_now();
    }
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

  void await_request() {
    request_.emplace();
    // What the last body took is given back, and so is what it made the input buffer grow to.
    if (input_.capacity() > usual_request && input_.size() <= usual_request) {
      input_.shrink_to_fit();
      input_.reserve(usual_request);
    }
    share_.shrink_to(usual_request);
    request_->header_limit(largest_header);
    request_->body_limit(settings_.largest_body);
    header_size_ = 0;
    renew_deadline();
    parse_header();
  }

  /// Some clients follow a body with a line end that they did not count.
  void skip_empty_lines() {
    const std::string_view waiting(static_cast<const char*>(input_.data().data()), input_.size());
    input_.consume(std::min(waiting.find_first_not_of("\r\n"), waiting.size()));
  }

  /// The parser's own limit forgets the lines that it has taken, so it would let a header trickle in without end.
  void parse_header() {
    if (!request_->got_some()) skip_empty_lines();
    error_code error;
    const auto taken = request_->put(input_.data(), error);
    input_.consume(taken);
    header_size_ += taken;
    if (!error) return invite_body();
    if (error != http::error::need_more) return give_up(error);
    if (header_size_ + input_.size() >= largest_header) return give_up(http::error::header_limit);
    if (header_size_ + input_.size() >= usual_request && !share_.grow_to(input_share, false)) return refuse_for_now();
    read_more_header();
  }

  void read_more_header() {
    socket_.async_read_some(input_.prepare(boost::beast::read_size(input_, usual_request)),
                            [self = shared_from_this()](error_code error, std::size_t count) {
                              self->input_.commit(count);
                              if (!error) return self->parse_header();
                              if (self->request_->got_some()) self->give_up(http::error::partial_message);
                            });
  }

  void invite_body() {
    static constexpr std::string_view go_ahead = "HTTP/1.1 100 Continue\r\n\r\n";
    const auto& header = request_->get();
    if (request_->is_done()) return answer();
    // The parser makes room for the whole body as soon as it knows its length, and reads it through the input.
    const std::size_t body =
        std::min<std::uint64_t>(request_->content_length().value_or(settings_.largest_body), settings_.largest_body);
    if (!share_.grow_to(input_share + body, body > usual_request)) return refuse_for_now();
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
    if (error.category() != make_error_code(http::error::bad_method).category()) return;
    set_error_reply(error == http::error::body_limit ? http::status::payload_too_large : http::status::bad_request,
                    error.message());
    reply_.keep_alive(false);
    send_reply();
  }

  /// Before the body, which is then never read.
  void refuse_for_now() {
    set_error_reply(http::status::service_unavailable, "The server holds as many requests as it can. Try again soon.");
    reply_.set(http::field::retry_after, "1");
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
    http::async_write(socket_, reply_,
                      then(reply_.keep_alive() ? &connection::await_request : &connection::take_leave));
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
  budget_share share_;
  boost::beast::flat_buffer input_{largest_header};  // which also bounds the trailer of a chunked body
  std::size_t header_size_ = 0;
  std::optional<http::request_parser<http::string_body>> request_;
  http::response<http::string_body> reply_;
};

/// Run by one thread of its own, so that its connections need no locks.
class event_loop {
 public:
  ~event_loop() { stop(); }

  asio::io_context::executor_type executor() { return context_.get_executor(); }

  void stop() { context_.stop(); }

  bool ends_before(steady_clock::time_point deadline) const {
    return thread_.wait_until(deadline) == std::future_status::ready;
  }

 private:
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

  asio::io_context context_{1};
  asio::steady_timer opens_descriptors_now_{context_};  // later there may be none left
  std::future<void> thread_ = std::async(std::launch::async, &event_loop::run, this);
};

std::size_t loop_count(int threads) {
  return std::max<std::size_t>(
      1, std::min<std::size_t>(threads, platform::raise_descriptor_limit() / descriptors_per_loop));
}

}  // namespace

/// Accepts clients and deals them out over the event loops in turn. It serves none itself, so it always hears a signal.
class http_server::listener {
 public:
  listener(const http_settings& settings, http_handler handler)
      : settings_(settings), handler_(std::move(handler)), loops_(loop_count(settings.threads)) {
    const tcp::endpoint endpoint(asio::ip::make_address(std::string(address)), settings.port);
    try {
      acceptor_ = tcp::acceptor(context_, endpoint);
    } catch (const boost::system::system_error& error) {
      throw io_error(fmt::format("Failed to listen on {}:{}", address, settings.port), error.code());
    }
  }

  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

  void run() {
    stop_signals_.async_wait([this](error_code, int) { stop_on_signal(); });
    while (!context_.stopped()) {
      try {
        accept();
        context_.run();
      } catch (...) {  // no memory for a new client
        report_current_error();
        std::this_thread::sleep_for(accept_pause);
      }
    }
  }

  void stop() {
    context_.stop();
    for (auto& loop : loops_) loop.stop();
  }

 private:
  void accept() {
    const auto loop = loops_[accepted_++ % loops_.size()].executor();
    acceptor_.async_accept(loop, [this, loop](error_code error, client_socket socket) {
      // Without a descriptor to spare the waiting client stays in the queue, and trying again at once would spin.
      if (error)
        std::this_thread::sleep_for(accept_pause);
      else
        asio::post(loop, [client = std::make_shared<connection>(std::move(socket), settings_, handler_, budget_)] {
          client->start();
        });
      accept();
    });
  }

  /// A handler may never return: it may be writing to a console that nobody reads.
  void stop_on_signal() {
    stop();
    const auto deadline = steady_clock::now() + time_to_stop;
    for (const auto& loop : loops_)
      if (!loop.ends_before(deadline)) std::_Exit(EXIT_SUCCESS);
  }

  const http_settings settings_;
  const http_handler handler_;
  memory_budget budget_{settings_.bytes_in_flight};  // outlives the loops, whose connections hold shares of it
  std::deque<event_loop> loops_;
  asio::io_context context_{1};  // destroyed before the loops, since its pending accept refers to one of them
  tcp::acceptor acceptor_{context_};
  asio::signal_set stop_signals_{context_, SIGINT, SIGTERM};
  std::size_t accepted_ = 0;
};

http_server::http_server(const http_settings& settings, http_handler handler)
    : listener_(std::make_unique<listener>(settings, std::move(handler))) {}

http_server::~http_server() = default;

std::uint16_t http_server::port() const { return listener_->port(); }

void http_server::run() { listener_->run(); }

void http_server::stop() { listener_->stop(); }

}  // namespace sombrelk
