// The map's look: the zones-of-influence overlay, the clan colours and nation flags, the splash of
// a campaign's start, the notification icon and the cloud pictures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgNationColorChange.h"
#include "dialogs/DialogParts.h"
#include "engine2d/image/CellPicture.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldPort.h"
#include "nations/WrldPortList.h"
#include "persons/Territory.h"
#include "platform/Clock.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace {

// The colour that marks the clan-coloured parts of the source pictures. GetBaseColorForClan looks
// for it on the "from" side of a conversion table and takes its replacement as the clan's base
// colour.
constexpr uint32_t kPurpleKey = 0xCC2996;
// This colour id needs no conversion table: its base colour is the key itself.
constexpr int32_t kPurpleColour = 5;
// Serves two purposes: the tile row for land without a nation, and the colour that stands in for a
// colour id outside 0 to 17. In the treaty view it also marks the nations that are neither at war
// nor allied with the player.
constexpr int32_t kNoNationRow = 10;
// The war and alliance rows are chosen by relation in influence mode 2. In the other modes the
// same rows 0 and 11 are simply the colours with those ids.
constexpr int32_t kAtWarRow = 0;
constexpr int32_t kAlliedRow = 11;
// Tiles of a colour row: one for each set of the four border flags.
constexpr int kTileFlags = 16;
// Both ends of the range count as water, so cell types 59 and 64 are included.
constexpr int kFirstWaterType = 59;
constexpr int kLastWaterType = 64;
// Flag pictures of a nation: the image set is the nation's id plus the base.
struct FlagSet {
  // Two different ids meet here: the nation's id is added to the base to give the set id, while
  // the nation's flag id fills the number in the file name. Nation 5 with flag 12 gets set 2561
  // from the first entry, read from cmn_btn_NationFlag012.bmp.
  int32_t nBase;
  const char* pszFormat;
  int32_t nRows, nCols;
  int32_t nAnchorX = 0, nAnchorY = 0;  // the draw offset of the set's pictures
};
// The same picture file appears under several bases because the draw offset belongs to the image
// set: base 2556 draws it shifted by -36, -77, bases 2722 and 2805 draw it unshifted.
// ReloadNationFlagImages goes through the whole table, so a set left out of it would keep its old
// picture after a nation's change.
constexpr FlagSet kFlagSets[] = {
    {2556, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", 1, 3, -36, -77},
    {2639, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", 1, 3, -17, -37},
    {2722, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", 1, 3},
    {2805, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", 1, 3},
    {2414, "images\\wrld\\ColoredNationImages\\wrld_icon_ArmySymbolFlag_%.3d.bmp", 8, 1},
    {2869, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d_World.bmp", 1, 1},
    // The owner's flag on a castle's name plate.
    {41, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", 1, 3},
};
// The one set of the table that depends on a game flag; without the flag its sprites are left with
// no picture.
constexpr int32_t kWorldFlagBase = 2869;
constexpr uint32_t kGameFlags2WorldFlag = 0x400;
constexpr const char* kMiniFlag = "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp";

// A negative flag id falls back to flag 0, and the number is padded to three digits, so 7 becomes
// 007. The variant folder is applied to the finished name.
std::string FlagFile(const char* pszFormat, int32_t nFlag) {
  char sz[128];
  std::snprintf(sz, sizeof sz, pszFormat, nFlag < 0 ? 0 : nFlag);
  return FILE_AddVariantFolder(sz);
}

// Nearest-neighbour copy of the source rectangle into the destination rectangle.
void StretchCopy(const CMyImage& src, const CRect2i& rcSrc, CMyImage& dst, const CRect2i& rcDst) {
  const int sw = rcSrc.m_nRight - rcSrc.m_nLeft, sh = rcSrc.m_nBottom - rcSrc.m_nTop;
  const int dw = rcDst.m_nRight - rcDst.m_nLeft, dh = rcDst.m_nBottom - rcDst.m_nTop;
  // An empty or reversed rectangle on either side leaves the destination untouched.
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  // Two 24-bit pictures with both rectangles inside them (the overlay and its tiles): the bytes
  // are copied as they are, which is what reading and writing each pixel gives.
  const bool bInside = rcSrc.m_nLeft >= 0 && rcSrc.m_nTop >= 0 && rcSrc.m_nRight <= src.m_nWidth &&
                       rcSrc.m_nBottom <= src.m_nHeight && rcDst.m_nLeft >= 0 && rcDst.m_nTop >= 0 &&
                       rcDst.m_nRight <= dst.m_nWidth && rcDst.m_nBottom <= dst.m_nHeight;
  if (bInside && src.m_pPixels && dst.m_pPixels && src.m_nFormat == IMGFMT_BGR24 &&
      dst.m_nFormat == IMGFMT_BGR24) {
    dst.DropRuns();
    for (int y = 0; y < dh; ++y) {
      // The multiplication comes before the division, so the integer result spreads the source
      // rows over the target. With 4 source rows and 10 target rows, y from 0 to 9 reads rows
      // 0,0,0,1,1,2,2,2,3,3. The last y still gives a row below sh, so the read stays inside the
      // source rectangle. Columns follow the same rule.
      const uint8_t* pSrcRow = src.m_pPixels + int64_t{src.m_nPitch} * (rcSrc.m_nTop + y * sh / dh);
      uint8_t* pDst = dst.m_pPixels + int64_t{dst.m_nPitch} * (rcDst.m_nTop + y) + 3 * int64_t{rcDst.m_nLeft};
      // With equal widths a row needs no horizontal scaling and is copied in one piece, even when
      // the heights differ.
      if (sw == dw) {
        std::memcpy(pDst, pSrcRow + 3 * int64_t{rcSrc.m_nLeft}, 3 * static_cast<size_t>(dw));
        continue;
      }
      for (int x = 0; x < dw; ++x, pDst += 3)
        std::memcpy(pDst, pSrcRow + 3 * int64_t{rcSrc.m_nLeft + x * sw / dw}, 3);
    }
    return;
  }
  // The general path, for other pixel formats or a rectangle that reaches past its picture. It
  // goes through the pixel accessors and deliberately ignores the result of each write.
  for (int y = 0; y < dh; ++y) {
    const int sy = rcSrc.m_nTop + y * sh / dh;
    for (int x = 0; x < dw; ++x)
      (void)dst.SetPixel(rcDst.m_nLeft + x, rcDst.m_nTop + y,
                         src.GetPixelColor(rcSrc.m_nLeft + x * sw / dw, sy));
  }
}

// The sprite takes the image set and its cell size.
void UseImageSet(CDDSprite* pSprite, CDDImageSet* pSet) {
  // The sprite keeps its own copy of the cell size, so it has to be handed the set again whenever
  // the set is replaced or resized. A null set leaves the sprite with size 0 by 0. Sizes that were
  // set by hand, such as those of the scaled markers, are overwritten here.
  pSprite->m_pImageSet = pSet;
  pSprite->m_nWidth = pSet ? pSet->m_nCellWidth : 0;
  pSprite->m_nHeight = pSet ? pSet->m_nCellHeight : 0;
}

}  // namespace

// ---- Clan colours and nation flags ----

int32_t CDDModeWrld::GetClanColorIndex(int32_t nNationID) const {
  // Two failures are kept apart: -1 means there is no such nation, 10 means the nation exists but
  // its colour id lies outside 0 to 17. UpdatePortSprite relies on the difference to show a port
  // without an owner.
  const CNation* pNation = FindNation(nNationID);
  if (!pNation) return -1;
  const int32_t n = pNation->m_nColourID;
  return n < 0 || n > 17 ? kNoNationRow : n;
}

// Finds the conversion table named after the clan's colour and returns what that table puts in
// place of the purple key. An unknown nation, a missing table or a table without the key gives 0,
// which cannot be told apart from black.
uint32_t CDDModeWrld::GetBaseColorForClan(int32_t nNationID) const {
  const int32_t k = GetClanColorIndex(nNationID);
  if (k == kPurpleColour) return kPurpleKey;
  char szName[96];
  std::snprintf(szName, sizeof szName, "Purple to %s", GAME_GetColourFileName(k));
  // A nation that was not found skips the search and takes the same error path as a missing table.
  const int n = k < 0 ? -1 : m_colorConversionDB.FindByName(szName);
  if (n < 0) {
    LogMessage(LOG_ERROR, "warning: invalid table index found in CDDModeWrld::GetBaseColorForClan\n");
    return 0;
  }
  const CColorConversion& c = m_colorConversionDB.m_aConversions[static_cast<size_t>(n)];
  // The two lists are read as pairs, so the search stops at the end of the shorter one.
  const size_t nPairs = std::min(c.m_aFrom.size(), c.m_aTo.size());
  for (size_t i = 0; i < nPairs; ++i)
    if (static_cast<uint32_t>(c.m_aFrom[i]) == kPurpleKey) return static_cast<uint32_t>(c.m_aTo[i]);
  return 0;
}

// Fills the cache that GetClanBaseColor reads. It has to run again whenever a nation's colour
// changes, since the cache holds the looked-up values and not the colour ids.
void CDDModeWrld::RecomputeClanBaseColorMap() {
  // Emptied before the campaign is tested, so without a campaign the cache holds no colours of an
  // earlier one.
  m_mapClanBaseColor.RemoveAll();
  if (!m_pCampaignData) return;
  for (const CNation* pNation : m_pCampaignData->m_nationList.m_lstNations)
    if (pNation && !pNation->IsSpecialNation())
      m_mapClanBaseColor.SetAt(static_cast<uint32_t>(pNation->m_nID), GetBaseColorForClan(pNation->m_nID));
}

// Reads the cache and does no search of its own. Special nations are not entered there and give 0,
// as does a nation whose table was not found.
uint32_t CDDModeWrld::GetClanBaseColor(int32_t nNationID) const {
  uint32_t v = 0;
  return m_mapClanBaseColor.Find(static_cast<uint32_t>(nNationID), v) ? v : 0;
}

// Replaces the nation's flag sets under their old ids while sprites are using them. For each set
// the order is: note the users, delete the set, load the new one, then hand it to the users.
void CDDModeWrld::ReloadNationFlagImages(const CNation* pNation) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pNation) return;
  const bool bWorldFlag = (g_dwGameFlags2 & kGameFlags2WorldFlag) != 0;
  for (const FlagSet& f : kFlagSets) {
    const int32_t nID = f.nBase + pNation->m_nID;
    // The users are found through the id of the set they point to, so they must be gathered while
    // the old set still exists. After the deletion, those pointers could no longer be followed.
    std::vector<CDDSprite*> users;
    for (const auto& [nSpriteID, pSprite] : pScene->m_mapSprites.m_mapSprites)
      if (pSprite && pSprite->m_pImageSet && pSprite->m_pImageSet->m_nID == nID) users.push_back(pSprite);
    pScene->DeleteImageSet(nID, true);
    // When the game flag is off, the old set is removed and not loaded again. Its former users get
    // no set, so they do not keep a pointer to the deleted one.
    if (f.nBase == kWorldFlagBase && !bWorldFlag) {
      for (CDDSprite* pSprite : users) UseImageSet(pSprite, nullptr);
      continue;
    }
    CDDImageSet* pSet = pScene->NewImageSet(FlagFile(f.pszFormat, pNation->m_nFlagID).c_str(), nID,
                                            f.nRows, f.nCols, nullptr, true);
    // The draw offset is not part of the picture file, so it has to be put back on the newly
    // loaded set.
    if (pSet) {
      pSet->m_nDrawOffsetX = f.nAnchorX;
      pSet->m_nDrawOffsetY = f.nAnchorY;
    }
    // This runs even if loading failed: the sprites then hold null and size 0 instead of the
    // deleted set.
    for (CDDSprite* pSprite : users) UseImageSet(pSprite, pSet);
  }
}

// Recolours the set's picture in place, so all sprites that share the set change together. The
// tables start from purple, so a picture that has already been turned into another colour must be
// loaded afresh before it can take a new one.
void CDDModeWrld::ApplyClanColorToSprite(CDDImageSet* pSet, int32_t nColour) const {
  if (!pSet || !pSet->m_pImage) return;
  // The same fallback as in GetClanColorIndex, needed here because the caller passes a colour id
  // directly.
  if (nColour < 0 || nColour > 17) nColour = kNoNationRow;
  char szName[96];
  std::snprintf(szName, sizeof szName, "Purple To %s", GAME_GetColourFileName(nColour));
  const CColorConversion* pConversion = m_colorConversionDB.Find(szName);
  if (!pConversion) {
    LogMessage(LOG_WARNING, "CDDModeWrld::ApplyClanColorToSprite - no conversion \"%s\" for image set %d\n", szName,
               static_cast<int>(pSet->m_nID));
    // Without a table the picture keeps the colours it was loaded with.
    return;
  }
  pSet->m_pImage->ReplaceColors(pConversion->ToMap());
}

// Carries a change of colours through to the screen: first the cached base colours, then flags,
// castles and armies of each changed nation, and last a dialog for the player. The campaign must
// be loaded and the list must hold no null entries, since both are used without a test.
void CDDModeWrld::OnNationColorsChanged(const std::vector<CNation*>& changed) {
  CCampaignData& c = *m_pCampaignData;
  // One rebuild covers all the nations, so it stands before the loop and not inside it.
  RecomputeClanBaseColorMap();
  for (CNation* pNation : changed) {
    LogMessage(LOG_DETAIL, "CDDModeWrld::RefreshNationColors - nation %d takes colour %d\n",
               static_cast<int>(pNation->m_nID), static_cast<int>(pNation->m_nColourID));
    // Without a scene there is nothing to redraw, but the cache has been renewed and the dialogs
    // are still queued.
    if (GetScrollScene()) {
      ReloadNationFlagImages(pNation);
      for (const CCastle* pCastle : pNation->m_castleList.m_lstCastles)
        if (pCastle && !pCastle->IsSpecialCastle()) UpdateCastleClanDisplay(*pCastle);
      // The armies' pictures are the colour's copies: the groups are made again in the new one.
      for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies)
        if (pArmy && pArmy->GetNationID() == pNation->m_nID) {
          CreateArmySprite(pArmy);
          UpdateArmySprite(pArmy, -1);
        }
    }
    // The dialog is queued rather than opened here, one for each changed nation. When the turn
    // plays itself or the computer runs all nations, none is queued.
    if (!m_turn.m_bAutoPlay && !m_turn.m_bAllNationsByComputer) m_pendingDialogs.AddTail(new CDlgNationColorChange(pNation));
  }
}

// Shows the owner's small flag for the given castle, or hides the flag when there is no castle.
// The sprite is made at the first castle shown and reused from then on.
void CDDModeWrld::ShowCastleNationFlag(const CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  CDDSprite* pFlag = pScene->GetSprite(WRLD_SPRITE_CASTLE_FLAG);
  if (!pCastle) {
    if (pFlag) pFlag->SetVisible(false);
    return;
  }
  const CNation* pNation = FindNation(pCastle->GetNationID());
  // A castle without a nation, or a nation whose flag id is not positive, shows flag 0.
  const int32_t nFlag = pNation && pNation->m_nFlagID > 0 ? pNation->m_nFlagID : 0;
  // The set id is built from the flag id, not the nation's id, so nations that share a flag share
  // the set.
  CDDImageSet* pSet = pScene->NewImageSet(FlagFile(kMiniFlag, nFlag).c_str(),
                                          WRLD_SET_MINI_FLAG + nFlag, 1, 3, nullptr, true);
  // An existing sprite is pointed at the other set, which also renews its size. If it does not
  // exist yet, it is made below as a child of the status area; while that area is missing, no flag
  // appears and a later call tries again.
  if (pFlag) {
    UseImageSet(pFlag, pSet);
    pFlag->SetVisible(true);
    return;
  }
  if (CDDSprite* pArea = pScene->GetSprite(WRLD_SPRITE_STATUS_AREA))
    if (CDDSprite* p = pScene->NewFixedChildSprite1(pArea, WRLD_SET_MINI_FLAG + nFlag,
                                                    WRLD_SPRITE_CASTLE_FLAG, 240, 41, 1))
      p->SetVisible(true);
}

// ---- The overlay ----

void CDDModeWrld::UpdateInfluenceMap() {
  // Works in three passes: stretch the tile sheet to the size of a map cell, work out a colour row
  // for each nation, then choose a tile for each cell from its nation and its borders. The cells
  // store tile numbers, so a later change of ownership needs new numbers and no new pixels.
  CDDScrollScene* pScene = GetScrollScene();
  if (!m_pCampaignData || !pScene) return;
  const CDDSprite* pZones = pScene->GetSprite(WRLD_SPRITE_BTN_INFLUENCE);
  const CDDSprite* pTreaty = pScene->GetSprite(WRLD_SPRITE_BTN_TREATY);
  // With both buttons in column 0 the overlay is not wanted, and the walk over the whole map is
  // skipped. It therefore has to be called again after a button is switched on.
  if ((!pZones || pZones->GetColumn() == 0) && (!pTreaty || pTreaty->GetColumn() == 0)) return;
  CDDImageSet* pTiles = pScene->GetImageSet(WRLD_SET_INFLUENCE_TILES);
  CDDImageSet* pOverlay = pScene->GetImageSet(WRLD_SET_INFLUENCE_OVERLAY);
  CDDSprite* pSprite = pScene->GetSprite(WRLD_SPRITE_OVERLAY);
  CCampaignData& c = *m_pCampaignData;
  const CWrldInfluenceMap& influence = c.m_influenceMap;
  const CPathMapInformation& map = c.m_landPathMap;
  const int nCols = map.GetColumns(), nRows = map.GetRows();
  const int cw = map.m_CellSize.m_nCX, ch = map.m_CellSize.m_nCY;
  if (!pTiles || !pTiles->m_pImage || !pOverlay || nCols <= 0 || nRows <= 0 || cw <= 0 || ch <= 0)
    return;
  // From here on, every way out must set the cursor back, including the one for a failed Create.
  // The tests above come first so that their returns leave the cursor alone.
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  // The overlay covers the whole map, one path-map cell of it a tile of the sheet stretched to
  // the cell: it is held as the tiles so stretched and each cell's choice of tile, a megabyte
  // where the whole picture would take a quarter of a gigabyte. Made at the first drawing.
  const int nTileRows = std::max(1, pTiles->m_nRows);
  CCellPicture* pCells = pOverlay->m_pCellPicture.get();
  // The cell picture is kept between calls and made anew when the map's size, the cell's size or
  // the number of tiles has changed. The one-pixel placeholder from InitMapLook normally fails
  // this test, so the first drawing replaces it.
  if (!pCells || pCells->GetColumns() != nCols || pCells->GetRows() != nRows ||
      pCells->GetCellWidth() != cw || pCells->GetCellHeight() != ch ||
      pCells->GetBlockCount() != kTileFlags * nTileRows) {
    // The new picture is built on the side and handed over once Create has succeeded. On failure
    // the overlay keeps what it had.
    auto pNew = std::make_unique<CCellPicture>();
    if (!pNew->Create(nCols, nRows, cw, ch, kTileFlags, nTileRows)) {
      LogMessage(LOG_ERROR, "CDDModeWrld::UpdateInfluenceMap - no room for the overlay picture\n");
      GAME_SetCursorStyle(0, false);
      return;
    }
    pOverlay->m_pCellPicture = std::move(pNew);
    pCells = pOverlay->m_pCellPicture.get();
    // The cell picture takes over the drawing, so an ordinary picture held by the set is released
    // and the pointer cleared before Init gives the set its new size.
    delete pOverlay->m_pImage;
    pOverlay->m_pImage = nullptr;
    pOverlay->Init(WRLD_SET_INFLUENCE_OVERLAY, 1, 1, pCells->GetWidth(), pCells->GetHeight(), false, false);
    // Init changed the cell size of the set, and the sprite holds a copy of the old one.
    if (pSprite) UseImageSet(pSprite, pOverlay);
  }
  const int tw = pTiles->m_nCellWidth, th = pTiles->m_nCellHeight;
  // Tile (row, flags) stretched to the cell's size, as it lands in every cell that shows it.
  for (int nRow = 0; nRow < nTileRows; ++nRow)
    for (int nFlags = 0; nFlags < kTileFlags; ++nFlags)
      StretchCopy(*pTiles->m_pImage, CRect2i(nFlags * tw, nRow * th, (nFlags + 1) * tw, (nRow + 1) * th),
                  pCells->GetSheet(), pCells->GetBlockRect(nRow * kTileFlags + nFlags));
  // Nation id -> colour row.
  std::map<int32_t, int32_t> rows;
  // May be null. In the treaty view every nation then falls through to the neutral row.
  const CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  for (const CNation* pNation : c.m_nationList.m_lstNations) {
    // Special nations get no entry, and the missing entry is what later gives their land the
    // colour of no nation.
    if (!pNation || pNation->IsSpecialNation()) continue;
    int32_t nRow = 0;
    // Mode 2 colours by relation to the player, the other modes by clan colour. The order of the
    // tests matters: the player's own land comes first, and war is tested before a treaty, so a
    // nation for which both hold is shown as an enemy.
    if (m_nInfluenceMapMode == 2) {
      if (pNation == pPlayer) nRow = kAlliedRow;
      else if (pPlayer && pPlayer->IsAtWarWith(pNation)) nRow = kAtWarRow;
      else if (pPlayer && pPlayer->HasMilitaryTreatyWith(pNation)) nRow = kAlliedRow;
      else nRow = kNoNationRow;
    } else {
      nRow = GetClanColorIndex(pNation->m_nID);
    }
    rows[pNation->m_nID] = nRow;
  }
  // Cells without a city give -1. Two such neighbours compare equal, so no border is drawn between
  // them.
  auto nationAt = [&](int x, int y) {
    const CCastle* pCity = influence.GetCityAt(CPoint2i(x, y));
    return pCity ? pCity->GetNationID() : -1;
  };
  // Neighbours of an edge cell lie outside the map, and the clamp reads them as the nearest cell
  // inside. For a land cell at the edge that is the cell itself, so the map's edge does not count
  // as a shore.
  auto isWater = [&](int x, int y) {
    const int t = influence.GetCellType(CPoint2i(std::clamp(x, 0, nCols - 1), std::clamp(y, 0, nRows - 1)));
    return t >= kFirstWaterType && t <= kLastWaterType;
  };
  for (int x = 0; x < nCols; ++x) {
    for (int y = 0; y < nRows; ++y) {
      const int32_t nNation = nationAt(x, y);
      // A special nation or a city without nation takes the colour of no nation.
      const auto it = rows.find(nNation);
      int32_t nRow = it == rows.end() ? kNoNationRow : it->second;
      int nFlags = 0;
      // Water takes the row of no nation and no border flags, whatever city the cell belongs to.
      if (isWater(x, y)) {
        nRow = kNoNationRow;
      } else {
        // The bits stand for the neighbours at x-1, y-1, x+1 and y+1, in that order. A land cell
        // with another nation at x-1 and water at y+1 gets 8 + 1 = 9, which is the tile column
        // with those two borders.
        const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1}, bit[4] = {8, 4, 2, 1};
        for (int k = 0; k < 4; ++k) {
          const int nx = x + dx[k], ny = y + dy[k];
          // Nations are compared, not cities, so the lands of two cities of one nation join
          // without a line between them.
          if (nationAt(nx, ny) != nNation || isWater(nx, ny)) nFlags |= bit[k];
        }
      }
      // Guards against a sheet with fewer rows than there are colours, and against an index of -1.
      // With 18 rows the result lies between 0 and 17.
      nRow = std::clamp(nRow, 0, nTileRows - 1);
      // Tiles are numbered row by row with 16 to a row, as in the stretching pass: row 3 with
      // flags 12 is tile 3 * 16 + 12 = 60.
      pCells->SetCell(x, y, nRow * kTileFlags + nFlags);
    }
  }
  GAME_SetCursorStyle(0, false);
}

// Finds the sprite under a point as if the overlay were not there, by hiding it for the length of
// the search.
CDDSprite* CDDModeWrld::GetSpriteAtPointBelowOverlay(const CPoint2i& pt) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return nullptr;
  CDDSprite* pOverlay = pScene->GetSprite(WRLD_SPRITE_OVERLAY);
  // The earlier state is remembered so that an overlay that was already hidden is not switched on
  // afterwards.
  const bool bShown = pOverlay && pOverlay->IsVisible();
  if (bShown) pOverlay->SetVisible(false);
  // The render list is built again after the hiding and before the search, so that the search
  // works on the scene without the overlay.
  pScene->BuildRenderList();
  CDDSprite* pHit = pScene->GetSpriteAtPoint(pt, false, true, false);
  if (bShown) pOverlay->SetVisible(true);
  return pHit;
}

