// The small pictures around each castle on the map (the owner's flag, the revolt fire, the capital
// badge, the garrison status and the owner markers) and the siege markers, which all follow the
// castle's owner and state; the nations' turn banners; the debug lines; and the pieces of the
// interface bar around the mini-map.
#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace {

constexpr int32_t kIconCastleSprite = 2;           // + castle id
constexpr int32_t kOwnerFlag = 40;             // + castle id, child of the name plate
constexpr int32_t kSetOwnerFlag = 41;          // + nation id: the nation's mini flag
constexpr int32_t kCastleAnimation = 93887;    // + castle id: the revolt fire
constexpr int32_t kWorldFlagMarker = 30195;    // + castle id
constexpr int32_t kSetNationFlag = 2556;       // + nation id
constexpr int32_t kSetFlagBackground = 2537;   // + clan colour
constexpr int32_t kSetWorldFlag = 2869;        // + nation id
constexpr int32_t kSetCapitalBadge = 3063;
constexpr uint32_t kIconWorldFlagBit = 0x400;
// The clan colour of a castle without nation.
constexpr int32_t kNoNationColour = 10;
// Castle ids 0..37 keep every per-castle band apart: k + 40 stays below the name plates (k + 78),
// k + 154 below the army symbols (a + 192), k + 30195 below the ship symbols (a + 30233),
// k + 93887 below the request marks (k + 93925) and k + 94077 below the status icon 94118.
constexpr int32_t kCastleIconIds = 38;
// Nation ids whose flag image sets (41 + id) stay below the army symbol sets (123 + ...).
constexpr int32_t kOwnerFlagNations = 123 - kSetOwnerFlag;
constexpr int32_t kZIconAboveMap = 18783;
constexpr int32_t kSiegeSearchCost = 450;
// The banners of the nations' turns, children of the game status icon.
constexpr int32_t kBannerFirst = 93823;  // + nation id
constexpr int32_t kBannerNations = 93887 - 93823;
constexpr int32_t kSetBanner = 2639;     // + nation id: the nation's mini flag
// Debug lines.
constexpr int32_t kDebugLineWorld = 17;
constexpr int32_t kDebugLineBattle = 18;
constexpr int32_t kDebugLineGodMode = 19;
// The interface bar.
constexpr int32_t kSetMiniMapCover = 203360;
constexpr int32_t kZMiniMapCover = 32717;
constexpr int32_t kTextGoldLabel = 20;
constexpr int32_t kTextIncomeLabel = 22;
constexpr int32_t kSetRivalRingFirst = 3067;  // three rings of the rival clans' castles
constexpr int32_t kSpriteRivalRingFirst = 1604434;

// Makes (or keeps) the icon under the id from the image set: an icon of another set is made
// again, keeping its visibility; without the set there is no icon.
CDDSprite* PlaceIcon(CDDScrollScene& scene, int32_t nID, int32_t nSetID, CDDSprite* pParent, const CPoint2i& pt,
                     int32_t z) {
  CDDSprite* pOld = scene.GetSprite(nID);
  if (pOld && pOld->m_pImageSet && pOld->m_pImageSet->m_nID == nSetID) return pOld;
  const bool bVisible = !pOld || pOld->IsVisible();
  scene.DeleteSprite(nID, true);
  if (!scene.GetImageSet(nSetID)) return nullptr;
  // z is the icon's depth on the field; a child's own depth is counted from its parent's, which
  // would otherwise be added twice and lift the icon over the interface drawn above the field.
  CDDSprite* p = pParent ? scene.NewFieldChildSprite1(pParent, nSetID, nID, pt.m_nX, pt.m_nY, z - pParent->m_nZ)
                         : scene.NewFieldSprite1(nSetID, nID, pt.m_nX, pt.m_nY, z);
  if (p) p->SetVisible(bVisible);
  return p;
}

}  // namespace

// ---- The status indicator's cell ----

int32_t CDDModeWrld::GetStrengthRow(float fRatio) {
  if (fRatio >= 1.0f) return 0;
  // Bands of a tenth from 0.9 down; below 0.2 the last row.
  for (int32_t nRow = 1; nRow <= 8; ++nRow)
    if (fRatio >= 1.0f - 0.1f * static_cast<float>(nRow) - 1e-6f) return nRow;
  return 9;
}

int32_t CDDModeWrld::GetMoraleColumn(int32_t nMorale) { return std::clamp(nMorale / 20, 0, 4); }

