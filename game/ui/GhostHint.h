#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace game {

/// The hint: a ghost finger plays the level's own winning drag over the
/// scene (content/hints/<level>.json, written from the level's winning
/// script), slower than the script plays it, once. It only moves a picture:
/// it sends no input, so the level, the stage and the outcome are untouched.
/// After two losses on a level the hint button is offered (its label says
/// so); the button works any time the level is on screen. The first hint on
/// a level in a run is free, each later one costs `price` coins.
class GhostHint : public engine::Behaviour {
  RAGNAP_COMPONENT(GhostHint)

 public:
  /// The finger picture, anchored at its parent's top left (its anchored
  /// position is a canvas point); its object is shown while the hint plays.
  engine::Ref<engine::UiRect> ghost;
  engine::Ref<engine::TextLabel> buttonLabel;
  /// The button's background, brighter while the hint is offered.
  engine::Ref<engine::Image> buttonImage;
  int price = 50;
  /// The ghost takes this many times the script's time for each move.
  float slowdown = 2.0f;
  /// Seconds the ghost rests where it presses and before it lifts off.
  float hold = 0.5f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// The hint button.
  void Play();
  bool Playing() const { return playing_; }
  /// Whether the hint on the current level is offered (two losses or more).
  bool Offered() const;
  /// What the hint button says now.
  std::string ButtonText() const;
  /// Whether a hint file's text has the shape the ghost plays; `why` names
  /// the first fault.
  static bool CheckHintText(const std::string& text, std::string& why);

 private:
  struct Leg {
    glm::vec2 from, to;
    float seconds;
    bool down;  // the finger is pressed (a drag), not moving to a new press
  };
  bool Load(const std::string& level, std::vector<Leg>& legs);
  void Refresh();
  void Finish();

  std::vector<Leg> legs_;
  size_t leg_ = 0;
  float elapsed_ = 0.0f;
  bool playing_ = false;
  int shownLevel_ = -1;
  /// The level instance the ghost plays over; a new one (a restart too) ends it.
  engine::Ref<engine::SceneObject> instance_;
  bool failedShown_ = false;
  /// Losses and hints used this run, by level index.
  std::map<int, int> losses_;
  std::map<int, int> used_;
};

}  // namespace game
