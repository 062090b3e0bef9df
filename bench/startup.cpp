// Start-up of the game to its first drawn frame, each run in a fresh process: the benchmark
// starts itself again as a child that runs GAME_Main in a copy of the sample data set (written
// once per benchmark run), with the window off screen when there is no display. The first mode,
// the logo, is the game's own with one difference: once it has drawn its first frame it asks the
// loop to quit. Counters (medians over the runs): "first_frame_ms" from starting the process to
// that frame (before its present), "cpu_ms" the child's processor time until then (every thread,
// so Mesa's included), "libraries" the shared objects loaded by then (this program links the
// benchmark library besides the game's), and "exit_ms" from the frame to the process's end (the
// shutdown). The child's process image is this benchmark, which links about what the game links.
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

void BM_StartToFirstFrame(benchmark::State& state) {
  if (SampleDir().empty()) {
    state.SkipWithError("no sample data");
    return;
  }
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
  std::vector<double> first, cpu, libs, exits;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char self[] = "/proc/self/exe", flag[] = "--startup-child";
    std::string dir = SampleDir();
    char* argv[] = {self, flag, dir.data(), nullptr};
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
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game did not start and end cleanly");
      break;
    }
    const double tEnd = Now(CLOCK_MONOTONIC);
    double frame = 0, cpuMs = 0;
    int nLibs = 0;
    if (std::sscanf(out.c_str(), "%lf %lf %d", &frame, &cpuMs, &nLibs) != 3 || frame <= 0) {
      state.SkipWithError("no frame was drawn");
      break;
    }
    first.push_back(frame - t0);
    cpu.push_back(cpuMs);
    libs.push_back(nLibs);
    exits.push_back(tEnd - frame);
  }
  state.counters["first_frame_ms"] = Median(first);
  state.counters["cpu_ms"] = Median(cpu);
  state.counters["libraries"] = Median(libs);
  state.counters["exit_ms"] = Median(exits);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--startup-child") == 0) return RunChild(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
