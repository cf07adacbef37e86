#include "engine/content/ContentChecker.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/content/Template.h"
#include "engine/scene/Scene.h"

namespace engine {

ContentChecker::ContentChecker() {
  AddKind("templates/", &ContentChecker::CheckTemplate);
  AddKind("levels/", &ContentChecker::CheckLevel);
}

void ContentChecker::AddKind(std::string prefix, FileCheck check, std::string extension) {
  // A later registration of the same prefix replaces the earlier one.
  std::erase_if(kinds_, [&](const Kind& k) { return k.prefix == prefix && k.extension == extension; });
  kinds_.push_back({std::move(prefix), std::move(extension), std::move(check)});
}

void ContentChecker::AddRule(Rule rule) { rules_.push_back(std::move(rule)); }

void ContentChecker::AddWarningRule(Rule rule) { warningRules_.push_back(std::move(rule)); }

const ContentChecker::Kind* ContentChecker::KindOf(const std::string& path) const {
  const Kind* best = nullptr;
  for (const Kind& k : kinds_) {
    if (!path.starts_with(k.prefix) || !path.ends_with(k.extension)) continue;
    if (!best || k.prefix.size() > best->prefix.size()) best = &k;
  }
  return best;
}

void ContentChecker::AddErrorLines(const std::string& message, std::vector<std::string>& errors) {
  size_t begin = 0;
  while (begin <= message.size()) {
    const size_t end = std::min(message.find('\n', begin), message.size());
    if (end > begin) errors.push_back(message.substr(begin, end - begin));
    begin = end + 1;
  }
}

namespace {

/// One template's build errors. Kept in the run's asset cache like any asset,
/// so a level that both the catalogue's check and the levels/ folder's ask
/// for is read and built once per run, its errors handed to each.
struct TemplateCheckResult {
  std::vector<std::string> errors;
  /// Required fields the tree leaves unset: faults only where it is played
  /// whole (a level), since a piece may leave them to the file including it.
  std::vector<std::string> missing;
};

}  // namespace

template <>
struct AssetLoader<TemplateCheckResult> {
  static std::shared_ptr<TemplateCheckResult> Load(Assets& assets, const std::string& path, std::string&) {
    auto result = std::make_shared<TemplateCheckResult>();
    std::string error;
    const std::shared_ptr<const TemplateAsset> asset = assets.Load<TemplateAsset>(path, error);
    if (!asset) {
      ContentChecker::AddErrorLines(error, result->errors);
      return result;
    }
    Scene scratch;
    scratch.SetAssets(&assets);
    // Left building on purpose: Instantiate's own EndBuild then does not wake
    // the copy, so no Awake, OnEnable or routine of the content's components runs.
    scratch.BeginBuild();
    BuildReport report;
    SceneObject& root = Instantiate(scratch, assets, *asset, nullptr, &report);
    result->errors = std::move(report.errors);
    result->missing = MissingRequired(root, path);
    scratch.Clear();
    return result;
  }
};

void ContentChecker::CheckTemplate(Assets& assets, const std::string& path, std::vector<std::string>& errors) {
  std::string error;
  const std::shared_ptr<const TemplateCheckResult> checked = assets.Load<TemplateCheckResult>(path, error);
  if (!checked) {
    AddErrorLines(error, errors);
    return;
  }
  errors.insert(errors.end(), checked->errors.begin(), checked->errors.end());
}

void ContentChecker::CheckLevel(Assets& assets, const std::string& path, std::vector<std::string>& errors) {
  std::string error;
  const std::shared_ptr<const TemplateCheckResult> checked = assets.Load<TemplateCheckResult>(path, error);
  if (!checked) {
    AddErrorLines(error, errors);
    return;
  }
  errors.insert(errors.end(), checked->errors.begin(), checked->errors.end());
  errors.insert(errors.end(), checked->missing.begin(), checked->missing.end());
}

namespace {

/// The entry's kind, following a link as the game's reads do; false with
/// `reason` set when the entry (or what it links to) cannot be looked at.
bool StatusOf(const std::filesystem::directory_entry& entry, std::filesystem::file_status& status,
              std::string& reason) {
  std::error_code ec;
  status = entry.status(ec);
  // Listed, so the entry was there: missing now, it is a link to nothing
  // (or went away while listed, as /proc's do).
  if (ec == std::errc::no_such_file_or_directory || (!ec && !std::filesystem::exists(status))) {
    reason = "a link to nothing";
    return false;
  }
  if (ec) {
    reason = ec.message();
    return false;
  }
  return true;
}

}  // namespace

void ContentChecker::Walk(const std::filesystem::path& root, std::vector<std::string>& paths, Result& result) const {
  // Every call here is the non-throwing kind: a folder that may not be
  // entered, an entry that vanishes while listed (/proc) or a link into a
  // folder that may not be read is reported against its own name, and the
  // walk goes on with the rest.
  std::vector<std::string> problems, notes;
  std::error_code ec;
  const std::filesystem::path rootReal = std::filesystem::weakly_canonical(root, ec);
  std::set<std::filesystem::path> entered;  // real folders, so a link back up is walked once
  std::vector<std::filesystem::path> pending{root};
  while (!pending.empty()) {
    const std::filesystem::path folder = std::move(pending.back());
    pending.pop_back();
    const std::string folderName = folder == root ? root.string() : folder.lexically_relative(root).generic_string();
    const std::filesystem::path real = std::filesystem::weakly_canonical(folder, ec);
    if (!ec && !entered.insert(real).second) continue;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
      problems.push_back(folderName + ": cannot list the folder: " + ec.message());
      continue;
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
      const std::filesystem::directory_entry& entry = *it;
      const std::string name = entry.path().filename().string();
      if (!name.empty() && name[0] == '.') continue;  // editor and VCS files
      // The iterator's paths are root/..., so the relative name is lexical:
      // a link is checked under its own name (the one the game reads it
      // by), not its target's.
      const std::string relative = entry.path().lexically_relative(root).generic_string();
      std::filesystem::file_status status;
      std::string reason;
      if (!StatusOf(entry, status, reason)) {
        problems.push_back(relative + ": cannot be read: " + reason);
        continue;
      }
      std::error_code linkError;
      if (entry.is_symlink(linkError)) {
        // Links are followed, by the game and here (a build tree links its
        // content folder; a test folder links the shipped files): say where
        // one leads out of the folder, since a package copies only the folder.
        const std::filesystem::path target = std::filesystem::weakly_canonical(entry.path(), linkError);
        if (!linkError && !rootReal.empty()) {
          const auto inside = target.lexically_relative(rootReal);
          if (inside.empty() || *inside.begin() == "..") {
            notes.push_back(relative + ": a link leading outside the content folder, to " + target.string() +
                                   ": followed");
          }
        }
      }
      if (std::filesystem::is_directory(status)) {
        // "remote_config.json/" or "levels/x.json/": the game would find no file there.
        if (KindOf(relative)) {
          problems.push_back(relative + ": a folder where a file is expected");
        } else {
          pending.push_back(entry.path());
        }
        continue;
      }
      if (!std::filesystem::is_regular_file(status)) {
        // A FIFO or a device where the game reads a file: it refuses it, so say so here.
        if (KindOf(relative)) problems.push_back(relative + ": cannot be read: not a regular file");
        continue;
      }
      paths.push_back(relative);
    }
    if (ec) problems.push_back(folderName + ": cannot list the folder: " + ec.message());
  }
  // Listing order is the file system's: report in path order, as the checks are.
  std::sort(problems.begin(), problems.end());
  std::sort(notes.begin(), notes.end());
  result.errors.insert(result.errors.end(), problems.begin(), problems.end());
  result.notes.insert(result.notes.end(), notes.begin(), notes.end());
}
ContentChecker::Result ContentChecker::Run(const std::filesystem::path& root) const {
  Result result;
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    result.errors.push_back(root.string() + ": not a content folder");
    return result;
  }
  std::vector<std::string> paths;
  Walk(root, paths, result);
  std::sort(paths.begin(), paths.end());

  Assets assets(root);
  // Several checks ask for the same files (the catalogue's levels, again in
  // levels/ and in the rules): a broken one is read once, not once per ask.
  assets.RememberFailures();
  for (const std::string& path : wholeScenes_) assets.MarkWholeScene(path);
  for (const std::string& path : paths) {
    const Kind* kind = KindOf(path);
    if (!kind) {
      if (path.ends_with(".json")) result.warnings.push_back(path + ": no check knows this kind of file");
      continue;
    }
    ++result.filesChecked;
    // A checker is a tool, not the game: a check that throws is reported
    // against its file and the others still run.
    try {
      kind->check(assets, path, result.errors);
    } catch (const std::exception& e) {
      ++result.checksThrown;
      result.errors.push_back(path + ": check failed: " + e.what());
    }
  }
  for (const Rule& rule : rules_) {
    try {
      rule(assets, result.errors);
    } catch (const std::exception& e) {
      ++result.checksThrown;
      result.errors.push_back(std::string("(content rule): check failed: ") + e.what());
    }
  }
  for (const Rule& rule : warningRules_) {
    try {
      rule(assets, result.warnings);
    } catch (const std::exception& e) {
      ++result.checksThrown;
      result.warnings.push_back(std::string("(content rule): check failed: ") + e.what());
    }
  }
  // A fault in a shared template shows up in every file that includes it,
  // under the template's own name: report it once, where it was first met.
  if (result.filesChecked == 0 && result.errors.empty()) {
    // Nothing claimed means nothing was looked at: passing would say a
    // mistyped or empty folder is sound content.
    result.errors.push_back(root.string() + ": no content here: no file that a check knows (main.json, levels/...)");
  }
  std::set<std::string> seen;
  std::erase_if(result.errors, [&](const std::string& e) { return !seen.insert(e).second; });
  return result;
}

}  // namespace engine