// ---- Splash, notification icon, clouds ----

std::string CDDModeWrld::GetCampaignStartImageName() const {
  // The picture depends on how the world was entered and on the number of castles the player
  // holds. Other kinds of entry give an empty name.
  const int32_t nKind = m_worldinfo.m_eEntryKind;
  if (nKind != WORLD_ENTRY_NEW_CAMPAIGN && nKind != WORLD_ENTRY_SAVED_GAME) return {};
  // A saved game can ask for its picture before the campaign's data is there; a new campaign then
  // gets none.
  if (!m_pCampaignData) {
    if (nKind != WORLD_ENTRY_SAVED_GAME) return {};
    // The draw is made although every draw names the same picture.
    (void)RandomInt(1, 3, 2, __FILE__, __LINE__);
    return "Events_campaign_load_1.BMP";
  }
  // The steps are 5, 10 and 15 castles: 4 castles give the first picture, 5 to 9 the second, 10 to
  // 14 the third, and 15 or more the fourth. Below 5, a new campaign shows the load picture and a
  // saved game the start picture.
  int n = 0;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && pCastle->GetNationID() == m_pCampaignData->m_nPlayerNationID) ++n;
  if (n < 5)
    return nKind == WORLD_ENTRY_NEW_CAMPAIGN ? "Events_campaign_load_1.BMP" : "Events_campaign_start_1.BMP";
  if (n < 10) return "Events_campaign_start_2.BMP";
  if (n < 15) return "Events_campaign_start_3.BMP";
  return "Events_campaign_start_4.BMP";
}

