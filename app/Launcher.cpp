// The desktop launcher: the few lines SDL's Android activity stands for on
// the phone. It hands the command line to the game library's SDL_main.
#include <SDL.h>

int main(int argc, char** argv) {
  SDL_SetMainReady();
  return SDL_main(argc, argv);
}
