// SPDX-License-Identifier: MIT
// Builds the HTML manual that Help → "ZUV editor manual" opens: the README's sections for
// users (the introduction, the editor, installing, zuv, the examples) converted from Markdown.
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTextDocument>
#include <cstdio>

namespace {

// The README's second-level sections that a user reads; the others are for developers.
const QStringList kUserSections = {"talvex, the editor", "Installing", "zuv, the command-line tool",
                                   "Example diagrams"};

// The introduction (before the first section) and the user sections, in the README's order.
QString userSections(const QString& readme) {
  QString out;
  bool keep = true;
  for (const QString& line : readme.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("## "))) keep = kUserSections.contains(line.mid(3).trimmed());
    if (keep) out += line + QLatin1Char('\n');
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_manual README.md OUT.html\n", stderr);
    return 2;
  }
  // Text layout needs a GUI application, never a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "make_manual: cannot read %s\n", argv[1]);
    return 1;
  }
  QTextDocument document;
  document.setMarkdown(userSections(QString::fromUtf8(in.readAll())), QTextDocument::MarkdownDialectGitHub);
  document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("ZUV editor manual"));
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(document.toHtml().toUtf8()) < 0) {
    std::fprintf(stderr, "make_manual: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
