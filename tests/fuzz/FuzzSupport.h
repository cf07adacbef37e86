#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"

namespace fuzz {

/// Log lines go nowhere: a fuzz run prints only libFuzzer's own lines. The
/// lines are still formatted and handed to every sink, so the code that
/// builds them is exercised.
inline void Quiet() {
  static const bool once = [] {
    engine::Log::SetConsole(false);
    return true;
  }();
  (void)once;
}

/// A private folder for one fuzz process, made once and reused by every input.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    // In memory where there is such a folder: the settings store syncs every save to the device.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    std::string pattern = (base / "ragnap-fuzz-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    if (!made) abort();
    // Gone when the process ends normally (a fork-mode run starts a process
    // per job); a crash leaves it, beside the input that caused it. Never
    // freed, so the exit handler still has it after statics are destroyed.
    static const std::filesystem::path* const kept = new std::filesystem::path(made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*kept, ignored);
    });
    return *kept;
  }();
  return folder;
}

inline void Write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
