/*
 * Keeps a scene's sprites, text blocks and primitives, collects the visible ones in depth order
 * for drawing, and finds the sprite under a point. Factories build an object, fill in its id,
 * place and depth, and register it in the container that later frees it; sprites and buttons pass
 * through Register, which keeps ids unique. BuildRenderList refills one fixed array from those
 * containers, so a deleted object must leave its container first, and the scene's borrowed tooltip
 * pointer must be dropped before the bar it points to dies.
 */
#include "engine2d/scene/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/ScenePieces.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Polygon.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/Cursor.h"

// The trailing parentheses start every entry as null; BuildRenderList relies on this when it
// clears only the part used last.
CScene::CScene() : m_apRenderArray(new CRenderObj*[SCENE_RENDER_ARRAY_SIZE]()) {}

CScene::~CScene() {
  // The member is nulled before the deletion, so whatever runs during the dialog's destruction
  // finds no dialog instead of a dying one.
  CDDDialog* pDialog = m_pDialog;
  m_pDialog = nullptr;
  delete pDialog;
  // The pointer is only borrowed: the bar belongs to a sprite, which deletes it with itself.
  m_pTooltipSprite = nullptr;
  // Roll-over buttons first, then the rest of the sprites in ascending id order.
  DeleteOwnedSprites(m_listRollovers, m_mapSprites, m_listImageSets);
  m_listLines.DeleteAll();
  m_listRects.DeleteAll();
  m_listPolys.DeleteAll();
  m_mapTextBlocks.Clear(true);
}

void CScene::AddToRenderArray(CRenderObj* pObj) {
  // Objects beyond the capacity are left out without a message. As filling comes before sorting,
  // it is the order of collection in BuildRenderList and not the depth that decides who is
  // dropped: primitives go first, then text blocks.
  if (m_nRenderCount >= SCENE_RENDER_ARRAY_SIZE) return;
  m_apRenderArray[m_nRenderCount++] = pObj;
}

void CScene::SortRenderArray() {
  // The comparison takes pointers to pointers, hence the addresses of the parameters. std::sort is
  // not stable, so two objects equal in z, y, x and id may come out in either order.
  std::sort(
      m_apRenderArray.get(), m_apRenderArray.get() + m_nRenderCount,
      [](const CRenderObj* a, const CRenderObj* b) { return CompareRenderObjDepth(&a, &b) < 0; });
}

void CScene::BuildRenderList() {
  // Only the entries of the last frame can be set: clearing them clears the whole array.
  std::fill(m_apRenderArray.get(), m_apRenderArray.get() + m_nRenderCount, nullptr);
  m_nRenderCount = 0;
  for (auto& [id, p] : m_mapSprites.m_mapSprites)
    if (!(p->m_dwFlags & RF_HIDDEN)) AddToRenderArray(p);
  // The tooltip bar is not in the sprite map, so it has to be added on its own. It gets no special
  // place on top: its depth sorts it like the rest.
  if (m_pTooltipSprite && !(m_pTooltipSprite->m_dwFlags & RF_HIDDEN))
    AddToRenderArray(m_pTooltipSprite);
  for (auto& [id, p] : m_mapTextBlocks.m_mapBlocks)
    if (!(p->m_dwFlags & RF_HIDDEN)) AddToRenderArray(p);
  for (CRenderObjList* pList : {&m_listLines, &m_listRects, &m_listPolys})
    for (CRenderObj* p : pList->m_lstObjects)
      if (!(p->m_dwFlags & RF_HIDDEN)) AddToRenderArray(p);
  SortRenderArray();
}

