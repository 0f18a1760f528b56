#include "output/mail/detail/smtp.hpp"

#include <curl/curl.h>
#include <netdb.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "base/files/file_names.hpp"
#include "base/files/safe_save.hpp"
#include "base/system/console.hpp"
#include "comm/xml/base64.hpp"

namespace sombrelk {
namespace {

constexpr std::string_view boundary = "----=_Ruvo_output_boundary_0815";
constexpr int default_smtp_port = 25;
constexpr std::string_view subject_header = "Subject: ";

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

bool is_plain_ascii(std::string_view text) {
  return std::ranges::all_of(
      text, [](char c) { return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127; });
}

/// The longest header line that a message holds, its CR LF not counted (RFC 5322 asks for at most 78).
constexpr std::size_t longest_header_line = 78;

/// A header value after a header name of `name_length` characters, its colon and blank included, on lines of at most
/// the longest header line: ASCII folded at its blanks, any other text as UTF-8 words, each short enough for a line
/// after the longest header name used here ("Subject: ") and holding whole characters.
std::string header_text(std::string_view text, std::size_t name_length) {
  if (is_plain_ascii(text)) {
    // Folded before a blank where the line would grow too long; a word longer than a line stays whole.
    std::string folded;
    std::size_t line = name_length;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t blank = text.find(' ', at + 1);
      const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
      if (at > 0 && line + end - at > longest_header_line) {
        folded += "\r\n";
        line = 0;
      }
      folded.append(text.substr(at, end - at));
      line += end - at;
      at = end;
    }
    return folded;
  }
  constexpr std::size_t bytes_a_word = 42;  // 56 characters of base64, a word of 68 and a line of 77
  std::string words;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(at + bytes_a_word, text.size());
    while (end < text.size() && end > at + 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    if (!words.empty()) words += "\r\n ";
    words += "=?UTF-8?B?" + xml_base64_encode_string(text.substr(at, end - at)) + "?=";
    at = end;
  }
  return words;
}

/// A parameter value between double quotes, a backslash before each quote and backslash.
std::string quoted_parameter(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

/// A byte of a file name as the extended form of a parameter writes it: as it stands or as a percent escape.
std::string extended_byte(char c) {
  static constexpr char digits[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  if (std::isalnum(byte) || std::string_view("!#$&+-.^_`|~").find(c) != std::string_view::npos)
    return std::string(1, c);
  return {'%', digits[byte >> 4], digits[byte & 15]};
}

/// A parameter of a file name, on lines of its own that follow the header's first: `name="..."` as it stands when it
/// is ASCII and fits, else in pieces numbered from 0 (`name*0*=UTF-8''...; name*1*=...`), each of UTF-8 with percent
/// escapes that never split a character or an escape, so that every line keeps within the longest header line.
std::string file_name_parameter(std::string_view parameter, std::string_view name) {
  const std::string plain = " " + std::string(parameter) + "=" + quoted_parameter(name);
  if (is_plain_ascii(name) && plain.size() <= longest_header_line) return plain;
  std::vector<std::string> characters;
  for (std::size_t at = 0; at < name.size();) {
    std::size_t next = at + 1;
    while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
    std::string encoded;
    for (; at < next; ++at) encoded += extended_byte(name[at]);
    characters.push_back(std::move(encoded));
  }
  std::string pieces;
  std::string line;
  int number = 0;
  const auto start_piece = [&] {
    line = " " + std::string(parameter) + "*" + std::to_string(number) + "*=" + (number == 0 ? "UTF-8''" : "");
    ++number;
  };
  start_piece();
  for (const auto& character : characters) {
    // Room for the ";" that ends every piece but the last.
    if (line.size() + character.size() + 1 > longest_header_line) {
      pieces += line + ";\r\n";
      start_piece();
    }
    line += character;
  }
  return pieces + line;
}

/// The moment now in the form of mail headers: "Tue, 29 Dec 2026 07:15:00 +0000".
std::string date_header() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  static constexpr std::array<std::string_view, 7> days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char clock[16];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", utc.tm_hour, utc.tm_min, utc.tm_sec);
  return std::string(days[static_cast<std::size_t>(utc.tm_wday)]) + ", " + std::to_string(utc.tm_mday) + " " +
         std::string(months[static_cast<std::size_t>(utc.tm_mon)]) + " " + std::to_string(utc.tm_year + 1900) + " " +
         clock + " +0000";
}

/// A message identity of its own, in the domain of the sender.
std::string message_id(std::string_view sender) {
  std::string domain = "localhost";
  if (const auto at = sender.rfind('@'); at != std::string_view::npos && at + 1 < sender.size()) {
    domain = std::string(sender.substr(at + 1));
    domain.erase(std::remove_if(domain.begin(), domain.end(), [](char c) { return c == '>' || c == ' '; }),
                 domain.end());
  }
  std::random_device random;
  char unique[40];
  std::snprintf(unique, sizeof unique, "%08x%08x.%lld", random(), random(), static_cast<long long>(std::time(nullptr)));
  return "<" + std::string(unique) + "@" + domain + ">";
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
  message_state.message = "Date: " + date_header() + "\r\nMessage-ID: " + message_id(sender) +
                          "\r\nFrom: " + mailbox(sender) + "\r\nTo: " + mailbox(recipient) + "\r\n" +
                          std::string(subject_header) + header_text(subject, subject_header.size()) +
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
  start_part("Content-Type: application/octet-stream;\r\n" + file_name_parameter("name", name) +
             "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment;\r\n" +
             file_name_parameter("filename", name) + "\r\n");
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
