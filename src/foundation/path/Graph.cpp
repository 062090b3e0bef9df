#include "foundation/path/Graph.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"

namespace {

// Every vertex starts a search this far away.
constexpr double kUnreached = std::numeric_limits<double>::max();

}  // namespace

// The vertices numbered densely in ascending id order, with their edge lists and positions. Edges
// that lead to an id that is not a vertex are passed over by every search. Kept by the graph
// until a vertex or an edge comes or goes; the edges' costs are read at each search.
class CGraphSearchSpace {
 public:
  explicit CGraphSearchSpace(const CGraph& graph) {
    const size_t n = graph.m_mapPositions.size();
    m_aIds.reserve(n);
    m_aEdges.reserve(n);
    m_aPositions.reserve(n);
    // Both maps are ordered by id: the edge lists are met walking alongside the positions.
    auto edges = graph.m_mapEdges.begin();
    for (const auto& [id, pt] : graph.m_mapPositions) {
      m_aIds.push_back(id);
      m_aPositions.push_back(pt);
      while (edges != graph.m_mapEdges.end() && edges->first < id) ++edges;
      m_aEdges.push_back(edges != graph.m_mapEdges.end() && edges->first == id ? edges->second
                                                                              : nullptr);
    }
    // Ids that lie close together are found through a table over their range.
    if (n > 0) {
      const int64_t range = static_cast<int64_t>(m_aIds.back()) - m_aIds.front() + 1;
      if (range <= 4 * static_cast<int64_t>(n) + 64) {
        m_aIndexOfId.assign(static_cast<size_t>(range), -1);
        for (size_t i = 0; i < n; ++i)
          m_aIndexOfId[static_cast<size_t>(static_cast<int64_t>(m_aIds[i]) - m_aIds.front())] =
              static_cast<int>(i);
      }
    }
    // Each vertex's edges in list order, with the index they lead to.
    m_aEdgeStart.reserve(n + 1);
    for (size_t i = 0; i < n; ++i) {
      m_aEdgeStart.push_back(m_aEdgeTo.size());
      if (!m_aEdges[i]) continue;
      for (const CGraphEdge* e : m_aEdges[i]->m_lstEdges) {
        const int w = IndexOf(e->m_nTo);
        if (w < 0) continue;
        m_aEdgeTo.push_back(w);
        m_aEdgeRefs.push_back(e);
      }
    }
    m_aEdgeStart.push_back(m_aEdgeTo.size());
  }
  int Count() const { return static_cast<int>(m_aIds.size()); }
  int IndexOf(int32_t id) const {
    if (!m_aIndexOfId.empty()) {
      const int64_t at = static_cast<int64_t>(id) - m_aIds.front();
      return at < 0 || at >= static_cast<int64_t>(m_aIndexOfId.size())
                 ? -1
                 : m_aIndexOfId[static_cast<size_t>(at)];
    }
    auto it = std::lower_bound(m_aIds.begin(), m_aIds.end(), id);
    return it != m_aIds.end() && *it == id ? static_cast<int>(it - m_aIds.begin()) : -1;
  }
  int32_t Id(int i) const { return m_aIds[i]; }
  const CPoint2i& Position(int i) const { return m_aPositions[i]; }
  template <class F>
  void ForEachEdge(int i, F&& f) const {
    for (size_t k = m_aEdgeStart[static_cast<size_t>(i)];
         k < m_aEdgeStart[static_cast<size_t>(i) + 1]; ++k)
      f(*m_aEdgeRefs[k], m_aEdgeTo[k]);
  }

 private:
  std::vector<int32_t> m_aIds;
  std::vector<const CGraphEdgeList*> m_aEdges;
  std::vector<CPoint2i> m_aPositions;
  std::vector<size_t> m_aEdgeStart;
  std::vector<int> m_aEdgeTo;
  std::vector<const CGraphEdge*> m_aEdgeRefs;
  // Index by id minus the smallest id (-1 for no vertex); empty when the ids are spread widely.
  std::vector<int> m_aIndexOfId;
};

