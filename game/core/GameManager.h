#pragma once

#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameData.h"

namespace engine {
class Light;
class SettingsStore;
}  // namespace engine

namespace game {

class JointController;
class UIHandler;

/// The game controller: progress (the level index, persisted under "Level"),
/// the catalogue and the order its entries are played in, the current level
/// instance, coin rewards and the interstitial pacing timer. Lives in the main
/// scene beside UIHandler and JointController.
class GameManager : public engine::Behaviour {
  RAGNAP_COMPONENT(GameManager)

 public:
  static inline GameManager* instance = nullptr;

  /// The highest level index kept: its level number (index + 1) still fits a
  /// 32-bit int. A stored index outside 0..kMaxLevelIndex is clamped on load,
  /// and the index stops growing there, each time with a warning.
  static constexpr int kMaxLevelIndex = 2147483646;

  /// Zero-based index of the level being played; only grows.
  int currentLevelIndex = 0;
  /// Default level order, comma-separated ("0,1,2,3").
  std::string defaultLevelIndexList;
  /// Index into the special levels; written by no code.
  int currentSpecialLevelIndex = 0;
  engine::AssetRef<GameData> gameData;
  /// First level number from which the pacing timer runs.
  int interstitialStartLevel = 2;
  /// Seconds of counting before an interstitial becomes due.
  int interstitialFreqSeconds = 30;
  float interstitialCounter = 0.0f;
  bool isInterstitialCounting = true;
  bool isInterstitialReady = false;
  /// The scene's directional light; some props dim it.
  engine::Ref<engine::Light> directionalLight;
  /// Entries of the default order that the order in use lacks.
  std::vector<int> deletedLevelIndexes;

  void Reflect(engine::FieldVisitor& v) override;

  bool IsLevelFailed() const { return isLevelFailed; }
  void SetIsLevelFailed(bool value) { isLevelFailed = value; }
  bool IsLevelRestarted() const { return isLevelRestarted; }
  void SetIsLevelRestarted(bool value) { isLevelRestarted = value; }
  int InterstitialStartLevel() const { return interstitialStartLevel; }
  void SetInterstitialStartLevel(int value) { interstitialStartLevel = value; }
  bool IsInterstitialReady() const { return isInterstitialReady; }
  void SetIsInterstitialReady(bool value) { isInterstitialReady = value; }
  bool IsInterstitialCounting() const { return isInterstitialCounting; }
  void SetIsInterstitialCounting(bool value) { isInterstitialCounting = value; }
  int InterstitialFreqSeconds() const { return interstitialFreqSeconds; }
  void SetInterstitialFreqSeconds(int value) { interstitialFreqSeconds = value; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void LevelCompleted();
  void NextLevel();
  void SkipLevel();
  void SkipLevelAccepted();
  /// SkipLevelAccepted after a rewarded advert that played to its end: the
  /// player has just watched one, so leaving the level shows no interstitial,
  /// not even the one forced at interstitialStartLevel (its cycle restarts).
  void SkipLevelAfterReward();
  void RestartLevel();
  void FailRestartLevel();
  void KestrumFailedEvent();
  /// The level number, currentLevelIndex + 1.
  int CurrentLevelIndex() const { return currentLevelIndex + 1; }

  int GetLevelCount() const;
  int CalculatedLevelIndex() const;
  int CalculatedSetIndex() const;
  int CalculatedLevelNewIndex() const;
  int CalculatedSpecialLevelIndex() const;

  void Save();
  void Load();

  /// The level order in use (positions within a set → level index).
  const std::vector<int>& LevelList() const { return levelList; }
  engine::SceneObject* CurrentScenePrefab() const { return currentScenePrefab.Get(); }

  /// Appends the comma-separated integers of `text` to `list`; false (and
  /// `list` untouched) when an item is empty or not a 32-bit integer.
  static bool InitLevelList(const std::string& text, std::vector<int>& list);
  /// The first level index whose catalogue entry, under `order`, is the
  /// template at `path`; -1 when no index plays it.
  static int FirstIndexOf(const GameData& catalogue, const std::vector<int>& order, const std::string& path);

 private:
  void PrepareScene();
  void RequestInterstitialIfDue();
  /// Whether `list` gives a valid level for every position of every set.
  bool CoversCatalogue(const std::vector<int>& list) const;
  engine::SettingsStore& Store() const;
  /// currentLevelIndex += 1, unless it is at kMaxLevelIndex.
  void AdvanceLevelIndex();

  bool isLevelFailed = false;
  bool isLevelRestarted = false;
  /// Set while SkipLevelAfterReward leaves the level.
  bool leavingAfterReward_ = false;
  std::vector<int> levelList;
  std::vector<int> defaultLevelList;
  engine::Ref<engine::SceneObject> currentScenePrefab;
};

}  // namespace game
