// What a path controller's search found between two cells, kept so that the same question asked
// again, while the controller's graph, path map and databases stand as they were, is answered
// without searching again. The controller's found-path cache holds ten routes and is asked first;
// on a field where more battalions ask for their ways each frame than it holds, the same routes
// fall out of it and are searched again and again, each search adding a temporary node linked to
// every node in sight and removing it afterwards. The memo holds the searches' results only: the
// controller still files each result in its caches as the search would.
//
// The memo knows nothing of the state a search reads: its owner clears it whenever that changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Point2i.h"

struct CPathSearchResult {
  // The cells of the route as the search leaves it (smoothed), in path-map cells.
  CPt2iList m_Path;
  bool m_bFound = false;
  // Whether a temporary node at the start or at the end saw no other node.
  bool m_bIsolatedStart = false;
  bool m_bIsolatedEnd = false;
};

class CPathSearchMemo {
 public:
  // A memo that holds at most nCapacity results; storing one more forgets all it held first (the
  // searches of a frame come back in the next, so what is forgotten is soon asked again).
  explicit CPathSearchMemo(size_t nCapacity = kDefaultCapacity) : m_nCapacity(nCapacity) {}

  static constexpr size_t kDefaultCapacity = 4096;

  // The result stored for the pair, or null.
  const CPathSearchResult* Find(const CPoint2i& from, const CPoint2i& to) const;
  // Stores (or replaces) the result for the pair.
  void Store(const CPoint2i& from, const CPoint2i& to, const CPathSearchResult& result);
  void Clear() { m_Results.clear(); }
  size_t GetCount() const { return m_Results.size(); }
  size_t GetCapacity() const { return m_nCapacity; }

 private:
  struct Key {
    int32_t m_anCoords[4];
    bool operator==(const Key& o) const {
      return m_anCoords[0] == o.m_anCoords[0] && m_anCoords[1] == o.m_anCoords[1] &&
             m_anCoords[2] == o.m_anCoords[2] && m_anCoords[3] == o.m_anCoords[3];
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  static Key MakeKey(const CPoint2i& from, const CPoint2i& to) {
    return Key{{from.m_nX, from.m_nY, to.m_nX, to.m_nY}};
  }
  size_t m_nCapacity;
  std::unordered_map<Key, CPathSearchResult, KeyHash> m_Results;
};
