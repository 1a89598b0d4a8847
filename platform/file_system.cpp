// The real file system: each call goes straight to POSIX.
#include "platform/file_system.h"

#include <fcntl.h>
#include <unistd.h>

namespace zuv {

int FileSystem::open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}
ssize_t FileSystem::read(int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); }
ssize_t FileSystem::write(int fd, const void* buffer, size_t count) { return ::write(fd, buffer, count); }
int FileSystem::fsync(int fd) { return ::fsync(fd); }
int FileSystem::close(int fd) { return ::close(fd); }
int FileSystem::rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
int FileSystem::link(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()); }
int FileSystem::unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileSystem::fstat(int fd, struct stat& st) { return ::fstat(fd, &st); }
int FileSystem::lstat(const std::string& path, struct stat& st) { return ::lstat(path.c_str(), &st); }

FileSystem& systemFileSystem() {
  static FileSystem fs;
  return fs;
}

}  // namespace zuv
