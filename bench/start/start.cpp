// The game's start to its first drawn frame, and its close after a quit at that frame, beside the
// smallest SDL program with a GL window (a fair peer: what any game on SDL and GL must do before
// it can show a frame). Both are separate programs, each linking only what it needs, started
// fresh in turns (the first alternating) on the same display in a copy of the sample data set
// written once. Counters: "first_frame_ms" and "minimal_ms" from the start of the process to its
// first frame, "vs_minimal_window" the median of the runs' ratios of the two; "exit_ms" and
// "minimal_exit_ms" from that frame to the end of the process; "cpu_ms" the game's processor
// time to its frame. Each run checks that both drew their frame and ended cleanly.
// DRAVOLEN_START_GAME names another game child (a copy of this program's game child from another
// build), so that two builds' starts can be timed against the same peer, one run after the other.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../TemporarySampleSet.h"

extern char** environ;

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The sample set, written on first use and removed at the end of the run; "" when it failed.
const std::string& SampleSet() { return bench::TemporarySampleSet("start"); }

struct SRun {
  double dFrameMs = 0;  // from the start of the process
  double dExitMs = 0;   // from the frame to the end of the process
  double dCpuMs = 0;
  std::string strDriver;  // the video driver, where the program names it
};

// Runs the program with the folder as its argument; false unless it drew its frame and ended
// with 0.
bool Run(const char* pszProgram, const std::string& strDir, SRun* pRun) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string program = pszProgram, dir = strDir;
  char* argv[] = {program.data(), dir.data(), nullptr};
  const double tStart = NowMs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, pszProgram, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; spawned == 0 && (n = read(fds[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid) return false;
  const double tEnd = NowMs();
  double frame = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(out.c_str(), "%lf %lf", &frame, &pRun->dCpuMs) != 2 || frame <= tStart ||
      frame > tEnd)
    return false;
  pRun->dFrameMs = frame - tStart;
  pRun->dExitMs = tEnd - frame;
  char driver[32] = "";
  double dIgnored = 0, dIgnoredToo = 0;
  if (std::sscanf(out.c_str(), "%lf %lf %31s", &dIgnored, &dIgnoredToo, driver) == 3) pRun->strDriver = driver;
  return true;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The game child: this build's, or the one DRAVOLEN_START_GAME names.
const char* GameChild() {
  const char* other = std::getenv("DRAVOLEN_START_GAME");
  return other && *other ? other : START_GAME_CHILD;
}

void BM_StartAndClose(benchmark::State& state) {
  if (SampleSet().empty()) {
    state.SkipWithError("no sample data");
    return;
  }
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("DRAVOLEN_MESSAGE_BOXES", "log", 1);
  std::vector<double> frames, minimal, ratios, exits, minimalExits, cpu;
  std::string strDriver;
  int turn = 0;
  for (auto _ : state) {
    SRun game, peer;
    bool bGame = true, bPeer = true;
    if (turn++ % 2 == 0) {
      bGame = Run(GameChild(), SampleSet(), &game);
      bPeer = bGame && Run(START_MINIMAL_CHILD, SampleSet(), &peer);
    } else {
      bPeer = Run(START_MINIMAL_CHILD, SampleSet(), &peer);
      bGame = bPeer && Run(GameChild(), SampleSet(), &game);
    }
    if (!bGame || !bPeer) {
      state.SkipWithError(!bGame ? "the game did not start, draw and end cleanly"
                                 : "the minimal window did not start, draw and end cleanly");
      break;
    }
    frames.push_back(game.dFrameMs);
    minimal.push_back(peer.dFrameMs);
    ratios.push_back(game.dFrameMs / peer.dFrameMs);
    exits.push_back(game.dExitMs);
    minimalExits.push_back(peer.dExitMs);
    cpu.push_back(game.dCpuMs);
    strDriver = peer.strDriver;
  }
  // The figures depend on the video driver both drew with (SDL's offscreen driver without a
  // display, X11 on one): the label names it.
  state.SetLabel("video driver " + (strDriver.empty() ? std::string("?") : strDriver));
  state.counters["first_frame_ms"] = Median(frames);
  state.counters["minimal_ms"] = Median(minimal);
  state.counters["vs_minimal_window"] = Median(ratios);
  state.counters["exit_ms"] = Median(exits);
  state.counters["minimal_exit_ms"] = Median(minimalExits);
  state.counters["cpu_ms"] = Median(cpu);
}
BENCHMARK(BM_StartAndClose)->Iterations(11)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
