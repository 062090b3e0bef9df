#include "foundation/path/NearbyVertexChooser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"

namespace {

constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr double kNone = std::numeric_limits<double>::infinity();

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

CNearbyVertexChooser::CNearbyVertexChooser(CPathMapInformation& map, int nCandidates, int nRadius)
    : m_map(map),
      m_nCandidates(std::clamp(nCandidates, 0, 255)),
      m_nRadius(nRadius),
      m_nColumns(map.HasGrid() ? map.GetColumns() : 0),
      m_nRows(map.HasGrid() ? map.GetRows() : 0) {
  const size_t cells = static_cast<size_t>(m_nColumns) * static_cast<size_t>(m_nRows);
  m_aOpen.assign(cells, 0);
  m_aCode.assign(cells, 0);
  m_aInBounds.assign(cells, 0);
  for (int y = 0; y < m_nRows; ++y)
    for (int x = 0; x < m_nColumns; ++x) {
      const size_t c =
          static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(x);
      const CPoint2i cell(x, y);
      m_aOpen[c] = map.IsCellPassable(cell) ? 1 : 0;
      m_aCode[c] = map.GetCellCode(cell);
      m_aInBounds[c] = map.m_Bounds.Contains(cell) ? 1 : 0;
    }
  // The steps a search may take from each cell, one bit per direction.
  m_aSteps.assign(cells, 0);
  for (int y = 0; y < m_nRows; ++y)
    for (int x = 0; x < m_nColumns; ++x) {
      uint8_t mask = 0;
      for (int d = 0; d < 8; ++d)
        if (CanStepFrom(x, y, d)) mask = static_cast<uint8_t>(mask | (1u << d));
      m_aSteps[static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) + static_cast<size_t>(x)] =
          mask;
    }
  for (const auto& [id, pos] : map.m_Graph.m_mapPositions) {
    SVertex v{id, pos, -1, false};
    const CPoint2i cell = map.PointToCell(pos);
    if (map.IsCellInGrid(cell)) {
      if (IsOpen(cell.m_nX, cell.m_nY)) v.cell = map.CellToIndex(cell);
    } else {
      // A map without strict bounds takes such an end into its bounds: only a search can tell.
      v.searched = map.IsPointPassable(pos);
    }
    m_aVertices.push_back(v);
  }
  BuildBuckets();
  Flood();
}

void CNearbyVertexChooser::BuildBuckets() {
  if (m_nRadius <= 0 || m_aVertices.empty()) return;
  int64_t minX = m_aVertices.front().pos.m_nX, maxX = minX;
  int64_t minY = m_aVertices.front().pos.m_nY, maxY = minY;
  for (const SVertex& v : m_aVertices) {
    minX = std::min<int64_t>(minX, v.pos.m_nX);
    maxX = std::max<int64_t>(maxX, v.pos.m_nX);
    minY = std::min<int64_t>(minY, v.pos.m_nY);
    maxY = std::max<int64_t>(maxY, v.pos.m_nY);
  }
  // A bucket at least the radius wide keeps every vertex closer than the radius in the 3 x 3
  // buckets around a point; wider ones keep a small radius over a wide graph from needing
  // more buckets than vertices.
  int64_t size = m_nRadius;
  const int64_t limit = 4 * static_cast<int64_t>(m_aVertices.size()) + 16;
  while (((maxX - minX) / size + 1) * ((maxY - minY) / size + 1) > limit) size *= 2;
  m_BucketOrigin = CPoint2i(static_cast<int32_t>(minX), static_cast<int32_t>(minY));
  m_nBucketColumns = static_cast<int>((maxX - minX) / size + 1);
  m_nBucketRows = static_cast<int>((maxY - minY) / size + 1);
  m_nBucketSize = size;
  const size_t buckets = static_cast<size_t>(m_nBucketColumns) * static_cast<size_t>(m_nBucketRows);
  std::vector<uint32_t> bucketOf(m_aVertices.size());
  m_aBucketStart.assign(buckets + 1, 0);
  for (size_t i = 0; i < m_aVertices.size(); ++i) {
    const int64_t bx = (m_aVertices[i].pos.m_nX - minX) / size;
    const int64_t by = (m_aVertices[i].pos.m_nY - minY) / size;
    bucketOf[i] = static_cast<uint32_t>(by * m_nBucketColumns + bx);
    ++m_aBucketStart[bucketOf[i] + 1];
  }
  for (size_t b = 0; b < buckets; ++b) m_aBucketStart[b + 1] += m_aBucketStart[b];
  m_aBucketVertices.resize(m_aVertices.size());
  std::vector<uint32_t> next(m_aBucketStart.begin(), m_aBucketStart.end() - 1);
  for (size_t i = 0; i < m_aVertices.size(); ++i)
    m_aBucketVertices[next[bucketOf[i]]++] = static_cast<uint32_t>(i);
}

