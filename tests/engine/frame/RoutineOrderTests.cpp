/*
 * Checks where in a frame routines resume and delayed calls fire, and what stops them. A table of
 * cases sets up a Probe on a fresh scene, runs some frames and compares the log, in which each
 * entry carries the frame number it was made in. The small coroutines write to that log through
 * their host, between waits for the next frame, the end of a frame, a physics step or a number of
 * seconds. Separate tests then cover the counts of running routines and pending calls, destruction
 * of the host and starting on an inactive object.
 */
#include "engine/frame/FrameLoop.h"
#include "engine/frame/Routine.h"
#include "engine/platform/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::EndOfFrame;
using engine::FrameLoop;
using engine::NextFixedStep;
using engine::NextFrame;
using engine::Routine;
using engine::Scene;
using engine::SceneObject;
using engine::WaitSeconds;
using Strings = std::vector<std::string>;

// Probes and StepNotes write to this one list, so the order between hooks, physics steps and
// routines can be compared directly. It lasts across tests and must be cleared before use.
Strings& Log() {
  static Strings log;
  return log;
}

/// Notes "frame:what"; frame 0 is before the first frame.
class Probe : public engine::Behaviour {
  RAGNAP_COMPONENT(Probe)

 public:
  /// Called in Update with the frame number.
  std::function<void(Probe&, long)> onUpdate;
  // Turned off where only the notes of routines and calls matter, so that expected lists stay
  // short.
  bool noteHooks = true;

  void Note(const std::string& what) {
    Log().push_back(std::to_string(GetScene().GetTime().frameCount) + ":" + what);
  }
  void Update() override {
    if (noteHooks) Note("Update");
    // Runs after the Update note, so a routine started from here makes its first notes between
    // Update and Late.
    if (onUpdate) onUpdate(*this, static_cast<long>(GetScene().GetTime().frameCount));
  }
  void LateUpdate() override {
    if (noteHooks) Note("Late");
  }
  void OnGui() override {
    if (noteHooks) Note("Gui");
  }
  void Ring() { Note("ring"); }
  void Chime() { Note("chime"); }
  // Used as a delayed call itself, to cancel others that are due in the same frame.
  void CancelAll() {
    Note("cancel");
    CancelCalls();
  }
  // Asks for itself again until the third run: repeats goes to 1 and 2, each time with a new call,
  // then to 3, where it stops.
  void Repeat() {
    Note("repeat");
    if (++repeats < 3) CallLater(0.1f, &Probe::Repeat);
  }
  int repeats = 0;
};

/// Records each fixed step and each render, to place routines between them.
class StepNotes : public engine::SceneSystem {
 public:
  // Keeps a reference to the scene for its frame count, so the scene must outlive this system.
  explicit StepNotes(Scene& s) : scene(s) {}
  void FixedStep(float) override { Note("step"); }
  void Render() override { Note("render"); }
  void Note(const std::string& what) {
    if (enabled) Log().push_back(std::to_string(scene.GetTime().frameCount) + ":" + what);
  }
  Scene& scene;
  bool enabled = false;
};

// The name is taken by value because the coroutine keeps its own copy across waits; a reference to
// the caller's temporary string would dangle after the first one. The host is a plain pointer and
// must live as long as the routine may resume.
Routine NextFrameTwice(Probe* p, std::string name) {
  p->Note(name + "0");
  co_await NextFrame{};
  p->Note(name + "1");
  co_await NextFrame{};
  p->Note(name + "2");
}

Routine EndOfFrameTwice(Probe* p, std::string name) {
  p->Note(name + "0");
  co_await EndOfFrame{};
  p->Note(name + "1");
  co_await EndOfFrame{};
  p->Note(name + "2");
}

Routine Seconds(Probe* p, float seconds) {
  p->Note("wait");
  co_await WaitSeconds{seconds};
  p->Note("woke");
}

// Waits before each note, so fixed0 marks the first step after the start, not the start itself.
Routine FixedSteps(Probe* p, int count) {
  for (int i = 0; i < count; ++i) {
    co_await NextFixedStep{};
    p->Note("fixed" + std::to_string(i));
  }
}

