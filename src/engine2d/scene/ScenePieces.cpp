#include "engine2d/scene/ScenePieces.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {

constexpr int kTooltipWidth = 970;
constexpr int kTooltipHeight = 22;

}  // namespace

CDDImageSet* MakeImageSet(CDDImageSetList& list, const ImageSetLogLines& log, const char* pszPath,
                          int32_t nID, int32_t nRows, int32_t nCols, const char* pszShrinkPath,
                          bool bColorKey, bool* pbLoaded) {
  if (pbLoaded) *pbLoaded = false;
  if (CDDImageSet* pExisting = list.FindByID(nID)) {
    if (pbLoaded) *pbLoaded = true;
    return pExisting;
  }
  if (nRows < 1 || nCols < 1) {
    LogMessage(LOG_ERROR, log.pszNoCells, nRows, nCols, pszPath ? pszPath : "");
    return nullptr;
  }
  auto* pImage = new CMyImage;
  if (!pszPath || FAILED(pImage->Load(pszPath, false))) {
    LogMessage(log.nLoadFailedLevel, log.pszLoadFailed, pszPath ? pszPath : "");
    delete pImage;
    pImage = new CMyImage;
    (void)pImage->Create(4, 4, 16, IMGFMT_BGRA32);  // without memory it stays empty: draws nothing
    pszShrinkPath = nullptr;
  } else if (pbLoaded) {
    *pbLoaded = true;
  }
  const bool bAlpha = pImage->m_nFormat == IMGFMT_BGRA32;
  if (bAlpha) bColorKey = false;

  int32_t nCellWidth = pImage->m_nWidth / nCols;
  int32_t nCellHeight = pImage->m_nHeight / nRows;
  CImageShrinkData* pShrink = nullptr;
  if (pszShrinkPath) {
    pShrink = new CImageShrinkData;
    CFileStream fs;
    if (!fs.Open(pszShrinkPath, "rb")) {
      LogMessage(LOG_ERROR, "Error in NewImageSet: unable to find image shrink data file %s\n",
                 pszShrinkPath);
      delete pImage;
      delete pShrink;
      return nullptr;
    }
    // A record that cannot be read, or that has no cells, cuts no cells either.
    if (!pShrink->Read(fs) || pShrink->m_nRows == 0 || pShrink->m_nCols == 0) {
      LogMessage(LOG_ERROR, "Error in NewImageSet: image shrink data file %s holds no cells\n",
                 pszShrinkPath);
      delete pImage;
      delete pShrink;
      return nullptr;
    }
    const CRect2i& rcCell = pShrink->m_aaCellRects[0][0];
    // The reader keeps coordinates small, so the sizes fit.
    nCellWidth = static_cast<int32_t>(std::abs(int64_t{rcCell.m_nRight} - rcCell.m_nLeft));
    nCellHeight = static_cast<int32_t>(std::abs(int64_t{rcCell.m_nTop} - rcCell.m_nBottom));
  }
  auto* pSet = new CDDImageSet(nID, nRows, nCols, nCellWidth, nCellHeight, bColorKey, bAlpha,
                               pImage, pShrink);
  // Sprites are drawn every frame and not changed: their key or alpha runs are found once.
  if (bColorKey || bAlpha) pImage->KeepRuns();
  list.m_lstSets.push_back(pSet);
  return pSet;
}

CDDBkgnd* LoadBackground(const char* pszPath) {
  auto* pImage = new CMyImage;
  if (!pszPath || FAILED(pImage->Load(pszPath, false))) {
    LogMessage(LOG_ERROR, "Failed to create background from bitmap %s.\n", pszPath ? pszPath : "");
    delete pImage;
    return nullptr;
  }
  return new CDDBkgnd(pImage);
}

namespace {

// The bars of one fill are alike pixel for pixel, and a screen gives a bar to every sprite with a
// tooltip (the campaign map over a hundred of 83 KB each): bars of one fill share one picture,
// made for the first and freed with the last.
struct SSharedBar {
  uint32_t dwFill = 0;
  CDDImageSet* pSet = nullptr;
  int nUsers = 0;
};

std::mutex& SharedBarsLock() {
  static std::mutex lock;
  return lock;
}

std::vector<SSharedBar>& SharedBars() {
  static std::vector<SSharedBar> bars;
  return bars;
}

CDDImageSet* MakeBarPicture(uint32_t dwFill) {
  auto* pImage = new CMyImage;
  // Without memory the picture stays empty: the pixel writes below and drawing skip it.
  // A new picture is all zero, the border's colour: only the inside is filled, its first row
  // pixel by pixel and the others as copies of it.
  if (pImage->Create(kTooltipHeight, kTooltipWidth, kTooltipWidth * 4, IMGFMT_BGRA32) &&
      dwFill != 0) {
    for (int px = 1; px < kTooltipWidth - 1; ++px) pImage->SetPixel(px, 1, dwFill);
    const size_t nPitch = static_cast<size_t>(pImage->m_nPitch);
    for (int py = 2; py < kTooltipHeight - 1; ++py)
      std::memcpy(pImage->m_pPixels + nPitch * py, pImage->m_pPixels + nPitch, nPitch);
  }
  return new CDDImageSet(-1, 1, 1, kTooltipWidth, kTooltipHeight, false, true, pImage, nullptr);
}

CDDImageSet* AcquireBarPicture(uint32_t dwFill) {
  std::lock_guard<std::mutex> lock(SharedBarsLock());
  for (SSharedBar& bar : SharedBars()) {
    if (bar.dwFill != dwFill) continue;
    ++bar.nUsers;
    return bar.pSet;
  }
  SharedBars().push_back({dwFill, MakeBarPicture(dwFill), 1});
  return SharedBars().back().pSet;
}

}  // namespace

CDDSprite* MakeTooltipBar(const CTextBlock* pTemplate, int32_t x, int32_t y, uint32_t dwFill) {
  auto* pTooltip = new CDDSprite(-1, x, y, TOOLTIP_Z, AcquireBarPicture(dwFill));
  pTooltip->SetVisible(false);
  auto* pCaption = new CTextBlock;
  if (pTemplate) pCaption->CopyFrom(*pTemplate);
  pCaption->m_nX = 5;
  pCaption->m_nY = 5;
  pTooltip->SetCaption(pCaption);
  return pTooltip;
}

void DeleteTooltipBar(CDDSprite* pTooltip) {
  if (!pTooltip) return;
  CDDImageSet* pSet = pTooltip->m_pImageSet;
  pTooltip->m_pImageSet = nullptr;
  delete pTooltip;
  if (!pSet) return;
  {
    std::lock_guard<std::mutex> lock(SharedBarsLock());
    std::vector<SSharedBar>& bars = SharedBars();
    for (auto it = bars.begin(); it != bars.end(); ++it) {
      if (it->pSet != pSet) continue;
      if (--it->nUsers > 0) return;
      bars.erase(it);
      break;
    }
  }
  delete pSet;
}
