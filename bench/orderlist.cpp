// Reading a network battle's frame records as a peer's message brings them: one record of 16,000
// orders against one of 1,000, read from their bytes in turns (the order alternating), and the
// time per order of the large record over that of the small one (`per_order_growth`: the median
// of the turns' own ratios). A reader whose cost grows in proportion to the orders shows 1; one
// that walks the list for every order it inserts shows the growth of the list. Each turn checks
// that both records read whole with every order, in order.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "command/Order.h"
#include "command/OrderInfo.h"
#include "multiplayer/MultiBttlFrameData.h"
#include "Turns.h"

namespace {

// The bytes of a frame record of n orders over four armies, stored in an order that is not
// sorted already (the reader sorts them by frame, army and division).
std::vector<uint8_t> RecordBytes(int n) {
  CMultiBttlFrameData record;
  record.m_nFrame = 100;
  for (int i = 0; i < n; ++i) {
    auto p = std::make_unique<COrderInfo>();
    p->m_nFrame = 100 + (i * 7919) % 50;
    p->m_nArmyIndex = (i * 31) % 4;
    p->m_nDivisionNumber = (i * 13) % 25;
    p->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, 1, CPoint2i(1000 + i % 500, 2000), -1, COrientation(),
                                           512, -1);
    // Written in the order given: the list's Write keeps its own order.
    record.m_Orders.m_lstRecords.push_back(std::move(p));
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(record.GetSerializedSize()));
  record.SaveToBuffer(bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

bool ReadsWhole(const std::vector<uint8_t>& bytes, int n) {
  CMultiBttlFrameData record;
  if (!record.LoadFromBuffer(bytes.data(), static_cast<int>(bytes.size())) || record.m_Orders.GetCount() != n)
    return false;
  const COrderInfo* pBefore = nullptr;
  for (const COrderInfo* p : record.m_Orders.m_lstRecords) {
    if (pBefore && (pBefore->m_nFrame > p->m_nFrame ||
                    (pBefore->m_nFrame == p->m_nFrame && pBefore->m_nArmyIndex > p->m_nArmyIndex)))
      return false;
    pBefore = p;
  }
  return true;
}

void BM_FrameRecordRead(benchmark::State& state) {
  constexpr int kSmall = 1000;
  constexpr int kLarge = 16000;
  const std::vector<uint8_t> small = RecordBytes(kSmall);
  const std::vector<uint8_t> large = RecordBytes(kLarge);
  std::vector<double> ratios;
  std::vector<double> smallPerOrder;
  bool bLargeFirst = true;
  bool bWhole = true;
  for (auto _ : state) {
    bool bLarge = false;
    bool bSmall = false;
    const auto [tLarge, tSmall] = bench::InTurns(
        bLargeFirst, [&] { bLarge = ReadsWhole(large, kLarge); }, [&] { bSmall = ReadsWhole(small, kSmall); });
    bWhole = bWhole && bLarge && bSmall;
    ratios.push_back((tLarge / kLarge) / (tSmall / kSmall));
    smallPerOrder.push_back(tSmall / kSmall);
  }
  if (!bWhole) state.SkipWithError("a record did not read whole and sorted");
  state.counters["per_order_growth"] = bench::Median(ratios);
  state.counters["us_per_order_1000"] = bench::Median(smallPerOrder) * 1e6;
}
BENCHMARK(BM_FrameRecordRead)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
