// The map's look of castles, armies and territories: the castle pictures by population with
// their fire icons, the selection ring of the selected castle, the castle labels, the state icons
// over an army (delay, burnt supplies, false news, resupply, recruits), the territory markers
// with their tooltips, and a few panel questions.
#include <algorithm>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/math/RandStream.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "persons/PersonList.h"
#include "persons/Territory.h"
#include "platform/Clock.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace {

// Added to a sprite's own y to give its z order, so a sprite lower on the map gets a higher value:
// a fire at y 400 gets 19183. Both fire animations, for castles and for territories, use it.
constexpr int32_t kZAboveMap = 18783;
constexpr int32_t kZTerritory = 16384;
// The shortest time between two frames of one army state icon. The castle and territory fires do
// not use it: they move on by one frame with each call.
constexpr uint32_t kIconStepMs = 100;
// The same base opens kCastleBands in the mouse handling, which turns a pressed castle sprite back
// into its castle id. The two must change together.
constexpr int32_t kCastleSprite = 2;  // + castle id

// The five state icons of an army: sprite base, image set, file, tooltip.
struct StateIcon {
  // The army's id is added to nBase to give the sprite id, so each army has its own sprite of each
  // icon, while the image set nSet is shared by the armies.
  int32_t nBase, nSet;
  const char* pszFile;
  const char* pszTooltip;
  // When set, CreateArmyStateIcons makes the icon only in the lettered variants and in Ulvo.
  // Elsewhere the sprite does not exist, and StepArmyStateIcon then returns at once without
  // touching the army's counter.
  bool bLetteredAndUlvoOnly;
};
constexpr StateIcon kStateIcons[] = {
    {WRLD_SPRITE_ARMY_DELAY, 203198, "images\\wrld\\wrld_icon_army_delay_anim.BMP",
     "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_DELAY_ICON", false},
    {WRLD_SPRITE_ARMY_BURN, 203199, "images\\wrld\\wrld_icon_army_burnsupply_anim.BMP",
     "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_BURNSUPPLY_ICON", true},
    {WRLD_SPRITE_ARMY_FALSENEWS, 203200, "images\\wrld\\wrld_icon_army_falsenews_anim.BMP",
     "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_FALSENEWS_ICON", true},
    {WRLD_SPRITE_ARMY_RESUPPLY, 203201, "images\\wrld\\wrld_icon_army_resupply_anim.BMP",
     "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_RESUPPLY_ICON", true},
    {WRLD_SPRITE_ARMY_RECRUIT, 203202, "images\\wrld\\wrld_icon_army_recruit_anim.BMP",
     "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_RECRUIT_ICON", true},
};
// A fixed depth: unlike the fires, a state icon keeps this z wherever its army stands on the map.
constexpr int32_t kStateIconZ = 25000;

// Territory families: flag bit, image set, file, tooltip.
struct TerritoryFamily {
  // Tested against the territory's m_dwKindFlags. The families share one range of sprite ids, so a
  // territory with the bits of two families keeps only the sprite made by the later call.
  uint32_t dwBit;
  int32_t nSet;
  const char* pszFile;
  const char* pszTooltip;
};
constexpr TerritoryFamily kGates{4, 203364, "images\\wrld\\wrld_icon_gate.BMP", "LOCALTEXT_STD_TOOLTIP_WRLD_TERRITORY_GATE"};
constexpr TerritoryFamily kVillages{8, 203365, "images\\wrld\\wrld_icon_village.BMP",
                                    "LOCALTEXT_STD_TOOLTIP_WRLD_TERRITORY_VILLAGE"};
// Relics use the village picture, but under an image set id of their own, so the two families can
// be loaded independently.
constexpr TerritoryFamily kRelics{0x20, 203366, "images\\wrld\\wrld_icon_village.BMP",
                                  "LOCALTEXT_STD_TOOLTIP_WRLD_TERRITORY_RELIC"};