// ---- Castle icons ----

void CDDModeWrld::CreateCastleIcons(const CCastle& castle) {
  CDDScrollScene* pScene = GetScrollScene();
  const int32_t k = castle.m_nID;
  if (!pScene || k < 0 || k >= kCastleIconIds) return;
  // Made afresh: whatever stood under these ids goes first.
  for (int32_t nID : {k + kOwnerFlag, k + kCastleAnimation, k + WRLD_SPRITE_CASTLE_BADGE, k + WRLD_SPRITE_CASTLE_ARMY,
                      k + WRLD_SPRITE_CASTLE_LABEL_A, k + WRLD_SPRITE_CASTLE_LABEL_B, k + kWorldFlagMarker})
    pScene->DeleteSprite(nID, true);
  const CPoint2i& p = castle.m_ptPosition;
  // The revolt fire starts at a column of its own per castle, so castles burn out of step
  // without a draw on a random stream.
  if (CDDSprite* pFire = pScene->NewFieldSprite1(WRLD_SET_CITY_FIRE, k + kCastleAnimation, p.m_nX, p.m_nY,
                                                 p.m_nY + kZIconAboveMap)) {
    pFire->SetPosition(p, true);
    pFire->SetColumn((k * 7) % 30);
    pFire->SetVisible(false);
  }
  UpdateCastleClanDisplay(castle);
}

void CDDModeWrld::UpdateCastleClanDisplay(const CCastle& castle) {
  CDDScrollScene* pScene = GetScrollScene();
  const int32_t k = castle.m_nID;
  if (!pScene || !m_pCampaignData || k < 0 || k >= kCastleIconIds) return;
  const CDDSprite* pCastleSprite = pScene->GetSprite(k + kIconCastleSprite);
  if (!pCastleSprite) return;
  const CPoint2i& p = castle.m_ptPosition;
  const int32_t z = pCastleSprite->m_nZ;
  const CNation* pOwner = FindNation(castle.GetNationID());
  const int32_t nNation = pOwner ? pOwner->m_nID : -1;
  // The owner's flag on the name plate.
  CDDSprite* pPlate = pScene->GetSprite(k + WRLD_SPRITE_CASTLE_NAME_PLATE);
  if (pPlate && nNation >= 0 && nNation < kOwnerFlagNations) {
    if (CDDSprite* pFlag = PlaceIcon(*pScene, k + kOwnerFlag, kSetOwnerFlag + nNation, pPlate, CPoint2i(-20, 0),
                                     pPlate->m_nZ + 1))
      pFlag->SetVisible(true);
  } else {
    pScene->DeleteSprite(k + kOwnerFlag, true);
  }
  // The mini-map dot in the owner's clan colour (that of no nation without one).
  if (CDDSprite* pDot = pScene->GetSprite(k + WRLD_SPRITE_CITY_DOT)) {
    const int32_t nColour = nNation >= 0 ? GetClanColorIndex(nNation) : kNoNationColour;
    if (CDDImageSet* pSet = pScene->GetImageSet(WRLD_SET_CITY_DOT + nColour)) {
      pDot->m_pImageSet = pSet;
      pDot->m_nWidth = pSet->m_nCellWidth;
      pDot->m_nHeight = pSet->m_nCellHeight;
    }
  }
  UpdatePortSprite(castle);
  // The revolt fire.
  if (CDDSprite* pFire = pScene->GetSprite(k + kCastleAnimation)) pFire->SetVisible(castle.m_bRevolt);
  // The capital's badge.
  if (CDDSprite* pBadge = PlaceIcon(*pScene, k + WRLD_SPRITE_CASTLE_BADGE, kSetCapitalBadge, nullptr,
                                    p + CPoint2i(-20, 10), z + 1))
    pBadge->SetVisible(pOwner && castle.IsCapital());
  // The garrison's status, for castles the player owns or spies on: rows by the garrison against
  // 3,000 soldiers, columns by the public order.
  if (CDDSprite* pStatus =
          PlaceIcon(*pScene, k + WRLD_SPRITE_CASTLE_ARMY, WRLD_SET_ARMY_STATUS, nullptr, p + CPoint2i(28, 14), z + 1)) {
    const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
    const bool bKnown = pPlayer && (nNation == pPlayer->m_nID || castle.IsSpiedOnByNation(pPlayer));
    pStatus->SetVisible(bKnown);
    if (bKnown) {
      pStatus->SetRow(GetStrengthRow(static_cast<float>(castle.GetGarrisonSoldiers(0)) / 3000.0f));
      pStatus->SetColumn(GetMoraleColumn(castle.m_nPublicOrder));
    }
  }
  // The owner markers: one world flag when the second game-flags word asks for it, else the
  // nation's flag over its clan colour's background.
  const CPoint2i ptMarker = p + CPoint2i(-40, -30);
  if (nNation < 0) {
    for (int32_t nID : {k + WRLD_SPRITE_CASTLE_LABEL_A, k + WRLD_SPRITE_CASTLE_LABEL_B, k + kWorldFlagMarker})
      pScene->DeleteSprite(nID, true);
  } else if (g_dwGameFlags2 & kIconWorldFlagBit) {
    pScene->DeleteSprite(k + WRLD_SPRITE_CASTLE_LABEL_A, true);
    pScene->DeleteSprite(k + WRLD_SPRITE_CASTLE_LABEL_B, true);
    PlaceIcon(*pScene, k + kWorldFlagMarker, kSetWorldFlag + nNation, nullptr, ptMarker, z + 1);
  } else {
    pScene->DeleteSprite(k + kWorldFlagMarker, true);
    PlaceIcon(*pScene, k + WRLD_SPRITE_CASTLE_LABEL_A, kSetNationFlag + nNation, nullptr, ptMarker, z + 2);
    PlaceIcon(*pScene, k + WRLD_SPRITE_CASTLE_LABEL_B, kSetFlagBackground + GetClanColorIndex(nNation), nullptr,
              ptMarker, z + 1);
  }
}

