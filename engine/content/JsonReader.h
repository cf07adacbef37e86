#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Ref.h"

namespace engine {

class Assets;
class AssetSlot;
class Component;
class SceneObject;

/// A reference read from content, resolved once the whole tree exists.
struct PendingRef {
  RefBase* ref;
  const RefKind* kind;
  std::string path;       // object path inside `root` ("" or "." is the root itself)
  std::string component;  // optional component type name
  Ref<SceneObject> root;  // the template copy the path is relative to
  std::string where;      // "file: object path: Type.field" for messages
};

/// State shared while reading one file.
struct ReadContext {
  ReadContext(Assets& a, std::string f) : assets(a), file(std::move(f)) {}

  Assets& assets;
  std::string file;
  /// Where in the file we are, for messages ("Level 3/Clock").
  std::string objectPath;
  /// The component type (or asset kind) whose fields are being read.
  std::string owner;
  /// Path base for references.
  SceneObject* root = nullptr;
  std::vector<std::string> errors;
  std::vector<PendingRef> refs;

  std::string Where(std::string_view field) const;
  void Error(std::string_view field, std::string_view reason);
};

/// Reads `target`'s fields (a component or a Reflectable) from a JSON object.
/// Unknown keys are errors, except `ignored` ones such as "type".
template <class T>
void ReadFields(const nlohmann::json& object, T& target, ReadContext& context,
                std::initializer_list<std::string_view> ignored = {"type"});

/// The value of a JSON integer as a signed 64-bit number, or nullopt for
/// anything else: not an integer, or an unsigned one above INT64_MAX. (Read
/// straight as int64, 18446744073709551615 would come out as -1.) Every int
/// read from outside input goes through this, then checks its own range.
std::optional<int64_t> WholeNumber(const nlohmann::json& value);

/// Resolves the pending references of `context` from index `first` on (all by
/// default) and drops them; failures become errors.
void ResolveRefs(ReadContext& context, size_t first = 0);


namespace detail {
class ReflectedFields {
 public:
  virtual ~ReflectedFields() = default;
  virtual void Reflect(FieldVisitor& visitor) = 0;
};
template <class T>
class ReflectedAdapter final : public ReflectedFields {
 public:
  explicit ReflectedAdapter(T& t) : t_(t) {}
  void Reflect(FieldVisitor& visitor) override { t_.Reflect(visitor); }

 private:
  T& t_;
};
void ReadFieldsImpl(const nlohmann::json& object, ReflectedFields& target, ReadContext& context,
                    std::initializer_list<std::string_view> ignored);
nlohmann::json WriteFieldsImpl(ReflectedFields& target);
}  // namespace detail

template <class T>
void ReadFields(const nlohmann::json& object, T& target, ReadContext& context,
                std::initializer_list<std::string_view> ignored) {
  detail::ReflectedAdapter<T> adapter(target);
  detail::ReadFieldsImpl(object, adapter, context, ignored);
}

/// Writes `target`'s fields as content JSON (the inverse of ReadFields):
/// references as { "ref": scene path }, assets as their content path.
template <class T>
nlohmann::json WriteFields(T& target) {
  detail::ReflectedAdapter<T> adapter(target);
  return detail::WriteFieldsImpl(adapter);
}

}  // namespace engine
