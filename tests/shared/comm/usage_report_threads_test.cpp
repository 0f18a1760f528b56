#include "comm/usage_report.hpp"

#include <gmock/gmock.h>

#include <future>

#include "tests/shared/comm/outside.hpp"
#include "tests/support/surroundings.hpp"

namespace sombrelk {
namespace {

using namespace std::chrono_literals;

class UsageReport : public testing::Test {
 protected:
  /// Plays the host for one report, and returns the request.
  std::string answer(std::string_view reply) const {
    const auto program = host.accept();
    program.send(reply);
    program.stop_sending();
    return program.receive();
  }

  plain_socket host = plain_socket::listening();
  usage_report report{"127.0.0.1", host.port(), "Jo\xC3\xAB de Vries, BV\r\nX: y", "Sombrelk", 60s};
  usage_report_news news{.product_date = "as it was"};
};

TEST_F(UsageReport, IsSentInTheBackgroundUnlessSwitchedOff) {
  {
    const scoped_variable off("DO_NOT_SEND_HTTP_MESSAGE", "NO");
    telemetry_send_usage_report(usage_report_kind::program_end, report);
  }
  const scoped_variable on("DO_NOT_SEND_HTTP_MESSAGE", "");
  telemetry_send_usage_report(usage_report_kind::start_up, report);
  EXPECT_EQ(answer("HTTP/1.0 200 OK\r\n\r\n" + std::string(3000, ' ') +
                   "news_date=2024-06-01 12:00:00\nruvo_date=2023-01-02 03:04:05\nruvo_revision=30111;\r\n"),
            "GET /7c3e1fd1,Jo%C3%AB%20de%20Vries%2C%20BV%0D%0AX%3A%20y,r29200,Sombrelk HTTP/1.0\r\n"
            "Host: 127.0.0.1\r\n\r\n");
  EXPECT_THAT(telemetry_news(), testing::FieldsAre(true, "2024-06-01 12:00", "2023-01-02 03:04", "30111"));
  EXPECT_FALSE(host.has_visitor());
}

TEST_F(UsageReport, AtTheEndNamesNothingAndTakesWhatAShortReplyHas) {
  auto request = std::async(std::launch::async, [&] { return answer("news_date=20 ruvo_revision"); });
  telemetry_request(usage_report_kind::program_end, report, news);
  EXPECT_EQ(request.get(), "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_THAT(news, testing::FieldsAre(true, "20 ruvo_revision", "as it was", ""));
}

TEST_F(UsageReport, NeverFallsBackOnThisComputer) {
  for (const char* name : {"", "no..host", "0.0.0.0"}) {
    report.host = name;
    telemetry_request(usage_report_kind::start_up, report, news);
    EXPECT_FALSE(host.has_visitor() || news.reply_received) << name;
  }
}

TEST_F(UsageReport, GivesUpOnAHostThatSaysNothing) {
  report.patience = 50ms;
  telemetry_request(usage_report_kind::start_up, report, news);
  EXPECT_FALSE(news.reply_received);
}

}  // namespace
}  // namespace sombrelk