void CDDModeWrld::AnimateCastleSprite(const CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pCastle) return;
  CDDSprite* p = pScene->GetSprite(pCastle->m_nID + kCastleAnimation);
  if (!p || !p->m_pImageSet) return;
  p->SetColumn((p->GetColumn() + 1) % std::max(1, p->m_pImageSet->m_nCols));
  p->SetVisible(pCastle->m_bRevolt);
  p->SetZOrder(p->m_nY + kZIconAboveMap);
}

// ---- Siege markers ----

void CDDModeWrld::UpdateSiegeMarkers(const CCastle& castle) {
  CDDScrollScene* pScene = GetScrollScene();
  const CDDSprite* pCastleSprite = pScene ? pScene->GetSprite(castle.m_nID + kIconCastleSprite) : nullptr;
  if (!pCastleSprite) return;
  const int32_t nUpper = castle.m_nID + WRLD_SPRITE_SIEGE_UPPER;
  const int32_t nLower = castle.m_nID + WRLD_SPRITE_SIEGE_LOWER;
  if (!(castle.m_dwFlags2 & CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE)) {
    pScene->DeleteSprite(nUpper, true);
    pScene->DeleteSprite(nLower, true);
    return;
  }
  CDDSprite* pUpper = pScene->GetSprite(nUpper);
  if (!pUpper) {
    pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_cityUnderSiege_upper.bmp").c_str(),
                        WRLD_SET_SIEGE_UPPER, 1, 1, nullptr, true);
    const CPoint2i pt = castle.m_ptPosition - CPoint2i(0, pCastleSprite->m_nHeight / 4 + 8);
    pUpper = pScene->NewFieldSprite1(WRLD_SET_SIEGE_UPPER, nUpper, pt.m_nX, pt.m_nY, pCastleSprite->m_nZ - 1);
    if (pUpper) pUpper->SetPosition(pt, true);
  }
  if (pUpper && !pScene->GetSprite(nLower)) {
    pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_cityUnderSiege_lower.bmp").c_str(),
                        WRLD_SET_SIEGE_LOWER, 1, 1, nullptr, true);
    pScene->NewFieldSprite1(WRLD_SET_SIEGE_LOWER, nLower, pUpper->m_nX, pUpper->m_nY + pUpper->m_nHeight,
                            pCastleSprite->m_nZ + 1);
  }
}

bool CDDModeWrld::RefreshSiegeMarkerAt(const CPoint2i& pt) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData || (pt.m_nX == 0 && pt.m_nY == 0)) return false;
  CCastle* pCastle = m_pCampaignData->m_castleList.FindCastleByMoveCost(pt, kSiegeSearchCost);
  if (!pCastle) return false;
  const bool bUnderSiege = (pCastle->m_dwFlags2 & CASTLE_FLAG2_HOSTILE_ARMY_AT_CASTLE) != 0;
  const bool bShown = pScene->GetSprite(pCastle->m_nID + WRLD_SPRITE_SIEGE_UPPER) != nullptr;
  if (bUnderSiege == bShown) return false;
  UpdateCastleSprites(pCastle);
  return true;
}