bool CNearbyVertexChooser::CanStepFrom(int x, int y, int d) const {
  if (!IsOpen(x + kDx[d], y + kDy[d])) return false;
  if ((d & 1) == 0) return true;
  // A diagonal step needs one of the two straight cells beside it free, as the path finder does.
  const int a = (d + 7) & 7, b = (d + 1) & 7;
  return IsOpen(x + kDx[a], y + kDy[a]) || IsOpen(x + kDx[b], y + kDy[b]);
}

void CNearbyVertexChooser::Flood() {
  const size_t cells = m_aOpen.size();
  const size_t k = static_cast<size_t>(m_nCandidates);
  m_aFloodCount.assign(cells, 0);
  m_aFloodVertex.assign(cells * k, 0);
  m_aFloodCost.assign(cells * k, 0.0);
  if (k == 0) return;
  // Steps cost the same both ways, so the cost a vertex's flood gives a cell is that of the
  // cheapest route from the cell to the vertex. Each cell keeps the first k distinct vertices
  // that reach it, which are its k cheapest.
  //
  // Each step's cost is rounded down to whole units of 1 / kScale: the flood's costs stay at
  // most the true ones, and as whole numbers they are settled from a ring of buckets, one per
  // value, instead of a heap.
  constexpr double kScale = 1024.0;
  int64_t steps[256][2] = {};  // by halved code sum: straight, diagonal
  for (int c = 0; c < 256; ++c)
    for (int diagonal = 0; diagonal < 2; ++diagonal) {
      const double cost =
          m_map.StepCost(static_cast<uint8_t>(c), static_cast<uint8_t>(c), diagonal != 0);
      steps[c][diagonal] = static_cast<int64_t>(std::floor(std::max(cost, 0.0) * kScale));
    }
  // The dearest step between two cells a search may enter: no code above the largest one
  // present, so the ring need be no longer than that step.
  int dearestCode = 0;
  for (size_t c = 0; c < cells; ++c)
    if (m_aOpen[c]) dearestCode = std::max<int>(dearestCode, m_aCode[c]);
  const int64_t largest = std::max(steps[dearestCode][0], steps[dearestCode][1]);
  // The step from cell `from` in direction d to cell `to`.
  auto stepCost = [&](size_t to, size_t from, int d) -> int64_t {
    if (m_aInBounds[to] && m_aInBounds[from])
      return steps[(m_aCode[to] + m_aCode[from]) / 2][d & 1];
    const CPoint2i toCell(static_cast<int>(to % static_cast<size_t>(m_nColumns)),
                          static_cast<int>(to / static_cast<size_t>(m_nColumns)));
    const CPoint2i fromCell(static_cast<int>(from % static_cast<size_t>(m_nColumns)),
                            static_cast<int>(from / static_cast<size_t>(m_nColumns)));
    return static_cast<int64_t>(
        std::floor(std::max(m_map.GetMoveCost(toCell, fromCell), 0.0) * kScale));
  };
  // Index offsets of the eight neighbours.
  ptrdiff_t offset[8];
  for (int d = 0; d < 8; ++d) offset[d] = static_cast<ptrdiff_t>(kDy[d]) * m_nColumns + kDx[d];
  // A step off the bounds (GetMoveCost) is held to the dearest step as well, which can only lower
  // a bound; so no entry lies further ahead than the ring is long.
  size_t ring = 1;
  while (ring <= static_cast<size_t>(largest)) ring *= 2;
  struct SEntry {
    int32_t cell;
    uint32_t vertex;
  };
  std::vector<std::vector<SEntry>> buckets(ring);
  size_t pending = 0;
  for (size_t i = 0; i < m_aVertices.size(); ++i)
    if (m_aVertices[i].cell >= 0) {
      buckets[0].push_back({m_aVertices[i].cell, static_cast<uint32_t>(i)});
      ++pending;
    }
  auto holds = [&](size_t cell, uint32_t vertex) {
    const uint32_t* v = &m_aFloodVertex[cell * k];
    return std::find(v, v + m_aFloodCount[cell], vertex) != v + m_aFloodCount[cell];
  };
  for (int64_t key = 0; pending > 0; ++key) {
    std::vector<SEntry>& bucket = buckets[static_cast<size_t>(key) & (ring - 1)];
    // A step of cost 0 adds to the bucket being settled.
    for (size_t b = 0; b < bucket.size(); ++b) {
      const SEntry e = bucket[b];
      --pending;
      const size_t cell = static_cast<size_t>(e.cell);
      if (m_aFloodCount[cell] == k || holds(cell, e.vertex)) continue;
      m_aFloodVertex[cell * k + m_aFloodCount[cell]] = e.vertex;
      m_aFloodCost[cell * k + m_aFloodCount[cell]] = static_cast<double>(key) / kScale;
      ++m_aFloodCount[cell];
      const uint8_t mask = m_aSteps[cell];
      for (int d = 0; d < 8; ++d) {
        if (!(mask & (1u << d))) continue;
        const size_t n = static_cast<size_t>(static_cast<ptrdiff_t>(cell) + offset[d]);
        if (m_aFloodCount[n] == k || holds(n, e.vertex)) continue;
        const int64_t next = key + std::min(stepCost(n, cell, d), largest);
        buckets[static_cast<size_t>(next) & (ring - 1)].push_back(
            {static_cast<int32_t>(n), e.vertex});
        ++pending;
      }
    }
    bucket.clear();
  }
}

