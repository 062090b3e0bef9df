/*
 * Owns text blocks keyed by id, at most one for each id; Remove hands ownership back to the
 * caller.
 */
#include "engine2d/scene/TextBlockMap.h"

#include "engine2d/scene/TextBlock.h"

void CTextBlockMap::Add(CTextBlock* pBlock) {
  if (!pBlock) return;
  CTextBlock*& pHeld = m_mapBlocks[pBlock->m_nID];
  // A new id starts out as null, which delete accepts; adding the held block again must not free
  // it.
  if (pHeld != pBlock) delete pHeld;
  pHeld = pBlock;
}

CTextBlock* CTextBlockMap::Find(int32_t nID) const {
  auto it = m_mapBlocks.find(nID);
  return it == m_mapBlocks.end() ? nullptr : it->second;
}

CTextBlock* CTextBlockMap::Remove(int32_t nID) {
  auto it = m_mapBlocks.find(nID);
  if (it == m_mapBlocks.end()) return nullptr;
  CTextBlock* p = it->second;
  m_mapBlocks.erase(it);
  return p;
}

void CTextBlockMap::Clear(bool bDelete) {
  if (bDelete)
    for (auto& [id, p] : m_mapBlocks) {
      CTextBlock* obj = p;
      p = nullptr;
      delete obj;
    }
  m_mapBlocks.clear();
}