bool CDDModeWrld::RefreshCastleIconsAroundArmy(const CWorldArmy* pArmy) {
  if (!pArmy) return false;
  bool bChanged = RefreshSiegeMarkerAt(pArmy->m_ptLocation);
  if (pArmy->m_ptLastPosition != pArmy->m_ptLocation) bChanged = RefreshSiegeMarkerAt(pArmy->m_ptLastPosition) || bChanged;
  return bChanged;
}

// ---- Nation banners ----

void CDDModeWrld::CreateNationBanners() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pStatus = pScene ? pScene->GetSprite(WRLD_SPRITE_GAME_STATUS) : nullptr;
  if (!pStatus || !m_pCampaignData) return;
  for (const CNation* pNation : m_pCampaignData->m_nationList.m_lstNations) {
    if (!pNation || pNation->IsSpecialNation() || pNation->m_nID < 0 || pNation->m_nID >= kBannerNations) continue;
    pScene->DeleteSprite(kBannerFirst + pNation->m_nID, true);
    if (CDDSprite* p = pScene->NewFixedChildSprite1(pStatus, kSetBanner + pNation->m_nID, kBannerFirst + pNation->m_nID,
                                                    183, 30, pStatus->m_nZ + 1))
      p->SetVisible(false);
  }
}

void CDDModeWrld::SetActiveNation(int32_t nNationID) { m_turn.SetActiveNation(nNationID); }

void CDDModeWrld::ShowActiveNationBanner(int32_t nBefore, int32_t nNationID) {
  CDDScrollScene* pScene = GetScrollScene();
  if (pScene && nBefore >= 0 && nBefore < kBannerNations)
    if (CDDSprite* p = pScene->GetSprite(kBannerFirst + nBefore)) p->SetVisible(false);
  if (!pScene || nNationID < 0 || nNationID >= kBannerNations) return;
  CDDSprite* pBanner = pScene->GetSprite(kBannerFirst + nNationID);
  if (!pBanner)
    if (CDDSprite* pStatus = pScene->GetSprite(WRLD_SPRITE_GAME_STATUS))
      pBanner = pScene->NewFixedChildSprite1(pStatus, kSetBanner + nNationID, kBannerFirst + nNationID, 198, 40,
                                             pStatus->m_nZ + 1);
  if (pBanner) pBanner->SetVisible(true);
}

// ---- Debug lines ----

void CDDModeWrld::CreateDebugLines() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  // Both debug logs write while the log takes the details below its warnings.
  const bool bDebugLog = g_nLogThreshold < LOG_WARNING;
  const struct {
    int32_t nID, y;
    const char16_t* pszText;
    bool bOn;
  } lines[] = {{kDebugLineWorld, 10, u"Printing World Mode Debug Info to file", bDebugLog},
               {kDebugLineBattle, 25, u"Printing Battle Mode Debug Info to file", bDebugLog},
               {kDebugLineGodMode, 40, u"GOD-MODE ON", m_bGodMode}};
  for (const auto& l : lines) {
    pScene->DeleteTextBlock(l.nID, true);
    if (CTextBlock* p = pScene->NewTextBlock(l.nID, 0, l.pszText, CPoint2i(300, l.y))) {
      p->m_nZ = WRLD_Z_TOP;
      if (!l.bOn) p->m_dwFlags |= RF_HIDDEN;
    }
  }
}

// ---- The interface bar ----

