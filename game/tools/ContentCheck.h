#pragma once

#include <filesystem>
#include <ostream>

namespace engine {
class ContentChecker;
}

namespace game {

/// The checker with every kind of content file the game knows: templates and
/// levels, the catalogue (and its limits), poses, materials, animations, the
/// main scene, the remote configuration and account files.
void AddGameContentKinds(engine::ContentChecker& checker);

/// `ragnap check`: prints each problem as `file: object path: field: reason`
/// and a summary; returns 0 when there is no error, 1 otherwise.
int CheckContent(const std::filesystem::path& contentDir, std::ostream& out);

}  // namespace game
