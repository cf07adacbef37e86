#include "engine/platform/SdlApp.h"

#include <algorithm>

#include <SDL.h>

#include <string>

#include "engine/platform/Input.h"

namespace engine {

struct SdlApp::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_FingerID primaryFinger = 0;
  bool fingerDown = false;
};

SdlApp::SdlApp() : native_(std::make_unique<Native>()) {}

SdlApp::~SdlApp() {
  if (native_->context) SDL_GL_DeleteContext(native_->context);
  if (native_->window) SDL_DestroyWindow(native_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

std::unique_ptr<SdlApp> SdlApp::Open(const SdlAppOptions& options, std::string& error) {
  // Touches arrive as finger events; the mouse is never turned into touches.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Android's back key arrives as a key press instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#if defined(__linux__) && !defined(__ANDROID__)
  // With no Wayland session, SDL's Wayland probe prints its own complaint to
  // stderr; skip it so a missing display is reported in one line (ours).
  if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY")) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // With no display SDL quietly falls back to its offscreen driver: right for
  // screenshots (hidden), wrong for a player who would see nothing at all.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool asked = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!options.hidden && !asked && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    error = "no display: no X11 or Wayland display to open a window on (set DISPLAY, or use xvfb-run)";
    return nullptr;
  }
  std::unique_ptr<SdlApp> app(new SdlApp());
  app->pauseWhenInactive_ = options.pauseWhenInactive;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // Multisampling as asked; where the driver has no such framebuffer, open without it.
  for (const int samples : {std::max(options.msaaSamples, 0), 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    app->native_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            options.width, options.height, flags);
    if (!app->native_->window) continue;
    app->native_->context = SDL_GL_CreateContext(app->native_->window);
    if (app->native_->context) break;
    SDL_DestroyWindow(app->native_->window);
    app->native_->window = nullptr;
  }
  if (!app->native_->window) {
    error = std::string("no display: cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  if (!app->native_->context) {
    error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(app->native_->window, app->native_->context);
  // Vsync is a wish: some drivers (the offscreen one) refuse it, and the
  // frame cap in FrameSeconds still paces the loop.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return app;
}

glm::ivec2 SdlApp::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(native_->window, &w, &h);
  return {w, h};
}

glm::ivec2 SdlApp::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(native_->window, &w, &h);
  return {w, h};
}

std::string SdlApp::VideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

void SdlApp::Save() {
  if (save_) save_();
}

void SdlApp::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (pause_) pause_(paused);
  // The time spent paused is not game time: the next frame is measured from now.
  if (!paused && lastFrameTicks_ != 0) lastFrameTicks_ = SDL_GetPerformanceCounter();
}

void SdlApp::Notify(Lifecycle event) {
  switch (event) {
    case Lifecycle::FocusLost: focusLost_ = true; break;
    case Lifecycle::FocusGained: focusLost_ = false; break;
    case Lifecycle::Minimized: minimized_ = true; break;
    case Lifecycle::Restored: minimized_ = false; break;
    case Lifecycle::WillEnterBackground:
      // Android may end a backgrounded app without another word: save now.
      Save();
      background_ = true;
      break;
    case Lifecycle::DidEnterForeground: background_ = false; break;
    case Lifecycle::LowMemory:
      if (lowMemory_) lowMemory_();
      break;
  }
  SetPaused(background_ || (pauseWhenInactive_ && (focusLost_ || minimized_)));
}

bool SdlApp::PumpEvents(Input& input) {
  Native& n = *native_;
  const auto toWindow = [&](float nx, float ny) {
    const glm::ivec2 size = WindowSize();
    return glm::vec2(nx * static_cast<float>(size.x), ny * static_cast<float>(size.y));
  };
  const auto handle = [&](const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        Notify(Lifecycle::WillEnterBackground);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        Notify(Lifecycle::DidEnterForeground);
        break;
      case SDL_APP_LOWMEMORY:
        Notify(Lifecycle::LowMemory);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST: Notify(Lifecycle::FocusLost); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: Notify(Lifecycle::FocusGained); break;
          case SDL_WINDOWEVENT_MINIMIZED: Notify(Lifecycle::Minimized); break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED: Notify(Lifecycle::Restored); break;
          default: break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          input.Press({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          input.Release({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !n.fingerDown) {
          input.Move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        }
        break;
      case SDL_FINGERDOWN:
        // The first finger down is the pointer until it lifts; others are ignored.
        if (!n.fingerDown) {
          n.fingerDown = true;
          n.primaryFinger = e.tfinger.fingerId;
          input.Press(toWindow(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (n.fingerDown && e.tfinger.fingerId == n.primaryFinger) input.Move(toWindow(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (n.fingerDown && e.tfinger.fingerId == n.primaryFinger) {
          n.fingerDown = false;
          input.Release(toWindow(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE) input.PressKey(Key::Escape);
        if (e.key.keysym.sym == SDLK_AC_BACK) {
          input.PressKey(Key::Escape);
          input.PressKey(Key::Back);
        }
        if (e.key.keysym.sym == SDLK_SPACE) input.PressKey(Key::Space);
        if (e.key.keysym.sym == SDLK_RETURN) input.PressKey(Key::Enter);
        break;
      default:
        break;
    }
  };

  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event);
  // Paused: no frames and no game time until the app is back (or quits).
  while (paused_ && !quit_) {
    if (SDL_WaitEventTimeout(&event, 250)) handle(event);
  }
  const glm::ivec2 size = WindowSize();
  input.SetScreenSize(glm::vec2(size));
  if (quit_ && !saidGoodbye_) {
    saidGoodbye_ = true;
    Save();
  }
  return !quit_;
}

void SdlApp::Present() { SDL_GL_SwapWindow(native_->window); }

float SdlApp::FrameSeconds(int targetFrameRate) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 now = SDL_GetPerformanceCounter();
  if (lastFrameTicks_ == 0) {
    lastFrameTicks_ = now;
    return 0.0f;
  }
  if (targetFrameRate > 0) {
    const Uint64 frameTicks = frequency / static_cast<Uint64>(targetFrameRate);
    const Uint64 due = lastFrameTicks_ + frameTicks;
    // Sleep most of the wait, then spin the last millisecond for an even pace.
    while (now < due) {
      const Uint64 leftMs = (due - now) * 1000 / frequency;
      if (leftMs > 1) SDL_Delay(static_cast<Uint32>(leftMs - 1));
      now = SDL_GetPerformanceCounter();
    }
  }
  const float seconds = static_cast<float>(static_cast<double>(now - lastFrameTicks_) / static_cast<double>(frequency));
  lastFrameTicks_ = now;
  return seconds;
}

}  // namespace engine
