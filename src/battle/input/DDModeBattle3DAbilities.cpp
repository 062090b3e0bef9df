// A division general's special abilities outside Irda: the ability menu beside its button (one
// entry per ability the general holds, or the three stances), the pointer resting on an entry,
// and the ring of billboards that shows the ability's reach around the general, growing and
// turning every frame.
#include <algorithm>
#include <vector>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/GameFlags.h"
#include "shell/ScreenModes.h"
#include "units/Unit.h"

namespace {
// Pixels from one menu entry to the next.
constexpr int kEntrySpacing = 21;
// The ring's billboards take consecutive ids from BATTLE_BILLBOARD_ABILITY_RING, so this count
// fixes the id range 80007 to 80042.
constexpr int kRingBillboards = 36;
constexpr int kRingMinBillboards = 10;
// Added to the radius at each frame step until the target is reached.
constexpr int kRingGrowth = 100;
constexpr double kRingSpin = 2.0;
constexpr int kRingHeight = 20;
constexpr int kLog = 75;

// Tells the two buttons that list a general's abilities from the stance icon. The ability list
// needs exactly one selected division and a general without a cooldown; the stance list needs
// neither.
bool IsMenuButton(int32_t nId) {
  return nId == BATTLE_SPRITE_DIV_ABILITIES || nId == BATTLE_SPRITE_ICON_ABILITIES;
}
}  // namespace

// ---- ability rules ----

int32_t CDDModeBattle3D::GetAbilityAtlas(int nFlag) {
  // Flags not named here, 0x80 among them, take the default atlas.
  switch (nFlag) {
    case 0x1:
    case 0x4:
    case 0x8:
    case 0x100:
    case 0x200:
    case 0x8000:
      return 6410;
    case 0x2:
      return 6409;
    case 0x10000:
      return 6411;
    default:
      return 6408;
  }
}

// Leadership 80 gives 80 * 5 + 50 = 450. Short reach makes that 292, the fraction being cut before
// the flag's factor applies, so a tripled ability reaches 876 and 0x10000 reaches 204.
int CDDModeBattle3D::GetAbilityRadius(int nLeadership, int nFlag, bool bShortReach) {
  int r = nLeadership * 5 + 50;
  if (bShortReach) r = static_cast<int>(r * 0.65);
  if (nFlag == 0x80 || nFlag == 0x100 || nFlag == 0x200) return 3 * r;
  if (nFlag == 0x10000) return static_cast<int>(r * 0.7);
  return r;
}

// Returns 0 when the division has no general or the general has no unit. Brask and Pemra use the
// short reach.
int CDDModeBattle3D::GetDivisionAbilityRadius(const CDivision& division, int nFlag) {
  const CPerson* g = division.m_pGeneral;
  if (!g || !division.GetGeneralUnit(false, false, false)) return 0;
  const EGameVariant v = GAME_GetVariant();
  return GetAbilityRadius(g->GetLeadership(true, false), nFlag, v == EGameVariant::Brask || v == EGameVariant::Pemra);
}

// A wider ring takes more billboards: radius 0 gives 10, 450 gives 19, and 1300 or more all 36.
// For a radius of 0 or more the result is at least 10, so callers can divide by it.
int CDDModeBattle3D::GetAbilityRingCount(int nRadius) {
  const int n = nRadius / 50;
  return n < kRingBillboards - kRingMinBillboards ? n + kRingMinBillboards : kRingBillboards;
}

// ---- the ability menu ----

CDivision* CDDModeBattle3D::FindFirstSelectedDivision(const CIntList* pSelection) const {
  // Only the first number of the selection is looked up. The result can be null, and callers must
  // test it.
  CArmy* pLocal = GetLocalArmy();
  if (!pLocal || !pSelection || pSelection->IsEmpty()) return nullptr;
  return pLocal->FindDivision(pSelection->GetFirst(), false);
}

