// The palace's small copy of the campaign map: its transform from field points, the view and
// overlay buttons, castle flags, governor portraits and army symbols, the highlights of the
// selection, and the three overlays painted from the territory map (treaties or friendliness,
// influence, trade routes).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/WorldModeInterface.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/IntSet.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"

namespace {

// Ties campaign objects to map sprites by number: a sprite's id is a fixed base plus the id of its
// castle, army or nation, so later methods find it with GetSprite instead of keeping pointers.
// InitMapImagesAndSprites loads the image sets first and then builds the sprites that use them,
// nearly all hidden. The highlight methods afterwards only move those sprites and switch their
// visibility. The overlay painters write pixels straight into the image of a mask set and do
// nothing while that set, the campaign or the influence map is absent. Territory overlays rewrite
// the whole image, while the trade overlay clears it and draws lines.
constexpr int32_t kMapWidth = PALACE_MAP_RIGHT - PALACE_MAP_LEFT;   // 680
constexpr int32_t kMapHeight = PALACE_MAP_BOTTOM - PALACE_MAP_TOP;  // 309

// One button of the map. The last two fields differ in kind: nCaptionText is the index of the
// template text, nCaption the id given to the button's own copy of it.
struct ViewButton {
  const char* pszPath;
  int32_t nSet;
  int32_t nSprite;
  int32_t nTooltip;
  int32_t nCaption;
  int32_t nCaptionText;
};
// The order matters: Ozul builds only the first five entries, so friendliness and trade must stay
// last, and Brask's wider gaps are tied to indices 3 and 6.
constexpr ViewButton kViewButtons[] = {
    {"images\\wrld\\dlgPalace_btn_MapViewNation.bmp", 29, PALACE_BTN_VIEW_NATION, 6970, 3492394, 8185},
    {"images\\wrld\\dlgPalace_btn_MapViewCity.bmp", 30, PALACE_BTN_VIEW_CITY, 6971, 3492395, 8186},
    {"images\\wrld\\dlgPalace_btn_MapViewArmies.bmp", 32, PALACE_BTN_VIEW_ARMIES, 6972, 3492396, 8187},
    {"images\\wrld\\dlgPalace_btn_MapViewInfluence.bmp", 35, PALACE_BTN_INFLUENCE, 6974, 3492397, 8188},
    {"images\\wrld\\dlgPalace_btn_MapViewTreaty.bmp", 34, PALACE_BTN_TREATY, 6975, 3492398, 8189},
    {"images\\wrld\\dlgPalace_btn_MapViewFriendliness.bmp", 36, PALACE_BTN_FRIENDLINESS, 8277, 3492399, 8276},
    {"images\\wrld\\dlgPalace_btn_MapViewTrade.bmp", 33, PALACE_BTN_TRADE, 6973, 3492400, 8190},
};

// Colours of the trade routes by level 0 .. 4.
constexpr uint32_t kTradeColours[] = {0xFF000100, 0xFF007800, 0xFF00A500, 0xFF00D200, 0xFF00FF00};

bool HasMapView() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

// Null both for a set that was not made yet and for one without an image; the painters take either
// as nothing to paint.
CMyImage* MaskImage(CDDDialog& d, int32_t nSetID) {
  CDDImageSet* pSet = d.GetImageSet(nSetID);
  return pSet ? pSet->m_pImage : nullptr;
}

}  // namespace

// A missing nation or a negative flag id falls back to flag 62. Callers print the number with at
// least three digits, so the fallback names a file such as cmn_btn_NationFlag062.bmp.
int32_t CDDDlgPalace::FlagNumber(const CNation* pNation) {
  return !pNation || pNation->m_nFlagID < 0 ? 62 : pNation->m_nFlagID;
}

