// SPDX-License-Identifier: MIT
// Helpers of the file and shell tests: a scratch directory, diagram images built in memory,
// whole-file reads and writes, and a Host that also records the window services.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/diagram_database.h"
#include "files/zuv_format.h"
#include "session/editor.h"
#include "session/transaction.h"
#include "support/fake_host.h"

namespace zuv::test {

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zuv-shell-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A valid diagram image: the template with the project number and `records` comment records
// in use (element number = index), with a correct checksum.
inline std::vector<uint8_t> diagramImage(uint16_t projectNumber, uint16_t records = 10) {
  DiagramDatabase db;
  db.resetToTemplate();
  db.setProjectNumber(projectNumber);
  db.resize(kHeaderSize + uint32_t(records) * kRecordSize);
  db.setRecordCount(records);
  const std::vector<uint8_t> empty = emptyRecordImage();
  for (uint16_t i = 0; i < records; ++i) {
    Record r = db.recordAt(i);
    std::copy(empty.begin(), empty.end(), r.data());
    r.setStatus(0x21);
    r.setElementType(ET_COMMENT);
    r.setElementNumber(i);
  }
  db.setChecksum(computeChecksum(db));
  return db.block();
}

// A real change of the diagram, taken as a step as a user's operation would be: the diagram
// then counts as changed.
inline void changeTheDiagram(Editor& editor) {
  Transaction scope(editor, MessageRole::Operation, "Test change");
  editor.db.setSubProjectNumber(uint16_t(editor.db.subProjectNumber() + 1));
}

// Little-endian patches of an image, and the checksum refreshed.
inline void put16(std::vector<uint8_t>& image, size_t offset, uint16_t v) { bytes::put<uint16_t>(image.data() + offset, v); }
inline void put32(std::vector<uint8_t>& image, size_t offset, uint32_t v) { bytes::put<uint32_t>(image.data() + offset, v); }
inline void reseal(std::vector<uint8_t>& image) { put32(image, 0, computeChecksum(image.data(), image.size())); }

// FakeHost plus the window services the shell uses at start-up and shut-down.
class ShellHost : public FakeHost {
 public:
  void startTimer(int ms) override { timerPeriod = ms; }
  void stopTimer() override { timerPeriod = 0; }
  void setCursorShape(CursorShape shape) override { cursor = shape; }
  ScreenResolution screenResolution() const override { return screen; }
  void quit(int code) override { quitCode = code; }

  // Answers the next "Project management" dialog with these numbers and OK.
  void answerProjectDialog(std::string project, std::string subProject = "1") {
    dialogs.push_back([project, subProject](DialogModel& d) {
      d.setText(204, project);
      d.setText(205, subProject);
      return d.ok() == DialogOutcome::Close;
    });
  }
  void cancelNextDialog() {
    dialogs.push_back([](DialogModel& d) {
      d.cancel();
      return false;
    });
  }

  int timerPeriod = 0;
  CursorShape cursor = CursorShape::Arrow;
  ScreenResolution screen{120, 72};
  std::optional<int> quitCode;
};

// An editor after start-up, on a ShellHost.
struct ShellSession {
  ShellHost host;
  Editor editor{host};
};

}  // namespace zuv::test
