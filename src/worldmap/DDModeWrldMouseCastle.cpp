// Choosing a castle on the campaign map and developing it: the status area, the castle
// information texts, the panel buttons and the policy follow the chosen castle; in the city
// management panel an empty building block takes a facility the supplies pay for, a built one
// can be cleared. The castles' random facilities of a new campaign are placed here too.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "shell/NameLookup.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// The ruler's or governor's name: its column, and the box it may wrap into.
constexpr int kInfoNameWidth = 130;
constexpr int kInfoNameBoxWidth = 145;

// Policy bits of the castle's flag word.
constexpr uint32_t kPolicyMask = 0x7 | 0x80000 | 0x100000;
// The order bits travel together: 0x100000 plus one low bit, here 0x100001. Both lie inside
// kPolicyMask, so clearing the mask before setting a policy leaves no trace of the previous one.
constexpr uint32_t kAggressive = 0x100000 | 0x1;
constexpr uint32_t kDefensive = 0x100000 | 0x2;
// OnPolicyButton accepts a button by testing the range from aggressive to manual, so these three
// ids must stay consecutive and in this order.
constexpr int32_t kBtnAggressive = 94123;
constexpr int32_t kBtnDefensive = 94124;
constexpr int32_t kBtnManual = 94125;
// Markers of the selected castle's ruler and governor (+ person id).
constexpr int32_t kGovernorMarker = 504330;
// A marker's sprite id is its base plus the person's id: person 12 has 504342 as governor and
// 554343 as ruler. The bases are 50001 apart, so the two ranges stay separate for person ids up to
// 50000.
constexpr int32_t kRulerMarker = 554331;
// Facility icons and the type each builds; destroy builds nothing.
constexpr int32_t kIconDestroy = 1794602;
// The table is read in both directions: a press turns an icon into a type, a hover turns a built
// type back into its icon. Each icon and each type must therefore appear once.
constexpr struct {
  int32_t nIcon;
  int nType;
} kFacilityIcons[] = {{1794598, 1},  {1794594, 3},  {1794595, 4},  {1794591, 8},  {1794593, 10},
                      {1794588, 15}, {1794589, 16}, {1794590, 17}, {1794596, 19}, {1794597, 20},
                      {1794600, 21}, {1794599, 22}, {1794601, 23}};
// Block i has the sprite id WRLD_SPRITE_BUILDING_BLOCK_FIRST + i, so this many ids in a row are
// reserved for blocks. A castle with a larger size class shows just the first ten.
constexpr int kMaxBlocks = 10;
// Block columns: empty, empty under the mouse, empty and chosen, built, built under the mouse,
// built and chosen.
constexpr int32_t kBlockEmpty = 0, kBlockEmptyHover = 1, kBlockEmptyChosen = 2;
constexpr int32_t kBlockBuilt = 3, kBlockBuiltHover = 4, kBlockBuiltChosen = 5;
constexpr int32_t kSetBuildingBlock = 203314;
constexpr const char* kBlockTip = "LOCALTEXT_STD_TOOLTIP_WRLD_ICON_CASTLE_DEVELOP_BUILDING_BLOCK";
constexpr const char* kBuiltBlockTip = "LOCALTEXT_STD_TOOLTIP_WRLD_ICON_CASTLE_DEVELOP_BUILDING_BLOCK_DESTROY";
// The castle information cells of the status area: nation, ruler or governor, generals, armies,
// then the resources in the order supplies, light and heavy infantry, archers, riflemen, cavalry.
constexpr int32_t kInfoNation = 104151, kInfoGovernor = 104152, kInfoGenerals = 104154, kInfoArmies = 104155;
// The rows follow the order on screen, while nKind is the number handed to the castle's resource
// getters. The two orders differ: the first row, supplies, is kind 5.
constexpr struct {
  int32_t nSprite;
  int nKind;
} kInfoResources[] = {{104158, 5}, {104159, 1}, {104160, 0}, {104161, 3}, {104162, 4}, {104163, 2}};
// Every field of the castle information: the labels, then the figures.
constexpr int32_t kInfoFields[] = {104138, 104139, 104141, 104142, 104145, 104146, 104147, 104148, 104149, 104150,
                                   104151, 104152, 104154, 104155, 104158, 104159, 104160, 104161, 104162, 104163};