namespace {

// Puts start ... goal in front of what the list holds, following the predecessors back from the
// goal. A chain longer than the vertex count cannot happen; it is cut rather than followed.
void PrependPath(const CGraphSearchSpace& space, const std::vector<int>& pred, int start, int goal,
                 CIntList& out) {
  std::vector<int32_t> ids;
  for (int v = goal; v >= 0 && static_cast<int>(ids.size()) <= space.Count(); v = pred[v]) {
    ids.push_back(space.Id(v));
    if (v == start) break;
  }
  std::reverse(ids.begin(), ids.end());
  out.m_lstValues.insert(out.m_lstValues.begin(), ids.begin(), ids.end());
}

int64_t SquaredDistance(const CPoint2i& a, const CPoint2i& b) {
  const int64_t dx = static_cast<int64_t>(a.m_nX) - b.m_nX;
  const int64_t dy = static_cast<int64_t>(a.m_nY) - b.m_nY;
  return dx * dx + dy * dy;
}

}  // namespace

CGraph::CGraph() = default;

CGraph::~CGraph() { Clear(); }

void CGraph::Clear() {
  m_pSearchSpace.reset();
  for (auto& [id, list] : m_mapEdges) delete list;
  m_mapEdges.clear();
  m_mapPositions.clear();
  m_PreComputedPath.Clear();
  m_bSourcesKept = true;
}

void CGraph::KeepSourcesOfReadEdges() {
  for (auto& [id, list] : m_mapEdges) list->m_aSources.clear();
  for (const auto& [id, list] : m_mapEdges) {
    for (const CGraphEdge* e : list->m_lstEdges) {
      const auto to = m_mapEdges.find(e->m_nTo);
      if (e->m_nFrom != id || to == m_mapEdges.end()) {
        m_bSourcesKept = false;
        return;
      }
      to->second->m_aSources.push_back(id);
    }
  }
}

bool CGraph::AddVertex(int32_t nId, const CPoint2i& pt) {
  if (m_mapPositions.count(nId) != 0) return false;
  m_pSearchSpace.reset();
  m_mapPositions[nId] = pt;
  auto& list = m_mapEdges[nId];
  if (!list) list = new CGraphEdgeList;
  return true;
}

int32_t CGraph::AddVertex(const CPoint2i& pt) {
  const int32_t id = GetMaxVertexID() + 1;
  AddVertex(id, pt);
  return id;
}

int32_t CGraph::GetMaxVertexID() const {
  if (m_mapPositions.empty()) return 0;
  return std::max<int32_t>(0, m_mapPositions.rbegin()->first);
}

void CGraph::RemoveVertex(int32_t nId) {
  m_pSearchSpace.reset();
  auto own = m_mapEdges.find(nId);
  const auto dropEdgesOf = [nId](CGraphEdgeList& list) {
    list.m_lstEdges.remove_if([nId](CGraphEdge* e) {
      if (e->m_nFrom != nId && e->m_nTo != nId) return false;
      delete e;
      return true;
    });
  };
  if (!m_bSourcesKept || own == m_mapEdges.end()) {
    if (own != m_mapEdges.end()) {
      delete own->second;
      m_mapEdges.erase(own);
    }
    for (auto& [id, list] : m_mapEdges) dropEdgesOf(*list);
    m_mapPositions.erase(nId);
    return;
  }
  // The vertices it leads to forget it as a source; those that lead to it lose those edges (each
  // lies in the list of the vertex it leaves, so only its end can name the vertex).
  for (const CGraphEdge* e : own->second->m_lstEdges) {
    if (e->m_nTo == nId) continue;
    const auto to = m_mapEdges.find(e->m_nTo);
    if (to == m_mapEdges.end()) continue;
    std::vector<int32_t>& sources = to->second->m_aSources;
    const auto named = std::find(sources.rbegin(), sources.rend(), nId);
    if (named != sources.rend()) sources.erase(std::next(named).base());
  }
  std::vector<int32_t> sources = std::move(own->second->m_aSources);
  delete own->second;
  m_mapEdges.erase(own);
  // A source named k times holds k edges to the vertex. They are sought from the list's end, where
  // an edge set last stands (a vertex added for one search and removed after it was linked last).
  std::sort(sources.begin(), sources.end());
  for (size_t i = 0; i < sources.size();) {
    size_t j = i;
    while (j < sources.size() && sources[j] == sources[i]) ++j;
    const auto from = m_mapEdges.find(sources[i]);
    if (sources[i] != nId && from != m_mapEdges.end()) {
      std::list<CGraphEdge*>& edges = from->second->m_lstEdges;
      size_t nLeft = j - i;
      for (auto it = edges.end(); nLeft > 0 && it != edges.begin();) {
        --it;
        if ((*it)->m_nTo != nId) continue;
        delete *it;
        it = edges.erase(it);
        --nLeft;
      }
    }
    i = j;
  }
  m_mapPositions.erase(nId);
}

