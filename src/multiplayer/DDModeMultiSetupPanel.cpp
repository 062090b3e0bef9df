// The lobby's army panel: twelve holders with the army's portraits in army order, the leader
// first; a portrait dragged onto another makes the two change places when one of them leads, and
// one dragged onto the generals button leaves the army.
#include <algorithm>
#include <iterator>

#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDStaticScene.h"
#include "campaign/TroopLimits.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kLobbyHolderSet = 7;
// Portrait pictures: this plus the mode's index of the picture's name.
constexpr int32_t kLobbyPortraitSets = 2000;
// The font of the general's name under his portrait.
constexpr int32_t kLobbyPortraitCaptionFont = 30;
// The portraits' badges: image sets, and each badge's sprite id as an offset from its portrait's.
constexpr int32_t kUnitTypeIconSet = 50037;
constexpr int32_t kJobIconSet = 50038;
constexpr int32_t kPortraitStatusSet = 50039;
constexpr int32_t kMoraleBarSet = 50040;
constexpr int32_t kHealthBarSet = 50041;
constexpr int32_t kFatigueBarSet = 50042;
// Twelve portraits have neighbouring ids and these offsets lie at least 50001 apart, so no two
// badges of the panel can get the same sprite id.
constexpr int32_t kMoraleBadge = 200107;
constexpr int32_t kHealthBadge = 250108;
constexpr int32_t kFatigueBadge = 300109;
constexpr int32_t kUnitTypeBadge = 100105;

// The column of the morale bar: 0 for high morale, 4 below 20.
int32_t MoraleColumn(int32_t nMorale) {
  // The tests run upwards, so each one only needs its upper bound: 59 gives column 2, 60 gives
  // column 1, and a negative value falls into column 4.
  if (nMorale < 20) return 4;
  if (nMorale < 40) return 3;
  if (nMorale < 60) return 2;
  if (nMorale < 80) return 1;
  return 0;
}

}  // namespace

// Has to run before portraits are placed: PlacePortrait takes its position from the holder
// sprites, and the badges name their image sets by the numbers registered here.
void CDDModeMultiSetup::CreateArmyPanel() {
  if (!m_pStaticScene) return;
  CDDStaticScene& s = *m_pStaticScene;
  const CDDImageSet* pSet =
      s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\dlgCityMain_icon_PortraitHolder.bmp").c_str(), kLobbyHolderSet, 1, 1,
                    nullptr, false);
  const int32_t w = pSet ? pSet->m_nCellWidth : 0, h = pSet ? pSet->m_nCellHeight : 0;
  const EGameVariant v = GAME_GetVariant();
  s.NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_JobType.bmp").c_str(), kJobIconSet, 1, 15, nullptr, true);
  if (v == EGameVariant::Ulvo || v == EGameVariant::Pemra)
    s.NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_unit_types.bmp").c_str(), kUnitTypeIconSet, 5, 4, nullptr, true);
  else
    s.NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_DivType.bmp").c_str(), kUnitTypeIconSet, 5, 5, nullptr, true);
  // The two counts are rows, then columns. The 29 rows match the 29 strength steps asked for in
  // UpdatePortraitBadges, and the 5 columns match MoraleColumn's 0 to 4.
  s.NewImageSet(FILE_AddVariantFolder("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp").c_str(), kMoraleBarSet,
                29, 5, nullptr, true);
  s.NewImageSet(FILE_AddVariantFolder("images\\bttl\\interface\\bttl_icon_IfcHealthBar.bmp").c_str(), kHealthBarSet, 1, 20,
                nullptr, true);
  s.NewImageSet(FILE_AddVariantFolder("images\\bttl\\interface\\bttl_icon_IfcFatigueBar.BMP").c_str(), kFatigueBarSet, 29, 1,
                nullptr, true);
  s.NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_bigPortraitStatus.bmp").c_str(), kPortraitStatusSet, 20, 5,
                nullptr, true);
  // Two rows of six: k = 7 gives column 1 of row 1, so x is 66 + (w + 6) and y is 321 + (h + 12).
  for (int32_t k = 0; k < LOBBY_MAX_GENERALS; ++k)
    s.NewSprite1(kLobbyHolderSet, LOBBY_HOLDER_FIRST + k, 66 + (k % 6) * (w + 6), 321 + (k / 6) * (h + 12), 9);
}