// Scales each axis on its own and adds the map's corner, so the result is a dialog position. On a
// field 3400 wide the factor is 680 / 3400 = 0.2, and x = 1000 lands at PALACE_MAP_LEFT + 200.
// Without a world mode, or with an empty map size, the factor is 0 and any point falls on the
// map's top left corner.
CPoint2i CDDDlgPalace::MapPointFromFieldPoint(const CPoint2i& ptField) const {
  const CPoint2i size = m_pWorldMode ? m_pWorldMode->GetMapSize() : CPoint2i(0, 0);
  const float sx = size.m_nX > 0 ? static_cast<float>(kMapWidth) / static_cast<float>(size.m_nX) : 0.0f;
  const float sy = size.m_nY > 0 ? static_cast<float>(kMapHeight) / static_cast<float>(size.m_nY) : 0.0f;
  // Floor of f + 0.5 rounds to the nearest pixel on both sides of zero; a bare cast would cut
  // towards zero.
  auto round = [](float f) { return static_cast<int32_t>(std::floor(f + 0.5f)); };
  return CPoint2i(PALACE_MAP_LEFT + round(static_cast<float>(ptField.m_nX) * sx),
                  PALACE_MAP_TOP + round(static_cast<float>(ptField.m_nY) * sy));
}

// Makes an overlay's mask on first use. A later call returns the sprite already registered under
// nSpriteID without looking at nSetID, so a sprite id must keep to one set id. Its layer of 1000
// lies below the buttons and castle flags.
CDDSprite* CDDDlgPalace::EnsureMask(int32_t nSetID, int32_t nSpriteID) {
  if (CDDSprite* p = GetSprite(nSpriteID)) return p;
  CDDImageSet* pSet = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_icon_MapMask.bmp").c_str(),
                                  nSetID, 1, 1, true);
  CDDSprite* pSprite = NewSprite2(pSet, nSpriteID, PALACE_MAP_LEFT, PALACE_MAP_TOP, 1000);
  if (pSprite) pSprite->SetVisible(false);
  return pSprite;
}

