// SPDX-License-Identifier: MIT
// Autosave: while the diagram has unsaved changes, a copy of the whole block is written
// crash-safely into the autosave directory on a worker thread, and the autosaves a
// program left behind (a crash, a kill, a power cut) can be found again for recovery.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "session/editor.h"

namespace zuv {

// An autosave in the directory: KEY.zuv holds the diagram image, KEY.path the diagram's
// path, and KEY.lock is locked by the talvex that keeps it.
struct AutosaveEntry {
  std::string key;
  std::string diagramPath;  // empty: the start-up diagram without a name
  std::string imagePath;
  std::time_t written = 0;  // when the image was last written
};

// $XDG_STATE_HOME/talvex/autosave, or ~/.local/state/talvex/autosave.
std::string defaultAutosaveDirectory();

// The autosaves that no running talvex keeps, newest first.
std::vector<AutosaveEntry> abandonedAutosaves(const std::string& directory);
// Removes an autosave's files.
void removeAutosave(const std::string& directory, const std::string& key);

// "Recover the unsaved changes of PATH from DATE?"
std::string recoveryQuestion(const AutosaveEntry& entry);

class Autosave : public DiagramAutosave {
 public:
  // intervalMs: how long unsaved changes wait before they are written; 0 turns autosave off.
  Autosave(Editor& editor, std::string directory, uint32_t intervalMs);
  ~Autosave() override;
  Autosave(const Autosave&) = delete;
  Autosave& operator=(const Autosave&) = delete;

  // From the window's timer: writes the diagram once it has had unsaved changes that are
  // not in the autosave for the interval. Takes a copy of the block; the worker computes the
  // checksum and writes.
  void tick(uint32_t nowMs);
  void writeNow() override;
  void discard() override;
  void diagramOpened() override;
  // At start-up: offers the autosaves left behind: every one, or those of the diagram the
  // program was started for. Recover takes one over and ends the offers.
  void offerAtStartup();
  // After Recover: the diagram's autosave is that one, kept until the next write replaces it
  // or a save removes it.
  void adopt(const AutosaveEntry& entry);
  // Waits until the worker has written everything it was given.
  void waitUntilWritten();

  const std::string& directory() const { return directory_; }
  // The files of the diagram's autosave now (empty before the first write).
  std::string imagePath() const;
  // The last write's failure (empty when it succeeded).
  std::string lastFailure() const;

 private:
  struct Job {
    std::vector<uint8_t> image;
    std::string key, record;
  };
  // Asks "Recover ...?"; true when the user chose Recover and the autosave was loaded.
  bool offer(const AutosaveEntry& entry);
  // Loads the autosave as an unsaved change of its diagram (opened first when it is not the
  // current one), so that Save writes it to the diagram's file.
  bool recover(const AutosaveEntry& entry);
  // Locks KEY.lock for this program; false when another program has it.
  bool lockKey(const std::string& key);
  void releaseKey();
  // The key of the diagram as it is named now, locked.
  const std::string& currentKey();
  void submit();
  void work();
  static void writeJob(const std::string& directory, const Job& job, std::string& failure);

  Editor& editor_;
  const std::string directory_;
  const uint32_t intervalMs_;
  std::optional<uint32_t> pendingSince_;
  std::optional<uint64_t> writtenVersion_;
  bool offering_ = false;

  std::string key_, keyName_;  // the locked key, and the diagram name it was chosen for
  int lockFd_ = -1;
  // Another key whose files stay until the next write (an adopted autosave), locked too.
  std::string adoptedKey_;
  int adoptedLockFd_ = -1;
  void releaseAdoptedLockOnceRemoved();

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<Job> job_;
  bool busy_ = false, stopping_ = false;
  std::vector<uint8_t> spare_;  // the buffer the worker hands back, its pages already in place
  std::string failure_;
  std::thread worker_;
};

}  // namespace zuv
