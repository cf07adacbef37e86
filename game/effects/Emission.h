#pragma once

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace game {

/// The glow of a screen or a bulb: the "_EMISSION" keyword on the renderer's
/// own material instance (made on first use, so no other renderer sharing
/// the material changes). Blinking phones and lamps switched off use it.
class Emission {
 public:
  static constexpr const char* kKeyword = "_EMISSION";

  static void Set(engine::MeshRenderer& renderer, bool on);
  static bool IsOn(const engine::MeshRenderer& renderer);
};

}  // namespace game