// The building blocks' pictures, loaded on first use.
CDDImageSet* BlockImageSet(CDDScrollScene& scene) {
  if (CDDImageSet* p = scene.GetImageSet(kSetBuildingBlock)) return p;
  return scene.NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_develop_facilities.BMP").c_str(), kSetBuildingBlock, 1,
                           6, nullptr, true);
}

// Each byte becomes one UTF-16 unit, which suits digits and single-byte names. Reading through
// unsigned char matters where char is signed: byte 0xE9 gives U+00E9 instead of being
// sign-extended to U+FFE9.
std::u16string Widen(const std::string& s) {
  std::u16string w;
  for (unsigned char c : s) w.push_back(static_cast<char16_t>(c));
  return w;
}

// Manual control has no bit of its own; it is the absence of the three low policy bits.
bool IsManualControl(const CCastle& castle) { return (castle.m_dwFlags & 0x7) == 0; }

// Both the block number and kind bit 0x2 must match, so another territory in the list that happens
// to carry the same number is not taken for the block's building. A null entry counts as no match.
bool IsBlockTerritory(const CTerritory* t, int nBlock) {
  return t && t->m_nValueI == nBlock && (t->m_dwKindFlags & 0x2) != 0;
}

}  // namespace

void CDDModeWrld::SetCastleInfoGovernorText(CTextBlock& text, const CCastle* pCastle) {
  CPerson* pShown = pCastle ? pCastle->m_pGovernor : nullptr;
  if (pCastle && pCastle->IsCapital() && pCastle->m_pNation) pShown = pCastle->m_pNation->GetRuler(false);
  if (!pShown) {
    text.SetText(u"??");
    return;
  }
  // A long name is cut to the panel's column, then wrapped to the box under it; the short name
  // stands in where texts break at any character. The last cut keeps the box's width.
  text.SetText(pShown->GetDisplayName());
  GAME_FitTextToWidth(&text, kInfoNameWidth, -1, 1);
  if (g_dwGameFlags & GAMEFLAG_CHAR_WRAP)
    text.SetText(pShown->GetShortDisplayName());
  else
    (void)GAME_GetTextSize(&text, kInfoNameBoxWidth, true);
  GAME_FitTextToWidth(&text, kInfoNameBoxWidth, -1, 1);
}

// Writes the full figures whoever owns the castle. Hiding a foreign castle's figures is left to
// ShowCastleInfoToPlayer, which calls this first and then overwrites the cells.
void CDDModeWrld::RefreshCastleInfoPanel(const CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pCastle) return;
  auto set = [&](int32_t nSprite, const std::u16string& strText) {
    const CDDSprite* p = pScene->GetSprite(nSprite);
    if (CTextBlock* pText = p ? p->GetCaption() : nullptr) pText->SetText(strText.c_str());
  };
  // Stays empty when there is no nation or no text for its name, and is written all the same, so
  // the nation of the castle shown before does not linger.
  std::u16string strNation;
  if (pCastle->m_pNation) {
    const int32_t nText = GAME_GetNameTextId(pCastle->m_pNation->GetName().GetString());
    if (const CTextBlock* p = nText >= 1 && nText != NAME_TEXT_NOT_FOUND ? DLG_GetTextBlock(nText) : nullptr)
      strNation = p->GetText();
  }
  set(kInfoNation, strNation);
  if (const CDDSprite* p = pScene->GetSprite(kInfoGovernor))
    if (CTextBlock* pText = p->GetCaption()) SetCastleInfoGovernorText(*pText, pCastle);
  int nGenerals = 0;
  for (const CPerson* p : pCastle->m_personList.m_lstPersons)
    if (p && (p->m_dwJobFlag & PERSON_JOB_GENERAL) != 0) ++nGenerals;
  set(kInfoGenerals, Widen(std::to_string(nGenerals)));
  set(kInfoArmies, Widen(std::to_string(pCastle->m_listArmies.GetCount())));
  for (const auto& r : kInfoResources) {
    // Two 32-bit numbers take at most 11 characters each, and the separator and terminator 4 more,
    // so 26 fit in 32. An amount of 40 with a capacity of 500 gives "   40 /   500", padded to
    // keep the columns aligned.
    char sz[32];
    std::snprintf(sz, sizeof sz, "%5d / %5d", pCastle->GetResourceAmount(r.nKind),
                  pCastle->GetResourceCapacity(r.nKind, true));
    set(r.nSprite, Widen(sz));
  }
}

