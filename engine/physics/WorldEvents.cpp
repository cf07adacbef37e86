// Trigger and contact events from the dispatcher's manifolds after a step.

#include <memory>
#include <vector>

#include "engine/physics/Contact.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Scene.h"

namespace engine::physics_detail {

namespace {

// Manifolds keep points up to gContactBreakingThreshold (0.02) apart; a pair
// touches only while a point is within this distance (world units).
constexpr float kTouchTolerance = 0.002f;

struct Event {
  enum class Kind { TriggerExit, TriggerEnter, Contact };
  Kind kind;
  PairState pair;
  // The colliders as handles: callbacks may remove either before its turn.
  Collider* first;
  Collider* second;
  std::weak_ptr<void> firstLife;
  std::weak_ptr<void> secondLife;
};

SceneObject* BodyObject(const ColliderState& c) {
  return c.owner ? &c.owner->body->GetSceneObject() : nullptr;
}

/// Every component that hears about `c`: its own object's, then its body's
/// object's (once if the same), as handles checked before each call.
std::vector<std::pair<Component*, std::weak_ptr<void>>> Listeners(const ColliderState& c) {
  std::vector<std::pair<Component*, std::weak_ptr<void>>> out;
  SceneObject* objects[2] = {&c.collider->GetSceneObject(), BodyObject(c)};
  if (objects[1] == objects[0]) objects[1] = nullptr;
  for (SceneObject* o : objects) {
    if (!o) continue;
    for (const auto& component : o->Components()) out.emplace_back(component.get(), component->Life());
  }
  return out;
}

bool Listening(const Component& c) {
  const SceneObject& o = c.GetSceneObject();
  return !c.IsDestroyed() && !o.IsDestroyed() && o.ActiveInHierarchy();
}

/// A body's velocity at a world point as the step began; zero for static.
btVector3 StepVelocity(const Proxy& proxy, const btVector3& point) {
  if (proxy.kind != Proxy::Kind::Body || !proxy.body) return btVector3(0, 0, 0);
  const BodyState& b = *proxy.body;
  return b.stepLinearVelocity + b.stepAngularVelocity.cross(point - b.rb->getCenterOfMassPosition());
}

bool Resting(const ColliderState& c) {
  return !c.owner || (c.owner->Dynamic() && c.owner->rb->getActivationState() == ISLAND_SLEEPING);
}

}  // namespace

void WorldImpl::ErasePairsOf(const ColliderState& c) {
  std::erase_if(touching, [&c](const auto& entry) { return entry.second.first == &c || entry.second.second == &c; });
}

void WorldImpl::CollectAndSendEvents() {
  std::map<PairKey, PairState> now;
  std::map<PairKey, glm::vec3> near;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const auto* proxy0 = static_cast<const Proxy*>(manifold->getBody0()->getUserPointer());
    const auto* proxy1 = static_cast<const Proxy*>(manifold->getBody1()->getUserPointer());
    if (!proxy0 || !proxy1) continue;
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      ColliderState* c0 = proxy0->ColliderAt(point.m_index0);
      ColliderState* c1 = proxy1->ColliderAt(point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swap = c1->id < c0->id;
      ColliderState* first = swap ? c1 : c0;
      ColliderState* second = swap ? c0 : c1;
      const PairKey key{first->id, second->id};
      if (!near.count(key)) {
        auto old = approach.find(key);
        if (old != approach.end()) {
          near.emplace(key, old->second);
        } else {
          const glm::vec3 relative = ToGlm(StepVelocity(*proxy0, point.getPositionWorldOnA()) -
                                           StepVelocity(*proxy1, point.getPositionWorldOnB()));
          near.emplace(key, swap ? -relative : relative);
        }
      }
      if (point.getDistance() > kTouchTolerance) continue;
      auto [it, inserted] = now.try_emplace(key);
      PairState& pair = it->second;
      if (!inserted && point.getDistance() >= pair.distance) continue;
      pair.first = first;
      pair.second = second;
      pair.trigger = first->build.trigger || second->build.trigger;
      pair.distance = point.getDistance();
      pair.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 toward body 0.
      const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
      pair.normal = swap ? -normal : normal;
      pair.relativeVelocity = near[key];
    }
  }

  approach = std::move(near);

  std::vector<Event> events;
  auto add = [&](Event::Kind kind, const PairState& pair) {
    events.push_back({kind, pair, pair.first->collider, pair.second->collider, pair.first->collider->Life(),
                      pair.second->collider->Life()});
  };
  for (auto& [key, pair] : touching) {
    auto found = now.find(key);
    if (found != now.end() && found->second.trigger == pair.trigger) continue;
    if (found == now.end() && Resting(*pair.first) && Resting(*pair.second)) {
      // Bullet skips pairs whose bodies all sleep: a body asleep inside a
      // trigger (or on the floor) is still there, not gone.
      now.emplace(key, pair);
      continue;
    }
    if (pair.trigger) add(Event::Kind::TriggerExit, pair);
  }
  for (auto& [key, pair] : now) {
    auto found = touching.find(key);
    if (found != touching.end() && found->second.trigger == pair.trigger) continue;
    add(pair.trigger ? Event::Kind::TriggerEnter : Event::Kind::Contact, pair);
  }
  touching = std::move(now);

  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.kind < b.kind; });
  for (const Event& e : events) {
    for (int side = 0; side < 2; ++side) {
      // Callbacks may remove either collider (its state goes at once, the
      // component itself at the end of the frame): look both up every time.
      Collider* selfCollider = side == 0 ? e.first : e.second;
      Collider* otherCollider = side == 0 ? e.second : e.first;
      if ((side == 0 ? e.firstLife : e.secondLife).expired()) break;
      if ((side == 0 ? e.secondLife : e.firstLife).expired()) break;
      const ColliderState* self = FindCollider(selfCollider);
      const ColliderState* other = FindCollider(otherCollider);
      if (!self || !other || selfCollider->IsDestroyed() || otherCollider->IsDestroyed()) break;
      Contact contact;
      if (e.kind == Event::Kind::Contact) {
        contact.thisCollider = selfCollider;
        contact.otherCollider = otherCollider;
        contact.otherBody = other->owner ? other->owner->body : nullptr;
        contact.otherObject = other->owner ? &other->owner->body->GetSceneObject() : &otherCollider->GetSceneObject();
        contact.point = e.pair.point;
        contact.normal = side == 0 ? e.pair.normal : -e.pair.normal;
        contact.relativeVelocity = side == 0 ? e.pair.relativeVelocity : -e.pair.relativeVelocity;
      }
      for (auto& [component, life] : Listeners(*self)) {
        if (life.expired() || !Listening(*component)) continue;
        // A collider destroyed by an earlier callback ends its pair's events.
        if (!FindCollider(selfCollider) || !FindCollider(otherCollider)) break;
        if (selfCollider->IsDestroyed() || otherCollider->IsDestroyed()) break;
        switch (e.kind) {
          case Event::Kind::TriggerExit: component->OnTriggerExit(*otherCollider); break;
          case Event::Kind::TriggerEnter: component->OnTriggerEnter(*otherCollider); break;
          case Event::Kind::Contact: component->OnContactEnter(contact); break;
        }
      }
    }
  }
}

}  // namespace engine::physics_detail
