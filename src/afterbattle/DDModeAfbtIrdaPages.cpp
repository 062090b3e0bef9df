// The pages of the Irda after-battle screen: each side's generals tree with the fallen marked,
// the battalion panels with their unit icons and counts, the four numbers under each general and
// the campaign totals they add to, the portrait icons, the reward medals and the captured items.
#include <algorithm>
#include <cstdio>
#include <string>

#include "afterbattle/DDModeAfbtIrda.h"
#include "afterbattle/records/AfbtInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Per side (player, first ally, first enemy, second enemy).
constexpr int32_t kTreeSet[4] = {6, 31, 56, 81};
// The tables hold the ids that belong to slot 0 of each side; the builders add the division's slot
// to them, or 4 * division + battalion in the battalion tables.
constexpr int32_t kVerticalLine[4] = {25021, 25135, 25249, 25363};
constexpr int32_t kLineLeft[4] = {25047, 25161, 25275, 25389};
constexpr int32_t kLineRight[4] = {25073, 25187, 25301, 25415};
constexpr int32_t kTreeMark[4] = {8517, 8542, 8567, 8592};
constexpr int32_t kBattPortrait[4] = {114, 214, 314, 414};
// Each entry is 7 below the one in kBattPortrait (114 - 7 = 107). BuildBattalionPanels relies on
// that distance when it derives the icon base from the portrait's id, so the two tables must
// change together.
constexpr int32_t kBattSet[4] = {107, 207, 307, 407};
constexpr int32_t kBattMark[4] = {8618, 8718, 8818, 8918};
constexpr int32_t kIconBase[4] = {0, 596, 1192, 1788};
// The sides lie 301 apart because each battalion takes three ids: a hundred battalions need 300,
// so side 0 runs from 646 to 945 at most and side 1 starts at 947.
constexpr int32_t kCountText[4] = {646, 947, 1248, 1549};
// Statistics rows of the player's and the first enemy's pages: the four rows' first ids and the
// labels' ids.
constexpr int32_t kRowIDs[2][4] = {{135, 161, 187, 213}, {432, 458, 484, 510}};
constexpr int32_t kLabelIDs[2][4] = {{53, 54, 55, 56}, {350, 351, 352, 353}};
// Row order is shared by kRowIDs, kLabelIDs, kLabelTemplates, kLabelY and the values array in
// BuildRows; moving a row means moving it in all of them.
constexpr int32_t kLabelTemplates[4] = {2846, 3774, 3775, 3773};
// These heights match the numbers of the second row of generals: a portrait at y 225 puts its
// first number at 225 + 90 = 315, and the next ones 15 pixels lower each.
constexpr int32_t kLabelY[4] = {315, 330, 345, 360};
constexpr int32_t kNumberTemplate = 2678;

// The one-unit and ten-unit icon sets of a unit type; 0 for a type without pictures.
std::pair<int32_t, int32_t> UnitIconSets(int nType) {
  // The ten-unit set is the one-unit set plus 8. The order of the sets is that of the pictures
  // loaded in BuildUnitsPage, not that of the types, which is why type 6 comes before type 3 here.
  switch (nType) {
    case 0: return {508, 516};
    case 1: return {509, 517};
    case 2: return {510, 518};
    case 6: return {511, 519};
    case 3: return {512, 520};
    default: return {0, 0};
  }
}
// Used both for the number shown under a general and for the campaign total, so the two cannot
// drift apart.
int HeadsTaken(const CBattleResults& r) { return r.m_Reward.m_nGeneralsKilled + r.m_Reward.m_nCommandersKilled; }
}  // namespace

// nCount includes the first division. With 4 divisions the three lower ones start at 480 - 77 and
// stand at x 403, 480 and 557. With 3 the odd count shifts the row by 38, so the two lower ones
// stand at 441 and 518, on either side of the first.
CPoint2i CDDModeAfbtIrda::GetGeneralPanelPos(int nIndex, int nCount) const {
  if (nIndex == 0) return {480, 52};
  // The divisions after the first stand in a row 77 pixels apart, centred under the first.
  return {480 + (nCount % 2 ? 38 : 0) - ((nCount - 1) / 2) * 77 + (nIndex - 1) * 77, 225};
}

