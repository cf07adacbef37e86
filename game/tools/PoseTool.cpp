#include "game/tools/PoseTool.h"

#include <cmath>

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/frame/FrameLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/GameRuntime.h"
#include "game/character/PoseCapture.h"
#include "game/character/PoseDataCreator.h"
#include "game/character/PoseHandler.h"

namespace game {

int WritePose(const std::filesystem::path& contentDir, const std::string& levelTemplate, const std::string& outPath,
              float settleSeconds, std::ostream& err) {
  // Written so that NaN fails too: 1e9 seconds would step for days, and a
  // negative or NaN time would turn into a frame count nobody asked for.
  if (!(settleSeconds >= 0.0f && settleSeconds <= kMaxSettleSeconds)) {
    err << "pose: --settle: expected seconds from 0 to " << kMaxSettleSeconds << ", not " << settleSeconds << '\n';
    return 2;
  }
  RegisterEverything();
  engine::Assets assets(contentDir);
  std::string error;
  auto level = assets.Load<engine::TemplateAsset>(levelTemplate, error);
  if (!level) {
    err << "pose: " << error << '\n';
    return 1;
  }
  engine::Scene scene;
  engine::PhysicsWorld physics(scene);
  engine::FrameLoop loop(scene);
  scene.SetAssets(&assets);
  engine::BuildReport report;
  engine::SceneObject& root = engine::Instantiate(scene, assets, *level, nullptr, &report);
  for (const std::string& e : report.errors) err << e << '\n';
  if (report.refused) {
    scene.Clear();
    return 1;
  }

  engine::SceneObject* character = nullptr;
  if (auto* creator = root.GetComponentInChildren<PoseDataCreator>()) character = &creator->GetSceneObject();
  if (!character) {
    if (auto* handler = root.GetComponentInChildren<PoseHandler>()) character = &handler->GetSceneObject();
  }
  if (!character) {
    err << "pose: " << levelTemplate << ": no character (no PoseDataCreator or PoseHandler) in the level\n";
    scene.Clear();
    return 1;
  }
  const int frames = static_cast<int>(std::ceil(settleSeconds / scene.GetTime().fixedDeltaTime));
  for (int i = 0; i < frames; ++i) loop.RunFrame(scene.GetTime().fixedDeltaTime);
  const bool written = CapturePose(scene, *character, outPath, error);
  scene.Clear();
  if (!written) {
    err << "pose: " << error << '\n';
    return 1;
  }
  return 0;
}

}  // namespace game