void CDDModeWrld::ShowCampaignStartSplash() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  const std::string strPath = FILE_AddVariantFolder(("images\\wrld\\" + GetCampaignStartImageName()).c_str());
  // The sprite goes before the set it points to. Removing both also lets a second call start over
  // with a freshly chosen picture at full opacity.
  pScene->DeleteSprite(WRLD_SPRITE_SPLASH, true);
  pScene->DeleteImageSet(WRLD_SET_SPLASH, true);
  CDDImageSet* pSet = pScene->NewImageSet(strPath.c_str(), WRLD_SET_SPLASH, 1, 1, nullptr, false);
  CDDSprite* pSprite = pSet ? pScene->NewFixedSprite2(pSet, WRLD_SPRITE_SPLASH, 0, 0, WRLD_Z_TOP) : nullptr;
  // If the picture cannot be loaded there is no splash sprite, and the fade step then finds
  // nothing to do.
  if (!pSprite) return;
  pSprite->SetPosition(0, 0, false);
  pSprite->SetTranslucent(true, false);
  pSprite->SetVisible(true);
  // The starting point of the fade, which UpdateCampaignStartSpriteFadeOut lowers from here.
  pSprite->SetAlpha(1.0f);
}

// Takes one step of the fade per call, so its length depends on the number of frames and not on
// the clock.
void CDDModeWrld::UpdateCampaignStartSpriteFadeOut() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pSprite = pScene ? pScene->GetSprite(WRLD_SPRITE_SPLASH) : nullptr;
  // The picture stays hidden once faded: the log tells of the fade while it runs, not every frame
  // of the campaign after it.
  if (!pSprite || !pSprite->IsVisible()) return;
  LogMessage(LOG_ERROR, "CDDModeWrld::UpdateCampaignStartSpriteFadeOut() - Starting Fade Out.\n");
  const float a = pSprite->GetAlpha();
  // The comparison with exactly 0 works because the step below cuts negative values off to 0.0. An
  // alpha above 1 also ends the splash at once.
  if (a > 1.0f || a == 0.0f) {
    if (pSprite->IsVisible()) {
      pSprite->SetVisible(false);
      LogMessage(LOG_ERROR, "CDDModeWrld::UpdateCampaignStartSpriteFadeOut() - Set it to not visible.\n");
    }
    return;
  }
  // Starting from 1.0, 33 steps leave about 0.01, the 34th gives 0, and the call after that hides
  // the sprite.
  const float fNew = std::max(0.0f, a - 0.03f);
  pSprite->SetAlpha(fNew);
  LogMessage(LOG_ERROR, "CDDModeWrld::UpdateCampaignStartSpriteFadeOut() - fNewSpriteAlphaData = %f\n",
             static_cast<double>(fNew));
}