Routine StopsAllFromInside(Probe* p) {
  p->Note("a");
  co_await NextFrame{};
  p->Note("b");
  // Stopping everything includes this routine, but code already running cannot be interrupted: it
  // goes on to the next co_await and is not resumed from there.
  p->StopAllRoutines();
  p->Note("c");  // the pass goes on to its next wait
  co_await NextFrame{};
  p->Note("never");
}

// Stops everything on its host, then starts fresh routines in the same pass
// (a door controller that reopens both doors from inside a closing routine).
Routine StopsAndRestarts(Probe* p) {
  p->Note("a");
  co_await EndOfFrame{};
  p->StopAllRoutines();
  // Started after the stop, so it is not affected by it. Its first pass runs inside StartRoutine,
  // which puts new0 ahead of b.
  p->StartRoutine(NextFrameTwice(p, "new"));
  p->Note("b");
  co_await NextFrame{};
  p->Note("never");
}

// From inside an end-of-frame resume, a new end-of-frame wait is for the next frame.
Routine EndOfFrameStartsEndOfFrame(Probe* p) {
  co_await EndOfFrame{};
  p->Note("outer");
  p->StartRoutine(EndOfFrameTwice(p, "inner"));
}

// Has no end of its own; it goes on until its host's routines are stopped, or the host is
// deactivated or destroyed.
Routine Ticks(Probe* p, std::string name) {
  for (;;) {
    p->Note(name);
    co_await NextFrame{};
  }
}

Routine StartsAnother(Probe* p) {
  p->Note("outer0");
  // The inner routine runs up to its first wait before this call returns, so inner0 falls between
  // outer0 and outer1.
  p->StartRoutine(NextFrameTwice(p, "inner"));
  p->Note("outer1");
  co_await NextFrame{};
  p->Note("outer2");
}

// One scenario: what to arrange, how many frames of what length to run, and the exact log that
// must result.
struct OrderCase {
  const char* name;
  float frameTime;
  int frames;
  /// Sets up the probe before frame 1 (frame 0 in the notes).
  std::function<void(Scene&, Probe&)> setup;
  Strings expected;
  // When true, the hooks' notes and the step and render notes are both recorded.
  bool noteHooks = false;
};

