#include "engine/platform/FileSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

namespace engine {
namespace {

struct CloseStream {
  void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
};
using Stream = std::unique_ptr<SDL_RWops, CloseStream>;

// A folder opens as a stream on Linux and then fails every read, and a FIFO
// in a file's place would block start-up waiting for a writer: say what they
// are instead. APK assets have neither.
const char* NotAFile(const std::filesystem::path& path) {
#ifdef __ANDROID__
  (void)path;
  return nullptr;
#else
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return nullptr;  // opening it says why
  if (std::filesystem::is_directory(status)) return "a folder where a file is expected";
  if (!std::filesystem::is_regular_file(status)) return "not a regular file";
  return nullptr;
#endif
}

Stream Open(const std::filesystem::path& path, std::string& error) {
  const std::string name = path.string();
  if (name.empty() || name.find('\0') != std::string::npos) {
    error = "'" + name + "': not a file name";
    return nullptr;
  }
  if (const char* what = NotAFile(path)) {
    error = name + ": cannot be read: " + what;
    return nullptr;
  }
  Stream stream(SDL_RWFromFile(name.c_str(), "rb"));
  if (!stream) error = name + ": cannot be read: " + SDL_GetError();
  return stream;
}

template <class Buffer>
[[nodiscard]] bool ReadAll(const std::filesystem::path& path, Buffer& out, std::string& error, uint64_t maxBytes) {
  out.clear();
  Stream stream = Open(path, error);
  if (!stream) return false;
  const auto tooBig = [&](uint64_t size, bool atLeast) {
    out.clear();
    out.shrink_to_fit();
    error = path.string() + ": too big: " + (atLeast ? "more than " : "") + FileSystem::SizeText(size) +
            ", over the limit of " + FileSystem::SizeText(maxBytes);
    return false;
  };
  // The size is a hint (a stream may not know it); read until the end either way.
  const Sint64 size = SDL_RWsize(stream.get());
  if (size > 0 && static_cast<uint64_t>(size) > maxBytes) return tooBig(static_cast<uint64_t>(size), false);
  if (size > 0) out.reserve(static_cast<size_t>(size));
  char chunk[64 * 1024];
  for (;;) {
    const size_t got = SDL_RWread(stream.get(), chunk, 1, sizeof chunk);
    if (got == 0) break;
    if (got > maxBytes - std::min<uint64_t>(maxBytes, out.size())) return tooBig(maxBytes, true);
    out.insert(out.end(), chunk, chunk + got);
  }
  // SDL reports a failed read as 0 bytes like the end; a known size says which.
  if (size > 0 && static_cast<Sint64>(out.size()) < size) {
    error = path.string() + ": cannot be read: " + SDL_GetError();
    out.clear();
    return false;
  }
  return true;
}

}  // namespace

bool FileSystem::ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error,
                           uint64_t maxBytes) {
  return ReadAll(path, out, error, maxBytes);
}

bool FileSystem::ReadText(const std::filesystem::path& path, std::string& out, std::string& error, uint64_t maxBytes) {
  return ReadAll(path, out, error, maxBytes);
}

std::string FileSystem::SizeText(uint64_t bytes) {
  const auto whole = [](uint64_t n, uint64_t unit) { return n % unit == 0; };
  if (bytes >= (uint64_t{1} << 20) && whole(bytes, uint64_t{1} << 20)) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (uint64_t{1} << 20)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
  }
  if (bytes >= 1024 && whole(bytes, 1024)) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

bool FileSystem::CanRead(const std::filesystem::path& path) {
  std::string ignored;
  return Open(path, ignored) != nullptr;
}

bool FileSystem::WriteReplacing(const std::filesystem::path& path, const void* bytes, size_t size,
                                std::string& error) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  Stream stream(SDL_RWFromFile(temporary.string().c_str(), "wb"));
  if (!stream) {
    error = temporary.string() + ": cannot be written: " + SDL_GetError();
    return false;
  }
  const bool written = size == 0 || SDL_RWwrite(stream.get(), bytes, 1, size) == size;
  // Closing flushes SDL's buffer: a failure there is a failed write too.
  const bool closed = SDL_RWclose(stream.release()) == 0;
  if (!written || !closed) {
    error = temporary.string() + ": cannot be written: " + SDL_GetError();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    error = path.string() + ": cannot be replaced: " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace engine
