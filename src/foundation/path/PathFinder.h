// Searches the grid of a path map. FindPath runs a best-first (A*) search over the cells with
// eight-way moves, a node budget and an integer distance estimate, and returns the route as map
// points (cell centres, or only the cells where the route turns) ending with the exact
// destination; a path map with a path database is asked first. Search floods outward from one
// point up to a cost and fills a table of packed costs and predecessors.
//
// Both searches are deterministic: the open list keeps the order its rules give (newest first
// among equal estimates), the flood always takes the open cell with the smallest index.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

class CPathMapInformation;
class CPt2iList;
class CUIntMap;

// Fields of the packed value Search stores per cell: the predecessor's cell index above the cost.
constexpr uint32_t PATHFINDER_MAX_PREDECESSOR = 0x3FFFF;
constexpr uint32_t PATHFINDER_MAX_COST = 0x3FFF;
constexpr int PATHFINDER_COST_BITS = 14;

// Flags of the database route.
constexpr int PATHFINDER_DB_FALLBACK = 1;  // the database had no answer
constexpr int PATHFINDER_DB_CLAMPED = 2;   // an end was moved into the database area

// One cell reached by FindPath. What every search step reads comes first and a node takes two
// whole cache lines, so that those fields share one line.
struct alignas(64) CPathNode {
  double m_dF = 0.0;  // m_dG + m_dH
  double m_dH = 0.0;  // estimate to the goal (an integer value)
  double m_dG = 0.0;  // cost from the start
  CPoint2i m_Cell;
  CPathNode* m_pParent = nullptr;
  uint8_t m_nChildren = 0;
  bool m_bClosed = false;
  // Every node produced when this node was expanded, in production order: the first
  // m_nChildren slots (the others are not read).
  CPathNode* m_apChildren[8];
  // The step to each child as the search's step-cost tables index it (a diagonal step has
  // PATHNODE_STEP_DIAGONAL set beside the halved code sum), or PATHNODE_STEP_ASK_MAP where the
  // map itself was asked for the cost: handing a saving on then reads no codes.
  uint16_t m_anChildSteps[8];
};

constexpr uint16_t PATHNODE_STEP_DIAGONAL = 0x100;
constexpr uint16_t PATHNODE_STEP_ASK_MAP = 0xFFFF;

class CPathFinder {
 public:
  explicit CPathFinder(int nNodeLimit);
  CPathFinder(const CPathFinder&) = delete;
  CPathFinder& operator=(const CPathFinder&) = delete;
  virtual ~CPathFinder();

  // out must be empty; it is filled on success and stays empty on failure. nodesUsed (when given)
  // gets the search's node counter (0 when no grid search ran).
  bool FindPath(const CPoint2i& ptFrom, const CPoint2i& ptTo, bool bTurnsOnly, CPt2iList* pOut,
                CPathMapInformation* pMap, int nMaxNodes, int* pnNodesUsed);
  // The cost GetPathCost gives the route FindPath finds (flag 0), without building the route;
  // false where FindPath finds none.
  bool FindPathCost(const CPoint2i& ptFrom, const CPoint2i& ptTo, CPathMapInformation* pMap,
                    int nMaxNodes, double& dCost);
  // The database route with its flags word (PATHFINDER_DB_*, and the database's reversed flag).
  bool FindDatabasePath(const CPoint2i& ptFrom, const CPoint2i& ptTo, bool bTurnsOnly,
                        CPt2iList* pOut, CPathMapInformation* pMap, int nMaxNodes, int* pnNodesUsed,
                        int* pnFlags);
  // Adds one entry per reached cell: the packed predecessor and cost (below), or with dMaxCost the
  // largest double the cost rounded up. Cells in pExcluded are never entered. A cost that does not
  // fit its 14 bits is stored as 16383; a predecessor whose index does not fit its 18 bits gets no
  // entry. Both are logged.
  void Search(const CPoint2i& ptStart, double dMaxCost, CUIntMap* pOut, CPathMapInformation* pMap,
              const CPt2iList* pExcluded);

  // 3 per diagonal and 2 per straight cell of the way from a to b.
  static int Heuristic(const CPoint2i& a, const CPoint2i& b);
  // 0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW; (0, 0) for any other direction.
  static CPoint2i GetDirectionOffset(int nDirection);

  int32_t m_nNodeLimit = 0;
  CPathMapInformation* m_pMap = nullptr;

