/*
 * Builds an ordered list of candidate content folders, then picks the first in which a marker file
 * can really be opened, so list order is priority.
 */
#include "engine/platform/ContentFolder.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/FileSystem.h"

namespace engine {

std::vector<std::filesystem::path> ContentFolder::DefaultPlaces(const std::filesystem::path& fromBinary,
                                                                const std::filesystem::path& installed) {
  std::vector<std::filesystem::path> places;
#ifdef __ANDROID__
  (void)fromBinary;
  (void)installed;
  places.emplace_back();
#else
  const auto add = [&](const std::filesystem::path& place) {
    // An empty place joined with the marker would be looked up in the working directory.
    if (place.empty()) return;
    // Compares by text alone, without resolving symlinks: "/opt/g/bin/../share/g" becomes
    // "/opt/g/share/g" and matches an install folder spelled that way.
    const std::filesystem::path normal = place.lexically_normal();
    if (std::find(places.begin(), places.end(), normal) == places.end()) places.push_back(normal);
  };
  // SDL may return null, leaving only the installed folder; otherwise the string is ours to free
  // once copied.
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path binaryDir(base);
    SDL_free(base);
    add(binaryDir / "content");
    if (!fromBinary.empty()) add(binaryDir / fromBinary);
  }
  add(installed);
#endif
  return places;
}

std::optional<std::filesystem::path> ContentFolder::Find(const std::vector<std::filesystem::path>& places, std::string_view marker,
                                          std::string& error) {
  for (const std::filesystem::path& place : places) {
    // `error` stays untouched on success.
    if (FileSystem::CanRead(place / marker)) return place;
  }
  error = "no content found: looked for " + std::string(marker) + " in ";
  if (places.empty()) error += "no place at all";
  for (size_t i = 0; i < places.size(); ++i) {
    if (i > 0) error += ", ";
    error += places[i].empty() ? std::string("the app's assets") : places[i].string();
  }
  return std::nullopt;
}

}  // namespace engine