// Shows one pending notification at a time out of the bits in m_dwNotifications, and moves its
// animation on by one frame per call.
void CDDModeWrld::UpdateNotificationIcon() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pIcon = pScene ? pScene->GetSprite(WRLD_SPRITE_NOTIFICATION) : nullptr;
  if (!pIcon) return;
  uint32_t dwBit = 0;
  // The search runs from 0x1 up to 0x800, so the lowest set bit goes first and the higher ones
  // wait until it is cleared.
  for (uint32_t b = 0x1; b <= 0x800; b <<= 1)
    if (m_dwNotifications & b) {
      dwBit = b;
      break;
    }
  if (!dwBit) {
    if (pIcon->IsVisible()) pIcon->SetVisible(false);
    return;
  }
  // The sheet has two rows; these four bits use the first and the remaining ones the second.
  const int32_t nRow = (dwBit == 0x2 || dwBit == 0x4 || dwBit == 0x8 || dwBit == 0x100) ? 0 : 1;
  if (pIcon->GetRow() != nRow) pIcon->SetRow(nRow);
  const uint32_t now = plat::GetTime();
  // The display time is counted from the call that makes the icon visible.
  if (!pIcon->IsVisible()) {
    pIcon->SetVisible(true);
    m_dwNotificationTime = now;
  } else if (now - m_dwNotificationTime >= 50000) {
    // Clears the bit that has been shown and leaves the others pending. The next call picks the
    // next bit, or hides the icon if none is left.
    m_dwNotifications &= ~dwBit;
    return;
  }
  // At least one frame is assumed, so the remainder below does not divide by zero when the set is
  // missing or empty. With 8 columns, column 7 is followed by column 0.
  const int32_t nFrames = pIcon->m_pImageSet ? std::max(1, pIcon->m_pImageSet->m_nCols) : 1;
  pIcon->SetColumn((pIcon->GetColumn() + 1) % nFrames);
}

