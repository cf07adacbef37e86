#include "game/props/shared/PickUpColumn.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/input/JointController.h"

namespace game {
namespace {

/// Collects the transforms a component's hand fields point at.
class HandFields final : public engine::FieldScanner {
 public:
  std::vector<engine::Transform*> hands;

  void VisitRef(const char* name, engine::RefBase& ref, const engine::RefKind&) override {
    const std::string_view field(name);
    if (field != "hand" && field != "lHand" && field != "rHand") return;
    if (auto* transform = dynamic_cast<engine::Transform*>(ref.GetObject())) hands.push_back(transform);
  }
};

}  // namespace

std::vector<const engine::Transform*> PickUpColumn::HandsOf(const engine::SceneObject& item) {
  HandFields fields;
  for (engine::Component* component : item.GetComponents<engine::Component>()) component->Reflect(fields);
  if (!fields.hands.empty()) return {fields.hands.begin(), fields.hands.end()};
  const engine::Transform* root = &item.GetTransform();
  while (root->Parent()) root = root->Parent();
  std::vector<const engine::Transform*> hands;
  root->GetSceneObject().VisitSubtree(false, [&](const engine::SceneObject& o) {
    if (o.CompareTag("Bone") && o.Name() == "Hand") hands.push_back(&o.GetTransform());
    return true;
  });
  return hands;
}

glm::vec3 PickUpColumn::LiftedHandOver(const engine::Camera& camera, glm::vec3 point, float handY, float lift) {
  const engine::Ray ray = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(point)));
  const float height = handY + lift;
  if (std::abs(ray.direction.y) < 1e-4f) return {point.x, height, point.z};
  return ray.At((height - ray.origin.y) / ray.direction.y);
}

void PickUpColumn::GrowToLiftedHands(engine::BoxCollider& box, const engine::Transform& t,
                                     const std::vector<glm::vec3>& drawnAt,
                                     const std::vector<const engine::Transform*>& hands, const engine::Camera& camera,
                                     float lift) {
  glm::vec3 lo = box.Center() - box.Size() * 0.5f;
  glm::vec3 hi = box.Center() + box.Size() * 0.5f;
  const glm::vec3 scale = glm::max(glm::abs(t.LossyScale()), glm::vec3(1e-4f));
  for (const engine::Transform* hand : hands) {
    for (const glm::vec3 point : drawnAt) {
      const glm::vec3 lifted = LiftedHandOver(camera, point, hand->Position().y, lift);
      // The column: from the point up the finger's ray to the drag anchor,
      // and from the anchor straight down as far as the held hand hangs. A
      // few points along each, so a rotated box takes in the whole way, not
      // only the ends.
      const glm::vec3 under(lifted.x, std::max(point.y, lifted.y - kHang), lifted.z);
      for (int i = 0; i <= 4; ++i) {
        const float f = static_cast<float>(i) / 4.0f;
        for (const glm::vec3 world : {glm::mix(point, lifted, f), glm::mix(under, lifted, f)}) {
          const glm::vec3 local = t.InverseTransformPoint(world);
          lo = glm::min(lo, local - kMargin / scale);
          hi = glm::max(hi, local + kMargin / scale);
        }
      }
    }
  }
  box.SetCenter(0.5f * (lo + hi));
  box.SetSize(hi - lo);
}

void PickUpColumn::Start() {
  engine::BoxCollider* box = nullptr;
  for (engine::BoxCollider* c : GetSceneObject().GetComponents<engine::BoxCollider>()) {
    if (c->IsTrigger()) {
      box = c;
      break;
    }
  }
  engine::Camera* camera = engine::Camera::Main(GetScene());
  const JointController* controller = GetScene().FindObjectOfType<JointController>();
  if (!box || !camera || !controller) return;
  // Where the item is drawn: its origin (its trigger is often built taller).
  GrowToLiftedHands(*box, GetTransform(), {GetTransform().Position()}, HandsOf(GetSceneObject()), *camera,
                    controller->height);
}

}  // namespace game
