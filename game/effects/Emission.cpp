#include "game/effects/Emission.h"

#include "engine/render/MeshRenderer.h"

namespace game {

void Emission::Set(engine::MeshRenderer& renderer, bool on) {
  engine::Material& own = renderer.GetMaterial();
  if (on) {
    own.EnableKeyword(kKeyword);
  } else {
    own.DisableKeyword(kKeyword);
  }
}

bool Emission::IsOn(const engine::MeshRenderer& renderer) {
  return renderer.RenderMaterial().IsKeywordEnabled(kKeyword);
}

}  // namespace game
