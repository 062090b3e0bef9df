// The localised texts: every text a screen shows, with its box, font and alignment, read once
// from the localised-text file into a fixed array of text blocks. Screens find a block by its
// index or by its tag; tags and the name keys of cities, nations, persons and special items are
// turned into indices by maps that the shell builds and attaches.
#pragma once

#include <cstdint>
#include <memory>

#include "engine2d/scene/TextBlock.h"
#include "foundation/containers/WStrToIntMap.h"

class CStrToIntMap;

// Limits of the localised-text file; what lies past them is ignored.
constexpr int LOCALTEXT_MAX_HEADER = 1023;    // characters of a header line
constexpr int LOCALTEXT_MAX_BODY = 4095;      // characters of a block's text
constexpr int LOCALTEXT_MAX_BLOCKS = 100000;  // blocks of one file

class CLocalTextManager {
 public:
  // Allocates `nCapacity` default text blocks; no maps attached.
  explicit CLocalTextManager(int nCapacity);
  CLocalTextManager(const CLocalTextManager&) = delete;
  CLocalTextManager& operator=(const CLocalTextManager&) = delete;
  ~CLocalTextManager();

  // The maps are the shell's: stored, never copied or freed.
  void SetTextDefsMap(CStrToIntMap* pMap) { m_pTextDefsMap = pMap; }
  void SetCityNameMap(CStrToIntMap* pMap) { m_pCityNameMap = pMap; }
  void SetNationNameMap(CStrToIntMap* pMap) { m_pNationNameMap = pMap; }
  void SetPersonNameMap(CStrToIntMap* pMap) { m_pPersonNameMap = pMap; }
  void SetSpecialItemNameMap(CStrToIntMap* pMap) { m_pSpecialItemNameMap = pMap; }
  CStrToIntMap* GetPersonNameMap() const { return m_pPersonNameMap; }
  CStrToIntMap* GetNationNameMap() const { return m_pNationNameMap; }
  CStrToIntMap* GetCityNameMap() const { return m_pCityNameMap; }
  CStrToIntMap* GetSpecialItemNameMap() const { return m_pSpecialItemNameMap; }

  // Parses the UTF-16LE file and stores the blocks whose index is at least nFirstIndex (and
  // below the capacity); other blocks keep what they held. Failures are logged.
  void Read(const char* pszPath, int nFirstIndex);

  // The block of the index; null when it is negative or not below the capacity.
  CTextBlock* GetTextBlock(int nIndex);
  // The index of the tag in the text-definitions map; 0 when no map is attached (silently) or
  // the tag is missing (with a warning).
  int FindByTag(const char* pszTag);
  int FindCityByTag(const char* pszKey);
  int FindNationByTag(const char* pszKey);
  int FindPersonByTag(const char* pszKey);
  int FindSpecialItemByTag(const char* pszKey);
  // GetTextBlock of FindByTag: a missing tag gives block 0 after the warning.
  CTextBlock* GetTextBlockByTag(const char* pszTag);

  int GetNumTextBlocks() const { return m_nNumTextBlocks; }

  std::unique_ptr<CTextBlock[]> m_pTextBlocks;
  CWStrToIntMap m_FontNameMap;  // font name -> font id; the shell registers the names
  int32_t m_nNumTextBlocks = 0;
  CStrToIntMap* m_pCityNameMap = nullptr;
  CStrToIntMap* m_pNationNameMap = nullptr;
  CStrToIntMap* m_pPersonNameMap = nullptr;
  CStrToIntMap* m_pSpecialItemNameMap = nullptr;
  CStrToIntMap* m_pTextDefsMap = nullptr;

 private:
  // Applies a block's header line and body to the block of the index when it is stored.
  void StoreBlock(int nIndex, int nFirstIndex, const std::u16string& strHeader,
                  const std::u16string& strBody);
};

// The one localised-text manager of the game (null until start-up creates it).
extern CLocalTextManager* g_pLocalTextManager;

// "LOCALTEXT_" + item key with bPlain; otherwise "LOCALTEXT_STD_" + item key in the lettered
// variants and "LOCALTEXT_Irda_" + item key in Irda. In a 260-character buffer of its own, valid
// until the next call; a longer key is cut. (The dialog base compares its text with such keys,
// so the key builder lives beside the manager.)
const char* GAME_GetLocalTextKey(const char* pszItemKey, bool bPlain);
