// SPDX-License-Identifier: MIT
// Autosave and the autosaves left behind.
#include "files/autosave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "file_names/save_names.h"
#include "files/open_save.h"
#include "files/zuv_format.h"
#include "platform/replacement_file.h"
#include "session/repaint.h"

namespace zuv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRecordHeading = "TALVEX autosave";

std::string fileOf(const std::string& directory, const std::string& key, std::string_view ending) {
  return directory + "/" + key + std::string(ending);
}

int64_t modifiedNs(const struct stat& st) { return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec; }

bool unnamed(const std::string& name) { return name.empty() || name.front() == '*'; }

// The diagram's path as the record keeps it: absolute; empty for the unnamed diagram.
std::string recordedPath(const std::string& name) {
  if (unnamed(name)) return {};
  std::error_code ec;
  return fs::absolute(name, ec).lexically_normal().string();
}

// The key of a named diagram: its file name (letters, digits, '.', '-', '_'), then a hash of
// its absolute path, so that two diagrams of one name in different folders differ.
std::string keyOf(const std::string& name) {
  if (unnamed(name)) return "unnamed-" + std::to_string(::getpid());
  const std::string path = recordedPath(name);
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : path) hash = (hash ^ c) * 1099511628211ull;
  std::string readable;
  for (char c : fs::path(path).filename().string())
    if (readable.size() < 40) readable += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (int shift = 60; shift >= 0; shift -= 4) hex += kHex[(hash >> shift) & 0xF];
  return readable + "-" + hex;
}

bool makeDirectories(const std::string& directory) {
  std::error_code ec;
  fs::create_directories(directory, ec);
  if (ec) return false;
  fs::permissions(directory, fs::perms::owner_all, ec);
  return true;
}

