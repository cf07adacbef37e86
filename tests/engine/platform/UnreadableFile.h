#pragma once

#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>

/// Makes `file` unreadable to this process while the guard lives, as a file
/// left by another user or with its permissions lost would be: mode 000, its
/// folder writable by anyone (so a save could still replace it). Modes do not
/// stop root, and tests may run as root, so then the calling thread also takes
/// the file-system identity of "nobody" (setfsuid is per thread on Linux, and
/// leaving uid 0 drops the capabilities that override modes); everything the
/// code under test reads must therefore be readable by others.
class UnreadableFile {
 public:
  explicit UnreadableFile(const std::filesystem::path& file) : file_(file) {
    namespace fs = std::filesystem;
    fs::permissions(file_.parent_path(), fs::perms::all);
    fs::permissions(file_, fs::perms::none);
    if (::geteuid() == 0) {
      ::setfsuid(kNobody);
      dropped_ = static_cast<int>(::setfsuid(static_cast<uid_t>(-1))) == static_cast<int>(kNobody);
      EXPECT_TRUE(dropped_) << "could not take the identity of nobody; the file stays readable to root";
    }
  }
  ~UnreadableFile() {
    if (dropped_) ::setfsuid(0);
    std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  std::filesystem::path file_;
  bool dropped_ = false;
};