void CDDModeWrld::CreateInterfaceBarPieces() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  pScene->DeleteSprite(WRLD_SPRITE_MINIMAP_COVER, true);
  pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_interface_mini_map_section_cover.bmp").c_str(), kSetMiniMapCover,
                      1, 1, nullptr, true);
  if (CDDSprite* p = pScene->NewFixedSprite2(pScene->GetImageSet(kSetMiniMapCover), WRLD_SPRITE_MINIMAP_COVER, 0, 577,
                                             kZMiniMapCover))
    p->m_bIgnoreHits = true;
  // Brask: the captions of the treasury and the income, left of their values.
  if (GAME_GetVariant() == EGameVariant::Brask) {
    const struct {
      int32_t nID;
      const char* pszKey;
      int32_t nValueID;
    } labels[] = {{kTextGoldLabel, "LOCALTEXT_STD_WRLD_GAMEMENU_PLAYERS_GOLD", WRLD_TEXT_TREASURY},
                  {kTextIncomeLabel, "LOCALTEXT_STD_WRLD_GAMEMENU_PLAYERS_INCOMING_TAX_GOLD", WRLD_TEXT_INCOME}};
    for (const auto& l : labels) {
      const CTextBlock* pValue = pScene->GetTextBlock(l.nValueID);
      const CTextBlock* pText = DLG_GetTextBlockByTag(l.pszKey);
      if (!pValue || pScene->GetTextBlock(l.nID)) continue;
      if (CTextBlock* p = pScene->NewTextBlock(l.nID, 28, pText && pText->HasText() ? pText->GetText() : u"",
                                               CPoint2i(pValue->m_nX - WRLD_GAME_STATUS_GOLD_CAPTION, pValue->m_nY)))
        p->m_nZ = WRLD_Z_BUTTONS;
    }
  }
  // The rings of the rival clans' castles, hidden.
  const char* const apszRings[] = {"images\\wrld\\wrld_anim_city_selection_velmar.BMP",
                                   "images\\wrld\\wrld_anim_city_selection_varek.BMP",
                                   "images\\wrld\\wrld_anim_city_selection_third.BMP"};
  for (int32_t i = 0; i < 3; ++i) {
    if (pScene->GetSprite(kSpriteRivalRingFirst + i)) continue;
    pScene->NewImageSet(WrldLookPath(apszRings[i]).c_str(), kSetRivalRingFirst + i, 1, 7, nullptr, true);
    if (CDDSprite* p = pScene->NewFieldSprite1(kSetRivalRingFirst + i, kSpriteRivalRingFirst + i, -1000, -1000, 1))
      p->SetVisible(false);
  }
}

// ---- Castle icon files ----

namespace {

// The map icons' place names by castle id (index id - 1). In Pemra three castles of one valley
// share the picture of its seat.
constexpr const char* kPemraCityIcons[29] = {
    "Aldmoor", "Veskel", "Corrin", "Duneholt", "Emberfall", "Farrow", "Glimmerton", "Harlow",
    "Istvale", "Jorund", "Kestrel", "Lindmark", "Morrow", "Nethby", "Oakhurst", "Pellam",
    "Quarry", "Ravensk", "Saltmere", "Thornby", "Ulmstead", "Varrow", "Whitcombe", "Yarrow",
    "Zennor", "Ashgrove", "Brightwater", "Veskel", "Veskel"};
constexpr const char* kBraskCityIcons[37] = {
    "Ardun", "Belcar", "Calder", "Dornoch", "Elgin", "Fennick", "Garvel", "Hallow", "Inver",
    "Jessop", "Kilbride", "Lorne", "Mallin", "Nairn", "Orrin", "Pollock", "Quinlan", "Rothes",
    "Strome", "Tarbet", "Uist", "Varna", "Wendle", "Yelland", "Zorin", "Ashby", "Brora",
    "Carrick", "Dunlop", "Eskdale", "Forres", "Girvan", "Huntly", "Irvine", "Keith", "Lanark",
    "Moffat"};
constexpr const char* kCountryIconWord = "Country";

}  // namespace

std::string CDDModeWrld::GetCityIconFileName(int32_t nCastleID) const {
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bPemra = eVariant == EGameVariant::Pemra, bBrask = eVariant == EGameVariant::Brask;
  // The country's own icon: asked for with no castle, and Brask's answer for a castle it does not
  // list.
  const bool bCountry = nCastleID == -1 || (bBrask && (nCastleID < 1 || nCastleID > 37));
  char sz[96];
  if (bCountry) {
    std::snprintf(sz, sizeof sz, "images\\wrld\\wrld_icon_city_%s.bmp", kCountryIconWord);
  } else if (bPemra && nCastleID >= 1 && nCastleID <= 29) {
    std::snprintf(sz, sizeof sz, "images\\wrld\\wrld_icon_city_%s.BMP", kPemraCityIcons[nCastleID - 1]);
  } else if (bBrask) {
    std::snprintf(sz, sizeof sz, "images\\wrld\\wrld_icon_city_%s.bmp", kBraskCityIcons[nCastleID - 1]);
  } else {
    return WrldLookPath("images\\wrld\\wrld_icon_city.bmp");
  }
  return WrldLookPath(sz);
}