void CDDModeMultiSetup::RefreshAllPortraits() {
  if (!m_pStaticScene) return;
  CDDStaticScene& s = *m_pStaticScene;
  // All twelve go first because PlacePortrait keeps a sprite it finds under the id; a place with a
  // new general would otherwise still show the old picture and name.
  for (int32_t k = 0; k < LOBBY_MAX_GENERALS; ++k) s.DeleteSprite(LOBBY_PORTRAIT_FIRST + k, true);
  m_pDraggedPortrait = nullptr;
  // Without the reset, ShowPortraitRollover would take the same sprite for already shown and
  // return early.
  m_nRolloverSpriteID = -1;  // the badges are made anew, hidden
  plat::Lock lock(m_csArmies);
  int32_t k = 0;
  for (CPerson* p : m_listArmy.m_lstPersons) {
    if (k >= LOBBY_MAX_GENERALS) break;
    if (CDDSprite* pPortrait = PlacePortrait(p, LOBBY_HOLDER_FIRST + k)) UpdatePortraitBadges(pPortrait, *p);
    // Counts on even when no portrait could be made, so that a sprite's number stays equal to its
    // general's place in the list, which GeneralOfPortrait relies on.
    ++k;
  }
}

CDDSprite* CDDModeMultiSetup::PlacePortrait(CPerson* pGeneral, int32_t nHolderID) {
  if (!m_pStaticScene || !pGeneral) return nullptr;
  CDDStaticScene& s = *m_pStaticScene;
  if (nHolderID == -1) nHolderID = LOBBY_HOLDER_FIRST;
  const CDDSprite* pHolder = s.GetSprite(nHolderID);
  // A portrait has the same distance from its first id as its holder has: the holder at
  // LOBBY_HOLDER_FIRST + 3 gets the portrait LOBBY_PORTRAIT_FIRST + 3.
  const int32_t nID = LOBBY_PORTRAIT_FIRST - LOBBY_HOLDER_FIRST + nHolderID;
  CDDSprite* pPortrait = s.GetSprite(nID);
  // A sprite that already exists is only moved to its holder; its picture and caption stay as they
  // are.
  if (!pPortrait) {
    const char* pszFile = pGeneral->GetPortraitFileName();
    CDDImageSet* pSet = s.NewImageSet(pszFile, kLobbyPortraitSets + GetPortraitIndex(pszFile), 1, 1, nullptr, false);
    pPortrait = s.NewPortraitSprite(pSet, nID, pGeneral->GetShortDisplayName(), kLobbyPortraitCaptionFont, 0, 0,
                                    pHolder ? pHolder->m_nZ + 5 : 14, CPoint2i(-1, -1), true);
  }
  // The position handed over is the middle of the holder, not its corner; without a holder or its
  // image set the portrait stays where it was made.
  if (pPortrait && pHolder && pHolder->m_pImageSet)
    pPortrait->SetPosition(pHolder->GetPosition().m_nX + pHolder->m_pImageSet->m_nCellWidth / 2,
                           pHolder->GetPosition().m_nY + pHolder->m_pImageSet->m_nCellHeight / 2, true);
  return pPortrait;
}

// Can be called again for the same portrait: badges that exist are reused and get new cells, while
// their visibility is left to ShowPortraitRollover.
void CDDModeMultiSetup::UpdatePortraitBadges(CDDSprite* pPortrait, const CPerson& general) {
  if (!m_pStaticScene || !pPortrait) return;
  CDDStaticScene& s = *m_pStaticScene;
  const int32_t h = pPortrait->m_nHeight;
  const EGameVariant v = GAME_GetVariant();
  const bool bPemraOzul = v == EGameVariant::Pemra || v == EGameVariant::Ozul;
  const bool bLettered = bPemraOzul || v == EGameVariant::Brask;
  const CPoint2i ptHealth = bPemraOzul ? CPoint2i(1, 24)
                            : v == EGameVariant::Brask ? CPoint2i(1, 2)
                            : v == EGameVariant::Ulvo  ? CPoint2i(2, 106)
                                                       : CPoint2i(2, 89);
  const CPoint2i ptUnitType = bPemraOzul ? CPoint2i(-4, 104) : v == EGameVariant::Brask ? CPoint2i(1, 105) : CPoint2i(54, 92);
  // Each badge shows with the portrait's rollover only.
  auto badge = [&](int32_t nOffset, int32_t nSet, CPoint2i pt) {
    // ShowPortraitRollover finds the badges by this same sum, so both places must use the same
    // offsets.
    const int32_t nID = pPortrait->m_nID + nOffset;
    CDDSprite* p = s.GetSprite(nID);
    if (!p) {
      p = s.NewSprite1(pPortrait, nSet, nID, pt.m_nX, pt.m_nY, 2);
      if (!p) return p;
      p->m_bShowSeparately = true;
      p->SetVisible(false);
    }
    return p;
  };
  // Strength by rows, morale by columns: a general without a world army has his full morale.
  int32_t nMorale = 100;
  // The mean of 100 and the army's morale: an army at 50 gives 75, which is column 1.
  if (const CWorldArmy* pArmy = general.FindWorldArmy()) nMorale = (nMorale + pArmy->GetMorale()) / 2;
  if (CDDSprite* p = badge(kMoraleBadge, kMoraleBarSet, bLettered ? CPoint2i(25, h - 23) : CPoint2i(0, h - 29))) {
    const int32_t nMax = GetMaxTroopsOfUnitType(general.m_nTroopType);
    // A troop type without a maximum takes the last row, 28, so the fraction is never formed with
    // a maximum of 0 or less.
    p->SetRow(nMax <= 0 ? 28 : GAME_GetFractionFrame(general.GetTroopCount(general.m_nTroopType), nMax, 29));
    p->SetColumn(MoraleColumn(nMorale));
  }
  if (CDDSprite* p = badge(kHealthBadge, kHealthBarSet, ptHealth)) p->SetColumn(0);
  if (CDDSprite* p = badge(kFatigueBadge, kFatigueBarSet, CPoint2i(25, h - 19))) p->SetRow(0);
  // Without a troop type there is no icon cell to pick, so no unit badge is made.
  if (general.m_nTroopType >= 0) {
    if (CDDSprite* p = badge(kUnitTypeBadge, kUnitTypeIconSet, ptUnitType)) {
      const CPoint2i cell = GAME_GetAbilityIconCell(general.m_nTroopType, general.GetUnitSkill(general.m_nTroopType, false));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
    }
  }
}

