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

ContentChecker::Result ContentChecker::Run(const std::filesystem::path& root) const {
  Result result;
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    result.errors.push_back(root.string() + ": not a content folder");
    return result;
  }
  std::vector<std::string> paths;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {  // editor and VCS files
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // The iterator's paths are root/..., so the relative name is lexical: no
    // file system call per entry, and a link is checked under its own name
    // (the one the game reads it by), not its target's.
    const std::string relative = it->path().lexically_relative(root).generic_string();
    if (it->is_directory()) {
      // "remote_config.json/" or "levels/x.json/": the game would find no file there.
      if (KindOf(relative)) {
        result.errors.push_back(relative + ": a folder where a file is expected");
        it.disable_recursion_pending();
      }
      continue;
    }
    if (!it->is_regular_file()) continue;
    paths.push_back(relative);
  }
  if (ec) result.errors.push_back(root.string() + ": cannot list the folder: " + ec.message());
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
  std::set<std::string> seen;
  std::erase_if(result.errors, [&](const std::string& e) { return !seen.insert(e).second; });
  return result;
}

}  // namespace engine