bool CGraph::AddEdge(int32_t nFrom, int32_t nTo, double dLength, double dExtraCost,
                     bool bBothWays) {
  auto it = m_mapEdges.find(nFrom);
  if (it == m_mapEdges.end() || m_mapPositions.count(nFrom) == 0) return false;
  m_pSearchSpace.reset();
  CGraphEdge* edge = nullptr;
  const auto to = m_mapEdges.find(nTo);
  if (to == m_mapEdges.end()) m_bSourcesKept = false;
  if (!m_bSourcesKept) {
    edge = it->second->Detach(nFrom, nTo);
  } else {
    // The list holds an edge to nTo only where nTo's sources name it: the shorter of the two
    // is searched.
    std::vector<int32_t>& sources = to->second->m_aSources;
    if (sources.size() < it->second->m_lstEdges.size()) {
      if (std::find(sources.begin(), sources.end(), nFrom) != sources.end())
        edge = it->second->Detach(nFrom, nTo);
    } else {
      edge = it->second->Detach(nFrom, nTo);
    }
    if (!edge) sources.push_back(nFrom);
  }
  if (!edge) edge = new CGraphEdge;
  edge->m_nFrom = nFrom;
  edge->m_nTo = nTo;
  edge->m_dLength = dLength;
  edge->m_dExtraCost = dExtraCost;
  it->second->AddTail(edge);
  if (bBothWays) AddEdge(nTo, nFrom, dLength, dExtraCost, false);
  return true;
}

const CGraphEdgeList* CGraph::GetEdges(int32_t nId) const {
  auto it = m_mapEdges.find(nId);
  return it == m_mapEdges.end() ? nullptr : it->second;
}

CPoint2i CGraph::GetVertexPosition(int32_t nId) const {
  auto it = m_mapPositions.find(nId);
  return it == m_mapPositions.end() ? CPoint2i(-1000, -1000) : it->second;
}

int32_t CGraph::FindVertexAtPoint(const CPoint2i& pt) const {
  for (const auto& [id, pos] : m_mapPositions)
    if (pos == pt) return id;
  return -1;
}

int CGraph::GetNearestVertices(int n, const CPoint2i& pt, CIntList& list) const {
  auto& values = list.m_lstValues;
  for (const auto& [id, pos] : m_mapPositions) {
    const int64_t d = SquaredDistance(pos, pt);
    auto at = std::find_if(values.begin(), values.end(), [&](int32_t other) {
      return SquaredDistance(GetVertexPosition(other), pt) >= d;
    });
    if (at != values.end()) {
      values.insert(at, id);
      if (static_cast<int>(values.size()) > n) values.pop_back();
    } else if (static_cast<int>(values.size()) < n) {
      values.push_back(id);
    }
  }
  return list.GetCount();
}

bool CGraph::GetPath(int32_t nFrom, int32_t nTo, CIntList& path, int nMode) const {
  if (nMode != GRAPH_PATH_FIFO && nMode != GRAPH_PATH_DIJKSTRA && nMode != GRAPH_PATH_BESTFIRST)
    return false;
  if (!HasVertex(nFrom) || !HasVertex(nTo)) return false;
  return SearchPath(nFrom, nTo, nMode, path);
}

