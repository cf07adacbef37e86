#include "game/shop/ShopScreen.h"

#include <string>

#include "engine/content/Assets.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UiActions.h"
#include "game/core/Coin.h"
#include "game/shop/Cosmetics.h"
#include "game/shop/Dresser.h"
#include "game/shop/UnlockProgress.h"

namespace game {

namespace {

// Cell backgrounds: for sale, owned, worn (the card's own tones).
constexpr glm::vec4 kForSale{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kOwned{0.86f, 0.93f, 0.88f, 1.0f};
constexpr glm::vec4 kWorn{0.55f, 0.80f, 0.64f, 1.0f};

engine::AssetRef<engine::Texture> ShopPicture(engine::Scene& scene, const std::string& path) {
  engine::AssetRef<engine::Texture> ref;
  if (engine::Assets* assets = scene.GetAssets()) {
    std::string error;
    if (!ref.Load(*assets, path, error)) engine::Log::Warning("shop: " + path + ": " + error);
  }
  return ref;
}

template <class T>
T* ShopChild(engine::SceneObject& cell, const char* name) {
  engine::Transform* t = cell.GetTransform().Find(name);
  return t ? t->GetSceneObject().GetComponent<T>() : nullptr;
}

std::string KindText(CosmeticKind kind) {
  switch (kind) {
    case CosmeticKind::Pyjamas: return "Pyjamas";
    case CosmeticKind::Hat: return "Nightcap";
    case CosmeticKind::Bedding: return "Pillow and blanket";
  }
  return {};
}

}  // namespace

void ShopScreen::Reflect(engine::FieldVisitor& v) {
  v.Visit("cells", cells);
  v.Visit("previewIcon", previewIcon);
  v.Visit("previewName", previewName);
  v.Visit("previewState", previewState);
  v.Visit("actionLabel", actionLabel);
  v.Visit("coinsText", coinsText);
}

void ShopScreen::Awake() { instance = this; }

void ShopScreen::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ShopScreen::Start() {
  const CosmeticCatalogue& catalogue = CosmeticCatalogue::Current();
  for (size_t i = 0; i < cells.size(); ++i) {
    engine::SceneObject* cell = cells[i].Get();
    if (!cell) continue;
    const CosmeticItem* item = catalogue.At(static_cast<int>(i));
    cell->SetActive(item != nullptr);
    if (!item) continue;
    if (auto* c = cell->GetComponent<ShopCell>()) c->index = static_cast<int>(i);
    if (auto* icon = ShopChild<engine::Image>(*cell, "Icon")) icon->SetSprite(ShopPicture(GetScene(), item->icon));
  }
  Show();
}

void ShopScreen::Open() {
  GetSceneObject().SetActive(true);
  Show();
}

void ShopScreen::Close() { GetSceneObject().SetActive(false); }

void ShopScreen::Select(int index) {
  if (!CosmeticCatalogue::Current().At(index)) return;
  selected_ = index;
  Show();
}

std::string ShopScreen::ActionText() const {
  const CosmeticCatalogue& catalogue = CosmeticCatalogue::Current();
  const CosmeticItem* item = catalogue.At(selected_);
  engine::SettingsStore* store = GetScene().Settings();
  if (!item || !store) return {};
  const Wardrobe wardrobe(catalogue, *store);
  if (wardrobe.Wears(selected_)) return "Take off";
  if (wardrobe.Owns(selected_)) return "Wear";
  if (Coin::Get(*store) < item->price) return "Need " + std::to_string(item->price);
  return "Buy " + std::to_string(item->price);
}

void ShopScreen::Act() {
  const CosmeticCatalogue& catalogue = CosmeticCatalogue::Current();
  const CosmeticItem* item = catalogue.At(selected_);
  engine::SettingsStore* store = GetScene().Settings();
  if (!item || !store) return;
  Wardrobe wardrobe(catalogue, *store);
  if (wardrobe.Wears(selected_)) {
    wardrobe.TakeOff(item->kind);
  } else if (wardrobe.Owns(selected_)) {
    wardrobe.Equip(selected_);
  } else if (wardrobe.Buy(selected_) == Wardrobe::BuyResult::Bought) {
    // Bought to be worn: a player who pays for pyjamas wants to see them.
    wardrobe.Equip(selected_);
  }
  if (Dresser::instance) Dresser::instance->Redress();
  Show();
}

void ShopScreen::Show() {
  const CosmeticCatalogue& catalogue = CosmeticCatalogue::Current();
  engine::SettingsStore* store = GetScene().Settings();
  if (!store) return;
  const Wardrobe wardrobe(catalogue, *store);
  for (size_t i = 0; i < cells.size(); ++i) {
    engine::SceneObject* cell = cells[i].Get();
    const CosmeticItem* item = catalogue.At(static_cast<int>(i));
    if (!cell || !item) continue;
    const int index = static_cast<int>(i);
    if (auto* label = ShopChild<engine::TextLabel>(*cell, "Label")) {
      label->SetText(wardrobe.Wears(index)  ? "Worn"
                     : wardrobe.Owns(index) ? "Owned"
                                            : std::to_string(item->price));
    }
    if (auto* frame = cell->GetComponent<engine::Image>()) {
      frame->SetColor(wardrobe.Wears(index) ? kWorn : wardrobe.Owns(index) ? kOwned : kForSale);
    }
    if (auto* mark = ShopChild<engine::Image>(*cell, "Selected")) mark->GetSceneObject().SetActive(index == selected_);
  }
  if (coinsText) coinsText->SetText(std::to_string(Coin::Get(*store)));
  const CosmeticItem* item = catalogue.At(selected_);
  if (!item) {
    if (previewName) previewName->SetText("Nothing for sale yet");
    if (previewState) previewState->SetText({});
    if (actionLabel) actionLabel->SetText({});
    return;
  }
  if (previewIcon) previewIcon->SetSprite(ShopPicture(GetScene(), item->icon));
  if (previewName) previewName->SetText(item->name);
  if (previewState) {
    previewState->SetText(KindText(item->kind) + (wardrobe.Wears(selected_)  ? " - worn"
                                                  : wardrobe.Owns(selected_) ? " - owned"
                                                                             : ""));
  }
  if (actionLabel) actionLabel->SetText(ActionText());
}

void ShopCell::Reflect(engine::FieldVisitor& v) { v.Visit("index", index); }

void ShopCell::Press() {
  if (ShopScreen::instance) ShopScreen::instance->Select(index);
}

void ShopScreen::Register() {
  engine::TypeRegistry::Global().Register<ShopScreen>();
  engine::TypeRegistry::Global().Register<ShopCell>();
  engine::TypeRegistry::Global().Register<Dresser>();
  engine::TypeRegistry::Global().Register<UnlockProgress>();
  engine::UiActions::Register<ShopScreen>("Open", &ShopScreen::Open);
  engine::UiActions::Register<ShopScreen>("Close", &ShopScreen::Close);
  engine::UiActions::Register<ShopScreen>("Act", &ShopScreen::Act);
  engine::UiActions::Register<ShopCell>("Press", &ShopCell::Press);
}

}  // namespace game
