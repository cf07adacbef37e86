#include "engine/content/Template.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>
#include <variant>

#include "engine/content/JsonReader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ValueLimits.h"

namespace engine {

using nlohmann::json;

std::shared_ptr<TemplateAsset> AssetLoader<TemplateAsset>::Load(Assets& assets, const std::string& path,
                                                                 std::string& error) {
  auto asset = std::make_shared<TemplateAsset>();
  if (!assets.ReadJson(path, asset->root, error)) return nullptr;
  if (!asset->root.is_object()) {
    error = path + ": a template is an object tree: { \"name\": ..., \"children\": [...] }";
    return nullptr;
  }
  asset->path = path;
  return asset;
}

const std::vector<std::string>& TemplateNodeKeys() {
  static const std::vector<std::string> keys{"name", "tag", "layer", "active", "position", "euler",
                                             "scale", "components", "children", "template", "overrides"};
  return keys;
}

namespace {

constexpr int kMaxNesting = 16;
// Content is outside input: a tree deeper or bigger than any level needs is a
// fault, refused before it can exhaust the stack (building recurses per
// level of children) or memory (every object costs a transform, most a body).
constexpr int kMaxDepth = 64;
constexpr int kMaxObjects = 4096;

class Builder {
 public:
  Builder(Scene& scene, ReadContext& context) : scene_(scene), context_(context) {}

  SceneObject& Node(const json& node, Transform* parent, int depth) {
    SceneObject* object = nullptr;
    const std::string ownName = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
    const std::string savedPath = context_.objectPath;
    const std::string here = Join(savedPath, ownName.empty() ? "Object" : ownName);

    const bool nested = node.contains("template");
    if (nested) {
      object = &Nested(node, parent, depth, here);
      if (!context_.root) context_.root = object;
    } else {
      ++objects_;
      object = &scene_.CreateObject(ownName.empty() ? "Object" : ownName, parent);
    }
    context_.objectPath = here;
    if (!ownName.empty()) object->SetName(ownName);
    Properties(node, *object);
    Components(node, *object, nested);
    if (nested) {
      Overrides(node, *object);
    } else if (node.contains("overrides")) {
      context_.Error("overrides", "only a node with a \"template\" has overrides");
    }
    if (node.contains("children")) {
      const json& children = node["children"];
      if (!children.is_array()) {
        context_.Error("children", "expected a list of objects");
      } else {
        Children(children, *object, depth);
      }
    }
    context_.objectPath = savedPath;
    return *object;
  }

 private:
  /// "overrides": [ { "path": "Hips/Spine/Head", "tag": ..., "components": [...] } ]
  /// changes objects deep inside a nested template: the same keys as a node
  /// (but children and template), with the same merging of components.
  void Overrides(const json& node, SceneObject& nestedRoot) {
    if (!node.contains("overrides")) return;
    const json& list = node["overrides"];
    if (!list.is_array()) {
      context_.Error("overrides", "expected a list of { \"path\": ..., ... }");
      return;
    }
    const std::string savedPath = context_.objectPath;
    for (const json& entry : list) {
      if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string()) {
        context_.Error("overrides", "each override is an object with a \"path\" inside the nested template");
        continue;
      }
      const std::string path = entry["path"].get<std::string>();
      Transform* target = nestedRoot.GetTransform().Find(path);
      if (!target) {
        context_.Error("overrides", "no object \"" + path + "\" in the nested template");
        continue;
      }
      if (entry.contains("children") || entry.contains("template") || entry.contains("overrides")) {
        context_.Error("overrides", "an override changes an object; it cannot add children or templates");
        continue;
      }
      context_.objectPath = Join(savedPath, path);
      // Read in place: copying the entry would recurse through whatever it holds.
      Properties(entry, target->GetSceneObject(), /*isOverride=*/true);
      Components(entry, target->GetSceneObject(), true);
    }
    context_.objectPath = savedPath;
  }

  static std::string Join(const std::string& base, const std::string& name) {
    return base.empty() ? name : base + "/" + name;
  }

