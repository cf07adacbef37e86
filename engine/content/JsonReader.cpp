#include "engine/content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/Assets.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ValueLimits.h"

namespace engine {

using nlohmann::json;

// Builds the prefix of a message. With file "levels/a.json", object path "Hud/Clock", owner
// "Clock" and field "speed" it gives "levels/a.json: Hud/Clock: Clock.speed"; an empty owner drops
// the "Clock." part.
std::string ReadContext::Where(std::string_view field) const {
  std::string where = file + ": " + (objectPath.empty() ? std::string("(root)") : objectPath) + ": ";
  if (!owner.empty()) where += owner + ".";
  where += field;
  return where;
}

std::optional<int64_t> WholeNumber(const json& value) {
  // The unsigned test has to come first, because is_number_integer is also true for unsigned
  // values. The parser stores 5 as unsigned and -5 as signed, while 5.0 is a float and ends up as
  // nullopt.
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

void ReadContext::Error(std::string_view field, std::string_view reason) {
  errors.push_back(Where(field) + ": " + std::string(reason));
}

namespace {

// Integers and floats get different words so that 2.5 in an int field reads "expected a whole
// number in 32-bit range, got a number".
const char* TypeOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

bool ReadFloats(const json& v, float* out, size_t count, bool allowShort = false) {
  if (!v.is_array() || v.size() > count || (!allowShort && v.size() != count)) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number() || !ValueLimits::FiniteAsFloat(v[i].get<double>())) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

/// Reads one value (`value`) or the member `name` of an object.
class Reader final : public FieldVisitor {
 public:
  // Object mode: fields are looked up by name.
  Reader(const json& object, ReadContext& context) : object_(&object), context_(context) {}
  // Value mode: `value` is the field, whatever its name (list elements).
  Reader(const json* value, ReadContext& context, bool) : value_(value), context_(context) {}

  // The names the target asked for in object mode, whether or not the JSON had them.
  // ReadFieldsImpl compares the object's keys with this list to find unknown ones.
  std::vector<std::string> seen;

  void Visit(const char* name, bool& v) override {
    if (const json* j = Find(name)) {
      if (j->is_boolean()) v = j->get<bool>();
      else Wrong(name, *j, "true or false");
    }
  }
  void Visit(const char* name, int& v) override {
    if (const json* j = Find(name)) {
      const std::optional<int64_t> whole = WholeNumber(*j);
      if (whole && *whole >= std::numeric_limits<int>::min() && *whole <= std::numeric_limits<int>::max()) {
        v = static_cast<int>(*whole);
      } else {
        Wrong(name, *j, "a whole number in 32-bit range");
      }
    }
  }
  void Visit(const char* name, float& v) override {
    if (const json* j = Find(name)) {
      if (j->is_number() && ValueLimits::FiniteAsFloat(j->get<double>())) v = j->get<float>();
      else if (j->is_string() && (j->get<std::string>() == "Infinity" || j->get<std::string>() == "inf"))
        v = std::numeric_limits<float>::infinity();
      else if (j->is_number()) Wrong(name, *j, "a number a float can hold (or \"Infinity\")");
      else Wrong(name, *j, "a number (or \"Infinity\")");
    }
  }
  void Visit(const char* name, std::string& v) override {
    if (const json* j = Find(name)) {
      if (j->is_string()) v = j->get<std::string>();
      else Wrong(name, *j, "a string");
    }
  }
  void Visit(const char* name, glm::vec2& v) override { Vector(name, &v.x, 2); }
  void Visit(const char* name, glm::vec3& v) override { Vector(name, &v.x, 3); }
  void Visit(const char* name, glm::vec4& v) override {
    if (const json* j = Find(name)) {
      glm::vec4 c(0, 0, 0, 1);
      if (j->is_array() && j->size() >= 3 && ReadFloats(*j, &c.x, 4, true)) v = c;
      else Wrong(name, *j, "a colour [r, g, b] or [r, g, b, a]");
    }
  }
  void Visit(const char* name, glm::quat& v) override {
    if (const json* j = Find(name)) {
      glm::vec3 euler;
      if (ReadFloats(*j, &euler.x, 3)) v = EulerToQuat(euler);
      else Wrong(name, *j, "Euler degrees [x, y, z]");
    }
  }
  void VisitRef(const char* name, RefBase& ref, const RefKind& kind) override {
    const json* j = Find(name);
    if (!j) return;
    // Read a second time (an override in the same file): the later value wins.
    DropPending(&ref, &ref + 1);
    if (j->is_null()) {
      ref.Reset();
      return;
    }
    if (!j->is_object() || !j->contains("ref") || !(*j)["ref"].is_string() ||
        (j->contains("component") && !(*j)["component"].is_string())) {
      Wrong(name, *j, "{ \"ref\": \"path\" } or { \"ref\": \"path\", \"component\": \"Type\" } or null");
      return;
    }
    for (const auto& [key, value] : j->items()) {
      if (key != "ref" && key != "component") context_.Error(std::string(name) + "." + key, "unknown key");
    }
    context_.refs.push_back({&ref, &kind, (*j)["ref"].get<std::string>(),
                             j->contains("component") ? (*j)["component"].get<std::string>() : std::string(),
                             context_.root, context_.Where(name)});
  }
  void VisitAsset(const char* name, AssetSlot& slot) override {
    const json* j = Find(name);
    if (!j || j->is_null()) return;
    const json* path = j->is_object() && j->contains("asset") ? &(*j)["asset"] : j;
    if (!path->is_string()) {
      Wrong(name, *j, "a content path (\"dir/file.json\") or { \"asset\": path }");
      return;
    }
    std::string error;
    if (!slot.Load(context_.assets, path->get<std::string>(), error)) {
      context_.Error(name, std::string(slot.Kind()) + " asset: " + error);
    }
  }
  void VisitRefOrAsset(const char* name, RefBase& ref, const RefKind& kind, AssetSlot& slot) override {
    const json* j = Find(name);
    if (!j) return;
    const bool isRef = j->is_object() && j->contains("ref");
    const bool isAsset = j->is_string() || (j->is_object() && j->contains("asset"));
    if (!j->is_null() && !isRef && !isAsset) {
      Wrong(name, *j, "{ \"ref\": \"path\" } for an object of this tree, a content path (\"dir/file.json\") or null");
      return;
    }
    // The form read replaces whatever an earlier read set in the other.
    if (!isRef) {
      DropPending(&ref, &ref + 1);
      ref.Reset();
    }
    if (!isAsset) slot.Reset();
    if (isRef) VisitRef(name, ref, kind);
    if (isAsset) VisitAsset(name, slot);
  }
  void VisitList(const char* name, ListAccess& list) override {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) {
      Wrong(name, *j, "a list");
      return;
    }
    // References read into the old elements would dangle once the list is resized.
    const auto [first, last] = list.Storage();
    DropPending(first, last);
    list.Resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
      const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
      Reader reader(&(*j)[i], context_, true);
      list.VisitElement(reader, i, element.c_str());
    }
  }
  void VisitStruct(const char* name, Reflectable& value) override {
    const json* j = Find(name);
    if (!j) return;
    if (!j->is_object()) {
      Wrong(name, *j, "an object");
      return;
    }
    const std::string saved = context_.owner;
    context_.owner = context_.owner.empty() ? std::string(name) : context_.owner + "." + name;
    ReadFields(*j, value, context_, {});
    context_.owner = saved;
  }
  void VisitEnum(const char* name, int& value, const std::vector<std::string_view>& names) override {
    const json* j = Find(name);
    if (!j) return;
    if (j->is_string()) {
      const auto it = std::find(names.begin(), names.end(), j->get<std::string>());
      if (it != names.end()) {
        value = static_cast<int>(it - names.begin());
        return;
      }
    }
    std::string choices;
    for (auto n : names) choices += (choices.empty() ? "" : ", ") + std::string(n);
    Wrong(name, *j, "one of " + choices);
  }

 private:
  const json* Find(const char* name) {
    if (value_) return value_;
    seen.emplace_back(name);
    const auto it = object_->find(name);
    return it == object_->end() ? nullptr : &*it;
  }
  void DropPending(const void* first, const void* last) {
    if (first == last) return;
    std::erase_if(context_.refs, [&](const PendingRef& p) {
      const auto* at = reinterpret_cast<const char*>(p.ref);
      return at >= static_cast<const char*>(first) && at < static_cast<const char*>(last);
    });
  }
  void Vector(const char* name, float* out, size_t n) {
    if (const json* j = Find(name)) {
      float tmp[4];
      if (ReadFloats(*j, tmp, n)) std::copy(tmp, tmp + n, out);
      else if (j->is_array() && j->size() == n &&
               std::all_of(j->begin(), j->end(), [](const json& x) { return x.is_number(); }))
        Wrong(name, *j, "a list of " + std::to_string(n) + " numbers a float can hold (" + j->dump() + " has one past)");
      else Wrong(name, *j, "a list of " + std::to_string(n) + " numbers");
    }
  }
  void Wrong(const char* name, const json& got, const std::string& expected) {
    context_.Error(name, std::string("expected ") + expected + ", got " + TypeOf(got));
  }

  const json* object_ = nullptr;
  const json* value_ = nullptr;
  ReadContext& context_;
};

class Writer final : public FieldVisitor {
 public:
  Writer() = default;
  json out = json::object();
  // When set, the one value visited goes here and its name is ignored; otherwise values become
  // members of `out`.
  json* single = nullptr;  // value mode

