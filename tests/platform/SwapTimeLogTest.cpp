// The swap-time log: one line per swap, both clocks never going back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <vector>

#include "platform/SwapTimeLog.h"

namespace {

TEST(SwapTimeLogTest, EachSwapAppendsItsWallAndProcessorTimes) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    plat::CSwapTimeLog log(f);
    log.Write(5, 7);
    // Some work between the swaps, so that the processor clock moves.
    volatile uint64_t x = 0;
    for (int i = 0; i < 200; ++i) {
      for (int k = 0; k < 20000; ++k) x = x + static_cast<uint64_t>(k);
      log.NoteSwap();
    }
    std::fflush(f);
    std::rewind(f);
    long long wall = 0, cpu = 0;
    ASSERT_EQ(std::fscanf(f, "%lld %lld", &wall, &cpu), 2);
    EXPECT_EQ(wall, 5);
    EXPECT_EQ(cpu, 7);
    std::vector<long long> walls, cpus;
    while (std::fscanf(f, "%lld %lld", &wall, &cpu) == 2) {
      walls.push_back(wall);
      cpus.push_back(cpu);
    }
    ASSERT_EQ(walls.size(), 200u) << "a line per swap";
    for (size_t i = 1; i < walls.size(); ++i) {
      EXPECT_GE(walls[i], walls[i - 1]);
      EXPECT_GE(cpus[i], cpus[i - 1]);
    }
    EXPECT_GT(cpus.back(), cpus.front()) << "the processor time of the work between";
  }  // the log closes the file
}

}  // namespace
