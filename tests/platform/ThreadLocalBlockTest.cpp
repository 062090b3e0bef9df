// The leak check at a sanitizer program's exit walks the thread-local blocks the dynamic loader
// allocated for libraries loaded at run time. One that starts 16 bytes past a page made the
// check's thread tracer crash after every test had passed (platform/SanitizerOptions.h).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace thread_local_block {

constexpr const char* kChildVariable = "DRAVOLEN_THREAD_LOCAL_BLOCK_CHILD";
constexpr uintptr_t kPage = 4096;
constexpr size_t kBlockSize = 24;  // the library's block: the same allocation class as these

void* g_kept[2 * kPage];  // the steering blocks stay reachable: they are no leak

// Allocates blocks of the library's block size until the next one would start 16 bytes past a
// page, then has the library's block allocated: it lands there. Answers where it landed.
uintptr_t PlaceTheLibrarysBlockSixteenBytesPastAPage(const std::string& strSelf) {
  // The library is built beside the test program.
  const std::string strLib =
      (std::filesystem::path(strSelf).parent_path() / "libdravolen_thread_local_block.so").string();
  void* lib = dlopen(strLib.c_str(), RTLD_NOW);
  if (!lib) return 0;
  auto* fn = reinterpret_cast<char* (*)()>(dlsym(lib, "ThreadLocalBlock"));
  if (!fn) return 0;
  uintptr_t last = 0, step = 0;
  for (void*& kept : g_kept) {
    kept = std::malloc(kBlockSize);
    const auto at = reinterpret_cast<uintptr_t>(kept);
    step = at - last;
    last = at;
    if (step < kPage && (at + step) % kPage == 16) break;
  }
  return reinterpret_cast<uintptr_t>(fn());
}

TEST(ThreadLocalBlockTest, ABlockSixteenBytesPastAPageLeavesTheLeakCheckAtExitWhole) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the sanitizer's leak check reads the blocks";
#endif
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  if (std::getenv(kChildVariable)) {
    // The process this test starts: what is checked is its exit.
    const uintptr_t at = PlaceTheLibrarysBlockSixteenBytesPastAPage(self);
    ASSERT_EQ(at % kPage, 16u) << "the block landed elsewhere, so its case is not shown: " << at;
    return;
  }
  const std::string command = std::string("env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX ") +
                              "-u GTEST_OUTPUT " + kChildVariable + "=1 '" + self +
                              "' --gtest_filter=ThreadLocalBlockTest.* 2>&1";
  FILE* child = popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, child)) > 0;) out.append(buf, n);
  const int status = pclose(child);
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  EXPECT_EQ(out.find("LeakSanitizer"), std::string::npos) << out;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
}

}  // namespace thread_local_block
