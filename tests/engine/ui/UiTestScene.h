#pragma once

#include <gtest/gtest.h>

#include "engine/frame/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

/// A scene with a UI system drawing into `list`, a screen-space canvas at the
/// reference resolution (window 1080 x 1920 unless a test changes it), and
/// helpers to place rectangles.
struct UiTestScene {
  Scene scene;
  UiDrawList list;
  UiSystem ui{scene, &list};
  FrameLoop loop{scene};
  SceneObject& canvasObject = scene.CreateObject("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();

  /// A child with a UiRect of `size` whose top-left corner sits at `topLeft`
  /// of its parent (anchors and pivot at the parent's top left).
  SceneObject& Rect(const std::string& name, glm::vec2 topLeft, glm::vec2 size, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, &(parent ? *parent : canvasObject).GetTransform());
    UiRect& r = o.AddComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = topLeft;
    r.sizeDelta = size;
    return o;
  }
  void Frame(float seconds = 0.02f) { loop.RunFrame(seconds); }
  /// A press at a window pixel, seen by the next frame.
  void PressAt(glm::vec2 windowPoint) {
    scene.GetInput().Press(windowPoint);
    scene.GetInput().Release(windowPoint);
  }
};

}  // namespace engine::test