// The order of the steps counts: nation flags, army symbols and colour backgrounds must be loaded
// before the castle and army loops, which fetch them by set id. Without a campaign only the
// buttons exist. Variants other than Brask and Ozul get nothing here, and later lookups of these
// sprites then find none.
void CDDDlgPalace::InitMapImagesAndSprites() {
  if (!HasMapView()) return;
  const bool bBrask = GAME_GetVariant() == EGameVariant::Brask;
  // The view and overlay buttons: Brask seven in a row with captions, Ozul five in a column.
  int32_t x = 29;
  const int nButtons = bBrask ? 7 : 5;
  for (int i = 0; i < nButtons; ++i) {
    const ViewButton& b = kViewButtons[i];
    CDDImageSet* pSet = NewImageSet(FILE_AddVariantFolder(b.pszPath).c_str(), b.nSet, 1, 3, true);
    int32_t bx = x, by = 26, bz = 1200;
    if (bBrask) {
      // The gap is added to bx, and x then continues from bx, so it also shifts the buttons after
      // it. With buttons 60 wide the row starts at 29, 89, 149, 236, 296, 356 and 443.
      if (i == 3 || i == 6) bx += 27;
    } else {
      // Ozul's y runs 72, 115, 158 and then, one button height further down, 244 and 287, which
      // sets the overlay buttons apart from the views.
      bx = 912;
      by = 72 + 43 * i + (i >= 3 ? 43 : 0);
      bz = 1272;
    }
    CDDRolloverCmdBtn* pBtn = NewRolloverCmb1(pSet, b.nSprite, bx, by, bz, true, CPoint2i(0, 0));
    // A button that could not be made does not advance x, so in Brask's row the next one takes its
    // place.
    if (!pBtn) continue;
    pBtn->SetVisible(false);
    if (const CTextBlock* pTip = TextOfIndex(b.nTooltip)) {
      SetSpriteTooltip(pBtn, pTip, 2, 744);
      if (CDDSprite* pTipSprite = pBtn->GetTooltipSprite()) pTipSprite->SetZOrder(32667);
    }
    if (bBrask) {
      if (const CTextBlock* pTemplate = TextOfIndex(b.nCaptionText)) {
        // The template belongs to the text table and may serve elsewhere; the copy is what gets a
        // new id and position.
        auto* pCaption = new CTextBlock;
        pCaption->CopyFrom(*pTemplate);
        pCaption->m_nID = b.nCaption;
        // One caption for both states, owned by the button.
        pBtn->m_pNormalCaption = pCaption;
        pBtn->m_pPressedCaption = pCaption;
        // Drawn from the start: the first view is shown pressed by its column alone, and a
        // button that never went through a press or a roll-over showed no word.
        pBtn->m_pCaption = pCaption;
        pCaption->m_nX = 3;
        pCaption->m_nY = 0;
        pBtn->SetCaptionOffset(CPoint2i(3, 0));
      }
      x = bx + pBtn->m_nWidth;
    }
  }
  if (CDDSprite* pNation = GetSprite(PALACE_BTN_VIEW_NATION)) pNation->SetColumn(2);

  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_MenuItemBar.bmp").c_str(), 19, 1, 3, true);
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_info_slot.bmp").c_str(), 20, 1, 3, true);
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_FullMenuItemBar2.bmp").c_str(), 21, 1, 2, true);
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_info_slot_medium.BMP").c_str(), 22, 1, 3, true);
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_miniPortraitStatus.bmp").c_str(), 203116, 10, 5, true);
  NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_tinyPortraitStatus.bmp").c_str(), 203126, 10, 5, true);

  // One buffer serves all the file names below; snprintf cuts a name that is too long instead of
  // writing past the end.
  char szPath[260];
  for (CNation* pNation : pCampaign->m_nationList.m_lstNations) {
    if (!pNation) continue;
    const int32_t nID = pNation->m_nID;
    // The limit keeps the id blocks apart: 201053 + 500 = 201553 stays under 201579, 201579 + 500
    // = 202079 under 202094, and 256295 + 500 = 256795 just under the castle highlight's 256796.
    if (nID < 0 || nID > 500) continue;
    NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_icon_CityNationFlagGeneric.bmp").c_str(),
                201053 + nID, 1, 1, true);
    NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_ArmySmallGeneric.bmp").c_str(),
                201579 + nID, 1, 2, true);
    // The file follows the flag number but the set follows the nation id, so two nations with the
    // same flag still have a set each.
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                  FlagNumber(pNation));
    NewImageSet(FILE_AddVariantFolder(szPath).c_str(), 202595 + nID, 1, 2, true);
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dBig.bmp",
                  FlagNumber(pNation));
    NewImageSet(FILE_AddVariantFolder(szPath).c_str(), 256295 + nID, 1, 1, true);
  }
  if (m_pPlayerNation && m_pPlayerNation->m_nID >= 0 && m_pPlayerNation->m_nID <= 500)
    if (CDDSprite* pFlag = NewSprite2(GetImageSet(256295 + m_pPlayerNation->m_nID),
                                      PALACE_SPRITE_BIG_FLAG, 30, 46, 10)) {
      // The big flag is not hidden but drawn at alpha 0, so it appears only once its alpha is
      // raised.
      pFlag->SetTranslucent(true, false);
      pFlag->SetAlpha(0.0f);
    }

  // Colour k becomes set 202094 + k, which AddCastlePanelSprites looks up with the owner's colour
  // id.
  for (int k = 0; k < 18; ++k) {
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                  GAME_GetColourFileName(k));
    NewImageSet(FILE_AddVariantFolder(szPath).c_str(), 202094 + k, 1, 2, true);
  }
  CDDImageSet* pHighlight = NewImageSet(
      FILE_AddVariantFolder("images\\wrld\\dlgPalace_icon_castle_highlight.bmp").c_str(), 256796, 1, 1, true);
  for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
    // Castle ids are held to 0 .. 500 for the same reason as nation ids: the flag sets end at
    // 200552 + 500 = 201052, right before the first nation set.
    if (!pCastle || pCastle->m_nID < 0 || pCastle->m_nID > 500) continue;
    const CNation* pOwner = pCastle->m_pNation;
    // A castle without an owner gets no sprites, which is why the highlight methods test what
    // GetSprite returns.
    if (!pOwner) continue;
    // Eight pixels up and left puts the middle of a 16 pixel picture on the castle's point.
    const CPoint2i pt = MapPointFromFieldPoint(pCastle->m_ptPosition) - CPoint2i(8, 8);
    const int32_t nID = pCastle->m_nID;
    std::snprintf(szPath, sizeof szPath,
                  bBrask ? "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp"
                         : "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dTiny.bmp",
                  FlagNumber(pOwner));
    CDDImageSet* pFlagSet = NewImageSet(FILE_AddVariantFolder(szPath).c_str(), 200552 + nID, 1, 3, true);
    // The layer grows with y, so a castle further down the map covers one above it. The
    // highlight's 1198 keeps it just behind its own flag.
    CDDSprite* pFlag = NewSprite2(pFlagSet, nID + PALACE_BASE_CASTLE_FLAG, pt.m_nX, pt.m_nY, pt.m_nY + 1200);
    if (CDDSprite* pLight = NewSprite2(pHighlight, nID + PALACE_BASE_CASTLE_HIGHLIGHT, pt.m_nX,
                                       pt.m_nY, pt.m_nY + 1198)) {
      // The two pictures may differ in size, so the centres are matched: a flag at x = 100 and 16
      // wide with a highlight 24 wide gives 100 + 8 - 12 = 96. Without a flag the highlight stays
      // at the castle's corner.
      if (pFlag)
        pLight->SetPosition(pFlag->m_nX + pFlag->m_nWidth / 2 - pLight->m_nWidth / 2,
                            pFlag->m_nY + pFlag->m_nHeight / 2 - pLight->m_nHeight / 2, false);
      pLight->SetVisible(false);
    }
    // The governor's tiny portrait (the ruler's at the capital), or the no-governor picture.
    CPerson* pGovernor = pCastle->m_pGovernor;
    // At the capital the ruler replaces the governor even when there is no ruler; the portrait is
    // then set 203109 although a governor may be set.
    if (pCastle->m_nID == pOwner->m_nCapitalID) pGovernor = pOwner->GetRuler(false);
    const int32_t nSet = pGovernor ? LoadTinyPortrait(pGovernor) : 203109;
    if (CDDSprite* pPortrait = NewSprite2(GetImageSet(nSet), nID + PALACE_BASE_GOVERNOR_TINY,
                                          pt.m_nX, pt.m_nY, pt.m_nY + 1200)) {
      pPortrait->SetVisible(false);
      // The tag carries the person's id, since the sprite's own id only tells the castle.
      if (pGovernor) TagSprite(pPortrait->m_nID, pGovernor->m_nID);
    }
    if (CDDSprite* pCity = NewSprite2(GetImageSet(201053 + pOwner->m_nID), nID + PALACE_BASE_CITY_FLAG,
                                      pt.m_nX, pt.m_nY, pt.m_nY + 1200))
      pCity->SetVisible(false);
    AddCastlePanelSprites(*pCastle);
  }

  CDDImageSet* pArmyLight = NewImageSet(
      FILE_AddVariantFolder("images\\wrld\\dlgPalace_icon_wrld_army_highlight.bmp").c_str(), 256798, 1, 1, true);
  for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies) {
    // Armies of other types get neither symbol nor highlight.
    if (!pArmy || (pArmy->m_nType != 0 && pArmy->m_nType != 1)) continue;
    if (pArmy->m_nID < 0 || pArmy->m_nID > 10000) continue;
    const CPoint2i pt = MapPointFromFieldPoint(pArmy->m_ptLocation) - CPoint2i(8, 8);
    const int32_t nNation = pArmy->GetNationID();
    // Set 201579 + nation was loaded above, and the base layer of 1250 puts an army in front of a
    // castle at the same height.
    CDDSprite* pSymbol = NewSprite2(GetImageSet(201579 + nNation), pArmy->m_nID + PALACE_BASE_ARMY,
                                    pt.m_nX, pt.m_nY, pt.m_nY + 1250);
    if (pSymbol) pSymbol->SetVisible(false);
    // Shifting by a quarter of the symbol centres a highlight one and a half times its size: for a
    // symbol 16 wide, 4 pixels left suits a highlight of 24. Without a symbol there is no shift.
    const int32_t w = pSymbol ? pSymbol->m_nWidth / 4 : 0;
    const int32_t h = pSymbol ? pSymbol->m_nHeight / 4 : 0;
    if (CDDSprite* pLight = NewSprite2(pArmyLight, pArmy->m_nID + PALACE_BASE_ARMY_HIGHLIGHT,
                                       pt.m_nX - w, pt.m_nY - h, pt.m_nY + 1248))
      pLight->SetVisible(false);
  }
}