// Walks the slots with two counters: i, the slot, forms the ids, while n, the divisions found so
// far, gives the place on the screen. Empty slots therefore leave no gap in the row, yet a
// division's ids do not depend on which other slots are filled.
void CDDModeAfbtIrda::BuildTree(int side) {
  CAfbtInfo& info = *m_pAfbtInfo;
  CPoint2i first;
  int n = 0;
  const int nCount = info.GetSideDivisionCount(side);
  for (int i = 0; i < AFBT_DIVISIONS; ++i) {
    CBattleResultsDiv* pDiv = info.GetSideResults(side).m_apDivisions[i];
    if (!pDiv) continue;
    const CPoint2i pos = GetGeneralPanelPos(n, nCount);
    const int32_t nID = AFBT_FIRST_PORTRAIT + 25 * side + i;
    // A general missing from the side's list leaves his place empty.
    if (CPerson* pGeneral = info.GetSideGeneral(side, i)) {
      CDDImageSet* pSet =
          m_pStaticScene->NewImageSet(pGeneral->GetPortraitFileName(), kTreeSet[side] + i, 1, 1, nullptr, false);
      if (CDDSprite* p = m_pStaticScene->NewPortraitSprite(pSet, nID, pGeneral->GetShortDisplayName(), 30, pos.m_nX,
                                                           pos.m_nY, 200, CPoint2i(-1, -1), true)) {
        // The sprite carries the person's id, so the general can be found again from the portrait
        // alone.
        SetSpriteValue(nID, pGeneral->m_nID);
        m_aSideSprites[side].Add(p);
        m_listPortraits.Add(p);
        AddPortraitIcons(p, kTreeSet[side] + i, pGeneral, true, false);
      }
    }
    if (i == 0) {
      first = pos;
    } else {
      // The connecting lines start hidden, while the portraits and the marks of the fallen are
      // left as created. All of them go into the side's sprite list.
      if (CDDSprite* p = m_pStaticScene->NewSprite1(527, kVerticalLine[side] + i, pos.m_nX + 32, pos.m_nY - 22, -1)) {
        p->SetVisible(false);
        m_aSideSprites[side].Add(p);
      }
      // A horizontal line runs from a lower general towards the first one's column. In a row at
      // 403, 480 and 557 the left one gets a line to his right, the right one a line to his left,
      // and the middle one, straight under the first, only the vertical line.
      CDDSprite* pLine = nullptr;
      if (pos.m_nX < first.m_nX)
        pLine = m_pStaticScene->NewSprite1(529, kLineLeft[side] + i, pos.m_nX + 35, pos.m_nY - 22, -1);
      else if (pos.m_nX > first.m_nX)
        pLine = m_pStaticScene->NewSprite1(529, kLineRight[side] + i, pos.m_nX - 42, pos.m_nY - 22, -1);
      if (pLine) {
        pLine->SetVisible(false);
        m_aSideSprites[side].Add(pLine);
      }
    }
    if (pDiv->m_bCommanderKilled)
      if (CDDSprite* p = m_pStaticScene->NewSprite1(524, kTreeMark[side] + i, pos.m_nX - 5, pos.m_nY, 300)) {
        m_aSideSprites[side].Add(p);
        // The mark depends on the battle results alone, so it is placed and mapped even if no
        // portrait was made for this slot; a lookup of nID can then find no sprite.
        m_mapMarkToPortrait[kTreeMark[side] + i] = nID;
      }
    ++n;
  }
}

