#include "game/core/GameManager.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include "engine/content/Template.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/core/Coin.h"
#include "game/input/JointController.h"
#include "game/input/Tutorial.h"
#include "game/services/Kestrum.h"
#include "game/services/RemoteConfig.h"
#include "game/services/SDK_Initializer.h"
#include "game/ui/UIHandler.h"

namespace game {

void GameManager::Reflect(engine::FieldVisitor& v) {
  v.Visit("currentLevelIndex", currentLevelIndex);
  v.Visit("defaultLevelIndexList", defaultLevelIndexList);
  v.Visit("currentSpecialLevelIndex", currentSpecialLevelIndex);
  v.Visit("gameData", gameData);
  v.Visit("interstitialStartLevel", interstitialStartLevel);
  v.Visit("interstitialFreqSeconds", interstitialFreqSeconds);
  v.Visit("interstitialCounter", interstitialCounter);
  v.Visit("isInterstitialCounting", isInterstitialCounting);
  v.Visit("isInterstitialReady", isInterstitialReady);
  v.Visit("directionalLight", directionalLight);
  v.Visit("deletedLevelIndexes", deletedLevelIndexes);
}

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
  // Clears the pointer only if it still refers to this object, so a newer manager that has taken
  // over in Awake stays registered.
  if (instance == this) instance = nullptr;
}

// A store must be attached to the scene before progress or coins are touched; the assert guards
// this only in builds that keep asserts.
engine::SettingsStore& GameManager::Store() const {
  engine::SettingsStore* store = GetScene().Settings();
  assert(store && "the game runs with a settings store");
  return *store;
}

bool GameManager::InitLevelList(const std::string& text, std::vector<int>& list) {
  // Items are gathered here first and appended only once the whole text has parsed, which keeps
  // `list` unchanged on failure. "0, 2" yields 0 and 2, while "0,,2" and "0,2," fail on their
  // empty item.
  std::vector<int> parsed;
  size_t begin = 0;
  while (true) {
    const size_t comma = text.find(',', begin);
    std::string item = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    // Blanks around the digits are allowed; anything else makes the item bad.
    const auto first = item.find_first_not_of(" \t");
    const auto last = item.find_last_not_of(" \t");
    if (first == std::string::npos) return false;
    item = item.substr(first, last - first + 1);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long value = std::strtoll(item.c_str(), &end, 10);
    // The end pointer catches text without digits and trailing characters such as "3x"; the range
    // test matters because long long is wider than int.
    if (end == item.c_str() || *end != '\0' || errno == ERANGE || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
      return false;
    }
    parsed.push_back(static_cast<int>(value));
    if (comma == std::string::npos) break;
    begin = comma + 1;
  }
  list.insert(list.end(), parsed.begin(), parsed.end());
  return true;
}

// Repeats the play-time lookup in reverse, applying the same order to each set. With two sets of
// two levels and order 1,0, the first template of the second set is at position 1, so the result
// is 2 + 1 = 3.
int GameManager::FirstIndexOf(const GameData& catalogue, const std::vector<int>& order, const std::string& path) {
  int passed = 0;
  for (const SetData& set : catalogue.sets) {
    const int count = static_cast<int>(set.Levels.size());
    for (int position = 0; position < count && position < static_cast<int>(order.size()); ++position) {
      const int entry = order[static_cast<size_t>(position)];
      if (entry < 0 || entry >= count) continue;
      const auto& prefab = set.Levels[static_cast<size_t>(entry)].levelPrefab;
      if (prefab && prefab.Path() == path) return passed + position;
    }
    passed += count;
  }
  return -1;
}

// Checks that lookups stay in range, not that each level is used: "0,1,3,3" covers a set of four
// although level 2 is missing. Without a catalogue, one entry is enough.
bool GameManager::CoversCatalogue(const std::vector<int>& list) const {
  if (!gameData) return !list.empty();
  for (const SetData& set : gameData->sets) {
    const int count = static_cast<int>(set.Levels.size());
    for (int position = 0; position < count; ++position) {
      if (position >= static_cast<int>(list.size())) return false;
      const int level = list[static_cast<size_t>(position)];
      if (level < 0 || level >= count) return false;
    }
  }
  return true;
}

