/*
 * Keeps a shader's properties in maps keyed by name and builds materials from JSON files. Setters
 * replace whatever a name held, and getters return a default for a missing name without adding an
 * entry. The loader walks the root's keys once and passes good values to the same setters, while
 * bad ones add a message to a list. One message is enough to discard the material, so a caller
 * gets a fully read one or null.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

Material::Material() : Material(kDefaultShader) {}

// Stored rather than left to GetColor's fallback, so HasColor("_Color") is true and Colors() lists
// it from the start.
Material::Material(std::string shader) : shader_(std::move(shader)) { colors_["_Color"] = glm::vec4(1.0f); }

glm::vec4 Material::GetColor(const std::string& name) const {
  if (auto it = colors_.find(name); it != colors_.end()) return it->second;
  return name == "_Color" ? glm::vec4(1.0f) : glm::vec4(0.0f);
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it != floats_.end() ? it->second : 0.0f;
}

glm::vec4 Material::GetVector(const std::string& name) const {
  auto it = vectors_.find(name);
  return it != vectors_.end() ? it->second : glm::vec4(0.0f);
}

void Material::SetTexture(const std::string& name, const Texture* texture) {
  if (!texture) {
    textures_.erase(name);
    return;
  }
  // Only the raw pointer is kept, so the texture must outlive its use through this material.
  // Replacing the whole slot also clears a render texture and lets go of a share held for an
  // earlier texture.
  textures_[name] = TextureSlot{texture, nullptr, nullptr};
}

void Material::SetTexture(const std::string& name, RenderTexture* texture) {
  if (!texture) {
    textures_.erase(name);
    return;
  }
  textures_[name] = TextureSlot{nullptr, texture, nullptr};
}

void Material::SetTexture(const std::string& name, std::shared_ptr<const Texture> texture) {
  if (!texture) {
    textures_.erase(name);
    return;
  }
  // Read before the move below empties the parameter. GetTexture returns this same field whether
  // or not the slot owns the texture.
  const Texture* raw = texture.get();
  textures_[name] = TextureSlot{raw, nullptr, std::move(texture)};
}

const Texture* Material::GetTexture(const std::string& name) const {
  auto it = textures_.find(name);
  // Also null when the name holds a render texture, since each SetTexture overload fills one of
  // the two pointers.
  return it != textures_.end() ? it->second.texture : nullptr;
}

RenderTexture* Material::GetRenderTexture(const std::string& name) const {
  auto it = textures_.find(name);
  return it != textures_.end() ? it->second.renderTexture : nullptr;
}

void Material::EnableKeyword(const std::string& keyword) {
  // Finds the first keyword not less than the new one. Inserting there keeps the list sorted,
  // which the binary searches here rely on: adding "B" to "A", "C" puts it at index 1. The same
  // set enabled in another order gives the same list.
  auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (it == keywords_.end() || *it != keyword) keywords_.insert(it, keyword);
}

void Material::DisableKeyword(const std::string& keyword) {
  auto it = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
  if (it != keywords_.end() && *it == keyword) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
  return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

namespace {

using nlohmann::json;

// Writes one float per array element, so `out` needs room for `maxCount`. Elements before a
// non-number are already written when it returns false, so callers must drop the result on
// failure. Passing &v.x works because a glm vector's components lie next to each other.
bool ReadNumbers(const json& value, size_t minCount, size_t maxCount, float* out) {
  if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

// Shader names become file paths and #define lines: keep them to plain names.
bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  // Spelled-out ranges keep the answer independent of the C locale, unlike isalnum.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

// An unreadable file or a root that is not an object ends the load at once. Faults inside the
// object are gathered instead, so one attempt reports them together.
std::shared_ptr<Material> AssetLoader<Material>::Load(Assets& assets, const std::string& path, std::string& error) {
  json root;
  if (!assets.ReadJson(path, root, error)) return nullptr;
  std::vector<std::string> errors;
  auto fault = [&](const std::string& field, const std::string& reason) {
    errors.push_back(path + ": Material: " + field + ": " + reason);
  };
  if (!root.is_object()) {
    error = path + ": Material: expected an object";
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string& key = it.key();
    const json& value = it.value();
    if (key == "shader") {
      if (!value.is_string()) {
        fault(key, "expected a content path");
        continue;
      }
      std::string probe;
      const std::string shader = value.get<std::string>();
      // An empty path from Resolve counts as a missing file. What it leaves in `probe` is not
      // used, since the fault names both files.
      if (assets.Resolve(shader + ".vert", probe).empty() || assets.Resolve(shader + ".frag", probe).empty()) {
        fault(key, "no shader files " + shader + ".vert and .frag");
        continue;
      }
      material->SetShader(shader);
    } else if (key == "colors" || key == "vectors") {
      if (!value.is_object()) {
        fault(key, "expected an object of name: [numbers]");
        continue;
      }
      for (auto entry = value.begin(); entry != value.end(); ++entry) {
        // The fourth component starts at 1 and stays so when three numbers are given: [1, 0.8,
        // 0.6] becomes (1, 0.8, 0.6, 1). This holds for "vectors" too, so [0, 1, 0] gets w = 1,
        // not 0.
        glm::vec4 v(0.0f, 0.0f, 0.0f, 1.0f);
        if (!ReadNumbers(entry.value(), 3, 4, &v.x)) {
          fault(key + "." + entry.key(), "expected 3 or 4 numbers");
          // Moves on to the next entry, not the next root key, so the other names in this object
          // are still checked.
          continue;
        }
        if (key == "colors") {
          material->SetColor(entry.key(), v);
        } else {
          material->SetVector(entry.key(), v);
        }
      }
    } else if (key == "floats") {
      if (!value.is_object()) {
        fault(key, "expected an object of name: number");
        continue;
      }
      for (auto entry = value.begin(); entry != value.end(); ++entry) {
        if (!entry.value().is_number()) {
          fault(key + "." + entry.key(), "expected a number");
          continue;
        }
        material->SetFloat(entry.key(), entry.value().get<float>());
      }
    } else if (key == "textures") {
      if (!value.is_object()) {
        fault(key, "expected an object of name: content path");
        continue;
      }
      for (auto entry = value.begin(); entry != value.end(); ++entry) {
        if (!entry.value().is_string()) {
          fault(key + "." + entry.key(), "expected a content path");
          continue;
        }
        std::string textureError;
        auto texture = assets.Load<Texture>(entry.value().get<std::string>(), textureError);
        if (!texture) {
          fault(key + "." + entry.key(), textureError);
          continue;
        }
        // Passing the shared pointer picks the owning overload, so the texture lives as long as
        // this material or a copy that still holds the slot.
        material->SetTexture(entry.key(), std::move(texture));
      }
    } else if (key == "keywords") {
      if (!value.is_array()) {
        fault(key, "expected a list of names");
        continue;
      }
      for (const json& keyword : value) {
        if (!keyword.is_string() || !IsPlainName(keyword.get<std::string>())) {
          fault(key, "expected names of letters, digits and _");
          continue;
        }
        // A name listed twice is no fault: EnableKeyword ignores one that is already there.
        material->EnableKeyword(keyword.get<std::string>());
      }
    } else if (key == "mainTextureOffset" || key == "mainTextureScale") {
      glm::vec2 v(0.0f);
      if (!ReadNumbers(value, 2, 2, &v.x)) {
        fault(key, "expected 2 numbers");
        continue;
      }
      if (key == "mainTextureOffset") {
        material->SetMainTextureOffset(v);
      } else {
        material->mainTextureScale = v;
      }
    } else if (key == "transparent") {
      if (!value.is_boolean()) {
        fault(key, "expected true or false");
        continue;
      }
      material->transparent = value.get<bool>();
    } else {
      // Unknown keys fail the load, so a misspelt "colour" is reported instead of quietly leaving
      // the default.
      fault(key, "unknown key (shader, colors, floats, vectors, textures, keywords, mainTextureOffset, "
                 "mainTextureScale, transparent)");
    }
  }
  // Messages are joined one per line. They follow the sorted key order in which nlohmann::json
  // keeps objects, not the order in the file.
  if (!errors.empty()) {
    error = errors.front();
    for (size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
    return nullptr;
  }
  return material;
}

}  // namespace engine