double CNearbyVertexChooser::FloodCost(int nCell, size_t nVertex) const {
  const size_t k = static_cast<size_t>(m_nCandidates);
  const size_t at = static_cast<size_t>(nCell) * k;
  const size_t count = m_aFloodCount[static_cast<size_t>(nCell)];
  for (size_t i = 0; i < count; ++i)
    if (m_aFloodVertex[at + i] == nVertex) return m_aFloodCost[at + i];
  return count == k ? m_aFloodCost[at + k - 1] : kNone;
}

double CNearbyVertexChooser::LowerBound(int nCell, const CPoint2i& cell, size_t nVertex) const {
  const SVertex& v = m_aVertices[nVertex];
  if (v.searched) return 0.0;
  if (v.cell < 0) return kNone;  // the path finder refuses an impassable end
  if (v.cell == nCell) return 0.0;
  double bound = kNone;
  const uint8_t mask = m_aSteps[static_cast<size_t>(nCell)];
  for (int d = 0; d < 8; ++d) {
    if (!(mask & (1u << d))) continue;
    const int n = (cell.m_nY + kDy[d]) * m_nColumns + cell.m_nX + kDx[d];
    bound = std::min(bound, FloodCost(n, nVertex));
  }
  return bound;
}

int32_t CNearbyVertexChooser::Choose(int nCell, CPathFinder& finder, int nSearchLimit) {
  if (nCell < 0 || static_cast<size_t>(nCell) >= m_aOpen.size() || !m_aOpen[static_cast<size_t>(nCell)])
    return -1;
  if (m_aBucketStart.empty()) return -1;
  const CPoint2i cell(nCell % m_nColumns, nCell / m_nColumns);
  const CPoint2i centre = m_map.CellCentre(cell);
  // The candidates: the nearest vertices closer than the radius, by distance, later ids first.
  struct SNear {
    int64_t d2;
    uint32_t vertex;
  };
  SNear nearest[256];
  int count = 0;
  const int64_t r2 = m_nRadius * m_nRadius;
  const int64_t bx = FloorDiv(int64_t{centre.m_nX} - m_BucketOrigin.m_nX, m_nBucketSize);
  const int64_t by = FloorDiv(int64_t{centre.m_nY} - m_BucketOrigin.m_nY, m_nBucketSize);
  auto closer = [](const SNear& a, const SNear& b) {
    return a.d2 < b.d2 || (a.d2 == b.d2 && a.vertex > b.vertex);
  };
  for (int64_t y = std::max<int64_t>(by - 1, 0); y <= std::min<int64_t>(by + 1, m_nBucketRows - 1);
       ++y) {
    for (int64_t x = std::max<int64_t>(bx - 1, 0);
         x <= std::min<int64_t>(bx + 1, m_nBucketColumns - 1); ++x) {
      const size_t b = static_cast<size_t>(y * m_nBucketColumns + x);
      for (uint32_t i = m_aBucketStart[b]; i < m_aBucketStart[b + 1]; ++i) {
        const uint32_t vertex = m_aBucketVertices[i];
        const int64_t dx = int64_t{m_aVertices[vertex].pos.m_nX} - centre.m_nX;
        const int64_t dy = int64_t{m_aVertices[vertex].pos.m_nY} - centre.m_nY;
        const SNear near{dx * dx + dy * dy, vertex};
        if (near.d2 >= r2) continue;
        // Kept sorted; once full, a vertex no closer than the last is not a candidate.
        if (count == m_nCandidates && !closer(near, nearest[count - 1])) continue;
        int at = count < m_nCandidates ? count++ : count - 1;
        while (at > 0 && closer(near, nearest[at - 1])) {
          nearest[at] = nearest[at - 1];
          --at;
        }
        nearest[at] = near;
      }
    }
  }
  m_aCandidates.clear();
  for (int rank = 0; rank < count; ++rank) {
    const double bound = LowerBound(nCell, cell, nearest[rank].vertex);
    if (bound != kNone) m_aCandidates.push_back({bound, rank, nearest[rank].vertex});
  }
  std::sort(m_aCandidates.begin(), m_aCandidates.end(),
            [](const SCandidate& a, const SCandidate& b) {
              return a.bound < b.bound || (a.bound == b.bound && a.rank < b.rank);
            });
  int32_t best = -1;
  int bestRank = 0;
  double bestCost = 0.0;
  for (const SCandidate& c : m_aCandidates) {
    // The flood adds a route's steps in the other order than its cost does: a bound within a
    // rounding error of the best cost is searched all the same.
    if (best >= 0 && c.bound > bestCost + 1e-6 * (1.0 + bestCost)) break;
    double cost = 0.0;
    if (!finder.FindPathCost(centre, m_aVertices[c.vertex].pos, &m_map, nSearchLimit, cost))
      continue;
    if (best < 0 || cost < bestCost || (cost == bestCost && c.rank < bestRank)) {
      best = m_aVertices[c.vertex].id;
      bestRank = c.rank;
      bestCost = cost;
    }
  }
  return best;
}