// Built once on first use. The setups are shared, so they should capture nothing that belongs to
// one run; the lambdas they install may capture that run's scene.
const std::vector<OrderCase>& OrderCases() {
  static const std::vector<OrderCase> cases = {
      {"first pass runs at once",
       0.02f, 0,
       [](Scene&, Probe& p) {
         p.Note("before");
         p.StartRoutine(NextFrameTwice(&p, "r"));
         p.Note("after");
       },
       {"0:before", "0:r0", "0:after"}},
      {"next frame resumes after Update, end of frame after render",
       0.02f, 3,
       [](Scene&, Probe& p) {
         p.onUpdate = [](Probe& self, long frame) {
           if (frame != 1) return;
           self.StartRoutine(NextFrameTwice(&self, "n"));
           self.StartRoutine(EndOfFrameTwice(&self, "e"));
         };
       },
       {"1:step", "1:Update", "1:n0", "1:e0", "1:Late", "1:render", "1:Gui", "1:e1",
        "2:step", "2:Update", "2:n1", "2:Late", "2:render", "2:Gui", "2:e2",
        "3:step", "3:Update", "3:n2", "3:Late", "3:render", "3:Gui"},
       true},
      {"a routine started by a routine runs its first pass inside the starter's",
       0.02f, 2,
       [](Scene&, Probe& p) { p.StartRoutine(StartsAnother(&p)); },
       {"0:outer0", "0:inner0", "0:outer1", "1:inner1", "1:outer2", "2:inner2"}},
      {"seconds are game time: 0.25 s at 0.1 s frames wakes at 0.4",
       0.1f, 6,
       [](Scene&, Probe& p) {
         // Frame 1 is at 0.1 s, so the wait is over at 0.35 s. Frame 3 is at 0.3 s, too early, and
         // frame 4 at 0.4 s is the first to reach it.
         p.onUpdate = [](Probe& self, long frame) {
           if (frame == 1) self.StartRoutine(Seconds(&self, 0.25f));
         };
       },
       {"1:wait", "4:woke"}},
      {"seconds that are whole frames take exactly those frames",
       0.02f, 8,
       [](Scene&, Probe& p) {
         // Begun at 0.02 s, the wait ends at 0.12 s, exactly frame 6. Rounding in the summed time
         // must not push it to frame 7.
         p.onUpdate = [](Probe& self, long frame) {
           if (frame == 1) self.StartRoutine(Seconds(&self, 0.1f));
         };
       },
       {"1:wait", "6:woke"}},
      {"zero seconds still waits for the next frame",
       0.02f, 3,
       [](Scene&, Probe& p) {
         p.onUpdate = [](Probe& self, long frame) {
           if (frame == 1) self.StartRoutine(Seconds(&self, 0.0f));
         };
       },
       {"1:wait", "2:woke"}},
      {"next fixed step resumes after each physics step",
       0.05f, 3,
       [](Scene&, Probe& p) {
         // Update comes after the physics steps of its frame, so a routine started in frame 1 has
         // missed both of that frame's steps and first resumes in frame 2.
         p.onUpdate = [](Probe& self, long frame) {
           if (frame == 1) self.StartRoutine(FixedSteps(&self, 4));
         };
       },
       // 0.05 s frames: 2 steps, then 3 (0.01 carried), then 2.
       {"1:step", "1:step", "1:render", "2:step", "2:fixed0", "2:step", "2:fixed1", "2:step", "2:fixed2",
        "2:render", "3:step", "3:fixed3", "3:step", "3:render"}},
      {"stop-all from inside finishes the pass and never resumes",
       0.02f, 4,
       [](Scene&, Probe& p) {
         p.StartRoutine(StopsAllFromInside(&p));
         p.StartRoutine(Ticks(&p, "tick"));
       },
       // The other routine of the same host was waiting: it never resumes either.
       {"0:a", "0:tick", "1:b", "1:c"}},
      {"routines started after a stop-all in the same pass run on",
       0.02f, 3,
       [](Scene&, Probe& p) {
         // Next-frame waits resume before the end of the frame, so tick is noted once more in
         // frame 1 before the stop ends it.
         p.StartRoutine(StopsAndRestarts(&p));
         p.StartRoutine(Ticks(&p, "tick"));
       },
       {"0:a", "0:tick", "1:tick", "1:new0", "1:b", "2:new1", "3:new2"}},
      {"an end-of-frame wait begun at the end of a frame is for the next one",
       0.02f, 3,
       [](Scene&, Probe& p) { p.StartRoutine(EndOfFrameStartsEndOfFrame(&p)); },
       {"1:outer", "1:inner0", "2:inner1", "3:inner2"}},
      {"a destroyed host's routines end with the frame",
       0.02f, 4,
       [](Scene& scene, Probe& p) {
         p.StartRoutine(Ticks(&p, "tick"));
         // The destruction asked for in Update is carried out at the end of the frame, after
         // waiting routines have resumed, which is why frame 2 still ticks.
         p.onUpdate = [&scene](Probe& self, long frame) {
           if (frame == 2) scene.Destroy(self.GetSceneObject());
         };
       },
       // Still answering in frame 2, gone from frame 3.
       {"0:tick", "1:tick", "2:tick"}},
      {"deactivation ends routines, reactivation does not bring them back",
       0.02f, 4,
       [](Scene&, Probe& p) {
         p.StartRoutine(Ticks(&p, "tick"));
         // Update runs before waiting routines resume, so deactivating here already prevents the
         // tick of frame 2.
         p.onUpdate = [](Probe& self, long frame) {
           if (frame == 2) self.GetSceneObject().SetActive(false);
         };
         p.GetSceneObject().SetActive(true);
       },
       {"0:tick", "1:tick"}},
      {"a delayed call fires once, in the first frame its time has come",
       0.1f, 7,
       [](Scene&, Probe& p) {
         // Delays count from the moment of asking. Ring is asked for at 0.1 s and due at 0.35 s,
         // so it fires in frame 4; Chime is asked for later, at 0.2 s, but is due at 0.3 s, in
         // frame 3.
         p.onUpdate = [](Probe& self, long frame) {
           if (frame == 1) self.CallLater(0.25f, &Probe::Ring);
           if (frame == 2) self.CallLater(0.1f, &Probe::Chime);
         };
       },
       {"3:chime", "4:ring"}},
      {"cancel-all cancels every pending call",
       0.1f, 6,
       [](Scene&, Probe& p) {
         p.CallLater(0.2f, &Probe::Ring);
         p.CallLater(0.3f, &Probe::Chime);
         // The first Chime and the one asked for in frame 2 both fall due at 0.3 s. A single chime
         // in frame 3 shows that the first was cancelled and that cancelling does not block later
         // calls.
         p.onUpdate = [](Probe& self, long frame) {
           if (frame == 1) self.CancelCalls();
           if (frame == 2) self.CallLater(0.1f, &Probe::Chime);
         };
       },
       {"3:chime"}},
      {"a call cancelled by an earlier call of the same frame does not fire",
       0.1f, 3,
       [](Scene&, Probe& p) {
         // Both calls are due at 0.1 s. With equal times the one asked for first runs first, and
         // it removes Ring although Ring is already due.
         p.CallLater(0.1f, &Probe::CancelAll);
         p.CallLater(0.1f, &Probe::Ring);
       },
       {"1:cancel"}},
      {"due calls run earliest first, whatever order they were asked in",
       0.5f, 1,
       [](Scene&, Probe& p) {
         // Both fall due within the single frame, even though the loop caps its 0.5 s at a third
         // of a second. Asking for the later one first shows that due time decides the order.
         p.CallLater(0.3f, &Probe::Ring);
         p.CallLater(0.2f, &Probe::Chime);
       },
       {"1:chime", "1:ring"}},
      {"a call asking for itself again waits for a later frame",
       0.1f, 5,
       [](Scene&, Probe& p) { p.CallLater(0.0f, &Probe::Repeat); },
       {"1:repeat", "2:repeat", "3:repeat"}},
      {"delayed calls fire while disabled or inactive; only destruction cancels them",
       0.1f, 4,
       [](Scene& scene, Probe& p) {
         p.CallLater(0.1f, &Probe::Ring);
         p.CallLater(0.2f, &Probe::Chime);
         p.CallLater(0.3f, &Probe::Ring);
         // Set before the first frame, so both calls that fire do so on a disabled component of an
         // inactive object.
         p.SetEnabled(false);
         p.GetSceneObject().SetActive(false);
         // Destroyed in frame 2 (after the chime): the 0.3 s ring never comes.
         SceneObject& timer = scene.CreateObject("Timer");
         // A second probe does the destroying, because the disabled one no longer gets Update.
         auto& t = timer.AddComponent<Probe>();
         t.noteHooks = false;
         t.onUpdate = [&scene, &p](Probe&, long frame) {
           if (frame == 2) scene.Destroy(p.GetSceneObject());
         };
       },
       {"1:ring", "2:chime"}},
      {"a delayed call of zero seconds waits for the next frame",
       0.02f, 2,
       [](Scene&, Probe& p) {
         // Asked for in Update, a call with no delay still skips the current frame. The repeat
         // case asks before frame 1 and so fires in frame 1.
         p.onUpdate = [](Probe& self, long frame) {
           if (frame == 1) self.CallLater(0.0f, &Probe::Ring);
         };
       },
       {"2:ring"}},
  };
  return cases;
}

