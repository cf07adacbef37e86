#pragma once

#include "engine/platform/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

/// A fresh folder with room for "settings.json"; the console is muted and every log line is
/// captured, so tests can read the store's warnings exactly.
class SettingsStoreTest : public ::testing::Test {
 public:
  static std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  static std::set<std::string> FolderListing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

 protected:
  SettingsStoreTest() { engine::Log::SetConsole(false); }
  ~SettingsStoreTest() override { engine::Log::SetConsole(true); }

  TempFolder dir;
  std::filesystem::path file = dir / "settings.json";
  engine::LogCapture log;
};
