#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

/// The words that start one of the build's own programs as a child process.
/// A cross build's tests run under an emulator (RAGNAP_TEST_EMULATOR, its
/// words joined by '|', empty on a native build), and so must the programs
/// they start: nothing starts a foreign binary by itself.
inline std::vector<std::string> EmulatedCommand(const std::string& binary) {
  std::vector<std::string> words;
  for (std::string_view rest = RAGNAP_TEST_EMULATOR; !rest.empty();) {
    const size_t bar = std::min(rest.find('|'), rest.size());
    words.emplace_back(rest.substr(0, bar));
    rest.remove_prefix(std::min(bar + 1, rest.size()));
  }
  words.push_back(binary);
  return words;
}