// Walks all sprites of the map and keeps the hit one that is drawn last. Hidden sprites and
// excluded ids are skipped before the hit test. Of two hit sprites with z 10 and z 20 the second
// is returned; at equal z the lower one on the screen (greater y) wins, then the greater x, then
// the greater id.
CDDSprite* CScene::GetSpriteAtPoint(const CPoint2i& pt, bool bIgnoreTransparency,
                                    CIntList* pExcludedRanges, bool bChildren, bool bViaParent) {
  LogMessage(LOG_TRACE, "CDDStaticScene::GetSpriteAtPoint(%d, %d, %s)\n", pt.m_nX, pt.m_nY,
             bIgnoreTransparency ? "true" : "false");
  std::vector<std::pair<int32_t, int32_t>> ranges;
  if (pExcludedRanges) {
    // The values are read in pairs of first and last id, both inclusive. An odd one at the end is
    // removed from the caller's own list: 100, 199, 300 becomes the single range 100 to 199. A
    // pair whose first value is the greater excludes nothing.
    if (pExcludedRanges->GetCount() % 2 != 0) pExcludedRanges->m_lstValues.pop_back();
    for (auto it = pExcludedRanges->m_lstValues.begin();
         it != pExcludedRanges->m_lstValues.end();) {
      const int32_t lo = *it++;
      const int32_t hi = *it++;
      ranges.emplace_back(lo, hi);
    }
  }
  CDDSprite* pBest = nullptr;
  for (auto& [id, p] : m_mapSprites.m_mapSprites) {
    if (p->m_dwFlags & RF_HIDDEN) continue;
    if (std::any_of(ranges.begin(), ranges.end(),
                    [id = id](const auto& r) { return r.first <= id && id <= r.second; }))
      continue;
    if (!p->HitTest(pt, bIgnoreTransparency, bChildren, bViaParent)) continue;
    const CRenderObj* a = p;
    const CRenderObj* b = pBest;
    if (!pBest || CompareRenderObjDepth(&a, &b) > 0) pBest = p;
  }
  return pBest;
}

// The bar is not entered in the sprite map, so DeleteOwnedSprites does not reach it directly.
// Whoever receives it must delete it or hand it to a sprite, as SetSpriteTooltip does.
CDDSprite* CScene::NewTooltipSprite(const CTextBlock* pTemplate, int32_t x, int32_t y) {
  return MakeTooltipBar(pTemplate, x, y, 0);
}

void CScene::SetSpriteTooltip(CDDSprite* pSprite, const CTextBlock* pTemplate, int32_t x,
                              int32_t y) {
  if (!pSprite) return;
  // SetTooltipSprite deletes the old bar. If the scene is showing that bar, its pointer has to go
  // first, or the next BuildRenderList would read a freed sprite.
  if (m_pTooltipSprite && m_pTooltipSprite == pSprite->m_pTooltip) m_pTooltipSprite = nullptr;
  pSprite->SetTooltipSprite(NewTooltipSprite(pTemplate, x, y));
}

// The box is made from the smaller coordinates and the distances, while the default depth is the
// first point's y. A line from (50, 80) to (20, 30) gets x 20, y 30, size 30 x 50 and, with z -1,
// depth 80.
CRenderLine* CScene::NewLine(int32_t nID, const CPoint2i& pt1, const CPoint2i& pt2,
                             uint32_t dwColor, int32_t z) {
  auto* p = new CRenderLine;
  p->m_nID = nID;
  p->m_ptStart = pt1;
  p->m_ptEnd = pt2;
  p->m_dwColor = dwColor;
  p->m_nX = std::min(pt1.m_nX, pt2.m_nX);
  p->m_nY = std::min(pt1.m_nY, pt2.m_nY);
  p->m_nWidth = std::abs(pt2.m_nX - pt1.m_nX);
  p->m_nHeight = std::abs(pt2.m_nY - pt1.m_nY);
  p->m_nZ = z == -1 ? pt1.m_nY : z;
  m_listLines.AddTail(p);
  return p;
}

CRenderRect* CScene::NewRect(int32_t nID, const CRect2i& rect, uint32_t dwColor, int32_t z) {
  auto* p = new CRenderRect(rect);
  p->m_nID = nID;
  p->m_dwColor = dwColor;
  p->m_nX = rect.m_nLeft;
  p->m_nY = rect.m_nTop;
  p->m_nWidth = std::abs(rect.m_nRight - rect.m_nLeft);
  p->m_nHeight = std::abs(rect.m_nTop - rect.m_nBottom);
  // As in the other factories, -1 asks for a depth taken from the position, here the top side.
  p->m_nZ = z == -1 ? rect.m_nTop : z;
  m_listRects.AddTail(p);
  return p;
}