// Opens and locks KEY.lock; -1 when another program holds it (or it cannot be made).
int lockFile(const std::string& directory, const std::string& key) {
  const int fd = ::open(fileOf(directory, key, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

FileStatus replaceWhole(const std::string& path, std::span<const uint8_t> bytes) {
  ReplacementFile file(zuvSaveNames());
  if (FileStatus s = file.begin(path); !s) return s;
  if (FileStatus s = file.write(bytes); !s) return s;
  return file.commit();
}

void removeImageAndRecord(const std::string& directory, const std::string& key) {
  ::unlink(fileOf(directory, key, ".zuv").c_str());
  ::unlink(fileOf(directory, key, ".path").c_str());
}

}  // namespace

std::string defaultAutosaveDirectory() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/talvex/autosave";
  const char* home = std::getenv("HOME");
  return std::string(home && home[0] ? home : "/tmp") + "/.local/state/talvex/autosave";
}

std::vector<AutosaveEntry> abandonedAutosaves(const std::string& directory) {
  std::vector<AutosaveEntry> entries;
  std::error_code ec;
  for (const fs::directory_entry& file : fs::directory_iterator(directory, ec)) {
    if (file.path().extension() != ".path") continue;
    AutosaveEntry entry;
    entry.key = file.path().stem().string();
    entry.imagePath = fileOf(directory, entry.key, ".zuv");
    struct stat st {};
    if (::stat(entry.imagePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A talvex that is running keeps its autosave locked.
    const int fd = lockFile(directory, entry.key);
    if (fd < 0) continue;
    ::close(fd);
    std::ifstream record(file.path());
    std::string heading;
    if (!std::getline(record, heading) || heading != kRecordHeading) continue;
    std::getline(record, entry.diagramPath);
    entry.written = st.st_mtime;
    entry.writtenNs = modifiedNs(st);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const AutosaveEntry& a, const AutosaveEntry& b) {
    return a.writtenNs != b.writtenNs ? a.writtenNs > b.writtenNs : a.key < b.key;
  });
  return entries;
}

void removeAutosave(const std::string& directory, const std::string& key) {
  removeImageAndRecord(directory, key);
  ::unlink(fileOf(directory, key, ".lock").c_str());
}

std::string recoveryQuestion(const AutosaveEntry& entry) {
  char date[64] = "";
  std::tm local {};
  if (localtime_r(&entry.written, &local)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  const std::string what = entry.diagramPath.empty() ? "the diagram without a name" : entry.diagramPath;
  return "Recover the unsaved changes of " + what + " from " + date + "?";
}

Autosave::Autosave(Editor& editor, std::string directory, uint32_t intervalMs)
    : editor_(editor), directory_(std::move(directory)), intervalMs_(intervalMs) {
  worker_ = std::thread([this] { work(); });
}

Autosave::~Autosave() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
  releaseKey();
  if (adoptedLockFd_ >= 0) ::close(adoptedLockFd_);
}

void Autosave::releaseKey() {
  if (lockFd_ < 0) return;
  // An autosave without an image leaves no lock file behind either.
  struct stat st {};
  if (::stat(fileOf(directory_, key_, ".zuv").c_str(), &st) != 0) ::unlink(fileOf(directory_, key_, ".lock").c_str());
  ::close(lockFd_);
  lockFd_ = -1;
  key_.clear();
}

bool Autosave::lockKey(const std::string& key) {
  if (!makeDirectories(directory_)) return false;
  const int fd = lockFile(directory_, key);
  if (fd < 0) return false;
  lockFd_ = fd;
  key_ = key;
  return true;
}

const std::string& Autosave::currentKey() {
  const std::string& name = editor_.currentFileName;
  if (lockFd_ >= 0 && name == keyName_) return key_;
  releaseKey();
  keyName_ = name;
  const std::string key = keyOf(name);
  // A second talvex on the same diagram keeps an autosave of its own.
  if (!lockKey(key)) lockKey(key + "-" + std::to_string(::getpid()));
  return key_;
}

void Autosave::releaseAdoptedLockOnceRemoved() {
  if (adoptedLockFd_ < 0) return;
  std::lock_guard lock(mutex_);
  if (!adoptedKey_.empty()) return;
  ::close(adoptedLockFd_);
  adoptedLockFd_ = -1;
}

void Autosave::tick(uint32_t nowMs) {
  releaseAdoptedLockOnceRemoved();
  if (intervalMs_ == 0) return;
  if (!editor_.diagramChanged) {
    pendingSince_.reset();
    // Back at the saved state (undone): the autosave no longer holds anything unsaved.
    if (writtenVersion_) {
      std::unique_lock lock(mutex_);
      if (!busy_) {
        lock.unlock();
        removeImageAndRecord(directory_, key_);
        writtenVersion_.reset();
      }
    }
    return;
  }
  if (editor_.history.operationPending() || writtenVersion_ == editor_.history.stateVersion()) return;
  if (!pendingSince_) pendingSince_ = nowMs;
  if (nowMs - *pendingSince_ >= intervalMs_) submit(kTickBudget);
}

void Autosave::submit(std::chrono::steady_clock::duration budget) {
  const auto start = std::chrono::steady_clock::now();
  DiagramDatabase& db = editor_.db;
  if (db.databaseSize() < kHeaderSize) return;
  const std::string key = currentKey();
  if (key.empty()) return;
  const size_t size = db.block().size();
  const uint64_t version = editor_.history.stateVersion();
  if (!copy_) {
    std::unique_lock lock(mutex_);
    if (busy_) return;  // the worker is still writing the last one: the next tick tries again
    if (spare_.capacity() < size) {
      // Fresh memory costs far more than a copy: the worker makes the buffer first.
      job_ = Job{std::move(spare_), {}, {}, size};
      busy_ = true;
      lock.unlock();
      wake_.notify_one();
      return;
    }
    copy_ = Copy{std::move(spare_), 0, version};
  }
  // The state changed under a copy begun at an earlier tick: it starts again.
  if (copy_->version != version || copy_->image.size() > size) copy_->done = 0, copy_->version = version;
  if (copy_->done == 0) {
    // The view origin goes with the diagram, as a save stores it; the worker adds the checksum.
    db.setViewOriginX(editor_.view.viewLeft);
    db.setViewOriginY(editor_.view.viewTop);
  }
  // In slices while the budget lasts; the rest at the next tick.
  copy_->image.resize(size);
  while (copy_->done < size) {
    const size_t n = std::min(kSlice, size - copy_->done);
    std::memcpy(copy_->image.data() + copy_->done, db.block().data() + copy_->done, n);
    copy_->done += n;
    if (copy_->done < size && std::chrono::steady_clock::now() - start >= budget) return;
  }
  Job job{std::move(copy_->image), key,
          std::string(kRecordHeading) + "\n" + recordedPath(editor_.currentFileName) + "\n"};
  copy_.reset();
  std::unique_lock lock(mutex_);
  job_ = std::move(job);
  busy_ = true;
  lock.unlock();
  wake_.notify_one();
  writtenVersion_ = editor_.history.stateVersion();
  pendingSince_.reset();
}

void Autosave::writeNow() {
  if (intervalMs_ == 0 || !editor_.diagramChanged || writtenVersion_ == editor_.history.stateVersion()) return;
  // At most twice: the buffer may have to be made first.
  for (int i = 0; i < 2 && writtenVersion_ != editor_.history.stateVersion(); ++i) {
    waitUntilWritten();
    submit(std::chrono::steady_clock::duration::max());
    waitUntilWritten();
  }
}

void Autosave::discard() {
  waitUntilWritten();
  if (copy_) {
    spare_ = std::move(copy_->image);
    copy_.reset();
  }
  if (lockFd_ >= 0) removeImageAndRecord(directory_, key_);
  std::string adopted;
  {
    std::lock_guard lock(mutex_);
    adopted = std::exchange(adoptedKey_, {});
  }
  if (!adopted.empty()) removeAutosave(directory_, adopted);
  releaseAdoptedLockOnceRemoved();
  writtenVersion_.reset();
  pendingSince_.reset();
}

void Autosave::adopt(const AutosaveEntry& entry) {
  const std::string& key = currentKey();
  // An autosave of another key (the unnamed diagram of an earlier run) stays until this
  // diagram's first write or save.
  if (entry.key == key) return;
  const int fd = lockFile(directory_, entry.key);
  if (fd < 0) return;  // another program took it meanwhile
  if (adoptedLockFd_ >= 0) ::close(adoptedLockFd_);
  adoptedLockFd_ = fd;
  std::lock_guard lock(mutex_);
  adoptedKey_ = entry.key;
}

void Autosave::diagramOpened() {
  if (offering_) return;
  const std::string path = recordedPath(editor_.currentFileName);
  struct stat st {};
  const int64_t fileWritten = ::stat(path.c_str(), &st) == 0 ? modifiedNs(st) : 0;
  for (const AutosaveEntry& entry : abandonedAutosaves(directory_))
    if (entry.diagramPath == path && entry.writtenNs > fileWritten && offer(entry)) return;
}

void Autosave::offerAtStartup() {
  const std::string path = recordedPath(editor_.currentFileName);
  for (const AutosaveEntry& entry : abandonedAutosaves(directory_))
    if ((path.empty() || entry.diagramPath == path) && offer(entry)) return;
}

bool Autosave::offer(const AutosaveEntry& entry) {
  switch (editor_.host.messageBox(recoveryQuestion(entry), kCaptionTalvex, MessageIcon::Question,
                                  MessageButtons::RecoverDiscardLater)) {
    case MessageResult::Recover: return recover(entry);
    case MessageResult::Discard: removeAutosave(directory_, entry.key); return false;
    default: return false;
  }
}

bool Autosave::recover(const AutosaveEntry& entry) {
  Editor& e = editor_;
  reading::WholeFile image = reading::readDiagramFile(entry.imagePath, *e.fileSystem);
  if (!image.ok()) {
    e.host.messageBox(image.message, kCaptionProgramError, MessageIcon::Warning);
    return false;
  }
  if (!entry.diagramPath.empty() && recordedPath(e.currentFileName) != entry.diagramPath) {
    offering_ = true;
    struct stat st {};
    // The diagram's file, when it is still there, is the state the recovered changes are
    // unsaved against; without it the first Save creates it.
    const bool opened =
        ::stat(entry.diagramPath.c_str(), &st) == 0 && openChosenDiagram(e, fileChoiceOf(entry.diagramPath)) &&
        e.fileOpen;
    offering_ = false;
    if (!opened) startNamedDiagram(e, entry.diagramPath);
  }
  e.db.replaceBlock(std::move(image.bytes));
  e.resetEditorReferences();
  adoptLoadedBlock(e.db, e.view);
  requestFullRepaint(e, true);
  e.diagramChanged = true;
  adopt(entry);
  return true;
}

void Autosave::waitUntilWritten() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !busy_; });
}

