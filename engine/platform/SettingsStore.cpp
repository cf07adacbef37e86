#include "engine/platform/SettingsStore.h"

#include "engine/platform/DataFile.h"
#include "engine/platform/Log.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

std::string ErrnoText(int error) { return DataFile::ErrnoText(error); }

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

/// The file's first kMaxFileBytes + 1 bytes (so more than the cap means "too large"), or
/// nullopt when it does not exist or cannot be read; `unreadable` tells the two apart. A read
/// failure is logged: the file may hold progress we cannot see, so it is not ours to replace.
/// Something other than a regular file in its place is never read: a FIFO would block the
/// start for ever and a device would never end.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, bool& unreadable) {
  unreadable = false;
  int error = 0;
  const char* kind = nullptr;
  const int fd = DataFile::OpenRegularForReading(path, error, kind);
  if (fd < 0) {
    if (kind) {
      // A folder keeps the message it has always had.
      if (std::string_view(kind) == "a folder") {
        Warn(path, "could not read: " + ErrnoText(EISDIR) + std::string(kKeptAsItIs));
      } else {
        Warn(path, std::string("not a regular file (") + kind + ")" + std::string(kKeptAsItIs));
      }
      unreadable = true;
    } else if (error != ENOENT) {
      Warn(path, "could not open: " + ErrnoText(error) + std::string(kKeptAsItIs));
      unreadable = true;
    }
    return std::nullopt;
  }
  std::string text;
  const bool read = DataFile::ReadAtMost(fd, SettingsStore::kMaxFileBytes + 1, text, error);
  ::close(fd);
  if (!read) {
    Warn(path, "could not read: " + ErrnoText(error) + std::string(kKeptAsItIs));
    unreadable = true;
    return std::nullopt;
  }
  return text;
}

/// What is at `path` without following a link: nullptr when nothing is there, a regular file or
/// a link (which a rename or unlink replaces without touching what it points to), else its kind.
const char* InTheWay(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return nullptr;
  if (S_ISLNK(st.st_mode)) return nullptr;
  return DataFile::NotRegularKind(st.st_mode);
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

/// "" or why `copy` could not be made. The old copy (or a link planted in its place) is removed
/// and a new file created that no link can redirect; a plain write, as the copy only has to
/// outlive the next Save().
std::string WriteCopy(const std::filesystem::path& copy, std::string_view bytes) {
  if (const char* kind = InTheWay(copy)) return std::string(kind) + " is there, not a regular file; it is left alone";
  if (::unlink(copy.c_str()) != 0 && errno != ENOENT) return ErrnoText(errno);
  const int fd = DataFile::CreateNew(copy);
  if (fd < 0) return ErrnoText(errno);
  const bool written = DataFile::WriteAll(fd, bytes);
  const int error = errno;
  if (::close(fd) != 0 && written) return ErrnoText(errno);
  return written ? std::string() : ErrnoText(error);
}

/// A name no other save (of this process or another) is using: the pid tells processes apart,
/// the counter saves within one; O_EXCL settles the rest.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = WithSuffix(path, ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const int fd = DataFile::CreateNew(temporary);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

/// The crash-safe write: a new temporary file, flushed, renamed over the file, the folder
/// flushed. Any thread; the warnings (without the file's name) go to `problems` for the caller
/// to log. False when the file was not replaced, or when only the folder flush failed.
bool WriteSafely(const std::filesystem::path& path, const std::string& text, std::vector<std::string>& problems) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::filesystem::path temporary;
  const auto fail = [&](std::string_view step, int error) {
    problems.push_back(std::string("could not save: ") + std::string(step) + ": " + ErrnoText(error));
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return false;
  };

  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) {
    const int error = errno;
    temporary.clear();
    return fail("cannot create a temporary file in " + folder.string(), error);
  }
  // Data must be on the device before the rename makes it the real file; otherwise a power cut
  // can leave the new name pointing at an empty file.
  if (!DataFile::WriteAll(fd, text)) {
    const int error = errno;
    ::close(fd);
    return fail("write failed", error);
  }
  if (!DataFile::Sync(fd)) {
    const int error = errno;
    ::close(fd);
    return fail("fsync failed", error);
  }
  if (::close(fd) != 0) return fail("close failed", errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename failed", errno);

  // The rename itself lives in the folder; flush it so the new name survives a power cut too.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0 || !DataFile::Sync(dirFd)) {
    const int error = errno;
    if (dirFd >= 0) ::close(dirFd);
    problems.push_back("saved, but could not flush the folder " + folder.string() + ": " + ErrnoText(error));
    return false;
  }
  ::close(dirFd);
  return true;
}

}  // namespace

