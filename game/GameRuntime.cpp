#include "game/GameRuntime.h"

#include <system_error>

#include "engine/EngineComponents.h"
#include "engine/content/Template.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/NullBackend.h"
#include "engine/ui/Button.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/props/shared/RuntimeCopies.h"
#include "game/services/SDK_Initializer.h"
#include "game/sound/GameSounds.h"
#include "game/ui/HapticManager.h"
#include "game/ui/UIHandler.h"
#include "game/services/AccountConfig.h"
#include "game/services/Kestrum.h"
#include "game/shop/Cosmetics.h"
#include "game/services/RemoteConfig.h"
#include "game/services/TQAdvertisementManager.h"

namespace game {

void RegisterEverything() {
  static const bool registered = [] {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    return true;
  }();
  (void)registered;
}

GameRuntime::GameRuntime(GameOptions options, std::unique_ptr<engine::RenderBackend> backend)
    : options_(std::move(options)),
      audio_(options_.sound ? engine::AudioDevice::Open() : nullptr),
      assets_(options_.contentDir),
      settings_(options_.dataDir / "settings.json"),
      physics_(scene_),
      renderer_(scene_, backend ? std::move(backend) : std::make_unique<engine::NullBackend>()),
      ui_(scene_, &renderer_.UiList()),
      loop_(scene_) {
  scene_.SetAssets(&assets_);
  scene_.SetSettings(&settings_);
  // Headless, nothing is drawn: collecting what would be is wasted work.
  renderer_.SetCollectWithoutPixels(false);
  if (!renderer_.Backend().DrawsPixels()) ui_.SetDrawList(nullptr);
}

void GameRuntime::CollectDrawsWithoutPixels() {
  renderer_.SetCollectWithoutPixels(true);
  ui_.SetDrawList(&renderer_.UiList());
}

const std::set<std::string, std::less<>>& GameRuntime::SettingsKeys() {
  static const std::set<std::string, std::less<>> keys = {
      "Coin", "Haptic", "Level", "Sound", "ShopOwned", "WearPyjamas", "WearHat", "WearBedding", "UnlockGiven"};
  return keys;
}

std::unique_ptr<GameRuntime> GameRuntime::Create(GameOptions options, std::string& error) {
  RegisterEverything();
  std::error_code ec;
#ifndef __ANDROID__
  // On Android the content is the APK's assets, which no folder check sees.
  if (!std::filesystem::is_directory(options.contentDir, ec)) {
    error = "content folder not found: " + options.contentDir.string();
    return nullptr;
  }
#endif
  std::filesystem::create_directories(options.dataDir, ec);
  if (!std::filesystem::is_directory(options.dataDir, ec)) {
    error = "data folder cannot be made: " + options.dataDir.string();
    return nullptr;
  }
  auto backend = std::move(options.backend);
  // Built shader programs are kept for the next start, which then skips compiling them.
  if (backend) backend->KeepProgramsIn(options.dataDir / "programs");
  std::unique_ptr<GameRuntime> runtime(new GameRuntime(std::move(options), std::move(backend)));
  GameRuntime& r = *runtime;
  // Any other key in the file is a damaged name and is set aside, not read as 0.
  r.settings_.SetKnownKeys(SettingsKeys());
  r.settings_.SetWriteInBackground(r.options_.saveInBackground);
  r.settings_.Load();
  // Every run draws the same jitter and flicker, so a script replays exactly.
  engine::Random::Seed(1);
  RuntimeCopies::SeedRandom();

  RemoteConfig& remote = RemoteConfig::GetInstance();
  remote.Clear();
  const std::filesystem::path remoteFile =
      r.options_.remoteConfig.empty() ? r.options_.contentDir / "remote_config.json" : r.options_.remoteConfig;
  remote.LoadFile(remoteFile);
  Kestrum::SetOutputFile(r.options_.dataDir / "analytics.jsonl");
  AccountConfig::SetCurrent(AccountConfig::Load(r.options_.contentDir / "ads.json"));
  CosmeticCatalogue::SetCurrent(CosmeticCatalogue::Load(r.options_.contentDir / "shop.json"));
  // Before any screen reads it: what the store says that the shop cannot honour is named once.
  Wardrobe(CosmeticCatalogue::Current(), r.settings_).Check();
  TQAdvertisementManager& adverts = TQAdvertisementManager::Instance();
  adverts.Reset();
  adverts.SetFill(r.options_.adverts);
  r.deviceHaptics_ = std::move(r.options_.haptics);
  Haptics::SetCurrent(r.deviceHaptics_ ? r.deviceHaptics_.get() : &r.haptics_);
  Attribution::SetCurrent(&r.attribution_);
  r.audio_.SetContentFolder(r.options_.contentDir);
  engine::Audio::SetCurrent(&r.audio_);
  engine::Button::SetPressSound(GameSounds::kButton);
  r.attribution_.SetOutputFile(r.options_.dataDir / "attribution.jsonl");

  // A level that nested the main scene would start a second game inside it.
  r.assets_.MarkWholeScene(r.options_.mainScene);
  std::string loadError;
  auto mainScene = r.assets_.Load<engine::TemplateAsset>(r.options_.mainScene, loadError);
  if (!mainScene) {
    error = "main scene: " + loadError;
    return nullptr;
  }
  engine::BuildReport mainReport;
  r.main_ = &engine::Instantiate(r.scene_, r.assets_, *mainScene, nullptr, &mainReport);
  for (const std::string& e : mainReport.errors) engine::Log::Warning(e);
  if (mainReport.refused) {
    error = "main scene: " + mainReport.errors.back();
    return nullptr;
  }
  // Everything else reaches these through their instances; a main scene
  // without them cannot run, so say so instead of failing on the first frame.
  GameManager* game = r.scene_.FindObjectOfType<GameManager>();
  const char* missing = nullptr;
  if (!game) missing = "a GameManager";
  else if (!game->GetSceneObject().GetComponent<UIHandler>()) missing = "a UIHandler beside the GameManager";
  else if (!game->GetSceneObject().GetComponent<JointController>()) missing = "a JointController beside the GameManager";
  else if (!r.scene_.FindObjectOfType<SDK_Initializer>()) missing = "an SDK_Initializer";
  else if (!r.scene_.FindObjectOfType<HapticManager>()) missing = "a HapticManager";
  if (missing) {
    error = "main scene: " + r.options_.mainScene + ": needs " + missing;
    return nullptr;
  }
  return runtime;
}

GameRuntime::~GameRuntime() {
  // Objects go while the systems they are registered with still exist.
  scene_.Clear();
  Kestrum::SetOutputFile({});
  Haptics::SetCurrent(nullptr);
  Attribution::SetCurrent(nullptr);
  engine::Audio::SetCurrent(nullptr);
  TQAdvertisementManager::Instance().Reset();
}

void GameRuntime::Frame(float seconds) {
  const bool advert = TQAdvertisementManager::Instance().IsShowing();
  scene_.GetInput().SetCaptured(advert);
  // A full-screen advert has the speaker as it has the screen.
  audio_.SetSuspended(advert);
  loop_.RunFrame(seconds);
  // A background save's trouble is told on the main thread, a frame or so after it happened.
  settings_.ReportFinishedWrites();
}

int GameRuntime::OnLowMemory() {
  const int dropped = assets_.DropUnused();
  engine::Log::Debug("low memory: " + std::to_string(dropped) + " cached content files dropped");
  return dropped;
}

void GameRuntime::Save() {
  // The app is leaving (or may be ended in the background): wait until it is all on disk.
  if (!settings_.Save() || !settings_.Flush()) engine::Log::Warning("Settings could not be saved");
}

}  // namespace game