  void Visit(const char* name, bool& v) override { Put(name, v); }
  void Visit(const char* name, int& v) override { Put(name, v); }
  void Visit(const char* name, float& v) override {
    if (std::isinf(v)) Put(name, "Infinity");
    else Put(name, v);
  }
  void Visit(const char* name, std::string& v) override { Put(name, v); }
  void Visit(const char* name, glm::vec2& v) override { Put(name, json::array({v.x, v.y})); }
  void Visit(const char* name, glm::vec3& v) override { Put(name, json::array({v.x, v.y, v.z})); }
  void Visit(const char* name, glm::vec4& v) override { Put(name, json::array({v.x, v.y, v.z, v.w})); }
  void Visit(const char* name, glm::quat& v) override {
    const glm::vec3 e = QuatToEuler(v);
    Put(name, json::array({e.x, e.y, e.z}));
  }
  void VisitRef(const char* name, RefBase& ref, const RefKind&) override {
    Object* target = ref.GetObject();
    if (!target) {
      Put(name, nullptr);
    } else {
      // Named by its scene path.
      SceneObject* object = nullptr;
      if (auto* o = dynamic_cast<SceneObject*>(target)) object = o;
      else if (auto* t = dynamic_cast<Transform*>(target)) object = &t->GetSceneObject();
      else if (auto* c = dynamic_cast<Component*>(target)) object = &c->GetSceneObject();
      std::string path = object ? object->Name() : "";
      for (Transform* t = object ? object->GetTransform().Parent() : nullptr; t; t = t->Parent())
        path = t->GetSceneObject().Name() + "/" + path;
      json r{{"ref", path}};
      if (auto* c = dynamic_cast<Component*>(target)) r["component"] = std::string(c->TypeName());
      Put(name, r);
    }
  }
  void VisitAsset(const char* name, AssetSlot& slot) override {
    if (slot.Empty()) {
      Put(name, nullptr);
    } else {
      Put(name, slot.Path());
    }
  }
  void VisitRefOrAsset(const char* name, RefBase& ref, const RefKind& kind, AssetSlot& slot) override {
    if (ref) VisitRef(name, ref, kind);
    else VisitAsset(name, slot);
  }
  void VisitList(const char* name, ListAccess& list) override {
    json array = json::array();
    for (size_t i = 0; i < list.Size(); ++i) {
      Writer element;
      json value;
      element.single = &value;
      list.VisitElement(element, i, name);
      array.push_back(std::move(value));
    }
    Put(name, std::move(array));
  }
  void VisitStruct(const char* name, Reflectable& value) override {
    Writer inner;
    value.Reflect(inner);
    Put(name, std::move(inner.out));
  }
  void VisitEnum(const char* name, int& value, const std::vector<std::string_view>& names) override {
    if (value >= 0 && static_cast<size_t>(value) < names.size()) Put(name, std::string(names[size_t(value)]));
    else Put(name, value);
  }

