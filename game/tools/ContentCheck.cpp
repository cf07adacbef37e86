#include "game/tools/ContentCheck.h"

#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentChecker.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "game/GameRuntime.h"
#include "game/character/PoseData.h"
#include "game/core/GameData.h"
#include "game/services/AccountConfig.h"
#include "game/services/RemoteConfig.h"

namespace game {

void AddGameContentKinds(engine::ContentChecker& checker) {
  checker.AddKind("main.json", &engine::ContentChecker::CheckTemplate);
  checker.MarkWholeScene("main.json");
  checker.AddKind("catalogue.json", [](engine::Assets& assets, const std::string& path, std::vector<std::string>& errors) {
    std::string error;
    auto catalogue = assets.Load<GameData>(path, error);
    if (!catalogue) {
      engine::ContentChecker::AddErrorLines(error, errors);
      return;
    }
    for (const std::string& problem : catalogue->Problems()) errors.push_back(path + ": GameData: " + problem);
    // Every level must also build cleanly where the catalogue uses it.
    for (const SetData& set : catalogue->sets) {
      for (const LevelData& level : set.Levels) {
        if (level.levelPrefab) engine::ContentChecker::CheckTemplate(assets, level.levelPrefab.Path(), errors);
      }
    }
  });
  checker.AddAssetKind<PoseData>("poses/");
  checker.AddAssetKind<engine::Material>("materials/");
  checker.AddAssetKind<engine::AnimatorController>("animations/");
  checker.AddKind("ads.json", [](engine::Assets& assets, const std::string& path, std::vector<std::string>& errors) {
    engine::LogCapture capture;
    AccountConfig::Load(assets.Root() / path);
    for (const std::string& line : capture.Lines()) errors.push_back(line);
  });
  checker.AddKind("remote_config.json",
                  [](engine::Assets& assets, const std::string& path, std::vector<std::string>& errors) {
                    engine::LogCapture capture;
                    RemoteConfig scratch;
                    scratch.LoadFile(assets.Root() / path);
                    for (const std::string& line : capture.Lines()) errors.push_back(line);
                  });
}

int CheckContent(const std::filesystem::path& contentDir, std::ostream& out) {
  RegisterEverything();
  // The messages are the output; the console would only repeat them.
  engine::Log::SetConsole(false);
  engine::ContentChecker checker;
  AddGameContentKinds(checker);
  const engine::ContentChecker::Result result = checker.Run(contentDir);
  for (const std::string& warning : result.warnings) out << "warning: " << warning << '\n';
  for (const std::string& error : result.errors) out << error << '\n';
  out << result.filesChecked << " files checked, " << result.errors.size() << " errors, " << result.warnings.size()
      << " warnings\n";
  return result.Ok() ? 0 : 1;
}

}  // namespace game
