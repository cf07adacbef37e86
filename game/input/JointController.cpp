#include "game/input/JointController.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/character/Emoji.h"
#include "game/input/Tutorial.h"
#include "game/sound/GameSounds.h"
#include "game/ui/HapticManager.h"
#include "game/ui/UIHandler.h"

namespace game {
namespace {

// Bodies farther than this along the pointer's ray cannot be grabbed.
constexpr float kGrabRayLength = 100.0f;

void Pulse() {
  if (HapticManager::instance) HapticManager::instance->Haptic();
}

}  // namespace

void JointController::Reflect(engine::FieldVisitor& v) {
  v.Visit("layerMask", layerMask);
  v.Visit("spring", spring);
  v.Visit("damper", damper);
  v.Visit("drag", drag);
  v.Visit("angularDrag", angularDrag);
  v.Visit("verticalSpring", verticalSpring);
  v.Visit("verticalDamper", verticalDamper);
  v.Visit("distance", distance);
  v.Visit("maxPull", maxPull);
  v.Visit("height", height);
  v.Visit("ready", ready);
  v.Visit("springCount", springCount);
}

void JointController::Update() {
  engine::Scene& scene = GetScene();
  engine::Input& input = scene.GetInput();
  if (input.GetPointerDown()) Press();
  if (!input.GetPointer()) pressWhileStarting_ = false;
  if (pressWhileStarting_ && ready) {
    pressWhileStarting_ = false;
    Grab();
  }
  // A press that grabbed nothing still hid the bubble; its release brings it
  // back, as a grab's release does (the drag routine shows it then).
  if (input.GetPointerUp() && bubbleHiddenByEmptyPress) {
    bubbleHiddenByEmptyPress = false;
    if (emoji) emoji->Show();
  }
}

// A button that is not interactable does not count, so a press on it goes through to the stage
// beneath.
bool JointController::PressIsOnButton() const {
  const engine::UiSystem* ui = engine::UiSystem::Find(GetScene());
  const engine::Button* button = ui ? ui->ButtonAt(GetScene().GetInput().PointerPosition()) : nullptr;
  return button && button->IsInteractable();
}

void JointController::Press() {
  // A press on a live button (skip, restart, haptics...) is that button's
  // alone: it neither starts the stage nor grabs what lies beneath it.
  if (PressIsOnButton()) return;

  UIHandler* ui = UIHandler::instance;
  if (ui && ui->playButton && ui->playButton->Alpha() == 1.0f) {
    ui->StartStage(ui->playButton.Get());
  } else if (!ready && ui && ui->playButton && ui->playButton->GetSceneObject().ActiveInHierarchy() &&
             !ui->playButton->Interactable()) {
    // The stage has started and its card is still fading out.
    pressWhileStarting_ = true;
  }
  if (!ready) return;
  Grab();
}

void JointController::Grab() {
  engine::Scene& scene = GetScene();
  engine::Camera* camera = FindCamera();
  engine::PhysicsWorld* physics = scene.Physics();
  engine::RaycastHit hit{};
  const bool grabbable = camera && physics &&
                         physics->Raycast(camera->ScreenPointToRay(scene.GetInput().PointerPosition()),
                                          kGrabRayLength, layerMask, hit) &&
                         hit.collider && hit.collider->AttachedRigidBody() &&
                         !hit.collider->AttachedRigidBody()->IsKinematic();
  if (grabbable) {
    if (!springJoint) {
      engine::SceneObject& anchor =
          scene.CreateObject("Rigidbody dragger-" + std::to_string(springCount), &GetTransform());
      anchor.GetTransform().SetLocalPosition(glm::vec3(0.0f));
      engine::RigidBody& body = anchor.AddComponent<engine::RigidBody>();
      springJoint = &anchor.AddComponent<engine::SpringJoint>();
      body.SetKinematic(true);
      springCount += 1;
    }
    SetSpringJoint(hit);
    moveFinished = false;
    startPos = springJoint->ConnectedBody()->Position();
    StartRoutine(DragObject());
  }
  if (emoji) {
    emoji->FadeOut();
    bubbleHiddenByEmptyPress = !grabbable;
  }
}

engine::Camera* JointController::FindCamera() const {
  if (auto* own = GetSceneObject().GetComponent<engine::Camera>()) return own;
  return engine::Camera::Main(GetScene());
}

void JointController::SetSpringJoint(const engine::RaycastHit& hit) {
  springJoint->GetTransform().SetPosition(hit.point);
  springJoint->SetAnchor(glm::vec3(0.0f));
  springJoint->SetSpring(spring);
  springJoint->SetDamper(damper);
  springJoint->SetVerticalSpring(verticalSpring);
  springJoint->SetVerticalDamper(verticalDamper);
  springJoint->SetMaxDistance(distance);
  springJoint->SetMaxForce(maxPull);
  springJoint->SetConnectedBody(hit.collider->AttachedRigidBody());
}

engine::Routine JointController::DragObject() {
  CloseTutorial();
  // A Ref and not a plain pointer, because the joint may be destroyed while the routine is
  // suspended; it is tested again after each wait.
  engine::Ref<engine::SpringJoint> joint = springJoint;
  if (!joint || !joint->ConnectedBody()) {
    Pulse();
    co_return;
  }
  engine::RigidBody* body = joint->ConnectedBody();
  const float oldDrag = body->Drag();
  const float oldAngularDrag = body->AngularDrag();
  // The locals serve the normal end of the drag; these copies let ReleaseDrag restore the same
  // values from outside.
  heldDrag_ = oldDrag;
  heldAngularDrag_ = oldAngularDrag;
  body->SetDrag(drag);
  body->SetAngularDrag(angularDrag);
  grabbedRigidbody = body;
  emoji = body->GetSceneObject().GetComponentInParent<Emoji>();
  Pulse();
  engine::Audio::Current().Play(GameSounds::kGrab);

  while (GetScene().GetInput().GetPointer()) {
    if (joint) joint->GetTransform().SetPosition(ScreenToWorldPoint());
    co_await engine::NextFrame{};
  }

  engine::Audio::Current().Play(GameSounds::kRelease);
  if (emoji) emoji->Show();
  // If ReleaseDrag has already cut the connection, there is no connected body and the restoring is
  // skipped.
  if (joint && joint->ConnectedBody()) {
    engine::RigidBody* held = joint->ConnectedBody();
    held->SetDrag(oldDrag);
    held->SetAngularDrag(oldAngularDrag);
    joint->SetConnectedBody(nullptr);
  }
  while (grabbedRigidbody && !grabbedRigidbody->IsSleeping() && !moveFinished) co_await engine::NextFrame{};
  // Reached when the body has come to rest, is gone, or moveFinished was set, so grabbedRigidbody
  // stays set for a while after the pointer is lifted.
  grabbedRigidbody = nullptr;
  Pulse();
}

// Ends the hold at once. The routine keeps running until the pointer is released, but finds
// nothing connected by then.
void JointController::ReleaseDrag() {
  if (!springJoint) return;
  engine::RigidBody* held = springJoint->ConnectedBody();
  if (!held) return;
  held->SetDrag(heldDrag_);
  held->SetAngularDrag(heldAngularDrag_);
  springJoint->SetConnectedBody(nullptr);
}

void JointController::CloseTutorial() {
  if (Tutorial* tutorial = GetScene().FindObjectOfType<Tutorial>()) GetScene().Destroy(tutorial->GetSceneObject());
}

// Gives the anchor's next position: under the pointer in x and z, limited to the play area, and at
// a constant height above where the body was when grabbed. Without a camera or a joint it returns
// the point above the grab position.
glm::vec3 JointController::ScreenToWorldPoint() const {
  engine::Camera* camera = engine::Camera::Main(GetScene());
  if (!camera || !springJoint) return startPos + glm::vec3(0.0f, height, 0.0f);
  const float camY = camera->GetTransform().Position().y;
  const float anchorY = springJoint->GetTransform().Position().y;
  const engine::Input& input = GetScene().GetInput();
  // A pointer off the screen (a desktop mouse held down and carried out of
  // the window) drags as if it were on the screen's edge.
  glm::vec2 pointer = input.PointerPosition();
  // Clamping to a screen size of zero would force every pointer into the corner, so it waits until
  // both sides are positive.
  if (input.ScreenSize().x > 0.0f && input.ScreenSize().y > 0.0f)
    pointer = glm::clamp(pointer, glm::vec2(0.0f), input.ScreenSize());
  // The depth at which the finger's ray crosses the anchor's height: under a
  // camera looking straight down that is camY - anchorY, and under the tilted
  // three-quarter camera it keeps the anchor under the finger all the same.
  float depth = camY - anchorY;
  const engine::Ray ray = camera->ScreenPointToRay(pointer);
  // A ray almost parallel to the ground has no usable crossing point, so the plain height
  // difference is kept as the depth.
  if (std::abs(ray.direction.y) > 1e-4f) {
    // With the camera at height 10, the anchor at 1 and a ray direction of -0.9 in y, along is (1
    // - 10) / -0.9 = 10. Projected on the forward axis of a camera looking straight down, that
    // gives a depth of 9, the same as camY - anchorY. A negative value would mean a crossing
    // behind the ray's origin and is ignored.
    const float along = (anchorY - ray.origin.y) / ray.direction.y;
    if (along > 0.0f) depth = glm::dot(ray.origin + ray.direction * along - camera->GetTransform().Position(),
                                       camera->GetTransform().Forward());
  }
  const glm::vec3 p = camera->ScreenToWorldPoint(glm::vec3(pointer, depth));
  // Only x and z are tested, because the y of p is not used.
  if (!std::isfinite(p.x) || !std::isfinite(p.z)) return startPos + glm::vec3(0.0f, height, 0.0f);
  return {std::clamp(p.x, kPlayAreaMinX, kPlayAreaMaxX), startPos.y + height,
          std::clamp(p.z, kPlayAreaMinZ, kPlayAreaMaxZ)};
}

}  // namespace game
