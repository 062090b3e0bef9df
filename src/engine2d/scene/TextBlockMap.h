// The text blocks of a scene or dialog by id, in ascending id order. The map does not own its
// blocks: the owner deletes them through Clear(true).
#pragma once

#include <cstdint>
#include <map>

class CTextBlock;

class CTextBlockMap {
 public:
  // Stores the block under its m_nID; an entry of that id is overwritten (the old block is
  // neither returned nor deleted).
  void Add(CTextBlock* pBlock);
  CTextBlock* Find(int32_t nID) const;
  // The block of the id, taken out of the map and returned (not deleted); null when none.
  CTextBlock* Remove(int32_t nID);
  // With bDelete, deletes every block; then empties the map.
  void Clear(bool bDelete);
  int GetCount() const { return static_cast<int>(m_mapBlocks.size()); }

  std::map<int32_t, CTextBlock*> m_mapBlocks;
};
