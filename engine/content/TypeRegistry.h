#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// Component types by the name content files use. Filled once at start-up by
/// each layer's registration function (RegisterEngineComponents, and the
/// game's own); the loader, the cloner and the checker create through it.
class TypeRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();

  static TypeRegistry& Global();

  template <class T>
  void Register() {
    Add(T::kTypeName, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }
  void Add(std::string_view name, Factory factory);
  /// Null for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
