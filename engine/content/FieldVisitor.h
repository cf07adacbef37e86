#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class FieldVisitor;

/// Marks a field the game uses without looking: content must set it. Passed
/// as the last argument of `Visit` where the field is declared, so the one
/// field list tells the loader, the checker and copies alike.
struct Required {};
inline constexpr Required kRequired{};

/// A plain struct with reflected fields (catalogue entries, pose entries).
class Reflectable {
 public:
  virtual ~Reflectable() = default;
  virtual void Reflect(FieldVisitor& visitor) = 0;
};

/// A type-erased list: the visitor resizes it and visits each element.
class ListAccess {
 public:
  virtual ~ListAccess() = default;
  virtual size_t Size() const = 0;
  virtual void Resize(size_t size) = 0;
  /// Visits element `index` as a field named `name` (e.g. "Levels[2]").
  virtual void VisitElement(FieldVisitor& visitor, size_t index, const char* name) = 0;
  /// The bytes the elements occupy now (empty when not contiguous); the loader
  /// forgets references it read into them before resizing.
  virtual std::pair<const void*, const void*> Storage() const { return {nullptr, nullptr}; }
};

/// A type-erased handle to a shared, read-only asset loaded from content.
class AssetSlot {
 public:
  virtual ~AssetSlot() = default;
  /// The asset kind's name, for messages ("GameData", "Template", "Sprite").
  virtual std::string_view Kind() const = 0;
  /// The content path it was loaded from; empty when unset.
  virtual const std::string& Path() const = 0;
  /// Loads `path` through the asset cache; false with `error` set on failure.
  [[nodiscard]] virtual bool Load(class Assets& assets, const std::string& path, std::string& error) = 0;
  /// Shares another slot's asset (same kind).
  virtual void CopyFrom(const AssetSlot& other) = 0;
  virtual bool Empty() const = 0;
  virtual void Reset() = 0;
};

/// A field content sets either to an object of its own tree ({ "ref": path },
/// a copy source kept in the level, usually inactive) or to an asset (a
/// content path, such as a stored template). At most one of the two is set.
template <class T, class A>
struct RefOrAsset {
  Ref<T> object;
  A asset;
  explicit operator bool() const { return object || !asset.Empty(); }
};

/// Visits a component's or struct's fields in declaration order. Each kind of
/// field has one overload; loading, writing, copying and checking are visitors.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Visit(const char* name, bool& value) = 0;
  virtual void Visit(const char* name, int& value) = 0;
  virtual void Visit(const char* name, float& value) = 0;
  virtual void Visit(const char* name, std::string& value) = 0;
  virtual void Visit(const char* name, glm::vec2& value) = 0;
  virtual void Visit(const char* name, glm::vec3& value) = 0;
  /// Colours are vec4 (r, g, b, a in 0..1).
  virtual void Visit(const char* name, glm::vec4& value) = 0;
  /// Written in content as Euler degrees, like transforms.
  virtual void Visit(const char* name, glm::quat& value) = 0;
  virtual void VisitRef(const char* name, RefBase& ref, const RefKind& kind) = 0;
  virtual void VisitAsset(const char* name, AssetSlot& slot) = 0;
  virtual void VisitList(const char* name, ListAccess& list) = 0;
  virtual void VisitStruct(const char* name, Reflectable& value) = 0;
  /// An enum held as int, written in content by name.
  virtual void VisitEnum(const char* name, int& value, const std::vector<std::string_view>& names) = 0;
  /// A reference or asset marked `Required`. Read, written and copied like
  /// any other (the defaults); the required-field check looks at these.
  virtual void VisitRequiredRef(const char* name, RefBase& ref, const RefKind& kind) { VisitRef(name, ref, kind); }
  virtual void VisitRequiredAsset(const char* name, AssetSlot& slot) { VisitAsset(name, slot); }
  /// Both halves of a RefOrAsset; the loader reads whichever form content
  /// wrote and clears the other, the writer writes the one that is set.
  virtual void VisitRefOrAsset(const char* name, RefBase& ref, const RefKind& kind, AssetSlot& slot) {
    VisitRef(name, ref, kind);
    VisitAsset(name, slot);
  }
  virtual void VisitRequiredRefOrAsset(const char* name, RefBase& ref, const RefKind& kind, AssetSlot& slot) {
    VisitRefOrAsset(name, ref, kind, slot);
  }

  template <class T>
  void Visit(const char* name, Ref<T>& ref) {
    VisitRef(name, ref, Ref<T>::Kind());
  }
  template <class T>
  void Visit(const char* name, Ref<T>& ref, Required) {
    VisitRequiredRef(name, ref, Ref<T>::Kind());
  }
  template <class T, class A>
  void Visit(const char* name, RefOrAsset<T, A>& field) {
    VisitRefOrAsset(name, field.object, Ref<T>::Kind(), field.asset);
  }
  template <class T, class A>
  void Visit(const char* name, RefOrAsset<T, A>& field, Required) {
    VisitRequiredRefOrAsset(name, field.object, Ref<T>::Kind(), field.asset);
  }
  template <class T>
  void Visit(const char* name, std::vector<T>& list);
  template <class E>
    requires std::is_enum_v<E>
  void Visit(const char* name, E& value, const std::vector<std::string_view>& names) {
    int raw = static_cast<int>(value);
    VisitEnum(name, raw, names);
    value = static_cast<E>(raw);
  }
  template <class S>
    requires std::is_base_of_v<Reflectable, S>
  void Visit(const char* name, S& value) {
    VisitStruct(name, value);
  }
  template <class S>
    requires std::is_base_of_v<AssetSlot, S>
  void Visit(const char* name, S& slot) {
    VisitAsset(name, slot);
  }
  template <class S>
    requires std::is_base_of_v<AssetSlot, S>
  void Visit(const char* name, S& slot, Required) {
    VisitRequiredAsset(name, slot);
  }
};

/// A visitor that passes over every field: a base for the ones that look at
/// one or two kinds (the required references, a prop's hand fields) and
/// override only those. Lists and structs are not entered unless overridden.
class FieldScanner : public FieldVisitor {
 public:
  void Visit(const char*, bool&) override {}
  void Visit(const char*, int&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, glm::vec2&) override {}
  void Visit(const char*, glm::vec3&) override {}
  void Visit(const char*, glm::vec4&) override {}
  void Visit(const char*, glm::quat&) override {}
  void VisitRef(const char*, RefBase&, const RefKind&) override {}
  void VisitAsset(const char*, AssetSlot&) override {}
  void VisitList(const char*, ListAccess&) override {}
  void VisitStruct(const char*, Reflectable&) override {}
  void VisitEnum(const char*, int&, const std::vector<std::string_view>&) override {}
  using FieldVisitor::Visit;
};

namespace detail {
template <class T>
class VectorAccess final : public ListAccess {
 public:
  explicit VectorAccess(std::vector<T>& v) : v_(v) {}
  size_t Size() const override { return v_.size(); }
  void Resize(size_t size) override { v_.resize(size); }
  std::pair<const void*, const void*> Storage() const override {
    if constexpr (std::is_same_v<T, bool>) {
      return {nullptr, nullptr};  // vector<bool> packs bits
    } else {
      return {v_.data(), v_.data() + v_.size()};
    }
  }
  void VisitElement(FieldVisitor& visitor, size_t index, const char* name) override {
    visitor.Visit(name, v_[index]);
  }

 private:
  std::vector<T>& v_;
};
}  // namespace detail

template <class T>
void FieldVisitor::Visit(const char* name, std::vector<T>& list) {
  detail::VectorAccess<T> access(list);
  VisitList(name, access);
}

}  // namespace engine