CRenderPoly* CScene::NewPoly(int32_t nID, const CPolygon& polygon, uint32_t dwColor, int32_t z) {
  auto* p = new CRenderPoly(polygon);
  p->m_nID = nID;
  p->m_dwColor = dwColor;
  // The box starts from the first point and not from zero, so it encloses just the polygon. With
  // origin (100, 50) and relative points (0, 0), (30, -20) and (10, 40), it becomes x 100, y 30,
  // size 30 x 70. A polygon without points keeps a zero box, and its default depth is then 0.
  if (polygon.GetCount() > 0) {
    CPoint2i lo = polygon.m_ptOrigin + polygon.GetRelativePoint(0);
    CPoint2i hi = lo;
    for (int i = 1; i < polygon.GetCount(); ++i) {
      const CPoint2i pt = polygon.m_ptOrigin + polygon.GetRelativePoint(i);
      lo = {std::min(lo.m_nX, pt.m_nX), std::min(lo.m_nY, pt.m_nY)};
      hi = {std::max(hi.m_nX, pt.m_nX), std::max(hi.m_nY, pt.m_nY)};
    }
    p->m_nX = lo.m_nX;
    p->m_nY = lo.m_nY;
    p->m_nWidth = hi.m_nX - lo.m_nX;
    p->m_nHeight = hi.m_nY - lo.m_nY;
  }
  p->m_nZ = z == -1 ? p->m_nY : z;
  m_listPolys.AddTail(p);
  return p;
}

// Deletes a sprite and its descendants, children before parents. The caller must have taken
// pSprite out of the map already, as DeleteSprite and the recursion do; otherwise the map would
// keep a pointer to freed memory.
void CScene::DeleteSpriteTree(CDDSprite* pSprite) {
  // The children leave the list as they die, so walk a copy of it.
  const std::vector<CDDSprite*> children(pSprite->m_listChildren.m_lstSprites.begin(),
                                         pSprite->m_listChildren.m_lstSprites.end());
  // A child goes only if the map still holds this very pointer. One taken out earlier through
  // DeleteSprite without bDelete belongs to its caller, so it survives and merely loses its
  // parent.
  for (CDDSprite* pChild : children)
    if (m_mapSprites.Find(pChild->m_nID) == pChild) {
      m_mapSprites.Remove(pChild->m_nID);
      DeleteSpriteTree(pChild);
    }
  m_listRollovers.Remove(pSprite);
  // Without this, a later button that reuses the id would inherit the old group in
  // SetGroupPressed.
  m_mapButtonGroups.RemoveKey(static_cast<uint32_t>(pSprite->m_nID));
  if (m_pTooltipSprite && m_pTooltipSprite == pSprite->m_pTooltip) m_pTooltipSprite = nullptr;
  delete pSprite;
}

// Without bDelete only the map entry goes: the sprite keeps its children, and its roll-over and
// group entries stay. A null result means either that the id was unknown or that the sprite has
// been deleted.
CDDSprite* CScene::DeleteSprite(int32_t nID, bool bDelete) {
  CDDSprite* pSprite = m_mapSprites.Remove(nID);
  if (!pSprite || !bDelete) return pSprite;
  DeleteSpriteTree(pSprite);
  return nullptr;
}

// The block is not returned, so a caller passing bDelete false must already hold the pointer to
// keep it. An unknown id does nothing, as deleting null has no effect.
void CScene::DeleteTextBlock(int32_t nID, bool bDelete) {
  CTextBlock* p = m_mapTextBlocks.Remove(nID);
  if (bDelete) delete p;
}

