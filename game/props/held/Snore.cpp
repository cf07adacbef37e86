#include "game/props/held/Snore.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Scene.h"
#include "game/props/held/Knife.h"

namespace game {

void Snore::Reflect(engine::FieldVisitor& v) { v.Visit("slider", slider); }

void Snore::Start() { knife = GetScene().FindObjectOfType<Knife>(); }

void Snore::OnContactEnter(const engine::Contact& contact) {
  if (!contact.otherObject || !contact.otherObject->CompareTag("Bone")) return;
  if (!slider) return;
  slider->SetValue(slider->Value() - 10.0f);
  if (slider->Value() <= 0.0f && knife) knife->Finish();
}

}  // namespace game