 private:
  void Put(const char* name, json value) {
    if (single) *single = std::move(value);
    else out[name] = std::move(value);
  }
};

}  // namespace

namespace detail {

void ReadFieldsImpl(const json& object, ReflectedFields& target, ReadContext& context,
                    std::initializer_list<std::string_view> ignored) {
  if (!object.is_object()) {
    context.Error("", std::string("expected an object, got ") + TypeOf(object));
    return;
  }
  Reader reader(object, context);
  // Reflect has to run before the loop below, because it is what fills `seen`.
  target.Reflect(reader);
  for (const auto& [key, value] : object.items()) {
    if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
    if (std::find(reader.seen.begin(), reader.seen.end(), key) != reader.seen.end()) continue;
    context.Error(key, "unknown field");
  }
}

json WriteFieldsImpl(ReflectedFields& target) {
  Writer writer;
  target.Reflect(writer);
  return std::move(writer.out);
}

}  // namespace detail

// Starting at `first` lets a caller settle only the references queued since a certain point: with
// 5 queued and `first` 3, entries 3 and 4 are resolved and 0 to 2 stay pending. A failure is
// recorded and the loop continues, so one pass reports each broken reference.
void ResolveRefs(ReadContext& context, size_t first) {
  for (size_t i = first; i < context.refs.size(); ++i) {
    PendingRef& pending = context.refs[i];
    SceneObject* root = pending.root.Get();
    Transform* found = nullptr;
    if (root) {
      found = (pending.path.empty() || pending.path == ".") ? &root->GetTransform() : root->GetTransform().Find(pending.path);
    }
    if (!found) {
      context.errors.push_back(pending.where + ": dangling reference: no object \"" + pending.path + "\"");
      continue;
    }
    SceneObject& object = found->GetSceneObject();
    Object* target = nullptr;
    // { "ref": path, "component": "Transform" } names the object's transform.
    if (pending.component.empty() || pending.component == pending.kind->typeName) {
      target = pending.kind->fromObject(object);
    } else {
      // Another component type was named, so the first component with that exact type name which
      // the field's kind also accepts is taken. This lets a reference to a base type pick out one
      // derived component.
      for (const auto& c : object.Components()) {
        if (c->TypeName() == pending.component && pending.kind->accepts(c.get())) {
          target = c.get();
          break;
        }
      }
    }
    if (!target) {
      const std::string wanted = pending.component.empty() ? std::string(pending.kind->typeName) : pending.component;
      // Adds the field's own kind to the message when the content named a different type, as in
      // "has no BoxCollider that is a Collider".
      const bool narrower = !pending.component.empty() && pending.component != pending.kind->typeName;
      context.errors.push_back(pending.where + ": dangling reference: \"" + pending.path + "\" has no " + wanted +
                               (narrower ? " that is a " + std::string(pending.kind->typeName) : ""));
      continue;
    }
    pending.ref->SetObject(target);
  }
  // Failed entries are dropped along with resolved ones, so they are not reported again. The min
  // keeps the start iterator within the vector when `first` is past the end.
  context.refs.erase(context.refs.begin() + static_cast<std::ptrdiff_t>(std::min(first, context.refs.size())),
                     context.refs.end());
}

}  // namespace engine