// Appends the menu sprites of the abilities the general holds, in the order of the job index. The
// index also gives the sprite: index 1 is entry 22358. The vector is not cleared here, so callers
// pass an empty one.
void CDDModeBattle3D::CollectAbilityMenuEntries(const CDivision& division, std::vector<CDDSprite*>& entries) {
  const CPerson* g = division.m_pGeneral;
  if (!g || !m_pScene) return;
  const uint32_t dwHeld = g->GetSpecialAbilityFlags();
  for (int i = 1; i <= 31; ++i) {
    const int f = JobIndexToJobFlag(i);
    // The test for -1 must come before the cast: as an unsigned value -1 has all bits set and
    // would match whatever ability the general holds.
    if (f == -1 || !(static_cast<uint32_t>(f) & BATTLE_ABILITY_MASK & dwHeld)) continue;
    if (CDDSprite* p = m_pScene->GetSprite(BATTLE_SPRITE_ABILITY_ENTRY_BASE + i)) entries.push_back(p);
  }
}

// The stances do not depend on the general, so whichever of the three sprites exist are appended.
void CDDModeBattle3D::CollectSecondMenuEntries(std::vector<CDDSprite*>& entries) {
  if (!m_pScene) return;
  for (int32_t id = BATTLE_SPRITE_STANCE_ENTRY_FIRST; id <= BATTLE_SPRITE_STANCE_ENTRY_LAST; ++id)
    if (CDDSprite* p = m_pScene->GetSprite(id)) entries.push_back(p);
}

// One pass over the id range covers both the ability and the stance entries, so the two menus
// share the frame for the side they open on.
void CDDModeBattle3D::SetAbilityMenuImageSet(bool bPointsRight) {
  CDDImageSet* pSet = GetSubMenuImageSet(bPointsRight);
  if (!pSet || !m_pScene) return;
  for (int32_t id = BATTLE_SPRITE_ABILITY_ENTRY_FIRST; id <= BATTLE_SPRITE_MENU_ENTRY_LAST; ++id)
    if (CDDSprite* p = m_pScene->GetSprite(id)) p->m_pImageSet = pSet;
}

// Works out the place of the first entry before the small shift that OpenAbilityMenu adds. The
// off-screen point stands for a menu that cannot be placed.
CPoint2i CDDModeBattle3D::GetAbilityMenuPosition(const CDDSprite* pButton, const CIntList* pSelection) {
  const CPoint2i none(BATTLE_OFF_SCREEN, BATTLE_OFF_SCREEN);
  if (!pButton) return none;
  const int32_t nId = pButton->m_nID;
  // The ability list belongs to one general, so any other number of selected divisions gives no
  // place. The stance icon goes on with the first division.
  if (IsMenuButton(nId) && (!pSelection || pSelection->GetCount() != 1)) return none;
  CDivision* d = FindFirstSelectedDivision(pSelection);
  if (!d) return none;
  std::vector<CDDSprite*> entries;
  if (IsMenuButton(nId))
    CollectAbilityMenuEntries(*d, entries);
  else if (nId == BATTLE_SPRITE_ICON_STANCES)
    CollectSecondMenuEntries(entries);
  else
    return none;
  const int n = static_cast<int>(entries.size());
  CPoint2i P;
  // The panel button's menu opens to its left. An icon's menu opens to the right if more than 318
  // pixels remain: with the view ending at 1000, an icon at 600 puts it at 747, one at 700 at 546.
  if (nId == BATTLE_SPRITE_DIV_ABILITIES)
    P.m_nX = pButton->m_nX - 154;
  else
    P.m_nX = m_rcFieldView.m_nRight - pButton->m_nX > 318 ? pButton->m_nX + 147 : pButton->m_nX - 154;
  P.m_nY = pButton->m_nY;
  // If the entries do not fit below the button, the list moves up until its last entry is level
  // with it: five entries need 105 pixels and move up by 84.
  if (m_rcFieldView.m_nBottom - pButton->m_nY < kEntrySpacing * n) P.m_nY -= kEntrySpacing * (n - 1);
  return P;
}

// Hides the entries of both menus but leaves the icon row and the open flag as they are.
void CDDModeBattle3D::HideAbilityMenuEntries() {
  if (!m_pScene) return;
  for (int32_t id = BATTLE_SPRITE_ABILITY_ENTRY_FIRST; id <= BATTLE_SPRITE_MENU_ENTRY_LAST; ++id)
    if (CDDSprite* p = m_pScene->GetSprite(id)) p->SetVisible(false);
}

