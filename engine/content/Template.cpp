#include "engine/content/Template.h"

#include <algorithm>

#include "engine/content/JsonReader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"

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
                                             "scale", "components", "children", "template"};
  return keys;
}

namespace {

constexpr int kMaxNesting = 16;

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
      object = &scene_.CreateObject(ownName.empty() ? "Object" : ownName, parent);
    }
    context_.objectPath = here;
    if (!ownName.empty()) object->SetName(ownName);
    Properties(node, *object);
    Components(node, *object, nested);
    if (node.contains("children")) {
      const json& children = node["children"];
      if (!children.is_array()) {
        context_.Error("children", "expected a list of objects");
      } else {
        for (const json& child : children) {
          if (!child.is_object()) {
            context_.Error("children", "each child is an object");
            continue;
          }
          Node(child, &object->GetTransform(), depth);
        }
      }
    }
    context_.objectPath = savedPath;
    return *object;
  }

 private:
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
    } else if (depth >= kMaxNesting) {
      context_.Error("template", "\"" + path + "\": templates nested more than " + std::to_string(kMaxNesting) +
                                     " deep");
    } else {
      nested = context_.assets.Load<TemplateAsset>(path, error);
      if (!nested) context_.Error("template", "missing template: " + error);
    }
    context_.objectPath = savedPath;
    if (!nested) return scene_.CreateObject("Object", parent);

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
      created = &Node(root, parent, depth);
    } else {
      const bool named = root.contains("name") && root["name"].is_string();
      created = &scene_.CreateObject(named ? root["name"].get<std::string>() : std::string("Object"), parent);
      context_.root = created;
      context_.objectPath = created->Name();
      Properties(root, *created);
      Components(root, *created, false);
      if (root.contains("children") && root["children"].is_array()) {
        for (const json& child : root["children"]) {
          if (child.is_object()) Node(child, &created->GetTransform(), depth);
          else context_.Error("children", "each child is an object");
        }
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
  void Properties(const json& node, SceneObject& object) {
    for (const auto& [key, value] : node.items()) {
      if (key == "_uid" && context_.cloneTargets) continue;
      if (key == "_rotation" && context_.cloneTargets) continue;
      if (std::find(TemplateNodeKeys().begin(), TemplateNodeKeys().end(), key) == TemplateNodeKeys().end()) {
        context_.Error(key, "unknown object key (one of name, tag, layer, active, position, euler, scale, "
                            "components, children, template)");
      }
    }
    if (node.contains("name") && !node["name"].is_string()) context_.Error("name", "expected a string");
    Transform& t = object.GetTransform();
    auto vec3 = [&](const char* key, glm::vec3& out) {
      if (!node.contains(key)) return false;
      const json& v = node[key];
      if (v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        return true;
      }
      context_.Error(key, "expected a list of 3 numbers");
      return false;
    };
    glm::vec3 v;
    if (vec3("position", v)) t.SetLocalPosition(v);
    if (vec3("euler", v)) t.SetLocalEulerAngles(v);
    if (node.contains("scale") && node["scale"].is_number()) {
      t.SetLocalScale(glm::vec3(node["scale"].get<float>()));
    } else if (vec3("scale", v)) {
      t.SetLocalScale(v);
    }
    if (context_.cloneTargets && node.contains("_rotation")) {
      const json& q = node["_rotation"];
      t.SetLocalRotation(glm::quat(q[3].get<float>(), q[0].get<float>(), q[1].get<float>(), q[2].get<float>()));
    }
    if (node.contains("tag")) {
      if (node["tag"].is_string()) object.SetTag(node["tag"].get<std::string>());
      else context_.Error("tag", "expected a string");
    }
    if (node.contains("layer")) {
      const json& l = node["layer"];
      if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) object.SetLayer(l.get<int>());
      else context_.Error("layer", "expected a whole number from 0 to 31");
    }
    if (node.contains("active")) {
      if (node["active"].is_boolean()) object.SetActive(node["active"].get<bool>());
      else context_.Error("active", "expected true or false");
    }
    if (context_.cloneTargets && node.contains("_uid")) {
      Object* source = (*context_.cloneTargets)[node["_uid"].get<size_t>()];
      context_.cloneMap[source] = &object;
      if (auto* s = dynamic_cast<SceneObject*>(source)) context_.cloneMap[&s->GetTransform()] = &object.GetTransform();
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
      if (context_.cloneTargets && entry.contains("_uid")) {
        context_.cloneMap[(*context_.cloneTargets)[entry["_uid"].get<size_t>()]] = component;
      }
      ReadFields(entry, *component, context_, {"type", "enabled", "_uid"});
      context_.owner = savedOwner;
    }
  }

  Scene& scene_;
  ReadContext& context_;
  std::vector<std::string> stack_;
};

