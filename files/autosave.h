// SPDX-License-Identifier: MIT
// Autosave: while the diagram has unsaved changes, a copy of the whole block is written
// crash-safely into the autosave directory on a worker thread, and the autosaves a
// program left behind (a crash, a kill, a power cut) can be found again for recovery.
#pragma once

#include <chrono>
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
  int64_t writtenNs = 0;    // the same in nanoseconds, to compare with the diagram file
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
  // checksum and writes. The first time (or when the diagram grew) the worker first makes the
  // buffer, so the UI thread never waits for fresh memory; the copy follows at the next tick.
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
  // The autosave holds the current state (or is being written with it).
  bool upToDate() const { return writtenVersion_ == editor_.history.stateVersion(); }

  const std::string& directory() const { return directory_; }
  // The files of the diagram's autosave now (empty before the first write).
  std::string imagePath() const;
  // The last write's failure (empty when it succeeded).
  std::string lastFailure() const;

 private:
  struct Job {
    std::vector<uint8_t> image;
    std::string key, record;
    size_t prepare = 0;  // non-zero: only make the buffer that large, its pages in place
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
  // Copies the block into the worker's buffer for at most `budget` (continuing a copy that
  // an earlier tick began), then hands it to the worker.
  void submit(std::chrono::steady_clock::duration budget);
  struct Copy {
    std::vector<uint8_t> image;
    size_t done = 0;
    uint64_t version = 0;
  };
  std::optional<Copy> copy_;  // a copy under way, on the UI thread
  // What one tick may spend copying, well inside a frame; and the size of one slice.
  static constexpr std::chrono::milliseconds kTickBudget{4};
  static constexpr size_t kSlice = size_t(1) << 20;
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
