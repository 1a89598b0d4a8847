// talvex's start and its command line.
#include "app/talvex_app.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app/editor_window.h"
#include "files/autosave.h"
#include "files/open_save.h"
#include "platform/version.h"

namespace zuv {
namespace {

constexpr char kUsage[] =
    "Usage: talvex [FILE.zuv]\n"
    "The ZUV diagram editor. With FILE.zuv, the editor opens that diagram at start-up as\n"
    "\"Open...\" would; a FILE.zuv that does not exist yet is a new diagram that the first\n"
    "\"Save\" creates.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0   the editor ended (a diagram that cannot be opened is reported in the window)\n"
    "  64  usage error: unknown option, more than one file\n";
// A usage error, as zuv reports it (EX_USAGE).
constexpr int kUsageError = 64;

// Memory running out in any event handler (a paint, a key, a timer) ends that handler with
// a message instead of the program; the diagram stays as the handler left it.
class GuardedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
      QMessageBox::warning(nullptr, QString::fromLatin1(kCaptionProgramError.data(), kCaptionProgramError.size()),
                           QString::fromLatin1(kAllocateFailedMessage.data(), kAllocateFailedMessage.size()));
      return false;
    }
  }
};

}  // namespace

int runTalvex(int argc, char** argv) {
  // Answered before any window system is needed, so they work without a display.
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(a, "--version")) {
      std::printf("talvex %.*s\n", int(kVersion.size()), kVersion.data());
      return 0;
    }
    if (a[0] == '-' && a[1] != '\0') {
      std::fprintf(stderr, "talvex: unknown option %s\n%s", a, kUsage);
      return kUsageError;
    }
    if (!file.empty()) {
      std::fprintf(stderr, "talvex: only one diagram file can be opened\n%s", kUsage);
      return kUsageError;
    }
    file = a;
  }

  GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("talvex"));
  // The user's settings (the recent diagrams) go to ~/.config/talvex/talvex.conf.
  QApplication::setOrganizationName(QStringLiteral("talvex"));
  // The program ends when the window's destroy handler says so, after its save question.
  QApplication::setQuitOnLastWindowClosed(false);
  EditorWindow window;
  window.startAutosave(defaultAutosaveDirectory(), EditorWindow::autosaveIntervalSetting());
  window.show();
  if (!file.empty()) {
    const QString path = QFileInfo(QString::fromLocal8Bit(file)).absoluteFilePath();
    QTimer::singleShot(0, &window, [&window, path] { window.openAtStartup(path); });
  }
  // Over the window on the screen, once the diagram of the command line is open.
  QTimer::singleShot(0, &window, [&window] { window.offerRecoveryAtStartup(); });
  return app.exec();
}

}  // namespace zuv
