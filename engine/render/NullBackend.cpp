/*
 * Takes the place of a GPU by recording how many UI items and GUI textures the latest call
 * carried, and by answering framebuffer reads with an error.
 */
#include "engine/render/NullBackend.h"

#include "engine/render/UiDrawList.h"

namespace engine {

void NullBackend::DrawUi(const UiDrawList& list, const glm::mat4&, glm::ivec2) { lastUiItems_ = list.items.size(); }

void NullBackend::DrawGuiTextures(const std::vector<GuiTextureDraw>& draws, glm::ivec2) {
  lastGuiTextures_ = draws.size();
}

bool NullBackend::ReadFramebuffer(glm::ivec2, std::vector<uint8_t>&, std::string& error) {
  error = "the null backend draws no pixels (run with a GL window for screenshots)";
  return false;
}

}  // namespace engine
