// Compiled with the engine's include path only (tests/CMakeLists.txt,
// layers.EngineIncludePathHoldsNoGame): the engine's header is found, the
// game's is not, which is what keeps the engine from building on the game.
#include "engine/scene/Scene.h"
#include "game/GameRuntime.h"
