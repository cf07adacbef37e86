#include "engine/platform/DataFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace engine::DataFile {

const char* NotRegularKind(unsigned mode) {
  const auto m = static_cast<mode_t>(mode);
  if (S_ISREG(m)) return nullptr;
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISDIR(m)) return "a folder";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  if (S_ISSOCK(m)) return "a socket";
  if (S_ISLNK(m)) return "a link";
  return "not a regular file";
}

int OpenRegularForReading(const std::filesystem::path& path, int& error, const char*& kind) {
  error = 0;
  kind = nullptr;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It changes nothing
  // for a regular file, the only kind read past the check below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  kind = NotRegularKind(st.st_mode);
  if (kind) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadAtMost(int fd, size_t limit, std::string& out, int& error) {
  out.clear();
  char buffer[4096];
  while (out.size() < limit) {
    const size_t want = std::min(sizeof buffer, limit - out.size());
    const ssize_t n = ::read(fd, buffer, want);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  return true;
}

int OpenForAppend(const std::filesystem::path& path, std::string& error) {
  // The name is looked at first so the message can say what is in the way; the open then
  // refuses a link (O_NOFOLLOW) and never waits (O_NONBLOCK: a FIFO without a reader fails at
  // once), and fstat checks what was really opened.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (const char* kind = NotRegularKind(st.st_mode)) {
      error = std::string("cannot open: ") + kind + " is there, not a regular file";
      return -1;
    }
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open: " + ErrnoText(errno);
    return -1;
  }
  if (::fstat(fd, &st) != 0 || NotRegularKind(st.st_mode)) {
    const char* kind = NotRegularKind(st.st_mode);
    error = std::string("cannot open: ") + (kind ? kind : "something") + " is there, not a regular file";
    ::close(fd);
    return -1;
  }
  return fd;
}

int CreateNew(const std::filesystem::path& path, unsigned mode) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, static_cast<mode_t>(mode));
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool Sync(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

std::string ErrnoText(int error) { return std::generic_category().message(error); }

}  // namespace engine::DataFile
