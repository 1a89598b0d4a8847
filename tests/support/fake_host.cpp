// SPDX-License-Identifier: MIT
// The recording, scripted Host of the tests.
#include "support/fake_host.h"

#include "platform/process_runner.h"

namespace zuv::test {

// Stands in for the user and the system: messages, commands and printed documents are logged, and
// questions are answered at once from what the test queued beforehand. Queues are used up from the
// front, and a question that finds its queue empty gets the escape answer or a cancel. A plain OK
// box takes nothing from its queue. Printing hands out a page that draws into a document the host
// keeps.
MessageResult FakeHost::messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                                   MessageButtons buttons) {
  messages.push_back({std::string(text), std::string(caption), icon, buttons});
  if (buttons == MessageButtons::Ok) return MessageResult::Ok;
  if (answers.empty()) return escapeAnswer(buttons);
  MessageResult r = answers.front();
  answers.pop_front();
  return r;
}

namespace {

// A page recorded into one of the host's printed documents, at the host's printer geometry.
class RecordedPage : public PrintedPage {
 public:
  RecordedPage(FakeHost::PrintedDocument& document, PrinterInfo info) : document_(document), info_(info) {}
  PrinterInfo printer() const override { return info_; }
  Surface& surface() override { return document_.page; }
  bool finish() override { return document_.finished = true; }

 private:
  FakeHost::PrintedDocument& document_;
  PrinterInfo info_;
};

}  // namespace

std::unique_ptr<PrintedPage> FakeHost::startPrinting(std::string_view documentName, const std::string& pdfFile) {
  if (!printingStarts) return nullptr;
  // The list holds pointers so that a document stays at its address when more are added: the page
  // returned below keeps a reference to it.
  printed.push_back(std::make_unique<PrintedDocument>());
  printed.back()->name = std::string(documentName);
  printed.back()->pdfFile = pdfFile;
  return std::make_unique<RecordedPage>(*printed.back(), printer);
}

bool FakeHost::runDialog(DialogModel& dialog) {
  dialog.open();
  if (dialogs.empty()) {
    dialog.cancel();
    return false;
  }
  // Taken off the queue before it runs, so a dialog opened from within the answer gets the next
  // entry and not this one.
  auto answer = std::move(dialogs.front());
  dialogs.pop_front();
  return answer(dialog);
}

bool FakeHost::startProgram(const std::vector<std::string>& argv) {
  programsStarted.push_back(argv);
  return commandsSucceed;
}

bool FakeHost::startCommand(std::string_view commandLine) {
  commandsStarted.emplace_back(commandLine);
  return commandsSucceed;
}

bool FakeHost::runCommandAndWait(std::string_view commandLine) { return startCommand(commandLine); }

bool FakeHost::runProgramAndWait(const std::vector<std::string>& argv) {
  programsRun.push_back(argv);
  // The qualified name reaches the free function; unqualified, the call would find this method and
  // recurse.
  return runPrograms ? zuv::runProgramAndWait(argv) : commandsSucceed;
}

const std::string& FakeHost::lastText() const {
  static const std::string none;
  return messages.empty() ? none : messages.back().text;
}

std::vector<std::string> FakeHost::texts() const {
  std::vector<std::string> out;
  for (const auto& m : messages) out.push_back(m.text);
  return out;
}

std::optional<FileChoice> FakeHost::nextFile() {
  if (files.empty()) return std::nullopt;
  auto f = files.front();
  files.pop_front();
  if (!f) return std::nullopt;
  size_t dot = f->rfind('.');
  size_t slash = f->rfind('/');
  // Offset just past the dot, or 0 without an extension: "out/a.b" gives 6, while in "v1.2/plan"
  // the last dot lies before the slash, which gives 0.
  size_t ext = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? dot + 1 : 0;
  return FileChoice{*f, ext};
}

}  // namespace zuv::test
