#include "game/ui/GhostHint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/FieldVisitor.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "game/core/Coin.h"
#include "game/core/GameManager.h"
#include "game/ui/UIHandler.h"

namespace game {

namespace {

constexpr glm::vec4 kHintButton{0.18f, 0.16f, 0.23f, 0.88f};
constexpr glm::vec4 kOffered{0.16f, 0.45f, 0.33f, 0.95f};
constexpr glm::vec2 kScriptReference{1080.0f, 1920.0f};

std::string Point(glm::vec2 p) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

/// The catalogue path of the level being played ("levels/pillow.json"), or "".
std::string CurrentLevelPath(const GameManager& game) {
  if (!game.gameData) return {};
  const int set = game.CalculatedSetIndex();
  const int position = game.CalculatedLevelNewIndex();
  const auto& sets = game.gameData->sets;
  if (set < 0 || set >= static_cast<int>(sets.size())) return {};
  const auto& order = game.LevelList();
  if (position < 0 || position >= static_cast<int>(order.size())) return {};
  const auto& levels = sets[static_cast<size_t>(set)].Levels;
  const int entry = order[static_cast<size_t>(position)];
  if (entry < 0 || entry >= static_cast<int>(levels.size())) return {};
  return levels[static_cast<size_t>(entry)].levelPrefab.Path();
}

}  // namespace

void GhostHint::Reflect(engine::FieldVisitor& v) {
  v.Visit("ghost", ghost);
  v.Visit("buttonLabel", buttonLabel);
  v.Visit("buttonImage", buttonImage);
  v.Visit("price", price);
  v.Visit("slowdown", slowdown);
  v.Visit("hold", hold);
}

void GhostHint::Start() {
  if (ghost) ghost->GetSceneObject().SetActive(false);
  Refresh();
}

bool GhostHint::Offered() const {
  const GameManager* game = GameManager::instance;
  if (!game) return false;
  const auto it = losses_.find(game->currentLevelIndex);
  return it != losses_.end() && it->second >= 2;
}

std::string GhostHint::ButtonText() const {
  const GameManager* game = GameManager::instance;
  const bool free = game && !used_.contains(game->currentLevelIndex);
  if (Offered()) return free ? "Hint: free!" : "Hint " + std::to_string(price);
  return free ? "Hint" : "Hint " + std::to_string(price);
}

void GhostHint::Refresh() {
  if (buttonLabel) buttonLabel->SetText(ButtonText());
  if (buttonImage) buttonImage->SetColor(Offered() ? kOffered : kHintButton);
}

void GhostHint::Update() {
  GameManager* game = GameManager::instance;
  UIHandler* ui = UIHandler::instance;
  if (!game) return;
  if (game->currentLevelIndex != shownLevel_) {
    shownLevel_ = game->currentLevelIndex;
    Refresh();
  }
  if (playing_ && instance_.Get() != game->CurrentScenePrefab()) Finish();
  // A loss is seen as the failed panel coming up.
  const bool failed = ui && ui->stageFailed && ui->stageFailed->GetSceneObject().ActiveSelf();
  if (failed && !failedShown_) {
    const int losses = ++losses_[game->currentLevelIndex];
    if (losses == 2) engine::Log::Debug("Hint offered: level " + std::to_string(game->currentLevelIndex + 1));
    Refresh();
  }
  failedShown_ = failed;

  if (!playing_) return;
  elapsed_ += GetScene().GetTime().deltaTime;
  while (playing_ && leg_ < legs_.size() && elapsed_ >= legs_[leg_].seconds) {
    elapsed_ -= legs_[leg_].seconds;
    ++leg_;
  }
  if (leg_ >= legs_.size()) {
    Finish();
    return;
  }
  const Leg& leg = legs_[leg_];
  const float t = leg.seconds > 0.0f ? std::clamp(elapsed_ / leg.seconds, 0.0f, 1.0f) : 1.0f;
  // Ease in and out: a finger slows into each point.
  const float s = t * t * (3.0f - 2.0f * t);
  if (ghost) {
    ghost->anchoredPosition = leg.from + (leg.to - leg.from) * s;
    // Lifted between strokes: fainter, and a touch larger.
    ghost->GetSceneObject().GetTransform().SetLocalScale(glm::vec3(leg.down ? 1.0f : 1.15f));
  }
}

void GhostHint::Play() {
  GameManager* game = GameManager::instance;
  engine::SettingsStore* store = GetScene().Settings();
  if (playing_ || !game || !store) return;
  // Over a result panel the level on screen is over (after a win the index
  // already names the next one): the hint is for a level about to be played.
  const UIHandler* ui = UIHandler::instance;
  auto shown = [](const engine::Ref<engine::FadeGroup>& panel) { return panel && panel->GetSceneObject().ActiveSelf(); };
  if (ui && (shown(ui->stageCompleted) || shown(ui->stageFailed))) return;
  const std::string level = CurrentLevelPath(*game);
  std::vector<Leg> legs;
  if (level.empty() || !Load(level, legs) || legs.empty()) return;
  const bool free = !used_.contains(game->currentLevelIndex);
  if (!free) {
    if (Coin::Get(*store) < price) {
      engine::Log::Debug("Hint needs " + std::to_string(price) + " coins");
      return;
    }
    Coin::Set(*store, -price);
    if (!store->Save()) engine::Log::Warning("Progress could not be saved; it is kept in memory");
  }
  ++used_[game->currentLevelIndex];
  engine::Log::Debug("Hint shown: " + level + (free ? " (free)" : " (" + std::to_string(price) + " coins)"));
  for (const Leg& leg : legs) {
    engine::Log::Debug(std::string("Hint path: ") + (leg.down ? "drag " : "lift ") + Point(leg.from) + " -> " +
                       Point(leg.to) + " over " + std::to_string(leg.seconds).substr(0, 4) + " s");
  }
  legs_ = std::move(legs);
  instance_ = game->CurrentScenePrefab();
  leg_ = 0;
  elapsed_ = 0.0f;
  playing_ = true;
  if (ghost) {
    ghost->anchoredPosition = legs_.front().from;
    ghost->GetSceneObject().SetActive(true);
  }
  Refresh();
}

void GhostHint::Finish() {
  playing_ = false;
  legs_.clear();
  if (ghost) ghost->GetSceneObject().SetActive(false);
  engine::Log::Debug("Hint finished");
}

bool GhostHint::CheckHintText(const std::string& text, std::string& why) {
  const nlohmann::json hint = nlohmann::json::parse(text, nullptr, false, true);
  if (hint.is_discarded()) return why = "not valid JSON", false;
  if (!hint.is_object() || !hint.contains("strokes") || !hint["strokes"].is_array() || hint["strokes"].empty()) {
    return why = "expected an object with a non-empty \"strokes\" array", false;
  }
  auto isTarget = [](const nlohmann::json& t) {
    if (!t.is_object()) return false;
    if (t.contains("object")) return t["object"].is_string();
    const char* key = t.contains("world") ? "world" : t.contains("screen") ? "screen" : nullptr;
    if (!key || !t[key].is_array() || t[key].size() != (std::string_view(key) == "world" ? 3u : 2u)) return false;
    return std::all_of(t[key].begin(), t[key].end(), [](const nlohmann::json& n) { return n.is_number(); });
  };
  for (size_t i = 0; i < hint["strokes"].size(); ++i) {
    const nlohmann::json& stroke = hint["strokes"][i];
    const std::string where = "strokes[" + std::to_string(i) + "]";
    if (!stroke.is_object() || !stroke.contains("press") || !isTarget(stroke["press"])) {
      return why = where + ".press: expected {\"object\": path}, {\"world\": [x, y, z]} or {\"screen\": [x, y]}", false;
    }
    const nlohmann::json moves = stroke.value("moves", nlohmann::json::array());
    if (!moves.is_array()) return why = where + ".moves: expected an array", false;
    for (size_t j = 0; j < moves.size(); ++j) {
      const nlohmann::json& move = moves[j];
      const bool wait = move.is_object() && move.contains("wait") && move["wait"].is_number();
      if (!wait && !isTarget(move)) {
        return why = where + ".moves[" + std::to_string(j) + "]: expected a point with \"over\", or a \"wait\"", false;
      }
    }
  }
  return true;
}

bool GhostHint::Load(const std::string& level, std::vector<Leg>& legs) {
  engine::Assets* assets = GetScene().GetAssets();
  GameManager* game = GameManager::instance;
  engine::Camera* camera = engine::Camera::Main(GetScene());
  if (!assets || !game || !camera) return false;
  const std::string stem = std::filesystem::path(level).stem().string();
  const std::filesystem::path path = assets->Root() / "hints" / (stem + ".json");
  std::string text, why;
  if (!engine::FileSystem::ReadText(path, text, why)) {
    engine::Log::Warning(why + "; no hint for this level");
    return false;
  }
  const std::string name = path.string();
  if (!CheckHintText(text, why)) {
    engine::Log::Warning(name + ": " + why + "; no hint for this level");
    return false;
  }
  const nlohmann::json hint = nlohmann::json::parse(text, nullptr, false, true);
  // Window pixels to the ghost's canvas points.
  const engine::Canvas* canvas = ghost ? ghost->GetSceneObject().GetComponentInParent<engine::Canvas>() : nullptr;
  const float scale = canvas ? canvas->ScreenScale() : 1.0f;
  const glm::vec2 screen = GetScene().GetInput().ScreenSize();
  engine::SceneObject* root = game->CurrentScenePrefab();
  auto resolve = [&](const nlohmann::json& t, glm::vec2& out) {
    if (!t.is_object()) return false;
    glm::vec3 world{0.0f};
    if (t.contains("screen") && t["screen"].is_array() && t["screen"].size() == 2 && t["screen"][0].is_number() &&
        t["screen"][1].is_number()) {
      const glm::vec2 reference(t["screen"][0].get<float>(), t["screen"][1].get<float>());
      out = reference * (screen / kScriptReference) / scale;
      return true;
    }
    if (t.contains("object") && t["object"].is_string()) {
      engine::Transform* found = root ? root->GetTransform().Find(t["object"].get<std::string>()) : nullptr;
      if (!found) return false;
      world = found->Position();
    } else if (t.contains("world") && t["world"].is_array() && t["world"].size() == 3) {
      for (int i = 0; i < 3; ++i) {
        if (!t["world"][static_cast<size_t>(i)].is_number()) return false;
        world[i] = t["world"][static_cast<size_t>(i)].get<float>();
      }
    } else {
      return false;
    }
    const glm::vec3 seen = camera->WorldToScreenPoint(world);
    if (seen.z <= 0.0f) return false;
    out = glm::vec2(seen) / scale;
    return true;
  };
  bool first = true;
  glm::vec2 at{0.0f};
  for (const nlohmann::json& stroke : hint["strokes"]) {
    glm::vec2 press;
    if (!stroke.is_object() || !stroke.contains("press") || !resolve(stroke["press"], press)) {
      engine::Log::Warning(name + ": a stroke's press does not name a point in this level; no hint");
      return false;
    }
    if (!first) legs.push_back({at, press, 0.6f * slowdown, false});
    legs.push_back({press, press, hold, true});
    first = false;
    at = press;
    for (const nlohmann::json& move : stroke.value("moves", nlohmann::json::array())) {
      if (move.is_object() && move.contains("wait") && move["wait"].is_number()) {
        legs.push_back({at, at, move["wait"].get<float>() * slowdown, true});
        continue;
      }
      glm::vec2 to;
      if (!resolve(move, to)) {
        engine::Log::Warning(name + ": a move does not name a point in this level; no hint");
        return false;
      }
      const float over = move.contains("over") && move["over"].is_number() ? move["over"].get<float>() : 0.5f;
      legs.push_back({at, to, std::max(over, 0.1f) * slowdown, true});
      at = to;
    }
    legs.push_back({at, at, hold, true});
  }
  return true;
}

}  // namespace game