// Fills one sprite list and one text id list per general with hidden parts, so that a panel can be
// shown or hidden as a whole. The image sets must have been loaded before, as BuildUnitsPage does.
void CDDModeAfbtIrda::BuildBattalionPanels(int side) {
  CAfbtInfo& info = *m_pAfbtInfo;
  for (int i = 0; i < AFBT_DIVISIONS; ++i) {
    CBattleResultsDiv* pDiv = info.GetSideResults(side).m_apDivisions[i];
    if (!pDiv) continue;
    // Each general's icons start at a block of 80 numbers. The counter runs on through his
    // battalions and their three groups, so it must not be reset between rows.
    int32_t c = kIconBase[side] + 80 * i;
    CDDSpriteList& S = m_aaGeneralPanelSprites[side][i];
    std::list<int32_t>& T = m_aaGeneralPanelTexts[side][i];
    int m = 0;  // battalion rows shown
    for (int k = 0; k < 4; ++k) {
      const CBattleResults* pBatt = pDiv->m_apBattalions[k];
      if (!pBatt) continue;
      ++m;
      const int d = 4 * i + k;
      // Rows are placed by slot k, 94 pixels apart, so a missing battalion leaves its row empty; m
      // only counts the battalions that exist.
      const CPoint2i ptPortrait = k == 0 ? CPoint2i(232, 382) : CPoint2i(298, 382 + 94 * k);
      // A battalion without a commanding person shows its icons without a portrait.
      if (CPerson* pCommander = pBatt->m_pCommander) {
        CDDImageSet* pSet =
            m_pStaticScene->NewImageSet(pCommander->GetPortraitFileName(), kBattSet[side] + d, 1, 1, nullptr, false);
        if (CDDSprite* p = m_pStaticScene->NewPortraitSprite(pSet, kBattPortrait[side] + d,
                                                             pCommander->GetShortDisplayName(), 30, ptPortrait.m_nX,
                                                             ptPortrait.m_nY, 200, CPoint2i(-1, -1), true)) {
          SetSpriteValue(p->m_nID, pCommander->m_nID);
          S.Add(p);
          // Subtracting 7 turns the portrait's id back into its image set number, for example 114
          // into 107, which is the base from which the icons' ids are made.
          AddPortraitIcons(p, p->m_nID - 7, pCommander, false, false);
          // The portrait is hidden only after its icons exist: AddPortraitIcons copies the
          // portrait's visibility to them, so the other order would create them hidden.
          p->SetVisible(false);
        }
      }
      if (pBatt->m_bCommanderKilled)
        if (CDDSprite* p = m_pStaticScene->NewSprite1(524, kBattMark[side] + d, ptPortrait.m_nX - 5, ptPortrait.m_nY, 300)) {
          p->SetVisible(false);
          S.Add(p);
        }
      // Survivors, the lost (black crosses) and the killed (red crosses); a type without
      // pictures shows no icons.
      const int32_t y = 380 + 94 * k;
      int32_t x = 360;
      // Types that UnitIconSets does not know yield 0, which skips the icons below; the portrait,
      // the mark and the two count texts are still made.
      const auto [nOneSet, nTenSet] = UnitIconSets(pBatt->m_nTroopType);
      const struct {
        int nUnits;
        int32_t nCrossSet, nCrossBase;
      } groups[3] = {{pBatt->m_nRemaining, 0, 0}, {pBatt->m_nLost, 526, 17020}, {pBatt->m_nDead, 525, 9019}};
      for (const auto& g : groups) {
        // An empty group takes no room at all: the gap of 30 pixels is added only after a group
        // that was drawn.
        if (!nOneSet || g.nUnits <= 0) continue;
        auto icon = [&](int32_t nSet, int32_t iy) {
          // Icon and cross use the same counter value with different bases, so each cross has an
          // id that pairs with its icon. The cross is centred on the icon and lies above it, at
          // 300 against 200.
          CDDSprite* p = m_pStaticScene->NewSprite1(nSet, 516 + c, x, iy, 200);
          const int32_t w = p ? p->m_nWidth : 0;
          if (p) {
            p->SetVisible(false);
            S.Add(p);
            if (g.nCrossSet)
              if (CDDSprite* q = m_pStaticScene->NewSprite1(g.nCrossSet, g.nCrossBase + c, x + w / 2 - 5,
                                                            y + p->m_nHeight / 2 - 5, 300)) {
                q->SetVisible(false);
                S.Add(q);
              }
          }
          ++c;
          // Stepping 35 pixels less than the width makes neighbouring icons overlap, which keeps
          // large battalions within the row.
          x += w - 35;
        };
        // Counts are split into tens and ones: 23 lost units become two ten-unit icons, drawn 10
        // pixels higher, then a gap of 5 and three single icons, each with a cross.
        const int t = g.nUnits / 10;
        const int r = g.nUnits - 10 * t;
        for (int u = 0; u < t; ++u) icon(nTenSet, y - 10);
        if (t >= 1) x += 5;
        for (int u = 0; u < r; ++u) icon(nOneSet, y);
        x += 30;
      }
      const int32_t nText = kCountText[side] + 3 * d;
      auto countText = [&](int32_t id, int32_t nLabel, int nValue, int32_t tx) {
        // A missing label block or text counts as an empty label, so the number is shown in any
        // case.
        const CTextBlock* pLabel = DLG_GetTextBlock(nLabel);
        std::u16string label = pLabel && pLabel->GetText() ? std::u16string(pLabel->GetText()) : u"";
        char number[16];
        // The number is padded to seven places, so 42 becomes five blanks and two digits. It holds
        // only ASCII characters, which is why each one can be widened on its own.
        std::snprintf(number, sizeof number, "%7d", nValue);
        for (const char* q = number; *q; ++q) label.push_back(static_cast<char16_t>(*q));
        if (CTextBlock* b = NewTextFromTemplate(id, kNumberTemplate, CPoint2i(tx, y + 75), label.c_str())) {
          b->m_dwFlags |= RF_HIDDEN;
          // Only texts that were really created enter the list.
          T.push_back(id);
        }
      };
      countText(nText, 2675, pBatt->m_nDead, 380);
      countText(nText + 1, 2676, pBatt->m_nLost, 525);
    }
    // The lines that join the panel's battalion rows, as far down as it has rows.
    auto line = [&](int k) {
      // The line sprites exist once per side, not once per general, and are listed in each panel
      // that needs them. A panel must therefore be hidden before the next one is shown, or hiding
      // it would take the new panel's lines away.
      if (m_aaStatIcons[side][k]) S.Add(m_aaStatIcons[side][k]);
    };
    if (m >= 1) line(13);
    if (m >= 2) {
      for (int k : {0, 1, 2, 14}) line(k);
    }
    if (m >= 3) {
      for (int k : {3, 4, 5, 6, 7, 15}) line(k);
    }
    if (m >= 4) {
      for (int k : {8, 9, 10, 11, 12, 16}) line(k);
    }
  }
}