// Opens or closes the menu belonging to pButton. The open flag takes bShow before the later
// checks, so it records what was asked and not whether entries came up.
void CDDModeBattle3D::OpenAbilityMenu(bool bShow, CDDSprite* pButton, const CIntList* pSelection) {
  if (!IsSpecialIconVariant()) return;
  m_bAbilityMenuOpen = bShow;
  // Without a selection nothing can be listed. Only a close without a button hides the entries
  // here.
  if (!pSelection) {
    if (!bShow && !pButton) HideAbilityMenuEntries();
    return;
  }
  // Old entries are hidden before the checks that may return, so entries of another division or of
  // the other menu do not stay on the screen.
  HideAbilityMenuEntries();
  const int32_t nId = pButton ? pButton->m_nID : -1;
  if ((nId == BATTLE_SPRITE_ICON_ABILITIES && pSelection->GetCount() != 1) || pSelection->IsEmpty()) return;
  CDivision* d = FindFirstSelectedDivision(pSelection);
  const CPerson* g = d ? d->m_pGeneral : nullptr;
  if (!g) return;
  // During a cooldown the ability list stays closed, while the stance list can still open.
  if (g->m_nAbilityCooldown > 0 && IsMenuButton(nId)) return;
  if (!pButton) return;
  CPoint2i P = GetAbilityMenuPosition(pButton, pSelection);
  // The side is read before the shift below. It picks both the frame and the direction of the
  // shift, which moves the menu nearer to its button: 147 to the right becomes 135, or 123 in
  // Ulvo.
  const bool bPointsRight = P.m_nX > pButton->m_nX;
  SetAbilityMenuImageSet(bPointsRight);
  if (GAME_GetVariant() == EGameVariant::Ulvo)
    P.m_nX += bPointsRight ? -24 : 30;
  else
    P.m_nX += bPointsRight ? -12 : 12;
  std::vector<CDDSprite*> entries;
  // A button that opens neither list leaves the vector empty, so the call only closes what was
  // open.
  if (IsMenuButton(nId))
    CollectAbilityMenuEntries(*d, entries);
  else if (nId == BATTLE_SPRITE_ICON_STANCES)
    CollectSecondMenuEntries(entries);
  for (CDDSprite* p : entries) {
    p->SetPosition(P, false);
    p->SetVisible(bShow);
    P.m_nY += kEntrySpacing;
  }
  // Shown entries are taken back by Esc and by presses elsewhere.
  if (bShow && !entries.empty()) m_bSpecialOrderIconsShown = true;
}

// Takes down the icon row and the open menu together. bSkip leaves all of it standing. The shown
// flag is cleared even when there is no scene.
void CDDModeBattle3D::HideSpecialOrderIcons(bool bSkip, CPoint2i /*ptUnused*/, const CIntList* pSelection) {
  if (!IsSpecialIconVariant() || bSkip) return;
  m_bSpecialOrderIconsShown = false;
  if (!m_pScene) return;
  for (int32_t id = BATTLE_SPRITE_ABILITY_ICON_FIRST; id <= BATTLE_SPRITE_ABILITY_ICON_LAST; ++id)
    if (CDDSprite* p = m_pScene->GetSprite(id)) {
      p->SetVisible(false);
      // With bShow false this hides the menu entries and clears the open flag.
      OpenAbilityMenu(false, p, pSelection);
    }
}

// Column 0 is the resting cell, undoing the hover cell 1 and the pressed cell 2.
void CDDModeBattle3D::ResetSpecialIconStates() {
  if (!IsSpecialIconVariant() || !m_pScene) return;
  const auto reset = [&](int32_t first, int32_t last) {
    for (int32_t id = first; id <= last; ++id)
      if (CDDSprite* p = m_pScene->GetSprite(id)) p->SetColumn(0);
  };
  reset(BATTLE_SPRITE_ABILITY_ICON_FIRST, BATTLE_SPRITE_ABILITY_ICON_LAST);
  reset(BATTLE_SPRITE_ABILITY_ENTRY_FIRST, BATTLE_SPRITE_MENU_ENTRY_LAST);
}

// ---- the ring ----

void CDDModeBattle3D::HideAbilityRadius() { ShowAbilityRadius(false, 0, CPoint2i(0, 0), 100); }

