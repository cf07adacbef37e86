#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <type_traits>
#include <typeinfo>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Collider;
class FieldVisitor;
class Scene;
class SceneObject;
class Transform;
struct Contact;

/// Declares a component's type name; the content files and the checker use it.
#define RAGNAP_COMPONENT(Class)                                   \
 public:                                                          \
  static constexpr std::string_view kTypeName = #Class;           \
  std::string_view TypeName() const override { return kTypeName; } \
                                                                  \
 private:

/// Something attached to a scene object. The hooks do nothing by default;
/// the frame loop (see FrameLoop.h) calls them in its documented order, and
/// never on an inactive object or a disabled component (Awake excepted: it
/// runs once the object is first active, whatever `enabled` says).
class Component : public Object {
 public:
  ~Component() override;

  virtual std::string_view TypeName() const = 0;
  /// Lists the fields that content may set, once, in declaration order.
  /// Loading, copying and checking all read this list.
  virtual void Reflect(FieldVisitor& visitor);
  /// A field whose value the component cannot run with, and why.
  struct ValueProblem {
    std::string field;
    std::string reason;
  };
  /// Appends every field whose value, as read from content, the component
  /// cannot run with (a size the physics cannot hold, say). Asked of a
  /// template copy once it is built, before it wakes; a copy with any is
  /// refused (see Instantiate).
  virtual void CheckValues(std::vector<ValueProblem>& /*problems*/) const {}
  /// Appends, a sentence each, what the component takes from the scene when
  /// it runs and cannot play without: a body on its own object, a face on the
  /// object a reference points at. Asked with the required fields
  /// (MissingRequired), so a level lacking one is refused whole, before it
  /// wakes, and `check` names it.
  virtual void UnmetNeeds(std::vector<std::string>& /*unmet*/) const {}

  const std::shared_ptr<void>& Life() const override { return life_; }
  SceneObject& GetSceneObject() const { return *object_; }
  /// False only between construction and AddComponent (e.g. a component
  /// created by the type registry and then dropped).
  bool IsAttached() const { return object_ != nullptr; }
  Transform& GetTransform() const;
  Scene& GetScene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active through every ancestor.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyPending_; }

  // Lifecycle hooks.
  /// Once, when created (for a template copy: after the whole tree exists,
  /// depth first, parents first), or when its object first becomes active.
  virtual void Awake() {}
  /// When it becomes active and enabled (after Awake), and again after each
  /// re-activation; engine components register with their systems here.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Before the component's first Update, at the start of a frame.
  virtual void Start() {}
  // The do-nothing Update, LateUpdate and OnGui say so when first called,
  // and the scene stops calling them (a scene has many components that
  // only hold data: colliders, meshes, rectangles).
  virtual void Update() { hooks_ &= ~kUpdateHook; }
  virtual void LateUpdate() { hooks_ &= ~kLateUpdateHook; }
  /// After a fixed step; `other` is the other side's collider.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  /// A rigid body first touches this component's collider (or body).
  virtual void OnContactEnter(const Contact& /*contact*/) {}
  /// Immediate-mode drawing, during render.
  virtual void OnGui() { hooks_ &= ~kGuiHook; }
  /// Just before the component is deleted (end of the frame of Destroy).
  virtual void OnDestroy() {}

 protected:
  Component();

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  std::shared_ptr<void> life_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable sent without a matching OnDisable
  bool destroyPending_ = false;
  // Creation order in its scene (the hook lists keep it).
  uint64_t sequence_ = 0;
  static constexpr unsigned char kUpdateHook = 1, kLateUpdateHook = 2, kGuiHook = 4;
  /// The per-frame hooks not yet found to be the do-nothing ones.
  unsigned char hooks_ = kUpdateHook | kLateUpdateHook | kGuiHook;
};

/// dynamic_cast<T*>(component), cheaper for a final T (every UI and render
/// component, most others): the object is then of exactly that class or the
/// cast fails, so comparing the type's identity answers the same. A
/// dynamic_cast that misses walks the object's class hierarchy comparing
/// type names, and the frame's look-ups are mostly misses (the UI and the
/// renderer asking each component of each object what it is).
template <class T, class C>
T* ComponentCast(C* component) {
  if constexpr (std::is_final_v<T>) {
    return component && typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

}  // namespace engine
