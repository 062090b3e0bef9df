/*
 * Turns font ids into CGameFont objects on demand: SetFontFiles enters the paths, GetFont builds a
 * font from them, and FindFont searches the list that GetFont fills. The paths must be entered
 * before an id is requested, or the request yields no font.
 */
#include "engine2d/text/FontManager.h"

#include "engine2d/text/GameFont.h"

CFontManager g_FontManager;

CFontManager::~CFontManager() {
  RemoveAllFonts(true);
  RemoveAllFontFiles();
}

// New paths for an id already loaded have no effect until RemoveAllFonts, because GetFont returns
// early for it.
void CFontManager::SetFontFiles(int32_t nFontID, const char* pszImagePath,
                                const char* pszLookUpPath) {
  m_mapImageFiles.SetAt(nFontID, pszImagePath);
  m_mapLookUpFiles.SetAt(nFontID, pszLookUpPath);
}

void CFontManager::RemoveAllFontFiles() {
  m_mapImageFiles.m_mapValues.clear();
  m_mapLookUpFiles.m_mapValues.clear();
}

void CFontManager::GetFont(int32_t nFontID) {
  if (FindFont(nFontID)) return;
  const auto image = m_mapImageFiles.m_mapValues.find(nFontID);
  const auto lookUp = m_mapLookUpFiles.m_mapValues.find(nFontID);
  if (image == m_mapImageFiles.m_mapValues.end() || lookUp == m_mapLookUpFiles.m_mapValues.end())
    return;
  auto* pFont = new CGameFont;
  // Load sets the id before it opens either file, so FindFont matches the font even when loading
  // fails.
  pFont->Load(nFontID, image->second.c_str(), lookUp->second.c_str());
  m_listFonts.push_back(pFont);
}

CGameFont* CFontManager::FindFont(int32_t nFontID) {
  for (CGameFont* pFont : m_listFonts)
    if (pFont->m_nFontID == nFontID) return pFont;
  return nullptr;
}

// After a call with bDelete, pointers obtained earlier from FindFont dangle.
void CFontManager::RemoveAllFonts(bool bDelete) {
  if (bDelete) {
    for (CGameFont* pFont : m_listFonts) {
      pFont->Unload();
      delete pFont;
    }
  }
  m_listFonts.clear();
}

CGameFont* FindOrLoadFont(CFontManager& manager, int32_t nFontID) {
  if (CGameFont* pFont = manager.FindFont(nFontID)) return pFont;
  manager.GetFont(nFontID);
  // Searches again because GetFont returns nothing; null here means that a path was not entered.
  return manager.FindFont(nFontID);
}