int32_t CNearbyVertexChooser::ChooseBySearchingEach(CPathMapInformation& map, int nCell,
                                                    CPathFinder& finder, int nCandidates,
                                                    int nRadius, int nSearchLimit) {
  if (!map.HasGrid() || nCell < 0 || nCell >= map.GetColumns() * map.GetRows()) return -1;
  const CPoint2i cell = map.CellIndexToCell(nCell);
  if (!map.IsCellPassable(cell)) return -1;
  const CPoint2i centre = map.CellCentre(cell);
  CIntList nearest;
  map.m_Graph.GetNearestVertices(nCandidates, centre, nearest);
  const int64_t radius2 = int64_t{nRadius} * nRadius;
  int32_t best = -1;
  double bestCost = 0.0;
  for (int32_t v : nearest.m_lstValues) {
    const CPoint2i pos = map.m_Graph.GetVertexPosition(v);
    const int64_t dx = int64_t{pos.m_nX} - centre.m_nX, dy = int64_t{pos.m_nY} - centre.m_nY;
    if (dx * dx + dy * dy >= radius2) continue;
    CPt2iList path;
    if (!finder.FindPath(centre, pos, false, &path, &map, nSearchLimit, nullptr)) continue;
    const double cost = map.GetPathCost(path);
    if (best < 0 || cost < bestCost) {
      best = v;
      bestCost = cost;
    }
  }
  return best;
}