void CScene::DeleteImageSet(int32_t nID, bool bDelete) {
  CDDImageSet* pSet = m_listImageSets.FindByID(nID);
  if (!pSet) return;
  // The set leaves the list undeleted, because the sprites in the map that show it must first let
  // go of it. Those sprites stay in the scene without a picture. When bDelete is false they keep
  // the set, which the caller then has to keep alive.
  m_listImageSets.RemoveByID(nID, false);
  if (!bDelete) return;
  for (auto& [id, p] : m_mapSprites.m_mapSprites)
    if (p->m_pImageSet == pSet) p->m_pImageSet = nullptr;
  delete pSet;
}

void CScene::DeleteLine(int32_t nID, bool bDelete) {
  CRenderObj* p = m_listLines.RemoveByID(nID);
  if (bDelete) delete p;
}

bool CScene::SetButtonGroup(CDDCmdBtn* pButton, int32_t nGroup) {
  // -1 is refused as a group number, so it never enters the map. The group is stored twice, here
  // by button id and in the button itself.
  if (!pButton || nGroup == -1) return false;
  m_mapButtonGroups.SetAt(static_cast<uint32_t>(pButton->m_nID), static_cast<uint32_t>(nGroup));
  pButton->SetGroup(nGroup);
  return true;
}

void CScene::SetGroupPressed(int32_t nGroup, bool bPressed) {
  // Ids and groups are stored unsigned and cast back, so negative ones survive the round trip. An
  // id whose sprite is gone or is no command button gives null from the cast and is skipped.
  for (const auto& [id, group] : m_mapButtonGroups.m_mapValues)
    if (static_cast<int32_t>(group) == nGroup)
      if (auto* pButton = dynamic_cast<CDDCmdBtn*>(m_mapSprites.Find(static_cast<int32_t>(id))))
        pButton->SetPressed(bPressed);
}

// The loops rely on plat::ShowCursor moving a counter and returning its new value, with the cursor
// visible from 0 upwards. Showing from -3 takes three calls (-2, -1, 0); hiding from 1 takes two
// (0, -1). At least one call is made even if the state is already right, so repeated calls in one
// direction move the counter further.
int CScene::SetCursorVisible(bool bShow) {
  int nCount = 0;
  if (bShow) {
    do nCount = plat::ShowCursor(true);
    while (nCount < 0);
  } else {
    do nCount = plat::ShowCursor(false);
    while (nCount >= 0);
  }
  return nCount;
}

// ---- CDDScene ----

CDDScene::~CDDScene() {
  // This destructor runs before that of CScene, so the background is gone before the sprites and
  // the dialog are deleted.
  delete m_pBackground;
  m_pBackground = nullptr;
}

// Keeps the concrete type, so each factory returns what it made and the compiler decides whether
// the sprite also joins the roll-over list. Such a button sits in two containers;
// DeleteOwnedSprites takes it out of the map before deleting it, so it is freed once.
template <class T>
T* CDDScene::Register(T* pSprite) {
  // Sprites are found by id: an earlier sprite under the same id could never be reached or freed
  // again, so it goes now. Its children stay in the scene without a parent.
  if (CDDSprite* pOld = m_mapSprites.Find(pSprite->m_nID); pOld && pOld != pSprite) {
    LogMessage(LOG_ERROR, "CDDScene - sprite id %d was already in use; the earlier sprite is freed\n",
               static_cast<int>(pSprite->m_nID));
    // Every link the scene holds to the old sprite is cut before the deletion, as in
    // DeleteSpriteTree, but here the children are not deleted.
    m_mapSprites.Remove(pOld->m_nID);
    m_listRollovers.Remove(pOld);
    m_mapButtonGroups.RemoveKey(static_cast<uint32_t>(pOld->m_nID));
    if (m_pTooltipSprite && m_pTooltipSprite == pOld->m_pTooltip) m_pTooltipSprite = nullptr;
    delete pOld;
  }
  m_mapSprites.Add(pSprite);
  if constexpr (std::is_base_of_v<CDDRolloverCmdBtn, T>) m_listRollovers.Add(pSprite);
  return pSprite;
}

