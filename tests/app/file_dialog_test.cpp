// SPDX-License-Identifier: MIT
// Files in the real window: a start-up file name that does not exist yet, the Save as
// dialog's refusal of an existing name, and the folder the dialogs start in.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "app/diagram_file_dialog.h"
#include "file_names/installed_files.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "shell/command_ids.h"

namespace zuv::test {
namespace {

class FilesTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    WindowFixture::TearDown();
    std::filesystem::remove_all(dir);
  }
  QString path(const char* name) const { return QString::fromStdString((dir / name).string()); }
  // One folder per test: the cases run in parallel processes.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("zuv-app-files-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(FilesTest, AStartupFileThatDoesNotExistNamesANewDiagramTheFirstSaveCreates) {
  const QString fresh = path("fresh.zuv");
  window->openAtStartup(fresh);
  QApplication::processEvents();
  EXPECT_TRUE(messages.empty());  // no "E001"
  Editor& e = window->editor();
  EXPECT_EQ(e.currentFileName, fresh.toStdString());
  EXPECT_EQ(window->host().lastFolder(), QString::fromStdString(dir.string()));

  dialogs.push_back([](DialogModel& d) {
    EXPECT_EQ(d.caption(), "Project management");
    d.setText(204, "5");
    return d.ok() == DialogOutcome::Close;
  });
  window->command(IDM_SAVE);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(std::filesystem::exists(fresh.toStdString()));
  EXPECT_TRUE(e.fileOpen);
  EXPECT_FALSE(e.diagramChanged);

  // An existing file is opened as before; a missing one of another kind is refused by Open.
  window->openAtStartup(fresh);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(e.db.projectNumber(), 5);
  window->openAtStartup(path("notes.txt"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "E001: Error opening file. Probably it doesn't exist.");
}

TEST_F(FilesTest, SaveAsDialogRefusesAnExistingNameBeforeItCloses) {
  std::ofstream(path("taken.zuv").toStdString()) << "x";
  DiagramFileDialog dialog(DiagramFileDialog::Kind::Save, QString::fromStdString(dir.string()));
  EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(QString::fromStdString(dir.string())).canonicalPath());
  std::vector<QString> refusals;
  dialog.refuse = [&](const QString& text) { refusals.push_back(text); };
  dialog.show();
  for (const char* typed : {"taken.zuv", "taken"}) {  // the default extension makes both the same file
    dialog.selectFile(QString::fromLatin1(typed));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << typed;
  }
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0], "Save as never replaces a file, and a file of that name exists already. Please choose "
                         "another name.");
  dialog.selectFile(QStringLiteral("free"));
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.selectedFiles().value(0), path("free.zuv"));
  EXPECT_EQ(refusals.size(), 2u);

  // The open dialog takes existing names, of course.
  DiagramFileDialog open(DiagramFileDialog::Kind::Open, QString::fromStdString(dir.string()));
  open.refuse = [&](const QString& text) { refusals.push_back(text); };
  open.show();
  open.selectFile(QStringLiteral("taken.zuv"));
  open.accept();
  EXPECT_EQ(open.result(), QDialog::Accepted);
  EXPECT_EQ(refusals.size(), 2u);
}

// Import template's dialog opens among the installed templates, with the diagram's folder
// beside them; choosing one leaves the folder the other dialogs start in as it was.
TEST_F(FilesTest, ImportTemplateOffersTheInstalledTemplates) {
  const QString templates = QString::fromStdString(templateDirectory());
  ASSERT_TRUE(QFileInfo(templates).isDir()) << templates.toStdString();
  QtHost& host = window->host();
  host.fileDialogStandIn = nullptr;
  host.rememberFolder(path("diagram.zuv"));
  QString shownFolder;
  QList<QUrl> places;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<DiagramFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    shownFolder = dialog->directory().canonicalPath();
    places = dialog->sidebarUrls();
    dialog->selectFile(templates + "/sdcc.zuv");
    dialog->accept();
  });
  const std::optional<FileChoice> chosen = host.templateFileDialog();
  EXPECT_EQ(shownFolder, QDir(templates).canonicalPath());
  EXPECT_TRUE(places.contains(QUrl::fromLocalFile(templates)));
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QFileInfo(QString::fromStdString(chosen->path)).fileName(), QStringLiteral("sdcc.zuv"));
  EXPECT_EQ(host.lastFolder(), QString::fromStdString(dir.string()));
}

}  // namespace
}  // namespace zuv::test