void CDDModeWrld::DropCastleSelection() {
  CDDScrollScene* pScene = GetScrollScene();
  // The selection state is reset before the scene is tested, so it is dropped even when there are
  // no sprites to hide.
  m_nSelectedCastleID = -1;
  m_bCityButtonsShown = false;
  UpdateSelectionRing();
  ShowCastleNationFlag(nullptr);
  if (!pScene) return;
  for (int32_t nID : {WRLD_SPRITE_BTN_RAISE_CITY, WRLD_SPRITE_BTN_LOWER_CITY, WRLD_SPRITE_BTN_RAISE_ARMY,
                      WRLD_SPRITE_BTN_LOWER_ARMY, WRLD_SPRITE_BTN_AUTO_ARMY, WRLD_SPRITE_INFO_TITLE})
    if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(false);
  ShowCastleShiftButtons(false);
  // The figures of the castle last shown would otherwise stand there under no castle's name.
  ShowCastleInfoFields(false);
}

// Changes visibility and leaves the captions alone. SelectCastle therefore fills in the new
// castle's texts before it shows the fields again.
void CDDModeWrld::ShowCastleInfoFields(bool bShow) {
  if (CDDScrollScene* pScene = GetScrollScene())
    for (int32_t nID : kInfoFields)
      if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(bShow);
}

void CDDModeWrld::SelectCastle(int32_t nCastleID, bool bLetPersonSpeak) {
  CDDScrollScene* pScene = GetScrollScene();
  CCastle* pCastle = m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(nCastleID) : nullptr;
  if (!pScene || !pCastle) return;
  auto show = [&](int32_t nID, bool bShow) {
    if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(bShow);
  };
  // The previous castle's ruler or governor marker goes.
  if (const CCastle* pOld = m_pSelectedCastle) {
    // The marker must be found while m_pSelectedCastle still points to the old castle. A capital's
    // ruler comes first, and the governor is used when there is no ruler.
    const CPerson* pRuler = pOld->IsCapital() && pOld->m_pNation ? pOld->m_pNation->GetRuler(false) : nullptr;
    if (pRuler) show(kRulerMarker + pRuler->m_nID, false);
    else if (pOld->m_pGovernor) show(kGovernorMarker + pOld->m_pGovernor->m_nID, false);
  }
  RefreshSelection(nullptr, false);
  m_bArmyInfoPanelUp = false;
  m_bMoveMode = false;
  m_pSelectedCastle = pCastle;
  m_nSelectedCastleID = nCastleID;
  // OnBuildingPress turns this sprite into a block number and applies it to the castle selected at
  // that time. A block chosen in the previous castle must not carry over, or an icon would act on
  // the same number here.
  m_pSelectedBlockSprite = nullptr;
  UpdateSelectionRing();
  InitCityStatusArea(pCastle);
  UpdateBuildingButtons(pCastle);
  const int32_t nPlayer = m_pCampaignData->m_nPlayerNationID;
  const bool bOwn = pCastle->GetNationID() == nPlayer;
  const bool bManual = IsManualControl(*pCastle);
  ShowCastleInfoToPlayer(pCastle);
  ShowCastleInfoFields(true);
  m_bCityButtonsShown = true;
  // Special castles are left out of the count. With one ordinary and one special castle the player
  // has a count of 1, so the shift buttons stay hidden.
  int nOwnCastles = 0;
  for (const CCastle* p : m_pCampaignData->m_castleList.m_lstCastles)
    if (p && !p->IsSpecialCastle() && p->GetNationID() == nPlayer) ++nOwnCastles;
  // Raising an army by hand needs both ownership and manual control, while the city button below
  // needs ownership alone. The two lowering buttons start hidden because a fresh selection begins
  // with the panels down.
  show(WRLD_SPRITE_BTN_RAISE_ARMY, bOwn && bManual);
  show(WRLD_SPRITE_BTN_AUTO_ARMY, bOwn && bManual);
  show(WRLD_SPRITE_BTN_LOWER_ARMY, false);
  show(WRLD_SPRITE_BTN_LOWER_CITY, false);
  show(WRLD_SPRITE_BTN_RAISE_CITY, bOwn);
  ShowCastleShiftButtons(bOwn && nOwnCastles > 1);
  ShowCastleNationFlag(pCastle);
  ShowCastleInfoTitle(*pCastle);
  ShowCastlePolicy(*pCastle);
  // A person of the player's castle who has something to say speaks up.
  if (bOwn && bLetPersonSpeak) (void)ShowCastlePersonDialog(nCastleID);
}

