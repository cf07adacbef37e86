#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class UiRect;
}

namespace game {

class GameUI;

/// The one split of the screen between the HUD and the play. The HUD lives in
/// bands along the screen's edges and the camera frames the play area inside
/// what is left (the play rectangle), so no HUD item ever covers the play.
///
/// The bands are in reference canvas pixels (the 1080 x 1920 screen canvas,
/// scaled by min(width / 1080, height / 1920) like every screen canvas):
/// - portrait (height >= width): a band across the top, kPortraitTop tall
///   (three rows: settings toggle, level, coins; restart, set progress, skip;
///   chest), and one across the bottom, kPortraitBottom tall (shop);
/// - landscape (width > height): a column down each side, kLandscapeSide
///   wide (left: restart, level, progress, chest, settings; right: coins,
///   skip, shop).
/// A new HUD item goes inside a band in both orientations (HudLayout places
/// it per orientation); one that needs more room widens a band here.
struct SafeFrame {
  static constexpr float kPortraitTop = 350.0f;
  static constexpr float kPortraitBottom = 210.0f;
  static constexpr float kLandscapeSide = 420.0f;

  static bool Landscape(glm::vec2 screen) { return screen.x > screen.y; }
  /// Window pixels per reference canvas pixel.
  static float Scale(glm::vec2 screen);
  /// Where the play is framed, window pixels (x, y, w, h; origin top left).
  static glm::vec4 PlayRect(glm::vec2 screen);
};

/// Where one HUD item sits in each orientation (its UiRect's anchors, pivot,
/// anchored position and size, canvas pixels).
struct HudPlacement : engine::Reflectable {
  engine::Ref<engine::UiRect> item;
  glm::vec2 portraitAnchor{0.5f, 0.0f};
  glm::vec2 portraitPivot{0.5f, 0.5f};
  glm::vec2 portraitPosition{0.0f};
  glm::vec2 portraitSize{0.0f};
  glm::vec2 landscapeAnchor{0.5f, 0.0f};
  glm::vec2 landscapePivot{0.5f, 0.5f};
  glm::vec2 landscapePosition{0.0f};
  glm::vec2 landscapeSize{0.0f};

  void Reflect(engine::FieldVisitor& v) override;
};

/// Lays the HUD out in SafeFrame's bands for the screen's orientation, again
/// whenever the orientation changes. In portrait the settings panel starts
/// collapsed to its toggle (one click of the panel's own toggle), so it never
/// hangs over the room; in landscape it stays open in the left column.
class HudLayout : public engine::Behaviour {
  RAGNAP_COMPONENT(HudLayout)

 public:
  std::vector<HudPlacement> items;
  engine::Ref<GameUI> gameUI;

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;

  /// Places every item for `landscape` now.
  void Apply(bool landscape);

 private:
  int shown_ = -1;  // -1 none yet, 0 portrait, 1 landscape
};

/// On the main camera: keeps its authored direction and moves it so the play
/// area (a box in world units) fills SafeFrame's play rectangle as fully as
/// it can without leaving it, for any screen shape. The box reaches up to the
/// top of the tallest prop standing in it when the level is shown (a
/// balloon's envelope), so nothing the player needs sits under the HUD.
/// Recomputed whenever the screen size or the level changes; a shake in
/// between moves the camera from where this put it.
class FramePlayArea : public engine::Behaviour {
  RAGNAP_COMPONENT(FramePlayArea)

 public:
  glm::vec3 playMin{-1.6f, 0.0f, -2.8f};
  glm::vec3 playMax{1.6f, 0.4f, 2.45f};
  /// The box never reaches higher than this for a prop.
  float tallestProp = 2.5f;

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;

  /// Frames the play area for `screen` (window pixels) now.
  void Frame(glm::vec2 screen);
  /// The box framed for the level shown now.
  glm::vec3 FramedMax() const { return framedMax_; }

 private:
  /// The top of the tallest prop standing in the play area of `level`.
  float PropTop(const engine::SceneObject* level) const;

  glm::vec2 framed_{0.0f};
  engine::Ref<engine::SceneObject> framedLevel_;
  bool framedAny_ = false;
  glm::vec3 framedMax_{0.0f};
};

/// On a world-space panel that rides along with something (the reaction
/// bubble over the sleeper's head): after its position constraint has placed
/// it, nudges it across the view just enough that the panel, as seen, stays
/// inside SafeFrame's play rectangle: never off the screen, never under the
/// HUD. Put it after the PositionConstraint and before the LookAtConstraint.
class KeepInPlayRect : public engine::Behaviour {
  RAGNAP_COMPONENT(KeepInPlayRect)

 public:
  /// Half the panel's size, world units.
  glm::vec2 halfSize{0.4f, 0.4f};
  /// The most of the screen's short side that half the panel may take, as seen.
  static constexpr float kLargestHalf = 0.12f;

  void Reflect(engine::FieldVisitor& v) override;
  void LateUpdate() override;
};

}  // namespace game
