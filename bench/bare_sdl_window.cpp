// The least an SDL2 program does to show a window: the yardstick for the start-up benchmark
// (bench/startup.sh). Opens a 300 x 80 window, fills it, prints "painted NANOSECONDS"
// (CLOCK_REALTIME) once it is shown, and waits until it is closed or told to quit.
#include <SDL.h>

#include <cstdio>
#include <ctime>

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Bare SDL window", 40, 40, 300, 80, SDL_WINDOW_BORDERLESS);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    std::fprintf(stderr, "bare_sdl_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xC0, 0xC0, 0xC0));
  SDL_UpdateWindowSurface(window);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("painted %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      break;
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
