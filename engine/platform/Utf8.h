#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` with every byte that is not part of a well-formed UTF-8 sequence
/// (a stray 0xFF, a truncated sequence, an overlong form, a surrogate)
/// replaced by U+FFFD. Outside input (a damaged settings file, a content file
/// saved in Latin-1) ends up quoted in log lines; JSON writers refuse such
/// bytes, so text bound for one goes through this first.
std::string ValidUtf8(std::string_view text);

/// Whether `text` is well-formed UTF-8 already.
bool IsValidUtf8(std::string_view text);

}  // namespace engine