// Load has to come before PrepareScene, which builds the level for currentLevelIndex. PrepareScene
// also uses UIHandler::instance directly, so that must be set by now.
void GameManager::Start() {
  std::string order = RemoteConfig::GetInstance().Get("level_index_value", defaultLevelIndexList);
  if (order.empty()) order = defaultLevelIndexList;
  engine::Log::Debug("Level Index Value: " + order);

  // A remote order that does not parse, or leaves a position of some set
  // without a valid level, would index outside the catalogue: play the default
  // order instead (and, should that be broken too, the catalogue as it stands).
  if (!InitLevelList(order, levelList) || !CoversCatalogue(levelList)) {
    engine::Log::Warning("Level order \"" + order + "\" does not fit the catalogue; playing the default order");
    // InitLevelList appends, and an order that parsed but did not cover the catalogue is still in
    // the list.
    levelList.clear();
    if (!InitLevelList(defaultLevelIndexList, levelList) || !CoversCatalogue(levelList)) {
      engine::Log::Warning("Default level order \"" + defaultLevelIndexList +
                           "\" does not fit the catalogue; playing the levels in catalogue order");
      levelList.clear();
      size_t longest = 0;
      if (gameData) {
        for (const SetData& set : gameData->sets) longest = std::max(longest, set.Levels.size());
      }
      // Builds 0, 1, 2 and so on up to the longest set, with at least one entry so the list is not
      // empty even without levels.
      for (size_t i = 0; i < std::max<size_t>(longest, 1); ++i) levelList.push_back(static_cast<int>(i));
    }
  }
  // If the default order does not parse, the order in use stands in for it, and the comparison
  // below then finds nothing missing.
  if (!InitLevelList(defaultLevelIndexList, defaultLevelList)) defaultLevelList = levelList;
  for (int entry : defaultLevelList) {
    // With default "0,1,2,3" and an order of "0,1,3,3" in use, entry 2 is recorded.
    if (std::find(levelList.begin(), levelList.end(), entry) == levelList.end()) deletedLevelIndexes.push_back(entry);
  }
  // An order longer than the first set is used as it comes: lookups only
  // read positions that exist in a set, so the extra entries are never used.

  GetScene().GetTime().targetFrameRate = 60;
  if (SDK_Initializer::instance) SDK_Initializer::instance->ShowBanner();
  Load();
  PrepareScene();
}

// The counter advances only while counting is on and the level number has reached
// interstitialStartLevel. Once the interval is full, counting switches itself off and stays off
// until something sets the flag again.
void GameManager::Update() {
  if (isInterstitialCounting && currentLevelIndex + 1 >= interstitialStartLevel) {
    interstitialCounter += GetScene().GetTime().deltaTime;
  }
  if (interstitialCounter >= static_cast<float>(interstitialFreqSeconds)) {
    interstitialCounter = 0.0f;
    isInterstitialCounting = false;
    isInterstitialReady = true;
  }
  if (GetScene().GetInput().GetKeyDown(engine::Key::Escape)) GetScene().GetTime().quitRequested = true;
}

int GameManager::GetLevelCount() const {
  int count = 0;
  if (gameData) {
    for (const SetData& set : gameData->sets) count += static_cast<int>(set.Levels.size());
  }
  return count;
}

int GameManager::CalculatedLevelIndex() const {
  const int n = GetLevelCount();
  if (n == 0) return currentLevelIndex;
  // Both branches agree for a non-negative index: with 5 levels, index 4 stays 4 and index 6
  // becomes 1.
  return currentLevelIndex <= n - 1 ? currentLevelIndex : currentLevelIndex % n;
}

// Subtracts the sizes of the sets already passed until the wrapped index falls inside one. With
// sets of 3 and 2 levels, index 4 gives set 1, because 3 > 4 is false and 2 > 4 - 3 is true. Empty
// sets are passed over.
int GameManager::CalculatedSetIndex() const {
  const int n = GetLevelCount();
  const int w = n == 0 ? currentLevelIndex : currentLevelIndex % n;
  int passed = 0;
  if (gameData) {
    for (size_t i = 0; i < gameData->sets.size(); ++i) {
      const int count = static_cast<int>(gameData->sets[i].Levels.size());
      if (count > w - passed) return static_cast<int>(i);
      passed += count;
    }
  }
  return 0;
}

// The position inside the set that CalculatedSetIndex finds; the two must walk the sets alike to
// name the same level. With sets of 3 and 2, index 4 leaves 4 - 3 = 1.
int GameManager::CalculatedLevelNewIndex() const {
  int p = CalculatedLevelIndex();
  if (gameData) {
    for (const SetData& set : gameData->sets) {
      const int count = static_cast<int>(set.Levels.size());
      if (p < count) break;
      p -= count;
    }
  }
  return p;
}

