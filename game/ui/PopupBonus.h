/*
 * A component around one image reference. The field is private, so other code reaches it through
 * the name that Reflect visits or through the setter that replaces its sprite.
 */
#pragma once

#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

/// The bonus pop-up's picture.
class PopupBonus : public engine::Behaviour {
  RAGNAP_COMPONENT(PopupBonus)

 public:
  void Reflect(engine::FieldVisitor& v) override;
  void SetPopupBonusGiftIcon(const engine::AssetRef<engine::Texture>& giftIconSprite);

 private:
  engine::Ref<engine::Image> giftIcon;
};

}  // namespace game