std::string Autosave::imagePath() const { return key_.empty() ? std::string() : fileOf(directory_, key_, ".zuv"); }

std::string Autosave::lastFailure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

void Autosave::writeJob(const std::string& directory, const Job& job, std::string& failure) {
  failure.clear();
  const std::vector<uint8_t> record(job.record.begin(), job.record.end());
  // The record first: an image is only listed with its record.
  FileStatus s = replaceWhole(fileOf(directory, job.key, ".path"), record);
  if (s) s = replaceWhole(fileOf(directory, job.key, ".zuv"), job.image);
  if (!s) failure = s.error->description;
}

void Autosave::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || job_; });
    if (!job_) return;
    Job job = std::move(*job_);
    job_.reset();
    if (job.prepare) {
      lock.unlock();
      job.image.resize(job.prepare);
      lock.lock();
      spare_ = std::move(job.image);
      busy_ = false;
      idle_.notify_all();
      continue;
    }
    const std::string adopted = adoptedKey_;
    lock.unlock();
    bytes::put<uint32_t>(job.image.data(), computeChecksum(job.image.data(), job.image.size()));
    std::string failure;
    writeJob(directory_, job, failure);
    if (failure.empty() && !adopted.empty() && adopted != job.key) removeAutosave(directory_, adopted);
    lock.lock();
    if (failure.empty() && adoptedKey_ == adopted) adoptedKey_.clear();
    failure_ = std::move(failure);
    spare_ = std::move(job.image);
    busy_ = false;
    idle_.notify_all();
  }
}

}  // namespace zuv
