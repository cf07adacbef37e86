/*
 * Maps "Type.method" names to callables and runs them on a component found by type name. Register
 * fills one process-wide table, Find looks a name up, and Invoke checks target, component and
 * operation in that order, so a failed call logs just the first problem.
 */
#include "engine/ui/UiActions.h"

#include <map>
#include <string>

#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
std::map<std::string, UiActions::Action, std::less<>>& Table() {
  static std::map<std::string, UiActions::Action, std::less<>> table;
  return table;
}
// Joins the names as in "GameManager.NextLevel"; Register and Find must build the key the same
// way, and it is case-sensitive.
std::string KeyOf(std::string_view componentType, std::string_view method) {
  std::string key(componentType);
  key += '.';
  key += method;
  return key;
}
}  // namespace

void UiActions::Register(std::string_view componentType, std::string_view method, Action action) {
  Table()[KeyOf(componentType, method)] = std::move(action);
}

bool UiActions::Has(std::string_view componentType, std::string_view method) {
  return Find(componentType, method) != nullptr;
}

// The pointer leads into the table. Registering other names leaves it valid, as map nodes do not
// move, but Clear() ends it.
const UiActions::Action* UiActions::Find(std::string_view componentType, std::string_view method) {
  auto& table = Table();
  auto it = table.find(KeyOf(componentType, method));
  return it == table.end() ? nullptr : &it->second;
}

void UiActions::Clear() { Table().clear(); }

std::string UiActions::PathOf(const SceneObject& object) {
  std::string path = object.Name();
  // Walks upwards and puts each parent's name in front, so the root comes first.
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    path = t->GetSceneObject().Name() + "/" + path;
  }
  return path;
}

bool UiActions::Invoke(SceneObject* target, std::string_view componentType, std::string_view method,
                       std::string_view caller) {
  const std::string where = std::string(caller) + ": ";
  if (!target) {
    Log::Warning(where + "target: not set or destroyed; call ignored");
    return false;
  }
  Component* receiver = nullptr;
  for (const auto& c : target->Components()) {
    // The templated Register casts the receiver without a check and relies on this name match.
    // Whether the component is enabled plays no part.
    if (c->TypeName() == componentType) {
      receiver = c.get();
      break;
    }
  }
  if (!receiver) {
    Log::Warning(where + "component: no " + std::string(componentType) + " on " + PathOf(*target) +
                 "; call ignored");
    return false;
  }
  // The action runs from its table entry, not from a copy, so an operation must not replace itself
  // or call Clear() while it runs.
  const Action* action = Find(componentType, method);
  if (!action) {
    Log::Warning(where + "method: no operation " + std::string(componentType) + "." + std::string(method) +
                 " is registered; call ignored");
    return false;
  }
  (*action)(*receiver);
  return true;
}

}  // namespace engine
