/*
 * Turns a component type name into a new component through a table of factory functions, which
 * must be filled before lookups.
 */
#include "engine/content/TypeRegistry.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

// Adding a name again replaces its earlier factory.
void TypeRegistry::Add(std::string_view name, Factory factory) { factories_[std::string(name)] = factory; }

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
  // The map's transparent comparator finds a string_view without building a string.
  const auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

bool TypeRegistry::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> names;
  // Map order makes the list sorted by name.
  for (const auto& [name, factory] : factories_) names.push_back(name);
  return names;
}

}  // namespace engine