void CDDModeWrld::ShowCastleInfoTitle(const CCastle& castle) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pTitle = pScene ? pScene->GetSprite(WRLD_SPRITE_INFO_TITLE) : nullptr;
  if (!pTitle) return;
  if (CTextBlock* pText = pTitle->GetCaption()) {
    // The city's display text is preferred. Without one the raw name is widened, and that
    // temporary string lasts until SetText returns.
    const CTextBlock* pName = DLG_GetTextBlock(GAME_GetCityDisplayName(castle.GetName()));
    pText->SetText(pName ? pName->GetText() : Widen(castle.GetName().GetString()).c_str());
  }
  pTitle->SetVisible(true);
}

void CDDModeWrld::ShowCastleInfoToPlayer(const CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pCastle || !m_pCampaignData) return;
  const int32_t nPlayer = m_pCampaignData->m_nPlayerNationID;
  RefreshCastleInfoPanel(pCastle);
  if (pCastle->GetNationID() == nPlayer || pCastle->IsInfoVisibleToNation(FindNation(nPlayer))) return;
  // The short foreign view: the nation and the castle, nothing of its people or stores.
  for (int32_t nID : {kInfoGovernor, kInfoGenerals, kInfoArmies})
    if (CTextBlock* pText = pScene->GetSprite(nID) ? pScene->GetSprite(nID)->GetCaption() : nullptr)
      pText->SetText(u"??");
  for (const auto& r : kInfoResources)
    if (CTextBlock* pText = pScene->GetSprite(r.nSprite) ? pScene->GetSprite(r.nSprite)->GetCaption() : nullptr)
      pText->SetText(u"??");
}

void CDDModeWrld::ShowCastlePolicy(const CCastle& castle) {
  // The aggressive bit is tested first, so it wins should both low bits be set. Column 2 is the
  // pressed look and column 0 the plain one.
  const int32_t nPolicyButton = (castle.m_dwFlags & 0x1)   ? kBtnAggressive
                                : (castle.m_dwFlags & 0x2) ? kBtnDefensive
                                                           : kBtnManual;
  if (CDDScrollScene* pScene = GetScrollScene())
    for (int32_t nID : {kBtnAggressive, kBtnDefensive, kBtnManual})
      if (CDDSprite* p = pScene->GetSprite(nID)) p->SetColumn(nID == nPolicyButton ? 2 : 0);
}

void CDDModeWrld::OnPolicyButton(int32_t nButtonID) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || nButtonID < kBtnAggressive || nButtonID > kBtnManual) return;
  for (int32_t nID : {kBtnAggressive, kBtnDefensive, kBtnManual})
    if (CDDSprite* p = pScene->GetSprite(nID)) p->SetColumn(nID == nButtonID ? 2 : 0);
  CCastle* pCastle = m_pSelectedCastle;
  if (!pCastle) return;
  const uint32_t dwPolicy = nButtonID == kBtnAggressive ? kAggressive : nButtonID == kBtnDefensive ? kDefensive : 0;
  // Bits outside the mask 0x180007 survive. Flags of 0x100041 switched to defensive are first cut
  // to 0x40, then become 0x100042; switched to manual they stay at 0x40.
  pCastle->m_dwFlags = (pCastle->m_dwFlags & ~kPolicyMask) | dwPolicy;
  // The button was set for the policy in force when the castle was selected, so it has to follow
  // the change at once.
  if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_BTN_RAISE_ARMY)) p->SetVisible(IsManualControl(*pCastle));
}

// The destroy icon and the id -1 of a press that hit nothing both give -1, so a result of 0 or
// more means a facility to build. Icon 1794591, for example, gives type 8.
int CDDModeWrld::GetFacilityOfIcon(int32_t nIconID) {
  for (const auto& f : kFacilityIcons)
    if (f.nIcon == nIconID) return f.nType;
  return -1;
}

