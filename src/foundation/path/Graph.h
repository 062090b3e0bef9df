// A weighted directed graph of numbered vertices at integer positions, with shortest-path
// searches and an optional all-pairs table. The campaign map keeps its highway graphs in it and
// the battle path controllers build their node graphs on it.
//
// Searches are deterministic: vertices are visited in ascending id order where a choice is free,
// edges in their list order, and ties are broken by the order in which vertices were opened.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "foundation/geometry/Point2i.h"
#include "foundation/path/GraphEdge.h"
#include "foundation/path/GraphPreComputedPath.h"

class CFileStream;
class CGraphSearchSpace;
class CIntList;
class CPt2iList;

// Search modes of GetPath.
constexpr int GRAPH_PATH_FIFO = 0;       // first-in first-out relaxation
constexpr int GRAPH_PATH_DIJKSTRA = 1;   // distance-ordered open list
constexpr int GRAPH_PATH_BESTFIRST = 2;  // weighted best-first toward the goal, with a pass limit
constexpr int GRAPH_PATH_TABLE = 3;      // the all-pairs table (point-list form only)

class CGraph {
 public:
  CGraph();
  CGraph(const CGraph&) = delete;
  CGraph& operator=(const CGraph&) = delete;
  ~CGraph();

  // Deletes every edge list with its edges, forgets all vertices and releases the table.
  void Clear();

  // Records the position and an empty edge list; false (nothing changed) when the id exists.
  bool AddVertex(int32_t nId, const CPoint2i& pt);
  // Takes the id GetMaxVertexID() + 1.
  int32_t AddVertex(const CPoint2i& pt);
  // The largest id, never below 0 (0 when empty).
  int32_t GetMaxVertexID() const;
  int GetVertexCount() const { return static_cast<int>(m_mapPositions.size()); }
  bool HasVertex(int32_t nId) const { return m_mapPositions.count(nId) != 0; }
  // Deletes the vertex's edges, every edge that starts or ends at it, and its position.
  void RemoveVertex(int32_t nId);

  // Sets the edge from -> to (reusing an existing one, which moves to the end of the list); with
  // bBothWays also to -> from. False (nothing added) when from is not a vertex; the reverse edge
  // is skipped when to is not one.
  bool AddEdge(int32_t nFrom, int32_t nTo, double dLength, double dExtraCost, bool bBothWays);
  // The edges leaving a vertex; null for an unknown id.
  const CGraphEdgeList* GetEdges(int32_t nId) const;

  // (-1000, -1000) for an id that is not in the graph.
  CPoint2i GetVertexPosition(int32_t nId) const;
  // The smallest id at exactly that position; -1 when none.
  int32_t FindVertexAtPoint(const CPoint2i& pt) const;
  // Merges the vertices into the list so that it holds the (up to) n nearest to the point,
  // nearest first, later ids first among equals; entries it held count as candidates. Returns
  // the list's count.
  int GetNearestVertices(int n, const CPoint2i& pt, CIntList& list) const;

  // Searches with mode 0, 1 or 2 and on success inserts the path (start ... goal) in front of
  // what the list holds. False, the list unchanged, when the goal is not reached, when either end
  // is not a vertex, or for another mode.
  bool GetPath(int32_t nFrom, int32_t nTo, CIntList& path, int nMode) const;
  // Mode 3 answers from the table (falling back to mode 2); any other mode searches. On success
  // appends the positions of the path's vertices.
  bool GetPath(int32_t nFrom, int32_t nTo, CPt2iList& points, int nMode) const;
  // Sum of the edge costs along the path; a two-vertex path without an edge measures the
  // rounded straight distance.
  double GetPathLength(const CIntList& path) const;

  // Version 3 with the table. True when every byte was written.
  bool Write(CFileStream& fs) const;
  // Clears, then reads versions 1 to 3. False for another version (not logged), and for a cut or
  // inconsistent record (logged; the graph is then left empty).
  [[nodiscard]] bool Read(CFileStream& fs);

  // Vertices and edges are added and removed only through the methods above (the searches keep
  // a dense copy of the vertices and of every edge list until the next such change).
  std::map<int32_t, CGraphEdgeList*> m_mapEdges;
  std::map<int32_t, CPoint2i> m_mapPositions;
  CGraphPreComputedPath m_PreComputedPath;

 private:
  mutable std::unique_ptr<CGraphSearchSpace> m_pSearchSpace;
  // While every edge lies in the list of the vertex it leaves and leads to a vertex, each list's
  // m_aSources names the lists that hold an edge to its vertex: removing a vertex, or setting an
  // edge, then looks only at the lists that can hold what it seeks instead of at every list. An
  // edge of another kind (to an id that is not a vertex, or read from a file into another
  // vertex's list) makes every removal look at every list, as the sources are no longer kept,
  // until the graph is cleared.
  bool m_bSourcesKept = true;
  void KeepSourcesOfReadEdges();
  bool SearchPath(int32_t nFrom, int32_t nTo, int nMode, CIntList& path) const;
  [[nodiscard]] bool ReadVertices(CFileStream& fs, int32_t nVersion);
};