  SceneObject& Nested(const json& node, Transform* parent, int depth, const std::string& here) {
    const std::string savedPath = context_.objectPath;
    context_.objectPath = here;
    std::string path;
    if (node["template"].is_string()) path = node["template"].get<std::string>();
    std::string error;
    std::shared_ptr<const TemplateAsset> nested;
    if (path.empty()) {
      context_.Error("template", "expected a content path");
    } else if (std::find(stack_.begin(), stack_.end(), path) != stack_.end()) {
      context_.Error("template", "\"" + path + "\" includes itself");
    } else if (context_.assets.IsWholeScene(path)) {
      context_.Error("template", "\"" + path + "\" is a whole scene; it cannot be nested in another template");
    } else if (depth >= kMaxNesting) {
      context_.Error("template", "\"" + path + "\": templates nested more than " + std::to_string(kMaxNesting) +
                                     " deep");
    } else {
      nested = context_.assets.Load<TemplateAsset>(path, error);
      if (!nested) context_.Error("template", "missing template: " + error);
    }
    context_.objectPath = savedPath;
    if (!nested) {
      ++objects_;
      return scene_.CreateObject("Object", parent);
    }

    // The nested tree reads from its own file, with references relative to its own root.
    const std::string savedFile = context_.file;
    SceneObject* savedRoot = context_.root;
    context_.file = nested->path;
    stack_.push_back(path);
    const size_t firstRef = context_.refs.size();
    SceneObject& object = NestedRoot(nested->root, parent, depth + 1);
    // The nested tree is whole now and its references are relative to it:
    // resolve them before the including file's overrides replace any of them.
    ResolveRefs(context_, firstRef);
    stack_.pop_back();
    context_.file = savedFile;
    context_.root = savedRoot;
    context_.objectPath = savedPath;
    return object;
  }

  SceneObject& NestedRoot(const json& root, Transform* parent, int depth) {
    // The root's path restarts inside its own file; its refs are relative to itself.
    const std::string savedPath = context_.objectPath;
    context_.objectPath.clear();
    struct RootGuard {
      Builder& b;
      SceneObject* saved;
      ~RootGuard() { b.context_.root = saved; }
    } guard{*this, context_.root};
    SceneObject* created = nullptr;
    // Build the root manually so that context_.root is set before its components read refs.
    if (root.contains("template")) {
      // A file whose root is itself another template: that copy becomes
      // this file's root (Node sets it), for this file's overrides and children.
      context_.root = nullptr;
      created = &Node(root, parent, depth);
    } else {
      const bool named = root.contains("name") && root["name"].is_string() && !root["name"].get<std::string>().empty();
      ++objects_;
      created = &scene_.CreateObject(named ? root["name"].get<std::string>() : std::string("Object"), parent);
      context_.root = created;
      context_.objectPath = created->Name();
      Properties(root, *created);
      Components(root, *created, false);
      if (root.contains("overrides")) context_.Error("overrides", "only a node with a \"template\" has overrides");
      if (root.contains("children") && root["children"].is_array()) {
        Children(root["children"], *created, depth);
      } else if (root.contains("children")) {
        context_.Error("children", "expected a list of objects");
      }
    }
    context_.objectPath = savedPath;
    return *created;
  }

 public:
  /// `file`: the template's own path, so that a file including itself is caught at once.
  SceneObject& Root(const json& root, Transform* parent, const std::string& file = {}) {
    if (!file.empty()) stack_.push_back(file);
    SceneObject& created = NestedRoot(root, parent, 0);
    if (!file.empty()) stack_.pop_back();
    return created;
  }

