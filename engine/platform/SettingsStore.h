#pragma once

#include <filesystem>
#include <functional>
#include <map>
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
/// file. Main thread only.
///
/// Besides the file itself the store uses two neighbours in the same folder:
/// "<name>.tmp" (the next version while Save() writes it; a leftover one after a crash is simply
/// overwritten) and "<name>.corrupt" (the last unreadable file, set aside by Load()).
class SettingsStore {
 public:
  /// `path` is the settings file; its folder must already exist (the app picks and creates it).
  explicit SettingsStore(std::filesystem::path path);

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
  /// A file that exists but cannot be read (no permission, a folder in its place) reads as
  /// empty too, but is never replaced: Save() then keeps everything in memory only, so the
  /// player's progress in that file survives until it can be read again.
  void Load();

  /// True after a Load() that found a file it could not read: saving is off for this run.
  bool KeepsFileAsItIs() const { return keepFile_; }

  /// Writes every entry, crash-safely: the new content goes to "<name>.tmp", is flushed to the
  /// device, then renamed over the file and the folder is flushed too. A process killed at any
  /// moment leaves either the previous complete file or the new complete one. Costs two fsyncs,
  /// so call it when progress changes, not every frame. Returns false (and logs a warning) if the
  /// file could not be written; the previous file is then left as it was. Also false when only the
  /// final folder flush failed: the new file is in place, but a power cut could still undo it.
  [[nodiscard]] bool Save() const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  // Sorted so the file's content depends only on the values, never on insertion order.
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> knownKeys_;
  bool keepFile_ = false;
};

}  // namespace engine
