// SPDX-License-Identifier: MIT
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
#include <string_view>

#include "app/editor_window.h"
#include "app/translations.h"
#include "files/autosave.h"
#include "files/open_save.h"
#include "platform/version.h"

namespace zuv {
namespace {

constexpr char kUsage[] =
    "Usage: talvex [QT-OPTION]... [FILE.zuv]\n"
    "The ZUV diagram editor. With FILE.zuv, the editor opens that diagram at start-up as\n"
    "\"Open...\" would; a FILE.zuv that does not exist yet is a new diagram that the first\n"
    "\"Save\" creates.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "Qt's standard options are accepted, for example -style Fusion, -platform offscreen,\n"
    "-reverse, -qwindowgeometry 600x400.\n"
    "\n"
    "Exit status:\n"
    "  0   the editor ended (a diagram that cannot be opened is reported in the window)\n"
    "  64  usage error: unknown option, more than one file\n";
// A usage error, as zuv reports it (EX_USAGE).
constexpr int kUsageError = 64;

// Qt's standard options that take a value (also written -name=value or --name), and those
// that take none.
constexpr std::string_view kQtValueOptions[] = {
    "platform",     "platformpluginpath", "platformtheme", "plugin",       "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "qwindowscreen",      "display",       "geometry",     "title",           "name",
    "style",        "stylesheet",         "session",       "qmljsdebugger"};
constexpr std::string_view kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// 0: not one of Qt's options; 1: an option alone; 2: an option followed by its value.
int qtOptionLength(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return 0;
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  const size_t equals = arg.find('=');
  const std::string_view name = arg.substr(0, equals);
  for (std::string_view o : kQtValueOptions)
    if (name == o) return equals == std::string_view::npos ? 2 : 1;
  for (std::string_view o : kQtFlagOptions)
    if (name == o && equals == std::string_view::npos) return 1;
  return 0;
}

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

TalvexArguments parseTalvexArguments(int argc, const char* const* argv) {
  TalvexArguments out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      out.help = true;
      return out;
    }
    if (a == "--version") {
      out.version = true;
      return out;
    }
    if (const int length = qtOptionLength(a)) {
      if (length == 2 && ++i == argc) out.error = "talvex: option " + std::string(a) + " needs a value";
      continue;
    }
    if (a.size() > 1 && a[0] == '-') {
      if (out.error.empty()) out.error = "talvex: unknown option " + std::string(a);
    } else if (!out.file.empty()) {
      if (out.error.empty()) out.error = "talvex: only one diagram file can be opened";
    } else {
      out.file = a;
    }
  }
  return out;
}

int runTalvex(int argc, char** argv) {
  // Answered before any window system is needed, so they work without a display.
  const TalvexArguments arguments = parseTalvexArguments(argc, argv);
  if (arguments.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (arguments.version) {
    std::printf("talvex %.*s\n", int(kVersion.size()), kVersion.data());
    return 0;
  }
  if (!arguments.error.empty()) {
    std::fprintf(stderr, "%s\n%s", arguments.error.c_str(), kUsage);
    return kUsageError;
  }
  const std::string& file = arguments.file;

  // Qt takes its own options out of argv.
  GuardedApplication app(argc, argv);
  // The texts in the system's language where a catalogue for it is installed.
  installCoreTranslator();
  loadTranslation(QLocale::system());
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