 private:
  void Properties(const json& node, SceneObject& object, bool isOverride = false) {
    for (const auto& [key, value] : node.items()) {
      if (isOverride && key == "path") continue;
      if (std::find(TemplateNodeKeys().begin(), TemplateNodeKeys().end(), key) == TemplateNodeKeys().end()) {
        context_.Error(key, "unknown object key (one of name, tag, layer, active, position, euler, scale, "
                            "components, children, template, overrides)");
      }
    }
    if (node.contains("name") && !node["name"].is_string()) context_.Error("name", "expected a string");
    Transform& t = object.GetTransform();
    // Each axis within +-`max`: a float's infinity, or a value no level
    // comes near, would reach the physics as NaN.
    const auto usable = [](const json& x, float max) {
      return x.is_number() && ValueLimits::FiniteAsFloat(x.get<double>()) && std::fabs(x.get<double>()) <= max;
    };
    auto vec3 = [&](const char* key, glm::vec3& out, float max) {
      if (!node.contains(key)) return false;
      const json& v = node[key];
      if (v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
        if (std::all_of(v.begin(), v.end(), [&](const json& x) { return usable(x, max); })) {
          out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
          return true;
        }
        context_.Error(key, "each must be within +-" + ValueLimits::Number(max) + ", got " + v.dump());
        return false;
      }
      context_.Error(key, "expected a list of 3 numbers");
      return false;
    };
    glm::vec3 v;
    if (vec3("position", v, ValueLimits::kMaxPosition)) t.SetLocalPosition(v);
    if (vec3("euler", v, ValueLimits::kMaxPosition)) t.SetLocalEulerAngles(v);
    if (node.contains("scale") && node["scale"].is_number()) {
      if (usable(node["scale"], ValueLimits::kMaxScale)) {
        t.SetLocalScale(glm::vec3(node["scale"].get<float>()));
      } else {
        context_.Error("scale", "must be within +-" + ValueLimits::Number(ValueLimits::kMaxScale) + ", got " +
                                    node["scale"].dump());
      }
    } else if (vec3("scale", v, ValueLimits::kMaxScale)) {
      t.SetLocalScale(v);
    }
    if (node.contains("tag")) {
      if (node["tag"].is_string()) object.SetTag(node["tag"].get<std::string>());
      else context_.Error("tag", "expected a string");
    }
    if (node.contains("layer")) {
      const json& l = node["layer"];
      const std::optional<int64_t> layer = WholeNumber(l);
      if (layer && *layer >= 0 && *layer < 32) {
        object.SetLayer(static_cast<int>(*layer));
      } else {
        context_.Error("layer", "expected a whole number from 0 to 31");
      }
    }
    if (node.contains("active")) {
      if (node["active"].is_boolean()) object.SetActive(node["active"].get<bool>());
      else context_.Error("active", "expected true or false");
    }
  }

  /// `overriding`: the node names a nested template, so an entry whose type
  /// the template's root already has sets that component's fields instead of
  /// adding a second one.
  void Components(const json& node, SceneObject& object, bool overriding) {
    if (!node.contains("components")) return;
    const json& list = node["components"];
    if (!list.is_array()) {
      context_.Error("components", "expected a list of components");
      return;
    }
    for (const json& entry : list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        context_.Error("components", "each component is an object with a \"type\"");
        continue;
      }
      const std::string type = entry["type"].get<std::string>();
      Component* component = nullptr;
      // An entry on a nested template's root overrides the component it already has.
      if (overriding) {
        for (const auto& c : object.Components()) {
          if (c->TypeName() == type) {
            component = c.get();
            break;
          }
        }
      }
      if (!component) {
        std::unique_ptr<Component> created = TypeRegistry::Global().Create(type);
        if (!created) {
          context_.Error("components", "unknown component type \"" + type + "\"");
          continue;
        }
        component = &object.AddComponent(std::move(created));
      }
      const std::string savedOwner = context_.owner;
      context_.owner = type;
      if (entry.contains("enabled")) {
        if (entry["enabled"].is_boolean()) component->SetEnabled(entry["enabled"].get<bool>());
        else context_.Error("enabled", "expected true or false");
      }
      ReadFields(entry, *component, context_, {"type", "enabled"});
      context_.owner = savedOwner;
    }
  }

  /// Builds `list`'s objects under `parent`, within the depth and object limits.
  void Children(const json& list, SceneObject& parent, int depth) {
    if (list.empty()) return;
    if (objectDepth_ >= kMaxDepth) {
      LimitReached(depthReported_, "objects nested more than " + std::to_string(kMaxDepth) +
                                       " deep; the deeper ones are left out");
      return;
    }
    ++objectDepth_;
    for (const json& child : list) {
      if (!child.is_object()) {
        context_.Error("children", "each child is an object");
        continue;
      }
      if (objects_ >= kMaxObjects) {
        LimitReached(countReported_, "more than " + std::to_string(kMaxObjects) +
                                         " objects in one template; the rest are left out");
        break;
      }
      Node(child, &parent.GetTransform(), depth);
    }
    --objectDepth_;
  }