// Runs each case on its own scene and compares the whole log, so an extra or misplaced note fails
// as surely as a lacking one.
TEST(RoutineOrder, ResumesInTheDocumentedPlaces) {
  for (const OrderCase& c : OrderCases()) {
    SCOPED_TRACE(c.name);
    Log().clear();
    Scene scene;
    StepNotes steps(scene);
    scene.AddSystem(steps);
    FrameLoop loop(scene);
    SceneObject& object = scene.CreateObject("Probe");
    Probe& probe = object.AddComponent<Probe>();
    probe.noteHooks = c.noteHooks;
    // Step and render notes are also switched on by the word "fixed" in the case name. Renaming a
    // case can therefore change what is logged and break its expected list.
    steps.enabled = c.noteHooks || std::string(c.name).find("fixed") != std::string::npos;
    // Runs before any frame, so whatever is noted during setup carries frame number 0.
    c.setup(scene, probe);
    for (int i = 0; i < c.frames; ++i) loop.RunFrame(c.frameTime);
    EXPECT_EQ(Log(), c.expected);
    // Empties the scene while steps is still alive. Locals are destroyed in reverse order, so by
    // the time the scene's own destructor runs, the registered system is already gone.
    scene.Clear();
  }
}

// Destroys a host that has two waiting routines and one pending call, then keeps the loop running
// to show that none of them acts again.
TEST(RoutineOrder, DestroyedHostsRoutineFramesAreFreed) {
  Scene scene;
  FrameLoop loop(scene);
  SceneObject& object = scene.CreateObject("Probe");
  Probe& probe = object.AddComponent<Probe>();
  probe.noteHooks = false;
  probe.StartRoutine(Ticks(&probe, "a"));
  probe.StartRoutine(Ticks(&probe, "b"));
  EXPECT_EQ(probe.RunningRoutines(), 2);
  // Due at 1 s. The 61 frames below cover 1.22 s, so a call that survived its host would show up
  // in the log.
  probe.CallLater(1.0f, &Probe::Ring);
  EXPECT_EQ(probe.PendingCalls(), 1);
  scene.Destroy(object);
  // The destruction is carried out at the end of this frame, so probe and object must not be used
  // after it. Both routines still tick once here, hence the clearing that follows.
  loop.RunFrame(0.02f);
  // Under the sanitizers, a frame left behind or freed twice shows here.
  Log().clear();
  for (int i = 0; i < 60; ++i) loop.RunFrame(0.02f);
  EXPECT_TRUE(Log().empty());
}

