/*
 * Swaps the sprite of the gift icon; without an assigned image the setter does nothing.
 */
#include "game/ui/PopupBonus.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void PopupBonus::Reflect(engine::FieldVisitor& v) { v.Visit("giftIcon", giftIcon); }

void PopupBonus::SetPopupBonusGiftIcon(const engine::AssetRef<engine::Texture>& giftIconSprite) {
  if (giftIcon) giftIcon->SetSprite(giftIconSprite);
}

}  // namespace game
