#include "game/props/shared/PickUpColumn.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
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

void PickUpColumn::AimAlongRay(const engine::Camera& camera, glm::vec3 point, float width, float length,
                               glm::vec3& centre, glm::quat& rotation) {
  const engine::Ray ray = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(point)));
  const glm::vec3 along = ray.direction;
  // Upright with the camera: the box's width lies level across the screen.
  glm::vec3 across = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), along);
  if (glm::length(across) < 1e-4f) across = camera.GetTransform().Right();
  across = glm::normalize(across);
  const glm::vec3 up = glm::cross(along, across);
  rotation = glm::quat_cast(glm::mat3(across, up, along));
  // From half the item's width in front of it (the item itself) to `length` behind it.
  centre = point + along * ((length - width * 0.5f) * 0.5f);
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
  box_ = box;
  camera_ = camera;
  hands_ = HandsOf(GetSceneObject());
  const engine::Transform& t = GetTransform();
  const glm::vec3 rest = t.Position();
  // As wide as the item's trigger lies on the floor, before it grows.
  const glm::vec3 scale = glm::abs(t.LossyScale());
  width_ = std::max(box->Size().x * scale.x, box->Size().z * scale.z);
  // As far down the finger's ray as the lifted hand is above where the item lay.
  for (const engine::Transform* hand : hands_) {
    const glm::vec3 lifted = LiftedHandOver(*camera, rest, hand->Position().y, controller->height);
    length_ = std::max(length_, glm::distance(lifted, rest) * (1.0f + kReachSpare));
  }
  // Where the item is drawn: its origin (its trigger is often built taller).
  GrowToLiftedHands(*box, t, {rest}, hands_, *camera, controller->height);

  engine::SceneObject& reach = GetScene().CreateObject("Held Reach", &GetTransform());
  reach.SetLayer(engine::kIgnoreRaycastLayer);
  reach.SetActive(false);
  reach_ = &reach.AddComponent<engine::BoxCollider>();
  reach_->SetTrigger(true);
  reach_->SetSize(glm::vec3(width_, width_, length_ + width_ * 0.5f));
  HeldReach& forward = reach.AddComponent<HeldReach>();
  forward.own_ = box;
  for (engine::Component* c : GetSceneObject().GetComponents<engine::Component>()) {
    if (c != this) forward.item_.push_back(c);
  }
}

void PickUpColumn::TakeHeld() {
  held_ = true;
  // Turning with the hand, the grown box would reach far from the drawing.
  box_->SetEnabled(false);
  engine::Transform& reach = reach_->GetTransform();
  // World units whatever the item's own scale in the hand.
  reach.SetLocalScale(1.0f / glm::max(glm::abs(GetTransform().LossyScale()), glm::vec3(1e-4f)));
  AimReach();
  reach_->GetSceneObject().SetActive(true);
}

void PickUpColumn::AimReach() {
  const engine::Camera* camera = camera_.Get();
  if (!camera) return;
  glm::vec3 centre;
  glm::quat rotation;
  AimAlongRay(*camera, GetTransform().Position(), width_, length_, centre, rotation);
  reach_->GetTransform().SetPositionAndRotation(centre, rotation);
}

void PickUpColumn::OnTriggerEnter(engine::Collider&) {
  // The item's own component took it in this same event: the reach takes
  // over before the next step can meet anything with the grown box.
  if (!held_ && reach_ && std::find(hands_.begin(), hands_.end(), GetTransform().Parent()) != hands_.end()) {
    TakeHeld();
  }
}

void PickUpColumn::LateUpdate() {
  if (!reach_) return;
  if (!held_) {
    if (std::find(hands_.begin(), hands_.end(), GetTransform().Parent()) == hands_.end()) return;
    TakeHeld();
  }
  AimReach();
}

namespace {

/// One trigger event, as the engine would send it to `c`.
void Send(engine::Component& c, engine::Collider& with, bool enter) {
  if (c.IsDestroyed()) return;
  if (enter) {
    c.OnTriggerEnter(with);
  } else {
    c.OnTriggerExit(with);
  }
}

/// What the engine tells the other side when a trigger meets it: the
/// components on its collider's object and on its body's object.
void TellOtherSide(engine::Collider& other, engine::Collider& item, bool enter) {
  engine::SceneObject* objects[2] = {&other.GetSceneObject(), nullptr};
  if (const engine::RigidBody* body = other.AttachedRigidBody()) objects[1] = &body->GetSceneObject();
  if (objects[1] == objects[0]) objects[1] = nullptr;
  for (engine::SceneObject* o : objects) {
    if (!o || o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    // By index: a callback may add components.
    const auto& components = o->Components();
    for (size_t i = 0; i < components.size(); ++i) Send(*components[i], item, enter);
  }
}

}  // namespace

void HeldReach::Pass(engine::Collider& other, bool enter) {
  for (engine::Component* c : item_) Send(*c, other, enter);
  // And the other side meets the item's own trigger, as it would have: a
  // receiver or a target that knows the item by its collider (the jail
  // counting hammer blows, the doll feeling the knife) sees it arrive.
  if (own_ && !own_->IsDestroyed() && !other.IsDestroyed()) TellOtherSide(other, *own_, enter);
}

void HeldReach::OnTriggerEnter(engine::Collider& other) { Pass(other, true); }

void HeldReach::OnTriggerExit(engine::Collider& other) { Pass(other, false); }

}  // namespace game
