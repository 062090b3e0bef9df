#include "foundation/path/PathFinder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>

#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "foundation/path/PathDB.h"
#include "foundation/path/PathMapInformation.h"

namespace {

// Nodes per block of the open list before it splits.
constexpr size_t kOpenBlockSize = 32;

// The database covers the cells 0..199 x 0..132, both edges included.
const CRect2i kDatabaseArea(0, 0, 199, 132);

// The 8-way direction of the step from one cell to the next.
int StepDirection(const CPoint2i& from, const CPoint2i& to) {
  return COrientation(from, to).GetDirectionIndex(8, false);
}

// The cost flood's heap: four children a node, the cheapest entry first and the smaller index
// among equal costs. Four children halve the levels an entry passes on its way down. Costs are
// never negative, so their bit patterns order as the values do and entries compare as integers,
// without branches the processor would have to guess.
template <class Entry>
inline bool FloodEntryFirst(const Entry& a, const Entry& b) {
  const uint64_t ka = std::bit_cast<uint64_t>(a.cost);
  const uint64_t kb = std::bit_cast<uint64_t>(b.cost);
  return (ka < kb) | ((ka == kb) & (a.index < b.index));
}

template <class Entry>
inline void FloodHeapPush(std::vector<Entry>& heap, const Entry& entry) {
  size_t hole = heap.size();
  heap.push_back(entry);
  while (hole > 0) {
    const size_t parent = (hole - 1) / 4;
    if (!FloodEntryFirst(entry, heap[parent])) break;
    heap[hole] = heap[parent];
    hole = parent;
  }
  heap[hole] = entry;
}

template <class Entry>
inline Entry FloodHeapPop(std::vector<Entry>& heap) {
  const Entry top = heap.front();
  const Entry last = heap.back();
  heap.pop_back();
  const size_t n = heap.size();
  if (n == 0) return top;
  Entry* const data = heap.data();
  size_t hole = 0;
  for (;;) {
    const size_t child = 4 * hole + 1;
    if (child >= n) break;
    size_t best = child;
    if (child + 4 <= n) {
      const size_t a = FloodEntryFirst(data[child + 1], data[child]) ? child + 1 : child;
      const size_t b = FloodEntryFirst(data[child + 3], data[child + 2]) ? child + 3 : child + 2;
      best = FloodEntryFirst(data[b], data[a]) ? b : a;
    } else {
      for (size_t c = child + 1; c < n; ++c)
        if (FloodEntryFirst(data[c], data[best])) best = c;
    }
    if (!FloodEntryFirst(data[best], last)) break;
    data[hole] = data[best];
    hole = best;
  }
  data[hole] = last;
  return top;
}

}  // namespace

// The step codes fill the second line's last bytes: a node still takes two lines.
static_assert(sizeof(CPathNode) == 128);

// ---- open list -------------------------------------------------------------------------------

CPathNode* CPathFinder::COpenList::PopFront() {
  if (IsEmpty()) return nullptr;
  Block& block = m_aBlocks[m_nFront];
  // Taken nodes stay in front of the block's first live one until the block empties.
  CPathNode* node = block.nodes[block.first++];
  if (block.first == block.nodes.size()) {
    std::vector<CPathNode*>().swap(block.nodes);
    if (++m_nFront == m_aBlocks.size()) Clear();
  }
  return node;
}

void CPathFinder::COpenList::Insert(CPathNode* pNode) {
  const double f = pNode->m_dF;
  auto maxOf = [](auto begin, auto end) {
    double m = -std::numeric_limits<double>::infinity();
    for (auto it = begin; it != end; ++it) m = std::max(m, (*it)->m_dF);
    return m;
  };
  for (auto it = m_aBlocks.begin() + static_cast<std::ptrdiff_t>(m_nFront); it != m_aBlocks.end();
       ++it) {
    // Costs only fall while a node is open, so maxF stays an upper bound of the block's values.
    if (it->maxF < f) continue;
    std::vector<CPathNode*>& nodes = it->nodes;
    const auto live = nodes.begin() + static_cast<std::ptrdiff_t>(it->first);
    auto at = std::find_if(live, nodes.end(), [f](const CPathNode* n) { return n->m_dF >= f; });
    if (at == nodes.end()) {
      it->maxF = maxOf(live, nodes.end());
      continue;
    }
    nodes.insert(at, pNode);
    if (nodes.size() - it->first > 2 * kOpenBlockSize) {
      Block tail;
      const auto cut = nodes.begin() + static_cast<std::ptrdiff_t>(it->first + kOpenBlockSize);
      tail.nodes.assign(cut, nodes.end());
      nodes.erase(cut, nodes.end());
      it->maxF = maxOf(nodes.begin() + static_cast<std::ptrdiff_t>(it->first), nodes.end());
      tail.maxF = maxOf(tail.nodes.begin(), tail.nodes.end());
      m_aBlocks.insert(std::next(it), std::move(tail));
    }
    return;
  }
  if (IsEmpty() ||
      m_aBlocks.back().nodes.size() - m_aBlocks.back().first >= 2 * kOpenBlockSize) {
    m_aBlocks.emplace_back();
    m_aBlocks.back().maxF = f;
  }
  Block& last = m_aBlocks.back();
  last.nodes.push_back(pNode);
  last.maxF = std::max(last.maxF, f);
}

