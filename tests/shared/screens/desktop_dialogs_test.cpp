#include <gmock/gmock.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_dialogs.hpp"
#include "base/program/program_identification.hpp"
#include "screens/program/program_date.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/project_folder.hpp"
#include "ui/popup/popup_layout.hpp"

namespace sombrelk {
namespace {

constexpr int first_line = 51;

/// What the user does in the next file dialog: types `name` into it and confirms it, or cancels it when there is no
/// name. A question that confirming brings, such as whether to replace a file, is answered Yes.
struct file_answer {
  std::optional<std::string> name;
};

/// How the file dialog opened: its folder and the name it offered; and whether confirming it asked a question.
struct opened_dialog {
  std::string folder;
  std::string name;
  bool asked = false;
};

QFileDialog* shown_file_dialog() {
  auto* dialog = qobject_cast<QFileDialog*>(modal_dialog());
  return dialog && dialog->isVisible() ? dialog : nullptr;
}

/// Answers the next file dialog once it shows. The name is typed, not selected: the dialog ignores a selection while
/// its name field has the focus, which the field takes at some moment after the dialog shows.
void answer_file_dialog(const file_answer& answer, opened_dialog& opened) {
  when([] { return shown_file_dialog() != nullptr; },
       [answer, &opened] {
         QFileDialog* dialog = shown_file_dialog();
         auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
         ASSERT_NE(field, nullptr);
         opened.folder = dialog->directory().path().toStdString();
         opened.name = field->text().toStdString();
         if (!answer.name) {
           dialog->reject();
           return;
         }
         field->setText(QString::fromStdString(*answer.name));
         // A question comes within the confirmation, in a loop of its own; without one the dialog is gone at once.
         when([] { return qobject_cast<QMessageBox*>(modal_dialog()) || !shown_file_dialog(); },
              [&opened] {
                if (auto* question = qobject_cast<QMessageBox*>(modal_dialog())) {
                  opened.asked = true;
                  question->button(QMessageBox::Yes)->click();
                }
              });
         static_cast<QDialog*>(dialog)->accept();  // as the Open or Save button does
       });
}

/// Chooses a file through the real dialog, answered as `answer` says.
struct file_choice {
  bool chosen;
  std::string name;
  opened_dialog opened;
};

file_choice choose_through_dialog(file_dialog_kind kind, std::string name, const file_answer& answer) {
  opened_dialog opened;
  answer_file_dialog(answer, opened);
  const bool chosen = choose_file_dialog("Hull", kind, {}, name);
  QCoreApplication::processEvents();  // the look for a question ends
  return {chosen, name, opened};
}

class DesktopDialogs : public testing::Test {
 protected:
  void SetUp() override { ui_session(); }
};

TEST_F(DesktopDialogs, TheProgramDateShowsTheRevisionAndTheDateOfCompilation) {
  std::string revision;
  std::string date;
  soon([&] {
    revision = text_of(first_line);
    date = text_of(first_line + 1);
    click(popup_ok_button);
  });
  show_program_date();
  EXPECT_EQ(revision, "Revision number: " + std::string(build_revision) + " " + std::string(build_description));
  EXPECT_EQ(date, "Compilation date: " + std::string(build_date));
}

TEST_F(DesktopDialogs, AFileInTheProjectFolderComesBackInItsAmpersandForm) {
  const temporary_folder folder;
  const std::string Data = folder.path() + "/Data";
  std::filesystem::create_directory(Data);
  make_file(Data + "/Ship2.hyd", "");
  const scoped_project ship(Data + "/ship1");

  const auto choice = choose_through_dialog(file_dialog_kind::open, "&ship1.hyd", {Data + "/Ship2.hyd"});
  ASSERT_TRUE(choice.chosen);
  EXPECT_EQ(choice.name, "&Ship2.hyd");
  EXPECT_EQ(choice.opened.folder, Data) << "a bare name opens in the project's folder";
  EXPECT_EQ(choice.opened.name, "ship1.hyd");
}

TEST_F(DesktopDialogs, OtherNamesComeBackAsChosenAndACancelledDialogLeavesTheNameAlone) {
  const temporary_folder folder;
  const std::string Data = folder.path() + "/Data";
  const std::string Other = folder.path() + "/Other";
  std::filesystem::create_directory(Data);
  std::filesystem::create_directory(Other);
  make_file(Data + "/Ship2.hyd", "");
  make_file(Other + "/Barge.hyd", "");
  const scoped_project ship(Data + "/ship1");
  struct pick {
    file_dialog_kind kind;
    std::string given;
    file_answer answer;
    bool chosen;
    std::string result;
    bool asked;  ///< whether to replace the file
  };
  using enum file_dialog_kind;
  for (const auto& [kind, given, answer, chosen, result, asked] : std::vector<pick>{
           {open, "&ship1.hyd", {Other + "/Barge.hyd"}, true, Other + "/Barge.hyd", false},
           {open, Data + "/ship1.hyd", {Data + "/Ship2.hyd"}, true, Data + "/Ship2.hyd", false},
           {open, "  &ship1.hyd", {}, false, "  &ship1.hyd", false},
           {save, "&ship1.hyd", {Data + "/New.hyd"}, true, "&New.hyd", false},
           {save, "&ship1.hyd", {Data + "/Ship2.hyd"}, true, "&Ship2.hyd", true},
       }) {
    const auto choice = choose_through_dialog(kind, given, answer);
    EXPECT_EQ(choice.chosen, chosen) << given << " " << answer.name.value_or("cancelled");
    EXPECT_EQ(choice.name, result) << given;
    EXPECT_EQ(choice.opened.asked, asked) << given << " " << answer.name.value_or("cancelled");
  }
}

}  // namespace
}  // namespace sombrelk
