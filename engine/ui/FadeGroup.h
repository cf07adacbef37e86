#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Fades and gates a UI subtree. Alpha multiplies down the tree (every
/// enabled FadeGroup on an object and its ancestors); a button reacts only if
/// every such group is interactable and blocks raycasts. A group with
/// blocksRaycasts off also lets pointer presses through its images.
class FadeGroup final : public Component {
  RAGNAP_COMPONENT(FadeGroup)
 public:
  void Reflect(FieldVisitor& visitor) override;

  /// 0..1. Any value written is stored as the nearest bound, so a fade that
  /// overshoots lands exactly on 0 or 1. (Content values are clamped on read.)
  float Alpha() const;
  void SetAlpha(float value);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

  /// This group's alpha times every enabled group's above it (and beside it
  /// on the same object).
  float EffectiveAlpha() const;

  /// Product of the enabled groups on `object` and its ancestors (1 without any).
  static float ChainAlpha(const SceneObject& object);
  /// Every enabled group on `object` and its ancestors is interactable and
  /// blocks raycasts (true without any).
  static bool ChainAllowsInteraction(const SceneObject& object);
  /// Every enabled group on `object` and its ancestors blocks raycasts.
  static bool ChainBlocksRaycasts(const SceneObject& object);

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
