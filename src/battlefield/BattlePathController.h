// Walking paths for battle units across a battlefield: a path map of passable and impassable
// cells, a sparse visibility graph whose nodes sit next to obstacle corners, and three optional
// run-length databases (node finding, line is free, vicinity) that answer, without a search,
// whether the line from a node to a cell is free and through which node a cell is reached.
//
// All coordinates inside the controller are path-map cells (x = column, y = row).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "battlefield/PathSearchMemo.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/geometry/Size2i.h"
#include "foundation/path/Graph.h"
#include "foundation/path/PathMapInformation.h"

class CFileStream;

// Node id meaning "no node" in the databases' 9- and 10-bit fields. Node ids stay below it: a
// graph that would reach it is refused.
constexpr int32_t PATHNODE_NONE = 511;
constexpr int32_t PATHNODE_MAX_ID = PATHNODE_NONE - 1;
// Side of the square cell window that the vicinity database covers around each node.
constexpr int PATH_VICINITY_WINDOW = 100;

// One database: per node either absent or a list of lines; each line a list of run entries.
template <class T>
struct CPathRunTable {
  bool m_bPresent = false;
  // Indexed by node id - 1; an empty vector is an absent node entry.
  std::vector<std::vector<std::vector<T>>> m_aNodes;

  void Clear() {
    m_bPresent = false;
    m_aNodes.clear();
  }
  // The line of a node, or null when the table, the node entry or the line is absent.
  const std::vector<T>* GetLine(int32_t nNode, int nLine) const {
    if (!m_bPresent || nNode < 1 || static_cast<size_t>(nNode) > m_aNodes.size()) return nullptr;
    const auto& lines = m_aNodes[static_cast<size_t>(nNode) - 1];
    if (nLine < 0 || static_cast<size_t>(nLine) >= lines.size()) return nullptr;
    return &lines[static_cast<size_t>(nLine)];
  }
};

class CBattlePathController {
 public:
  CBattlePathController() = default;
  ~CBattlePathController();
  CBattlePathController(const CBattlePathController&) = delete;
  CBattlePathController& operator=(const CBattlePathController&) = delete;

  // Frees the databases, removes temporary nodes, clears graph, lists and caches and the path
  // map.
  void Release();

  // The controller block of a battlefield description, any block version. False (logged, the
  // controller released) for a damaged block, a graph of more than 510 nodes, or database counts
  // that do not fit the bytes left.
  bool Read(CFileStream& fs);
  // Block version 6 with the three databases in their embedded form.
  bool Write(CFileStream& fs) const;

  // The three databases, embedded (bStandAlone false: in the form of the last block version) or
  // as side files (bStandAlone true: int32 version 1, then the table). A side file of another
  // version is ignored (true). A damaged table is refused (logged): it is left absent and the
  // answer is false.
  bool ReadNodeFindingDB(CFileStream& fs, bool bStandAlone);
  bool ReadLineIsFreeDB(CFileStream& fs, bool bStandAlone);
  bool ReadVicinityDB(CFileStream& fs, bool bStandAlone);
  // The side-file forms.
  bool WriteNodeFindingDB(CFileStream& fs) const;
  bool WriteLineIsFreeDB(CFileStream& fs) const;
  bool WriteVicinityDB(CFileStream& fs) const;

  // Rebuilds nodes and edges from the path map (and the databases when asked).
  void Init(bool bBuildDatabases, CPt2iList* pCrossingsA, CPt2iList* pCrossingsB);
  // Adds a node and its visibility edges; -1 (logged, isolated) when the node ids are used up.
  int32_t AddNode(CPoint2i pt, bool bMapPoint, bool bTemporary, bool* pbIsolated);
  bool AddCrossings(CPt2iList* pA, CPt2iList* pB);
  // The point of the path map nearest to `to` (map points) that a walk from `from` can reach,
  // when `to` lies on open ground that no walk from `from` leads to (a closed courtyard, a shut
  // gate's far side). False when either point stands on no passable cell or `to` is reachable.
  bool FindNearestReachable(CPoint2i from, CPoint2i to, CPoint2i* pOut) const;
  // Rebuilds nodes and edges after cells of the path map changed, keeping the crossings. The
  // databases describe the cells they were built from, so they are dropped: queries search.
  void RebuildAfterCellChange();
  void RemoveTemporaryNodes();

  // Appends a path from `from` to `to` to the list. True only when a path was found; false when
  // there is none (the list may then be empty) or when an end sees no node.
  bool GetPath(CPoint2i from, CPoint2i to, bool bMapCoordinates, CPt2iList* pOut, int nMode,
               const CPt2iList* pViaPoints);
  bool GetPathFromNode(int32_t nStart, CPoint2i target, CPt2iList* pOut);
  void GetNodeToNodePath(int32_t nFrom, int32_t nTo, CIntList* pOut);
  bool SmoothPath(CPt2iList* pPath);
  bool GetNodePositions(CPt2iList* pOut, CPoint2i pt) const;

