#include <gmock/gmock.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "base/files/file_dialogs.hpp"
#include "base/program/program_identification.hpp"
#include "screens/program/program_date.hpp"
#include "tests/shared/ui/qt_driver.hpp"
#include "tests/support/project_folder.hpp"
#include "ui/popup/popup_layout.hpp"

namespace sombrelk {
namespace {

constexpr int first_line = 51;

/// Accepts every file dialog that opens, with `name` chosen in it, for as long as it lives.
class file_chooser {
 public:
  explicit file_chooser(const std::string& name) {
    QObject::connect(&timer_, &QTimer::timeout, [name] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      const std::filesystem::path path(name);
      dialog->setDirectory(QString::fromStdString(path.parent_path().string()));
      dialog->selectFile(QString::fromStdString(path.filename().string()));
      static_cast<QDialog*>(dialog)->accept();
    });
    timer_.start(10);
  }

 private:
  QTimer timer_;
};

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

  std::string name = "&ship1.hyd";
  const file_chooser chooser(Data + "/Ship2.hyd");
  ASSERT_TRUE(choose_file_dialog("Hull", file_dialog_kind::open, {}, name));
  EXPECT_EQ(name, "&Ship2.hyd");
}

}  // namespace
}  // namespace sombrelk
