// SPDX-License-Identifier: MIT
// A Host for tests: records every message box and answers questions, file dialogs and
// modal dialogs from queues set up by the test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_model.h"
#include "platform/host.h"
#include "support/recording_surface.h"

namespace zuv::test {

struct ShownMessage {
  std::string text;
  std::string caption;
  MessageIcon icon;
  MessageButtons buttons;
};

class FakeHost : public Host {
 public:
  MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                           MessageButtons buttons) override;
  std::optional<FileChoice> openFileDialog() override { return nextFile(); }
  std::optional<FileChoice> saveFileDialog() override { return nextFile(); }
  bool runDialog(DialogModel& dialog) override;
  void invalidate(bool erase) override { invalidations.push_back(erase); }
  void postMessage(uint32_t message, uintptr_t, intptr_t) override { posted.push_back(message); }
  void beep() override { ++beeps; }
  uint32_t tickCount() const override { return ticks; }
  // Records the words; starts nothing. Answers commandsSucceed.
  bool startProgram(const std::vector<std::string>& argv) override;
  bool startCommand(std::string_view commandLine) override;
  bool runCommandAndWait(std::string_view commandLine) override;
  // Records the words; runs the program for real when runPrograms is set.
  bool runProgramAndWait(const std::vector<std::string>& argv) override;
  void destroyWindow() override { destroyed = true; }
  bool shiftDown() const override { return shift; }
  bool ctrlDown() const override { return ctrl; }
  void confineCursor(const ClientRect& rect) override { cursorConfinedTo = rect; }
  void releaseCursor() override { cursorConfinedTo.reset(); }
  PrinterInfo defaultPrinter() const override { return printer; }
  void diagramFileUsed(const std::string& path) override { usedFiles.push_back(path); }
  void userEditorChanged(const std::string& command) override { userEditors.push_back(command); }
  bool hasPrinter() const override { return printerInstalled; }
  std::string fileDialogFolder() const override { return dialogFolder; }
  std::unique_ptr<PrintedPage> startPrinting(std::string_view documentName, const std::string& pdfFile) override;
  std::optional<FileChoice> pdfFileDialog() override { return nextFile(); }
  bool copyCanvasToClipboard() override {
    ++clipboardCopies;
    return true;
  }

  // Test controls.
  std::deque<MessageResult> answers;            // next message-box answers (default: escapeAnswer)
  std::deque<std::optional<std::string>> files;  // next file-dialog answers (nullopt: cancel)
  std::string dialogFolder;                      // the folder of the last file dialog (none: empty)
  // Answers the next modal dialogs; without one a dialog is cancelled.
  std::deque<std::function<bool(DialogModel&)>> dialogs;
  std::vector<std::string> commandsStarted;
  bool commandsSucceed = true;
  std::vector<std::vector<std::string>> programsStarted;
  std::vector<std::vector<std::string>> programsRun;
  bool runPrograms = false;

  std::vector<ShownMessage> messages;
  std::vector<bool> invalidations;
  std::vector<uint32_t> posted;
  std::vector<std::string> usedFiles;  // diagrams opened or saved, in order
  std::vector<std::string> userEditors;  // the user's own editor settings handed on, in order
  int beeps = 0;
  uint32_t ticks = 0;
  bool destroyed = false;
  bool shift = false, ctrl = false;
  std::optional<ClientRect> cursorConfinedTo;
  PrinterInfo printer;
  // Printing: a printer is installed; a document can be started; the pages printed (their
  // documents' names, the PDF file or empty for the printer, what was drawn, finished).
  bool printerInstalled = false;
  bool printingStarts = true;
  struct PrintedDocument {
    std::string name, pdfFile;
    RecordingSurface page;
    bool finished = false;
  };
  std::vector<std::unique_ptr<PrintedDocument>> printed;
  int clipboardCopies = 0;

  const std::string& lastText() const;
  std::vector<std::string> texts() const;
  void clear() { messages.clear(); }

 private:
  std::optional<FileChoice> nextFile();
};

}  // namespace zuv::test
