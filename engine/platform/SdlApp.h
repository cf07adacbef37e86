#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

class Input;

struct SdlAppOptions {
  /// Window size in window pixels; portrait like the 1080 x 1920 reference.
  int width = 540;
  int height = 960;
  /// No visible window (screenshots, tests); drawing still works.
  bool hidden = false;
  bool resizable = true;
  bool vsync = true;
  /// Pause when the window loses focus or the app goes to the background.
  /// Off for screenshots and tests, where nothing ever has focus.
  bool pauseWhenInactive = true;
  /// Multisampling of the window's framebuffer (0: none). Four samples are
  /// close to free on the tiled GPUs of phones (resolved on chip) and smooth
  /// the silhouettes; where the driver has none, the window opens without.
  int msaaSamples = 4;
  std::string title = "ragnap";
};

/// The SDL window with an OpenGL ES 3.0 context, the event pump and the frame
/// pacing. One at a time; SDL's video subsystem lives as long as it does.
///
/// Input: the mouse and the first finger are the one primary pointer (window
/// pixels, origin top left); SDL's mouse events synthesised from touches are
/// ignored so a tap counts once. Escape and Android's back key are
/// Key::Escape. Pausing: on focus loss, minimising or going to the
/// background, PumpEvents waits (no frames run) until the app is back, saves
/// on the way into the background, and the first frame time after resuming
/// does not include the pause.
class SdlApp {
 public:
  /// Null with `error` set ("no display: ...", "no OpenGL ES 3.0 context: ...").
  /// A hidden window needs no display: without one it uses SDL's offscreen
  /// driver (Mesa EGL). A visible one fails then, unless SDL_VIDEODRIVER asks
  /// for the offscreen driver explicitly.
  static std::unique_ptr<SdlApp> Open(const SdlAppOptions& options, std::string& error);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  /// Feeds this frame's events to `input` (and its screen size). Blocks while
  /// paused. False once the user or the system asked to quit; the save
  /// callback has then run (once).
  bool PumpEvents(Input& input);
  /// Shows the frame just drawn (swaps the window's buffers).
  void Present();
  /// Waits so frames come no faster than `targetFrameRate` per second (0 or
  /// less: no cap), then returns the real seconds since the previous call,
  /// pauses excluded. The first call returns 0.
  float FrameSeconds(int targetFrameRate = 60);

  /// Called before going to the background and when PumpEvents sees a quit.
  /// An app that stops for its own reasons (Time::quitRequested) calls Save.
  void SetSaveCallback(std::function<void()> save) { save_ = std::move(save); }
  /// Runs the save callback now.
  void Save();
  /// Called with true when the app pauses (the background, or focus lost
  /// when the options ask) and with false when it goes on: the sound stops
  /// with the frames.
  void SetPauseCallback(std::function<void(bool paused)> pause) { pause_ = std::move(pause); }
  /// Called when the system runs short of memory (Android's onLowMemory):
  /// the app drops what it can rebuild.
  void SetLowMemoryCallback(std::function<void()> lowMemory) { lowMemory_ = std::move(lowMemory); }

  /// What the system says about the app's place on screen. PumpEvents turns
  /// SDL's window and app events into these; tests may send them directly.
  enum class Lifecycle { FocusLost, FocusGained, Minimized, Restored, WillEnterBackground, DidEnterForeground, LowMemory };
  /// The background always pauses (on Android the GL surface may be gone) and
  /// saves first; focus loss and minimising pause when the options ask.
  void Notify(Lifecycle event);

  bool Paused() const { return paused_; }
  glm::ivec2 WindowSize() const;
  /// Framebuffer pixels (differs from the window size on high-density screens).
  glm::ivec2 DrawableSize() const;
  /// The SDL video driver in use ("x11", "wayland", "offscreen", "android"...).
  std::string VideoDriver() const;

  struct Native;

 private:
  SdlApp();
  void SetPaused(bool paused);

  std::unique_ptr<Native> native_;
  std::function<void()> save_;
  std::function<void(bool)> pause_;
  std::function<void()> lowMemory_;
  bool paused_ = false;
  bool focusLost_ = false;
  bool minimized_ = false;
  bool background_ = false;
  bool pauseWhenInactive_ = true;
  bool quit_ = false;
  bool saidGoodbye_ = false;
  uint64_t lastFrameTicks_ = 0;
  bool resumed_ = false;
};

}  // namespace engine