// The order matters: sets 524, 527 and 529 are needed by the trees, and the unit pictures and
// crosses by the battalion panels, so each group is loaded before the sprites that use it. The
// first ally and the second enemy are built only if they took part.
void CDDModeAfbtIrda::BuildUnitsPage() {
  m_pStaticScene->NewImageSet(FILE_GetFileName(132).c_str(), 524, 1, 1, nullptr, true);
  m_pStaticScene->NewImageSet(FILE_GetFileName(137).c_str(), 529, 1, 1, nullptr, true);
  m_pStaticScene->NewImageSet(FILE_GetFileName(135).c_str(), 527, 1, 1, nullptr, true);
  for (int side = 0; side < AFBT_SIDES; ++side)
    if ((side != 1 || m_bHasAlly) && (side != 3 || m_bHasSecondEnemy)) BuildTree(side);
  // Files 123 to 130 go to sets 508 to 515 in the same order.
  for (int32_t set = 508; set <= 515; ++set)
    m_pStaticScene->NewImageSet(FILE_GetFileName(123 + set - 508).c_str(), set, 1, 1, nullptr, true);
  // The order is bound to UnitIconSets: index 3 becomes set 519, which it gives to type 6, and
  // index 4 becomes set 520, for type 3.
  const char* const kTens[8] = {"LInfantry", "HInfantry", "Cavalry", "Archer_Cavalry",
                                "Archer",    "Chariot",   "Elephant", "Catapult"};
  for (int j = 0; j < 8; ++j) {
    const std::string path = std::string("images\\afbt\\units\\afbt_icon_unit_type_") + kTens[j] + "10.bmp";
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(path.c_str()).c_str(), 516 + j, 1, 1, nullptr, true);
  }
  m_pStaticScene->NewImageSet(FILE_GetFileName(133).c_str(), 526, 1, 1, nullptr, true);
  m_pStaticScene->NewImageSet(FILE_GetFileName(131).c_str(), 525, 1, 1, nullptr, true);
  for (int side = 0; side < AFBT_SIDES; ++side)
    if ((side != 1 || m_bHasAlly) && (side != 3 || m_bHasSecondEnemy)) BuildBattalionPanels(side);
}

