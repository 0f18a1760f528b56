#include "comm/usage_report.hpp"

#include <fmt/format.h>

#include <mutex>
#include <optional>
#include <string_view>

#include "base/program/external_variables.hpp"
#include "base/program/program_identification.hpp"
#include "base/system/system_information.hpp"
#include "base/threads/background_jobs.hpp"
#include "comm/connection/transfer.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view report_path = "7c3e1fd";
constexpr std::string_view revision = "r29200";
constexpr std::size_t stack_size = 500'000;
constexpr std::size_t reply_block_size = 1000;
constexpr std::size_t longest_reply = 1 << 20;
constexpr std::size_t date_length = 16;
constexpr std::size_t revision_trailer_length = 3;

struct report_state {
  std::mutex lock;  ///< lets one report run at a time
  usage_report_news news;
};

report_state& state() {
  static report_state instance;
  return instance;
}

std::string percent_encoded(std::string_view text) {
  constexpr std::string_view unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
  std::string encoded;
  for (const char byte : text)
    encoded += unreserved.find(byte) != std::string_view::npos
                   ? std::string(1, byte)
                   : fmt::format("%{:02X}", static_cast<unsigned char>(byte));
  return encoded;
}

std::string request_text(usage_report_kind kind, const usage_report& report) {
  const std::string path = kind != usage_report_kind::start_up
                               ? ""
                               : fmt::format("{}1,{},{},{}", report_path, percent_encoded(report.user_name), revision,
                                             percent_encoded(report.module_name));
  return fmt::format("GET /{} HTTP/1.0\r\nHost: {}\r\n\r\n", path, report.host);
}

bool connect(ipc_connection_info_type& link, const usage_report& report) {
  // Left to itself, the connection takes a host that is unknown, or blocked as 0.0.0.0, for this computer.
  const auto address = platform::resolve_host(report.host);
  if (!address || !platform::is_host_address(*address)) return false;
  ipc_init_connection(link, ipc_connection_type::tcpip);
  link.synchronisatie = ipc_connection_synchronisatie_type::crlf_lines;
  link.tcp_address = *address;
  link.tcp_port = report.port;
  link.reconnect = false;
  link.tcp_deadline = std::chrono::steady_clock::now() + report.patience;
  return ipc_connect(link);
}

/// All that follows `key` and one separating character.
std::optional<std::string_view> text_after(std::string_view reply, std::string_view key) {
  const auto position = reply.find(key);
  if (position == std::string_view::npos) return std::nullopt;
  return reply.substr(std::min(reply.size(), position + key.size() + 1));
}

void take_news(std::string_view reply, usage_report_news& news) {
  if (const auto text = text_after(reply, "news_date")) news.news_date = text->substr(0, date_length);
  if (const auto text = text_after(reply, "ruvo_date")) news.product_date = text->substr(0, date_length);
  if (auto text = text_after(reply, "ruvo_revision")) {
    if (text->size() >= revision_trailer_length) text->remove_suffix(revision_trailer_length);
    news.product_revision = *text;
  }
  news.reply_received = true;
}

}  // namespace

void telemetry_send_usage_report(usage_report_kind kind) {
  const std::string host = SOMBRELK_REPORT_HOST;
  if (host.empty()) return;
  telemetry_send_usage_report(kind, {.host = host, .user_name = get_user_name(), .module_name = program_name});
}

void telemetry_send_usage_report(usage_report_kind kind, const usage_report& report) {
  if (read_external_variable("DO_NOT_SEND_HTTP_MESSAGE")) return;
  const auto send = [kind, report, &shared = state()] {
    const std::scoped_lock alone(shared.lock);
    telemetry_request(kind, report, shared.news);
  };
  sweep_background_jobs(true, start_background_job(send, stack_size));
}

usage_report_news telemetry_news() {
  const std::scoped_lock alone(state().lock);
  return state().news;
}

void telemetry_request(usage_report_kind kind, const usage_report& report, usage_report_news& news) {
  ipc_connection_info_type link;
  if (!connect(link, report) || !ipc_send_framed(link, request_text(kind, report))) return;
  std::string reply;
  while (!link.link_lost && reply.size() < longest_reply)
    reply += ipc_receive(link, reply_block_size, reply_block_size);
  if (!reply.empty()) take_news(reply, news);
}

}  // namespace sombrelk
