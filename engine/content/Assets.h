#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/platform/FileSystem.h"

namespace engine {

class Assets;

/// An asset with a copy on the GPU (a texture, a mesh): its handle is the
/// render backend's, which keeps that copy until it shuts down, so such an
/// asset is never dropped from the cache and uploaded a second time.
template <class T>
concept HoldsGpuCopy = requires(const T& asset) { asset.gpuHandle; };

/// How an asset type is read from its file. The default reads a JSON file
/// into a Reflectable through its fields; images, templates and the like
/// specialise this.
template <class T>
struct AssetLoader {
  static std::shared_ptr<T> Load(Assets& assets, const std::string& path, std::string& error);
};

/// How much a content file may hold, checked before it is parsed or decoded
/// so that a huge or hostile file is an error naming it, not gigabytes of
/// memory. Each is far above anything the game ships (in brackets).
struct ContentLimits {
  /// A JSON file's bytes (main.json, 57 KiB).
  uint64_t jsonBytes = FileSystem::kContentJsonBytes;
  /// How deep JSON arrays and objects nest (16); checked while parsing, so
  /// a file of brackets never becomes a tree.
  int jsonDepth = 128;
  /// Any other file's bytes: fonts, images, shaders, sounds (the font, 742 KiB).
  uint64_t fileBytes = FileSystem::kContentFileBytes;
  /// An image's width and height in pixels, read from its header before it
  /// is decoded (128).
  int imageSide = 4096;
};

/// Content files by path relative to the content folder, loaded once and
/// shared read-only. Paths may not leave the content folder.
class Assets {
 public:
  explicit Assets(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }
  const ContentLimits& Limits() const { return limits_; }
  /// Other limits (the tests lower them to show a file past one).
  void SetLimits(const ContentLimits& limits) { limits_ = limits; }

  /// Null with `error` set ("file: reason") when the file is missing or bad.
  template <class T>
  std::shared_ptr<const T> Load(const std::string& path, std::string& error) {
    const Key key{std::type_index(typeid(T)), path};
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<const T>(it->second);
    if (auto it = failures_.find(key); it != failures_.end()) {
      error = it->second;
      return nullptr;
    }
    // An asset whose fields lead back to itself would load for ever.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
      ++loopsMet_;
      error = path + ": refers back to itself";
      return nullptr;
    }
    const int loopsBefore = loopsMet_;
    loading_.push_back(key);
    // Off the stack however the loader leaves: after a loader that throws,
    // the next load of the same file must not "refer back to itself".
    struct Done {
      std::vector<Key>& loading;
      ~Done() { loading.pop_back(); }
    } done{loading_};
    std::shared_ptr<T> loaded = AssetLoader<T>::Load(*this, path, error);
    if (loaded) {
      cache_[key] = loaded;
      if constexpr (HoldsGpuCopy<T>) kept_.push_back(key);
    } else if (rememberFailures_ && loopsMet_ == loopsBefore) {
      // Met no load in progress, so the failure is the file's own, whoever asked.
      failures_[key] = error;
    }
    return loaded;
  }

  /// For a reader of content that does not change while it reads (the
  /// checker): a file that failed to load fails again with the same message,
  /// without being read again. The game leaves this off, so a fixed file
  /// loads the next time it is asked for.
  void RememberFailures() { rememberFailures_ = true; }

