/*
 * Wires a scene, renderer, camera and frame loop together so that a test can add objects, call
 * Frame() and inspect the backend's record.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/frame/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

/// A scene with a null-backend renderer and a main camera at (0, 1, -5)
/// looking along +Z, on a 1080 x 1920 screen.
struct RenderTestScene {
  RenderTestScene() {
    scene.GetInput().SetScreenSize({1080.0f, 1920.0f});
    auto owned = std::make_unique<engine::NullBackend>();
    // Kept before the move below empties owned; it does not own the backend.
    backend = owned.get();
    renderer = std::make_unique<engine::Renderer>(scene, std::move(owned));
    engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 1.0f, -5.0f});
    camera = &cameraObject.AddComponent<engine::Camera>();
  }
  // Runs before members are destroyed, so components go while the renderer, destroyed ahead of the
  // scene, still exists.
  ~RenderTestScene() { scene.Clear(); }

  void Frame() { loop.RunFrame(1.0f / 60.0f); }

  engine::Scene scene;
  engine::NullBackend* backend = nullptr;
  std::unique_ptr<engine::Renderer> renderer;
  engine::Camera* camera = nullptr;
  engine::FrameLoop loop{scene};
};
