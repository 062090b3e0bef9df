#include "platform/FilmLibraries.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/LibraryLoadOrder.h"

namespace plat {

namespace {

FilmLibraries g_films;
std::string g_strFilmError;
std::atomic<bool> g_bFilmsLoaded{false};

// The libraries of the versions the program was built against.
std::string FilmSharedName(const char* base, int major) {
  return std::string("lib") + base + ".so." + std::to_string(major);
}

// How the libraries are opened. Each of the hundred or so libraries the four bring binds all its
// symbols as it loads, and a lookup by default searches the program's own sixty libraries before
// the film libraries' group: searching the group first takes a quarter off the load. A library
// both need is one copy either way, so the order shows only where a name has two definitions: a
// preloaded library that replaces functions (an allocator, say) must keep winning for every
// library, and the sanitizers' run-time refuses such a load.
int FilmOpenMode() {
  int mode = RTLD_NOW | RTLD_LOCAL;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  const char* preload = std::getenv("LD_PRELOAD");
  if (!preload || !*preload) mode |= RTLD_DEEPBIND;
#endif
  return mode;
}

bool LoadFilmTable() {
  const int mode = FilmOpenMode();
  const std::string names[] = {FilmSharedName("avutil", LIBAVUTIL_VERSION_MAJOR),
                               FilmSharedName("avcodec", LIBAVCODEC_VERSION_MAJOR),
                               FilmSharedName("avformat", LIBAVFORMAT_VERSION_MAJOR),
                               FilmSharedName("swscale", LIBSWSCALE_VERSION_MAJOR)};
  // One library at a time, each after those it needs, with a pause after each: loaded by four
  // calls, the set would hold the loader's lock for tens of milliseconds, and the game loads
  // these beside the making of its window, whose GL driver loads wait for that lock. The loader
  // still picks each file by its own search; a library that does not load here is left to the
  // call that names the set, which reports it.
  for (const std::string& name :
       LibraryLoadOrder({std::begin(names), std::end(names)}, LoaderSearchDirectories())) {
    (void)dlopen(name.c_str(), mode);
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  void* handles[] = {dlopen(names[0].c_str(), mode), dlopen(names[1].c_str(), mode),
                     dlopen(names[2].c_str(), mode), dlopen(names[3].c_str(), mode)};
  for (void* h : handles) {
    if (!h) {
      const char* why = dlerror();
      g_strFilmError = why ? why : "a film library cannot be loaded";
      return false;
    }
  }
  auto find = [&](const char* name) -> void* {
    for (void* h : handles)
      if (void* p = dlsym(h, name)) return p;
    g_strFilmError = std::string("the film libraries have no ") + name;
    return nullptr;
  };
  FilmLibraries table;
#define DRAVOLEN_FILM_FIND(name)                                           \
  table.name = reinterpret_cast<decltype(table.name)>(find(#name));        \
  if (!table.name) return false;
  DRAVOLEN_FILM_FUNCTIONS(DRAVOLEN_FILM_FIND)
#undef DRAVOLEN_FILM_FIND
  g_films = table;
  return true;
}

}  // namespace

const FilmLibraries* LoadFilmLibraries(std::string* pWhy) {
  // Loaded libraries stay for the life of the process: films come and go, decoders with them.
  static std::once_flag once;
  std::call_once(once, [] { g_bFilmsLoaded = LoadFilmTable(); });
  if (!g_bFilmsLoaded && pWhy) *pWhy = g_strFilmError;
  return g_bFilmsLoaded ? &g_films : nullptr;
}

bool FilmLibrariesLoaded() { return g_bFilmsLoaded; }

}  // namespace plat