// The five ids from the first one up map to the numbers 1 to 5, so the third id gives
// wrld_icon_cloud3.BMP. An id outside that range is read as the first.
std::string CDDModeWrld::GetCloudImageFileName(int32_t nImageSetID) {
  if (nImageSetID < WRLD_SET_CLOUD_FIRST || nImageSetID > WRLD_SET_CLOUD_FIRST + 4)
    nImageSetID = WRLD_SET_CLOUD_FIRST;
  char sz[64];
  std::snprintf(sz, sizeof sz, "images\\wrld\\wrld_icon_cloud%d.BMP", nImageSetID - WRLD_SET_CLOUD_FIRST + 1);
  return FILE_AddVariantFolder(sz);
}

// The reverse of GetCloudImageFileName: it builds the five names and compares them with the one
// given. The match is exact, including letter case and the variant folder, and a null or unknown
// name gives the first set.
int32_t CDDModeWrld::GetCloudImageSetID(const char* pszFileName) {
  if (!pszFileName) return WRLD_SET_CLOUD_FIRST;
  for (int32_t k = 0; k < 5; ++k)
    if (GetCloudImageFileName(WRLD_SET_CLOUD_FIRST + k) == pszFileName) return WRLD_SET_CLOUD_FIRST + k;
  return WRLD_SET_CLOUD_FIRST;
}

// ---- Set-up and frame step ----

namespace {

constexpr int32_t kZNotification = 25876;
constexpr int32_t kSetSeasonFirst = 203191;  // fall, winter, spring, summer
constexpr int32_t kSetTechGauge = 203372;
constexpr int32_t kSetTechNumber = 203373;
// Added to the icon's y, so icons further down the map get a higher depth: at y 200 the depth is
// 32865.
constexpr int32_t kZCityStatusIcon = 32665;
// Ports lie on the map under the castles' flags.
constexpr int32_t kZPort = 18474;


}  // namespace

