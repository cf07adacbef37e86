#pragma once

namespace engine {

class Component;
class SceneObject;

/// A runtime subsystem attached to a scene (physics, rendering, UI). The frame
/// loop calls it at fixed places; see FrameLoop.h for the order.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// Once per fixed step, before the step's routines resume.
  virtual void FixedStep(float /*seconds*/) {}
  /// After LateUpdate: draw the scene. OnGui runs after every system's Render.
  virtual void Render() {}
  /// After OnGui: show the frame.
  virtual void Present() {}
  /// A component was attached to an object (before its Awake). Systems that
  /// serve a kind of component keep their own list from this and
  /// OnComponentDestroyed instead of scanning the scene every frame.
  virtual void OnComponentAdded(Component& /*component*/) {}
  /// A component is about to be deleted (end of frame); drop every pointer to it.
  virtual void OnComponentDestroyed(Component& /*component*/) {}
  /// An object moved under another parent.
  virtual void OnParentChanged(SceneObject& /*object*/) {}
};

}  // namespace engine