void CDDModeWrld::OnFacilityStarted(CCastle& /*castle*/, int nFacilityType, CTerritory& block) {
  (void)CreateFacilitySymbol(nFacilityType, &block);
  // Runs after the facility has its symbol, so the selected castle's values are brought up to date
  // last.
  UpdateSelectedCastleFacilityValues();
}

void CDDModeWrld::OnArmyRaised(CWorldArmy& army) {
  if (!m_pScene) return;
  // The sprite has to exist before it can be updated, so creation comes first.
  CreateArmySprite(&army);
  UpdateArmySprite(&army, -1);
}

// Finds the building through the castle's facility list, because the sprite ids are built from the
// territory's id and not from the block number. It must run while the territory is still listed,
// so before the block is destroyed.
void CDDModeWrld::RemoveBuildingMarkers(int32_t nCastleID, int nBlock) {
  CDDScrollScene* pScene = GetScrollScene();
  const CCastle* pCastle = m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(nCastleID) : nullptr;
  if (!pScene || !pCastle) return;
  for (const CTerritory* t : pCastle->m_listFacilities.m_lstTerritories)
    if (IsBlockTerritory(t, nBlock)) {
      pScene->DeleteSprite(WRLD_SPRITE_TERRITORY + t->m_nID, true);
      pScene->DeleteSprite(WRLD_SPRITE_TERRITORY_FIRE + t->m_nID, true);
      // The mouse may have rested on a mark that is gone.
      UpdateHoverSprite(GetSpriteAtPointBelowOverlay(m_ptMouse));
      return;
    }
}

// bAll raises the number of attempts but does not promise a full castle. With size class 5 and
// draws 0, 3, 3, 1, 4 the second 3 is lost and four blocks are tried. Without bAll the upper bound
// for that castle is 5 / 2 = 2 attempts, and for size class 1 it is 0.
void CDDModeWrld::PlaceInitialFacilities(bool bAll) {
  if (!m_pCampaignData) return;
  for (CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    const int b = pCastle->GetSizeClass();
    // A castle without blocks is skipped here; otherwise the block draw below would get an upper
    // bound of -1 or less.
    if (b <= 0) continue;
    const int nCount = bAll ? b : RandomInt(0, b / 2, 0, __FILE__, __LINE__);
    std::set<int> drawn;
    for (int i = 0; i < nCount; ++i) {
      const int nBlock = RandomInt(0, b - 1, 0, __FILE__, __LINE__);
      // A block drawn again uses up the attempt.
      if (!drawn.insert(nBlock).second) continue;
      CTerritory* pBlock = BuildFacility(pCastle, pCastle->ChooseFacilityToBuild(), nBlock, true);
      if (!pBlock) continue;
      // Set after BuildFacility returns, so these values stand over whatever it stored in the
      // block.
      pBlock->m_nValueH = 100;
      pBlock->m_bFlagA = true;
    }
    // One call per castle, after its last block, so the counters are repaired against the final
    // set of facilities. The symbols likewise wait until all castles are done.
    pCastle->RepairFacilityCounters();
  }
  UpdateFacilitySymbols();
}

void CDDModeWrld::UpdateBuildingBlocks() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_CITY_PANEL) : nullptr;
  if (!pPanel) return;
  const CCastle* pCastle = m_pSelectedCastle;
  // Size class 12 is cut to 10; size class 3 shows blocks 0 to 2 and hides the rest. Without a
  // castle the count is 0, so each pass leaves the loop body before pCastle is dereferenced.
  const int nBlocks = pCastle ? std::min(pCastle->GetSizeClass(), kMaxBlocks) : 0;
  CDDImageSet* pSet = BlockImageSet(*pScene);
  for (int i = 0; i < kMaxBlocks; ++i) {
    const int32_t nID = WRLD_SPRITE_BUILDING_BLOCK_FIRST + i;
    CDDSprite* p = pScene->GetSprite(nID);
    if (i >= nBlocks) {
      if (p) p->SetVisible(false);
      continue;
    }
    CPoint2i pt;
    // A block's sprite is made once, when it is first needed, and reused on later calls. If the
    // castle gives no position or the pictures failed to load, the block is skipped.
    if (!p && pSet && pCastle->GetBuildingBlockPosition(pt, i))
      p = pScene->NewFixedChildSprite1(pPanel, kSetBuildingBlock, nID, pt.m_nX, pt.m_nY, 2);
    if (!p) continue;
    bool bBuilt = false;
    for (const CTerritory* t : pCastle->m_listFacilities.m_lstTerritories) bBuilt = bBuilt || IsBlockTerritory(t, i);
    // Restores the plain look from the facility list, which also wipes a hover or chosen column
    // left on the sprite.
    p->SetColumn(bBuilt ? kBlockBuilt : kBlockEmpty);
    pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(bBuilt ? kBuiltBlockTip : kBlockTip), WRLD_TOOLTIP_X,
                             WRLD_TOOLTIP_Y);
    // The sprites are prepared even while the panel is closed; they just stay hidden until it is
    // open.
    p->SetVisible(m_bCityPanelOpen);
  }
}