// Besides the hidden texts this changes the campaign's totals, so it may run only once per side
// and battle; a second call would count the same killed and heads again. The trees must be built
// first, as the numbers are placed by the portraits.
void CDDModeAfbtIrda::BuildRows(int side) {
  CAfbtInfo& info = *m_pAfbtInfo;
  const int r = side == 0 ? 0 : 1;
  int32_t minX = 100000;
  bool bNoSecondRow = true;
  // A battle without campaign record (multiplayer) builds its rows and changes no total.
  CCampaignData* pCampaign = info.IsMultiplayer() ? nullptr : info.m_pCampaignData;
  for (int i = 0; i < AFBT_DIVISIONS; ++i) {
    const CBattleResultsDiv* pDiv = info.GetSideResults(side).m_apDivisions[i];
    if (!pDiv) continue;
    const CDDSprite* pPortrait = m_pScene->GetSprite(AFBT_FIRST_PORTRAIT + 25 * side + i);
    // A division whose portrait was not created gets its numbers at the place of the first
    // general.
    const CPoint2i corner = pPortrait ? pPortrait->GetPosition() : GetGeneralPanelPos(0, 1);
    const CPoint2i anchor = corner + (i == 0 ? CPoint2i(62, 90) : CPoint2i(10, 90));
    minX = std::min(minX, anchor.m_nX);
    if (i >= 1) bNoSecondRow = false;
    // In row order: merit, flags cut, generals and commanders killed by the division, and its own
    // killed and lost together. The campaign total further down takes the killed only.
    const int values[4] = {pDiv->m_nMerit, pDiv->m_Reward.m_nFlagsCut, HeadsTaken(*pDiv), pDiv->m_nDead + pDiv->m_nLost};
    for (int row = 0; row < 4; ++row)
      if (CTextBlock* b = NewNumberText(kRowIDs[r][row] + i, kNumberTemplate, anchor + CPoint2i(25, 15 * row), values[row]))
        b->m_dwFlags |= RF_HIDDEN;
    if (pCampaign) {
      pCampaign->m_aTotals[3] += HeadsTaken(*pDiv);
      pCampaign->m_aTotals[0] += pDiv->m_nDead;
    }
  }
  // With no division beyond slot 0 there is no lower row for the labels to stand beside. The
  // totals have already been added at this point.
  if (bNoSecondRow) return;
  // The labels stand 100 pixels left of the leftmost numbers but never left of 30. With a leftmost
  // portrait at 403 the numbers are anchored at 413 and the labels at 313.
  const int32_t x = minX < 130 ? 30 : minX - 100;
  for (int row = 0; row < 4; ++row)
    if (CTextBlock* b = NewTextFromTemplate(kLabelIDs[r][row], kLabelTemplates[row], CPoint2i(x, kLabelY[row]), nullptr))
      b->m_dwFlags |= RF_HIDDEN;
}

// Visits the same slots as BuildRows and so touches the ids it made. The result tells whether the
// page has labels, by the same test of a division beyond slot 0.
bool CDDModeAfbtIrda::ShowRows(int side, bool bShow) {
  const int r = side == 0 ? 0 : 1;
  bool bLabels = false;
  for (int i = 0; i < AFBT_DIVISIONS; ++i) {
    if (!m_pAfbtInfo->GetSideResults(side).m_apDivisions[i]) continue;
    for (int row = 0; row < 4; ++row) SetTextHidden(kRowIDs[r][row] + i, !bShow);
    if (i >= 1) bLabels = true;
  }
  if (bLabels)
    for (int row = 0; row < 4; ++row) SetTextHidden(kLabelIDs[r][row], !bShow);
  return bLabels;
}