// ---- path finder -----------------------------------------------------------------------------

CPathFinder::CPathFinder(int nNodeLimit) : m_nNodeLimit(nNodeLimit) {
  LogMessage(LOG_ERROR, "Entering CPathFinder::CPathFinder\n");
}

CPathFinder::~CPathFinder() = default;

int CPathFinder::Heuristic(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = std::llabs(static_cast<int64_t>(a.m_nX) - b.m_nX);
  const int64_t dy = std::llabs(static_cast<int64_t>(a.m_nY) - b.m_nY);
  const int64_t lo = std::min(dx, dy);
  const int64_t hi = std::max(dx, dy);
  const int64_t h = 3 * lo + 2 * (hi - lo);
  return static_cast<int>(std::min<int64_t>(h, std::numeric_limits<int>::max()));
}

CPoint2i CPathFinder::GetDirectionOffset(int nDirection) {
  static const int kOffsets[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                     {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
  if (nDirection < 0 || nDirection > 7) return {0, 0};
  return {kOffsets[nDirection][0], kOffsets[nDirection][1]};
}

CPathNode*& CPathFinder::NodeSlot(const CPoint2i& cell) {
  if (m_pMap->HasGrid() && m_pMap->IsCellInGrid(cell))
    return m_aCellNodes[static_cast<size_t>(m_pMap->CellToIndex(cell))];
  return m_mapOutsideNodes[{cell.m_nX, cell.m_nY}];
}

inline CPathNode* CPathFinder::NewNode(const CPoint2i& cell) {
  const size_t chunk = m_nNodeCount / kNodeChunk;
  if (chunk == m_aNodeChunks.size()) m_aNodeChunks.push_back(std::make_unique<CPathNode[]>(kNodeChunk));
  CPathNode* node = &m_aNodeChunks[chunk][m_nNodeCount % kNodeChunk];
  ++m_nNodeCount;
  // Every field but the children's slots, which are read only as far as m_nChildren.
  node->m_dF = node->m_dH = node->m_dG = 0.0;
  node->m_Cell = cell;
  node->m_pParent = nullptr;
  node->m_nChildren = 0;
  node->m_bClosed = false;
  return node;
}

void CPathFinder::PrepareMapReading() {
  // The step costs depend on the map's uniform-cost flag alone.
  if (m_nCostsUniform != m_pMap->m_bUniformCost) {
    for (int c = 0; c < 256; ++c) {
      m_aStraightCost[c] =
          m_pMap->StepCost(static_cast<uint8_t>(c), static_cast<uint8_t>(c), false);
      m_aDiagonalCost[c] = m_pMap->StepCost(static_cast<uint8_t>(c), static_cast<uint8_t>(c), true);
    }
    m_nCostsUniform = m_pMap->m_bUniformCost;
  }
  const CRect2i& bounds = m_pMap->m_Bounds;
  const bool grid = m_pMap->HasGrid() &&
                    m_pMap->m_ppCodes.size() == static_cast<size_t>(m_pMap->GetColumns()) *
                                                    static_cast<size_t>(m_pMap->GetRows());
  // Right and bottom edges excluded, as the bounds rule has them.
  m_DirectRect = grid ? CRect2i(std::max(bounds.m_nLeft, 0), std::max(bounds.m_nTop, 0),
                                std::min(bounds.m_nRight, m_pMap->GetColumns()),
                                std::min(bounds.m_nBottom, m_pMap->GetRows()))
                      : CRect2i(0, 0, 0, 0);
}

inline uint8_t CPathFinder::DirectCode(const CPoint2i& cell) const {
  return m_pMap->m_ppCodes[static_cast<size_t>(cell.m_nX) * static_cast<size_t>(m_pMap->GetRows()) +
                           static_cast<size_t>(cell.m_nY)];
}

bool CPathFinder::IsStepPassable(const CPoint2i& cell) const {
  if (!IsInsideDirectRect(cell))
    return m_pMap->IsCellInGrid(cell) && m_pMap->IsCellPassable(cell);
  const uint8_t code = DirectCode(cell);
  return code != PATHMAP_CODE_BLOCKED_A && code != PATHMAP_CODE_BLOCKED_B;
}

inline double CPathFinder::MoveCost(const CPoint2i& to, const CPoint2i& from) const {
  if (!IsInsideDirectRect(to) || !IsInsideDirectRect(from)) return m_pMap->GetMoveCost(to, from);
  const int halved = (static_cast<int>(DirectCode(to)) + DirectCode(from)) / 2;
  return to.m_nX != from.m_nX && to.m_nY != from.m_nY ? m_aDiagonalCost[halved]
                                                      : m_aStraightCost[halved];
}

void CPathFinder::FreeNodes() {
  if (m_pMap && m_pMap->HasGrid()) {
    for (size_t i = 0; i < m_nNodeCount; ++i) {
      const CPathNode& node = m_aNodeChunks[i / kNodeChunk][i % kNodeChunk];
      if (m_pMap->IsCellInGrid(node.m_Cell))
        m_aCellNodes[static_cast<size_t>(m_pMap->CellToIndex(node.m_Cell))] = nullptr;
    }
  }
  m_mapOutsideNodes.clear();
  m_nNodeCount = 0;
  m_Open.Clear();
  m_Stack.clear();
}

bool CPathFinder::FindPath(const CPoint2i& ptFrom, const CPoint2i& ptTo, bool bTurnsOnly,
                           CPt2iList* pOut, CPathMapInformation* pMap, int nMaxNodes,
                           int* pnNodesUsed) {
  if (pnNodesUsed) *pnNodesUsed = 0;
  if (!pOut || !pMap) return false;
  if (!pMap->IsPointPassable(ptFrom) || !pMap->IsPointPassable(ptTo)) return false;
  bool found =
      pMap->m_pPathDB
          ? FindDatabasePath(ptFrom, ptTo, bTurnsOnly, pOut, pMap, nMaxNodes, pnNodesUsed, nullptr)
          : FindGridPath(ptFrom, ptTo, bTurnsOnly, pOut, pMap, nMaxNodes, pnNodesUsed);
  m_pMap = nullptr;
  return found;
}

bool CPathFinder::FindPathCost(const CPoint2i& ptFrom, const CPoint2i& ptTo,
                               CPathMapInformation* pMap, int nMaxNodes, double& dCost) {
  dCost = 0.0;
  if (!pMap) return false;
  if (pMap->m_pPathDB) {
    // Database routes are costed as FindPath lists them.
    CPt2iList route;
    if (!FindPath(ptFrom, ptTo, false, &route, pMap, nMaxNodes, nullptr)) return false;
    dCost = pMap->GetPathCost(route);
    return true;
  }
  if (!pMap->IsPointPassable(ptFrom) || !pMap->IsPointPassable(ptTo)) return false;
  CPoint2i startCell;
  CPathNode* goal = SearchGrid(ptFrom, ptTo, pMap, nMaxNodes, nullptr, startCell);
  if (goal) {
    // The cells of FindPath's route: the centres of the goal's ancestors after the start, then
    // the destination; summed from the first, as GetPathCost does.
    m_aRouteCells.clear();
    m_aRouteCells.push_back(pMap->PointToCell(ptTo));
    size_t steps = 0;
    for (CPathNode* node = goal->m_pParent;
         node && node->m_Cell != startCell && steps <= m_nNodeCount;
         node = node->m_pParent, ++steps)
      m_aRouteCells.push_back(pMap->PointToCell(pMap->CellCentre(node->m_Cell)));
    for (size_t i = m_aRouteCells.size() - 1; i > 0; --i)
      dCost += pMap->GetMoveCost(m_aRouteCells[i - 1], m_aRouteCells[i]);
  }
  FreeNodes();
  m_pMap = nullptr;
  return goal != nullptr;
}

CPathNode* CPathFinder::SearchGrid(const CPoint2i& ptFrom, const CPoint2i& ptTo,
                                   CPathMapInformation* pMap, int nMaxNodes, int* pnNodesUsed,
                                   CPoint2i& startCell) {
  if (nMaxNodes <= 0) return nullptr;
  m_pMap = pMap;
  FreeNodes();
  const size_t cells = pMap->HasGrid() ? static_cast<size_t>(pMap->GetColumns()) *
                                             static_cast<size_t>(pMap->GetRows())
                                       : 0;
  if (m_aCellNodes.size() != cells) m_aCellNodes.assign(cells, nullptr);

  // A search never leaves the grid: ends outside it (passable on a map without strict bounds)
  // are taken into it, so that a goal that cannot be reached costs at most the grid's cells.
  auto intoGrid = [pMap](CPoint2i cell) {
    cell.m_nX = std::clamp(cell.m_nX, 0, std::max(0, pMap->GetColumns() - 1));
    cell.m_nY = std::clamp(cell.m_nY, 0, std::max(0, pMap->GetRows() - 1));
    return cell;
  };
  startCell = intoGrid(pMap->PointToCell(ptFrom));
  const CPoint2i goalCell = intoGrid(pMap->PointToCell(ptTo));
  PrepareMapReading();
  return AStarSearch(startCell, goalCell, nMaxNodes, pnNodesUsed);
}

bool CPathFinder::FindGridPath(const CPoint2i& ptFrom, const CPoint2i& ptTo, bool bTurnsOnly,
                               CPt2iList* pOut, CPathMapInformation* pMap, int nMaxNodes,
                               int* pnNodesUsed) {
  CPoint2i startCell;
  CPathNode* goal = SearchGrid(ptFrom, ptTo, pMap, nMaxNodes, pnNodesUsed, startCell);
  if (!goal) {
    FreeNodes();
    m_pMap = nullptr;
    return false;
  }
  pOut->AddTail(ptTo);
  int lastDir = -1;
  if (bTurnsOnly && goal->m_pParent) lastDir = StepDirection(goal->m_pParent->m_Cell, goal->m_Cell);
  // Parent links never form a loop (every link was set by a strictly cheaper route); the walk is
  // bounded all the same.
  size_t steps = 0;
  for (CPathNode* node = goal->m_pParent;
       node && node->m_Cell != startCell && steps <= m_nNodeCount;
       node = node->m_pParent, ++steps) {
    if (!bTurnsOnly) {
      pOut->AddHead(pMap->CellCentre(node->m_Cell));
      continue;
    }
    if (!node->m_pParent) break;
    const int d = StepDirection(node->m_pParent->m_Cell, node->m_Cell);
    if (d != lastDir) {
      pOut->AddHead(pMap->CellCentre(node->m_Cell));
      lastDir = d;
    }
  }
  FreeNodes();
  m_pMap = nullptr;
  return true;
}

CPathNode* CPathFinder::AStarSearch(const CPoint2i& start, const CPoint2i& goal, int nMaxNodes,
                                    int* pnNodesUsed) {
  CPathNode* first = NewNode(start);
  NodeSlot(start) = first;
  first->m_dG = 0.0;
  first->m_dH = Heuristic(start, goal);
  first->m_dF = first->m_dG + first->m_dH;
  m_Open.Insert(first);
  int64_t counter = 0;
  CPathNode* found = nullptr;
  for (;;) {
    ++counter;
    CPathNode* node = m_Open.PopFront();
    if (!node) break;
    node->m_bClosed = true;
    if (node->m_Cell == goal) {
      found = node;
      break;
    }
    if (counter > nMaxNodes) break;
    Expand(node, goal);
  }
  if (pnNodesUsed)
    *pnNodesUsed = static_cast<int>(std::min<int64_t>(counter, std::numeric_limits<int>::max()));
  return found;
}

void CPathFinder::Expand(CPathNode* pNode, const CPoint2i& goal) {
  const CPoint2i c = pNode->m_Cell;
  static const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static const int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  // Each direction is usable when its cell may be entered and, for a diagonal step, a straight
  // neighbour beside it is free too.
  auto usableSteps = [](const bool open[8], bool usable[8]) {
    const bool n = open[0], e = open[2], s = open[4], w = open[6];
    usable[0] = n;
    usable[1] = open[1] && (n || e);
    usable[2] = e;
    usable[3] = open[3] && (s || e);
    usable[4] = s;
    usable[5] = open[5] && (s || w);
    usable[6] = w;
    usable[7] = open[7] && (n || w);
  };
  bool open[8];
  bool usable[8];
  if (c.m_nX > m_DirectRect.m_nLeft && c.m_nX + 1 < m_DirectRect.m_nRight &&
      c.m_nY > m_DirectRect.m_nTop && c.m_nY + 1 < m_DirectRect.m_nBottom) {
    // All eight neighbours lie in the directly read rectangle (inside the grid): their codes,
    // step costs and node slots are read at fixed offsets from the cell's own.
    const ptrdiff_t rows = m_pMap->GetRows();
    const ptrdiff_t cols = m_pMap->GetColumns();
    const uint8_t* code = m_pMap->m_ppCodes.data() + c.m_nX * rows + c.m_nY;
    CPathNode** slots = m_aCellNodes.data() + c.m_nY * cols + c.m_nX;
    uint8_t codes[8];
    for (int d = 0; d < 8; ++d) {
      codes[d] = code[kDx[d] * rows + kDy[d]];
      open[d] = codes[d] != PATHMAP_CODE_BLOCKED_A && codes[d] != PATHMAP_CODE_BLOCKED_B;
    }
    usableSteps(open, usable);
    const int here = code[0];
    for (int d = 0; d < 8; ++d) {
      if (!usable[d]) continue;
      const int halved = (static_cast<int>(codes[d]) + here) / 2;
      const double step = (d & 1) ? m_aDiagonalCost[halved] : m_aStraightCost[halved];
      AddSuccessor(pNode, CPoint2i(c.m_nX + kDx[d], c.m_nY + kDy[d]), goal, pNode->m_dG + step,
                   static_cast<uint16_t>((d & 1) ? halved | PATHNODE_STEP_DIAGONAL : halved),
                   slots[kDy[d] * cols + kDx[d]]);
    }
    return;
  }
  for (int d = 0; d < 8; ++d) open[d] = IsStepPassable(CPoint2i(c.m_nX + kDx[d], c.m_nY + kDy[d]));
  usableSteps(open, usable);
  for (int d = 0; d < 8; ++d) {
    if (!usable[d]) continue;
    const CPoint2i cell(c.m_nX + kDx[d], c.m_nY + kDy[d]);
    AddSuccessor(pNode, cell, goal, pNode->m_dG + MoveCost(cell, c), PATHNODE_STEP_ASK_MAP,
                 NodeSlot(cell));
  }
}

inline void CPathFinder::AddSuccessor(CPathNode* pParent, const CPoint2i& cell, const CPoint2i& goal,
                               double g, uint16_t nStep, CPathNode*& slot) {
  CPathNode* node = slot;
  if (node) {
    if (g < node->m_dG) {
      node->m_dG = g;
      node->m_pParent = pParent;
      node->m_dF = g + node->m_dH;
      // An open node keeps its place in the list; a closed one hands the saving on.
      if (node->m_bClosed) PropagateCost(node);
    }
  } else {
    node = NewNode(cell);
    slot = node;
    node->m_pParent = pParent;
    node->m_dG = g;
    node->m_dH = Heuristic(cell, goal);
    node->m_dF = g + node->m_dH;
    m_Open.Insert(node);
  }
  // A cell is produced at most once per expansion, so the eight slots never overflow.
  if (pParent->m_nChildren < 8) {
    pParent->m_anChildSteps[pParent->m_nChildren] = nStep;
    pParent->m_apChildren[pParent->m_nChildren++] = node;
  }
}

void CPathFinder::PropagateCost(CPathNode* pNode) {
  auto relaxChildren = [this](CPathNode* parent) {
    for (uint8_t i = 0; i < parent->m_nChildren; ++i) {
      CPathNode* child = parent->m_apChildren[i];
      // The step's cost as the expansion that produced the child found it.
      const uint16_t step = parent->m_anChildSteps[i];
      const double cost = step == PATHNODE_STEP_ASK_MAP ? MoveCost(child->m_Cell, parent->m_Cell)
                          : (step & PATHNODE_STEP_DIAGONAL)
                              ? m_aDiagonalCost[step & 0xFF]
                              : m_aStraightCost[step];
      const double g = parent->m_dG + cost;
      if (g < child->m_dG) {
        child->m_dG = g;
        child->m_pParent = parent;
        child->m_dF = g + child->m_dH;
        m_Stack.push_back(child);
      }
    }
  };
  relaxChildren(pNode);
  while (!m_Stack.empty()) {
    CPathNode* next = m_Stack.back();
    m_Stack.pop_back();
    relaxChildren(next);
  }
}

bool CPathFinder::FindDatabasePath(const CPoint2i& ptFrom, const CPoint2i& ptTo, bool bTurnsOnly,
                                   CPt2iList* pOut, CPathMapInformation* pMap, int nMaxNodes,
                                   int* pnNodesUsed, int* pnFlags) {
  int localFlags = 0;
  int& flags = pnFlags ? *pnFlags : localFlags;
  flags = 0;
  if (!pOut || !pMap) return false;
  const CPoint2i startCell = pMap->PointToCell(ptFrom);
  const CPoint2i goalCell = pMap->PointToCell(ptTo);
  // The database holds no path from a cell to itself; the grid route answers with the
  // destination alone.
  if (startCell == goalCell || !pMap->m_pPathDB)
    return FindGridPath(ptFrom, ptTo, bTurnsOnly, pOut, pMap, nMaxNodes, pnNodesUsed);

  const CPoint2i start = kDatabaseArea.ClampPoint(startCell);
  const CPoint2i goal = kDatabaseArea.ClampPoint(goalCell);
  const bool startClamped = start != startCell;
  const bool goalClamped = goal != goalCell;
  if (startClamped || goalClamped) flags |= PATHFINDER_DB_CLAMPED;

  CPt2iList answer;
  if (pMap->m_pPathDB->GetPath(start, goal, &answer, &flags)) {
    if (startClamped) pOut->AddTail(pMap->CellCentre(start));
    auto last = std::prev(answer.m_lstPoints.end());
    for (auto it = answer.m_lstPoints.begin(); it != last; ++it)
      pOut->AddTail(pMap->CellCentre(*it));
    if (goalClamped) pOut->AddTail(pMap->CellCentre(goal));
    pOut->AddTail(ptTo);
    return true;
  }

  flags |= PATHFINDER_DB_FALLBACK;
  const int budget = std::min(nMaxNodes, static_cast<int>(m_nNodeLimit));
  CPt2iList route;
  if (!startClamped && !goalClamped) {
    if (!FindGridPath(ptFrom, ptTo, bTurnsOnly, &route, pMap, budget, pnNodesUsed)) return false;
    for (const CPoint2i& pt : route.m_lstPoints)
      if (pt != ptFrom) pOut->AddTail(pt);
    return true;
  }
  // Outside the database area the grid route runs between the clamped cells' centres; the whole
  // route is kept, led in from the start and out to the exact destination.
  const CPoint2i startPoint = startClamped ? pMap->CellCentre(start) : ptFrom;
  const CPoint2i goalPoint = goalClamped ? pMap->CellCentre(goal) : ptTo;
  if (!FindGridPath(startPoint, goalPoint, bTurnsOnly, &route, pMap, budget, pnNodesUsed))
    return false;
  if (startPoint != ptFrom) pOut->AddTail(startPoint);
  pOut->Append(route);
  if (goalPoint != ptTo) pOut->AddTail(ptTo);
  return true;
}

void CPathFinder::Search(const CPoint2i& ptStart, double dMaxCost, CUIntMap* pOut,
                         CPathMapInformation* pMap, const CPt2iList* pExcluded) {
  if (!pOut || !pMap || !pMap->HasGrid()) return;
  const CPoint2i startCell = pMap->PointToCell(ptStart);
  // Records are kept per cell index: a start off the grid has none.
  if (!pMap->IsCellInGrid(startCell)) return;
  m_pMap = pMap;
  const int columns = pMap->GetColumns();
  const int rows = pMap->GetRows();
  const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);

  // Neighbours must lie inside the bounds (right and bottom excluded) and the grid.
  const CRect2i& bounds = pMap->m_Bounds;
  const int left = std::max(bounds.m_nLeft, 0);
  const int top = std::max(bounds.m_nTop, 0);
  const int right = std::min(bounds.m_nRight, columns);
  const int bottom = std::min(bounds.m_nBottom, rows);

  // A flood reaches few of the grid's cells: its arrays (by row-major cell index) stay allocated
  // and set from one flood to the next, and only the cells the last flood touched are put back.
  // The codes are read from the map where a step looks at them.
  std::vector<double>& cost = m_aFloodCost;
  std::vector<int32_t>& prev = m_aFloodPrev;
  std::vector<uint8_t>& state = m_aFloodState;
  std::vector<int32_t>& touched = m_aFloodTouched;
  if (state.size() != cells) {
    cost.assign(cells, 0.0);
    prev.assign(cells, -1);
    state.assign(cells, kFloodNew);
    touched.clear();
  }
  for (const int32_t i : touched) {
    cost[static_cast<size_t>(i)] = 0.0;
    prev[static_cast<size_t>(i)] = -1;
    state[static_cast<size_t>(i)] = kFloodNew;
  }
  touched.clear();
  auto touch = [&](int i) {
    if (state[static_cast<size_t>(i)] == kFloodNew) touched.push_back(i);
  };
  if (pExcluded)
    for (const CPoint2i& pt : pExcluded->m_lstPoints)
      if (pMap->IsCellInGrid(pt)) {
        const int i = pMap->CellToIndex(pt);
        touch(i);
        state[static_cast<size_t>(i)] = kFloodBarred;
      }
  // A cell's code, and whether a step may enter it (passable, not excluded): only cells inside
  // the bounds are ever entered, and there the bounds rule leaves a cell as it is, so where the
  // map holds its columns whole the code is read straight from them.
  const bool direct = pMap->m_ppCodes.size() == cells;
  auto codeAt = [pMap, direct, rows](int x, int y) -> uint8_t {
    if (direct)
      return pMap->m_ppCodes[static_cast<size_t>(x) * static_cast<size_t>(rows) +
                             static_cast<size_t>(y)];
    return pMap->GetCellCode(CPoint2i(x, y));
  };
  auto mayEnter = [pMap, direct](int x, int y, uint8_t c) {
    if (direct) return c != PATHMAP_CODE_BLOCKED_A && c != PATHMAP_CODE_BLOCKED_B;
    return pMap->IsCellPassable(CPoint2i(x, y));
  };
  // A step between two cells inside the bounds costs by the halved sum of their codes: one
  // straight and one diagonal cost per halved sum, taken from StepCost itself.
  double straightCost[256];
  double diagonalCost[256];
  for (int c = 0; c < 256; ++c) {
    straightCost[c] = pMap->StepCost(static_cast<uint8_t>(c), static_cast<uint8_t>(c), false);
    diagonalCost[c] = pMap->StepCost(static_cast<uint8_t>(c), static_cast<uint8_t>(c), true);
  }

  // Dijkstra's order: the open cell with the lowest cost is settled next, the smaller index first
  // among equal costs. A cell keeps the first predecessor that reached it unless a later one is
  // cheaper by more than 0.001. The heap holds (cost, index) entries; an entry whose cost is no
  // longer its cell's is passed over. Steps never cost less than nothing, so a settled cell is
  // never reached more cheaply again and an excluded or settled neighbour is passed over first.
  std::vector<SFloodEntry>& heap = m_aFloodHeap;
  heap.clear();
  auto reach = [&](int ni, double c, int from) {
    if (c > dMaxCost) return;
    const size_t n = static_cast<size_t>(ni);
    if (state[n] == kFloodNew) {
      touch(ni);
    } else {
      if (!(c + 0.001 < cost[n])) return;
      // Only open cells come here: a settled one is never reached more cheaply.
      if (prev[static_cast<size_t>(from)] == ni)
        LogMessage(LOG_ERROR,
                   "Warning:Pathfinder creating a 2 node cycle during openlist processing\n");
    }
    cost[n] = c;
    prev[n] = from;
    state[n] = kFloodOpen;
    FloodHeapPush(heap, SFloodEntry{c, ni});
  };
  static const int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  static const int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  // A cell with its eight neighbours inside the bounds reads their states and codes at fixed
  // offsets from its own (the states by row, the codes by column).
  ptrdiff_t stateStep[8];
  ptrdiff_t codeStep[8];
  for (int d = 0; d < 8; ++d) {
    stateStep[d] = static_cast<ptrdiff_t>(kDy[d]) * columns + kDx[d];
    codeStep[d] = static_cast<ptrdiff_t>(kDx[d]) * rows + kDy[d];
  }
  const int first = pMap->CellToIndex(startCell);
  touch(first);
  prev[first] = first;
  state[first] = kFloodOpen;
  FloodHeapPush(heap, SFloodEntry{0.0, first});
  while (!heap.empty()) {
    const SFloodEntry popped = FloodHeapPop(heap);
    const int current = popped.index;
    if (state[current] != kFloodOpen || popped.cost != cost[current]) continue;
    state[current] = kFloodClosed;
    const double here = popped.cost;
    const int cx = current % columns;
    const int cy = current / columns;
    if (direct && cx > left && cx + 1 < right && cy > top && cy + 1 < bottom) {
      const uint8_t* code = pMap->m_ppCodes.data() + static_cast<ptrdiff_t>(cx) * rows + cy;
      const uint8_t* cellState = state.data() + current;
      const int own = code[0];
      for (int d = 0; d < 8; ++d) {
        if (cellState[stateStep[d]] >= kFloodClosed) continue;
        const uint8_t there = code[codeStep[d]];
        if (there == PATHMAP_CODE_BLOCKED_A || there == PATHMAP_CODE_BLOCKED_B) continue;
        const int halved = (static_cast<int>(there) + own) / 2;
        reach(current + static_cast<int>(stateStep[d]),
              here + ((d & 1) ? diagonalCost[halved] : straightCost[halved]), current);
      }
      continue;
    }
    const CPoint2i cell(cx, cy);
    // Only the start can lie outside the bounds; its steps are costed by the bounds rule.
    const bool inside = bounds.Contains(cell);
    const uint8_t own = codeAt(cx, cy);
    for (int d = 0; d < 8; ++d) {
      const int nx = cx + kDx[d];
      const int ny = cy + kDy[d];
      if (nx < left || nx >= right || ny < top || ny >= bottom) continue;
      const int ni = ny * columns + nx;
      if (state[static_cast<size_t>(ni)] >= kFloodClosed) continue;
      const uint8_t there = codeAt(nx, ny);
      if (!mayEnter(nx, ny, there)) continue;
      double step;
      if (inside) {
        const int halved = (static_cast<int>(there) + own) / 2;
        step = (d & 1) ? diagonalCost[halved] : straightCost[halved];
      } else {
        step = pMap->GetMoveCost(CPoint2i(nx, ny), cell);
      }
      reach(ni, here + step, current);
    }
  }

  const bool packed = dMaxCost != std::numeric_limits<double>::max();
  // Cells are written in ascending index order: each entry goes in just before the first larger
  // key already in the table (its end when the table held nothing above).
  std::map<uint32_t, uint32_t>& table = pOut->m_mapValues;
  auto following = table.begin();
  auto setAt = [&table, &following](uint32_t key, uint32_t value) {
    while (following != table.end() && following->first < key) ++following;
    if (following != table.end() && following->first == key)
      (following++)->second = value;
    else
      table.emplace_hint(following, key, value);
  };
  // The settled cells in ascending index order: the span the flood touched, read straight from
  // the state array, costs less than sorting the touched list.
  int32_t lowest = std::numeric_limits<int32_t>::max(), highest = -1;
  for (const int32_t t : touched) {
    lowest = std::min(lowest, t);
    highest = std::max(highest, t);
  }
  for (int32_t index = lowest; index <= highest; ++index) {
    const size_t i = static_cast<size_t>(index);
    if (state[i] != kFloodClosed) continue;
    if (!packed) {
      const double up = std::ceil(cost[i]);
      const double limit = static_cast<double>(std::numeric_limits<uint32_t>::max());
      setAt(static_cast<uint32_t>(i),
            up >= limit ? std::numeric_limits<uint32_t>::max() : static_cast<uint32_t>(up));
      continue;
    }
    const uint32_t p = static_cast<uint32_t>(prev[i]);
    bool store = true;
    if (p > PATHFINDER_MAX_PREDECESSOR) {
      LogMessage(LOG_ERROR, "Warning::Overflow in pathfinder data.  ");
      LogMessage(LOG_ERROR, "Predecessor with index %u found (max allowed is %u).  ", p,
                 PATHFINDER_MAX_PREDECESSOR);
      LogMessage(LOG_ERROR,
                 "Reduce grid size (either shrink playable area or increase size of each cell)\n");
      // No value could name the predecessor: the cell is left out rather than pointing elsewhere.
      store = false;
    }
    uint32_t packedCost = 0;
    if (cost[i] > static_cast<double>(PATHFINDER_MAX_COST)) {
      const double truncated = std::trunc(cost[i]);
      const int shown = truncated >= static_cast<double>(std::numeric_limits<int>::max())
                            ? std::numeric_limits<int>::max()
                            : static_cast<int>(truncated);
      LogMessage(LOG_ERROR, "Warning::Overflow in pathfinder cost. ");
      LogMessage(LOG_ERROR, "Path from (%d,%d) to (%d, %d) cost %d, which is > allowed max of %d",
                 startCell.m_nX, startCell.m_nY, static_cast<int>(i % static_cast<size_t>(columns)),
                 static_cast<int>(i / static_cast<size_t>(columns)), shown,
                 static_cast<int>(PATHFINDER_MAX_COST));
      LogMessage(LOG_ERROR,
                 "Reduce cost of travel in world (add more roads/plains, take out mountains)\n");
      // The cost saturates: the cell stays reachable and its predecessor chain intact.
      packedCost = PATHFINDER_MAX_COST;
    } else {
      packedCost = static_cast<uint32_t>(cost[i]);
    }
    if (store) setAt(static_cast<uint32_t>(i), (p << PATHFINDER_COST_BITS) | packedCost);
  }
  m_pMap = nullptr;
}
