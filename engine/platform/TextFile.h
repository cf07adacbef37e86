#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Reads the whole of a small outside file (remote configuration, account
/// identifiers, a script) into `text`. False with `error` set to the reason
/// ("cannot be read: a folder where a file is expected", "cannot be read:
/// Permission denied") for anything but a readable regular file; never throws, so a
/// folder or a device where a file is expected cannot abort start-up.
bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string& error);

}  // namespace engine
