#include "engine/render/Texture.h"

#include <cstring>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO  // content is read through Assets; stb never opens files itself
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace engine {

std::shared_ptr<Texture> AssetLoader<Texture>::Load(Assets& assets, const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!assets.ReadBytes(path, bytes, error)) return nullptr;
  if (bytes.empty()) {
    error = path + ": empty or unreadable image";
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  // The header says how big the decoded image would be: refuse a huge one
  // before decoding allocates it (10000 x 10000 is 400 MB of pixels).
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels)) {
    error = path + ": not a readable image: " + stbi_failure_reason();
    return nullptr;
  }
  const int side = assets.Limits().imageSide;
  if (width > side || height > side) {
    error = path + ": too big for a content image: " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, over the limit of " + std::to_string(side) + " a side";
    return nullptr;
  }
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) {
    error = path + ": not a readable image: " + stbi_failure_reason();
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = width;
  texture->height = height;
  texture->pixels.resize(static_cast<size_t>(width) * height * 4);
  std::memcpy(texture->pixels.data(), decoded, texture->pixels.size());
  stbi_image_free(decoded);
  return texture;
}

}  // namespace engine