// Building takes two presses: the first chooses a block and enables the icons that suit it, the
// second, on an icon, acts on that block. Returns true when an icon acted or a block was chosen; a
// press that merely releases a block returns false.
bool CDDModeWrld::OnBuildingPress(const CPoint2i& pt) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return false;
  // Each icon and block answers for itself, whatever lies over it.
  auto hit = [&](int32_t nID) -> CDDSprite* {
    CDDSprite* p = pScene->GetSprite(nID);
    return p && p->IsVisible() && p->HitTest(pt, false, false, false) ? p : nullptr;
  };
  // The first hit wins, in the order facility icons, destroy icon, blocks, so an icon overlapping
  // a block takes the press.
  CDDSprite* pHit = nullptr;
  for (const auto& f : kFacilityIcons)
    if (!pHit) pHit = hit(f.nIcon);
  if (!pHit) pHit = hit(kIconDestroy);
  for (int i = 0; i < kMaxBlocks && !pHit; ++i) pHit = hit(WRLD_SPRITE_BUILDING_BLOCK_FIRST + i);
  const int32_t nHit = pHit ? pHit->m_nID : -1;
  // The alpha is more than a look: an icon at 0.5 is refused by the test for full alpha further
  // down, so dimming it is what disables it.
  auto setIcons = [&](bool bBuild, bool bDestroy) {
    for (const auto& f : kFacilityIcons)
      if (CDDSprite* p = pScene->GetSprite(f.nIcon)) {
        p->SetColumn(0);
        p->SetAlpha(bBuild ? 1.0f : 0.5f);
      }
    if (CDDSprite* p = pScene->GetSprite(kIconDestroy)) {
      p->SetColumn(0);
      p->SetAlpha(bDestroy ? 1.0f : 0.5f);
    }
  };
  CCastle* pCastle = m_pCampaignData->m_castleList.FindByID(m_nSelectedCastleID);
  // A facility icon acts on the chosen block when the mouse is on it and it is usable.
  const bool bIcon = nHit == kIconDestroy || GetFacilityOfIcon(nHit) >= 0;
  // pHit cannot be null here, since bIcon is false for the id -1. A dimmed icon fails the test and
  // counts as a press elsewhere: destroy pressed with an empty block chosen just releases the
  // block.
  if (bIcon && m_pSelectedBlockSprite && pCastle && pHit->m_fAlpha >= 1.0f) {
    CDDSprite* pBlock = m_pSelectedBlockSprite;
    const int nBlock = pBlock->m_nID - WRLD_SPRITE_BUILDING_BLOCK_FIRST;
    if (nHit == kIconDestroy) {
      // The markers go first, because they are looked up through the territory that DestroyBlock
      // is about to clear.
      RemoveBuildingMarkers(pCastle->m_nID, nBlock);
      pCastle->DestroyBlock(nBlock);
      pBlock->SetColumn(kBlockEmpty);
      pScene->SetSpriteTooltip(pBlock, DLG_GetTextBlockByTag(kBlockTip), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
    } else if (BuildFacility(pCastle, GetFacilityOfIcon(nHit), nBlock, false)) {
      pBlock->SetColumn(kBlockBuilt);
      pScene->SetSpriteTooltip(pBlock, DLG_GetTextBlockByTag(kBuiltBlockTip), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
    } else {
      // A failed build also ends the choice: the block returns to its empty look, and the player
      // must choose it again to retry. During automatic play no message is raised.
      pBlock->SetColumn(kBlockEmpty);
      if (!m_turn.m_bAutoPlay)
        ShowOrQueueDialog(new CDDDlgClickableImage(
            CPoint2i(213, 171), "LOCALTEXT_Pemra_WRLD_CITY_MANAGEMENT_NOT_ENOUGH_SUPPLIES_FOR_BUILDING_MSG",
            "images\\wrld\\dlg_bkgnd_default.bmp", CPoint2i(65, 27), false));
    }
    m_pSelectedBlockSprite = nullptr;
    setIcons(false, false);
    // The action may have changed the supplies, which appear both in the status area and in the
    // city panel, so both are rewritten.
    RefreshCastleInfoPanel(pCastle);
    AddCityPanelSupplyRow(pCastle);
    return true;
  }
  bool bUsed = false;
  if (m_pSelectedBlockSprite) {
    // A press elsewhere lets go of the chosen block.
    CDDSprite* pBlock = m_pSelectedBlockSprite;
    if (pBlock->GetColumn() == kBlockEmptyChosen) pBlock->SetColumn(kBlockEmpty);
    else if (pBlock->GetColumn() == kBlockBuiltChosen) pBlock->SetColumn(kBlockBuilt);
    m_pSelectedBlockSprite = nullptr;
    setIcons(false, false);
  }
  if (nHit >= WRLD_SPRITE_BUILDING_BLOCK_FIRST && nHit < WRLD_SPRITE_BUILDING_BLOCK_FIRST + kMaxBlocks) {
    // The block is chosen; the icons that apply to it become usable.
    const int32_t nColumn = pHit->GetColumn();
    // Pressing the chosen block again does not switch it off. A built one at column 5 was put back
    // to 3 just above, counts as built here and returns to 5. The hover columns are accepted
    // because the mouse is normally over the block when it is pressed.
    const bool bBuilt = nColumn == kBlockBuilt || nColumn == kBlockBuiltHover;
    pHit->SetColumn(bBuilt ? kBlockBuiltChosen : kBlockEmptyChosen);
    m_pSelectedBlockSprite = pHit;
    // The two arguments are opposites: an empty block enables the facility icons, a built one
    // enables the destroy icon alone.
    setIcons(!bBuilt, bBuilt);
    bUsed = true;
  }
  return bUsed;
}

// Accepts null or a sprite that is no block; every block in a hover column then returns to its
// plain one. The chosen columns 2 and 5 are left as they are, so a choice survives the mouse
// moving on and off.
void CDDModeWrld::OnBuildingHover(CDDSprite* pSprite) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (int i = 0; i < kMaxBlocks; ++i) {
    CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_BUILDING_BLOCK_FIRST + i);
    if (!p) continue;
    const int32_t c = p->GetColumn();
    if (p == pSprite) {
      if (c == kBlockEmpty) p->SetColumn(kBlockEmptyHover);
      else if (c == kBlockBuilt) p->SetColumn(kBlockBuiltHover);
    } else {
      if (c == kBlockEmptyHover) p->SetColumn(kBlockEmpty);
      else if (c == kBlockBuiltHover) p->SetColumn(kBlockBuilt);
    }
  }
  CDDSprite* pMarker = pScene->GetSprite(WRLD_SPRITE_BUILDING_HIGHLIGHT);
  if (!pMarker) return;
  // With no sprite the id is -1, which gives a block number the range test below rejects, so no
  // building is looked up.
  const int32_t nID = pSprite ? pSprite->m_nID : -1;
  const int nBlock = nID - WRLD_SPRITE_BUILDING_BLOCK_FIRST;
  const CTerritory* pBuilt = nullptr;
  if (m_pSelectedCastle && nBlock >= 0 && nBlock < kMaxBlocks)
    for (const CTerritory* t : m_pSelectedCastle->m_listFacilities.m_lstTerritories)
      if (IsBlockTerritory(t, nBlock)) pBuilt = t;
  const CDDSprite* pIcon = nullptr;
  // The building's type is matched against the icon table to point out which facility stands on
  // the block. An empty block, or a type without an icon, leaves pIcon null and the marker is
  // hidden.
  if (pBuilt)
    for (const auto& f : kFacilityIcons)
      if (f.nType == pBuilt->m_nValueA) pIcon = pScene->GetSprite(f.nIcon);
  if (pIcon) pMarker->SetPosition(pIcon->m_nX - 4, pIcon->m_nY, false);
  pMarker->SetVisible(pIcon != nullptr);
}
