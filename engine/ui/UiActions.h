#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;
class SceneObject;

/// Named operations of components that buttons may call ("GameManager",
/// "NextLevel"). Filled at start-up by the layer that owns the components,
/// next to its component registration; main thread only.
class UiActions {
 public:
  using Action = std::function<void(Component&)>;

  /// Registers (or replaces) the operation `method` of components of type `componentType`.
  static void Register(std::string_view componentType, std::string_view method, Action action);
  /// Shorthand for a public method without arguments: Register<GameManager>("NextLevel", &GameManager::NextLevel).
  template <class T>
  static void Register(std::string_view method, void (T::*function)()) {
    Register(T::kTypeName, method, [function](Component& c) { (static_cast<T&>(c).*function)(); });
  }
  static bool Has(std::string_view componentType, std::string_view method);
  /// Calls `method` of the first `componentType` on `target`. An unreachable
  /// target, a missing component or an unregistered operation logs one
  /// warning line starting with `caller` and calls nothing; returns whether it ran.
  static bool Invoke(SceneObject* target, std::string_view componentType, std::string_view method,
                     std::string_view caller);
  /// Null when not registered.
  static const Action* Find(std::string_view componentType, std::string_view method);
  /// "Canvas/Skip": the object's names from its root down.
  static std::string PathOf(const SceneObject& object);
  /// Forgets every operation (tests).
  static void Clear();
};

}  // namespace engine
