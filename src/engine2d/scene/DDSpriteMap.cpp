#include "engine2d/scene/DDSpriteMap.h"

#include <vector>

#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"

void CDDSpriteMap::Add(CDDSprite* pSprite) {
  if (pSprite) m_mapSprites[pSprite->m_nID] = pSprite;
}

CDDSprite* CDDSpriteMap::Find(int32_t nID) const {
  auto it = m_mapSprites.find(nID);
  return it == m_mapSprites.end() ? nullptr : it->second;
}

CDDSprite* CDDSpriteMap::Remove(int32_t nID) {
  auto it = m_mapSprites.find(nID);
  if (it == m_mapSprites.end()) return nullptr;
  CDDSprite* p = it->second;
  m_mapSprites.erase(it);
  return p;
}

CDDSprite* CDDSpriteMap::RemoveSprite(const CDDSprite* pSprite) {
  return pSprite ? Remove(pSprite->m_nID) : nullptr;
}

void CDDSpriteMap::Clear(bool bDelete) {
  if (bDelete) {
    // Each deletion may touch other sprites of the map (a child leaves its parent's list), so
    // the map is emptied entry by entry, never holding a pointer to a deleted sprite.
    while (!m_mapSprites.empty()) {
      auto it = m_mapSprites.begin();
      CDDSprite* p = it->second;
      m_mapSprites.erase(it);
      delete p;
    }
  }
  m_mapSprites.clear();
}

void DeleteOwnedSprites(CDDRolloverCmdBtnList& rollovers, CDDSpriteMap& sprites,
                        CDDImageSetList& imageSets) {
  std::vector<CDDRolloverCmdBtn*> buttons(rollovers.m_lstButtons.begin(),
                                          rollovers.m_lstButtons.end());
  rollovers.m_lstButtons.clear();
  for (CDDRolloverCmdBtn* p : buttons) {
    if (sprites.Find(p->m_nID) == p) sprites.Remove(p->m_nID);
    delete p;
  }
  sprites.Clear(true);
  imageSets.m_lstSets.clear();
}
