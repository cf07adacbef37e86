#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace game {

class GameManager;

/// The map: one set of the catalogue at a time, in order, each level as its
/// picture (the catalogue's "referanceImage") with its number and whether it
/// is done, the one being played, or still to come. It opens on the set
/// being played; the arrows page through the sets. It only reads the game
/// controller: which level comes next is never changed here.
class MapScreen : public engine::Behaviour {
  RAGNAP_COMPONENT(MapScreen)

 public:
  enum class State { Done, Current, ToCome };

  /// Each cell: an Image (its frame, coloured by state) with children
  /// "Picture" (Image), "Number" and "State" (TextLabels).
  std::vector<engine::Ref<engine::SceneObject>> cells;
  engine::Ref<engine::TextLabel> setTitle;

  void Reflect(engine::FieldVisitor& v) override;

  void Open();
  void Close();
  void PreviousSet();
  void NextSet();

  int ShownSet() const { return set_; }
  /// The state of catalogue position (set, position within it) for `game`.
  static State StateOf(const GameManager& game, int set, int position);
  /// The level number the player sees for that position in this round of the catalogue.
  static int NumberOf(const GameManager& game, int set, int position);

  static void Register();

 private:
  void Show();

  int set_ = 0;
};

}  // namespace game