bool CGraph::SearchPath(int32_t nFrom, int32_t nTo, int nMode, CIntList& path) const {
  if (!m_pSearchSpace) m_pSearchSpace = std::make_unique<CGraphSearchSpace>(*this);
  const CGraphSearchSpace& space = *m_pSearchSpace;
  const int n = space.Count();
  const int start = space.IndexOf(nFrom);
  const int goal = space.IndexOf(nTo);
  std::vector<int> pred(static_cast<size_t>(n), -1);

  if (nMode == GRAPH_PATH_FIFO) {
    std::vector<double> dist(static_cast<size_t>(n), kUnreached);
    // Edges taken from the start: a chain that grows past the vertex count can only come from a
    // cycle of negative cost, which would otherwise relax for ever.
    std::vector<int> hops(static_cast<size_t>(n), 0);
    dist[start] = 0.0;
    std::deque<int> queue{start};
    while (!queue.empty()) {
      const int v = queue.front();
      queue.pop_front();
      if (v == goal) {
        PrependPath(space, pred, start, goal, path);
        return true;
      }
      bool cycle = false;
      space.ForEachEdge(v, [&](const CGraphEdge& e, int w) {
        const double c = dist[v] + e.m_dLength + e.m_dExtraCost;
        if (!(c < dist[w])) return;
        if (hops[v] + 1 >= n) cycle = true;
        dist[w] = c;
        pred[w] = v;
        hops[w] = hops[v] + 1;
        queue.push_back(w);
      });
      if (cycle) return false;
    }
    return false;
  }

  if (nMode == GRAPH_PATH_DIJKSTRA) {
    // The open list ordered by distance; equal distances keep the order in which they were
    // opened, which the sequence number records. It is a binary heap of (distance, sequence)
    // entries: a vertex opened again leaves its older entry behind, which is passed over.
    enum : uint8_t { kNew, kOpen, kClosed };
    std::vector<double> dist(static_cast<size_t>(n), kUnreached);
    std::vector<uint8_t> state(static_cast<size_t>(n), kNew);
    std::vector<uint64_t> openSeq(static_cast<size_t>(n), 0);
    struct OpenEntry {
      double dist;
      uint64_t seq;
      int vertex;
    };
    auto later = [](const OpenEntry& a, const OpenEntry& b) {
      return a.dist > b.dist || (a.dist == b.dist && a.seq > b.seq);
    };
    std::vector<OpenEntry> open;
    auto push = [&open, &later](double d, uint64_t sq, int v) {
      open.push_back({d, sq, v});
      std::push_heap(open.begin(), open.end(), later);
    };
    uint64_t seq = 0;
    dist[start] = 0.0;
    state[start] = kOpen;
    openSeq[start] = seq;
    push(0.0, seq++, start);
    while (!open.empty()) {
      std::pop_heap(open.begin(), open.end(), later);
      const OpenEntry taken = open.back();
      open.pop_back();
      const int v = taken.vertex;
      if (state[v] != kOpen || openSeq[v] != taken.seq) continue;
      state[v] = kClosed;
      if (v == goal) {
        PrependPath(space, pred, start, goal, path);
        return true;
      }
      space.ForEachEdge(v, [&](const CGraphEdge& e, int w) {
        if (state[w] == kClosed) return;
        const double c = dist[v] + e.m_dLength + e.m_dExtraCost;
        if (!(c < dist[w])) return;
        pred[w] = v;
        dist[w] = c;
        state[w] = kOpen;
        openSeq[w] = seq;
        push(c, seq++, w);
      });
    }
    return false;
  }

  // Weighted best-first: g is the cost so far, h three times the rounded straight distance to
  // the goal. A vertex may stand in the open list more than once; taking it removes them all.
  std::vector<double> g(static_cast<size_t>(n), 0.0);
  std::vector<double> h(static_cast<size_t>(n), 0.0);
  std::vector<double> f(static_cast<size_t>(n), 0.0);
  std::vector<int> openEntries(static_cast<size_t>(n), 0);
  std::vector<bool> closed(static_cast<size_t>(n), false);
  // The open list is a sequence with new entries in front, from which the first entry of the
  // lowest f is taken. All entries of one vertex share its f, and the vertex stands where its
  // newest entry stands; so the vertex taken is the one of the lowest f, the most recently
  // entered among equals. A binary heap of (f, entry number) gives the same order; an entry
  // that is no longer its vertex's newest, or whose vertex was taken, is passed over.
  struct OpenEntry {
    double f;
    uint64_t seq;
    int vertex;
  };
  auto later = [](const OpenEntry& a, const OpenEntry& b) {
    return a.f > b.f || (a.f == b.f && a.seq < b.seq);
  };
  std::vector<OpenEntry> open;
  std::vector<uint64_t> newest(static_cast<size_t>(n), 0);
  uint64_t entries = 0;
  auto push = [&](int v) {
    newest[v] = entries;
    open.push_back({f[v], entries++, v});
    std::push_heap(open.begin(), open.end(), later);
  };
  push(start);
  openEntries[start] = 1;
  const uint64_t nn = static_cast<uint64_t>(n);
  const uint64_t passLimit = nn > 2097151u ? std::numeric_limits<uint64_t>::max() : nn * nn * nn;
  const CPoint2i& goalPos = space.Position(goal);
  uint64_t passes = 0;
  while (!open.empty() && passes <= passLimit) {
    std::pop_heap(open.begin(), open.end(), later);
    const OpenEntry taken = open.back();
    open.pop_back();
    const int v = taken.vertex;
    if (closed[v] || newest[v] != taken.seq) continue;
    ++passes;
    openEntries[v] = 0;
    closed[v] = true;
    if (v == goal) {
      PrependPath(space, pred, start, goal, path);
      return true;
    }
    space.ForEachEdge(v, [&](const CGraphEdge& e, int w) {
      if (closed[w]) return;
      const double c = g[v] + e.m_dExtraCost + e.m_dLength;
      // A vertex already open keeps its entry and its better route.
      if (openEntries[w] > 0 && c >= g[w]) return;
      pred[w] = v;
      g[w] = c;
      const CPoint2i& pos = space.Position(w);
      h[w] = 3.0 * RoundToInt(GetDistance(pos.m_nX, pos.m_nY, goalPos.m_nX, goalPos.m_nY));
      f[w] = g[w] + h[w];
      push(w);
      ++openEntries[w];
    });
  }
  return false;
}

