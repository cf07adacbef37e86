#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// The player's saved progress and switches ("Level", "Coin", "Haptic", "Sound"): integers by key, kept in
/// one small JSON object on disk, e.g. `{ "Coin": 120, "Level": 4 }`.
///
/// Nothing touches the disk until Load() or Save() is called. The file is outside input: whatever
/// it holds, Load() never throws and never crashes; problems are logged as warnings naming the
/// file. Main thread only (the optional background writer is the store's own business).
///
/// Besides the file itself the store uses these neighbours in the same folder:
/// - "<name>.tmp-<pid>-<n>": the next version while Save() writes it, a new name for every save
///   so two writers can never share one; one left by a crash is removed by the next Load().
/// - "<name>.corrupt": the last damaged file, set aside by Load().
/// - "<name>.lock": locked (flock) from the first Load() or Save() for the store's lifetime, so a
///   second instance of the game on the same folder reads the file but never saves over it.
/// Anything at these names that is not a regular file (a FIFO, a device, a folder) is never
/// opened for writing, and a link there is replaced or refused, never written through.
class SettingsStore {
 public:
  /// The settings file is about 60 bytes; anything past this is not one (a link to a device, a
  /// runaway write) and is set aside as damaged without being parsed, so it cannot cost memory.
  static constexpr size_t kMaxFileBytes = 64 * 1024;

  /// `path` is the settings file; its folder must already exist (the app picks and creates it).
  explicit SettingsStore(std::filesystem::path path);
  /// Finishes a background write in flight, then releases the lock.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  /// 0 for a key that is absent, so a fresh install reads as "level 0, no coins".
  int GetInt(std::string_view key) const;
  bool HasKey(std::string_view key) const;
  /// Changes memory only; call Save() to keep it.
  void SetInt(std::string_view key, int value);
  /// Changes memory only; deleting an absent key does nothing.
  void DeleteKey(std::string_view key);

  /// Every key and value, sorted by key; the headless runner prints these as the final state.
  std::vector<std::pair<std::string, int>> Entries() const;

  /// The keys the program writes (the game's: "Level", "Coin", "Haptic", "Sound"). Once set, Load() treats any
  /// other key in the file as damage: a key whose name got mangled ("Coin" read back as
  /// "0oin") would otherwise silently read as 0. Such an entry is dropped and the file set
  /// aside as for any other bad entry. Empty (the default): every key is accepted.
  void SetKnownKeys(std::set<std::string, std::less<>> keys) { knownKeys_ = std::move(keys); }

  /// Replaces what is in memory with the file's content. A missing file reads as empty, silently.
  /// A file that cannot be parsed, or is not an object, reads as empty; an entry that is not a
  /// 32-bit integer is dropped and the good entries are kept (one bad value should not cost the
  /// player the rest of their progress). Either way the file is copied to "<name>.corrupt" before
  /// the next Save() can replace it, and every problem is logged as a warning.
  /// A file larger than kMaxFileBytes is damaged too: it is not parsed but renamed to
  /// "<name>.corrupt" as it is.
  /// A file that exists but cannot be read (no permission, a folder, a FIFO or a device in its
  /// place) reads as empty too, but is never replaced: Save() then keeps everything in memory
  /// only, so the player's progress in that file survives until it can be read again.
  /// When another store (another instance of the game) holds the folder's lock, the file is
  /// read but this store never saves, and says so.
  void Load();

  /// Reads the file as Load() does, with the same warnings, but as an onlooker: no lock is
  /// taken, nothing is set aside or removed, and the store never saves. For a check of what is
  /// on disk while the game that owns the folder runs.
  void Inspect();

  /// True after a Load() that found a file it could not read: saving is off for this run.
  bool KeepsFileAsItIs() const { return keepFile_; }
  /// True when another store held the folder's lock, or after Inspect(): saving is off for this
  /// store's lifetime.
  bool LockedOut() const { return lockedOut_; }

  /// Writes every entry, crash-safely: the new content goes to a new "<name>.tmp-<pid>-<n>",
  /// created so that nothing already at that name is written through, is flushed to the
  /// device, then renamed over the file and the folder is flushed too. A process killed at any
  /// moment leaves either the previous complete file or the new complete one. Costs two fsyncs,
  /// so call it when progress changes, not every frame. Returns false (and logs a warning) if the
  /// file could not be written; the previous file is then left as it was. Also false when only the
  /// final folder flush failed: the new file is in place, but a power cut could still undo it.
  /// Refused (false, with a warning) after a Load() that left the file as it is, and in a store
  /// locked out by another instance.
  /// In the background mode, Save() hands the content to the store's writer thread and returns
  /// at once: false for the refusals above or when an earlier background write failed. What a
  /// write meets is logged on the main thread by the next Save(), Flush() or
  /// ReportFinishedWrites().
  [[nodiscard]] bool Save();

  /// Off by default. On, a save costs the calling frame only the snapshot: the writer thread
  /// does the same write-flush-rename-flush as Save() would, always of the latest content (a
  /// save that comes while one is on its way replaces the one still waiting). The crash safety
  /// is the same; only the moment the file changes moves a little later.
  void SetWriteInBackground(bool on);
  /// Waits for the background write in flight and the one waiting, if any; logs what they met.
  /// True when every save so far is on disk (always true without the background mode).
  [[nodiscard]] bool Flush();
  /// Logs the warnings of background writes finished since the last call; a look at an atomic
  /// flag when there are none, so the runtime calls it every frame. False when one failed.
  bool ReportFinishedWrites();

  const std::filesystem::path& Path() const { return path_; }

 private:
  class Writer;
  void TakeLock();
  void RemoveLeftovers() const;

  std::filesystem::path path_;
  // Sorted so the file's content depends only on the values, never on insertion order.
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> knownKeys_;
  bool keepFile_ = false;
  bool lockTaken_ = false;
  bool lockedOut_ = false;
  int lockFd_ = -1;
  std::unique_ptr<Writer> writer_;
};

}  // namespace engine