// A castle has several countdowns, and one above zero is enough for it to count as sabotaged.
// Taking the largest answers that with a single comparison against zero.
int32_t LargestSabotage(const CCastle& castle) {
  return *std::max_element(std::begin(castle.m_anCountdowns), std::end(castle.m_anCountdowns));
}

}  // namespace

// ---- Castles ----

void CDDModeWrld::UpdateCastleSprites(const CCastle* pOnly) {
  // With pOnly null every ordinary castle is refreshed; otherwise only that castle is, and its
  // fire icon is left as it stands. Special castles are passed over, as are castles without a
  // sprite, so the castle sprites have to be created before this has an effect.
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle() || (pOnly && pCastle != pOnly)) continue;
    const int32_t k = pCastle->m_nID;
    CDDSprite* pSprite = pScene->GetSprite(k + kCastleSprite);
    if (!pSprite) continue;
    // The castle picture holds one column for each size class, so growth or loss of population
    // only changes the column and the sprite itself stays.
    pSprite->SetColumn(GetCastleSizeClass(pCastle->m_resource.m_nPopulation));
    UpdateSiegeMarkers(*pCastle);
    UpdateCastleClanDisplay(*pCastle);
    // The fire icon of a sabotaged castle, for the refresh of every castle.
    if (pOnly) continue;
    const int32_t nFire = k + WRLD_SPRITE_CASTLE_FIRE;
    if (LargestSabotage(*pCastle) > 0) {
      // An icon that already exists is kept, so a refresh does not throw its animation back to the
      // first frame.
      if (!pScene->GetSprite(nFire)) {
        pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_anim_CityFire.bmp").c_str(), WRLD_SET_CITY_FIRE, 1, 30,
                            nullptr, true);
        // The position is taken from the castle sprite, 40 to the left and 10 up. The z given here
        // lasts until AnimateCastleFireIcon first runs and sets one from the icon's y.
        if (CDDSprite* p = pScene->NewFieldSprite1(WRLD_SET_CITY_FIRE, nFire, pSprite->m_nX - 40, pSprite->m_nY - 10,
                                                   pSprite->m_nZ - 1))
          pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_WRLD_CASTLE_SABOTAGE_ICON"),
                                   WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
      }
    } else {
      // No countdown is left, so the icon is removed altogether. The next sabotage makes a new one
      // in the branch above.
      pScene->DeleteSprite(nFire, true);
    }
  }
}

// Moves the fire on by one frame per call, so the caller sets the pace. A castle without a fire
// icon is skipped, since only the full refresh in UpdateCastleSprites creates one.
void CDDModeWrld::AnimateCastleFireIcon(const CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pCastle) return;
  CDDSprite* p = pScene->GetSprite(pCastle->m_nID + WRLD_SPRITE_CASTLE_FIRE);
  if (!p || !p->m_pImageSet) return;
  // The column wraps at the end of the strip: with 30 columns, column 29 is followed by 0. The
  // lower bound of 1 keeps the remainder from dividing by zero when the set reports no columns.
  p->SetColumn((p->GetColumn() + 1) % std::max(1, p->m_pImageSet->m_nCols));
  // The countdowns may have run out since the last full refresh. The icon is then hidden here at
  // once and deleted by the next refresh.
  p->SetVisible(LargestSabotage(*pCastle) > 0);
  p->SetZOrder(p->m_nY + kZAboveMap);
}