// Starting a routine on an inactive object must be refused with a log message and leave nothing
// running.
TEST(RoutineOrder, InactiveHostDoesNotStartRoutines) {
  Scene scene;
  SceneObject& object = scene.CreateObject("Probe");
  Probe& probe = object.AddComponent<Probe>();
  object.SetActive(false);
  Log().clear();
  engine::LogCapture capture;
  // The console setting is static and outlasts this test, so it is turned off only around the
  // expected message and then back on.
  engine::Log::SetConsole(false);
  probe.StartRoutine(Ticks(&probe, "tick"));
  engine::Log::SetConsole(true);
  // Ticks makes a note in its first pass, so an empty log shows that not even that pass ran.
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(capture.Contains("routine not started: object \"Probe\" is inactive"));
  EXPECT_EQ(probe.RunningRoutines(), 0);
}

TEST(RoutineOrder, FinishedRoutinesLeaveTheHost) {
  Scene scene;
  FrameLoop loop(scene);
  Probe& probe = scene.CreateObject("Probe").AddComponent<Probe>();
  probe.noteHooks = false;
  probe.StartRoutine(NextFrameTwice(&probe, "r"));
  // The first pass has already run to its first wait, and a waiting routine counts as running.
  EXPECT_EQ(probe.RunningRoutines(), 1);
  loop.RunFrame(0.02f);
  EXPECT_EQ(probe.RunningRoutines(), 1);
  loop.RunFrame(0.02f);
  // The second resume runs past the last note and off the end of the coroutine, and the host drops
  // it within that same frame.
  EXPECT_EQ(probe.RunningRoutines(), 0);
}

}  // namespace
