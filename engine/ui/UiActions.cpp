#include "engine/ui/UiActions.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, UiActions::Action, std::less<>>& Table() {
  static std::map<std::string, UiActions::Action, std::less<>> table;
  return table;
}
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

const UiActions::Action* UiActions::Find(std::string_view componentType, std::string_view method) {
  auto& table = Table();
  auto it = table.find(KeyOf(componentType, method));
  return it == table.end() ? nullptr : &it->second;
}

void UiActions::Clear() { Table().clear(); }

}  // namespace engine
