/*
 * Files search results under the four coordinates of a from-to pair, so a route and its reverse
 * are separate entries.
 */
#include "battlefield/PathSearchMemo.h"

size_t CPathSearchMemo::KeyHash::operator()(const Key& k) const {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int32_t c : k.m_anCoords) {
    h ^= static_cast<uint32_t>(c);
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return static_cast<size_t>(h);
}

const CPathSearchResult* CPathSearchMemo::Find(const CPoint2i& from, const CPoint2i& to) const {
  const auto it = m_Results.find(MakeKey(from, to));
  return it == m_Results.end() ? nullptr : &it->second;
}

void CPathSearchMemo::Store(const CPoint2i& from, const CPoint2i& to,
                            const CPathSearchResult& result) {
  if (m_nCapacity == 0) return;
  const Key key = MakeKey(from, to);
  // Replacing a pair already held adds no entry, so a full memo is emptied only for a new one.
  if (m_Results.size() >= m_nCapacity && m_Results.find(key) == m_Results.end())
    m_Results.clear();
  m_Results[key] = result;
}
