#pragma once

#include "engine/content/Assets.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Template.h"
#include "engine/render/Texture.h"

namespace game {

/// One playable level of the catalogue.
struct LevelData : engine::Reflectable {
  /// The object tree instantiated to play the level.
  engine::AssetRef<engine::TemplateAsset> levelPrefab;
  /// The level's picture (not read by the game).
  engine::AssetRef<engine::Texture> referanceImage;

  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("levelPrefab", levelPrefab);
    v.Visit("referanceImage", referanceImage);
  }
};

}  // namespace game
