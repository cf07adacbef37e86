#include "engine/platform/SettingsStore.h"

#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {
namespace {

using Json = nlohmann::json;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

/// One line per problem: control characters from the file (a key may hold "\n") become '?'.
void Warn(const std::filesystem::path& path, std::string_view what) {
  std::string line = path.string();
  line += ": ";
  line += what;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  Log::Warning(line);
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

constexpr std::string_view kKeptAsItIs = "; playing on in memory, the file is left as it is";

/// Whole file, or nullopt when it does not exist or cannot be read; `unreadable` tells the two
/// apart. A read failure is logged: the file may hold progress we cannot see, so it is not ours
/// to replace.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, bool& unreadable) {
  unreadable = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      Warn(path, "could not open: " + ErrnoText(errno) + std::string(kKeptAsItIs));
      unreadable = true;
    }
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Warn(path, "could not read: " + ErrnoText(errno) + std::string(kKeptAsItIs));
      ::close(fd);
      unreadable = true;
      return std::nullopt;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

/// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is what a
/// player or tester needs (line, column, what was found).
std::string ParseErrorText(const Json::exception& error) {
  std::string_view text = error.what();
  const size_t end = text.find("] ");
  if (text.starts_with("[json.exception.") && end != std::string_view::npos) text.remove_prefix(end + 2);
  return std::string(text);
}

/// "an array", "a string", "a null"...
std::string TypeWithArticle(const Json& value) {
  return std::string(value.is_array() || value.is_object() ? "an " : "a ") + value.type_name();
}

/// Why `value` is not a 32-bit integer, or empty when it is one.
std::string ProblemWithValue(const Json& value) {
  constexpr auto lowest = static_cast<double>(std::numeric_limits<int>::min());
  constexpr auto highest = static_cast<double>(std::numeric_limits<int>::max());
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      return value.dump() + " is outside the 32-bit integer range";
    return {};
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return value.dump() + " is outside the 32-bit integer range";
    return {};
  }
  if (value.is_number_float()) {
    // Integer literals beyond 64 bits arrive as doubles; call them what they are.
    const double v = value.get<double>();
    if (std::isfinite(v) && v == std::trunc(v) && (v < lowest || v > highest))
      return value.dump() + " is outside the 32-bit integer range";
    return "expected an integer, found " + value.dump();
  }
  return "expected an integer, found " + TypeWithArticle(value);
}

/// Writes all of `text` to `fd`, riding out signals and short writes.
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

/// 0 or the errno of the failing step. A plain write: the copy only has to outlive the next Save().
int WriteCopy(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const bool written = WriteAll(fd, bytes);
  const int error = errno;
  if (::close(fd) != 0 && written) return errno;
  return written ? 0 : error;
}

bool SyncFd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path path) : path_(std::move(path)) {}

int SettingsStore::GetInt(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::SetInt(std::string_view key, int value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

void SettingsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

std::vector<std::pair<std::string, int>> SettingsStore::Entries() const {
  return {values_.begin(), values_.end()};
}

void SettingsStore::Load() {
  values_.clear();
  const std::optional<std::string> text = ReadWholeFile(path_, keepFile_);
  if (!text) return;

  bool damaged = false;
  Json root;
  try {
    root = Json::parse(*text);
  } catch (const Json::exception& error) {
    // Mostly parse_error; a number too large for a double ("1e400") arrives as out_of_range.
    Warn(path_, "not valid JSON: " + ParseErrorText(error));
    damaged = true;
  }

  if (!damaged && !root.is_object()) {
    Warn(path_, "expected an object of integers, found " + TypeWithArticle(root));
    damaged = true;
  }

  bool droppedEntries = false;
  if (!damaged) {
    for (const auto& [key, value] : root.items()) {
      std::string problem = ProblemWithValue(value);
      if (problem.empty() && !knownKeys_.empty() && !knownKeys_.contains(key)) {
        problem = "not a key this game writes (a damaged name?); its value " + value.dump() + " is set aside";
      }
      if (problem.empty()) {
        values_[key] = value.get<int>();
      } else {
        Warn(path_, key + ": " + problem);
        droppedEntries = true;
      }
    }
  }
  if (!damaged && !droppedEntries) return;

  // The next Save() replaces the file; keep the exact bytes we judged, for recovery by hand.
  const std::filesystem::path copy = WithSuffix(path_, ".corrupt");
  const std::string outcome = damaged ? "reading as empty" : "dropped the bad entries";
  if (const int error = WriteCopy(copy, *text); error != 0) {
    Warn(path_, "could not keep a copy as " + copy.string() + ": " + ErrnoText(error) + "; " + outcome);
  } else {
    Warn(path_, "kept a copy as " + copy.string() + "; " + outcome);
  }
}

bool SettingsStore::Save() const {
  if (keepFile_) {
    Warn(path_, "not saved: the file could not be read" + std::string(kKeptAsItIs));
    return false;
  }
  Json root = Json::object();
  for (const auto& [key, value] : values_) root[key] = value;
  // Keys are names from our own code; `replace` keeps a stray invalid UTF-8 byte from throwing.
  const std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  const std::filesystem::path temporary = WithSuffix(path_, ".tmp");
  const auto fail = [&](std::string_view step, int error) {
    Warn(path_, std::string("could not save: ") + std::string(step) + ": " + ErrnoText(error));
    ::unlink(temporary.c_str());
    return false;
  };

  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    return fail("cannot create " + temporary.string(), error);
  }
  // Data must be on the device before the rename makes it the real file; otherwise a power cut
  // can leave the new name pointing at an empty file.
  if (!WriteAll(fd, text)) {
    const int error = errno;
    ::close(fd);
    return fail("write failed", error);
  }
  if (!SyncFd(fd)) {
    const int error = errno;
    ::close(fd);
    return fail("fsync failed", error);
  }
  if (::close(fd) != 0) return fail("close failed", errno);
  if (::rename(temporary.c_str(), path_.c_str()) != 0) return fail("rename failed", errno);

  // The rename itself lives in the folder; flush it so the new name survives a power cut too.
  std::filesystem::path folder = path_.parent_path();
  if (folder.empty()) folder = ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || !SyncFd(dirFd)) {
    const int error = errno;
    if (dirFd >= 0) ::close(dirFd);
    Warn(path_, "saved, but could not flush the folder " + folder.string() + ": " + ErrnoText(error));
    return false;
  }
  ::close(dirFd);
  return true;
}

}  // namespace engine