namespace {
// The corner the selection panels are laid out from; their titles stand there too.
const CPoint2i kSelectionPanelOrigin(0, 0);
}  // namespace

// Builds the hidden flag, colour and portrait sprites of one castle for two panels. The bases lie
// 501 or more apart (1593711 + 500 = 1594211, the next is 1594212), so the caller's limit of 500
// on castle ids also keeps these from colliding.
void CDDDlgPalace::AddCastlePanelSprites(const CCastle& castle) {
  const CNation* pOwner = castle.m_pNation;
  if (!pOwner) return;
  const int32_t nID = castle.m_nID;
  const CPoint2i flagAt = kSelectionPanelOrigin + CPoint2i(5, 3);
  // Both flags use the same set, so either height will do. A flag 30 high puts the portraits at y
  // = 0 + 30 + 10 = 40, and if no flag could be made they move up to 10.
  int32_t nFlagHeight = 0;
  // The castle panel's set and the governor panel's set: flag over its colour, portrait below.
  for (const int32_t nFlag : {1593711, 1594716}) {
    if (CDDSprite* p = NewSprite2(GetImageSet(202595 + pOwner->m_nID), nFlag + nID, flagAt.m_nX, flagAt.m_nY, 1202)) {
      nFlagHeight = p->m_nHeight;
      p->SetVisible(false);
    }
  }
  // A negative colour id would point below the first background set, so such an owner has a flag
  // without a colour behind it.
  if (pOwner->m_nColourID >= 0)
    for (const int32_t nColour : {1594212, 1595217})
      if (CDDSprite* p = NewSprite2(GetImageSet(202094 + pOwner->m_nColourID), nColour + nID, flagAt.m_nX,
                                    flagAt.m_nY, 1201))
        p->SetVisible(false);
  for (const int32_t nPortrait : {567572, 568073})
    if (CDDSprite* p = NewSprite2(GetImageSet(203110), nPortrait + nID, flagAt.m_nX,
                                  kSelectionPanelOrigin.m_nY + nFlagHeight + 10, 1201))
      p->SetVisible(false);
}

