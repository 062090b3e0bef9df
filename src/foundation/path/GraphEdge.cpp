/*
 * Stores and loads edges and their list, and finds an edge by scanning the list from the front.
 * Reading is all or nothing for an edge as for a list: values first go to locals or temporary
 * owners and reach the object only once the last read has succeeded. Each edge record carries its
 * own version beside that of the list.
 */
#include "foundation/path/GraphEdge.h"

#include <memory>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

bool CGraphEdge::Write(CFileStream& fs) const {
  return fs.WriteInt(1) && fs.WriteInt(m_nFrom) && fs.WriteInt(m_nTo) && fs.WriteValue(m_dLength) &&
         fs.WriteValue(m_dExtraCost);
}

bool CGraphEdge::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t from = 0;
  int32_t to = 0;
  double length = 0.0;
  double extra = 0.0;
  if (!fs.ReadInt(from) || !fs.ReadInt(to) || !fs.ReadValue(length) || !fs.ReadValue(extra))
    return false;
  m_nFrom = from;
  m_nTo = to;
  m_dLength = length;
  m_dExtraCost = extra;
  return true;
}

// The caller owns the returned edge and must delete it or add it to a list again; the others keep
// their order.
CGraphEdge* CGraphEdgeList::Detach(int32_t nFrom, int32_t nTo) {
  for (auto it = m_lstEdges.begin(); it != m_lstEdges.end(); ++it) {
    CGraphEdge* p = *it;
    if (p->m_nFrom == nFrom && p->m_nTo == nTo) {
      m_lstEdges.erase(it);
      return p;
    }
  }
  return nullptr;
}

const CGraphEdge* CGraphEdgeList::FindEdgeTo(int32_t nTo) const {
  for (const CGraphEdge* p : m_lstEdges)
    if (p->m_nTo == nTo) return p;
  return nullptr;
}

void CGraphEdgeList::Clear(bool bDelete) {
  if (bDelete)
    for (CGraphEdge* p : m_lstEdges) delete p;
  m_lstEdges.clear();
}

bool CGraphEdgeList::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(1) && fs.WriteInt(static_cast<int32_t>(m_lstEdges.size()));
  // The write stands before "&& ok" so that later edges are still written after a failure, while
  // the failure stays in the result.
  for (const CGraphEdge* p : m_lstEdges) ok = p->Write(fs) && ok;
  return ok;
}

bool CGraphEdgeList::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CGraphEdgeList::Read() - the edge list is cut off\n");
    return false;
  }
  if (version != 1) {
    LogMessage(LOG_WARNING, "CGraphEdgeList::Read() - unknown edge list version %d\n", version);
    return false;
  }
  int32_t count = 0;
  // Checked before the reserve, so a damaged count cannot ask for huge memory. The product is
  // taken in 64 bits: 3 edges need 84 bytes.
  if (!fs.ReadInt(count) || count < 0 ||
      static_cast<uint64_t>(count) * GRAPH_EDGE_RECORD_BYTES > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CGraphEdgeList::Read() - %d edges do not fit the file\n", count);
    return false;
  }
  std::vector<std::unique_ptr<CGraphEdge>> edges;
  edges.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto edge = std::make_unique<CGraphEdge>();
    if (!edge->Read(fs)) {
      LogMessage(LOG_WARNING, "CGraphEdgeList::Read() - cannot read edge %d of %d\n", i, count);
      return false;
    }
    edges.push_back(std::move(edge));
  }
  // Ownership passes to the list only here; on an early return above, the unique_ptrs delete the
  // edges read so far.
  for (auto& edge : edges) m_lstEdges.push_back(edge.release());
  return true;
}