// The point is in scene coordinates, but heights are looked up in battlefield ones, so the field's
// corner is taken off for the lookup only: with the field's left at 500, x 800 is looked up at 300
// and drawn at 800. The map's y becomes the scene's z. Placing a billboard also makes it visible.
void CDDModeBattle3D::PlaceRingBillboard(CBillboard& b, const CPoint2i& pt, int nAbove) {
  C3DScrollScene* pScene = GetScene3D();
  const CRect2i rc = pScene ? pScene->GetFieldRect() : CRect2i(0, 0, 0, 0);
  const double h = m_pBattlefield ? m_pBattlefield->GetAltitudeAt(CPoint2i(pt.m_nX - rc.m_nLeft, pt.m_nY - rc.m_nTop),
                                                                  true, false, nullptr, 1)
                                  : 0.0;
  b.m_vPosition = CVector3f(static_cast<float>(pt.m_nX), static_cast<float>(h) + static_cast<float>(nAbove),
                            static_cast<float>(pt.m_nY));
  b.m_bVisible = true;
}

// Starts a new ring at radius 0 and stores nRadius as the target; UpdateSpecialAbilitiesBillboards
// does the growing. The centre must be in scene coordinates.
void CDDModeBattle3D::ShowAbilityRadius(bool bShow, int nFlag, CPoint2i ptCentre, int nRadius) {
  if (!IsSpecialIconVariant()) return;
  // The last ring may have used more billboards than the new one starts with, so they are all
  // hidden first.
  for (CBillboard* b : m_listAbilityRadiusBillboards) b->m_bVisible = false;
  if (!bShow) return;
  m_nAbilityRadiusTarget = nRadius;
  m_nAbilityRadius = 0;
  m_ptAbilityRadiusCentre = ptCentre;
  const int nCount = GetAbilityRingCount(m_nAbilityRadius);
  m_nAbilityRadiusCount = nCount;
  const double dStep = 360.0 / nCount;
  C3DScrollScene* pScene = GetScene3D();
  CBillboardAtlas* pAtlas = pScene ? pScene->GetBillboardAtlas(GetAbilityAtlas(nFlag)) : nullptr;
  CPoint2i pt(ptCentre.m_nX - m_nAbilityRadius, ptCentre.m_nY);
  for (int i = 0; i < kRingBillboards; ++i) {
    CBillboard* b = pScene ? pScene->GetBillboard(BATTLE_BILLBOARD_ABILITY_RING + i) : nullptr;
    if (!b) continue;
    // Billboards beyond the first count get the atlas too, because the growing ring brings them in
    // later without setting it again.
    if (pAtlas) b->m_pAtlas = pAtlas;
    if (i < nCount) PlaceRingBillboard(*b, pt, kRingHeight);
    pt.RotateAround(ptCentre, dStep, false);
  }
}

// No flag is kept for the ring: it counts as shown while at least one of its billboards is
// visible.
bool CDDModeBattle3D::IsSpecialAbilitiesRadiusVisible() const {
  LogMessage(kLog, "CDDModeBattle3D::IsSpecialAbilitiesRadiusVisible:Entering\n");
  for (const CBillboard* b : m_listAbilityRadiusBillboards)
    if (b->m_bVisible) {
      LogMessage(kLog, "CDDModeBattle3D::IsSpecialAbilitiesRadiusVisible:About to return true\n");
      return true;
    }
  LogMessage(kLog, "CDDModeBattle3D::IsSpecialAbilitiesRadiusVisible:About to enter false\n");
  return false;
}