// Two linear ramps meet at 50, with 0.85 bringing the peak of 255 down to 216, which is 0xD8.
// Friendship 0 gives 0x0000D8, 25 gives v = 127 * 0.85 = 107 and so 0x6B6BD8, 50 gives the grey
// 0xD8D8D8, 75 gives 0x6BD86B and 100 gives 0x00D800. Values outside 0 .. 100 are clamped first.
uint32_t CDDDlgPalace::FriendshipColour(int32_t nFriendship) {
  const int32_t f = std::clamp(nFriendship, 0, 100);
  if (f < 50) {
    const uint32_t v = static_cast<uint32_t>(static_cast<double>(f * 255 / 50) * 0.85);
    return v * 0x10000 + v * 0x100 + 0xD8;
  }
  const uint32_t v = static_cast<uint32_t>(static_cast<double>((100 - f) * 255 / 50) * 0.85);
  return v * 0x10000 + 0xD800 + v;
}

namespace {

// Paints every mask pixel in its territory owner's colour, with a black border on the side of
// the smaller owner id and on the cell kinds ';' .. '@'.
void PaintTerritories(CMyImage& image, const CWrldInfluenceMap& map,
                      const std::map<int32_t, uint32_t>& colours) {
  const int nColumns = map.GetColumns();
  const int nRows = map.GetRows();
  if (nColumns <= 0 || nRows <= 0) return;
  // The factors lead from pixel to cell: 340 columns under 680 pixels give 0.5, so pixel 101 reads
  // cell 50.
  const double sx = static_cast<double>(nColumns) / image.m_nWidth;
  const double sy = static_cast<double>(nRows) / image.m_nHeight;
  auto ownerAt = [&](int x, int y) -> int32_t {
    // Outside the image counts as unowned, and -1 is never greater than an owner's id, so the
    // image's edge draws no border.
    if (x < 0 || y < 0 || x >= image.m_nWidth || y >= image.m_nHeight) return -1;
    const CPoint2i cell(static_cast<int>(x * sx), static_cast<int>(y * sy));
    const CCastle* pCity = map.GetCityAt(cell);
    return pCity ? pCity->GetNationID() : -1;
  };
  for (int y = 0; y < image.m_nHeight; ++y)
    for (int x = 0; x < image.m_nWidth; ++x) {
      const int32_t nOwner = ownerAt(x, y);
      const int nType = map.GetCellType(CPoint2i(static_cast<int>(x * sx), static_cast<int>(y * sy)));
      bool bBorder = nType >= ';' && nType <= '@';
      const int dx[] = {1, 0, -1, 0};
      const int dy[] = {0, 1, 0, -1};
      // The strict comparison blackens only one of two neighbouring pixels, which keeps the line
      // thin. Between owners 3 and 7 the pixel of 3 turns black, and between unowned land and
      // owner 3 the unowned one does. Castles of one nation share an id, so no line runs between
      // them.
      for (int k = 0; k < 4 && !bBorder; ++k) bBorder = ownerAt(x + dx[k], y + dy[k]) > nOwner;
      uint32_t dwColour = 0;
      if (!bBorder) {
        // Owners without an entry are painted white, and so is land that belongs to no castle.
        const auto it = colours.find(nOwner);
        dwColour = it == colours.end() ? 0xFFFFFF : it->second;
      }
      (void)image.SetPixel(x, y, dwColour);
    }
}

}  // namespace