// BuildRenderList looks only at a sprite's own hidden flag, so a child made under a hidden parent
// would appear alone if it did not start hidden too. Without a parent the sprite is shown.
void CDDScene::MatchParentVisibility(CDDSprite* pSprite, const CDDSprite* pParent) {
  pSprite->SetVisible(!pParent || !(pParent->m_dwFlags & RF_HIDDEN));
}

CDDSprite* CDDScene::NewSprite2(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y,
                                int32_t z) {
  LogMessage(LOG_TRACE, "CDDScene::NewSprite2\n");
  // With z -1 the depth is y, so sprites further down the screen cover those above them: at y 200
  // one is drawn over another at y 150.
  return Register(new CDDSprite(nID, x, y, z == -1 ? y : z, pImageSet));
}

CDDSprite* CDDScene::NewSprite2(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID, int32_t x,
                                int32_t y, int32_t z) {
  LogMessage(LOG_TRACE, "CDDScene::NewSprite2\n");
  // The -1 is replaced before the constructor adds the parent's values, so the default is an
  // offset as well: y 40 under a parent at depth 100 gives depth 140.
  CDDSprite* p = Register(new CDDSprite(nID, x, y, z == -1 ? y : z, pImageSet, pParent));
  MatchParentVisibility(p, pParent);
  return p;
}

CDDSprite* CDDScene::NewSprite1(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y, int32_t z) {
  LogMessage(LOG_TRACE, "CDDScene::NewSprite1\n");
  return NewSprite2(GetImageSet(nImageSetID), nID, x, y, z);
}

CDDSprite* CDDScene::NewSprite1(CDDSprite* pParent, int32_t nImageSetID, int32_t nID, int32_t x,
                                int32_t y, int32_t z) {
  LogMessage(LOG_TRACE, "CDDScene::NewSprite1\n");
  return NewSprite2(pParent, GetImageSet(nImageSetID), nID, x, y, z);
}

CDDSprite* CDDScene::NewSprite3(const char* pszPath, int32_t nImageSetID, int32_t nID,
                                int32_t nRows, int32_t nCols, int32_t x, int32_t y, int32_t z,
                                bool bColorKey) {
  CDDImageSet* pSet = NewImageSet(pszPath, nImageSetID, nRows, nCols, nullptr, bColorKey);
  return pSet ? NewSprite2(pSet, nID, x, y, z) : nullptr;
}

CDDSprite* CDDScene::NewChildSprite3(CDDSprite* pParent, const char* pszPath, int32_t nImageSetID,
                                     int32_t nID, int32_t nRows, int32_t nCols, int32_t x,
                                     int32_t y, int32_t z, bool bColorKey) {
  CDDImageSet* pSet = NewImageSet(pszPath, nImageSetID, nRows, nCols, nullptr, bColorKey);
  // Unlike NewSprite2, a null parent gives no sprite here instead of a top-level one.
  return pSet && pParent ? NewSprite2(pParent, pSet, nID, x, y, z) : nullptr;
}

CDDCmdBtn* CDDScene::NewCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x, int32_t y, int32_t z) {
  LogMessage(LOG_TRACE, "CDDScene::NewCmb1\n");
  return Register(new CDDCmdBtn(nID, x, y, z == -1 ? y : z, pImageSet));
}

CDDCmdBtn* CDDScene::NewCmb2(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y, int32_t z) {
  LogMessage(LOG_TRACE, "CDDScene::NewCmb2\n");
  return NewCmb1(GetImageSet(nImageSetID), nID, x, y, z);
}

CDDCmdBtn* CDDScene::NewCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID, int32_t x,
                             int32_t y, int32_t z, bool bColorKey) {
  LogMessage(LOG_TRACE, "CDDScene::NewCmb3\n");
  // The picture is cut into one row of two cells; NewRolloverCmb3 cuts three.
  CDDImageSet* pSet = NewImageSet(pszPath, nImageSetID, 1, 2, nullptr, bColorKey);
  return pSet ? NewCmb1(pSet, nID, x, y, z) : nullptr;
}