void CDDModeMultiSetup::ShowPortraitRollover(int32_t nSpriteID) {
  if (!m_pStaticScene || nSpriteID == m_nRolloverSpriteID) return;
  // The early return guarantees two different ids here, so the old portrait's badges are hidden
  // and the new one's shown. Ids that stand for no general, such as -1, are skipped.
  for (int32_t nID : {m_nRolloverSpriteID, nSpriteID}) {
    if (!GeneralOfPortrait(nID)) continue;
    for (int32_t nOffset : {kMoraleBadge, kHealthBadge, kFatigueBadge, kUnitTypeBadge})
      if (CDDSprite* p = m_pStaticScene->GetSprite(nID + nOffset)) p->SetVisible(nID == nSpriteID);
  }
  // Stored even when the sprite is no portrait, so that coming back to the former portrait counts
  // as a change and shows its badges again.
  m_nRolloverSpriteID = nSpriteID;
}

CPerson* CDDModeMultiSetup::GeneralOfPortrait(int32_t nSpriteID) {
  const int32_t k = nSpriteID - LOBBY_PORTRAIT_FIRST;
  plat::Lock lock(m_csArmies);
  // A portrait number is a place in the army list: with five generals, 0 to 4 are valid and 5
  // gives null.
  if (k < 0 || k >= static_cast<int32_t>(m_listArmy.m_lstPersons.size())) return nullptr;
  return *std::next(m_listArmy.m_lstPersons.begin(), k);
}

// Returns false when the drop changes nothing: no general under the target, a drop onto himself,
// or two generals neither of whom leads.
bool CDDModeMultiSetup::DropGeneral(CPerson* pDragged, int32_t nTargetSpriteID) {
  if (!pDragged) return false;
  if (nTargetSpriteID == LOBBY_GENERALS_BUTTON) {
    // RemoveGeneral takes the armies' lock itself, gives back the price and troops, and picks a
    // new leader if needed.
    RemoveGeneral(pDragged);
    return true;
  }
  CPerson* pTarget = GeneralOfPortrait(nTargetSpriteID);
  if (!pTarget || pTarget == pDragged) return false;
  plat::Lock lock(m_csArmies);
  const bool bDraggedLeads = pDragged->m_nID == m_nLeaderID;
  if (!bDraggedLeads && pTarget->m_nID != m_nLeaderID) return false;
  auto& army = m_listArmy.m_lstPersons;
  auto itDragged = std::find(army.begin(), army.end(), pDragged);
  auto itTarget = std::find(army.begin(), army.end(), pTarget);
  // The target was found before this lock was taken, so both generals are looked up again in the
  // list before they are swapped.
  if (itDragged == army.end() || itTarget == army.end()) return false;
  // Only the list's pointers change places. With A leading in A, B, C, dragging A onto C or C onto
  // A gives C, B, A with C as leader.
  std::iter_swap(itDragged, itTarget);
  SetLeader(bDraggedLeads ? pTarget : pDragged);
  // Sent after SetLeader, which rewrites every general's superior: LeaderIDOfSlot works out the
  // leader of another slot's army from those superior ids.
  SendArmy(-1);
  return true;
}