// An unknown nation id leaves the colour table empty, so the map comes out white with its borders.
// Special nations are left out of the table and stay white too.
void CDDDlgPalace::PaintTreatyMask(int32_t nNationID, bool bFriendship) {
  CMyImage* pImage = MaskImage(*this, PALACE_SET_TREATY_MASK);
  CCampaignData* pCampaign = Campaign();
  CWrldInfluenceMap* pMap = m_pWorldMode ? m_pWorldMode->GetInfluenceMap() : nullptr;
  if (!pImage || !pCampaign || !pMap) return;
  std::map<int32_t, uint32_t> colours;
  if (const CNation* pN = pCampaign->m_nationList.GetNationByID(nNationID)) {
    for (CNation* pOther : pCampaign->m_nationList.m_lstNations) {
      if (!pOther || pOther->IsSpecialNation()) continue;
      uint32_t dwColour = 0xFFFFFF;
      // Friendship mode reads what the other nation feels for the chosen one, not the reverse. In
      // treaty mode the tests run by rank, so war hides a military treaty.
      if (bFriendship)
        dwColour = FriendshipColour(pOther->GetFriendship(pN));
      else if (pOther == pN)
        dwColour = 0x2FD62F;
      else if (pN->m_setAtWar.Contains(pOther->m_nID))
        dwColour = 0x221AE6;
      else if (pN->HasMilitaryTreatyWith(pOther))
        dwColour = 0x82BFA2;
      colours[pOther->m_nID] = dwColour;
    }
  }
  PaintTerritories(*pImage, *pMap, colours);
}

void CDDDlgPalace::PaintInfluenceMask() {
  CMyImage* pImage = MaskImage(*this, PALACE_SET_INFLUENCE_MASK);
  CCampaignData* pCampaign = Campaign();
  CWrldInfluenceMap* pMap = m_pWorldMode ? m_pWorldMode->GetInfluenceMap() : nullptr;
  if (!pImage || !pCampaign || !pMap) return;
  // The cursor is changed only after the guards have passed, so an early return leaves nothing for
  // PopCursor to undo.
  GAME_SetCursorStyle(2, true);
  std::map<int32_t, uint32_t> colours;
  for (CNation* pNation : pCampaign->m_nationList.m_lstNations)
    if (pNation) colours[pNation->m_nID] = m_pWorldMode->GetNationMapColour(pNation->m_nID);
  PaintTerritories(*pImage, *pMap, colours);
  if (g_pRenderer) g_pRenderer->PopCursor();
}

