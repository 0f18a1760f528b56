#include "output/mail/detail/smtp.hpp"

#include <curl/curl.h>
#include <netdb.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/files/file_names.hpp"
#include "base/files/safe_save.hpp"
#include "base/system/console.hpp"
#include "comm/xml/base64.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view boundary = "----=_Ruvo_output_boundary_0815";
constexpr int default_smtp_port = 25;

struct mail_in_progress {
  bool connected = false;
  std::string url;
  std::string sender;
  std::string recipient;
  std::string message;
};

mail_in_progress message_state;

/// The port of the "mail" service, else 25.
int mail_port() {
  const servent* entry = getservbyname("mail", "tcp");
  return entry ? ntohs(static_cast<uint16_t>(entry->s_port)) : default_smtp_port;
}

std::string smtp_url(std::string_view server) {
  const bool has_port = server.find(':') != std::string_view::npos && server.front() != '[';
  return "smtp://" + std::string(server) + (has_port ? "" : ":" + std::to_string(mail_port()));
}

/// The address of a mailbox between angle brackets.
std::string mailbox(std::string_view address) {
  if (address.find('<') != std::string_view::npos) return std::string(address);
  return "<" + std::string(address) + ">";
}

/// A header value that is not ASCII is encoded as one UTF-8 word.
std::string header_text(std::string_view text) {
  if (std::ranges::all_of(
          text, [](char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127; }))
    return std::string(text);
  return "=?UTF-8?B?" + xml_base64_encode_string(text) + "?=";
}

void start_part(std::string_view headers) {
  message_state.message += "--" + std::string(boundary) + "\r\n" + std::string(headers) + "\r\n";
}

/// Base64 in lines of 76 characters.
std::string base64_lines(std::string_view bytes) {
  const std::string encoded = xml_base64_encode_string(bytes);
  std::string lines;
  for (std::size_t at = 0; at < encoded.size(); at += 76) lines += encoded.substr(at, 76) + "\r\n";
  return lines;
}

struct upload {
  std::string_view rest;
};

size_t read_upload(char* buffer, size_t size, size_t count, void* user) {
  auto& source = *static_cast<upload*>(user);
  const size_t length = std::min(size * count, source.rest.size());
  std::memcpy(buffer, source.rest.data(), length);
  source.rest.remove_prefix(length);
  return length;
}

void send_message() {
  CURL* curl = curl_easy_init();
  if (!curl) return smtp_report_failure("SMTP: no connection could be made");
  curl_slist* recipients = curl_slist_append(nullptr, mailbox(message_state.recipient).c_str());
  upload source{message_state.message};
  curl_easy_setopt(curl, CURLOPT_URL, message_state.url.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailbox(message_state.sender).c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, read_upload);
  curl_easy_setopt(curl, CURLOPT_READDATA, &source);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) smtp_report_failure(std::string("SMTP: ") + curl_easy_strerror(result));
}

}  // namespace

bool smtp_open_message(std::string_view server, std::string_view sender, std::string_view recipient,
                       std::string_view subject) {
  message_state = {};
  if (server.empty() || sender.empty() || recipient.empty()) return false;
  message_state = {
      .connected = true, .url = smtp_url(server), .sender = std::string(sender), .recipient = std::string(recipient)};
  message_state.message = "From: " + mailbox(sender) + "\r\nTo: " + mailbox(recipient) +
                          "\r\nSubject: " + header_text(subject) +
                          "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" +
                          std::string(boundary) + "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n";
  return true;
}

void smtp_text_part(std::string_view text) {
  if (!message_state.connected) return;
  start_part("Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n");
  message_state.message += base64_lines(text);
}

void smtp_attach_file(const std::string& path) {
  if (!message_state.connected) return;
  std::string bytes;
  try {
    bytes = load_file(path);
  } catch (const recoverable_error&) {
    return smtp_report_failure("SMTP: the file " + path + " cannot be attached");
  }
  const std::string name = split_path(path).name;
  start_part("Content-Type: application/octet-stream; name=\"" + name +
             "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + name +
             "\"\r\n");
  message_state.message += base64_lines(bytes);
}

void smtp_close_message() {
  if (!message_state.connected) return;
  message_state.message += "--" + std::string(boundary) + "--\r\n";
  send_message();
  message_state = {};
}

void smtp_report_failure(std::string_view text) {
  debug_output(text);
  message_state.connected = false;
}

}  // namespace sombrelk
