#pragma once

#include <array>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {
class SettingsStore;
}  // namespace engine

namespace game {

/// What a cosmetic changes: the sleeper's pyjamas (top and trousers), his
/// nightcap (cap and pompom), or the bed's pillow and blanket.
enum class CosmeticKind { Pyjamas, Hat, Bedding };
inline constexpr int kCosmeticKinds = 3;

/// "pyjamas", "hat", "bedding": the names shop.json uses.
std::string_view CosmeticKindName(CosmeticKind kind);
std::optional<CosmeticKind> CosmeticKindFromName(std::string_view name);

/// One item for sale: two colours, the first for the larger part (the
/// pyjama top, the cap, the pillow), the second for the other.
struct CosmeticItem {
  std::string id;
  std::string name;
  CosmeticKind kind = CosmeticKind::Pyjamas;
  int price = 0;
  glm::vec4 primary{1.0f};
  glm::vec4 secondary{1.0f};
  /// Content path of its picture (drawn by tests/tools/draw_shop_icons.py).
  std::string icon;
};

/// The shop's items (content/shop.json), in shop order. An item's place in
/// this list is what the settings store keeps, so new items go at the end.
class CosmeticCatalogue {
 public:
  /// Owned items are kept as bits of one 32-bit integer.
  static constexpr int kMaxItems = 31;

  /// Reads `path` through the engine's file layer. Problems are logged as
  /// warnings naming the file and the entry; a bad entry is left out, a bad
  /// file gives an empty shop (the default look, nothing for sale).
  static CosmeticCatalogue Load(const std::filesystem::path& path);
  /// Parses shop.json's text; `source` names it in the warnings.
  static CosmeticCatalogue Parse(std::string_view text, std::string_view source);

  const std::vector<CosmeticItem>& Items() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  const CosmeticItem* At(int index) const;

  /// The catalogue the game runs with (set at start-up; empty by default).
  static const CosmeticCatalogue& Current();
  static void SetCurrent(CosmeticCatalogue catalogue);

 private:
  std::vector<CosmeticItem> items_;
};

/// What the player owns and wears, kept in the settings store as integers:
/// "ShopOwned" (bit i set: item i is owned) and one "Wear..." key per kind
/// (the worn item's index + 1; 0 or absent: the default look). Values that do
/// not fit the catalogue are read as the default look, with a warning, and
/// never touch "Coin".
class Wardrobe {
 public:
  static constexpr const char* kOwnedKey = "ShopOwned";
  static constexpr std::array<const char*, kCosmeticKinds> kWearKeys = {"WearPyjamas", "WearHat", "WearBedding"};

  enum class BuyResult { Bought, AlreadyOwned, TooFewCoins, NoSuchItem };

  Wardrobe(const CosmeticCatalogue& catalogue, engine::SettingsStore& store) : catalogue_(catalogue), store_(store) {}

  /// Reads the store, logging what had to be set aside; call once at start-up.
  void Check();

  bool Owns(int index) const;
  /// The worn item of `kind`, or -1 for the default look.
  int Worn(CosmeticKind kind) const;
  bool Wears(int index) const;

  /// Pays the item's price out of the coins and keeps it; saves.
  BuyResult Buy(int index);
  /// Wears an owned item (false when it is not owned); saves.
  bool Equip(int index);
  /// Back to the default look for `kind`; saves.
  void TakeOff(CosmeticKind kind);
  /// Gives an item without taking coins (a reward); false when already owned.
  bool Give(int index);

  /// The item a reward would give next: the cheapest not yet owned (the
  /// first in shop order among equals); -1 when everything is owned.
  int NextFree() const;

 private:
  int OwnedMask() const;
  void Save();

  const CosmeticCatalogue& catalogue_;
  engine::SettingsStore& store_;
};

}  // namespace game