int GameManager::CalculatedSpecialLevelIndex() const {
  const int m = gameData ? static_cast<int>(gameData->specialLevels.size()) : 0;
  // Wraps only past the end; with no special levels the index is returned as it is, which also
  // avoids a modulo by zero.
  if (m != 0 && currentSpecialLevelIndex > m - 1) return currentSpecialLevelIndex % m;
  return currentSpecialLevelIndex;
}

void GameManager::Save() {
  engine::SettingsStore& store = Store();
  store.SetInt("Level", currentLevelIndex);
  // A failed write does not stop play, since the index in memory goes on being used.
  if (!store.Save()) engine::Log::Warning("Progress could not be saved; it is kept in memory");
}

void GameManager::Load() {
  const int stored = Store().GetInt("Level");
  // The clamped index is not written back here; the store keeps the old number until the next
  // Save.
  currentLevelIndex = std::clamp(stored, 0, kMaxLevelIndex);
  // A negative index builds no level at all; one at the limit overflows the level number.
  if (currentLevelIndex != stored) {
    engine::Log::Warning("Stored level index " + std::to_string(stored) + " is outside 0.." +
                         std::to_string(kMaxLevelIndex) + "; playing index " + std::to_string(currentLevelIndex));
  }
  const int coins = Store().GetInt("Coin");
  if (coins < 0) {
    engine::Log::Warning("Stored coins " + std::to_string(coins) + " are below 0; counting from 0");
    Store().SetInt("Coin", 0);
  }
}

void GameManager::AdvanceLevelIndex() {
  if (currentLevelIndex >= kMaxLevelIndex) {
    engine::Log::Warning("Level index " + std::to_string(currentLevelIndex) + " is at its limit; it stays there");
    return;
  }
  currentLevelIndex += 1;
}

void GameManager::PrepareScene() {
  const int position = CalculatedLevelNewIndex();
  if (std::find(deletedLevelIndexes.begin(), deletedLevelIndexes.end(), position) != deletedLevelIndexes.end()) {
    AdvanceLevelIndex();
    Save();
  }

  if (directionalLight) directionalLight->intensity = 1.0f;
  if (engine::Renderer* renderer = GetScene().GetRenderer()) renderer->ambientIntensity = 1.0f;

  if (engine::SceneObject* previous = currentScenePrefab.Get()) GetScene().Destroy(*previous);

  UIHandler& ui = *UIHandler::instance;
  if (ui.coinText) ui.coinText->SetText(std::to_string(Coin::Get(Store())));
  if (ui.blackScreen) {
    ui.blackScreen->SetAlpha(1.0f);
    ui.FadeOut(ui.blackScreen.Get(), nullptr);
  }
  ui.CloseUI();
  if (ui.levelCountText) ui.levelCountText->SetText("Level " + std::to_string(currentLevelIndex + 1));
  ui.ShowPlayButton();
  if (ui.coinText) ui.coinText->SetText(std::to_string(Coin::Get(Store())));

  const LevelData* level = nullptr;
  if (gameData) {
    const int set = CalculatedSetIndex();
    const int within = CalculatedLevelNewIndex();
    if (set >= 0 && set < static_cast<int>(gameData->sets.size()) && within >= 0 &&
        within < static_cast<int>(levelList.size())) {
      const auto& levels = gameData->sets[static_cast<size_t>(set)].Levels;
      const int entry = levelList[static_cast<size_t>(within)];
      if (entry >= 0 && entry < static_cast<int>(levels.size())) level = &levels[static_cast<size_t>(entry)];
    }
  }
  engine::Assets* assets = GetScene().GetAssets();
  std::vector<std::string> missing;
  engine::BuildReport report;
  engine::SceneObject* created =
      level && level->levelPrefab && assets
          ? engine::InstantiatePlayable(GetScene(), *assets, *level->levelPrefab, missing, nullptr, &report)
          : nullptr;
  for (const std::string& e : report.errors) engine::Log::Warning(e);
  if (created && !report.refused) {
    // The instance is named after its template: the template root's own name.
    // A root "name" that is not a string is a content fault `check` reports;
    // the builder has already named the copy "Object" for it.
    const nlohmann::json& root = level->levelPrefab->root;
    if (const auto name = root.find("name"); name != root.end() && name->is_string()) created->SetName(name->get<std::string>());
    currentScenePrefab = created;
  } else if (!missing.empty()) {
    // A prop would use what is missing without looking, in the middle of
    // play: the level is refused whole, the stage left empty (the skip
    // button still moves on), and the log says what to mend.
    for (const std::string& m : missing) engine::Log::Error(m);
    engine::Log::Warning("Level " + std::to_string(currentLevelIndex + 1) + " (" + level->levelPrefab.Path() +
                         ") is not played: " + std::to_string(missing.size()) + " required field" +
                         (missing.size() == 1 ? "" : "s") + " not set");
    currentScenePrefab = nullptr;
  } else if (created) {
    // Played, its bodies would turn the world to NaN: the copy was destroyed
    // unwoken, and the game goes on without a level, as with none to play.
    engine::Log::Warning("Level " + std::to_string(currentLevelIndex + 1) + " (" + level->levelPrefab.Path() +
                         ") is not played: its content holds values the physics cannot run with");
    currentScenePrefab = nullptr;
  } else {
    engine::Log::Warning("No level to play at index " + std::to_string(currentLevelIndex) +
                         ": the catalogue has no levels");
    currentScenePrefab = nullptr;
  }

  // Looked up inside the instance just made: the previous level is destroyed
  // only at the end of the frame, so a scene-wide search could find its hand
  // instead and leave the new level's in place.
  if (currentLevelIndex + 1 >= 2 && currentScenePrefab) {
    if (Tutorial* tutorial = currentScenePrefab->GetComponentInChildren<Tutorial>()) {
      GetScene().Destroy(tutorial->GetSceneObject());
    }
  }

  if (auto* joints = GetSceneObject().GetComponent<JointController>()) {
    joints->ready = false;
    joints->height = 0.6f;
  }
}

