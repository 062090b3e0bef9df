// The sprites and buttons of a scene or dialog by id, in ascending id order. The map owns
// nothing by itself: its owner deletes the sprites through Clear(true).
#pragma once

#include <cstdint>
#include <map>

class CDDSprite;
class CDDRolloverCmdBtnList;
class CDDImageSetList;

class CDDSpriteMap {
 public:
  // Stores the sprite under its id; an entry of the same id is overwritten without deleting the
  // old sprite (callers keep ids unique).
  void Add(CDDSprite* pSprite);
  CDDSprite* Find(int32_t nID) const;
  // Takes the sprite of the id out of the map and returns it (not deleted); null when none.
  CDDSprite* Remove(int32_t nID);
  // Remove of the sprite's id.
  CDDSprite* RemoveSprite(const CDDSprite* pSprite);
  // With bDelete, deletes every sprite (ascending ids); then empties the map.
  void Clear(bool bDelete);
  int GetCount() const { return static_cast<int>(m_mapSprites.size()); }

  std::map<int32_t, CDDSprite*> m_mapSprites;
};

// What a scene and a dialog both own: deletes the roll-over buttons first, then every other
// sprite in ascending id order, then the image sets; all three containers end empty.
void DeleteOwnedSprites(CDDRolloverCmdBtnList& rollovers, CDDSpriteMap& sprites,
                        CDDImageSetList& imageSets);