// Places one of three rings at the selected castle and hides the other two. Each call also
// advances the ring's animation by one frame, so it serves both a new selection and the regular
// redraw.
void CDDModeWrld::UpdateSelectionRing() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  const CCastle* pCastle = m_pCampaignData->m_castleList.FindByID(m_nSelectedCastleID);
  const CDDSprite* pCastleSprite = pCastle ? pScene->GetSprite(pCastle->m_nID + kCastleSprite) : nullptr;
  // Zero stands for no ring. It remains when no castle is selected or the castle has no sprite,
  // and the loop below then hides all three rings.
  int32_t nRing = 0;
  if (pCastle && pCastleSprite) {
    const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
    const CNation* pOwner = FindNation(pCastle->GetNationID());
    // A military treaty counts like ownership and is tested before war. A castle without an owner,
    // or a game without a player nation, falls through to the neutral ring.
    if (pOwner && (pOwner == pPlayer || (pPlayer && pPlayer->HasMilitaryTreatyWith(pOwner))))
      nRing = WRLD_SPRITE_RING_OWN;
    else if (pOwner && pPlayer && pPlayer->IsAtWarWith(pOwner))
      nRing = WRLD_SPRITE_RING_ENEMY;
    else
      nRing = WRLD_SPRITE_RING_NEUTRAL;
  }
  // The rings not wanted are hidden before the wanted one is looked up, so a change of relation or
  // a cleared selection leaves no old ring behind even if the new ring's sprite does not exist.
  for (int32_t nID : {WRLD_SPRITE_RING_OWN, WRLD_SPRITE_RING_ENEMY, WRLD_SPRITE_RING_NEUTRAL})
    if (nID != nRing)
      if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(false);
  CDDSprite* pRing = nRing ? pScene->GetSprite(nRing) : nullptr;
  if (!pRing) return;
  // The middle of the castle picture: a castle at x 100 that is 60 wide gives 130. pCastleSprite
  // is not null here, because nRing is set only when both the castle and its sprite were found.
  pRing->SetPosition(pCastleSprite->m_nX + pCastleSprite->m_nWidth / 2, pCastleSprite->m_nY + pCastleSprite->m_nHeight / 2,
                     true);
  pRing->SetZOrder(pCastleSprite->m_nZ - 1);
  if (pRing->m_pImageSet) pRing->SetColumn((pRing->GetColumn() + 1) % std::max(1, pRing->m_pImageSet->m_nCols));
  pRing->SetVisible(true);
}

// Flips each label on its own rather than setting a common state, so two labels that differ before
// the call still differ after it. Castles whose labels were not created are skipped.
void CDDModeWrld::ToggleCastleLabels() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    for (int32_t nBase : {WRLD_SPRITE_CASTLE_LABEL_A, WRLD_SPRITE_CASTLE_LABEL_B})
      if (CDDSprite* p = pScene->GetSprite(pCastle->m_nID + nBase)) p->SetVisible(!p->IsVisible());
  }
}

// ---- Army state icons ----

void CDDModeWrld::CreateArmyStateIcons(const CWorldArmy* pArmy) {
  // Makes the army's state icons hidden and off the map. StepArmyStateIcon later places and shows
  // them, so this has to run for an army before its icons can appear.
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pArmy) return;
  const bool bAll = WrldLookLetteredVariant() || GAME_GetVariant() == EGameVariant::Ulvo;
  for (const StateIcon& s : kStateIcons) {
    if (s.bLetteredAndUlvoOnly && !bAll) continue;
    // Irda's delay is an animation of its own, eighteen frames long.
    const bool bIrdaDelay = !bAll && s.nBase == WRLD_SPRITE_ARMY_DELAY;
    pScene->NewImageSet(WrldLookPath(bIrdaDelay ? "images\\wrld\\wrld_anim_ArmyDelay.bmp" : s.pszFile).c_str(), s.nSet, 1,
                        bIrdaDelay ? 18 : 8, nullptr, true);
    const int32_t nID = pArmy->m_nID + s.nBase;
    // Removes an icon left under the same id, so calling this again for an army replaces its icons
    // instead of adding a second set.
    pScene->DeleteSprite(nID, true);
    // The point far outside the map is only a parking place. The first step that shows the icon
    // moves it to the army.
    if (CDDSprite* p = pScene->NewFieldSprite1(s.nSet, nID, -1000, -1000, kStateIconZ)) {
      p->SetVisible(false);
      pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(s.pszTooltip), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
    }
  }
}

