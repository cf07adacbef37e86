#pragma once

#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

class Wardrobe;

/// Puts what the player wears on every level: whenever the game controller
/// has a new level instance (and whenever the wardrobe changes), it colours
/// the sleeper's pyjamas and nightcap and the level's pillow and blanket
/// with the worn items' colours. The default look is the level's own
/// colours, put back when an item is taken off. Lives in the main scene.
class Dresser : public engine::Behaviour {
  RAGNAP_COMPONENT(Dresser)

 public:
  static inline Dresser* instance = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Dresses the current level again (after the wardrobe changed).
  void Redress();
  /// Levels dressed so far (for tests).
  int Dressed() const { return dressed_; }

 private:
  void Dress(engine::SceneObject& level);
  void Paint(engine::SceneObject& root, const glm::vec4& colour);

  engine::Ref<engine::SceneObject> level_;
  /// Every renderer painted in this level, with the colour the level gave it.
  std::vector<std::pair<engine::Ref<engine::MeshRenderer>, glm::vec4>> painted_;
  int dressed_ = 0;
};

}  // namespace game
