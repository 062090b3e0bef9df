// The smallest SDL program with a GL window: a window of the game's size with a GL context, one
// cleared frame, then the end. Prints the line the game's child prints: the frame's moment
// (monotonic ms, before the frame is presented) and the processor time spent by then, and after
// them the video driver SDL drew with.
#include <GL/gl.h>
#include <SDL.h>
#include <time.h>

#include <cstdio>

namespace {

double Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        1024, 768, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 3;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  const double frame = Now(CLOCK_MONOTONIC), cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
  const char* pszDriver = SDL_GetCurrentVideoDriver();
  char driver[32] = "?";
  if (pszDriver) std::snprintf(driver, sizeof driver, "%s", pszDriver);
  SDL_GL_SwapWindow(window);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  std::printf("%.3f %.3f %s\n", frame, cpu, driver);
  return 0;
}