// Builds the map's sprites once a scene and a campaign exist. Many steps skip a sprite that is
// already there. Most sprites start hidden or off the map and wait for the update functions to
// show or place them.
void CDDModeWrld::InitMapLook() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  LoadLookIconImageSets();
  // The overlay: its picture is made at its first drawing, the tile sheet read now.
  CDDImageSet* pTiles = pScene->NewImageSet(FILE_GetFileName(WRLD_FILE_INFLUENCE_TILES).c_str(), WRLD_SET_INFLUENCE_TILES,
                                            18, 16, nullptr, false);
  // Until then it is one black pixel.
  if (!pScene->GetImageSet(WRLD_SET_INFLUENCE_OVERLAY)) {
    // The overlay's sprite needs a set to point to before the real picture exists. This set has no
    // file behind it, so it is made by hand and added to the scene's list directly.
    auto pCells = std::make_unique<CCellPicture>();
    if (pCells->Create(1, 1, 1, 1, 1, 1)) {
      auto* pSet = new CDDImageSet(WRLD_SET_INFLUENCE_OVERLAY, 1, 1, 1, 1, false, false, nullptr, nullptr);
      pSet->m_pCellPicture = std::move(pCells);
      pScene->m_listImageSets.m_lstSets.push_back(pSet);
    }
  }
  if (CDDImageSet* pOverlay = pScene->GetImageSet(WRLD_SET_INFLUENCE_OVERLAY))
    if (CDDSprite* p = pScene->NewFieldSprite2(pOverlay, WRLD_SPRITE_OVERLAY, 0, 0, WRLD_Z_OVERLAY)) {
      p->SetTranslucent(true, false);
      p->SetAlpha(WRLD_OVERLAY_ALPHA);
      // The overlay covers the whole map, so without this it would catch the clicks meant for the
      // castles and armies below it.
      p->m_bIgnoreHits = true;
      p->SetVisible(false);
    }
  // The marker pools. A marker is the tile drawn at 0.4 of its size, so that the marks of
  // neighbouring cells stand apart and a route reads as a row of marks, not a solid band.
  if (WrldLookLetteredVariant() && pTiles) {
    constexpr double kMarkerScale = 0.4;
    // Rounds to the nearest pixel but not below 1: a width of 40 becomes 16, and a width of 1
    // would round to 0 and is kept at 1.
    auto scaled = [&](int32_t n) { return std::max<int32_t>(1, static_cast<int32_t>(std::lround(n * kMarkerScale))); };
    const int32_t nMarkerWidth = scaled(pTiles->m_nCellWidth), nMarkerHeight = scaled(pTiles->m_nCellHeight);
    // Each pool is a run of consecutive sprite ids starting at nFirst, made once in full. Its
    // markers wait hidden at -1000, -1000 until they are needed. The column picks the mark from
    // the sheet; routes and supply share column 11.
    const struct {
      int32_t nFirst, nCount, nColumn;
    } pools[] = {{WRLD_SPRITE_REACH_FIRST, WRLD_REACH_MARKERS, 0},
                 {WRLD_SPRITE_ATTACK_FIRST, WRLD_ATTACK_MARKERS, 2},
                 {WRLD_SPRITE_ROUTE_FIRST, WRLD_ROUTE_MARKERS, 11},
                 {WRLD_SPRITE_SUPPLY_FIRST, WRLD_SUPPLY_MARKERS, 11}};
    for (const auto& pool : pools)
      for (int32_t i = 0; i < pool.nCount; ++i)
        if (CDDSprite* p = pScene->NewFieldSprite2(pTiles, pool.nFirst + i, -1000, -1000, WRLD_Z_MARKERS)) {
          p->SetColumn(pool.nColumn);
          // The size is set on the sprite and not on the set, because the overlay reads the same
          // sheet at its full cell size.
          p->m_nWidth = nMarkerWidth;
          p->m_nHeight = nMarkerHeight;
          p->SetTranslucent(true, false);
          p->m_bIgnoreHits = true;
          p->SetVisible(false);
        }
  }
  CreatePortSprites();
  // The mini-map's overlay and city status buttons.
  const struct {
    int32_t nSprite, nSet;
    // A null file means that the name comes from the file table and not from a path given here.
    const char* pszFile;
    const char* pszKey;
  } buttons[] = {
      {WRLD_SPRITE_BTN_INFLUENCE, WRLD_SET_BTN_INFLUENCE, nullptr, "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_INFLUENCE_ZONES"},
      {WRLD_SPRITE_BTN_TREATY, WRLD_SET_BTN_TREATY, "Images\\wrld\\wrld_btn_MiniMap_ShowTreaty.bmp",
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_TREATY"},
      {WRLD_SPRITE_BTN_CITY_SUPPLY, 2519, "Images\\wrld\\wrld_btn_MiniMap_ShowSupply.bmp",
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_CITY_SUPPLY"},
      {WRLD_SPRITE_BTN_CITY_GOVERNMENT, 2520, "Images\\wrld\\wrld_btn_MiniMap_ShowGovernment.bmp",
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_CITY_GOVERNMENT"},
      {WRLD_SPRITE_BTN_CITY_ARMY, 2522, "Images\\wrld\\wrld_btn_MiniMap_ShowArmy.bmp",
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_CITY_ARMY"},
  };
  // The buttons stand in one column, 30 pixels apart: a first run places the five at y 590, 620,
  // 650, 680 and 710.
  int32_t y = 590;
  for (const auto& b : buttons) {
    if (pScene->GetSprite(b.nSprite)) continue;
    const std::string strFile = b.pszFile ? WrldLookPath(b.pszFile) : std::string(FILE_GetFileName(WRLD_FILE_BTN_INFLUENCE));
    CDDImageSet* pSet = pScene->NewImageSet(strFile.c_str(), b.nSet, 1, 3, nullptr, true);
    if (CDDSprite* p = pScene->NewFixedSprite2(pSet, b.nSprite, 270, y, WRLD_Z_BUTTONS))
      pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(b.pszKey), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
    y += 30;
  }
  // Per castle: its city status icon, hidden until a status button shows it.
  CDDImageSet* pStatus = pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_city_status.bmp").c_str(),
                                             WRLD_SET_CITY_STATUS, 3, 7, nullptr, true);
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles) {
    // The sprite id is the base plus the castle's id, which lets the icon be found later from the
    // castle alone. Special castles get no icon.
    if (!pCastle || pCastle->IsSpecialCastle() || pScene->GetSprite(WRLD_SPRITE_CITY_STATUS + pCastle->m_nID)) continue;
    const CPoint2i p = pCastle->m_ptPosition + CPoint2i(65, 7);
    if (CDDSprite* pIcon = pScene->NewFieldSprite2(pStatus, WRLD_SPRITE_CITY_STATUS + pCastle->m_nID, p.m_nX, p.m_nY,
                                                   p.m_nY + kZCityStatusIcon))
      pIcon->SetVisible(false);
  }
  // The city status area with its panels.
  InitCityManagementPanel();
  InitCityInfoPanel();
  CreateArmyPanel();
  // Comes after the panels because the flag can be made only as a child of the status area.
  ShowCastleNationFlag(m_pSelectedCastle);
  // The notification icon.
  if (CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath("images\\wrld\\mini_map_indicator.bmp").c_str(),
                                              WRLD_SET_NOTIFICATION, 2, 8, nullptr, true))
    if (CDDSprite* p = pScene->NewFixedSprite2(pSet, WRLD_SPRITE_NOTIFICATION, 0, 0, kZNotification))
      p->SetVisible(false);
  // The game menu's season icons (lettered variants).
  if (WrldLookLetteredVariant()) {
    const struct {
      int32_t nSprite, nSet;
      const char* pszFile;
      const char* pszKey;
    } seasons[] = {
        {WRLD_SPRITE_SEASON_FALL, kSetSeasonFirst, "images\\wrld\\wrld_icon_fall_leaves.bmp",
         "LOCALTEXT_STD_TOOLTIP_WRLD_ICON_SEASON_FALL"},
        {WRLD_SPRITE_SEASON_WINTER, kSetSeasonFirst + 1, "images\\wrld\\wrld_icon_winter_snow.bmp",
         "LOCALTEXT_STD_TOOLTIP_WRLD_ICON_SEASON_WINTER"},
        {WRLD_SPRITE_SEASON_SPRING, kSetSeasonFirst + 2, "images\\wrld\\wrld_icon_spring_sakura.bmp",
         "LOCALTEXT_STD_TOOLTIP_WRLD_ICON_SEASON_SPRING"},
        {WRLD_SPRITE_SEASON_SUMMER, kSetSeasonFirst + 3, "images\\wrld\\wrld_icon_summer_fireworks.bmp",
         "LOCALTEXT_STD_TOOLTIP_WRLD_ICON_SEASON_SUMMER"},
    };
    // The four season icons lie at the same spot and start hidden, so they are meant to be shown
    // one at a time.
    for (const auto& s : seasons) {
      if (pScene->GetSprite(s.nSprite)) continue;
      CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath(s.pszFile).c_str(), s.nSet, 1, 1, nullptr, true);
      if (CDDSprite* p = pScene->NewFixedSprite2(pSet, s.nSprite, WRLD_GAME_STATUS_X + 20, WRLD_GAME_STATUS_Y + 10,
                                                 WRLD_Z_BUTTONS)) {
        pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(s.pszKey), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
        p->SetVisible(false);
      }
    }
  }
  // Brask: the treasury and, under it, the income of a turn.
  if (GAME_GetVariant() == EGameVariant::Brask)
    for (const auto& [nID, nRow] : {std::pair<int32_t, int32_t>{WRLD_TEXT_TREASURY, 0}, {WRLD_TEXT_INCOME, 1}})
      if (!pScene->GetTextBlock(nID))
        if (CTextBlock* p = pScene->NewTextBlock(
                nID, 28, u"",
                CPoint2i(WRLD_GAME_STATUS_X + WRLD_GAME_STATUS_GOLD_X,
                         WRLD_GAME_STATUS_Y + WRLD_GAME_STATUS_GOLD_Y + nRow * WRLD_GAME_STATUS_GOLD_ROW)))
          p->m_nZ = WRLD_Z_BUTTONS;
  if (GAME_GetVariant() == EGameVariant::Pemra) CreateTechPointSprites();
  // The selection rings of a castle: own or allied, enemy, neutral.
  const struct {
    int32_t nSprite, nSet;
    const char* pszFile;
  } rings[] = {{WRLD_SPRITE_RING_OWN, 3064, "images\\wrld\\wrld_anim_city_selection.BMP"},
               {WRLD_SPRITE_RING_ENEMY, 3065, "images\\wrld\\wrld_anim_city_selection_enemy.BMP"},
               {WRLD_SPRITE_RING_NEUTRAL, 3066, "images\\wrld\\wrld_anim_city_selection_neutral.BMP"}};
  for (const auto& r : rings) {
    if (pScene->GetSprite(r.nSprite)) continue;
    // The set has to be loaded first, because the sprite below names it by id and not by pointer.
    pScene->NewImageSet(WrldLookPath(r.pszFile).c_str(), r.nSet, 1, 7, nullptr, true);
    if (CDDSprite* p = pScene->NewFieldSprite1(r.nSet, r.nSprite, -1000, -1000, 1)) p->SetVisible(false);
  }
  CreateGateSprites();
  CreateVillageSprites();
  CreateRelicSprites();
  // Runs once the castles' rings, gates and other sprites exist; StepMapLook repeats the same call
  // at every step.
  UpdateCastleSprites(nullptr);
  const int32_t nKind = m_worldinfo.m_eEntryKind;
  // The splash is made last, over a map that is already set up, and these are the two kinds of
  // entry for which a picture name exists.
  if (nKind == WORLD_ENTRY_NEW_CAMPAIGN || nKind == WORLD_ENTRY_SAVED_GAME) ShowCampaignStartSplash();
}