  /// One message per limit and build, not one per object left out.
  void LimitReached(bool& reported, const std::string& reason) {
    if (reported) return;
    reported = true;
    context_.Error("children", reason);
  }

  Scene& scene_;
  ReadContext& context_;
  std::vector<std::string> stack_;
  int objects_ = 0;
  int objectDepth_ = 0;
  bool depthReported_ = false, countReported_ = false;
};

void Report(const std::vector<std::string>& errors, BuildReport* report) {
  if (report) {
    report->errors.insert(report->errors.end(), errors.begin(), errors.end());
  } else {
    for (const std::string& e : errors) Log::Warning(e);
  }
}

}  // namespace

namespace {

/// Asks every component of the built copy for values it cannot run with.
void CheckValues(const SceneObject& root, ReadContext& context) {
  std::vector<Component::ValueProblem> problems;
  root.VisitSubtree(true, [&](const SceneObject& object) {
    for (const auto& component : object.Components()) {
      problems.clear();
      component->CheckValues(problems);
      if (problems.empty()) continue;
      std::string path = object.Name();
      for (const SceneObject* o = &object; o != &root && o->GetTransform().Parent();) {
        o = &o->GetTransform().Parent()->GetSceneObject();
        path = o->Name() + "/" + path;
      }
      for (const Component::ValueProblem& p : problems) {
        context.errors.push_back(context.file + ": " + path + ": " + std::string(component->TypeName()) + "." +
                                 p.field + ": " + p.reason);
      }
    }
    return true;
  });
}

struct Pose {
  glm::vec3 position;
  glm::quat rotation;
};

SceneObject& InstantiateWith(Scene& scene, Assets& assets, const TemplateAsset& asset, Transform* parent,
                             BuildReport* report, const Pose* pose) {
  ReadContext context(assets, asset.path);
  Builder builder(scene, context);
  scene.BeginBuild();
  SceneObject& root = builder.Root(asset.root, parent, asset.path);
  ResolveRefs(context);
  const size_t firstValueError = context.errors.size();
  CheckValues(root, context);
  const bool refused = context.errors.size() > firstValueError;
  if (refused) {
    context.errors.push_back(asset.path + ": " + root.Name() +
                             ": refused: it holds values the physics cannot run with (above)");
  }
  Report(context.errors, report);
  if (report && refused) report->refused = true;
  // Placed before anything wakes, so Awake and OnEnable see the final pose.
  if (pose) root.GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
  // Destroyed before it wakes: no body of it ever reaches the physics, where
  // one infinite size turns the whole world to NaN.
  if (refused) scene.Destroy(root);
  scene.EndBuild(root);
  return root;
}

}  // namespace

SceneObject& Instantiate(Scene& scene, Assets& assets, const TemplateAsset& asset, Transform* parent,
                         BuildReport* report) {
  return InstantiateWith(scene, assets, asset, parent, report, nullptr);
}

SceneObject& Instantiate(Scene& scene, Assets& assets, const TemplateAsset& asset, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent, BuildReport* report) {
  const Pose pose{position, rotation};
  return InstantiateWith(scene, assets, asset, parent, report, &pose);
}

namespace {

/// Collects the required fields a component leaves unset; structs and list
/// elements are looked into, their fields named after their place.
class RequiredFields final : public FieldScanner {
 public:
  RequiredFields(std::string where, std::vector<std::string>& missing) : where_(std::move(where)), missing_(missing) {}