void CDDDlgPalace::PaintTradeMask() {
  CMyImage* pImage = MaskImage(*this, PALACE_SET_TRADE_MASK);
  CCampaignData* pCampaign = Campaign();
  CWrldInfluenceMap* pMap = m_pWorldMode ? m_pWorldMode->GetInfluenceMap() : nullptr;
  if (!pImage || !pCampaign || !pMap) return;
  GAME_SetCursorStyle(2, true);
  // Only lines are drawn below, so without clearing, the routes of the previous selection would
  // remain.
  pImage->ClearPixels();
  const bool bBrask = GAME_GetVariant() == EGameVariant::Brask;
  int32_t nSourceNation = m_nSelectedNationID;
  // View mode 0 takes the selected nation; the other modes take the owner of a castle, the focus
  // castle in mode 3 and the selected castle otherwise. A castle that is not found gives nation
  // -1.
  if (m_eMapViewMode != 0) {
    const CCastle* pFocus = pCampaign->m_castleList.FindByID(
        m_eMapViewMode == 3 ? m_nFocusCastleID : m_nSelectedCastleID);
    nSourceNation = pFocus ? pFocus->GetNationID() : -1;
  }
  const CNation* pSource = pCampaign->m_nationList.GetNationByID(nSourceNation);
  // Decides whose castles can be the far end of a route: in Brask those of any nation that is not
  // special, elsewhere the source nation's own and those of its trade treaty partners.
  auto trades = [&](const CNation* pNation) {
    if (!pNation || pNation->IsSpecialNation()) return false;
    if (bBrask) return true;
    return pNation == pSource || (pSource && pSource->HasTradeTreatyWith(pNation));
  };
  // A trading castle has finished its first market; Brask asks for a finished one first.
  auto trading = [bBrask](const CCastle* pCastle) {
    if (!pCastle || pCastle->IsSpecialCastle()) return false;
    if (bBrask && pCastle->CountBuiltFacilities(3, 100) < 1) return false;
    return pCastle->GetBlockProgress(3) >= 100;
  };
  std::vector<TradeRoute> routes;
  for (CCastle* pA : pCampaign->m_castleList.m_lstCastles) {
    if (!pSource || !trading(pA) || pA->GetNationID() != pSource->m_nID) continue;
    // Two castles of the source nation meet twice, once from each end. Both routes are kept,
    // because PaintTradeRoutes merges them by segment.
    for (CCastle* pB : pCampaign->m_castleList.m_lstCastles) {
      if (pB == pA || !trading(pB) || !trades(pB->m_pNation)) continue;
      const int i = pMap->FindCityIndex(pA->m_nID);
      const int j = pMap->FindCityIndex(pB->m_nID);
      if (i < 0 || j < 0) continue;
      const std::vector<int32_t>& path = pMap->GetPairPath(i, j);
      if (path.size() < 2) continue;  // no highway between them
      const int nValue = pA->GetTradeValue(pB);
      // Level 0 means no trade value at all; 1 .. 14 gives level 1, 15 .. 29 level 2, 30 .. 44
      // level 3 and anything from 45 on level 4.
      routes.push_back({path, nValue == 0 ? 0 : std::min(nValue / 15 + 1, 4)});
    }
  }
  PaintTradeRoutes(*pImage, pMap->GetColumns(), pMap->GetRows(), routes);
  if (g_pRenderer) g_pRenderer->PopCursor();
}

void CDDDlgPalace::PaintTradeRoutes(CMyImage& image, int nColumns, int nRows,
                                    const std::vector<TradeRoute>& routes) {
  if (nColumns <= 0 || nRows <= 0) return;
  // Each segment keeps the highest level of the routes that use it and is drawn once.
  std::map<std::pair<int32_t, int32_t>, int32_t> segments;
  // Writing k + 1 < size() avoids size() - 1, which would wrap to a huge number on an empty path.
  for (const TradeRoute& route : routes)
    for (size_t k = 0; k + 1 < route.cells.size(); ++k) {
      const int32_t a = route.cells[k];
      const int32_t b = route.cells[k + 1];
      // The smaller cell comes first in the key, so direction does not matter. A route 5, 6, 7 at
      // level 2 and a route 7, 6 at level 4 give segment (5, 6) level 2 and segment (6, 7) level
      // 4.
      auto [it, bNew] = segments.emplace(std::make_pair(std::min(a, b), std::max(a, b)), route.nLevel);
      if (!bNew) it->second = std::max(it->second, route.nLevel);
    }
  const double sx = static_cast<double>(image.m_nWidth) / nColumns;
  const double sy = static_cast<double>(image.m_nHeight) / nRows;
  // A cell number counts along the rows. With 100 columns, cell 205 is column 5 of row 2; on a 680
  // pixel image its centre is at x = 5.5 * 6.8 = 37.
  auto centre = [&](int32_t nCell) {
    return CPoint2i(static_cast<int>(((nCell % nColumns) + 0.5) * sx),
                    static_cast<int>(((nCell / nColumns) + 0.5) * sy));
  };
  for (const auto& [key, nLevel] : segments) {
    const CPoint2i a = centre(key.first);
    const CPoint2i b = centre(key.second);
    (void)image.DrawLine(a.m_nX, a.m_nY, b.m_nX, b.m_nY, kTradeColours[std::clamp(nLevel, 0, 4)], true);
  }
}

