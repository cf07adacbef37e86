#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/SetData.h"

namespace game {

/// The level catalogue, a content asset (content/catalogue.json).
struct GameData : engine::Reflectable {
  static constexpr std::string_view kAssetKind = "GameData";

  std::vector<SetData> sets;
  /// Carried by the catalogue; no flow of the game plays them.
  std::vector<LevelData> specialLevels;

  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("sets", sets);
    v.Visit("specialLevels", specialLevels);
  }

  /// The limits a catalogue must meet (at least one set, at least one level,
  /// every level with a template), one message each; empty when sound.
  std::vector<std::string> Problems() const;
};

}  // namespace game
