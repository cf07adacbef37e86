#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Assets.h"

namespace engine {

/// An RGBA8 image from a PNG in content (sprites, icons, textures). The GPU
/// copy is made by the backend on first use; `gpuHandle` is its business.
struct Texture {
  static constexpr std::string_view kAssetKind = "Texture";
  int width = 0;
  int height = 0;
  /// width * height * 4 bytes, rows from the top.
  std::vector<uint8_t> pixels;
  /// The backend's handle (0: not uploaded yet).
  mutable uint32_t gpuHandle = 0;
};

template <>
struct AssetLoader<Texture> {
  static std::shared_ptr<Texture> Load(Assets& assets, const std::string& path, std::string& error);
};

}  // namespace engine