// Shared step of the five state icons: places the icon at the army, advances one frame and, if a
// counter is given, takes one off it at the end of each run of the animation. It returns true only
// when a frame was shown.
bool CDDModeWrld::StepArmyStateIcon(CWorldArmy* pArmy, int32_t nBase, bool bShow, int32_t* pCounter) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* p = pScene && pArmy ? pScene->GetSprite(pArmy->m_nID + nBase) : nullptr;
  if (!p) return false;
  const uint32_t now = plat::GetTime();
  uint32_t& last = m_mapIconFrameTime[p->m_nID];
  // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x50 it is 96,
  // still under 100. The test comes before bShow is looked at, so hiding an icon can also wait
  // until 100 ms have passed since its last frame.
  if (now - last < kIconStepMs) return false;
  if (!bShow) {
    p->SetVisible(false);
    return false;
  }
  const int32_t nCols = p->m_pImageSet ? std::max(1, p->m_pImageSet->m_nCols) : 1;
  // The icon rides above the army.
  p->SetPosition(pArmy->m_ptLocation.m_nX, pArmy->m_ptLocation.m_nY - 40, true);
  p->SetColumn((p->GetColumn() + 1) % nCols);
  p->SetVisible(true);
  // Written only when a frame was shown. An icon that was hidden can therefore reappear on the
  // next call that asks for it.
  last = now;
  // Reaching the last column ends one run. With 8 columns and a counter of 2, the icon plays up to
  // column 7 twice, which takes at least 1.6 seconds, and the callers' tests on the counter then
  // hide it.
  if (pCounter && p->GetColumn() == nCols - 1) --*pCounter;
  return true;
}

// The delay counter only decides whether the icon shows. No pointer to it is passed, so playing
// the animation does not use the delay up.
void CDDModeWrld::AnimateDelayIcon(CWorldArmy* pArmy) {
  if (pArmy) StepArmyStateIcon(pArmy, WRLD_SPRITE_ARMY_DELAY, pArmy->m_nDelayTurns > 0, nullptr);
}
void CDDModeWrld::AnimateBurnSupplyIcon(CWorldArmy* pArmy) {
  if (pArmy)
    StepArmyStateIcon(pArmy, WRLD_SPRITE_ARMY_BURN, pArmy->m_nBurnedSuppliesTurns > 0, &pArmy->m_nBurnedSuppliesTurns);
}
// Held back while the army is delayed, since both icons would sit at the same point above it. The
// false news counter is not changed here.
void CDDModeWrld::AnimateFalseNewsIcon(CWorldArmy* pArmy) {
  if (pArmy)
    StepArmyStateIcon(pArmy, WRLD_SPRITE_ARMY_FALSENEWS, pArmy->m_nFalseNewsTurns > 0 && pArmy->m_nDelayTurns == 0,
                      nullptr);
}
// Waits until the burnt supplies counter has been played down to zero, then counts its own down,
// so one icon follows the other at the same place.
void CDDModeWrld::AnimateResupplyIcon(CWorldArmy* pArmy) {
  if (pArmy)
    StepArmyStateIcon(pArmy, WRLD_SPRITE_ARMY_RESUPPLY,
                      pArmy->m_nResuppliedTurns > 0 && pArmy->m_nBurnedSuppliesTurns == 0, &pArmy->m_nResuppliedTurns);
}
// Last in the chain: it waits for the resupply counter, which in turn waits for the burnt
// supplies. With resupplied 1 and recruited 1, the resupply icon plays one full run before this
// one starts.
void CDDModeWrld::AnimateRecruitIcon(CWorldArmy* pArmy) {
  if (pArmy)
    StepArmyStateIcon(pArmy, WRLD_SPRITE_ARMY_RECRUIT, pArmy->m_nRecruitedTurns > 0 && pArmy->m_nResuppliedTurns == 0,
                      &pArmy->m_nRecruitedTurns);
}

// ---- Territories ----