void GameManager::RequestInterstitialIfDue() {
  if (isInterstitialReady && SDK_Initializer::instance) SDK_Initializer::instance->ShowInterstitial();
}

// The index moves on first, so below its limit it equals the one-based number of the level just
// finished: finishing index 4 reports 5. Save comes last so the new index and the coins are
// written together.
void GameManager::LevelCompleted() {
  AdvanceLevelIndex();
  Coin::Set(Store(), 100);
  Kestrum::LevelCompleted(currentLevelIndex);
  engine::Log::Debug("Kestrum level completed: " + std::to_string(currentLevelIndex));
  isLevelFailed = false;
  isLevelRestarted = false;
  Save();
}

void GameManager::NextLevel() {
  if (currentLevelIndex == 1) {
    engine::Log::Debug("Rating called!");
    UIHandler::instance->Rating();
  }
  if (leavingAfterReward_) {
    // A rewarded advert has just closed: restart the cycle as the forced gate
    // would, but leave the interstitial undue; the next stage start arms it.
    if (currentLevelIndex == interstitialStartLevel) {
      interstitialCounter = 0.0f;
      isInterstitialCounting = false;
      isInterstitialReady = false;
    }
  } else if (currentLevelIndex == interstitialStartLevel) {
    interstitialCounter = 0.0f;
    isInterstitialCounting = false;
    isInterstitialReady = true;
    if (SDK_Initializer::instance) SDK_Initializer::instance->ShowInterstitial();
  } else {
    RequestInterstitialIfDue();
  }
  PrepareScene();
}

// Only asks for the rewarded ad; progress changes in SkipLevelAccepted.
void GameManager::SkipLevel() {
  if (SDK_Initializer::instance) SDK_Initializer::instance->ShowRewarded();
}

void GameManager::SkipLevelAccepted() {
  // Taken before the index advances, so the event names the level that was skipped and not the one
  // that follows.
  const int skipped = currentLevelIndex + 1;
  Kestrum::Event("level_skipped", skipped);
  engine::Log::Debug("Kestrum level skipped: " + std::to_string(skipped));
  AdvanceLevelIndex();
  Coin::Set(Store(), 100);
  Save();
  NextLevel();
}

void GameManager::SkipLevelAfterReward() {
  leavingAfterReward_ = true;
  SkipLevelAccepted();
  leavingAfterReward_ = false;
}

// The index is unchanged, so PrepareScene normally builds the same level again.
void GameManager::RestartLevel() {
  isLevelRestarted = true;
  Kestrum::Event("level_restarted", currentLevelIndex + 1);
  engine::Log::Debug("Kestrum level restarted: " + std::to_string(currentLevelIndex + 1));
  RequestInterstitialIfDue();
  PrepareScene();
}

// Unlike RestartLevel, sends no event and leaves isLevelRestarted alone.
void GameManager::FailRestartLevel() {
  RequestInterstitialIfDue();
  PrepareScene();
}

void GameManager::KestrumFailedEvent() {
  isLevelFailed = true;
  // Adds 1 because the index has not advanced after a failure; LevelCompleted reports the already
  // advanced index, so both use the same numbering.
  Kestrum::LevelFailed(currentLevelIndex + 1);
  engine::Log::Debug("Kestrum level failed: " + std::to_string(currentLevelIndex + 1));
}

}  // namespace game
