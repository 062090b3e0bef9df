// A picture cut into a grid of equal cells (animation frames, button states, icon families),
// with an id and a transparency rule: none, the picture's colour key, or its per-pixel alpha.
// Sprites and buttons show one cell of a set; scenes and dialogs keep their sets in a list.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "foundation/containers/OwnedPtrList.h"
#include "platform/WinTypes.h"

class CCellPicture;
class CMyImage;
class CImageShrinkData;
class CRect2i;

constexpr uint32_t IMGSET_COLORKEY = 2;  // transparency by the picture's colour key
constexpr uint32_t IMGSET_ALPHA = 4;     // transparency by the picture's alpha

class CDDImageSet {
 public:
  // Takes over the picture and the shrink data (which may be null). A keyed set takes its key
  // from the picture's pixel (0, 0) and switches the picture's key on.
  CDDImageSet(int32_t nID, int32_t nRows, int32_t nCols, int32_t nCellWidth, int32_t nCellHeight,
              bool bUsesColorKey, bool bUsesAlpha, CMyImage* pImage, CImageShrinkData* pShrinkData);
  virtual ~CDDImageSet();
  CDDImageSet(const CDDImageSet&) = delete;
  CDDImageSet& operator=(const CDDImageSet&) = delete;

  // Stores the numbers and flags; key and alpha together give alpha only (logged).
  void Init(int32_t nID, int32_t nRows, int32_t nCols, int32_t nCellWidth, int32_t nCellHeight,
            bool bUsesColorKey, bool bUsesAlpha);
  // The cell's rectangle in the picture; E_FAIL (logged, out unchanged) outside the grid and for
  // a cell whose sides would lie past 32 bits.
  HRESULT GetSrcRect(int32_t nRow, int32_t nCol, CRect2i* prcOut) const;
  // Is the picture's point transparent under the set's rule? Alpha sets: alpha below 21.
  bool PtIsTransparent(int x, int y) const;

  int32_t m_nID = 0;
  int32_t m_nCols = 0;
  int32_t m_nRows = 0;
  int32_t m_nCellHeight = 0;
  int32_t m_nCellWidth = 0;
  uint32_t m_dwFlags = 0;
  CMyImage* m_pImage = nullptr;
  // A picture held as cells of a small sheet (CCellPicture) instead of m_pImage, which is then
  // null: the renderer draws the set's cells from it as from the whole picture.
  std::unique_ptr<CCellPicture> m_pCellPicture;
  CImageShrinkData* m_pShrinkData = nullptr;
  // Where the owner that places sprites by it puts a sprite relative to its point (the renderer
  // does not read it).
  int32_t m_nDrawOffsetX = 0;
  int32_t m_nDrawOffsetY = 0;
};

// The image sets of a scene or dialog in insertion order; owns them. Owners append new sets at
// the end of m_lstSets themselves.
class CDDImageSetList {
 public:
  CDDImageSetList() = default;
  virtual ~CDDImageSetList();
  CDDImageSetList(const CDDImageSetList&) = delete;
  CDDImageSetList& operator=(const CDDImageSetList&) = delete;

  // The first set with the id, or null.
  CDDImageSet* FindByID(int32_t nID) const;
  // Unlinks the first set with the id, deleting it when asked (otherwise the caller owns it).
  void RemoveByID(int32_t nID, bool bDelete);

  COwnedPtrList<CDDImageSet> m_lstSets;
};
