#include "game/shop/Cosmetics.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/Coin.h"

namespace game {

namespace {

constexpr std::array<std::string_view, kCosmeticKinds> kKindNames = {"pyjamas", "hat", "bedding"};

void WarnShop(std::string_view source, const std::string& where, std::string_view why) {
  engine::Log::Warning(std::string(source) + ": " + where + ": " + std::string(why));
}

std::optional<glm::vec4> ReadColour(const nlohmann::json& value) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return std::nullopt;
  glm::vec4 colour{1.0f};
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return std::nullopt;
    const double c = value[i].get<double>();
    if (!std::isfinite(c) || c < 0.0 || c > 1.0) return std::nullopt;
    colour[static_cast<int>(i)] = static_cast<float>(c);
  }
  return colour;
}

CosmeticCatalogue& InstalledCatalogue() {
  static CosmeticCatalogue catalogue;
  return catalogue;
}

}  // namespace

std::string_view CosmeticKindName(CosmeticKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

std::optional<CosmeticKind> CosmeticKindFromName(std::string_view name) {
  for (size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == name) return static_cast<CosmeticKind>(i);
  }
  return std::nullopt;
}

const CosmeticItem* CosmeticCatalogue::At(int index) const {
  return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
}

CosmeticCatalogue CosmeticCatalogue::Parse(std::string_view text, std::string_view source) {
  CosmeticCatalogue catalogue;
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (parsed.is_discarded()) {
    engine::Log::Warning(std::string(source) + ": not valid JSON; the shop is empty");
    return catalogue;
  }
  const auto items = parsed.is_object() ? parsed.find("items") : parsed.end();
  if (!parsed.is_object() || items == parsed.end() || !items->is_array()) {
    engine::Log::Warning(std::string(source) + ": expected an object with an \"items\" array; the shop is empty");
    return catalogue;
  }
  std::set<std::string, std::less<>> ids;
  for (size_t i = 0; i < items->size(); ++i) {
    const nlohmann::json& entry = (*items)[i];
    const std::string where = "items[" + std::to_string(i) + "]";
    if (static_cast<int>(catalogue.items_.size()) == kMaxItems) {
      WarnShop(source, where, "more than " + std::to_string(kMaxItems) + " items; the rest are left out");
      break;
    }
    if (!entry.is_object()) {
      WarnShop(source, where, "expected an object; left out");
      continue;
    }
    CosmeticItem item;
    auto text_of = [&](const char* field, std::string& out) {
      const auto it = entry.find(field);
      if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
        WarnShop(source, where + "." + field, "expected a non-empty string; item left out");
        return false;
      }
      out = it->get<std::string>();
      return true;
    };
    std::string kind;
    if (!text_of("id", item.id) || !text_of("name", item.name) || !text_of("kind", kind) ||
        !text_of("icon", item.icon)) {
      continue;
    }
    const auto parsedKind = CosmeticKindFromName(kind);
    if (!parsedKind) {
      WarnShop(source, where + ".kind", "\"" + kind + "\" is not pyjamas, hat or bedding; item left out");
      continue;
    }
    item.kind = *parsedKind;
    const auto price = entry.find("price");
    if (price == entry.end() || !price->is_number_integer() || price->get<std::int64_t>() < 0 ||
        price->get<std::int64_t>() > 1000000) {
      WarnShop(source, where + ".price", "expected a whole number of coins from 0 to 1000000; item left out");
      continue;
    }
    item.price = static_cast<int>(price->get<std::int64_t>());
    bool coloursOk = true;
    for (const char* field : {"primary", "secondary"}) {
      const auto it = entry.find(field);
      const auto colour = it == entry.end() ? std::nullopt : ReadColour(*it);
      if (!colour) {
        WarnShop(source, where + "." + field, "expected a colour of 3 or 4 numbers in 0..1; item left out");
        coloursOk = false;
        break;
      }
      (std::string_view(field) == "primary" ? item.primary : item.secondary) = *colour;
    }
    if (!coloursOk) continue;
    if (!ids.insert(item.id).second) {
      WarnShop(source, where + ".id", "\"" + item.id + "\" is already used; item left out");
      continue;
    }
    catalogue.items_.push_back(std::move(item));
  }
  return catalogue;
}