void CDDModeWrld::LoadLookIconImageSets() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  const struct {
    int32_t nID;
    const char* pszFile;
    int32_t nRows, nCols;
  } sets[] = {
      // A village's supply mark, eight states.
      {203367, "images\\wrld\\wrld_icon_Village_Supply_Symbol.bmp", 8, 1},
      // The person icons: small stars and job for the rows, the portrait's stars, job, condition
      // frame and troop kind, and the family marks in both sizes.
      {3071, "images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 5, 1},
      {3072, "images\\cmn\\cmn_icon_MiniJobType.bmp", 1, 15},
      {WRLD_SET_PORTRAIT_JOB, "images\\cmn\\cmn_icon_JobType.bmp", 1, 15},
      {WRLD_SET_PORTRAIT_TROOPS,
       GAME_GetVariant() == EGameVariant::Pemra ? "images\\cmn\\cmn_unit_types.bmp" : "images\\cmn\\cmn_icon_DivType.bmp", 5,
       GAME_GetVariant() == EGameVariant::Pemra ? 4 : 5},
      {WRLD_SET_PORTRAIT_STARS, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1},
      {WRLD_SET_PORTRAIT_CONDITION, "images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5},
      {WRLD_SET_PORTRAIT_RULER, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1},
      {WRLD_SET_PORTRAIT_SPOUSE, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1},
      {WRLD_SET_PORTRAIT_CHILD, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1},
      {WRLD_SET_PORTRAIT_KIN, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1},
      {203163, "images\\cmn\\cmn_icon_miniRuler.bmp", 1, 1},
      {203164, "images\\cmn\\cmn_icon_miniSpouse.bmp", 1, 1},
      {203165, "images\\cmn\\cmn_icon_miniChild.bmp", 1, 1},
      {203166, "images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", 1, 1},
      // The special abilities of a person: escape from battle, development, tactics, scouting,
      // morale and fear.
      {203141, "images\\wrld\\wrld_icon_personSpecialAblEscFrmBttl.bmp", 1, 1},
      {203142, "images\\wrld\\wrld_icon_personSpecialAblDev.bmp", 1, 1},
      {203143, "images\\wrld\\wrld_icon_personSpecialAblTctc.bmp", 1, 1},
      {203144, "images\\wrld\\wrld_icon_personSpecialAblScout.bmp", 1, 1},
      {203145, "images\\wrld\\wrld_icon_personSpecialAblMorale.bmp", 1, 1},
      {203146, "images\\wrld\\wrld_icon_personSpecialAblFear.bmp", 1, 1},
      // The stones an army lays.
      {WRLD_SET_STONE, "images\\wrld\\wrld_icon_stone.BMP", 1, 1},
  };
  // A set that is already loaded is left alone, so calling this again reads no file twice.
  for (const auto& set : sets)
    if (!pScene->GetImageSet(set.nID))
      pScene->NewImageSet(WrldLookPath(set.pszFile).c_str(), set.nID, set.nRows, set.nCols, nullptr, true);
}

void CDDModeWrld::CreatePortSprites() {
  CDDScrollScene* pScene = GetScrollScene();
  // A campaign without ports does not load the port sheet at all.
  if (!pScene || !m_pCampaignData || m_pCampaignData->m_portList.m_lstPorts.empty()) return;
  // The 19 columns are one for a port without a nation and one for each of the 18 colours.
  CDDImageSet* pSet = pScene->NewImageSet(FILE_GetFileName(WRLD_FILE_PORT).c_str(), WRLD_SET_PORT, 1, 19, nullptr, true);
  if (!pSet) return;
  for (const CWrldPort* pPort : m_pCampaignData->m_portList.m_lstPorts) {
    // A port beyond the band has no sprite rather than one under another's id.
    if (!pPort || pPort->m_nID < 0 || pPort->m_nID >= WRLD_PORT_SPRITES) continue;
    const CPoint2i& pt = pPort->m_ptPosition;
    if (CDDSprite* p = pScene->NewFieldSprite2(pSet, WRLD_SPRITE_PORT_FIRST + pPort->m_nID, pt.m_nX, pt.m_nY,
                                               pt.m_nY + kZPort)) {
      p->SetPosition(pt, true);
      // Ports are decoration for the mouse: a click passes through to what lies beneath.
      p->m_bIgnoreHits = true;
    }
    // The castle found here is asked to colour its port. UpdatePortSprite goes by the castle's own
    // port id, so this port takes a colour only if the castle names it in return.
    if (const CCastle* pCastle = m_pCampaignData->m_castleList.FindByID(pPort->m_nReserved1))
      UpdatePortSprite(*pCastle);
  }
}

void CDDModeWrld::UpdatePortSprite(const CCastle& castle) {
  CDDScrollScene* pScene = GetScrollScene();
  // The same range as in CreatePortSprites, so a castle without a port, or with one beyond the
  // band, cannot reach another sprite's id.
  if (!pScene || castle.m_nPortID < 0 || castle.m_nPortID >= WRLD_PORT_SPRITES) return;
  CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_PORT_FIRST + castle.m_nPortID);
  if (!p) return;
  // Column 0 is the port of no nation; colour k is column k + 1.
  const int32_t nColour = GetClanColorIndex(castle.GetNationID());
  // Colour 4 gives column 5, and a nation whose colour id is out of range gives 10 and so column
  // 11.
  p->SetColumn(nColour < 0 ? 0 : nColour + 1);
}

