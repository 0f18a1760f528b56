#include "layout/spreadsheet/spreadsheet_conversation.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <vector>

#include "tests/support/scripted_user.hpp"

namespace sombrelk {
namespace {

/// A spreadsheet program as a test wants it: it has the topics of `open_topics`, and those of a started workbook
/// from the attempt to connect given in `answers_from_attempt`. It answers items whose letters are `letters`.
class scripted_program : public spreadsheet_link {
 public:
  std::set<std::string> open_topics;
  std::map<std::string, std::set<std::string>> topics_of_workbook;  ///< what starting a path opens
  int answers_from_attempt = 1;                                     ///< after a start, counting the connects
  std::pair<char, char> letters{'R', 'C'};

  std::vector<std::string> calls;

  spreadsheet_conversation_handle connect(std::string_view topic) override {
    calls.push_back("connect " + std::string(topic));
    ++connects_since_start_;
    const bool ready =
        open_topics.contains(std::string(topic)) && (!started_ || connects_since_start_ >= answers_from_attempt);
    error_ = ready ? 0 : EAGAIN;
    return ready ? ++handles_ : 0;
  }
  bool start_workbook(const std::string& path, bool minimised) override {
    calls.push_back("start " + path + (minimised ? " minimised" : ""));
    for (const std::string& topic : topics_of_workbook[path]) open_topics.insert(topic);
    started_ = true;
    connects_since_start_ = 0;
    error_ = 0;
    return true;
  }
  std::optional<std::string> request(spreadsheet_conversation_handle, std::string_view item) override {
    calls.push_back("request " + std::string(item));
    const bool known = item.size() >= 4 && item[0] == letters.first && item.find(letters.second) != item.npos;
    error_ = known ? 0 : EINVAL;
    if (!known) return std::nullopt;
    return std::string("x\r\n");
  }
  bool execute(spreadsheet_conversation_handle, std::string_view command) override {
    calls.push_back("execute " + std::string(command));
    error_ = 0;
    return true;
  }
  void disconnect(spreadsheet_conversation_handle handle) override {
    calls.push_back("disconnect " + std::to_string(handle));
  }
  int last_error() const override { return error_; }

 private:
  spreadsheet_conversation_handle handles_ = 0;
  bool started_ = false;
  int connects_since_start_ = 0;
  int error_ = 0;
};

class SpreadsheetConversation : public ::testing::Test {
 protected:
  SpreadsheetConversation() : replaced_(install_spreadsheet_link(&program)) {
    ExcelDDE_state = {};
    spreadsheet_wait = [this](std::chrono::milliseconds time) { waits.push_back(time); };
  }
  ~SpreadsheetConversation() override {
    ExcelDDE_state = {};
    spreadsheet_wait = nullptr;
    install_spreadsheet_link(replaced_);
  }

  scripted_program program;
  scripted_user user;
  std::vector<std::chrono::milliseconds> waits;

