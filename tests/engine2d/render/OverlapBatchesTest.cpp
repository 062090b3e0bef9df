// The regrouping of drawn things into batches of one look: things that may share a pixel keep
// their order, the others gather by look.
#include <gtest/gtest.h>

#include <vector>

#include "engine2d/render/OverlapBatches.h"

namespace {

struct SThing {
  int nLook;
  float x0, y0, x1, y1;
  bool bAnywhere = false;
};

struct SCase {
  const char* pszName;
  std::vector<SThing> things;
  std::vector<int> order;  // the things' indices as drawn
  int nBatches;
};

TEST(OverlapBatchesTest, ThingsThatMayMeetKeepTheirOrderAndTheOthersGatherByLook) {
  const std::vector<SCase> cases = {
      {"apart: each look one batch", {{0, 0, 0, 4, 4}, {1, 100, 0, 104, 4}, {0, 200, 0, 204, 4}, {1, 300, 0, 304, 4}}, {0, 2, 1, 3}, 2},
      {"a later thing over an earlier one of another look starts a batch",
       {{0, 0, 0, 20, 20}, {1, 5, 5, 10, 10}, {0, 8, 8, 30, 30}},
       {0, 1, 2}, 3},
      {"same look over itself stays in its batch", {{0, 0, 0, 20, 20}, {0, 5, 5, 10, 10}, {1, 100, 100, 120, 120}}, {0, 1, 2}, 2},
      // Two pixels apart, across a line of the grid, the two may still meet: the second cannot
      // join its look's earlier batch.
      {"a pixel's margin", {{1, 300, 0, 304, 4}, {0, 0, 0, 7, 4}, {1, 9, 0, 15, 4}}, {0, 1, 2}, 3},
      {"off the screen meets nothing", {{0, 0, 0, 20, 20}, {1, -500, -500, -400, -400}, {0, 5, 5, 10, 10}}, {0, 2, 1}, 2},
      {"anywhere meets everything", {{0, 0, 0, 4, 4}, {1, 0, 0, 0, 0, true}, {0, 500, 400, 504, 404}}, {0, 1, 2}, 3},
      {"corners in any order", {{0, 20, 20, 0, 0}, {1, 10, 10, 5, 5}, {0, 100, 100, 104, 104}}, {0, 2, 1}, 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    COverlapBatches batches;
    batches.Begin(640, 480);
    for (const SThing& t : c.things) {
      if (t.bAnywhere)
        batches.AddAnywhere(t.nLook);
      else
        batches.Add(t.nLook, t.x0, t.y0, t.x1, t.y1);
    }
    EXPECT_EQ(batches.Order(), c.order);
    EXPECT_EQ(batches.GetBatchCount(), c.nBatches);
  }
}

TEST(OverlapBatchesTest, ASequenceBegunAgainForgetsTheOneBefore) {
  COverlapBatches batches;
  batches.Begin(64, 64);
  batches.Add(0, 0, 0, 60, 60);
  batches.Add(1, 0, 0, 60, 60);
  batches.Begin(64, 64);
  batches.Add(1, 0, 0, 4, 4);
  batches.Add(0, 40, 40, 50, 50);
  batches.Add(1, 50, 0, 60, 4);
  EXPECT_EQ(batches.Order(), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(batches.GetBatchCount(), 2);
}

}  // namespace