/// The background writer: one thread, one slot for the latest content. Only WriteSafely runs on
/// it; everything it has to say is kept for the main thread to log.
class SettingsStore::Writer {
 public:
  explicit Writer(std::filesystem::path path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  ~Writer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Post(std::string text) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_ = std::move(text);
    }
    wake_.notify_one();
  }

  void WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return !waiting_ && !busy_; });
  }

  bool HasNews() const { return news_.load(std::memory_order_acquire); }

  /// The warnings so far; `failed` tells whether a write among them did not land.
  std::vector<std::string> Take(bool& failed) {
    std::lock_guard<std::mutex> lock(mutex_);
    failed = failed_;
    failed_ = false;
    news_.store(false, std::memory_order_release);
    return std::exchange(problems_, {});
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || waiting_; });
      // A content still waiting is written even when stopping: it is the player's last save.
      if (!waiting_) return;
      const std::string text = std::move(*waiting_);
      waiting_.reset();
      busy_ = true;
      lock.unlock();
      std::vector<std::string> problems;
      const bool written = WriteSafely(path_, text, problems);
      lock.lock();
      busy_ = false;
      if (!written || !problems.empty()) {
        failed_ = failed_ || !written;
        problems_.insert(problems_.end(), problems.begin(), problems.end());
        news_.store(true, std::memory_order_release);
      }
      idle_.notify_all();
    }
  }

  const std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::optional<std::string> waiting_;
  bool busy_ = false, stop_ = false, failed_ = false;
  std::vector<std::string> problems_;
  std::atomic<bool> news_{false};
  std::thread thread_;  // Last: it starts once everything above exists.
};

SettingsStore::SettingsStore(std::filesystem::path path) : path_(std::move(path)) {}

SettingsStore::~SettingsStore() {
  if (writer_) {
    writer_->WaitIdle();
    ReportFinishedWrites();
    writer_.reset();
  }
  if (lockFd_ >= 0) ::close(lockFd_);
}

void SettingsStore::SetWriteInBackground(bool on) {
  if (on == static_cast<bool>(writer_)) return;
  if (on) {
    writer_ = std::make_unique<Writer>(path_);
  } else {
    (void)Flush();
    writer_.reset();
  }
}

bool SettingsStore::Flush() {
  if (!writer_) return true;
  writer_->WaitIdle();
  return ReportFinishedWrites();
}

bool SettingsStore::ReportFinishedWrites() {
  if (!writer_ || !writer_->HasNews()) return true;
  bool failed = false;
  for (const std::string& problem : writer_->Take(failed)) Warn(path_, problem);
  return !failed;
}