CosmeticCatalogue CosmeticCatalogue::Load(const std::filesystem::path& path) {
  std::string text;
  std::string why;
  if (!engine::FileSystem::ReadText(path, text, why)) {
    engine::Log::Warning(why + "; the shop is empty");
    return {};
  }
  return Parse(text, path.string());
}

const CosmeticCatalogue& CosmeticCatalogue::Current() { return InstalledCatalogue(); }

void CosmeticCatalogue::SetCurrent(CosmeticCatalogue catalogue) { InstalledCatalogue() = std::move(catalogue); }

int Wardrobe::OwnedMask() const {
  const int stored = store_.GetInt(kOwnedKey);
  const int valid = catalogue_.Count() >= 31 ? 0x7fffffff : (1 << catalogue_.Count()) - 1;
  return stored < 0 ? 0 : stored & valid;
}

void Wardrobe::Check() {
  const int stored = store_.GetInt(kOwnedKey);
  if (stored != OwnedMask()) {
    engine::Log::Warning(std::string("settings: ") + kOwnedKey + ": " + std::to_string(stored) +
                         " names items the shop does not have; those are not owned and the default look is worn");
  }
  for (int k = 0; k < kCosmeticKinds; ++k) {
    const int value = store_.GetInt(kWearKeys[static_cast<size_t>(k)]);
    if (value != 0 && Worn(static_cast<CosmeticKind>(k)) < 0) {
      engine::Log::Warning(std::string("settings: ") + kWearKeys[static_cast<size_t>(k)] + ": " +
                           std::to_string(value) + " is not an owned " +
                           std::string(CosmeticKindName(static_cast<CosmeticKind>(k))) +
                           " item; the default look is worn");
    }
  }
}

bool Wardrobe::Owns(int index) const {
  return catalogue_.At(index) != nullptr && (OwnedMask() & (1 << index)) != 0;
}

int Wardrobe::Worn(CosmeticKind kind) const {
  const int index = store_.GetInt(kWearKeys[static_cast<size_t>(kind)]) - 1;
  const CosmeticItem* item = catalogue_.At(index);
  return item && item->kind == kind && Owns(index) ? index : -1;
}

bool Wardrobe::Wears(int index) const {
  const CosmeticItem* item = catalogue_.At(index);
  return item && Worn(item->kind) == index;
}

Wardrobe::BuyResult Wardrobe::Buy(int index) {
  const CosmeticItem* item = catalogue_.At(index);
  if (!item) return BuyResult::NoSuchItem;
  if (Owns(index)) return BuyResult::AlreadyOwned;
  if (Coin::Get(store_) < item->price) return BuyResult::TooFewCoins;
  Coin::Set(store_, -item->price);
  store_.SetInt(kOwnedKey, OwnedMask() | (1 << index));
  engine::Log::Debug("Shop: bought " + item->id + " for " + std::to_string(item->price) + " coins");
  Save();
  return BuyResult::Bought;
}

bool Wardrobe::Give(int index) {
  const CosmeticItem* item = catalogue_.At(index);
  if (!item || Owns(index)) return false;
  store_.SetInt(kOwnedKey, OwnedMask() | (1 << index));
  engine::Log::Debug("Shop: given " + item->id);
  Save();
  return true;
}

bool Wardrobe::Equip(int index) {
  const CosmeticItem* item = catalogue_.At(index);
  if (!item || !Owns(index)) return false;
  store_.SetInt(kWearKeys[static_cast<size_t>(item->kind)], index + 1);
  engine::Log::Debug("Shop: wearing " + item->id);
  Save();
  return true;
}

void Wardrobe::TakeOff(CosmeticKind kind) {
  store_.SetInt(kWearKeys[static_cast<size_t>(kind)], 0);
  engine::Log::Debug("Shop: default " + std::string(CosmeticKindName(kind)));
  Save();
}

int Wardrobe::NextFree() const {
  int best = -1;
  for (int i = 0; i < catalogue_.Count(); ++i) {
    if (Owns(i)) continue;
    if (best < 0 || catalogue_.At(i)->price < catalogue_.At(best)->price) best = i;
  }
  return best;
}

void Wardrobe::Save() {
  if (!store_.Save()) engine::Log::Warning("Progress could not be saved; it is kept in memory");
}

}  // namespace game
