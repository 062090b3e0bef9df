// Start-up of the game to its first drawn frame, each run in a fresh process: the benchmark
// starts itself again as a child that runs GAME_Main in a copy of the sample data set (written
// once per benchmark run), with the window off screen when there is no display. The first mode,
// the logo, is the game's own with one difference: once it has drawn its first frame it asks the
// loop to quit. Counters (medians over the runs): "first_frame_ms" from starting the process to
// that frame (before its present), "cpu_ms" the child's processor time until then (every thread,
// so Mesa's included), "libraries" the shared objects loaded by then (this program links the
// benchmark library besides the game's), and "exit_ms" from the frame to the process's end (the
// shutdown). The child's process image is this benchmark, which links about what the game links.
// Its fair peer, started in turns with it from the same image: a minimal program that opens an
// SDL window of the game's size with a GL context, clears and swaps one frame and quits;
// "vs_minimal_window" is the game's first frame over the peer's (medians), and "minimal_ms" the
// peer's first frame.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <link.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "app/ModeFactory.h"
#include "menus/DDModeStartScreens.h"
#include "platform/Messages.h"
#include "sampledata/SampleData.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"

extern char** environ;

namespace {

double Now(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// ---- The child

double g_dFirstFrame = 0, g_dCpu = 0;
int g_nLibraries = 0;

class CFirstFrameLogo : public CDDModeLogo {
 public:
  using CDDModeLogo::CDDModeLogo;
  void DrawScene() override {
    CDDModeLogo::DrawScene();
    if (g_dFirstFrame > 0) return;
    g_dFirstFrame = Now(CLOCK_MONOTONIC);
    g_dCpu = Now(CLOCK_PROCESS_CPUTIME_ID);
    dl_iterate_phdr([](dl_phdr_info*, size_t, void*) { return ++g_nLibraries, 0; }, nullptr);
    plat::PostQuitMessage(0);
  }
};

CDDMode* CreateLogo(int nModeId, const char*, CDDInterModeData* pRecord) {
  if (nModeId != MODE_LOGO) return nullptr;
  CDDInterModeDataObj* pData = pRecord ? pRecord->DetachData() : nullptr;
  delete pRecord;
  return new CFirstFrameLogo(pData);
}

int RunChild(const char* pszDir) {
  if (chdir(pszDir) != 0) return 2;
  GAME_SetModeCreatorForTests(&CreateLogo);
  char arg0[] = "dravolen", arg1[] = "-win";
  char* argv[] = {arg0, arg1, nullptr};
  const int rc = GAME_Main(2, argv);
  // The parent reads one line: first frame (monotonic ms), processor ms, libraries.
  std::printf("%.3f %.3f %d\n", g_dFirstFrame, g_dCpu, g_nLibraries);
  std::fflush(stdout);
  return rc;
}

// The peer: SDL's window with a GL context, one cleared frame, then the same line as the game.
int RunMinimalChild() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        1024, 768, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return 3;
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  g_dFirstFrame = Now(CLOCK_MONOTONIC);
  g_dCpu = Now(CLOCK_PROCESS_CPUTIME_ID);
  dl_iterate_phdr([](dl_phdr_info*, size_t, void*) { return ++g_nLibraries, 0; }, nullptr);
  SDL_GL_SwapWindow(window);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  std::printf("%.3f %.3f %d\n", g_dFirstFrame, g_dCpu, g_nLibraries);
  std::fflush(stdout);
  return 0;
}

// ---- The parent

// At namespace scope so that it outlives the exit handler that removes the folder.
std::string g_strStartSampleDir;

const std::string& SampleDir() {
  static const bool bWritten = [] {
    const std::string d =
        (std::filesystem::temp_directory_path() / ("dravolen-bench-start-" + std::to_string(getpid())))
            .string();
    std::string error;
    if (!sampledata::WriteSampleData(d, &error)) {
      std::fprintf(stderr, "sample data: %s\n", error.c_str());
      return false;
    }
    g_strStartSampleDir = d;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(g_strStartSampleDir, ec);
    });
    return true;
  }();
  static const std::string kNone;
  return bWritten ? g_strStartSampleDir : kNone;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct SChildRun {
  double dFirstFrameMs = 0, dCpuMs = 0, dExitMs = 0;
  int nLibraries = 0;
};

// Starts this program again with the flag and the folder and reads the child's line.
bool SpawnChild(const char* pszFlag, const std::string& strDir, SChildRun* pRun) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  char self[] = "/proc/self/exe";
  std::string flag = pszFlag, dir = strDir;
  char* argv[] = {self, flag.data(), dir.data(), nullptr};
  const double t0 = Now(CLOCK_MONOTONIC);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return false;
  const double tEnd = Now(CLOCK_MONOTONIC);
  double frame = 0;
  if (std::sscanf(out.c_str(), "%lf %lf %d", &frame, &pRun->dCpuMs, &pRun->nLibraries) != 3 ||
      frame <= 0)
    return false;
  pRun->dFirstFrameMs = frame - t0;
  pRun->dExitMs = tEnd - frame;
  return true;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  if (SampleDir().empty()) {
    state.SkipWithError("no sample data");
    return;
  }
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
  std::vector<double> first, cpu, libs, exits, minimal;
  for (auto _ : state) {
    SChildRun game, peer;
    if (!SpawnChild("--startup-child", SampleDir(), &game)) {
      state.SkipWithError("the game did not start, draw and end cleanly");
      break;
    }
    if (!SpawnChild("--minimal-child", SampleDir(), &peer)) {
      state.SkipWithError("the minimal window did not start, draw and end cleanly");
      break;
    }
    first.push_back(game.dFirstFrameMs);
    cpu.push_back(game.dCpuMs);
    libs.push_back(game.nLibraries);
    exits.push_back(game.dExitMs);
    minimal.push_back(peer.dFirstFrameMs);
  }
  state.counters["first_frame_ms"] = Median(first);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["libraries"] = Median(libs);
  state.counters["exit_ms"] = Median(exits);
  state.counters["minimal_ms"] = Median(minimal);
  state.counters["vs_minimal_window"] = Median(first) / Median(minimal);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--startup-child") == 0) return RunChild(argv[2]);
  if (argc >= 3 && std::strcmp(argv[1], "--minimal-child") == 0) return RunMinimalChild();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