  void BuildLineIsFreeDB();
  void BuildPreComputedPaths();
  void BuildVicinityDB();

  // Line queries.
  bool IsLineFreeFromNode(int32_t nNode, CPoint2i cell) const;
  bool IsLineFree(CPoint2i a, CPoint2i b, int32_t& nNodeA, int32_t& nNodeB) const;
  bool IsLineBlocked(CPoint2i a, CPoint2i b, bool bMapPoints) const;

  CRect2i GetBounds() const { return m_PathMap.m_Bounds; }
  CRect2i GetGridRect() const;
  CRect2i GetWindowRect(CPoint2i cell, int n) const;
  CRect2i GetCellSquare(CPoint2i centre, int n) const { return GetWindowRect(centre, n); }
  int GetNodeCount() const { return m_Graph.GetVertexCount(); }
  int GetColumns() const { return m_PathMap.GetColumns(); }
  int GetRows() const { return m_PathMap.GetRows(); }
  // The entry node of a cell seen from a node in the node-finding database; -1 when none.
  int32_t LookupNodeFinding(int32_t nNode, CPoint2i cell) const;
  // The same from the vicinity database (cells outside the node's window: -1).
  int32_t LookupVicinity(int32_t nNode, CPoint2i cell) const;
  // Empties the found-path and failed-query caches and the searches' memo (whenever the graph
  // changes).
  void InvalidateCaches();
  // Forgets the searches' results only: for a change of what a search reads (the databases, the
  // path map's open bands) that leaves the graph and the caches as they are.
  void ForgetSearches() { m_SearchMemo.Clear(); }
  const CPathSearchMemo& GetSearchMemo() const { return m_SearchMemo; }

  CPathMapInformation m_PathMap;
  // NodeFindingData words: bits 0-8 node id, bits 16-23 run length.
  CPathRunTable<uint32_t> m_VicinityDB;
  // HighTrafficData: bit 0 free, bits 1-15 run length.
  CPathRunTable<uint16_t> m_LineIsFreeDB;
  // Node-finding words: bits 0-9 node id, bits 10-19 run length.
  CPathRunTable<uint32_t> m_NodeFindingDB;
  int32_t m_nBlockVersion = -1;
  CGraph m_Graph;
  CIntList m_lstCrossingsA;
  CIntList m_lstCrossingsB;
  CPt2iList m_lstBorderPoints;
  CIntList m_lstTemporaryNodes;
  int32_t m_nBuiltNodeCount = 0;
  CSize2i m_BuiltGridSize;
  std::deque<CPt2iList> m_FoundPaths;
  std::deque<CPt2iList> m_FailedQueries;
  // Whether searches take their shortcuts: a result remembered (CPathSearchMemo), an entry node
  // in sight found without a temporary node (FindEntryNodeInSight). Off, every search runs in
  // full, which the shortcuts' tests compare with. The memo is cleared by the methods that change
  // the graph, the path map or the databases; whoever changes those members directly rebuilds the
  // controller after it (RebuildAfterCellChange, Init) or calls ForgetSearches.
  bool m_bSearchShortcuts = true;

 private:
  // Region number of every cell (as the path map's codes are laid out): passable cells joined
  // side by side share one, impassable cells have 0. Built on first use, dropped whenever the
  // path map is read or rebuilt.
  mutable std::vector<int32_t> m_anRegions;
  CPathSearchMemo m_SearchMemo;
  void LabelRegions() const;
  enum class EForm { StandAlone, Embedded };
  bool ReadTable16(CFileStream& fs, CPathRunTable<uint16_t>& table, bool bStandAlone,
                   const char* pszName);
  bool ReadTable32(CFileStream& fs, CPathRunTable<uint32_t>& table, int nLines, int nMaxRuns,
                   bool bStandAlone, bool bShortEntries, const char* pszName);
  // What GetPathFromNode finds first from a temporary node added at the cell when a node in its
  // sight leads straight on to the target (the databases name that node as the target's entry):
  // that node, found without adding the temporary node, linking it to every node in its sight and
  // removing it again. False when no node in sight does, which leaves the search to the node.
  bool FindEntryNodeInSight(CPoint2i cell, CPoint2i target, int32_t* pnNode) const;
  bool IsTemporary(int32_t nNode) const { return m_lstTemporaryNodes.Contains(nNode); }
  CPoint2i NodeCell(int32_t nNode) const { return m_Graph.GetVertexPosition(nNode); }
};
