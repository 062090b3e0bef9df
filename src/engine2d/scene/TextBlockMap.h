// The text blocks of a scene or dialog by id, in ascending id order. The map holds the blocks
// for the scene or dialog: a block replaced under its id is deleted, Clear(true) deletes the
// rest, and a block taken out with Remove is the caller's.
#pragma once

#include <cstdint>
#include <map>

class CTextBlock;

class CTextBlockMap {
 public:
  // Stores the block under its m_nID; another block held under that id is deleted.
  void Add(CTextBlock* pBlock);
  CTextBlock* Find(int32_t nID) const;
  // The block of the id, taken out of the map and returned (not deleted); null when none.
  CTextBlock* Remove(int32_t nID);
  // With bDelete, deletes every block; then empties the map.
  void Clear(bool bDelete);
  int GetCount() const { return static_cast<int>(m_mapBlocks.size()); }

  std::map<int32_t, CTextBlock*> m_mapBlocks;
};
