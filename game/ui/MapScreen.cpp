#include "game/ui/MapScreen.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiActions.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

constexpr glm::vec4 kDone{0.86f, 0.93f, 0.88f, 1.0f};
constexpr glm::vec4 kCurrent{1.0f, 0.79f, 0.29f, 1.0f};
constexpr glm::vec4 kToCome{0.80f, 0.78f, 0.76f, 1.0f};

template <class T>
T* MapChild(engine::SceneObject& cell, const char* name) {
  engine::Transform* t = cell.GetTransform().Find(name);
  return t ? t->GetSceneObject().GetComponent<T>() : nullptr;
}

int FirstIndexOfSet(const GameManager& game, int set) {
  int index = 0;
  for (int s = 0; s < set; ++s) index += static_cast<int>(game.gameData->sets[static_cast<size_t>(s)].Levels.size());
  return index;
}

}  // namespace

void MapScreen::Reflect(engine::FieldVisitor& v) {
  v.Visit("cells", cells);
  v.Visit("setTitle", setTitle);
}

MapScreen::State MapScreen::StateOf(const GameManager& game, int set, int position) {
  const int count = game.GetLevelCount();
  if (count <= 0 || !game.gameData) return State::ToCome;
  const int index = FirstIndexOfSet(game, set) + position;
  const int current = game.CalculatedLevelIndex();
  if (index == current) return State::Current;
  // Past the whole catalogue once, every level has been played.
  if (index < current || game.currentLevelIndex >= count) return State::Done;
  return State::ToCome;
}

int MapScreen::NumberOf(const GameManager& game, int set, int position) {
  const int count = game.GetLevelCount();
  const int index = FirstIndexOfSet(game, set) + position;
  if (count <= 0) return index + 1;
  // The round of the catalogue being played: a level before the current one
  // in it was played in this round, one after it comes in this round too.
  const int round = game.currentLevelIndex / count;
  return round * count + index + 1;
}

void MapScreen::Open() {
  if (const GameManager* game = GameManager::instance) set_ = game->CalculatedSetIndex();
  GetSceneObject().SetActive(true);
  Show();
}

void MapScreen::Close() { GetSceneObject().SetActive(false); }

void MapScreen::PreviousSet() {
  if (set_ > 0) --set_;
  Show();
}

void MapScreen::NextSet() {
  const GameManager* game = GameManager::instance;
  if (game && game->gameData && set_ + 1 < static_cast<int>(game->gameData->sets.size())) ++set_;
  Show();
}

void MapScreen::Show() {
  const GameManager* game = GameManager::instance;
  if (!game || !game->gameData || game->gameData->sets.empty()) return;
  const auto& sets = game->gameData->sets;
  set_ = std::clamp(set_, 0, static_cast<int>(sets.size()) - 1);
  const SetData& set = sets[static_cast<size_t>(set_)];
  if (setTitle) {
    setTitle->SetText(set.setName + "  (" + std::to_string(set_ + 1) + " of " + std::to_string(sets.size()) + ")");
  }
  const auto& order = game->LevelList();
  for (size_t i = 0; i < cells.size(); ++i) {
    engine::SceneObject* cell = cells[i].Get();
    if (!cell) continue;
    const int position = static_cast<int>(i);
    const bool shown = position < static_cast<int>(set.Levels.size()) && position < static_cast<int>(order.size());
    cell->SetActive(shown);
    if (!shown) continue;
    // The level played at this position, through the level order in use.
    const int entry = order[i];
    const LevelData* level =
        entry >= 0 && entry < static_cast<int>(set.Levels.size()) ? &set.Levels[static_cast<size_t>(entry)] : nullptr;
    const State state = StateOf(*game, set_, position);
    if (auto* frame = cell->GetComponent<engine::Image>()) {
      frame->SetColor(state == State::Done ? kDone : state == State::Current ? kCurrent : kToCome);
    }
    if (auto* picture = MapChild<engine::Image>(*cell, "Picture")) {
      if (level) picture->SetSprite(level->referanceImage);
      // Levels to come show dimmed.
      picture->SetColor(state == State::ToCome ? glm::vec4(0.55f, 0.55f, 0.55f, 1.0f) : glm::vec4(1.0f));
    }
    if (auto* number = MapChild<engine::TextLabel>(*cell, "Number")) {
      number->SetText(std::to_string(NumberOf(*game, set_, position)));
    }
    if (auto* text = MapChild<engine::TextLabel>(*cell, "State")) {
      text->SetText(state == State::Done ? "Done" : state == State::Current ? "Now" : "");
    }
  }
}

void MapScreen::Register() {
  engine::TypeRegistry::Global().Register<MapScreen>();
  engine::UiActions::Register<MapScreen>("Open", &MapScreen::Open);
  engine::UiActions::Register<MapScreen>("Close", &MapScreen::Close);
  engine::UiActions::Register<MapScreen>("PreviousSet", &MapScreen::PreviousSet);
  engine::UiActions::Register<MapScreen>("NextSet", &MapScreen::NextSet);
}

}  // namespace game