void CDDModeWrld::CreateTerritorySprites(TerritoryFamilyKind eKind) {
  // Builds the sprites of one family from the campaign's territory list. It can be called again:
  // each territory's earlier sprite is deleted first, so the markers follow the current list and
  // locations.
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  const TerritoryFamily& f = eKind == TerritoryFamilyKind::Gate      ? kGates
                             : eKind == TerritoryFamilyKind::Village ? kVillages
                                                                     : kRelics;
  pScene->NewImageSet(WrldLookPath(f.pszFile).c_str(), f.nSet, 1, 1, nullptr, true);
  const CPathMapInformation& map = m_pCampaignData->m_landPathMap;
  for (CTerritory* pTerritory : m_pCampaignData->m_territoryList.m_lstTerritories) {
    if (!pTerritory || !(pTerritory->m_dwKindFlags & f.dwBit)) continue;
    // Must come before the deletion below, because the stones' sprite is left to
    // CreateDelayTerrainSprite and must not be replaced by the family's picture.
    if (IsDelayTerrain(pTerritory)) {
      // Stones an army laid keep their own symbol.
      CreateDelayTerrainSprite(pTerritory);
      continue;
    }
    const int32_t nID = pTerritory->m_nID + WRLD_SPRITE_TERRITORY;
    pScene->DeleteSprite(nID, true);
    // A gate stands in the middle of its path-map cell.
    if (eKind == TerritoryFamilyKind::Gate && map.HasGrid())
      pTerritory->m_ptLocation = map.CellCentre(map.PointToCell(pTerritory->m_ptLocation));
    CDDSprite* p = pScene->NewFieldSprite1(f.nSet, nID, pTerritory->m_ptLocation.m_nX, pTerritory->m_ptLocation.m_nY,
                                           kZTerritory);
    if (!p) continue;
    p->SetPosition(pTerritory->m_ptLocation, true);
    if (eKind == TerritoryFamilyKind::Gate) {
      // Invisible, but it carries the tooltip.
      p->SetTranslucent(true, false);
      // An alpha of zero is used instead of hiding the sprite, as the tooltip needs a sprite that
      // is still on the scene.
      p->SetAlpha(0.0f);
    }
    pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(f.pszTooltip), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
  }
}

// Returns the territory's sprite, making a stone marker only when there is none. It shares the id
// range of CreateTerritorySprites, so a territory that already has a family marker gets that one
// back unchanged.
CDDSprite* CDDModeWrld::CreateStructureSprite(const CTerritory* pTerritory) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pTerritory) return nullptr;
  const int32_t nID = pTerritory->m_nID + WRLD_SPRITE_TERRITORY;
  if (CDDSprite* p = pScene->GetSprite(nID)) return p;
  // The stone picture is loaded on first need and then reused by later structures.
  if (!pScene->GetImageSet(WRLD_SET_STONE))
    pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_stone.BMP").c_str(), WRLD_SET_STONE, 1, 1, nullptr, true);
  CDDSprite* p = pScene->NewFieldSprite1(WRLD_SET_STONE, nID, -1000, -1000, kZTerritory);
  if (p) p->SetPosition(pTerritory->m_ptLocation, true);
  return p;
}

