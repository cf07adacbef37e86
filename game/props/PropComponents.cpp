#include "game/props/PropComponents.h"

namespace game {

void RegisterPropComponents() {
  RegisterGoalComponents();
  RegisterTimedComponents();
  RegisterDoorComponents();
  RegisterHeldComponents();
  RegisterClothesComponents();
  RegisterDisturbanceComponents();
  RegisterReceiverComponents();
  RegisterImpactComponents();
  RegisterDrivingComponents();
  RegisterSharedPropComponents();
}

}  // namespace game
