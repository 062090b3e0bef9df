// The program-wide table of bitmap fonts: for each font id the paths of its picture and its
// look-up file, and the fonts loaded so far. A font is loaded the first time it is asked for and
// stays loaded until the fonts are removed at shutdown; a font whose files were missing stays in
// the list with what it got, so that later requests do not try again.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/containers/IntToStrMap.h"

class CGameFont;

class CFontManager {
 public:
  CFontManager() = default;
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;
  // Deletes every font, then the file tables.
  virtual ~CFontManager();

  // Enters the font's two files (the shell registers every font at start-up).
  void SetFontFiles(int32_t nFontID, const char* pszImagePath, const char* pszLookUpPath);
  // Forgets both file tables.
  void RemoveAllFontFiles();

  // Makes sure the font is loaded: nothing when it is, or when either table lacks the id;
  // otherwise loads it and appends it to the list. Callers follow it with FindFont.
  void GetFont(int32_t nFontID);
  // The first loaded font with the id, or null; never loads.
  CGameFont* FindFont(int32_t nFontID);
  // With bDelete every font is unloaded and deleted; the list is emptied either way.
  void RemoveAllFonts(bool bDelete);

  std::list<CGameFont*> m_listFonts;  // owned, in loading order
  CIntToStrMap m_mapImageFiles;       // font id -> path of the font picture
  CIntToStrMap m_mapLookUpFiles;      // font id -> path of the look-up file
};

// The game's one font manager; it lives as long as the program.
extern CFontManager g_FontManager;

// FindFont, loading the font first when it is not loaded yet.
CGameFont* FindOrLoadFont(CFontManager& manager, int32_t nFontID);