// One step for a structure: it wears down a low amount, moves its fire on by one frame and changes
// the picture and tooltip once nothing is left.
void CDDModeWrld::AnimateStructure(CTerritory* pTerritory) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pTerritory) return;
  constexpr int32_t kRuinColumn = 2;
  // Amounts of 10 and more are left alone, because the decrement is reached only below 10. From 9,
  // nine calls bring the amount to 0; the tenth takes it to -1, which is set back to 0 and clears
  // the flag that shows the fire.
  if (pTerritory->m_nAmount < 10 && --pTerritory->m_nAmount < 0) {
    pTerritory->m_nAmount = 0;
    pTerritory->m_bFlagB = false;
  }
  if (CDDSprite* pFire = pScene->GetSprite(pTerritory->m_nID + WRLD_SPRITE_TERRITORY_FIRE)) {
    const int32_t nCols = pFire->m_pImageSet ? std::max(1, pFire->m_pImageSet->m_nCols) : 1;
    pFire->SetColumn((pFire->GetColumn() + 1) % nCols);
    pFire->SetVisible(pTerritory->m_bFlagB);
    pFire->SetZOrder(pFire->m_nY + kZAboveMap);
  }
  CDDSprite* p = pScene->GetSprite(pTerritory->m_nID + WRLD_SPRITE_TERRITORY);
  if (p && pTerritory->m_nAmount <= 0 && p->GetColumn() != kRuinColumn) {
    p->SetColumn(kRuinColumn);
    pScene->SetSpriteTooltip(p, DLG_GetTextBlock(WRLD_TEXT_STRUCTURE_DESTROYED), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
  }
}

void CDDModeWrld::CreateGateSprites() { CreateTerritorySprites(TerritoryFamilyKind::Gate); }
void CDDModeWrld::CreateVillageSprites() { CreateTerritorySprites(TerritoryFamilyKind::Village); }
void CDDModeWrld::CreateRelicSprites() { CreateTerritorySprites(TerritoryFamilyKind::Relic); }

// ---- Portrait icons ----

namespace {

// The icon child of the portrait: found by id or made at the offset, fixed or on the field as
// the portrait is.
CDDSprite* PortraitIcon(CDDScrollScene& scene, CDDSprite* pPortrait, int32_t nID, int32_t nSet, int32_t x, int32_t y,
                        int32_t z) {
  // An icon that exists is returned as it is, and the set, position and depth passed in then have
  // no effect. They count only at the first creation.
  if (CDDSprite* p = scene.GetSprite(nID)) return p;
  return (pPortrait->m_dwFlags & RF_FIXED) ? scene.NewFixedChildSprite1(pPortrait, nSet, nID, x, y, z)
                                           : scene.NewFieldChildSprite1(pPortrait, nSet, nID, x, y, z);
}

// Hides rather than deletes, so PortraitIcon finds the same sprite again when the icon is next
// wanted.
void HidePortraitIcon(CDDScrollScene& scene, int32_t nID) {
  if (CDDSprite* p = scene.GetSprite(nID)) p->SetVisible(false);
}

}  // namespace

