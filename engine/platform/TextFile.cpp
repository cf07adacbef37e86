/*
 * Reads a regular file to its end through POSIX calls, turning each failure into a message and a
 * false return instead of an exception.
 */
#include "engine/platform/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string& error) {
  text.clear();
  // O_NONBLOCK: a FIFO in the file's place must not hang start-up waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot be read: " + std::generic_category().message(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // `info` starts zeroed, so a failed fstat also lands here with the generic message.
    error = S_ISDIR(info.st_mode) ? "cannot be read: a folder where a file is expected"
                                  : "cannot be read: not a regular file";
    ::close(fd);
    return false;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal that interrupts the read is no failure; the same read is tried again.
      if (errno == EINTR) continue;
      error = "cannot be read: " + std::generic_category().message(errno);
      ::close(fd);
      return false;
    }
    // Only the `n` bytes just read count, as a read may return fewer than 4096.
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace engine