 private:
  spreadsheet_link* replaced_;
};

TEST_F(SpreadsheetConversation, AnOpenWorkbookIsTalkedToByItsLowerCaseNameAndSheet) {
  program.open_topics = {"[data.xls]Limits", "data.xls"};
  const struct {
    std::string_view sheet;
    std::string topic;
  } cases[] = {{"Limits", "[data.xls]Limits"}, {"", "data.xls"}};
  for (const auto& c : cases) {
    program.calls.clear();
    ExcelDDE_conversation conversation;
    ASSERT_TRUE(ExcelDDE_open(false, c.sheet, "Data.XLS", "/work", conversation)) << c.topic;
    EXPECT_FALSE(conversation.started_here);
    const spreadsheet_conversation_handle handle = conversation.handle;
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(ExcelDDE_state.open_count, 1);
    ExcelDDE_close(true, true, conversation);
    // Not started here, so no "[QUIT()]" whatever the caller asks.
    EXPECT_EQ(program.calls, (std::vector<std::string>{"connect " + c.topic, "request R1C1", "execute [SAVE()]",
                                                       "disconnect " + std::to_string(handle)}));
    EXPECT_EQ(conversation.handle, 0u);
    EXPECT_EQ(ExcelDDE_state.open_count, 0);
    EXPECT_EQ(ExcelDDE_state.link, nullptr);
  }
  EXPECT_TRUE(waits.empty());
}

TEST_F(SpreadsheetConversation, AWorkbookThatIsNotOpenIsStartedAndWaitedFor) {
  program.topics_of_workbook["/work/a.xls"] = {"[a.xls]Sheet1"};
  program.answers_from_attempt = 3;
  for (const std::string_view folder : {"/work", "/work/"}) {
    program.open_topics.clear();
    program.calls.clear();
    waits.clear();
    ExcelDDE_conversation conversation;
    ASSERT_TRUE(ExcelDDE_open(true, "Sheet1", "A.xls", folder, conversation)) << folder;
    EXPECT_TRUE(conversation.started_here);
    EXPECT_EQ(program.calls,
              (std::vector<std::string>{"connect [a.xls]Sheet1", "start /work/a.xls minimised", "connect [a.xls]Sheet1",
                                        "connect [a.xls]Sheet1", "connect [a.xls]Sheet1", "request R1C1"}));
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(3, connection_pause));
    program.calls.clear();
    ExcelDDE_close(true, false, conversation);
    ASSERT_EQ(program.calls.size(), 2u);
    EXPECT_EQ(program.calls[0], "execute [QUIT()]");
  }
  // A bare name is looked for as it stands.
  program.topics_of_workbook["a.xls"] = {"a.xls"};
  program.open_topics.clear();
  program.calls.clear();
  ExcelDDE_conversation conversation;
  ASSERT_TRUE(ExcelDDE_open(false, "", "a.xls", "", conversation));
  EXPECT_EQ(program.calls[1], "start a.xls");
  ExcelDDE_close(false, false, conversation);
}

TEST_F(SpreadsheetConversation, AFailedOpenGivesUpAfterFourAttemptsAndIsNotCounted) {
  program.answers_from_attempt = 5;
  program.topics_of_workbook["/work/a.xls"] = {"[a.xls]Sheet1"};
  ExcelDDE_conversation conversation;
  EXPECT_FALSE(ExcelDDE_open(false, "Sheet1", "a.xls", "/work", conversation));
  EXPECT_EQ(std::ranges::count(program.calls, std::string("connect [a.xls]Sheet1")), 1 + connection_attempts);
  EXPECT_EQ(waits.size(), 4u);
  EXPECT_EQ(conversation.handle, 0u);
  EXPECT_EQ(ExcelDDE_state.open_count, 0);
  EXPECT_EQ(ExcelDDE_state.link, nullptr) << "the link is let go as if it had never been taken";
}

TEST_F(SpreadsheetConversation, TheLinkIsHeldUntilTheLastConversationCloses) {
  program.open_topics = {"[a.xls]One", "[a.xls]Two"};
  ExcelDDE_conversation first;
  ExcelDDE_conversation second;
  ASSERT_TRUE(ExcelDDE_open(false, "One", "a.xls", "", first));
  ASSERT_TRUE(ExcelDDE_open(false, "Two", "a.xls", "", second));
  EXPECT_EQ(ExcelDDE_state.open_count, 2);
  // Another link installed meanwhile does not take over conversations that are open.
  scripted_program other;
  install_spreadsheet_link(&other);
  ExcelDDE_close(false, false, first);
  EXPECT_EQ(ExcelDDE_state.link, &program);
  EXPECT_TRUE(ExcelDDE_request_cell_at(1, 1, second));
  ExcelDDE_close(false, false, second);
  EXPECT_EQ(ExcelDDE_state.link, nullptr);
  EXPECT_TRUE(other.calls.empty());
  install_spreadsheet_link(&program);
}

TEST_F(SpreadsheetConversation, TheCellLettersAreProbedInTheProgramsLanguages) {
  program.open_topics = {"a.xls"};
  const struct {
    std::pair<char, char> letters;
    std::string item;
  } cases[] = {{{'Z', 'S'}, "Z3S2"}, {{'R', 'K'}, "R3K2"}, {{'L', 'C'}, "L3C2"},
               {{'F', 'C'}, "F3C2"}, {{'W', 'K'}, "W3K2"}, {{'R', 'C'}, "R3C2"}};
  for (const auto& c : cases) {
    program.letters = c.letters;
    program.calls.clear();
    ExcelDDE_conversation conversation;
    ASSERT_TRUE(ExcelDDE_open(false, "", "a.xls", "", conversation));
    program.calls.clear();
    EXPECT_TRUE(ExcelDDE_request_cell_at(3, 2, conversation));
    EXPECT_EQ(program.calls, std::vector<std::string>{"request " + c.item});
    ExcelDDE_close(false, false, conversation);
  }
  EXPECT_TRUE(user.messages.empty());
  // The letters found stay in force: the next open asks with them first.
  program.calls.clear();
  ExcelDDE_conversation conversation;
  ASSERT_TRUE(ExcelDDE_open(false, "", "a.xls", "", conversation));
  EXPECT_EQ(program.calls, (std::vector<std::string>{"connect a.xls", "request R1C1"}));

  // None works: a message, the first letters, and the conversation stands.
  program.letters = {'Q', 'Q'};
  program.calls.clear();
  ExcelDDE_conversation unanswered;
  program.open_topics.insert("[a.xls]Limits");
  ASSERT_TRUE(ExcelDDE_open(false, "Limits", "a.xls", "", unanswered));
  EXPECT_EQ(ExcelDDE_state.row_letter, 'R');
  EXPECT_EQ(ExcelDDE_state.column_letter, 'C');
  EXPECT_EQ(
      user.message_texts(),
      std::vector<std::string>{"Call Tulm: It was not possible to read data from the specified Excel sheet(Limits)."});
  ExcelDDE_close(false, false, unanswered);
  ExcelDDE_close(false, false, conversation);
  EXPECT_EQ(ExcelDDE_state.open_count, 0);
}

}  // namespace
}  // namespace sombrelk