// Each kind of icon has its own id range, 509 apart, from 25489 up to 29052. A base must therefore
// stay within a span of 509, or the icons of two portraits would share ids; the bases used here
// begin at 6 and at 407 for the last side's battalions.
void CDDModeAfbtIrda::AddPortraitIcons(CDDSprite* pPortrait, int32_t nBase, CPerson* pPerson, bool bUnitSkill,
                                       bool bCondition) {
  if (!pPortrait || !pPerson || !m_pStaticScene) return;
  auto icon = [&](int32_t nID, int32_t nSet, int32_t x, int32_t y, int32_t z) {
    // An icon that already exists is reused, so the method can be called again for the same
    // portrait to refresh rows, columns and visibility without making duplicates.
    CDDSprite* p = m_pStaticScene->GetSprite(nID);
    if (!p) p = m_pStaticScene->NewSprite1(pPortrait, nSet, nID, x, y, z);
    if (p) p->SetVisible(pPortrait->IsVisible());
    return p;
  };
  const int nLevel = pPerson->m_reward.m_nRewardLevel;
  // The picture has one row per level and stops at the fifth: level 1 uses row 0, and level 5 or
  // more uses row 4.
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && nLevel > 0)
    if (CDDSprite* p = icon(nBase + 26507, 532, 5, 53, 1)) p->SetRow(std::min(nLevel, 5) - 1);
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON)
    if (CDDSprite* p = icon(nBase + 25998, 533, 46, 3, 1)) p->SetColumn(GAME_GetJobIconIndex(pPerson->m_dwJobFlag));
  if (!m_pAfbtInfo->IsMultiplayer()) {
    CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
    if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON) && pCampaign) {
      CNation* pNation = pCampaign->m_nationList.GetNationByID(pPerson->m_nNationID);
      // At most one family icon is chosen, since they share the same corner. The ruler comes
      // first, then his spouse, his child and, for the remaining members of the family, a general
      // one. The family is only looked up for persons who are not rulers.
      if (pPerson->m_dwJobFlag & PERSON_JOB_RULER) {
        icon(nBase + 27525, 535, 2, 2, 1);
      } else if (pNation) {
        CPersonList family;
        pNation->GetRulersFamily(family);
        const int32_t nRuler = pNation->GetRulerID(false);
        const CPerson* pRuler = pCampaign->m_personList.FindById(nRuler);
        if (family.Contains(pPerson)) {
          if (pRuler && pRuler->m_nSpouseID == pPerson->m_nID) icon(nBase + 28034, 536, 2, 2, 1);
          else if (pRuler && pPerson->IsChildOf(nRuler)) icon(nBase + 28543, 537, 2, 2, 1);
          else icon(nBase + 29052, 538, 2, 2, 1);
        }
      }
    }
    if (bCondition)
      if (CDDSprite* p = icon(nBase + 27016, 534, 0, 6, -2)) GAME_SetPersonConditionFrames(pPerson, p);
  }
  if (bUnitSkill && pPerson->HasOwnTroops()) {
    const CPoint2i o = GetPanelOrigin();
    if (CDDSprite* p = icon(nBase + 25489, 531, o.m_nX, o.m_nY, 1)) {
      const CPoint2i cell =
          GAME_GetAbilityIconCell(pPerson->m_nTroopType, pPerson->GetUnitSkill(pPerson->m_nTroopType, false));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
      // Overrides the visibility copied from the portrait, so the skill icon itself is on whatever
      // the portrait's state.
      p->SetVisible(true);
    }
  }
}

void CDDModeAfbtIrda::CreateRewardMedals(const CPoint2i& ptOrigin) {
  int32_t x = ptOrigin.m_nX;
  for (int n = 0; n < m_nRewardMedals; ++n) {
    // The id follows the medal's number, so a button that could not be created leaves its id
    // unused but no gap in the row.
    CDDCmdBtn* p = m_pStaticScene->NewCmb3(FILE_GetFileName(138).c_str(), 530, AFBT_FIRST_MEDAL + n, x, ptOrigin.m_nY + 40, 301,
                                           true);
    if (!p) continue;
    p->SetPressed(false);
    m_listMedalSprites.Add(p);
    x += p->m_nWidth + 5;
  }
}

