#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/content/Assets.h"
#include "engine/frame/FrameLoop.h"
#include "engine/anim/TweenSystem.h"
#include "engine/audio/Audio.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "game/services/AdvertFill.h"
#include "game/services/RecordingAttribution.h"
#include "game/services/RecordingHaptics.h"

namespace game {

struct GameOptions {
  /// The content folder (main scene, catalogue, levels, templates...).
  std::filesystem::path contentDir;
  /// Where the settings store, analytics and attribution files live.
  std::filesystem::path dataDir;
  /// Remote configuration file; empty: the shipped content/remote_config.json.
  std::filesystem::path remoteConfig;
  /// Null: draw nothing (headless runs and tests).
  std::unique_ptr<engine::RenderBackend> backend;
  /// The haptics facility the game plays on (a player's build: the device's
  /// motor); null: the runtime's recorder (headless runs and tests).
  std::unique_ptr<game::Haptics> haptics;
  /// Plays sound on the machine's audio output (a player's build); false:
  /// none is opened and sounds are only recorded (headless runs and tests).
  bool sound = false;
  /// What the simulated advert mediation fills.
  AdvertFill adverts;
  /// The main scene, relative to the content folder.
  std::string mainScene = "main.json";
  /// Saves leave the frame at once and a writer thread puts them on disk (a player's build: a
  /// phone's flash can take tens of milliseconds per fsync); false: each save is on disk when
  /// the call returns (headless runs and tests, whose traces show a save's warnings in order).
  bool saveInBackground = false;
};

/// Everything one run of the game stands on: content, settings, the scene
/// with its physics, UI and renderer, the services, and the main scene built
/// from content. The window and the headless runner both drive one of these.
class GameRuntime {
 public:
  /// Null with `error` set when the content or the data folder cannot be used.
  static std::unique_ptr<GameRuntime> Create(GameOptions options, std::string& error);
  /// Every key the game writes to the settings store; any other key in the
  /// file is read as a damaged name.
  static const std::set<std::string, std::less<>>& SettingsKeys();
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  /// One frame of `seconds`. While a full-screen advert is up the game does
  /// not see the pointer (only the advert's own close button does), as on a
  /// phone, where the advert takes the screen.
  void Frame(float seconds);

  engine::Scene& Scene() { return scene_; }
  engine::Assets& Assets() { return assets_; }
  engine::SettingsStore& Settings() { return settings_; }
  engine::PhysicsWorld& Physics() { return physics_; }
  engine::UiSystem& Ui() { return ui_; }
  engine::Renderer& Renderer() { return renderer_; }
  /// Collects the scene and the UI's draw list every frame even where nothing
  /// is drawn (headless, the null backend), as a device does: for measuring
  /// a device's CPU frame, and the feedback that runs only where things draw.
  void CollectDrawsWithoutPixels();
  engine::FrameLoop& Loop() { return loop_; }
  /// The root of the main scene as built from content.
  engine::SceneObject& Main() { return *main_; }
  const GameOptions& Options() const { return options_; }
  /// The recorder: the installed facility unless GameOptions::haptics gave another.
  RecordingHaptics& Haptics() { return haptics_; }
  RecordingAttribution& Attribution() { return attribution_; }
  /// The installed audio: every sound the game plays, heard or recorded.
  engine::Audio& Audio() { return audio_; }

  /// Saves the settings store (the app calls it on the way out).
  void Save();
  /// The system is short of memory: drops the cached content nothing holds
  /// (engine::Assets::DropUnused), read again when next needed, and says how
  /// much went. The number of assets dropped.
  int OnLowMemory();

 private:
  GameRuntime(GameOptions options, std::unique_ptr<engine::RenderBackend> backend);

  GameOptions options_;
  // Headless runs and tests record the pulses; there is no attribution SDK
  // on any platform yet, so that is recorded everywhere.
  RecordingHaptics haptics_;
  std::unique_ptr<game::Haptics> deviceHaptics_;
  RecordingAttribution attribution_;
  // Before the scene: the scene's objects stop their loops as they go.
  engine::Audio audio_;
  engine::Assets assets_;
  engine::SettingsStore settings_;
  engine::Scene scene_;
  engine::PhysicsWorld physics_;
  // The renderer draws the UI list at Present, after the UI system has
  // filled it in its Render; so either registration order works.
  engine::Renderer renderer_;
  // Tweens move UI values, so they advance before the UI is laid out.
  engine::TweenSystem tweens_{scene_};
  engine::UiSystem ui_;
  engine::FrameLoop loop_;
  engine::SceneObject* main_ = nullptr;
};

/// Registers engine and game components and the UI operations, once.
void RegisterEverything();

}  // namespace game