bool CGraph::GetPath(int32_t nFrom, int32_t nTo, CPt2iList& points, int nMode) const {
  CIntList ids;
  bool found = false;
  if (nMode != GRAPH_PATH_TABLE) {
    found = GetPath(nFrom, nTo, ids, nMode);
  } else if (HasVertex(nFrom) && HasVertex(nTo)) {
    const CGraphEdgeList* fromEdges = GetEdges(nFrom);
    const CGraphEdgeList* toEdges = GetEdges(nTo);
    if (nFrom == nTo) {
      ids.AddTail(nFrom);
      found = true;
    } else if (!fromEdges || !toEdges || fromEdges->IsEmpty() || toEdges->IsEmpty()) {
      found = GetPath(nFrom, nTo, ids, GRAPH_PATH_BESTFIRST);
    } else if (fromEdges->FindEdgeTo(nTo) || toEdges->FindEdgeTo(nFrom)) {
      ids.AddTail(nFrom);
      ids.AddTail(nTo);
      found = true;
    } else {
      // The goal's edge to j stands for the way from j to the goal: edges are laid both ways.
      const CIntList* bestPath = nullptr;
      double bestCost = 0.0;
      for (const CGraphEdge* ei : fromEdges->m_lstEdges) {
        for (const CGraphEdge* ej : toEdges->m_lstEdges) {
          const int i = ei->m_nTo - 1;
          const int j = ej->m_nTo - 1;
          if (!m_PreComputedPath.HasCell(i, j)) continue;
          // An empty cell holds no known path (the pair was not connected when it was filled).
          const CIntList& cell = m_PreComputedPath.m_ppPaths[i][j];
          if (cell.IsEmpty()) continue;
          const double cost = m_PreComputedPath.m_ppDistances[i][j] + ei->GetCost() + ej->GetCost();
          if (!bestPath || cost < bestCost) {
            bestPath = &cell;
            bestCost = cost;
          }
        }
      }
      if (bestPath) {
        ids.AddTail(nFrom);
        ids.Append(*bestPath);
        ids.AddTail(nTo);
        found = true;
      } else {
        found = GetPath(nFrom, nTo, ids, GRAPH_PATH_BESTFIRST);
      }
    }
  }
  if (found)
    for (int32_t id : ids.m_lstValues) points.AddTail(GetVertexPosition(id));
  return found;
}

