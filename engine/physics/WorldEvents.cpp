// Trigger and contact events from the dispatcher's manifolds after a step.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/physics/Contact.h"
#include "engine/physics/detail/StableSort.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/Scene.h"

namespace engine::physics_detail {

namespace {

// Manifolds keep points up to gContactBreakingThreshold (0.02) apart; a pair
// touches only while a point is within this distance (world units).
constexpr float kTouchTolerance = 0.002f;

SceneObject* BodyObject(const ColliderState& c) {
  return c.owner ? &c.owner->body->GetSceneObject() : nullptr;
}

/// Appends every component that hears about `c` to `out`: its own object's,
/// then its body's object's (once if the same), as handles checked before each call.
void AddListeners(const ColliderState& c, std::vector<std::pair<Component*, std::weak_ptr<void>>>& out) {
  SceneObject* objects[2] = {&c.collider->GetSceneObject(), BodyObject(c)};
  if (objects[1] == objects[0]) objects[1] = nullptr;
  for (SceneObject* o : objects) {
    if (!o) continue;
    for (const auto& component : o->Components()) out.emplace_back(component.get(), component->Life());
  }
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
  auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::vector<std::pair<PairKey, PairState>>& now = scratchTouching;
  std::vector<std::pair<PairKey, glm::vec3>>& near = scratchApproach;
  now.clear();
  near.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    const auto* proxy0 = static_cast<const Proxy*>(manifold->getBody0()->getUserPointer());
    const auto* proxy1 = static_cast<const Proxy*>(manifold->getBody1()->getUserPointer());
    if (!proxy0 || !proxy1) continue;
    // Both sides asleep (a static solid sleeps too): Bullet has not touched
    // this manifold; its touching pairs are carried over below, like the
    // pairs Bullet itself skips.
    if (!manifold->getBody0()->isActive() && !manifold->getBody1()->isActive()) continue;
    // A manifold's points mostly share one collider pair: of a run of points
    // of one pair only its first approach and its deepest touch can be kept
    // below, so the others are not entered at all (entries that would lose
    // the sorts below change nothing).
    const size_t nearRun = near.size();
    const size_t nowRun = now.size();
    for (int p = 0; p < manifold->getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold->getContactPoint(p);
      ColliderState* c0 = proxy0->ColliderAt(point.m_index0);
      ColliderState* c1 = proxy1->ColliderAt(point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swap = c1->id < c0->id;
      const PairKey key = swap ? PairKey{c1->id, c0->id} : PairKey{c0->id, c1->id};
      if (near.size() == nearRun || near.back().first != key) {
        const glm::vec3 relative = ToGlm(StepVelocity(*proxy0, point.getPositionWorldOnA()) -
                                         StepVelocity(*proxy1, point.getPositionWorldOnB()));
        near.emplace_back(key, swap ? -relative : relative);
      }
      if (point.getDistance() > kTouchTolerance) continue;
      // Ties keep the earlier point, as the stable sort by distance does.
      const bool replaces = now.size() > nowRun && now.back().first == key;
      if (replaces && !(point.getDistance() < now.back().second.distance)) continue;
      PairState pair;
      pair.first = swap ? c1 : c0;
      pair.second = swap ? c0 : c1;
      pair.trigger = c0->build.trigger || c1->build.trigger;
      pair.distance = point.getDistance();
      pair.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 toward body 0.
      const glm::vec3 normal = ToGlm(point.m_normalWorldOnB);
      pair.normal = swap ? -normal : normal;
      if (replaces) {
        now.back().second = pair;
      } else {
        now.emplace_back(key, pair);
      }
    }
  }
  // One entry per pair: the first point seen for the approach, the deepest
  // point for the touch (stable sorts: ties keep manifold order).
  StableSort(near, sortScratchApproach, byKey);
  near.erase(std::unique(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
             near.end());
  for (auto& [key, velocity] : near) {
    auto old = std::lower_bound(approach.begin(), approach.end(), std::pair<PairKey, glm::vec3>{key, {}}, byKey);
    if (old != approach.end() && old->first == key) velocity = old->second;
  }
  StableSort(now, sortScratchTouching, [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second.distance < b.second.distance;
  });
  now.erase(std::unique(now.begin(), now.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
            now.end());
  for (auto& [key, pair] : now) {
    auto found = std::lower_bound(near.begin(), near.end(), std::pair<PairKey, glm::vec3>{key, {}}, byKey);
    if (found != near.end() && found->first == key) pair.relativeVelocity = found->second;
  }
  approach.swap(near);

  // A kept vector, taken for this pass (a callback that stepped the world
  // again would find it empty rather than pulled from under us).
  std::vector<PhysicsEvent> events;
  events.swap(scratchEvents);
  events.clear();
  auto add = [&](PhysicsEvent::Kind kind, const PairState& pair) {
    events.push_back({kind, pair, pair.first->collider, pair.second->collider, pair.first->collider->Life(),
                      pair.second->collider->Life()});
  };
  // Both lists are sorted by key: walk them side by side.
  const size_t nowCount = now.size();
  size_t n = 0;
  for (const auto& [key, pair] : touching) {
    while (n < nowCount && now[n].first < key) ++n;
    const bool stillThere = n < nowCount && now[n].first == key;
    if (stillThere && now[n].second.trigger == pair.trigger) continue;
    if (!stillThere && Resting(*pair.first) && Resting(*pair.second)) {
      // Bullet skips pairs whose bodies all sleep: a body asleep inside a
      // trigger (or on the floor) is still there, not gone.
      now.emplace_back(key, pair);
      continue;
    }
    if (pair.trigger) add(PhysicsEvent::Kind::TriggerExit, pair);
  }
  if (now.size() != nowCount) {
    // Merged through the kept scratch vector (std::inplace_merge would ask the heap for a buffer).
    std::vector<std::pair<PairKey, PairState>>& merged = sortScratchTouching;
    merged.resize(now.size());
    std::merge(std::make_move_iterator(now.begin()),
               std::make_move_iterator(now.begin() + static_cast<std::ptrdiff_t>(nowCount)),
               std::make_move_iterator(now.begin() + static_cast<std::ptrdiff_t>(nowCount)),
               std::make_move_iterator(now.end()), merged.begin(), byKey);
    now.swap(merged);
  }
  size_t t = 0;
  for (const auto& [key, pair] : now) {
    while (t < touching.size() && touching[t].first < key) ++t;
    const bool wasThere = t < touching.size() && touching[t].first == key;
    if (wasThere && touching[t].second.trigger == pair.trigger) continue;
    add(pair.trigger ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::Contact, pair);
  }
  touching.swap(now);

  StableSort(events, sortScratchEvents, [](const PhysicsEvent& a, const PhysicsEvent& b) { return a.kind < b.kind; });
  for (const PhysicsEvent& e : events) {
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
      if (e.kind == PhysicsEvent::Kind::Contact) {
        contact.thisCollider = selfCollider;
        contact.otherCollider = otherCollider;
        contact.otherBody = other->owner ? other->owner->body : nullptr;
        contact.otherObject = other->owner ? &other->owner->body->GetSceneObject() : &otherCollider->GetSceneObject();
        contact.point = e.pair.point;
        contact.normal = side == 0 ? e.pair.normal : -e.pair.normal;
        contact.relativeVelocity = side == 0 ? e.pair.relativeVelocity : -e.pair.relativeVelocity;
      }
      // A stack: a callback may send events of its own (through a query's flush, say).
      const size_t first = listeners.size();
      AddListeners(*self, listeners);
      const size_t last = listeners.size();
      for (size_t i = first; i < last; ++i) {
        Component* component = listeners[i].first;
        if (listeners[i].second.expired() || !Listening(*component)) continue;
        // A collider destroyed by an earlier callback ends its pair's events.
        if (!FindCollider(selfCollider) || !FindCollider(otherCollider)) break;
        if (selfCollider->IsDestroyed() || otherCollider->IsDestroyed()) break;
        switch (e.kind) {
          case PhysicsEvent::Kind::TriggerExit: component->OnTriggerExit(*otherCollider); break;
          case PhysicsEvent::Kind::TriggerEnter: component->OnTriggerEnter(*otherCollider); break;
          case PhysicsEvent::Kind::Contact: component->OnContactEnter(contact); break;
        }
      }
      listeners.resize(first);
    }
  }
  events.clear();
  scratchEvents.swap(events);
}

}  // namespace engine::physics_detail