// The ring's frame step: it grows and turns the ring and centres it on the selected divisions'
// generals. It does not ask whether the ring is shown, and placing makes billboards visible, so
// calling it for a hidden ring can bring the ring back.
void CDDModeBattle3D::UpdateSpecialAbilitiesBillboards() {
  LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Entering\n");
  if (!IsSpecialIconVariant() || m_listAbilityRadiusBillboards.empty()) return;
  // The count comes from the radius before this step's growth, so it follows one call behind: the
  // first step still places 10 billboards, though at radius 100.
  m_nAbilityRadiusCount = GetAbilityRingCount(m_nAbilityRadius);
  // The minimum stops the last step at the target: 450 is reached by way of 100, 200, 300 and 400.
  if (m_nAbilityRadius < m_nAbilityRadiusTarget)
    m_nAbilityRadius = std::min(m_nAbilityRadius + kRingGrowth, m_nAbilityRadiusTarget);
  m_dAbilityRingAngle += kRingSpin;
  while (m_dAbilityRingAngle > 360.0) m_dAbilityRingAngle -= 360.0;

  LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Entering DivListInterator\n");
  CArmy* pLocal = GetLocalArmy();
  CPt2iList points;
  CDivision* pLast = nullptr;
  // Collects the positions of the generals' units. After the loop pLast is the division of the
  // last number in the selection, or null if that one was not found, and the routed test below
  // looks at it alone.
  for (int n : m_listSelectedDivs.m_lstValues) {
    LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Getting Div id:%d\n", n);
    pLast = pLocal ? pLocal->FindDivision(n, false) : nullptr;
    const CUnit* u = nullptr;
    if (pLast) {
      LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Div id:%d exists\n", n);
      u = pLast->GetGeneralUnit(false, false, false);
      if (u) points.AddTail(u->GetPosition(false));
    } else {
      LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Div id:%d does NOT exist\n", n);
    }
    if (!u) HideAbilityRadius();
  }
  LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Done with DivListInterator\n");
  // For a routed division the icons and the menu are taken down, and the step ends before the ring
  // is placed.
  if (pLast && IsDivisionRouted(*pLast)) {
    LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:pCurrDiv exists and is routed\n");
    CIntList routed;
    routed.AddTail(pLast->m_nDivID);
    const CSize2i screen = CDDModeBattle3D::GetLayoutSize();
    HideSpecialOrderIcons(false, CPoint2i(screen.m_nCX / 2, screen.m_nCY / 2), &routed);
    LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:pCurrDiv exists and is routed, return\n");
    return;
  }
  C3DScrollScene* pScene = GetScene3D();
  const CRect2i rc = pScene ? pScene->GetFieldRect() : CRect2i(0, 0, 0, 0);
  // The unit positions are battlefield ones, so the field's corner is added to reach scene
  // coordinates. For a single general the centroid is his own position.
  const CPoint2i c = points.IsEmpty() ? CPoint2i(0, 0) : points.GetCentroid();
  m_ptAbilityRadiusCentre = CPoint2i(c.m_nX + rc.m_nLeft, c.m_nY + rc.m_nTop);
  // Starts straight left of the centre at the present radius. The turn by the running angle makes
  // the whole ring spin, and the loop then goes round in equal steps.
  CPoint2i pt(m_ptAbilityRadiusCentre.m_nX - m_nAbilityRadius, m_ptAbilityRadiusCentre.m_nY);
  pt.RotateAround(m_ptAbilityRadiusCentre, m_dAbilityRingAngle, false);
  LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Entering Billboard For Loop\n");
  const double dStep = 360.0 / m_nAbilityRadiusCount;
  for (int n = 1; n <= m_nAbilityRadiusCount; ++n) {
    LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Loading billboard:%d\n", n);
    // The count comes from the radius and not from the list, so a shorter list must not be indexed
    // past its end.
    if (n > static_cast<int>(m_listAbilityRadiusBillboards.size())) continue;
    CBillboard* b = m_listAbilityRadiusBillboards[static_cast<size_t>(n - 1)];
    LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:billboard:%d exists\n", n);
    b->m_nColumn = 0;
    PlaceRingBillboard(*b, pt, 0);
    pt.RotateAround(m_ptAbilityRadiusCentre, dStep, false);
    LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:billboard:%d exists and done\n", n);
  }
  LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Leaving Billboard For Loop\n");
  LogMessage(kLog, "CDDModeBattle3D::UpdateSpecialAbilitiesBillboards:Leaving\n");
}

// ---- the pointer on the menu ----