double CGraph::GetPathLength(const CIntList& path) const {
  const std::vector<int32_t> values(path.m_lstValues.begin(), path.m_lstValues.end());
  if (values.size() < 2) return 0.0;
  const int32_t last = values.back();
  double length = 0.0;
  for (int32_t v : values) {
    if (v == last) continue;
    // The step is measured from the value's first occurrence.
    const size_t first =
        static_cast<size_t>(std::find(values.begin(), values.end(), v) - values.begin());
    const int32_t w = values[first + 1];
    const CGraphEdgeList* edges = GetEdges(v);
    const CGraphEdge* edge = edges ? edges->FindEdgeTo(w) : nullptr;
    if (edge) {
      length += edge->GetCost();
    } else if (values.size() == 2) {
      const CPoint2i a = GetVertexPosition(v);
      const CPoint2i b = GetVertexPosition(w);
      return RoundToInt(GetDistance(a.m_nX, a.m_nY, b.m_nX, b.m_nY));
    }
  }
  return length;
}

bool CGraph::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(3) && fs.WriteInt(static_cast<int32_t>(m_mapPositions.size()));
  for (const auto& [id, pos] : m_mapPositions) {
    ok = fs.WriteInt(id) && fs.WriteInt(pos.m_nX) && fs.WriteInt(pos.m_nY) && ok;
    const CGraphEdgeList* edges = GetEdges(id);
    if (edges) {
      ok = edges->Write(fs) && ok;
    } else {
      const CGraphEdgeList none;
      ok = none.Write(fs) && ok;
    }
  }
  return m_PreComputedPath.Write(fs) && ok;
}

bool CGraph::Read(CFileStream& fs) {
  Clear();
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CGraph::Read() - the graph record is cut off\n");
    return false;
  }
  if (version < 1 || version > 3) return false;
  if (!ReadVertices(fs, version)) {
    Clear();
    return false;
  }
  KeepSourcesOfReadEdges();
  if (version == 3) {
    bool unknown = false;
    if (!m_PreComputedPath.Read(fs, &unknown) && !unknown) {
      Clear();
      return false;
    }
  }
  return true;
}

bool CGraph::ReadVertices(CFileStream& fs, int32_t nVersion) {
  int32_t count = 0;
  // A vertex takes its position, its id from version 2 on, and at least an empty edge list.
  const uint32_t minBytes = (nVersion >= 2 ? 12u : 8u) + 8u;
  if (!fs.ReadInt(count) || count < 0 ||
      static_cast<uint64_t>(count) * minBytes > fs.GetRemaining()) {
    LogMessage(LOG_WARNING, "CGraph::Read() - %d vertices do not fit the file\n", count);
    return false;
  }
  for (int32_t k = 0; k < count; ++k) {
    int32_t id = k;
    int32_t storedId = 0;
    int32_t x = 0;
    int32_t y = 0;
    // Before version 3 the vertices are numbered in file order, whatever id was stored.
    if (nVersion >= 2 && !fs.ReadInt(storedId)) break;
    if (nVersion == 3) id = storedId;
    if (!fs.ReadInt(x) || !fs.ReadInt(y)) {
      LogMessage(LOG_WARNING, "CGraph::Read() - vertex %d of %d is cut off\n", k, count);
      return false;
    }
    if (!AddVertex(id, CPoint2i(x, y))) {
      LogMessage(LOG_WARNING, "CGraph::Read() - vertex id %d appears twice\n", id);
      return false;
    }
    if (!m_mapEdges[id]->Read(fs)) {
      LogMessage(LOG_WARNING, "CGraph::Read() - cannot read the edges of vertex %d\n", id);
      return false;
    }
  }
  if (static_cast<int32_t>(m_mapPositions.size()) != count) {
    LogMessage(LOG_WARNING, "CGraph::Read() - vertex %d of %d is cut off\n", GetVertexCount(),
               count);
    return false;
  }
  return true;
}
