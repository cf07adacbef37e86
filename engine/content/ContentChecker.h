#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"

namespace engine {

/// Validates every file of a content folder, for `ragnap check`. Each file's
/// kind comes from its path: a table of prefixes (a folder such as "poses/",
/// or a whole path such as "catalogue.json"), the longest matching prefix
/// winning. `templates/` and `levels/` are known from the start: each such file
/// is built into a scratch scene that is never woken (no Awake, no systems),
/// so the check runs no game code beyond constructors and field reading.
/// Other layers add their kinds (the game: the catalogue, poses) and
/// whole-content rules (catalogue limits).
///
/// Errors read `file: object path: field: reason`, each once (a fault in a
/// template that several files include is listed where first met). A `.json` file that no
/// kind claims is a warning, not an error (a stray file does not break the
/// game, but is usually a typo in a folder name); other files that no kind
/// claims (sprites, shaders) are not looked at. An entry that cannot be read
/// (a folder that may not be entered, a link into one, a broken link) is an
/// error under its own name and the walk goes on. Links are followed, out of
/// the folder too, as the game follows them; each one that leads out is
/// listed in `notes`. A folder where no file is checked fails: there is no
/// content there.
class ContentChecker {
 public:
  /// Checks one file; appends one message per fault.
  using FileCheck = std::function<void(Assets& assets, const std::string& path, std::vector<std::string>& errors)>;
  /// Checks across files (e.g. that every level a catalogue lists exists).
  using Rule = std::function<void(Assets& assets, std::vector<std::string>& errors)>;

  struct Result {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    /// What the check did that the author may not expect: links it followed
    /// out of the folder.
    std::vector<std::string> notes;
    /// Files some kind claimed and checked.
    int filesChecked = 0;
    /// Checks and rules that threw (each is also reported, as "check failed").
    int checksThrown = 0;
    bool Ok() const { return errors.empty(); }
  };

  ContentChecker();

  /// Files under `prefix` whose name ends with `extension` are checked by `check`.
  void AddKind(std::string prefix, FileCheck check, std::string extension = ".json");
  /// Files under `prefix` are loaded as assets of type T through the cache.
  template <class T>
  void AddAssetKind(std::string prefix) {
    AddKind(std::move(prefix), [](Assets& assets, const std::string& path, std::vector<std::string>& errors) {
      std::string error;
      if (!assets.Load<T>(path, error)) AddErrorLines(error, errors);
    });
  }
  void AddRule(Rule rule);
  /// A template that may not be nested in another (see Assets::MarkWholeScene).
  void MarkWholeScene(std::string path) { wholeScenes_.push_back(std::move(path)); }
  /// A rule whose messages are warnings: printed, but the content still passes.
  void AddWarningRule(Rule rule);

  /// Checks every file under `root` (in path order), then runs the rules.
  Result Run(const std::filesystem::path& root) const;

  /// The check used for templates and levels. Each path is read and built once
  /// per `assets` (its cache keeps the errors): asking again hands back the
  /// same errors without building again.
  static void CheckTemplate(Assets& assets, const std::string& path, std::vector<std::string>& errors);
  /// The check used for levels (and whatever is played whole): CheckTemplate,
  /// and every required field the built tree leaves unset (MissingRequired).
  static void CheckLevel(Assets& assets, const std::string& path, std::vector<std::string>& errors);
  /// Appends each line of a multi-line loader message as its own error.
  static void AddErrorLines(const std::string& message, std::vector<std::string>& errors);

 private:
  struct Kind {
    std::string prefix;
    std::string extension;
    FileCheck check;
  };
  const Kind* KindOf(const std::string& path) const;
  /// The files under `root`, relative to it; unreadable entries become errors.
  void Walk(const std::filesystem::path& root, std::vector<std::string>& paths, Result& result) const;

  std::vector<Kind> kinds_;
  std::vector<Rule> rules_;
  std::vector<std::string> wholeScenes_;
  std::vector<Rule> warningRules_;
};

}  // namespace engine
