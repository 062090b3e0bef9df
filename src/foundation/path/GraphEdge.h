// One directed, weighted edge of a graph, and the ordered list of the edges that leave one vertex.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

class CFileStream;

class CGraphEdge {
 public:
  CGraphEdge() = default;
  CGraphEdge(int32_t nFrom, int32_t nTo, double dLength, double dExtraCost)
      : m_nFrom(nFrom), m_nTo(nTo), m_dLength(dLength), m_dExtraCost(dExtraCost) {}

  // What a search pays to cross the edge.
  double GetCost() const { return m_dLength + m_dExtraCost; }

  // version 1, from, to, length, extra cost.
  bool Write(CFileStream& fs) const;
  // False for another version or a short file; the fields are then unchanged.
  [[nodiscard]] bool Read(CFileStream& fs);

  int32_t m_nFrom = 0;
  int32_t m_nTo = 0;
  double m_dLength = 0.0;
  double m_dExtraCost = 0.0;
};

// Bytes of one edge record.
constexpr uint32_t GRAPH_EDGE_RECORD_BYTES = 4 + 4 + 4 + 8 + 8;

// Owns its edges.
class CGraphEdgeList {
 public:
  CGraphEdgeList() = default;
  CGraphEdgeList(const CGraphEdgeList&) = delete;
  CGraphEdgeList& operator=(const CGraphEdgeList&) = delete;
  ~CGraphEdgeList() { Clear(true); }

  void AddTail(CGraphEdge* pEdge) { m_lstEdges.push_back(pEdge); }
  // The first edge with these ends, taken out of the list but not deleted; null when none.
  CGraphEdge* Detach(int32_t nFrom, int32_t nTo);
  // The first edge to the vertex, still in the list; null when none.
  const CGraphEdge* FindEdgeTo(int32_t nTo) const;
  // Empties the list; with bDelete set the edges are deleted too.
  void Clear(bool bDelete);
  int GetCount() const { return static_cast<int>(m_lstEdges.size()); }
  bool IsEmpty() const { return m_lstEdges.empty(); }

  // version 1, count, the edges in list order.
  bool Write(CFileStream& fs) const;
  // Appends one new edge per edge record. A list of another version, a count the file cannot
  // hold or an edge record of another version refuses the whole record (logged): the list then
  // keeps only what it held before.
  [[nodiscard]] bool Read(CFileStream& fs);

  std::list<CGraphEdge*> m_lstEdges;
  // Kept by the graph that holds the list: the vertices whose lists hold an edge to this list's
  // vertex, one entry per such edge, in no particular order.
  std::vector<int32_t> m_aSources;
};
