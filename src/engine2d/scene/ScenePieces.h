// The pieces that scenes and dialogs build alike: image sets cut from picture files, backgrounds
// and tooltip bars. Each owner keeps its own lists and its own log wording; the making is here.
#pragma once

#include <cstdint>

class CDDBkgnd;
class CDDImageSet;
class CDDImageSetList;
class CDDSprite;
class CTextBlock;

// The owner's log lines for image sets that cannot be made as asked (formats: rows, columns
// and path; then the path).
struct ImageSetLogLines {
  const char* pszNoCells;
  uint32_t nLoadFailedLevel;
  const char* pszLoadFailed;
};

// The set of the id when the list holds one; else the picture cut into rows x columns (or by the
// shrink data of the shrink path when one is given), appended to the list. A picture that cannot
// be loaded becomes a blank 4 x 4 one (and its shrink path is ignored); pictures with alpha are
// never colour-keyed. Null when rows or columns cut no cells or the shrink data cannot be read.
// *pbLoaded, when given, tells whether the set shows the picture (an existing set counts).
CDDImageSet* MakeImageSet(CDDImageSetList& list, const ImageSetLogLines& log, const char* pszPath,
                          int32_t nID, int32_t nRows, int32_t nCols, const char* pszShrinkPath,
                          bool bColorKey, bool* pbLoaded);

// A background of the picture in the file; null (logged) when it cannot be loaded.
CDDBkgnd* LoadBackground(const char* pszPath);

// A hidden 970 x 22 tooltip bar at (x, y) above everything else: a border of colour 0 around
// `dwFill`, and a copy of the template at (5, 5) as its caption. Bars of one fill share one
// picture, which lives while a bar shows it: delete a bar through DeleteTooltipBar.
CDDSprite* MakeTooltipBar(const CTextBlock* pTemplate, int32_t x, int32_t y, uint32_t dwFill);
// Deletes the tooltip sprite and lets go of its picture: a shared bar picture is freed with its
// last bar, any other image set with its sprite. Null does nothing.
void DeleteTooltipBar(CDDSprite* pTooltip);
