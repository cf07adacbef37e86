#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// The shop: a grid of cells, one per item of the cosmetics catalogue (its
/// picture, and its price, "Owned" or "Worn"), and a preview of the
/// selected item (its picture large, its name, what it is, and one button
/// that buys it, puts it on or takes it off). Purchases pay with coins and
/// are kept by the Wardrobe; what is worn shows on the level at once
/// (Dresser). The screen object is this component's own; Open and Close
/// show and hide it. Cells beyond the catalogue are hidden.
class ShopScreen : public engine::Behaviour {
  RAGNAP_COMPONENT(ShopScreen)

 public:
  static inline ShopScreen* instance = nullptr;

  /// Each cell: an object with a ShopCell, an "Icon" Image, a "Label" TextLabel
  /// and a "Frame" Image (the cell's background, coloured by its state).
  std::vector<engine::Ref<engine::SceneObject>> cells;
  engine::Ref<engine::Image> previewIcon;
  engine::Ref<engine::TextLabel> previewName;
  engine::Ref<engine::TextLabel> previewState;
  engine::Ref<engine::TextLabel> actionLabel;
  engine::Ref<engine::TextLabel> coinsText;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Open();
  void Close();
  void Select(int index);
  /// The preview's button: buy the selected item, else wear it, else take it off.
  void Act();

  int Selected() const { return selected_; }
  /// What the preview's button does now ("Buy 300", "Wear", "Take off", "Need 300").
  std::string ActionText() const;

  static void Register();

 private:
  void Show();

  int selected_ = 0;
};

/// One cell of the shop's grid; its button selects item `index`.
class ShopCell : public engine::Behaviour {
  RAGNAP_COMPONENT(ShopCell)

 public:
  int index = 0;

  void Reflect(engine::FieldVisitor& v) override;
  void Press();
};

}  // namespace game