 private:
  // The open list: a sequence in which a new node goes ahead of the first node whose f is at
  // least its own, the first node is taken next, and a node whose cost falls keeps its place.
  // Blocks of nodes each know an upper bound of their f values, so an insertion skips whole
  // blocks that cannot hold its place.
  class COpenList {
   public:
    void Clear() {
      m_aBlocks.clear();
      m_nFront = 0;
    }
    bool IsEmpty() const { return m_nFront == m_aBlocks.size(); }
    CPathNode* PopFront();
    void Insert(CPathNode* pNode);

   private:
    struct Block {
      std::vector<CPathNode*> nodes;  // taken ones before `first`, the live ones in order after
      size_t first = 0;
      double maxF = 0.0;
    };
    // The blocks in order from m_nFront; those before it are emptied. Side by side, so that
    // an insertion's walk to its block reads them in a row.
    std::vector<Block> m_aBlocks;
    size_t m_nFront = 0;
  };

  bool FindGridPath(const CPoint2i& ptFrom, const CPoint2i& ptTo, bool bTurnsOnly, CPt2iList* pOut,
                    CPathMapInformation* pMap, int nMaxNodes, int* pnNodesUsed);
  // The grid search of FindGridPath: the goal's node (null when not reached) with the start's
  // cell. The nodes stay until FreeNodes.
  CPathNode* SearchGrid(const CPoint2i& ptFrom, const CPoint2i& ptTo, CPathMapInformation* pMap,
                        int nMaxNodes, int* pnNodesUsed, CPoint2i& startCell);
  CPathNode* AStarSearch(const CPoint2i& start, const CPoint2i& goal, int nMaxNodes,
                         int* pnNodesUsed);
  void Expand(CPathNode* pNode, const CPoint2i& goal);
  // g is the cell's cost by way of the parent, nStep the step as the parent keeps it (see
  // CPathNode); slot is the cell's node slot (NodeSlot).
  void AddSuccessor(CPathNode* pParent, const CPoint2i& cell, const CPoint2i& goal, double g,
                    uint16_t nStep,
                    CPathNode*& slot);
  void PropagateCost(CPathNode* pNode);
  CPathNode* NewNode(const CPoint2i& cell);
  CPathNode*& NodeSlot(const CPoint2i& cell);
  void FreeNodes();
  // Readings of m_pMap for one grid search: step costs by halved code sum, and the rectangle of
  // cells (inside both the bounds and the grid) whose codes are read directly.
  void PrepareMapReading();
  bool IsInsideDirectRect(const CPoint2i& cell) const {
    return cell.m_nX >= m_DirectRect.m_nLeft && cell.m_nX < m_DirectRect.m_nRight &&
           cell.m_nY >= m_DirectRect.m_nTop && cell.m_nY < m_DirectRect.m_nBottom;
  }
  uint8_t DirectCode(const CPoint2i& cell) const;
  bool IsStepPassable(const CPoint2i& cell) const;
  double MoveCost(const CPoint2i& to, const CPoint2i& from) const;

  double m_aStraightCost[256] = {};
  double m_aDiagonalCost[256] = {};
  int m_nCostsUniform = -1;  // the uniform-cost flag the two tables were read for; -1 none yet
  std::vector<CPoint2i> m_aRouteCells;  // FindPathCost's cells, goal first
  CRect2i m_DirectRect;
  COpenList m_Open;
  std::vector<CPathNode*> m_Stack;
  // The nodes of the running search, and each cell's node: by index inside the grid, in an
  // ordered map outside it (a search takes its ends into the grid and never steps out of it, so
  // only a direct caller of the search could put a node there).
  // Nodes live in chunks that stay allocated from one search to the next; m_nNodeCount are used.
  static constexpr size_t kNodeChunk = 512;
  std::vector<std::unique_ptr<CPathNode[]>> m_aNodeChunks;
  size_t m_nNodeCount = 0;
  std::vector<CPathNode*> m_aCellNodes;
  std::map<std::pair<int32_t, int32_t>, CPathNode*> m_mapOutsideNodes;

  // The flood's arrays by cell index, kept from one flood to the next.
  // A cell of the flood: not reached yet, open, settled, or excluded from the flood (the last two
  // last: a step passes over both).
  enum : uint8_t { kFloodNew, kFloodOpen, kFloodClosed, kFloodBarred };
  struct SFloodEntry {
    double cost;
    int32_t index;
  };
  std::vector<double> m_aFloodCost;
  std::vector<int32_t> m_aFloodPrev;
  std::vector<uint8_t> m_aFloodState;
  std::vector<int32_t> m_aFloodTouched;  // the cells set off their first values, to put back
  std::vector<SFloodEntry> m_aFloodHeap;
};
