#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {

class SceneObject;

/// What the content loader needs to know about the target type of a reference.
struct RefKind {
  /// "SceneObject", "Transform" or a component type name; used in messages.
  std::string_view typeName;
  /// The target found on `object` ({ "ref": path } without "component"), or null.
  Object* (*fromObject)(SceneObject& object);
  /// Whether `candidate` has the referenced type.
  bool (*accepts)(Object* candidate);
};

/// A type-erased reference, the part of `Ref<T>` that reflection can handle.
class RefBase {
 public:
  /// The target, or null when unset or destroyed.
  Object* GetObject() const { return life_.expired() ? nullptr : target_; }
  /// Sets the target; the caller has checked the type (see RefKind::accepts).
  void SetObject(Object* target) {
    target_ = target;
    life_ = target ? std::weak_ptr<void>(target->Life()) : std::weak_ptr<void>();
  }
  void Reset() { SetObject(nullptr); }
  explicit operator bool() const { return GetObject() != nullptr; }

 protected:
  Object* target_ = nullptr;
  std::weak_ptr<void> life_;
};

/// Resolves a target of type T on a scene object; specialised by the scene headers.
template <class T>
struct RefTraits;

/// A handle that reads as empty once its target is destroyed. Copyable, cheap,
/// never owns. Compare with `==` against a pointer or another Ref. Only ever
/// holds a T*: the loader checks `Kind().accepts` before storing through RefBase.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { SetObject(target); }
  Ref(T& target) { SetObject(&target); }

  T* Get() const { return static_cast<T*>(GetObject()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  Ref& operator=(T* target) { SetObject(target); return *this; }
  Ref& operator=(std::nullptr_t) { Reset(); return *this; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  static const RefKind& Kind() { return RefTraits<T>::Kind(); }
};

}  // namespace engine
