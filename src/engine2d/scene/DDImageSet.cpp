/*
 * Keeps a picture as a grid of equal cells and answers which rectangle a cell covers and whether a
 * picture point is see-through. The constructor has Init settle the transparency rule in m_dwFlags
 * before it touches the picture, and PtIsTransparent later reads the same flags. The list finds
 * its sets by walking them in order and comparing ids.
 */
#include "engine2d/scene/DDImageSet.h"

#include "engine2d/image/CellPicture.h"
#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "foundation/containers/OwnedObjectList.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"

namespace {
// Alpha sets treat alpha values below this as transparent.
constexpr uint32_t kOpaqueAlpha = 0x15;
}  // namespace

CDDImageSet::CDDImageSet(int32_t nID, int32_t nRows, int32_t nCols, int32_t nCellWidth,
                         int32_t nCellHeight, bool bUsesColorKey, bool bUsesAlpha, CMyImage* pImage,
                         CImageShrinkData* pShrinkData) {
  Init(nID, nRows, nCols, nCellWidth, nCellHeight, bUsesColorKey, bUsesAlpha);
  // Tests the flag, not bUsesColorKey: when both rules are asked for, Init keeps alpha alone and
  // no key is taken from the picture.
  if ((m_dwFlags & IMGSET_COLORKEY) && pImage) {
    pImage->m_dwColorKey = pImage->GetPixel(0, 0);
    pImage->m_bUsesColorKey = true;
  }
  m_pImage = pImage;
  m_pShrinkData = pShrinkData;
}

CDDImageSet::~CDDImageSet() {
  // The set deletes both objects, so neither may be shared with another set.
  delete m_pImage;
  delete m_pShrinkData;
}

void CDDImageSet::Init(int32_t nID, int32_t nRows, int32_t nCols, int32_t nCellWidth,
                       int32_t nCellHeight, bool bUsesColorKey, bool bUsesAlpha) {
  LogMessage(LOG_TRACE,
             "Entering CDDImageSet::Init(nID:%d,nRows:%d,nCols:%d,nCellWidth:%d,nCellHeight:%d,"
             "bUsesColorKey:%d,bUsesAlpha:%d)\n",
             nID, nRows, nCols, nCellWidth, nCellHeight, bUsesColorKey ? 1 : 0, bUsesAlpha ? 1 : 0);
  m_nID = nID;
  m_nRows = nRows;
  m_nCols = nCols;
  m_nCellWidth = nCellWidth;
  m_nCellHeight = nCellHeight;
  m_dwFlags = 0;
  if (bUsesColorKey && bUsesAlpha) {
    LogMessage(LOG_WARNING,
               "Error in CDDImageSet::Init:  can't turn on both transparency AND alpha, only on or "
               "the other.\n");
    m_dwFlags = IMGSET_ALPHA;
  } else if (bUsesColorKey) {
    m_dwFlags = IMGSET_COLORKEY;
  } else if (bUsesAlpha) {
    m_dwFlags = IMGSET_ALPHA;
  }
}

HRESULT CDDImageSet::GetSrcRect(int32_t nRow, int32_t nCol, CRect2i* prcOut) const {
  if (!prcOut) return E_POINTER;
  // A grid with zero rows or columns has no valid cell, as even index 0 fails here.
  if (nRow < 0 || nCol < 0 || nRow >= m_nRows || nCol >= m_nCols) {
    LogMessage(LOG_ERROR, "Failed getting src rect for row:\ntotalr:%d\ntotalc:%d\nr:%d\nc:%d\n",
               m_nRows, m_nCols, nRow, nCol);
    return E_FAIL;
  }
  // Cell sizes may come from a file: a cell that lies past 32-bit coordinates is none.
  const int64_t left = int64_t{nCol} * m_nCellWidth, top = int64_t{nRow} * m_nCellHeight;
  // Row 1, column 2 of cells 64 wide and 32 high gives left 128, top 32, right 192, bottom 64. The
  // 64-bit products cannot overflow.
  const int64_t right = left + m_nCellWidth, bottom = top + m_nCellHeight;
  // With all four edges checked, the narrowing casts below lose nothing.
  for (int64_t v : {left, top, right, bottom}) {
    if (v < INT32_MIN || v > INT32_MAX) {
      LogMessage(LOG_ERROR, "Failed getting src rect for row:\ntotalr:%d\ntotalc:%d\nr:%d\nc:%d\n",
                 m_nRows, m_nCols, nRow, nCol);
      return E_FAIL;
    }
  }
  prcOut->Set(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
              static_cast<int32_t>(bottom));
  return S_OK;
}

bool CDDImageSet::PtIsTransparent(int x, int y) const {
  LogMessage(LOG_TRACE, "CDDImageSet::Entering PtIsTransparent(%d, %d)\n", x, y);
  if ((m_dwFlags & IMGSET_COLORKEY) && m_pImage && m_pImage->m_bUsesColorKey &&
      m_pImage->GetPixel(x, y) == m_pImage->m_dwColorKey)
    return true;
  if ((m_dwFlags & IMGSET_ALPHA) && m_pImage) {
    const uint32_t raw = m_pImage->GetPixel(x, y);
    // A palette pixel keeps its alpha in the second byte, a 32-bit pixel in the top byte.
    if (m_pImage->m_nFormat == IMGFMT_PAL8A8) return ((raw >> 8) & 0xFF) < kOpaqueAlpha;
    // The limit is 0x15000000, so 0x14FFFFFF (alpha 20) is transparent and 0x15000000 (alpha 21)
    // is not; the lower bytes cannot change the answer.
    return raw < (kOpaqueAlpha << 24);
  }
  // Without a rule, or with m_pImage null, every point counts as opaque.
  return false;
}

CDDImageSetList::~CDDImageSetList() = default;

CDDImageSet* CDDImageSetList::FindByID(int32_t nID) const {
  for (CDDImageSet* p : m_lstSets)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

void CDDImageSetList::RemoveByID(int32_t nID, bool bDelete) {
  for (auto it = m_lstSets.begin(); it != m_lstSets.end(); ++it) {
    if (*it && (*it)->m_nID == nID) {
      if (bDelete)
        m_lstSets.erase(it);
      else
        (void)m_lstSets.Release(it);  // the caller keeps the pointer it found and owns it now
      // Stops at once, because the iterator is no longer valid after the removal; later sets with
      // the same id stay.
      return;
    }
  }
}