CDDRolloverCmdBtn* CDDScene::NewRolloverCmb1(CDDImageSet* pImageSet, int32_t nID, int32_t x,
                                             int32_t y, int32_t z, bool bStaysPressed,
                                             const CPoint2i& ptPressedShift) {
  return Register(
      new CDDRolloverCmdBtn(nID, x, y, z == -1 ? y : z, pImageSet, bStaysPressed, ptPressedShift));
}

CDDRolloverCmdBtn* CDDScene::NewRolloverCmb2(int32_t nImageSetID, int32_t nID, int32_t x, int32_t y,
                                             int32_t z, bool bStaysPressed,
                                             const CPoint2i& ptPressedShift) {
  return NewRolloverCmb1(GetImageSet(nImageSetID), nID, x, y, z, bStaysPressed, ptPressedShift);
}

CDDRolloverCmdBtn* CDDScene::NewRolloverCmb3(const char* pszPath, int32_t nImageSetID, int32_t nID,
                                             int32_t x, int32_t y, int32_t z, bool bColorKey,
                                             bool bStaysPressed, const CPoint2i& ptPressedShift) {
  CDDImageSet* pSet = NewImageSet(pszPath, nImageSetID, 1, 3, nullptr, bColorKey);
  return pSet ? NewRolloverCmb1(pSet, nID, x, y, z, bStaysPressed, ptPressedShift) : nullptr;
}

CDDSprite* CDDScene::NewSlaveRolloverCmb(CDDSprite* pParent, CDDImageSet* pImageSet, int32_t nID,
                                         int32_t x, int32_t y, int32_t z, bool bStaysPressed,
                                         const CPoint2i& ptPressedShift) {
  LogMessage(LOG_TRACE, "CDDScene::NewSlaveRolloverCmb\n");
  // Register puts the button in the roll-over list as well as the map. The visibility is matched
  // afterwards, on the finished button.
  CDDRolloverCmdBtn* p = Register(new CDDRolloverCmdBtn(nID, x, y, z == -1 ? y : z, pImageSet,
                                                        pParent, bStaysPressed, ptPressedShift));
  MatchParentVisibility(p, pParent);
  return p;
}

CDDImageSet* CDDScene::NewImageSet(const char* pszPath, int32_t nID, int32_t nRows, int32_t nCols,
                                   const char* pszShrinkPath, bool bColorKey, bool* pbLoaded) {
  LogMessage(LOG_TRACE, "Scene::NewImageSet1\n");
  static const ImageSetLogLines kLog = {
      "Error in CDDScene::NewImageSet - %d rows and %d columns cut no cells of '%s'\n", 100,
      "Error in CDDScene::NewImageSet - loading image '%s' failed\n"};
  return MakeImageSet(m_listImageSets, kLog, pszPath, nID, nRows, nCols, pszShrinkPath, bColorKey,
                      pbLoaded);
}

CDDImageSet* CDDScene::NewAlphaImageSet(const char* pszColorPath, const char* pszAlphaPath,
                                        int32_t nID, int32_t nRows, int32_t nCols) {
  auto* pImage = new CMyImage;
  // The paths are checked before loading, and the row and column counts before the divisions
  // below. On failure the image is freed here and no set is registered.
  if (!pszColorPath || !pszAlphaPath ||
      FAILED(pImage->LoadBmp(pszColorPath, pszAlphaPath, false)) || nRows < 1 || nCols < 1) {
    LogMessage(LOG_ERROR, "Error in CDDScene::NewAlphaImageSet - loading images %s,%s failed\n",
               pszColorPath ? pszColorPath : "", pszAlphaPath ? pszAlphaPath : "");
    delete pImage;
    return nullptr;
  }
  // Whole-number division sets the cell size: a picture 258 wide in 4 columns gives cells of 64,
  // and the last 2 pixel columns belong to no cell.
  auto* pSet = new CDDImageSet(nID, nRows, nCols, pImage->m_nWidth / nCols,
                               pImage->m_nHeight / nRows, false, true, pImage, nullptr);
  pImage->KeepRuns();
  m_listImageSets.m_lstSets.push_back(pSet);
  return pSet;
}