  /// The file's full path, or empty with `error` set when `path` is absolute,
  /// climbs out with "..", or names no file.
  std::filesystem::path Resolve(const std::string& path, std::string& error) const;
  /// Reads and parses a JSON file; null json with `error` set on failure,
  /// also when it holds more than Limits().jsonBytes or nests deeper than
  /// Limits().jsonDepth.
  [[nodiscard]] bool ReadJson(const std::string& path, nlohmann::json& out, std::string& error) const;
  /// A content file's bytes or text, through the platform's file layer (the
  /// only way content is read, so it reads the same from an APK); at most
  /// Limits().fileBytes.
  [[nodiscard]] bool ReadBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error) const;
  [[nodiscard]] bool ReadText(const std::string& path, std::string& out, std::string& error) const;

  void Clear() {
    cache_.clear();
    failures_.clear();
  }

  /// For the system's low-memory warning: forgets every cached asset that
  /// nothing else holds (a level template once its level is gone, a pose, a
  /// controller...), to be read again if asked for; assets with a GPU copy
  /// stay. The number forgotten.
  int DropUnused() {
    int dropped = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
      const bool kept = std::find(kept_.begin(), kept_.end(), it->first) != kept_.end();
      if (!kept && it->second.use_count() == 1) {
        it = cache_.erase(it);
        ++dropped;
      } else {
        ++it;
      }
    }
    failures_.clear();
    return dropped;
  }

  /// Marks a template as a whole scene (the main scene): built on its own,
  /// never nested in another template, where it would start a second game.
  void MarkWholeScene(std::string path) { wholeScenes_.push_back(std::move(path)); }
  bool IsWholeScene(const std::string& path) const {
    return std::find(wholeScenes_.begin(), wholeScenes_.end(), path) != wholeScenes_.end();
  }

 private:
  using Key = std::pair<std::type_index, std::string>;
  std::filesystem::path root_;
  ContentLimits limits_;
  std::map<Key, std::shared_ptr<void>> cache_;
  std::vector<Key> kept_;  // cached assets with a GPU copy (HoldsGpuCopy)
  std::vector<Key> loading_;  // the loads in progress, innermost last
  std::map<Key, std::string> failures_;  // with rememberFailures_: what each failed with
  bool rememberFailures_ = false;
  int loopsMet_ = 0;  // loads that found themselves in progress, ever
  std::vector<std::string> wholeScenes_;
};

/// A field holding a shared asset of type T. T names its kind with
/// `static constexpr std::string_view kAssetKind`.
template <class T>
class AssetRef final : public AssetSlot {
 public:
  AssetRef() = default;
  AssetRef(std::shared_ptr<const T> asset, std::string path = {}) : asset_(std::move(asset)), path_(std::move(path)) {}

  const T* Get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::shared_ptr<const T>& Shared() const { return asset_; }

  std::string_view Kind() const override { return T::kAssetKind; }
  const std::string& Path() const override { return path_; }
  [[nodiscard]] bool Load(Assets& assets, const std::string& path, std::string& error) override {
    asset_ = assets.Load<T>(path, error);
    path_ = asset_ ? path : std::string();
    return asset_ != nullptr;
  }
  void CopyFrom(const AssetSlot& other) override {
    const auto& typed = static_cast<const AssetRef&>(other);
    asset_ = typed.asset_;
    path_ = typed.path_;
  }
  bool Empty() const override { return asset_ == nullptr; }
  void Reset() override {
    asset_.reset();
    path_.clear();
  }

 private:
  std::shared_ptr<const T> asset_;
  std::string path_;
};

}  // namespace engine

#include "engine/content/JsonReader.h"

namespace engine {

template <class T>
std::shared_ptr<T> AssetLoader<T>::Load(Assets& assets, const std::string& path, std::string& error) {
  static_assert(std::is_base_of_v<Reflectable, T>, "give this asset type an AssetLoader specialisation");
  nlohmann::json json;
  if (!assets.ReadJson(path, json, error)) return nullptr;
  auto asset = std::make_shared<T>();
  ReadContext context(assets, path);
  context.objectPath = std::string(T::kAssetKind);
  ReadFields(json, *asset, context);
  // An asset may refuse values it cannot be used with, as components do
  // (a type naming a ValueProblem has a CheckValues, as Component::
  // CheckValues): a pose that puts a bone at 1e38, say.
  if constexpr (requires { typename T::ValueProblem; }) {
    std::vector<typename T::ValueProblem> problems;
    asset->CheckValues(problems);
    for (const auto& problem : problems) context.Error(problem.field, problem.reason);
  }
  if (!context.errors.empty()) {
    error = context.errors.front();
    for (size_t i = 1; i < context.errors.size(); ++i) error += "\n" + context.errors[i];
    return nullptr;
  }
  return asset;
}

}  // namespace engine
