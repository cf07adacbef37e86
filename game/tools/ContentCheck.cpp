#include "game/tools/ContentCheck.h"

#include <functional>
#include <set>
#include <glm/glm.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/content/ContentChecker.h"
#include "engine/content/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/platform/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Material.h"
#include "game/GameRuntime.h"
#include "game/character/PoseData.h"
#include "game/core/GameData.h"
#include "game/services/AccountConfig.h"
#include "game/services/RemoteConfig.h"
#include "engine/platform/FileSystem.h"
#include "game/shop/Cosmetics.h"
#include "game/ui/GhostHint.h"
#include "game/tools/LevelChecks.h"

namespace game {
namespace {

/// The drag ray's layer mask as the main scene sets it (all layers when unset).
int DragLayerMask(engine::Assets& assets) {
  nlohmann::json main;
  std::string error;
  int mask = engine::kAllLayers;
  // An unreadable main scene keeps the mask at all layers, so the trigger rule still runs and
  // tests triggers on every layer.
  if (!assets.ReadJson("main.json", main, error)) return mask;
  // A std::function rather than a plain lambda, because the body calls itself by name.
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    if (!node.is_object()) return;
    for (const auto& component : node.value("components", nlohmann::json::array())) {
      if (component.is_object() && component.value("type", "") == "JointController" &&
          component.contains("layerMask") && component["layerMask"].is_number_integer()) {
        // The walk does not stop at a match: if several JointControllers set a mask, the last one
        // in parent-before-child order wins.
        mask = component["layerMask"].get<int>();
      }
    }
    for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
  };
  walk(main);
  return mask;
}

// Tests the point in the trigger's own space, so its rotation and scale are accounted for. A box
// of size 2 reaches 1 from its centre on each axis, edges included: an offset of 0.9 is covered,
// 1.1 is not. Collider types other than box and sphere report false and so raise no warning.
bool Covers(const engine::Collider& trigger, glm::vec3 world) {
  const glm::vec3 local = trigger.GetTransform().InverseTransformPoint(world) - trigger.Center();
  if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&trigger)) {
    const glm::vec3 half = box->Size() * 0.5f;
    return glm::all(glm::lessThanEqual(glm::abs(local), half));
  }
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&trigger)) {
    return glm::length(local) <= sphere->Radius();
  }
  return false;
}

/// A trigger the drag ray can hit takes a press meant for a bone inside it:
/// the grab finds no body and nothing moves. Warn where a level starts so.
void WarnOfTriggersOverBones(engine::Assets& assets, std::vector<std::string>& warnings) {
  std::string error;
  auto catalogue = assets.Load<GameData>("catalogue.json", error);
  // Silent here because the catalogue's own check reports a failed load.
  if (!catalogue) return;
  const int mask = DragLayerMask(assets);
  std::set<std::string> seen;
  for (const SetData& set : catalogue->sets) {
    for (const LevelData& level : set.Levels) {
      // A level used by several sets is built and examined once, keyed by its path.
      if (!level.levelPrefab || !seen.insert(level.levelPrefab.Path()).second) continue;
      engine::Scene scratch;
      scratch.SetAssets(&assets);
      scratch.BeginBuild();  // nothing of the level wakes: only where it starts matters
      engine::SceneObject& root = engine::Instantiate(scratch, assets, *level.levelPrefab);
      std::vector<const engine::SceneObject*> bones;
      std::vector<const engine::Collider*> triggers;
      root.VisitSubtree(true, [&](const engine::SceneObject& o) {
        if (o.CompareTag("Bone")) bones.push_back(&o);
        for (const engine::Collider* c : o.GetComponents<engine::Collider>()) {
          // Only layers in the mask matter: layer 2 tests the bit of value 4, so a mask of 3
          // leaves it out.
          if (c->IsTrigger() && (mask & (1 << o.Layer())) != 0) triggers.push_back(c);
        }
        return true;
      });
      // Compared only after the whole tree is gathered, since a trigger may be visited before the
      // bone it covers.
      for (const engine::Collider* trigger : triggers) {
        for (const engine::SceneObject* bone : bones) {
          // The test uses the bone's position alone, not the extent of its collider.
          if (!Covers(*trigger, bone->GetTransform().Position())) continue;
          warnings.push_back(level.levelPrefab.Path() + ": " + trigger->GetSceneObject().Name() + ": a trigger on layer " +
                             std::to_string(trigger->GetSceneObject().Layer()) +
                             ", which the drag ray hits, covers where bone " + bone->Name() +
                             " starts: a press there grabs nothing (put the trigger on layer 2)");
          // One covered bone is enough, so each trigger warns at most once per level.
          break;
        }
      }
      scratch.Clear();
    }
  }
}

}  // namespace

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
        if (level.levelPrefab) engine::ContentChecker::CheckLevel(assets, level.levelPrefab.Path(), errors);
      }
    }
  });
  checker.AddWarningRule(&WarnOfTriggersOverBones);
  checker.AddAssetKind<PoseData>("poses/");
  checker.AddAssetKind<engine::Material>("materials/");
  checker.AddAssetKind<engine::AnimatorController>("animations/");
  // The same check the renderer makes before baking the font: a damaged one
  // would leave the game without text.
  checker.AddKind(
      "fonts/",
      [](engine::Assets& assets, const std::string& path, std::vector<std::string>& errors) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!assets.ReadBytes(path, bytes, error) || !engine::FontAtlas::Check(bytes, error)) {
          errors.push_back(error.starts_with(path) ? error : path + ": " + error);
        }
      },
      ".ttf");
  checker.AddKind("ads.json", [](engine::Assets& assets, const std::string& path, std::vector<std::string>& errors) {
    engine::LogCapture capture;
    AccountConfig::Load(assets.Root() / path);
    for (const std::string& line : capture.Lines()) errors.push_back(line);
  });
  checker.AddKind("hints/", [](engine::Assets& assets, const std::string& path, std::vector<std::string>& errors) {
    std::string text, why;
    if (!engine::FileSystem::ReadText(assets.Root() / path, text, why)) {
      errors.push_back(why);
    } else if (!GhostHint::CheckHintText(text, why)) {
      errors.push_back(path + ": " + why);
    }
  });
  checker.AddKind("shop.json", [](engine::Assets& assets, const std::string& path, std::vector<std::string>& errors) {
    engine::LogCapture capture;
    CosmeticCatalogue::Load(assets.Root() / path);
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
  engine::ContentChecker::Result result = checker.Run(contentDir);
  // Played only on content that reads cleanly: a level that does not build
  // has nothing on screen to look at.
  if (result.Ok()) {
    engine::Assets assets(contentDir);
    CheckLevelsAsPlayed(assets, result.errors);
  }
  for (const std::string& note : result.notes) out << "note: " << note << '\n';
  for (const std::string& warning : result.warnings) out << "warning: " << warning << '\n';
  for (const std::string& error : result.errors) out << error << '\n';
  out << result.filesChecked << " files checked, " << result.errors.size() << " errors, " << result.warnings.size()
      << " warnings\n";
  return result.Ok() ? 0 : 1;
}

}  // namespace game
