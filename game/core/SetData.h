#pragma once

#include <string>
#include <vector>

#include "game/core/LevelData.h"

namespace game {

/// A set of levels, played in list order.
struct SetData : engine::Reflectable {
  /// The set's name (not read by the game).
  std::string setName;
  /// The set's picture (not read by the game).
  engine::AssetRef<engine::Texture> referanceImage;
  std::vector<LevelData> Levels;

  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("setName", setName);
    v.Visit("referanceImage", referanceImage);
    v.Visit("Levels", Levels);
  }
};

}  // namespace game