void CDDModeBattle3D::HoverSpecialIcons(CDDSprite* pSprite) {
  // Lights the icon or entry under the pointer and shows the reach of abilities that have a ring.
  // Icons, stances and unrelated sprites hide it.
  if (!IsSpecialIconVariant()) return;
  const int32_t nId = pSprite ? pSprite->m_nID : -1;
  // The upper bound, 22357, is the base from which the entry ids count; the entries themselves
  // begin at 22358.
  if (nId >= BATTLE_SPRITE_ABILITY_ICON_FIRST && nId <= BATTLE_SPRITE_ABILITY_ENTRY_BASE) {
    if (pSprite->IsVisible()) {
      pSprite->SetColumn(1);
      if (CTextBlock* c = pSprite->GetCaption()) {
        c->m_nX = BATTLE_ICON_CAPTION_X;
        c->m_nY = BATTLE_ICON_CAPTION_Y;
      }
    }
    HideAbilityRadius();
    return;
  }
  if (nId >= BATTLE_SPRITE_ABILITY_ENTRY_FIRST && nId <= BATTLE_SPRITE_MENU_HOVER_LAST) {
    if (pSprite->IsVisible()) pSprite->SetColumn(1);
    // Stances have no reach, so no ring is shown for them.
    if (nId >= BATTLE_SPRITE_STANCE_ENTRY_FIRST) {
      HideAbilityRadius();
      return;
    }
    const int H = JobIndexToJobFlag(nId - BATTLE_SPRITE_ABILITY_ENTRY_BASE);
    // The first ability is aimed with the wind marker and has no ring. Its flag is still stored,
    // so moving to another entry counts as a change.
    if (nId == BATTLE_SPRITE_ABILITY_ENTRY_FIRST) {
      m_nShownAbilityFlag = H;
      HideAbilityRadius();
      return;
    }
    // The marker belongs to the first ability and goes away when another one is pointed at.
    if (m_bWindMarkerShown) ShowWindMarker(false);
    // ShowAbilityRadius starts again from radius 0, so it is called only when the ring is hidden
    // or belongs to another ability. Otherwise a pointer resting on the entry would keep the ring
    // from growing.
    if (!IsSpecialAbilitiesRadiusVisible() || m_nShownAbilityFlag != H) {
      CDivision* d = m_listSelectedDivs.GetCount() == 1 ? FindFirstSelectedDivision(&m_listSelectedDivs) : nullptr;
      if (const CUnit* u = d ? d->GetGeneralUnit(false, false, false) : nullptr) {
        // Centred where the frame step centres it, in scene coordinates: given the general's
        // battlefield position, the ring's first frame stood off by the field's corner.
        C3DScrollScene* pScene = GetScene3D();
        const CRect2i rc = pScene ? pScene->GetFieldRect() : CRect2i(0, 0, 0, 0);
        const CPoint2i pt = u->GetPosition(false);
        ShowAbilityRadius(true, H, CPoint2i(pt.m_nX + rc.m_nLeft, pt.m_nY + rc.m_nTop),
                          GetDivisionAbilityRadius(*d, H));
      }
    }
    m_nShownAbilityFlag = H;
    return;
  }
  // Pointing at a sprite outside the menus also lets the end button come up. A null sprite leaves
  // the button alone.
  if (pSprite && nId != BATTLE_SPRITE_END_BUTTON)
    if (auto* b = m_pScene ? dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(BATTLE_SPRITE_END_BUTTON)) : nullptr)
      b->SetPressed(false);
  HideAbilityRadius();
}

// ---- presses and releases on the menu ----

bool CDDModeBattle3D::IsAbilitySubMenuOpener(int32_t nId) {
  // Unlike IsMenuButton this includes the stance icon, as it also opens a list of entries.
  return nId == BATTLE_SPRITE_DIV_ABILITIES || nId == BATTLE_SPRITE_ICON_ABILITIES || nId == BATTLE_SPRITE_ICON_STANCES;
}

// Gives the order of icons 22346 to 22352, and -1 for ids that give no order, such as the
// formation icon 22353 or the two list openers.
int CDDModeBattle3D::GetSpecialIconOrderFlag(int32_t nId) {
  switch (nId) {
    case 22346: return DIV_ORDER_ATTACK;
    case 22347: return DIV_ORDER_CHARGE;
    case 22348: return DIV_ORDER_MOVE;
    case 22349: return DIV_ORDER_DEFENCE;
    case 22350: return DIV_ORDER_REGROUP;
    case 22351: return DIV_ORDER_STAND_GROUND;
    case 22352: return DIV_ORDER_RETREAT;
    default: return -1;
  }
}

