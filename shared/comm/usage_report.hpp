#pragma once

// Tells the maker's report host that a program is in use. The host is the build setting SOMBRELK_REPORT_HOST; that is
// empty by default, and then nothing is looked up or sent.

#include <chrono>
#include <cstdint>
#include <string>

namespace sombrelk {

enum class usage_report_kind { start_up = 1, program_end = 2 };

/// The values in the host's replies. One that a reply lacks stays as it was.
struct usage_report_news {
  bool reply_received = false;
  std::string news_date;
  std::string product_date;
  std::string product_revision;
};

/// Starts the report in the background and returns at once. Any value of the external variable
/// DO_NOT_SEND_HTTP_MESSAGE switches it off. For the main thread, once `program_name` is set.
void telemetry_send_usage_report(usage_report_kind kind);

/// What the reports of this run have learnt. Waits for one that is under way.
usage_report_news telemetry_news();

struct usage_report {
  std::string host;
  std::uint16_t port = 80;
  std::string user_name;
  std::string module_name;
  std::chrono::milliseconds patience = std::chrono::seconds(3);  ///< for all that follows the look-up of the host
};

/// The same as the above, for a report of the caller's making.
void telemetry_send_usage_report(usage_report_kind kind, const usage_report& report);

/// Sends a report on this thread, and enters the reply in `news`. A host that does not resolve ends it.
void telemetry_request(usage_report_kind kind, const usage_report& report, usage_report_news& news);

}  // namespace sombrelk
