#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// POSIX file calls for what the game writes in its data folder (settings, analytics,
/// attribution), shared so every file there gets the same care. The data folder is the player's
/// device, not ours: anything may sit at one of our names (a FIFO, a device, a link planted by
/// another program), so nothing here blocks on an open, follows a link where it would write, or
/// reads more than it asked for. Plain POSIX: the same code runs on Android.
namespace DataFile {

/// "a FIFO", "a folder", "a device", "a socket", "a link" or "not a regular file" for what
/// `mode` (from stat/lstat) says is not a regular file; nullptr for a regular file.
const char* NotRegularKind(unsigned mode);

/// Opens an existing file for reading without blocking (a FIFO with no writer would block an
/// ordinary open for ever). Returns the descriptor, or -1 with `error` set to errno; a path that
/// names something other than a regular file returns -1 with `error` = 0 and `kind` set.
int OpenRegularForReading(const std::filesystem::path& path, int& error, const char*& kind);

/// Reads at most `limit` bytes of `fd` into `out`; false with `error` set on a read error.
/// Stops early at the end of the file; `out.size() == limit` means there may be more.
bool ReadAtMost(int fd, size_t limit, std::string& out, int& error);

/// Opens `path` for appending, creating it if need be, never blocking and never through a link.
/// -1 with `error` = "cannot open: ..." (an errno text, or what sits there instead of a file).
int OpenForAppend(const std::filesystem::path& path, std::string& error);

/// Creates a new file, refusing any name that already exists (a file, a link, a FIFO): the
/// O_EXCL | O_NOFOLLOW open that a planted link cannot redirect. -1 with errno set.
int CreateNew(const std::filesystem::path& path, unsigned mode = 0644);

/// Writes all of `text`, riding out signals and short writes; false with errno set.
bool WriteAll(int fd, std::string_view text);

/// fsync, riding out signals; false with errno set.
bool Sync(int fd);

/// The errno text ("No such file or directory").
std::string ErrnoText(int error);

}  // namespace DataFile
}  // namespace engine