void Report(const std::vector<std::string>& errors, BuildReport* report) {
  if (report) {
    report->errors.insert(report->errors.end(), errors.begin(), errors.end());
  } else {
    for (const std::string& e : errors) Log::Warning(e);
  }
}

}  // namespace

SceneObject& Instantiate(Scene& scene, Assets& assets, const TemplateAsset& asset, Transform* parent,
                         BuildReport* report) {
  ReadContext context(assets, asset.path);
  Builder builder(scene, context);
  scene.BeginBuild();
  SceneObject& root = builder.Root(asset.root, parent, asset.path);
  ResolveRefs(context);
  Report(context.errors, report);
  scene.EndBuild(root);
  return root;
}

namespace {

json WriteNode(SceneObject& object, std::vector<Object*>& targets, std::vector<const AssetSlot*>& assetSlots,
               WriteContext& write) {
  const Transform& t = object.GetTransform();
  const auto index = [&](Object* o) {
    return static_cast<int>(std::find(targets.begin(), targets.end(), o) - targets.begin());
  };
  json node{{"name", object.Name()},
            {"tag", object.Tag()},
            {"layer", object.Layer()},
            {"active", object.ActiveSelf()},
            {"position", json::array({t.LocalPosition().x, t.LocalPosition().y, t.LocalPosition().z})},
            {"_rotation", json::array({t.LocalRotation().x, t.LocalRotation().y, t.LocalRotation().z,
                                       t.LocalRotation().w})},
            {"scale", json::array({t.LocalScale().x, t.LocalScale().y, t.LocalScale().z})},
            {"_uid", index(&object)}};
  json components = json::array();
  for (const auto& c : object.Components()) {
    if (c->IsDestroyed()) continue;
    json entry = WriteFields(*c, write);
    entry["type"] = std::string(c->TypeName());
    entry["enabled"] = c->Enabled();
    entry["_uid"] = index(c.get());
    components.push_back(std::move(entry));
  }
  node["components"] = std::move(components);
  json children = json::array();
  for (Transform* child : t.Children()) {
    if (child->GetSceneObject().IsDestroyed()) continue;
    children.push_back(WriteNode(child->GetSceneObject(), targets, assetSlots, write));
  }
  node["children"] = std::move(children);
  (void)assetSlots;
  return node;
}

}  // namespace

SceneObject& Clone(SceneObject& source, Transform* parent, Assets& assets) {
  // Every object and component of the subtree gets a uid first, so that
  // references written before their target is reached still map to the copy.
  std::vector<Object*> targets;
  source.VisitSubtree(true, [&](const SceneObject& o) {
    auto& object = const_cast<SceneObject&>(o);
    targets.push_back(&object);
    targets.push_back(&object.GetTransform());
    for (const auto& c : object.Components()) targets.push_back(c.get());
    return true;
  });
  std::vector<const AssetSlot*> assetSlots;
  WriteContext write{&targets, &assetSlots};
  const json tree = WriteNode(source, targets, assetSlots, write);

  Scene& scene = source.GetScene();
  ReadContext context(assets, "(copy of " + source.Name() + ")");
  context.cloneTargets = &targets;
  context.cloneAssets = &assetSlots;
  Builder builder(scene, context);
  scene.BeginBuild();
  SceneObject& root = builder.Root(tree, parent);
  ResolveRefs(context);
  // A copy of well-formed objects cannot fail to read; a message here is our bug.
  for (const std::string& e : context.errors) Log::Error(e);
  scene.EndBuild(root);
  return root;
}

SceneObject& Clone(SceneObject& source, Transform* parent) {
  if (Assets* assets = source.GetScene().GetAssets()) return Clone(source, parent, *assets);
  Assets none{std::filesystem::path()};
  return Clone(source, parent, none);
}

}  // namespace engine