  void VisitList(const char* name, ListAccess& list) override {
    const std::string saved = prefix_;
    for (size_t i = 0; i < list.Size(); ++i) {
      const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
      list.VisitElement(*this, i, element.c_str());
    }
    prefix_ = saved;
  }
  void VisitStruct(const char* name, Reflectable& value) override {
    const std::string saved = prefix_;
    prefix_ += std::string(name) + ".";
    value.Reflect(*this);
    prefix_ = saved;
  }
  void VisitRequiredRef(const char* name, RefBase& ref, const RefKind& kind) override {
    if (!ref) Missing(name, "a required reference (" + std::string(kind.typeName) + ") that is not set");
  }
  void VisitRequiredAsset(const char* name, AssetSlot& slot) override {
    if (slot.Empty()) Missing(name, "a required " + std::string(slot.Kind()) + " asset that is not set");
  }
  void VisitRefOrAsset(const char*, RefBase&, const RefKind&, AssetSlot&) override {}
  void VisitRequiredRefOrAsset(const char* name, RefBase& ref, const RefKind& kind, AssetSlot& slot) override {
    if (!ref && slot.Empty()) {
      Missing(name, "required: an object (" + std::string(kind.typeName) + ") or a " + std::string(slot.Kind()) +
                        " asset, and neither is set");
    }
  }

 private:
  void Missing(const char* name, const std::string& what) {
    missing_.push_back(where_ + prefix_ + name + ": " + what + "; the game cannot play this without it");
  }

  std::string where_;
  std::string prefix_;
  std::vector<std::string>& missing_;
};

}  // namespace

std::vector<std::string> MissingRequired(SceneObject& root, const std::string& file) {
  std::vector<std::string> missing;
  root.VisitSubtree(true, [&](const SceneObject& o) {
    std::string path = o.Name();
    for (const Transform* t = &o.GetTransform(); t != &root.GetTransform() && t->Parent();) {
      t = t->Parent();
      path = t->GetSceneObject().Name() + "/" + path;
    }
    for (const auto& component : o.Components()) {
      const std::string where = file + ": " + path + ": " + std::string(component->TypeName());
      RequiredFields fields(where + ".", missing);
      component->Reflect(fields);
      std::vector<std::string> unmet;
      component->UnmetNeeds(unmet);
      for (const std::string& need : unmet) missing.push_back(where + ": " + need + "; the game cannot play this without it");
    }
    return true;
  });
  return missing;
}

SceneObject* InstantiatePlayable(Scene& scene, Assets& assets, const TemplateAsset& asset,
                                 std::vector<std::string>& missing, Transform* parent, BuildReport* report) {
  // Held unwoken until its fields are known to be there: a refused copy
  // never runs a line of its components.
  scene.BeginBuild();
  SceneObject& root = Instantiate(scene, assets, asset, parent, report);
  missing = MissingRequired(root, asset.path);
  if (!missing.empty()) scene.Destroy(root);
  scene.EndBuild(root);
  return missing.empty() ? &root : nullptr;
}

namespace {

/// One component's fields in declaration order, read from the source: values
/// for plain fields, the slot itself for references and assets (resolved or
/// shared afterwards), and each list's length ahead of its elements. Played
/// back into a fresh component of the same type, it visits the same fields
/// in the same order.
class FieldTape final : public FieldVisitor {
 public:
  using Value = std::variant<bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, glm::quat,
                             const RefBase*, const AssetSlot*, size_t>;

  /// A reference in the copy and what its source pointed at.
  struct CopiedRef {
    RefBase* ref;
    Object* sourceTarget;
  };

  void Record(Component& source) {
    recording_ = true;
    values_.clear();
    source.Reflect(*this);
  }
  /// Refs go to `refs`, to be pointed into the copy once it is whole.
  void Play(Component& copy, std::vector<CopiedRef>& refs) {
    recording_ = false;
    next_ = 0;
    refs_ = &refs;
    copy.Reflect(*this);
    assert(next_ == values_.size() && "a component reflected different fields for its copy");
  }