// Brings the small icons on a person's portrait up to date. Their ids are built from the person's
// id, so repeated calls reuse them. The icons take over the portrait's visibility as it is at the
// call, so the portrait has to be shown or hidden first.
void CDDModeWrld::AddPortraitStatusIcons(CDDSprite* pPortrait, const CPerson* pPerson, bool bCondition) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPortrait || !pPerson) return;
  const int32_t p = pPerson->m_nID;
  const bool bShown = pPortrait->IsVisible();
  const EGameVariant v = GAME_GetVariant();
  auto show = [&](int32_t nID, int32_t nSet, int32_t x, int32_t y, int32_t z) {
    CDDSprite* pIcon = PortraitIcon(*pScene, pPortrait, nID, nSet, x, y, z);
    if (pIcon) pIcon->SetVisible(bShown);
    return pIcon;
  };
  const int32_t nLevel = pPerson->m_reward.m_nRewardLevel;
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && nLevel > 0) {
    const CPoint2i at = v == EGameVariant::Pemra ? CPoint2i(14, 77) : CPoint2i(10, 73);
    if (CDDSprite* pIcon = show(p + WRLD_SPRITE_PORTRAIT_STARS, WRLD_SET_PORTRAIT_STARS, at.m_nX, at.m_nY, 1))
      pIcon->SetRow(std::min(nLevel - 1, 4));
  } else {
    HidePortraitIcon(*pScene, p + WRLD_SPRITE_PORTRAIT_STARS);
  }
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON) {
    if (CDDSprite* pIcon = show(p + WRLD_SPRITE_PORTRAIT_JOB, WRLD_SET_PORTRAIT_JOB, 46, 3, 1))
      pIcon->SetColumn(GAME_GetJobIconIndex(pPerson->m_dwJobFlag));
  } else {
    HidePortraitIcon(*pScene, p + WRLD_SPRITE_PORTRAIT_JOB);
  }
  // The place in the ruler's family, only on the player's own army.
  int32_t nFamilySprite = -1, nFamilySet = -1;
  const CNation* pNation = pPerson->GetNation();
  const bool bPlayersArmy = m_pCampaignData && m_pSelectedArmy &&
                            m_pSelectedArmy->GetNationID() == m_pCampaignData->m_nPlayerNationID;
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON) && bPlayersArmy && pNation) {
    const CPerson* pRuler = pNation->GetRuler(false);
    CPersonList family;
    pNation->GetRulersFamily(family);
    const bool bFamily =
        std::find(family.m_lstPersons.begin(), family.m_lstPersons.end(), pPerson) != family.m_lstPersons.end();
    // The order of the tests matters: the ruler's own job flag comes first, then spouse, then
    // child by either parent, and the remaining relatives share the kin icon.
    if (pPerson->m_dwJobFlag == PERSON_JOB_RULER) {
      nFamilySprite = WRLD_SPRITE_PORTRAIT_RULER, nFamilySet = WRLD_SET_PORTRAIT_RULER;
    } else if (bFamily && pRuler && pRuler->m_nSpouseID == p) {
      nFamilySprite = WRLD_SPRITE_PORTRAIT_SPOUSE, nFamilySet = WRLD_SET_PORTRAIT_SPOUSE;
    } else if (bFamily && pRuler && (pPerson->m_nFatherID == pRuler->m_nID || pPerson->m_nMotherID == pRuler->m_nID)) {
      nFamilySprite = WRLD_SPRITE_PORTRAIT_CHILD, nFamilySet = WRLD_SET_PORTRAIT_CHILD;
    } else if (bFamily || !pRuler) {
      nFamilySprite = WRLD_SPRITE_PORTRAIT_KIN, nFamilySet = WRLD_SET_PORTRAIT_KIN;
    }
  }
  // The other family icons are hidden first, so a person whose place in the family changed does
  // not carry two at once. With none chosen, -1 matches no base and all four are hidden.
  for (int32_t nBase : {WRLD_SPRITE_PORTRAIT_RULER, WRLD_SPRITE_PORTRAIT_SPOUSE, WRLD_SPRITE_PORTRAIT_CHILD,
                        WRLD_SPRITE_PORTRAIT_KIN})
    if (nBase != nFamilySprite) HidePortraitIcon(*pScene, p + nBase);
  if (nFamilySprite > 0) show(p + nFamilySprite, nFamilySet, 2, 2, 1);
  if (bCondition)
    if (CDDSprite* pIcon = show(p + WRLD_SPRITE_PORTRAIT_CONDITION, WRLD_SET_PORTRAIT_CONDITION, 0, 6, 0)) {
      pIcon->SetZOrder(-2);
      GAME_SetPersonConditionFrames(pPerson, pIcon);
    }
  if (pPerson->HasOwnTroops()) {
    const CPoint2i at = v == EGameVariant::Brask                               ? CPoint2i(1, 105)
                        : v == EGameVariant::Pemra || v == EGameVariant::Ozul ? CPoint2i(-4, 104)
                                                                               : CPoint2i(-10, -23);
    // Goes to PortraitIcon directly, since the show helper would make the icon visible along with
    // the portrait.
    CDDSprite* pIcon = PortraitIcon(*pScene, pPortrait, p + WRLD_SPRITE_PORTRAIT_TROOPS, WRLD_SET_PORTRAIT_TROOPS,
                                    at.m_nX, at.m_nY, 1);
    if (pIcon) {
      // Shown only while the mouse rests on the portrait.
      pIcon->m_bShowSeparately = true;
      pIcon->SetVisible(false);
      const CPoint2i cell =
          GAME_GetAbilityIconCell(pPerson->m_nTroopType, pPerson->GetUnitSkill(pPerson->m_nTroopType, false));
      pIcon->SetColumn(cell.m_nX);
      pIcon->SetRow(cell.m_nY);
    }
  }
}