// Shows the pressed look, which ReleaseSpecialIcon takes back. A press on a sprite outside the
// menus closes them.
void CDDModeBattle3D::PressSpecialIcons(CDDSprite* pSprite) {
  if (!IsSpecialIconVariant()) return;
  const int32_t nId = pSprite ? pSprite->m_nID : -1;
  if (nId >= BATTLE_SPRITE_ABILITY_ICON_FIRST && nId <= BATTLE_SPRITE_ABILITY_ENTRY_BASE) {
    pSprite->SetColumn(2);
    if (CTextBlock* c = pSprite->GetCaption()) {
      // The caption moves two pixels right and down with the pressed cell. The release and the
      // hover step both set it back to 20, 8.
      c->m_nX = BATTLE_ICON_CAPTION_X + 2;
      c->m_nY = BATTLE_ICON_CAPTION_Y + 2;
    }
  } else if (nId >= BATTLE_SPRITE_ABILITY_ENTRY_FIRST && nId <= BATTLE_SPRITE_MENU_HOVER_LAST) {
    // A rollover button shows its pressed cell and moves its label by its own shift.
    if (auto* b = dynamic_cast<CDDCmdBtn*>(pSprite)) b->SetPressed(true);
  } else if (pSprite) {
    // While an order waits for its target, the press may be the one that gives it, so the icons
    // stay.
    if (!m_DivOrderMenu.m_bWaitingForTarget) HideSpecialOrderIcons(false, m_ptMouse, &m_listSelectedDivs);
    HideAbilityRadius();
  }
}

// Undoes the pressed look and acts on the icon or entry. It returns true only for an ability given
// to a single division, other than the first one; all other paths return false.
bool CDDModeBattle3D::ReleaseSpecialIcon(CDDSprite& icon) {
  const int32_t nId = icon.m_nID;
  if (nId <= BATTLE_SPRITE_ABILITY_ENTRY_BASE) {
    icon.SetColumn(0);
    if (CTextBlock* c = icon.GetCaption()) {
      c->m_nX = BATTLE_ICON_CAPTION_X;
      c->m_nY = BATTLE_ICON_CAPTION_Y;
    }
    // The formation icon gives no order itself. It opens the formation list and then takes the
    // icon row down, which also clears the open flag that the call below sets.
    if (nId == 22353) {
      OpenAbilityMenu(true, &icon, &m_listSelectedDivs);
      m_DivOrderMenu.m_bFormationMenuOpen = true;
      ShowDivisionFormationList();
      HideSpecialOrderIcons(false, m_ptMouse, &m_listSelectedDivs);
      return false;
    }
    // The order icons act as the division panel's buttons do, the target following on a click.
    const int nFlag = GetSpecialIconOrderFlag(nId);
    PlayAckSound(GetDivOrderSound(nFlag));
    // Regroup and retreat need no target and are marked for dispatch on release. The other orders
    // wait for the click that names one.
    if (nFlag == DIV_ORDER_REGROUP || nFlag == DIV_ORDER_RETREAT) {
      m_DivOrderMenu.m_bWaitingForTarget = false;
      GAME_SetCursorStyle(CURSOR_STYLE_POINTER_2, false);
      m_DivOrderMenu.m_bDispatchOnRelease = true;
    } else {
      m_DivOrderMenu.m_bWaitingForTarget = true;
    }
    m_DivOrderMenu.m_bDraggingHeading = false;
    m_DivOrderMenu.m_nAction = nFlag;
    return false;
  }
  // A command button keeps its own pressed state, so it is released through that. A plain sprite
  // only needs its resting cell.
  if (auto* b = dynamic_cast<CDDCmdBtn*>(&icon))
    b->SetPressed(false);
  else
    icon.SetColumn(0);
  // Ids above 22375 are the stance entries and the ones after them. They only refresh the panels,
  // as does an ability entry when the selection is not exactly one division.
  if (nId > BATTLE_SPRITE_ABILITY_ENTRY_LAST + 1 || m_listSelectedDivs.GetCount() != 1) {
    RefreshOrderPanels();
    return false;
  }
  if (nId == BATTLE_SPRITE_ABILITY_ENTRY_FIRST) {
    // The wind is aimed first: its marker follows the pointer.
    ShowWindMarker(true);
    // False is returned so that the selection stays while the wind is being aimed.
    RefreshOrderPanels();
    return false;
  }
  // The division's ability operations have no effect in this build; giving one ends the
  // selection as it would.
  HideAbilityRadius();
  RefreshOrderPanels();
  return true;
}
