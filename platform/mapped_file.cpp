// SPDX-License-Identifier: MIT
// Mapping a file for reading, and the fault handler that turns a read past a file cut short
// into a clear message.
#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/file_helpers.h"

namespace zuv {
namespace {

// The mappings the handler knows, each with the line and status it ends the process with.
// Only atomics, so the handler can read them while another thread adds or removes one.
struct Watch {
  std::atomic<bool> taken{false};
  std::atomic<uintptr_t> begin{0}, end{0};
  std::atomic<const char*> line{nullptr};
  std::atomic<size_t> length{0};
  std::atomic<int> status{0};
};
constexpr int kWatches = 32;
Watch watches[kWatches];
struct sigaction previousAction;

void onBusError(int signal, siginfo_t* info, void* context) {
  // A fault of the process's own reads (not a signal sent by kill or raise, whose si_addr
  // is not an address); a range is looked at only once its start is set.
  const bool fault = info->si_code > 0;
  const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Watch& w : watches) {
    const uintptr_t begin = w.begin.load(std::memory_order_acquire);
    if (!fault || begin == 0 || address < begin || address >= w.end.load(std::memory_order_acquire)) continue;
    // Threads reading the file at once: the first one says it, the others wait for the end.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
      for (;;) ::pause();
    }
    const char* line = w.line.load(std::memory_order_relaxed);
    for (size_t done = 0, length = w.length.load(std::memory_order_relaxed); done < length;) {
      const ssize_t n = ::write(STDERR_FILENO, line + done, length - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::_exit(w.status.load(std::memory_order_relaxed));
  }
  // Not a mapped file's: the previous handler's, or by default the end of the process.
  if (previousAction.sa_flags & SA_SIGINFO) {
    if (previousAction.sa_sigaction) return previousAction.sa_sigaction(signal, info, context);
  } else if (previousAction.sa_handler == SIG_IGN) {
    if (!fault) return;  // a fault ignored would only come back
  } else if (previousAction.sa_handler != SIG_DFL) {
    return previousAction.sa_handler(signal);
  }
  ::signal(SIGBUS, SIG_DFL);
  ::raise(signal);  // delivered as the handler returns
}

bool installHandler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &previousAction) == 0;
  }();
  return installed;
}

int watch(const uint8_t* data, size_t size, const std::string& line, int status) {
  if (!installHandler()) return -1;
  for (int i = 0; i < kWatches; ++i) {
    bool expected = false;
    Watch& w = watches[i];
    if (!w.taken.compare_exchange_strong(expected, true)) continue;
    w.line.store(line.data(), std::memory_order_relaxed);
    w.length.store(line.size(), std::memory_order_relaxed);
    w.status.store(status, std::memory_order_relaxed);
    // The start first and the end last, so a handler reading the two meanwhile sees either no
    // range or an empty one.
    w.begin.store(reinterpret_cast<uintptr_t>(data), std::memory_order_release);
    w.end.store(reinterpret_cast<uintptr_t>(data) + size, std::memory_order_release);
    return i;
  }
  return -1;
}

void unwatch(int i) {
  Watch& w = watches[i];
  w.end.store(0, std::memory_order_release);
  w.begin.store(0, std::memory_order_release);
  w.taken.store(false, std::memory_order_release);
}

}  // namespace

std::shared_ptr<const MappedFile> MappedFile::map(const std::string& path, WhenCutShort whenCutShort, FileSystem& fs,
                                                  uint64_t limit, size_t ownHead) {
  struct stat st {};
  const FileResult<int> opened = fileio::openForReading(fs, path, limit, st);
  if (!opened) return nullptr;
  fileio::FdGuard guard(fs, opened.value());
  std::shared_ptr<MappedFile> file(new MappedFile);
  if (st.st_size == 0) return file;
  // The pages are put in place at once: they are the page cache's own, shared and not copied.
  void* data = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, opened.value(), 0);
  if (data == MAP_FAILED) return nullptr;
  file->data_ = static_cast<const uint8_t*>(data);
  file->size_ = size_t(st.st_size);
  file->line_ = std::move(whenCutShort.message);
  file->watch_ = watch(file->data_, file->size_, file->line_, whenCutShort.exitStatus);
  if (file->watch_ < 0) return nullptr;  // unmapped by the destructor
  // A write to each page of the head makes it a private copy (the file cut short meanwhile
  // takes the watched path); then it is read-only again.
  if (const size_t head = std::min(ownHead, file->size_)) {
    if (::mprotect(data, head, PROT_READ | PROT_WRITE) != 0) return nullptr;
    volatile uint8_t* bytes = static_cast<uint8_t*>(data);
    for (size_t at = 0; at < head; at += size_t(::sysconf(_SC_PAGESIZE))) bytes[at] = bytes[at];
    if (::mprotect(data, head, PROT_READ) != 0) return nullptr;
  }
  return file;
}

MappedFile::~MappedFile() {
  if (watch_ >= 0) unwatch(watch_);
  if (data_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

}  // namespace zuv