// ---- Panel questions ----

bool CDDModeWrld::CanSeeArmyDetails(const CWorldArmy* pArmy) const {
  // Details are given only for an army based at the selected castle, and only if the player's
  // nation holds that castle or spies on it. Without a selected castle the answer is no.
  if (!pArmy || !m_pSelectedCastle || !m_pCampaignData) return false;
  if (pArmy->m_pBaseCastle != m_pSelectedCastle) return false;
  const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  return m_pSelectedCastle->GetNationID() == m_pCampaignData->m_nPlayerNationID ||
         (pPlayer && m_pSelectedCastle->IsSpiedOnByNation(pPlayer));
}

bool CDDModeWrld::TestCastleUnrest(CCastle* pCastle) {
  if (!pCastle) return false;
  const double dThreat = pCastle->GetThreatRatio(2, nullptr, nullptr, nullptr);
  // Population counts in full from 3000 upwards; larger castles gain nothing more.
  const double dPopulation = std::min(pCastle->m_resource.m_nPopulation / 3000.0, 1.0);
  // With 1500 people and a threat ratio of 0.75 this is (1 - 0.5 + 0.25) * 50 = 37.5, rounded down
  // to 37. At 3000 people and no threat it is 0, and no roll from 1 upwards lies below that.
  const int nChance = static_cast<int>(std::floor((1.0 - dPopulation + dThreat / 3.0) * 0.5 * 100.0));
  return RandomInt(1, 100, 0, __FILE__, __LINE__) < nChance;
}

// ---- Army menu buttons ----

void CDDModeWrld::EnableArmyMenuButtons(bool bEnable, bool bFirstPressed) {
  // Goes through the whole id range and skips gaps, so it also works while only some of the menu's
  // buttons exist. bFirstPressed has an effect only when enabling.
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (int32_t nID = WRLD_SPRITE_ARMY_MENU_FIRST_BUTTON; nID <= WRLD_SPRITE_ARMY_MENU_LAST_BUTTON; ++nID) {
    CDDSprite* p = pScene->GetSprite(nID);
    if (!p) continue;
    if (bEnable) {
      p->SetTranslucent(false, false);
      if (bFirstPressed && nID == WRLD_SPRITE_ARMY_MENU_FIRST_BUTTON) p->SetColumn(2);
    } else {
      // The column is reset so that a button does not stay drawn as pressed. Translucent with a
      // low alpha is the state that IsDisabledSprite in the mouse handling recognises.
      p->SetColumn(0);
      p->SetTranslucent(true, false);
      p->SetAlpha(0.25f);
    }
  }
}

void CDDModeWrld::UpdateFortifyButton() {
  CDDScrollScene* pScene = GetScrollScene();
  const CWorldArmy* pArmy = m_pSelectedArmy;
  // For another nation's army, or with none selected, the button keeps whatever visibility it had.
  if (!pScene || !pArmy || !m_pCampaignData || pArmy->GetNationID() != m_pCampaignData->m_nPlayerNationID) return;
  CDDSprite* pButton = pScene->GetSprite(WRLD_SPRITE_BTN_FORTIFY);
  if (!pButton) return;
  const CNation* pNation = pArmy->GetNation();
  const CPerson* pCommander = pArmy->GetCommander();
  // All the conditions have to hold: the nation has the bit in the first word and lacks it in the
  // second, and the army's commander is the ruler in person.
  pButton->SetVisible(pNation && (pNation->m_dwVariantBits & 0x10000) && !(pNation->m_dwVariantWord2 & 0x10000) &&
                      pCommander && pCommander->IsRuler());
}