CTextBlock* CDDScene::NewTextBlock(int32_t nID, int32_t nFontID, const char16_t* pszText,
                                   const CPoint2i& ptPosition) {
  auto* pBlock = new CTextBlock;
  pBlock->m_nID = nID;
  pBlock->m_nFontID = nFontID;
  pBlock->SetText(pszText ? pszText : u"");
  pBlock->m_nX = ptPosition.m_nX;
  pBlock->m_nY = ptPosition.m_nY;
  WrapTextBlock(pBlock, false);
  m_mapTextBlocks.Add(pBlock);
  return pBlock;
}

CTextBlock* CDDScene::NewTextBlockLike(int32_t nID, const CTextBlock* pTemplate,
                                       const CPoint2i& ptPosition) {
  auto* pBlock = new CTextBlock;
  if (pTemplate) pBlock->CopyFrom(*pTemplate);
  // Id and position are written after the copy, so the arguments win over whatever the template
  // brought along. Without a template the block keeps its defaults.
  pBlock->m_nID = nID;
  pBlock->m_nX = ptPosition.m_nX;
  pBlock->m_nY = ptPosition.m_nY;
  WrapTextBlock(pBlock, false);
  m_mapTextBlocks.Add(pBlock);
  return pBlock;
}

CDDSprite* CDDScene::NewPortraitSprite(CDDImageSet* pImageSet, int32_t nID, const char16_t* pszText,
                                       int32_t nFontID, int32_t x, int32_t y, int32_t z,
                                       const CPoint2i& ptCaption, bool bCaption) {
  LogMessage(LOG_TRACE, "CDDScene::NewPortraitSprite\n");
  CDDSprite* pSprite = NewSprite2(pImageSet, nID, x, y, z);
  // The sprite has to exist first because the caption is built from it; SetCaption then makes the
  // sprite the caption's owner. Without bCaption the text, font and caption point go unused.
  if (bCaption) pSprite->SetCaption(NewPortraitCaption(*pSprite, pszText, nFontID, ptCaption));
  return pSprite;
}

CDDSprite* CDDScene::NewPortraitSprite(CDDImageSet* pImageSet, CDDImageSet* pBadgeSet, int32_t nID,
                                       int32_t nBadgeID, const char16_t* pszText, int32_t nFontID,
                                       int32_t x, int32_t y, int32_t z, const CPoint2i& ptCaption,
                                       bool bCaption) {
  CDDSprite* pSprite =
      NewPortraitSprite(pImageSet, nID, pszText, nFontID, x, y, z, ptCaption, bCaption);
  const CPoint2i ptBadge = (g_dwGameFlags & GAMEFLAG_BRASK) ? CPoint2i(24, 104) : CPoint2i(0, 93);
  // The badge is a child, so its place and depth are offsets from the portrait. Its depth offset
  // equals its y offset: on a portrait at z 50 the badge lies at 143, or at 154 with the BRASK
  // flag. Deleting the portrait through DeleteSprite takes the badge with it.
  NewSprite2(pSprite, pBadgeSet, nBadgeID, ptBadge.m_nX, ptBadge.m_nY, ptBadge.m_nY);
  return pSprite;
}

// Looks the set up by id and uses the variant without a badge.
CDDSprite* CDDScene::NewPortraitSprite2(int32_t nImageSetID, int32_t nID, const char16_t* pszText,
                                        int32_t nFontID, int32_t x, int32_t y, int32_t z,
                                        const CPoint2i& ptCaption, bool bCaption) {
  LogMessage(LOG_TRACE, "CDDScene::NewPortraitSprite2\n");
  return NewPortraitSprite(GetImageSet(nImageSetID), nID, pszText, nFontID, x, y, z, ptCaption,
                           bCaption);
}