// One pass both lights and clears: castles of other nations go dark, and bShow false or nation -1
// darkens the rest as well.
void CDDDlgPalace::ShowNationCastleHighlights(int32_t nNationID, bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
    if (!pCastle) continue;
    CDDSprite* pLight = GetSprite(pCastle->m_nID + PALACE_BASE_CASTLE_HIGHLIGHT);
    if (!pLight) continue;
    const bool bOn = bShow && nNationID != -1 && pCastle->GetNationID() == nNationID;
    // The highlight is centred again each time, because ShowCastleHighlight may have left it
    // around the governor's portrait.
    if (bOn)
      if (const CDDSprite* pFlag = GetSprite(pCastle->m_nID + PALACE_BASE_CASTLE_FLAG))
        pLight->SetPosition(pFlag->m_nX + pFlag->m_nWidth / 2 - pLight->m_nWidth / 2,
                            pFlag->m_nY + pFlag->m_nHeight / 2 - pLight->m_nHeight / 2, false);
    pLight->SetVisible(bOn);
  }
}

// Lights one castle at most and darkens the others. A null castle matches nothing in the list, so
// it clears them all.
void CDDDlgPalace::ShowCastleHighlight(const CCastle* pCastle, bool bShow, bool bAroundPortrait) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  for (CCastle* pOther : pCampaign->m_castleList.m_lstCastles) {
    if (!pOther) continue;
    CDDSprite* pLight = GetSprite(pOther->m_nID + PALACE_BASE_CASTLE_HIGHLIGHT);
    if (!pLight) continue;
    const bool bOn = bShow && pOther == pCastle;
    if (bOn) {
      // Flag and portrait may differ in size, so the highlight is centred on whichever picture it
      // is to surround.
      const int32_t nAround = pOther->m_nID + (bAroundPortrait ? PALACE_BASE_GOVERNOR_TINY
                                                               : PALACE_BASE_CASTLE_FLAG);
      if (const CDDSprite* pUnder = GetSprite(nAround))
        pLight->SetPosition(pUnder->m_nX + pUnder->m_nWidth / 2 - pLight->m_nWidth / 2,
                            pUnder->m_nY + pUnder->m_nHeight / 2 - pLight->m_nHeight / 2, false);
    }
    pLight->SetVisible(bOn);
  }
}

// Compares pointers, so passing null turns every army highlight off.
void CDDDlgPalace::ShowArmyHighlight(const CWorldArmy* pArmy, bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  for (CWorldArmy* pOther : pCampaign->m_worldArmyList.m_lstArmies)
    if (pOther)
      if (CDDSprite* pLight = GetSprite(pOther->m_nID + PALACE_BASE_ARMY_HIGHLIGHT))
        pLight->SetVisible(bShow && pOther == pArmy);
}

void CDDDlgPalace::ShowSelectionHighlights(bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  if (!bShow) {
    ShowNationCastleHighlights(-1, false);
    ShowArmyHighlight(nullptr, false);
    return;
  }
  // The main and governor tabs follow the selected castle. Other tabs test castle row, army row
  // and nation flag in that order, and the first one set wins; with none set, the highlights stay
  // as they were.
  const int32_t nTab = GetActiveModeTab();
  if (nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_GOVERNOR) {
    ShowArmyHighlight(nullptr, false);
    const CCastle* pCastle = pCampaign->m_castleList.FindByID(m_lstSelectedCastleIDs.GetFirst());
    ShowCastleHighlight(pCastle, pCastle != nullptr, nTab == PALACE_TAB_GOVERNOR);
    return;
  }
  if (m_nSelectedCastleRowID != -1) {
    ShowCastleHighlight(pCampaign->m_castleList.FindByID(m_nSelectedCastleRowID), true, true);
    ShowArmyHighlight(nullptr, false);
    // The view is switched only when it differs, here to mode 1 for cities and below to mode 3 for
    // armies, so the lit object is of the kind being shown.
    if (m_eMapViewMode != 1) SetMapViewCity();
  } else if (m_nSelectedArmyRowID != -1) {
    ShowArmyHighlight(pCampaign->m_worldArmyList.FindByID(m_nSelectedArmyRowID), true);
    ShowNationCastleHighlights(-1, false);
    if (m_eMapViewMode != 3) SetMapViewArmies();
  } else if (m_nSelectedNationFlagID != -1) {
    // The selection holds the flag sprite's id; taking off the base gives the nation's id.
    ShowNationCastleHighlights(m_nSelectedNationFlagID - PALACE_BASE_NATION_FLAG, true);
    ShowArmyHighlight(nullptr, false);
  }
}