void CDDModeAfbtIrda::CreateRewardItemButtons() {
  if (CTextBlock* b = NewTextFromTemplate(1850, 3756, CPoint2i(40, 130), nullptr)) b->m_dwFlags |= RF_HIDDEN;
  int32_t x = 40, y = 150;
  int n = 0;
  for (CSpecialItem* pItem : m_listCapturedItems) {
    std::string path = pItem->GetImageFileName();
    // Cuts the four characters of the extension to reach the small picture, so a name such as
    // Sword.bmp becomes SwordMini.bmp. Shorter names are left whole.
    if (path.size() >= 4) path.resize(path.size() - 4);
    path += "Mini.bmp";
    CDDCmdBtn* p = m_pStaticScene->NewCmb3(path.c_str(), 539, AFBT_FIRST_ITEM + n, x, y, 301, true);
    if (p) {
      p->SetPressed(false);
      SetSpriteValue(p->m_nID, pItem->m_nID);
      m_listItemSprites.Add(p);
      x += p->m_nWidth + 5;
      if (n % 3 == 0 && n != 0) {
        x = 40;
        y += p->m_nHeight + 5;
      }
    }
    // Counts items without a button too, so a button's id minus AFBT_FIRST_ITEM is the item's
    // place in m_listCapturedItems.
    ++n;
  }
}

CCastle* CDDModeAfbtIrda::FindScatterCastle() {
  CAfbtInfo& info = *m_pAfbtInfo;
  CCampaignData* pCampaign = info.m_pCampaignData;
  CPerson* pLord = info.m_playerPersons.FindById(info.m_nPlayerLordID);
  // With no result here, Scatter leaves each item without an owner.
  if (!pCampaign || !pLord) return nullptr;
  if (CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByPersonID(pLord->m_nID)) {
    CPoint2i cell;
    pArmy->GetLocation(cell, false);
    if (CCastle* p = pCampaign->m_influenceMap.GetCityAt(cell)) return p;
  }
  // Without a world army (or a city over it) the items are left in the capital of his nation.
  CNation* pNation = pCampaign->m_nationList.GetNationByID(pLord->m_nNationID);
  return pNation ? pNation->GetCapital() : nullptr;
}

// Decides for each item by a draw whether it is lost, with no owner and no nation, or placed in
// the castle. The castle is looked up once, so the items that are kept all end up in the same one.
void CDDModeAfbtIrda::Scatter(std::list<CSpecialItem*>& items) {
  CCastle* pCastle = FindScatterCastle();
  for (CSpecialItem* pItem : items) {
    if (!pItem) continue;
    // The draw stands first in the condition, so one random number is used per item even if there
    // is no castle.
    if (RandomInt(0, 1, 0, __FILE__, __LINE__) == 0 || !pCastle) {
      pItem->m_nOwnerID = -1;
      pItem->m_nNationID = -1;
    } else {
      pItem->PlaceInCastle(pCastle->m_nID);
    }
  }
}

// Settles the items in one of three ways. A win with the flag set draws the player's reward from
// the enemy's items and scatters his own side's. Otherwise both sides' items are pooled, and they
// lose owner and nation after a mission or are scattered after other battles.
void CDDModeAfbtIrda::ChooseRewardItems() {
  CAfbtInfo& info = *m_pAfbtInfo;
  if (info.IsMultiplayer() || !info.m_pCampaignData) return;
  m_listCapturedItems.clear();
  CPerson* pLord = info.m_playerPersons.FindById(info.m_nPlayerLordID);
  CSpecialItemList E;
  GetEnemyNationItems(E);
  if (info.m_bPlayerWon && info.m_playerResults.m_bFlag) {
    DrawRewardItems(E);
    // Without a lord, or with a lord of no nation, the drawn items stay in the captured list but
    // are given to nobody here.
    if (pLord && pLord->m_nNationID != -1)
      for (CSpecialItem* pItem : m_listCapturedItems) pItem->GiveToNation(pLord->m_nNationID);
    // The list is used again for the player's side, so it is emptied first; otherwise the enemy's
    // items would be scattered along with his.
    E.m_lstItems.clear();
    GetOwnNationItems(E);
    Scatter(E.m_lstItems);
  } else {
    CSpecialItemList own;
    GetOwnNationItems(own);
    // Splicing moves the entries instead of copying them, so own is empty afterwards and each
    // entry is in one list only.
    E.m_lstItems.splice(E.m_lstItems.end(), own.m_lstItems);
    if (info.m_nBattleKind == AFBT_BATTLE_MISSION) {
      for (CSpecialItem* pItem : E.m_lstItems) {
        pItem->m_nOwnerID = -1;
        pItem->m_nNationID = -1;
      }
    } else {
      Scatter(E.m_lstItems);
    }
  }
  // The lists only refer to the campaign's items.
  E.m_lstItems.clear();
}