  void Visit(const char*, bool& v) override { Field(v); }
  void Visit(const char*, int& v) override { Field(v); }
  void Visit(const char*, float& v) override { Field(v); }
  void Visit(const char*, std::string& v) override { Field(v); }
  void Visit(const char*, glm::vec2& v) override { Field(v); }
  void Visit(const char*, glm::vec3& v) override { Field(v); }
  void Visit(const char*, glm::vec4& v) override { Field(v); }
  void Visit(const char*, glm::quat& v) override { Field(v); }
  void VisitEnum(const char*, int& v, const std::vector<std::string_view>&) override { Field(v); }
  void VisitRef(const char*, RefBase& ref, const RefKind&) override {
    if (recording_) {
      values_.emplace_back(static_cast<const RefBase*>(&ref));
    } else {
      refs_->push_back({&ref, Take<const RefBase*>()->GetObject()});
    }
  }
  void VisitAsset(const char*, AssetSlot& slot) override {
    if (recording_) {
      values_.emplace_back(static_cast<const AssetSlot*>(&slot));
    } else {
      slot.CopyFrom(*Take<const AssetSlot*>());  // shared, read-only
    }
  }
  void VisitList(const char* name, ListAccess& list) override {
    if (recording_) {
      values_.emplace_back(list.Size());
    } else {
      list.Resize(Take<size_t>());
    }
    for (size_t i = 0; i < list.Size(); ++i) list.VisitElement(*this, i, name);
  }
  void VisitStruct(const char*, Reflectable& value) override { value.Reflect(*this); }

 private:
  template <class T>
  void Field(T& v) {
    if (recording_) {
      values_.emplace_back(v);
    } else {
      v = Take<T>();
    }
  }
  template <class T>
  T Take() {
    assert(next_ < values_.size() && std::holds_alternative<T>(values_[next_]));
    return std::get<T>(values_[next_++]);
  }

  std::vector<Value> values_;
  size_t next_ = 0;
  bool recording_ = true;
  std::vector<CopiedRef>* refs_ = nullptr;
};

class Copier {
 public:
  explicit Copier(Scene& scene) : scene_(scene) {}

  SceneObject& Node(SceneObject& source, Transform* parent) {
    SceneObject& copy = scene_.CreateObject(source.Name(), parent);
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    const Transform& from = source.GetTransform();
    Transform& to = copy.GetTransform();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    copy.SetActive(source.ActiveSelf());
    map_[&source] = &copy;
    map_[&source.GetTransform()] = &to;
    for (const auto& c : source.Components()) {
      if (c->IsDestroyed()) continue;
      std::unique_ptr<Component> created = TypeRegistry::Global().Create(c->TypeName());
      if (!created) {
        // Only registered types can be made by name; a component added in code
        // with an unregistered type is our own omission.
        Log::Error("copy of " + source.Name() + ": component type \"" + std::string(c->TypeName()) +
                   "\" is not registered; left out of the copy");
        continue;
      }
      Component& made = copy.AddComponent(std::move(created));
      made.SetEnabled(c->Enabled());
      map_[c.get()] = &made;
      tape_.Record(*c);
      tape_.Play(made, refs_);
    }
    for (Transform* child : from.Children()) {
      if (!child->GetSceneObject().IsDestroyed()) Node(child->GetSceneObject(), &to);
    }
    return copy;
  }

  /// Points each copied reference at the copy of its target, when the target
  /// was inside the copied subtree; references to anything else stay.
  void Remap() {
    for (const FieldTape::CopiedRef& r : refs_) {
      const auto it = map_.find(r.sourceTarget);
      r.ref->SetObject(it != map_.end() ? it->second : r.sourceTarget);
    }
  }

 private:
  Scene& scene_;
  FieldTape tape_;
  std::vector<FieldTape::CopiedRef> refs_;
  std::unordered_map<Object*, Object*> map_;
};

SceneObject& CloneWith(SceneObject& source, Transform* parent, const Pose* pose) {
  Scene& scene = source.GetScene();
  Copier copier(scene);
  scene.BeginBuild();
  SceneObject& root = copier.Node(source, parent);
  copier.Remap();
  if (pose) root.GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
  scene.EndBuild(root);
  return root;
}

}  // namespace

SceneObject& Clone(SceneObject& source, Transform* parent) { return CloneWith(source, parent, nullptr); }

SceneObject& Clone(SceneObject& source, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
  const Pose pose{position, rotation};
  return CloneWith(source, parent, &pose);
}

}  // namespace engine
