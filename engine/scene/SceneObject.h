#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

/// Layer 2 is skipped by raycasts unless a mask asks for it.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = ~0;
/// Every layer but the ignore-raycast one: what a ray with no mask of its own sees.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

/// A node of the scene: name, tag, layer, active flag, transform, components.
/// Created and destroyed only through `Scene`.
class SceneObject final : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  const std::shared_ptr<void>& Life() const override { return life_; }
  Scene& GetScene() const { return *scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  /// Own flag and every ancestor's (kept up to date on SetActive and SetParent).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Deactivating stops the routines of every behaviour below (they are not
  /// resumed on re-activation) and sends OnDisable; activating sends Awake
  /// (first time) and OnEnable.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyPending_; }

  /// Adds a default-constructed component. On an active object it is awoken
  /// at once, unless the scene is building a template copy.
  template <class T>
  T& AddComponent() {
    auto owned = std::make_unique<T>();
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  /// First component of type T (or derived) on this object, live or pending destruction.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  /// On this object, then each ancestor in turn; active objects only.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      const SceneObject& o = t->GetSceneObject();
      if (!o.ActiveInHierarchy()) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  /// Depth first, own object first, children in order; active objects only
  /// unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitSubtree(includeInactive, [&](const SceneObject& o) {
      for (T* c : o.GetComponents<T>()) out.push_back(c);
      return true;
    });
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  /// Calls `visit` on this object and its subtree, depth first, parents first;
  /// stops early when `visit` returns false. Returns false if stopped.
  template <class F>
  bool VisitSubtree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !ActiveInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (const Transform* child : transform_.Children()) {
      if (!child->GetSceneObject().VisitSubtree(includeInactive, visit)) return false;
    }
    return true;
  }

 private:
  friend class Scene;
  friend class Transform;
  Component& Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  /// Recomputes the cached activity from the parent's, and below where it changed.
  void RefreshActiveInHierarchy();

  Scene* scene_;
  std::shared_ptr<void> life_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <>
struct RefTraits<SceneObject> {
  static const RefKind& Kind();
};
template <>
struct RefTraits<Transform> {
  static const RefKind& Kind();
};

/// Any component type: the first one of that type on the named object.
template <class T>
struct RefTraits {
  static const RefKind& Kind() {
    static_assert(std::is_base_of_v<Component, T>, "Ref<T> targets scene objects, transforms or components");
    static const RefKind kind{
        T::kTypeName,
        [](SceneObject& o) -> Object* { return o.GetComponent<T>(); },
        [](Object* candidate) { return dynamic_cast<T*>(candidate) != nullptr; },
    };
    return kind;
  }
};

/// For UnmetNeeds: nothing if `object` carries a T, else the sentence that it must.
template <class T>
void NeedComponent(const SceneObject& object, const char* what, std::vector<std::string>& unmet) {
  if (!object.GetComponent<T>()) unmet.push_back(std::string("needs ") + what + " on \"" + object.Name() + "\"");
}

}  // namespace engine