void CDDModeWrld::CreateTechPointSprites() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  // The gauge of the progress toward the next technology point (a row per step) and the
  // number of points not yet spent (a column per number), in the date area right of the year:
  // the panels that rise at the bottom right (castle, army) have their own figures there.
  const struct {
    int32_t nSprite, nSet, nRows, nCols, x, y;
    const char* pszFile;
  } tech[] = {{WRLD_SPRITE_TECH_GAUGE, kSetTechGauge, 91, 1, 300, 474, "images\\wrld\\wrld_icon_techpoint.bmp"},
              {WRLD_SPRITE_TECH_NUMBER, kSetTechNumber, 1, 21, 340, 470, "images\\wrld\\wrld_icon_techpoint_number.BMP"}};
  // Both sprites are made visible at once and stay on their first picture until their row or
  // column is set elsewhere.
  for (const auto& t : tech) {
    if (pScene->GetSprite(t.nSprite)) continue;
    CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath(t.pszFile).c_str(), t.nSet, t.nRows, t.nCols, nullptr, true);
    pScene->NewFixedSprite2(pSet, t.nSprite, t.x, t.y, WRLD_Z_BUTTONS);
  }
}

// Does the work of one frame for the map. The animations count calls, so their speed follows the
// frame rate.
void CDDModeWrld::StepMapLook() {
  UpdateCampaignStartSpriteFadeOut();
  UpdateNotificationIcon();
  UpdateCityPanelSlide();
  SlideArmyPanel();
  SlideArmyInfoPanel();
  ScrollAtScreenEdge();
  // The splash, the notification icon, the panels and the scrolling run without a campaign; what
  // follows needs its lists.
  if (!m_pCampaignData) return;
  // The castles' sprites are brought up to date before the loop moves their animations on.
  UpdateCastleSprites(nullptr);
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles) {
    AnimateCastleFireIcon(pCastle);
    AnimateCastleSprite(pCastle);
  }
  // Of the territories, just those with the building-block flag have a structure to animate.
  for (CTerritory* pTerritory : m_pCampaignData->m_territoryList.m_lstTerritories)
    if (pTerritory && (pTerritory->m_dwKindFlags & WRLD_TERRITORY_BUILDING_BLOCK)) AnimateStructure(pTerritory);
  for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies) {
    AnimateDelayIcon(pArmy);
    AnimateBurnSupplyIcon(pArmy);
    AnimateFalseNewsIcon(pArmy);
    AnimateResupplyIcon(pArmy);
    AnimateRecruitIcon(pArmy);
    AnimateArmyStatusIcons(pArmy);
    AnimateArmyIconPair(pArmy);
  }
}