void SettingsStore::TakeLock() {
  if (lockTaken_) return;
  lockTaken_ = true;
  const std::filesystem::path lockPath = WithSuffix(path_, ".lock");
  constexpr std::string_view kUnguarded = "; saves are not guarded against a second instance of the game";
  if (const char* kind = InTheWay(lockPath)) {
    Warn(lockPath, std::string(kind) + " is there, not a regular file; it is left alone" + std::string(kUnguarded));
    return;
  }
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A folder that is missing or cannot be written fails the save itself, which says why.
    const int error = errno;
    if (error != ENOENT && error != ENOTDIR && error != EACCES && error != EROFS) {
      Warn(lockPath, "could not open: " + ErrnoText(error) + std::string(kUnguarded));
    }
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Warn(lockPath, "not a regular file" + std::string(kUnguarded));
    return;
  }
  // flock locks belong to the open file: a second store, even in this process, is refused.
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      lockedOut_ = true;
      Warn(path_, "the data folder is in use by another instance of the game (" + lockPath.string() +
                      " is locked); this one plays on without saving");
    } else {
      Warn(lockPath, "could not lock: " + ErrnoText(error) + std::string(kUnguarded));
    }
    return;
  }
  lockFd_ = fd;
}

void SettingsStore::RemoveLeftovers() const {
  // Only with the lock held: then no other store is in the middle of writing one of these.
  if (lockFd_ < 0) return;
  std::filesystem::path folder = path_.parent_path();
  if (folder.empty()) folder = ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string name = path_.filename().string();
  const std::string old = name + ".tmp";
  const std::string prefix = name + ".tmp-";
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName != old && !entryName.starts_with(prefix)) continue;
    struct stat st {};
    // A regular file only: whatever else sits there is not ours.
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
  }
  ::closedir(dir);
}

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
  // A write still on its way would land after this read, and its temporary file is no leftover.
  if (writer_) (void)Flush();
  values_.clear();
  TakeLock();
  if (!lockedOut_) RemoveLeftovers();
  const std::optional<std::string> text = ReadWholeFile(path_, keepFile_);
  if (!text) return;

  const std::filesystem::path copy = WithSuffix(path_, ".corrupt");
  if (text->size() > kMaxFileBytes) {
    Warn(path_, "larger than " + std::to_string(kMaxFileBytes / 1024) + " KiB, so not a settings file; not read");
    // Renamed, not copied: the bytes are kept exactly, whatever their size, at no cost.
    if (lockedOut_) {
      Warn(path_, "left in place for the instance that holds the data folder; reading as empty");
    } else if (const char* kind = InTheWay(copy)) {
      Warn(path_, "could not keep it as " + copy.string() + ": " + kind + " is there, not a regular file; it is left alone; reading as empty");
    } else if (::rename(path_.c_str(), copy.c_str()) != 0) {
      Warn(path_, "could not keep it as " + copy.string() + ": " + ErrnoText(errno) + "; reading as empty");
    } else {
      Warn(path_, "kept it as " + copy.string() + "; reading as empty");
    }
    return;
  }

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
  // A store locked out never saves, so the file itself stays as it is.
  const std::string outcome = damaged ? "reading as empty" : "dropped the bad entries";
  if (lockedOut_) return;
  if (const std::string error = WriteCopy(copy, *text); !error.empty()) {
    Warn(path_, "could not keep a copy as " + copy.string() + ": " + error + "; " + outcome);
  } else {
    Warn(path_, "kept a copy as " + copy.string() + "; " + outcome);
  }
}

void SettingsStore::Inspect() {
  if (!lockTaken_) {
    lockTaken_ = true;
    lockedOut_ = true;
  }
  Load();
}

bool SettingsStore::Save() {
  if (keepFile_) {
    Warn(path_, "not saved: the file could not be read" + std::string(kKeptAsItIs));
    return false;
  }
  TakeLock();
  if (lockedOut_) {
    Warn(path_, "not saved: another instance of the game holds the data folder; playing on in memory");
    return false;
  }
  Json root = Json::object();
  for (const auto& [key, value] : values_) root[key] = value;
  // Keys are names from our own code; `replace` keeps a stray invalid UTF-8 byte from throwing.
  std::string text = root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  if (writer_) {
    const bool earlier = ReportFinishedWrites();
    writer_->Post(std::move(text));
    return earlier;
  }
  std::vector<std::string> problems;
  const bool saved = WriteSafely(path_, text, problems);
  for (const std::string& problem : problems) Warn(path_, problem);
  return saved;
}

}  // namespace engine
