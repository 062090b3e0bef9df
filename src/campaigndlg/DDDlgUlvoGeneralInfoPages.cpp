// The pages of the general information dialog: the statistics panel, biography, rank, special
// abilities (Pemra), generals killed, division type, level up and special items.
#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "campaigndlg/GeneralInfoLayout.h"
#include "campaigndlg/SpecialItemPictures.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "foundation/io/Log.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/GameFlags.h"
#include "platform/FileSystem.h"
#include "shell/TextKeys.h"

using namespace geninfo;

// Builds and fills the statistics panel and the category pages of the dialog. The Init methods
// create sprites and text blocks under known ids, and the Show methods find them again by id to
// switch a page on or off. Scrolling pages refill the shared m_ScrollList when they are shown.
// Troops, skill points and items are changed directly on the person, castle and item, and the
// Update methods then rewrite texts and bars. InitDivisionType must run before InitLevelUp, which
// reuses its plus and minus images. This table sets the panel order, which is not the type number:
// position 2 holds type 4.
const std::array<SGeneralInfoUnitType, 5> kGeneralInfoUnitTypes = {{
    {0, "images\\cmn\\general_info_popup_unitTypeSpear_panel.bmp",
     "images\\cmn\\general_info_popup_icons_spear.bmp",
     "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_LIGHT_INF",
     "LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_LINF"},
    {1, "images\\cmn\\general_info_popup_unitTypeSword_panel.bmp",
     "images\\cmn\\general_info_popup_icons_sword.bmp",
     "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_HEAVY_INF",
     "LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_HINF"},
    {4, "images\\cmn\\general_info_popup_unitTypeArcher_panel.bmp",
     "images\\cmn\\general_info_popup_icons_archer.bmp",
     "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_ARCHERS",
     "LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_ARCHER"},
    {2, "images\\cmn\\general_info_popup_unitTypeCavalry_panel.bmp",
     "images\\cmn\\general_info_popup_icons_cavalry.bmp",
     "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_CAVALRY",
     "LOCALTEXT_Ulvo_GENERAL_INFO_DIV_TYPE_DESCRIPTION_CAVALRY"},
    {3, "images\\cmn\\general_info_popup_unitTypeRifle_panel.bmp",
     "images\\cmn\\general_info_popup_icons_rifle.bmp",
     "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_LABEL_AVAILABLE_RIFLE",
     "LOCALTEXT_Brask_GENERAL_INFO_DIV_TYPE_DESCRIPTION_RIFLE"},
}};

namespace {

// The position in this table is the row of the statistics panel: entry i gets text id 16 + i and
// stands beside frame sprite 5 + i. InitStatistics decides by the same position whether a row has
// a number, an item bonus or a pair of bars, so reordering it means changing those ranges too.
const char* const kStatLabelKeys[11] = {
    "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_LEVEL",
    "LOCALTEXT_Pemra_GENERAL_INFO_STATS_LABEL_BRAVERY_POINTS",
    "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_COMBAT_SKILL",
    "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_INTELLIGENCE",
    "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_LEADERSHIP",
    "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_LABEL_BATTLES_FOUGHT",
    "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_LINF",
    "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_HINF",
    "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_ARCHER",
    "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_CAVALRY",
    "LOCALTEXT_Brask_GENERAL_INFO_STATS_LABEL_BATTLES_RIFLE"};
// The bars' unit types (light infantry, heavy infantry, archer, cavalry, rifleman) and the
// matching places of the item bonuses.
constexpr int32_t kBarUnitTypes[5] = {0, 1, 4, 2, 3};
// Used only for a row whose frame sprite is missing; otherwise the frame's own position sets the
// height of the row.
constexpr int32_t kStatRowHeight = 23;

// One special ability: the bit that marks it in the person's ability flags, and the picture and
// text tags that present it.
struct SAbility {
  uint32_t dwBit;
  const char* pszFile;
  const char* pszName;
  const char* pszDescription;
};
// The position, not the bit, ties an entry to its ids: entry i has sprite 47 + i, image set 50016
// + i and description text 76 + i. It is also the order in which abilities enter the scroll list.
// The loops run over exactly ten entries.
const SAbility kAbilities[10] = {
    {0x1, "images\\cmn\\general_info_popup_specialskill_wind.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_WIND", "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_WIND"},
    {0x2, "images\\cmn\\general_info_popup_specialskill_fire.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_FIRE", "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_FIRE"},
    {0x8000, "images\\cmn\\general_info_popup_specialskill_trap.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_TRAP", "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_TRAP"},
    {0x10, "images\\cmn\\general_info_popup_specialskill_morale.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_MORALE",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_MORALE"},
    {0x20, "images\\cmn\\general_info_popup_specialskill_fear.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_FEAR", "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_FEAR"},
    {0x40, "images\\cmn\\general_info_popup_specialskill_god_of_war.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_GOD_OF_WAR",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_GOD_OF_WAR"},
    {0x80, "images\\cmn\\general_info_popup_specialskill_false_command.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_FALSE_COMMAND",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_FALSE_COMMAND"},
    {0x100, "images\\cmn\\general_info_popup_specialskill_lure.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_LURE", "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_LURE"},
    {0x200, "images\\cmn\\general_info_popup_specialskill_paralyze.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_PARALYZE",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_PARALYZE"},
    {0x10000, "images\\cmn\\general_info_popup_specialskill_morale.bmp",
     "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_NAME_HEAL", "LOCALTEXT_Ulvo_SPECIAL_ABILITIES_DESCRIPTION_HEAL"},
};

// Item classes and their slots.
constexpr int32_t kClassWeapon = 17;
constexpr int32_t kClassHorse = 15;
constexpr int32_t kClassBook = 14;
struct SSlotRange {
  int32_t nFirst;  // first slot content sprite, -1 none
  int32_t nCapacity;
};
// Maps an item class to its run of slot content sprites: weapons 571 and 572, horse 573, books 574
// and 575. The runs must agree with the order of the slot frames in InitSpecialItems. Another
// class shares the book slots in Brask and has no slot elsewhere.
SSlotRange SlotsOfClass(int32_t nClass) {
  switch (nClass) {
    case kClassWeapon: return {GENINFO_SPR_SLOT, 2};
    case kClassHorse: return {GENINFO_SPR_SLOT + 2, 1};
    case kClassBook: return {GENINFO_SPR_SLOT + 3, 2};
    default:
      return GAME_GetVariant() == EGameVariant::Brask ? SSlotRange{GENINFO_SPR_SLOT + 3, 2}
                                                      : SSlotRange{-1, 0};
  }
}

// The person's biography key: the person record keeps no description key of its own, so every
// person reads as the fictional person.
const char* BiographyKeyOf(const CPerson&) { return "LOCALTEXT_Irda_PERSON_FICTIONAL_DESC"; }

}  // namespace

// Packs person position, entry position and part into one number, so that different triples never
// collide. Person 1, entry 3, part 2 gives 2000000 + (1 x 2000 + 3) x 4 + 2 = 2008014, and the
// highest possible id is 2399999. The callers pass the position in the person's list of heads as
// nEntry, so the same general listed twice still gets two rows.
int32_t CDDDlgUlvoGeneralInfo::KilledEntryID(int32_t nPersonIndex, int32_t nEntry, int32_t nPart) {
  // Each bound keeps a value from spilling into the next one's digits: an entry of 2000 would
  // otherwise get the id of entry 0 of the following person.
  if (nPersonIndex < 0 || nPersonIndex >= GENINFO_KILLED_MAX_PERSONS || nEntry < 0 ||
      nEntry >= GENINFO_KILLED_MAX_ID || nPart < 0 || nPart >= GENINFO_KILLED_STRIDE)
    return -1;
  return GENINFO_KILLED_BASE +
         (nPersonIndex * GENINFO_KILLED_MAX_ID + nEntry) * GENINFO_KILLED_STRIDE + nPart;
}

// Scales 0..100 to the twenty rows of the bar picture, one row for each 5 points. A value of 50
// gives 10 - 1 = row 9 and 100 gives row 19. Values below 10 end on row 0, and 130, possible with
// item bonuses, is held at 19. The product is formed in 64 bits so it cannot overflow.
int32_t CDDDlgUlvoGeneralInfo::SkillBarRow(int32_t nValue) {
  return std::clamp(static_cast<int32_t>(static_cast<int64_t>(nValue) * 20 / 100) - 1, 0, 19);
}

// ---- statistics ----

void CDDDlgUlvoGeneralInfo::InitStatistics() {
  // Both bar pictures are sheets of 20 rows, which is the range that SkillBarRow returns.
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_bar_yellow.bmp").c_str(),
              GENINFO_SET_YELLOW_BAR, 20, 1, true);
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_bar_red.bmp").c_str(),
              GENINFO_SET_RED_BAR, 20, 1, true);
  // Rows 0..5 get a number, rows 1..4 also an item bonus, and rows 6..10 a pair of bars instead of
  // a number.
  for (int32_t i = 0; i < 11; ++i) {
    const CDDSprite* pFrame = GetSprite(GENINFO_SPR_STAT_FRAME + i);
    // Sprites keep screen positions while the New methods take positions relative to the dialog,
    // so the dialog's top is subtracted. The frame sprites must already exist for this to find
    // them.
    const int32_t y = pFrame ? pFrame->m_nY - m_rect.m_nTop + 3 : kStatLabel.m_nY + kStatRowHeight * i;
    if (CTextBlock* p = NewTextBlockLike(GENINFO_TXT_STAT_LABEL + i,
                                         DLG_GetTextBlockByTag(kStatLabelKeys[i]),
                                         CPoint2i(kStatLabel.m_nX, y)))
      p->m_nZ = 20;
    if (i < 6)
      if (CTextBlock* p = NewTextBlock(GENINFO_TXT_STAT_VALUE + i, 0, u"", CPoint2i(kStatValueX, y)))
        p->m_nZ = 20;
    // Bonus text 36 + i - 1 sits on row i, so bonus 0 belongs to row 1 and bonus 1 to combat skill
    // on row 2. UpdateStatistics fills m_anItemBonus with the same shift.
    if (i >= 1 && i <= 4)
      if (CTextBlock* p = NewTextBlock(GENINFO_TXT_ITEM_BONUS + i - 1, 0, u"", CPoint2i(kStatBonusX, y)))
        p->m_nZ = 20;
    if (i >= 6) {
      // Both bars stand on the same spot. The yellow one will show the person's own skill, and the
      // red one, with the lower z, the skill with item bonuses.
      NewSprite2(GetImageSet(GENINFO_SET_YELLOW_BAR), GENINFO_SPR_YELLOW_BAR + i - 6, kBarX, y, 9);
      NewSprite2(GetImageSet(GENINFO_SET_RED_BAR), GENINFO_SPR_RED_BAR + i - 6, kBarX, y, 8);
    }
  }
}

// Reads the person's own values, adds up the bonuses of the carried items and writes both to the
// panel. It has a second effect: the three skills read here become the floors below which the
// Spend methods cannot go. A call after points were spent therefore fixes that spending.
void CDDDlgUlvoGeneralInfo::UpdateStatistics(CPerson* pPerson) {
  if (!pPerson) return;
  // The argument false leaves the item bonuses out of the value, since they are shown separately
  // from the items' own sums.
  m_nMinCombatSkill = pPerson->GetCombatSkill(false);
  m_nMinIntelligence = pPerson->GetIntelligence(false);
  m_nMinLeadership = pPerson->GetLeadership(false, false);
  // The bonuses are summed from zero at each call, so an item that was taken off leaves nothing
  // behind.
  m_anItemBonus.fill(0);
  CSpecialItemList items;
  pPerson->GetSpecialItems(items);
  for (const CSpecialItem* pItem : items.m_lstItems) {
    m_anItemBonus[1] += pItem->GetCombatSkillBonus();
    m_anItemBonus[2] += pItem->GetIntelligenceBonus();
    m_anItemBonus[3] += pItem->GetLeadershipBonus();
    // Places 4..8 follow kBarUnitTypes, that is types 0, 1, 4, 2, 3. That is why the bonus for
    // type 4 comes before those for 2 and 3; the bar loop below reads them by position.
    m_anItemBonus[4] += pItem->GetUnitSkillBonus0();
    m_anItemBonus[5] += pItem->GetUnitSkillBonus1();
    m_anItemBonus[6] += pItem->GetUnitSkillBonus4();
    m_anItemBonus[7] += pItem->GetUnitSkillBonus2();
    m_anItemBonus[8] += pItem->GetUnitSkillBonus3();
  }
  SetNumber(GENINFO_TXT_STAT_VALUE + 0, "%d", pPerson->GetLevel());
  SetNumber(GENINFO_TXT_STAT_VALUE + 1, "%d", pPerson->m_reward.GetMeritValue(true));
  SetNumber(GENINFO_TXT_STAT_VALUE + 2, "%d", m_nMinCombatSkill);
  SetNumber(GENINFO_TXT_STAT_VALUE + 3, "%d", m_nMinIntelligence);
  SetNumber(GENINFO_TXT_STAT_VALUE + 4, "%d", m_nMinLeadership);
  SetNumber(GENINFO_TXT_STAT_VALUE + 5, "%d",
            pPerson->m_reward.m_nBattlesWon + pPerson->m_reward.m_nBattlesLost);
  // A bonus of zero hides its text rather than showing "+ 0". Place 0 receives no item bonus
  // above, so the text of row 1 stays hidden.
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t nBonus = m_anItemBonus[static_cast<size_t>(i)];
    if (nBonus != 0) SetNumber(GENINFO_TXT_ITEM_BONUS + i, "+ %d", nBonus);
    ShowText(GENINFO_TXT_ITEM_BONUS + i, nBonus != 0);
  }
  for (int32_t i = 0; i < 5; ++i) {
    const int32_t nSkill = pPerson->GetUnitSkill(kBarUnitTypes[i], false);
    if (CDDSprite* p = GetSprite(GENINFO_SPR_YELLOW_BAR + i)) {
      p->SetRow(SkillBarRow(nSkill));
      p->SetVisible(true);
    }
    if (CDDSprite* p = GetSprite(GENINFO_SPR_RED_BAR + i)) {
      // With a skill of 50 and item bonuses of 20, the yellow bar stands on row 9 and the red one
      // on row 70 x 20 / 100 - 1 = 13.
      p->SetRow(SkillBarRow(nSkill + m_anItemBonus[static_cast<size_t>(4 + i)]));
      p->SetVisible(true);
    }
  }
}

// Biography, rank title, heads and flags cut of the person shown.
void CDDDlgUlvoGeneralInfo::RefreshPersonTexts(CPerson* pPerson) {
  // The person must not be null here, unlike in the Update methods. A missing text leaves the
  // biography as it was.
  if (const CTextBlock* p = DLG_GetTextBlockByTag(BiographyKeyOf(*pPerson)))
    SetText(GENINFO_TXT_BIOGRAPHY, p->GetText());
  // Only titles 0..28 are looked up as palace ranks; any other number shows the general text for
  // none.
  const CTextBlock* pRank = pPerson->m_nTitle >= 0 && pPerson->m_nTitle < 29
                                ? GAME_GetPalaceRankTitle(pPerson->m_nTitle)
                                : DLG_GetTextBlockByTag("LOCALTEXT_STD_NONE");
  SetText(GENINFO_TXT_RANK, pRank && pRank->HasText() ? pRank->GetText() : u"");
  SetNumber(GENINFO_TXT_HEADS_CUT, "%5d", pPerson->m_listHeadsTaken.GetCount());
  SetNumber(GENINFO_TXT_FLAGS_CUT, "%5d", pPerson->m_reward.m_nFlagsCut);
}

// ---- biography and rank ----

void CDDDlgUlvoGeneralInfo::ShowBiographyPage(bool bOn) {
  // The scroll list is shared by the pages, so only the page being shown empties it. A page being
  // hidden must not, or it could wipe the list of the page that replaces it.
  if (bOn) m_ScrollList.m_lstSprites.clear();
  // The text block is made at the first call, whether the page is being shown or hidden, so
  // m_pPerson must be set by then. Later persons get their text through RefreshPersonTexts.
  if (!GetTextBlock(GENINFO_TXT_BIOGRAPHY)) {
    // The size is set on a copy, because the block found by its tag is constant and may not be
    // changed.
    CTextBlock block;
    if (const CTextBlock* p = DLG_GetTextBlockByTag(BiographyKeyOf(*m_pPerson))) block.CopyFrom(*p);
    block.m_nWidth = 361;
    block.m_nHeight = 233;
    if (CTextBlock* p = NewTextBlockLike(GENINFO_TXT_BIOGRAPHY, &block, kBiography)) {
      p->m_nZ = 20;
      p->m_dwFlags |= RF_HIDDEN;
    }
  }
  ShowText(GENINFO_TXT_BIOGRAPHY, bOn);
  // Nothing on this page goes into the scroll list, so both scroll arrows are dimmed to half.
  if (bOn)
    for (int32_t id : {GENINFO_SPR_SCROLL_UP, GENINFO_SPR_SCROLL_DOWN}) Dim(GetSprite(id), 0.5f);
}

void CDDDlgUlvoGeneralInfo::ShowRankPage(bool bOn) {
  // In Pemra the fourth page shows the special abilities in the rank's place.
  if (GAME_GetVariant() == EGameVariant::Pemra) {
    ShowAbilitiesPage(bOn);
    return;
  }
  // The rank is a single text, so the list is left empty.
  if (bOn) m_ScrollList.m_lstSprites.clear();
  ShowText(GENINFO_TXT_RANK, bOn);
}

// Creates all ten abilities hidden and on the same spot. ShowAbilitiesPage later picks those the
// person has and passes them to the scroll list for placing.
void CDDDlgUlvoGeneralInfo::InitAbilities() {
  for (int32_t i = 0; i < 10; ++i) {
    const SAbility& a = kAbilities[i];
    CDDImageSet* pSet =
        NewImageSet(VariantFile(a.pszFile).c_str(), GENINFO_SET_ABILITY + i, 1, 3, true);
    if (CDDSprite* p = NewSprite2(pSet, GENINFO_SPR_ABILITY + i, kListOrigin.m_nX, kListOrigin.m_nY, 7)) {
      p->SetVisible(false);
      // The tooltip position is given in screen coordinates, hence the added dialog corner, while
      // the sprite itself was created relative to the dialog.
      SetSpriteTooltip(p, DLG_GetTextBlockByTag(a.pszName), m_rect.m_nLeft + kListOrigin.m_nX,
                       m_rect.m_nTop + kDescriptionLine.m_nY);
    }
    // The descriptions take text ids 76..85, between the fixed ids 64 and 90.
    if (CTextBlock* p = NewTextBlockLike(76 + i, DLG_GetTextBlockByTag(a.pszDescription),
                                         kDescriptionLine))
      p->m_dwFlags |= RF_HIDDEN;
  }
  if (CTextBlock* p = NewTextBlockLike(GENINFO_TXT_NO_ABILITIES,
                                       DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_GENERAL_INFO_SPECIAL_ABILITIES_NONE"),
                                       kRank))
    p->m_dwFlags |= RF_HIDDEN;
}

// Hides every ability first, then handles only those whose bit is set, so nothing of the previous
// person stays on the page. Flags of 0x8010, for example, pick entries 2 and 3 of the table.
void CDDDlgUlvoGeneralInfo::ShowAbilitiesPage(bool bOn) {
  for (int32_t i = 0; i < 10; ++i)
    if (CDDSprite* p = GetSprite(GENINFO_SPR_ABILITY + i)) p->SetVisible(false);
  if (bOn) m_ScrollList.m_lstSprites.clear();
  // Without a person the flags are 0, which leads to the text for no abilities.
  const uint32_t dwFlags = m_pPerson ? m_pPerson->GetSpecialAbilityFlags() : 0;
  bool bAny = false;
  for (const SAbility& a : kAbilities) bAny = bAny || (dwFlags & a.dwBit) != 0;
  // With no ability at all, the text takes the place of the list, which was just emptied if the
  // page is being shown.
  if (!bAny) {
    ShowText(GENINFO_TXT_NO_ABILITIES, bOn);
    return;
  }
  ShowText(GENINFO_TXT_NO_ABILITIES, false);
  for (int32_t i = 0; i < 10; ++i)
    if ((dwFlags & kAbilities[i].dwBit) != 0)
      if (CDDSprite* p = GetSprite(GENINFO_SPR_ABILITY + i)) {
        p->SetVisible(bOn);
        if (bOn) m_ScrollList.Add(p);
      }
  LayoutScrollList(m_nFirstRow);
  if (bOn) UpdateScrollListVisibility();
}

// ---- generals killed ----

void CDDDlgUlvoGeneralInfo::InitGeneralsKilled() {
  // The stamp variants draw a killed general on a common entry picture with the flag as a small
  // sprite on it. The others use the flag picture itself as the entry.
  const bool bStamp = DLG_IsStampVariant();
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_kills_spreadsheet.BMP").c_str(),
              GENINFO_SET_KILLS_SHEET, 1, 1, true);
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_GeneralKilled.BMP").c_str(),
              GENINFO_SET_KILLED, 1, 3, true);
  if (bStamp) {
    const CPoint2i pt = GAME_GetVariant() == EGameVariant::Brask ? kKillsSheetBrask : kKillsSheet;
    // The sheet stands at a screen position.
    if (CDDSprite* p = NewSprite2(GetImageSet(GENINFO_SET_KILLS_SHEET), GENINFO_SPR_KILLS_SHEET,
                                  pt.m_nX - m_rect.m_nLeft, pt.m_nY - m_rect.m_nTop, 6))
      p->SetVisible(false);
  }
  int32_t nPerson = 0;
  // Rows are built at once for every person in the paging list, so turning to another person only
  // has to switch sprites on and off.
  for (CPerson* pPerson : m_Persons.m_lstPersons) {
    // The counter also moves on for a null person, and e below for a null record. The ids
    // therefore stay tied to list positions, which is how ShowGeneralsKilledPage looks them up.
    const int32_t i = nPerson++;
    if (!pPerson) continue;
    int32_t e = 0;
    for (const CHistoryRecord* pHead : pPerson->m_listHeadsTaken.m_lstRecords) {
      const int32_t nEntry = KilledEntryID(i, e++, 0);
      if (!pHead || nEntry < 0) continue;
      // Flag numbers 0..399 have a picture: flag 12 uses image set 50028 + 12 = 50040 and a file
      // name ending in 012. Any other number gives -1, and the entry then falls back to the common
      // picture.
      const int32_t nFlagSet = pHead->m_nFlagNumber >= 0 && pHead->m_nFlagNumber < 400
                                   ? GENINFO_SET_FLAG + pHead->m_nFlagNumber
                                   : -1;
      // Image sets are shared by flag number, so a flag that occurs on several entries is loaded
      // only once.
      if (nFlagSet >= 0 && !GetImageSet(nFlagSet)) {
        char sz[128];
        std::snprintf(sz, sizeof sz, "%sImages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                      FILE_AddVariantFolder("").c_str(), pHead->m_nFlagNumber);
        NewButtonImageSet(sz, nFlagSet, -1, true);
      }
      CDDImageSet* pEntrySet = bStamp || nFlagSet < 0 ? GetImageSet(GENINFO_SET_KILLED)
                                                      : GetImageSet(nFlagSet);
      CDDSprite* pEntry = NewSprite2(pEntrySet, nEntry, kListOrigin.m_nX, kListOrigin.m_nY, 7);
      if (!pEntry) continue;
      pEntry->SetVisible(false);
      // The ids are collected so that the page can hide the entries of all persons without knowing
      // whose they are.
      m_KilledSpriteIDs.AddTail(nEntry);
      if (bStamp && nFlagSet >= 0)
        NewSprite2(pEntry, GetImageSet(nFlagSet), nEntry + 1, 333, 4, 1);
      std::string strMini = pHead->m_strPortrait.m_strText;
      // Drops the last four characters, the extension, and adds the ending of the small picture:
      // "abc.bmp" becomes "abcMini.bmp". A shorter name is kept whole, as shrinking it by four
      // would wrap the unsigned size.
      if (strMini.size() >= 4) strMini.resize(strMini.size() - 4);
      strMini += "Mini.bmp";
      // The portrait's image set borrows the sprite id of the portrait. As each entry has its own
      // id, no two portraits share a set, and the band lies above the fixed set ids.
      CDDImageSet* pMini = NewImageSet(strMini.c_str(), nEntry + 2, 1, 3, false);
      NewSprite2(pEntry, pMini, nEntry + 2, 40, 2, 1);
      // The name rides on the entry as its caption.
      if (CTextBlock* pName = NewTextBlock(nEntry + 3, 0, pHead->m_wstrShortName.GetString(),
                                           CPoint2i(0, 0))) {
        // The name leaves the dialog's map before the entry takes it as caption, so it is not held
        // in both places. From here on it is reached through the entry, and its position counts
        // from the entry's corner.
        m_mapTextBlocks.Remove(nEntry + 3);
        pName->m_nX = 100;
        pName->m_nY = 8;
        pName->m_nZ = 2;
        pName->m_dwFlags |= RF_HIDDEN;
        pEntry->SetCaption(pName);
      }
    }
  }
  if (CTextBlock* p = NewTextBlockLike(GENINFO_TXT_NO_KILLS,
                                       DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_GENERAL_INFO_GENERALS_KILLED_NONE"),
                                       kListOrigin))
    p->m_dwFlags |= RF_HIDDEN;
  const struct {
    int32_t nID;
    const char* pszTag;
    CPoint2i pt;
  } labels[] = {{GENINFO_TXT_HEADS_CUT_LABEL, "LOCALTEXT_STD_CMN_HEADS_CUT", kHeadsCut},
                {GENINFO_TXT_FLAGS_CUT_LABEL, "LOCALTEXT_STD_CMN_FLAGS_CUT", kHeadsCut + CPoint2i(0, 22)}};
  for (const auto& l : labels)
    if (CTextBlock* p = NewTextBlockLike(l.nID, DLG_GetTextBlockByTag(l.pszTag), l.pt))
      p->m_dwFlags |= RF_HIDDEN;
  // Relies on the two value ids following each other: k = 0 is the heads count and k = 1 the flags
  // count, 22 pixels lower, each 160 to the right of its label.
  for (int32_t k = 0; k < 2; ++k)
    if (CTextBlock* p = NewTextBlock(GENINFO_TXT_HEADS_CUT + k, 0, u"",
                                     kHeadsCut + CPoint2i(160, 22 * k)))
      p->m_dwFlags |= RF_HIDDEN;
}

// Hides the entries of all persons before showing those of the current one, since the person may
// have changed since the last call.
void CDDDlgUlvoGeneralInfo::ShowGeneralsKilledPage(bool bOn) {
  if (DLG_IsStampVariant()) {
    if (CDDSprite* p = GetSprite(GENINFO_SPR_KILLS_SHEET)) p->SetVisible(bOn);
    // Runs from the first label id to the last value id, so the four ids must stay consecutive.
    for (int32_t id = GENINFO_TXT_HEADS_CUT_LABEL; id <= GENINFO_TXT_FLAGS_CUT; ++id) ShowText(id, bOn);
  }
  for (int32_t nID : m_KilledSpriteIDs.m_lstValues)
    if (CDDSprite* p = GetSprite(nID)) {
      p->SetVisible(false);
      if (CTextBlock* pName = p->GetCaption()) pName->m_dwFlags |= RF_HIDDEN;
    }
  if (bOn) m_ScrollList.m_lstSprites.clear();
  // Only the variants without the sheet show the text for no kills; on the sheet, the heads count
  // says the same.
  if (!DLG_IsStampVariant())
    ShowText(GENINFO_TXT_NO_KILLS, bOn && m_pPerson && m_pPerson->m_listHeadsTaken.GetCount() == 0);
  // Sprites are found again by the two positions used in InitGeneralsKilled. The order of
  // m_Persons and of the heads taken must therefore not change while the dialog is open, or rows
  // would show under the wrong person.
  const int32_t i = GetPersonIndex(m_pPerson);
  if (m_pPerson)
    for (int32_t e = 0; e < m_pPerson->m_listHeadsTaken.GetCount(); ++e)
      if (CDDSprite* p = GetSprite(KilledEntryID(i, e, 0))) {
        p->SetVisible(bOn);
        if (bOn) m_ScrollList.Add(p);
      }
  LayoutScrollList(m_nFirstRow);
  if (bOn) UpdateScrollListVisibility();
}

// ---- division type ----

void CDDDlgUlvoGeneralInfo::InitDivisionType() {
  // Panels are stacked from the list origin with a gap of 2 pixels; a panel that cannot be created
  // takes no room.
  int32_t y = kListOrigin.m_nY;
  for (size_t i = 0; i < kGeneralInfoUnitTypes.size(); ++i) {
    const SGeneralInfoUnitType& t = kGeneralInfoUnitTypes[i];
    const int32_t n = static_cast<int32_t>(i);
    CDDImageSet* pPanel =
        NewImageSet(VariantFile(t.pszPanel).c_str(), GENINFO_SET_PANEL + n, 1, 3, true);
    NewImageSet(VariantFile(t.pszIcon).c_str(), GENINFO_SET_TYPE_ICON + n, 1, 1, true);
    if (CDDSprite* p = NewSprite2(pPanel, GENINFO_SPR_PANEL + n, kListOrigin.m_nX, y, 7)) {
      p->SetVisible(false);
      y += p->m_nHeight + 2;
    }
  }
  NewImageSet(VariantFile("images\\cmn\\cmn_btn_plus.bmp").c_str(), GENINFO_SET_PLUS, 1, 3, true);
  NewImageSet(VariantFile("images\\cmn\\cmn_btn_minus.bmp").c_str(), GENINFO_SET_MINUS, 1, 3, true);
  NewImageSet(VariantFile("images\\cmn\\cmn_btn_max_fill.bmp").c_str(), GENINFO_SET_MAX_FILL, 1, 3,
              true);
  // Plus and minus are created at 0, 0 because their place depends on the troop type;
  // PlaceDivisionControls moves them beside the panel.
  for (const auto& s : {std::pair{GENINFO_SPR_PLUS, GENINFO_SET_PLUS},
                        std::pair{GENINFO_SPR_MINUS, GENINFO_SET_MINUS}})
    if (CDDSprite* p = NewSprite2(GetImageSet(s.second), s.first, 0, 0, 8)) p->SetVisible(false);
  for (const auto& s : {std::pair{GENINFO_SPR_MAX_FILL, GENINFO_SET_MAX_FILL},
                        std::pair{GENINFO_SPR_TYPE_ICON, GENINFO_SET_TYPE_ICON}})
    if (CDDSprite* p = NewSprite2(GetImageSet(s.second), s.first, 0, 0, 7)) p->SetVisible(false);
  NewTextBlockLike(GENINFO_TXT_DIV_SIZE_LABEL,
                   DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_GENERAL_INFO_CURRENT_DIV_SIZE_LABEL"),
                   kListOrigin);
  NewTextBlock(GENINFO_TXT_DIV_SIZE, 0, u"", kListOrigin);
  const bool bStamp = DLG_IsStampVariant();
  // A second pass, because the stock texts are placed from the finished positions of the panels.
  for (size_t i = 0; i < kGeneralInfoUnitTypes.size(); ++i) {
    const SGeneralInfoUnitType& t = kGeneralInfoUnitTypes[i];
    const int32_t n = static_cast<int32_t>(i);
    const CDDSprite* pPanel = GetSprite(GENINFO_SPR_PANEL + n);
    const CPoint2i pt = pPanel ? CPoint2i(pPanel->m_nX - m_rect.m_nLeft, pPanel->m_nY - m_rect.m_nTop)
                               : kListOrigin;
    CTextBlock* pLabel = NewTextBlockLike(GENINFO_TXT_STOCK_LABEL + n,
                                          DLG_GetTextBlockByTag(t.pszStockLabel), pt + CPoint2i(50, 4));
    CTextBlock* pStock = NewTextBlock(GENINFO_TXT_STOCK + n, 0, u"", pt + CPoint2i(50, 22));
    for (CTextBlock* p : {pLabel, pStock})
      if (p && bStamp) p->m_dwFlags |= RF_HIDDEN;
    if (CTextBlock* p = NewTextBlockLike(GENINFO_TXT_TYPE_DESCRIPTION + n,
                                         DLG_GetTextBlockByTag(t.pszDescription), kDescriptionLine))
      p->m_dwFlags |= RF_HIDDEN;
  }
  // These two were created visible, so they are hidden here until the page is shown.
  ShowText(GENINFO_TXT_DIV_SIZE_LABEL, false);
  ShowText(GENINFO_TXT_DIV_SIZE, false);
}

// Moves the size texts and the plus and minus buttons to the panel of the given type. If that type
// has no panel, they stay where they are.
void CDDDlgUlvoGeneralInfo::PlaceDivisionControls(int32_t nType) {
  const CDDSprite* pPanel = GetSprite(PanelSpriteOfType(nType));
  if (!pPanel) return;
  const CPoint2i pt(pPanel->m_nX - m_rect.m_nLeft, pPanel->m_nY - m_rect.m_nTop);
  if (CTextBlock* p = GetTextBlock(GENINFO_TXT_DIV_SIZE_LABEL)) {
    // Existing blocks and sprites are moved in screen coordinates, so the dialog corner is added
    // back, unlike when they are created.
    p->m_nX = m_rect.m_nLeft + pt.m_nX + 150;
    p->m_nY = m_rect.m_nTop + pt.m_nY + 4;
  }
  if (CTextBlock* p = GetTextBlock(GENINFO_TXT_DIV_SIZE)) {
    p->m_nX = m_rect.m_nLeft + pt.m_nX + 150;
    p->m_nY = m_rect.m_nTop + pt.m_nY + 22;
  }
  // With game flag 0x200 set, both buttons stand 15 pixels further right. For a panel at x 400
  // that is 100 wide, plus goes to 520 instead of 505 and minus to 555 instead of 540.
  const int32_t nPlusShift = (g_dwGameFlags & 0x200) ? 15 : 0;
  if (CDDSprite* p = GetSprite(GENINFO_SPR_PLUS))
    p->SetPosition(pPanel->m_nX + pPanel->m_nWidth + 5 + nPlusShift, pPanel->m_nY + 4, false);
  if (CDDSprite* p = GetSprite(GENINFO_SPR_MINUS))
    p->SetPosition(pPanel->m_nX + pPanel->m_nWidth + 40 + nPlusShift, pPanel->m_nY + 4, false);
}

void CDDDlgUlvoGeneralInfo::ShowDivisionTypePage(bool bOn) {
  if (bOn) m_ScrollList.m_lstSprites.clear();
  // With editing or in multiplay all five panels are shown and can be scrolled. Otherwise only the
  // person's own panel appears, without the scroll list.
  const bool bAll = m_bCanEditDivision || m_bMultiPlay;
  // -1 matches no unit type, so without a person no panel is marked as the own one.
  const int32_t nOwn = m_pPerson ? m_pPerson->m_nTroopType : -1;
  for (const SGeneralInfoUnitType& t : kGeneralInfoUnitTypes) {
    CDDSprite* p = GetSprite(PanelSpriteOfType(t.nType));
    if (!p) continue;
    if (bAll) {
      p->SetVisible(bOn);
      if (bOn) {
        m_ScrollList.Add(p);
        // Column 2, the last of the panel's three pictures, marks the current type.
        if (t.nType == nOwn) p->SetColumn(2);
      }
    } else {
      p->SetVisible(bOn && t.nType == nOwn);
    }
  }
  PlaceDivisionControls(nOwn);
  if (bAll) {
    for (int32_t id : {GENINFO_SPR_PLUS, GENINFO_SPR_MINUS})
      if (CDDSprite* p = GetSprite(id)) p->SetVisible(bOn);
    // The run 43..55 covers the size label, the size, the five stock labels and the five stock
    // numbers, so these ids must stay together.
    for (int32_t id = GENINFO_TXT_DIV_SIZE_LABEL; id <= GENINFO_TXT_STOCK + 4; ++id) ShowText(id, bOn);
  } else {
    ShowText(GENINFO_TXT_DIV_SIZE_LABEL, bOn);
    ShowText(GENINFO_TXT_DIV_SIZE, bOn);
  }
}

// Moves men between the castle's stock and the division; a negative n sends them back. The wish is
// cut first to the room in the division and then to the stock. With 40 men, a limit of 100, n = 80
// and a stock of 25, n becomes 60 and then 25: the division has 65 and the stock is empty.
void CDDDlgUlvoGeneralInfo::AddTroops(CPerson* pPerson, int32_t n) {
  if (!pPerson) return;
  CCastle* pCastle = FindBaseCastle(pPerson);
  const int32_t nCount = pPerson->m_nTroopCount;
  // A division already down to one man cannot be reduced further.
  if (nCount <= 1 && n < 0) return;
  const int32_t nLimit = GetMaxTroopsOfUnitType(pPerson->m_nTroopType);
  if (n > 0)
    n = std::min(n, std::max(0, nLimit - nCount));
  else
    n = std::max(n, -nCount);
  // Without a castle nothing changes, as men may not appear or vanish without a stock to balance
  // them.
  if (!pCastle) return;
  const int32_t nType = pPerson->m_nTroopType;
  if (nType >= 0 && nType <= 4) {
    // The pool is a pointer into the castle, so the new stock is written straight back. A negative
    // n passes the minimum unchanged, and subtracting it raises the stock.
    int32_t* pStock = pCastle->GetUnitTypePool(nType);
    n = std::min(n, std::max(0, *pStock));
    *pStock = std::max(0, *pStock - n);
  }
  pPerson->SetTroopCount(nCount + n);
}

// Tops up the division to the limit of the given type as far as the stock allows. With one man, a
// limit of 100 and a stock of 30 it takes all 30 and ends at 31. The person must not be null.
void CDDDlgUlvoGeneralInfo::FillTroopsFromCastle(CPerson* pPerson, int32_t nType) {
  CCastle* pCastle = FindBaseCastle(pPerson);
  if (!pCastle) return;
  const int32_t nNeed = GetMaxTroopsOfUnitType(nType) - pPerson->m_nTroopCount;
  int32_t* pStock = nType >= 0 && nType <= 4 ? pCastle->GetUnitTypePool(nType) : nullptr;
  // The lower bound of 0 keeps an overfull division from handing men back here, and an unknown
  // type takes none.
  const int32_t n = std::max(0, std::min(nNeed, pStock ? *pStock : 0));
  if (pStock) *pStock -= n;
  pPerson->SetTroopCount(pPerson->m_nTroopCount + n);
}

// Sends all men but one back under the old type, switches, then refills from the stock of the new
// type. The order matters: AddTroops picks the pool by the person's current type, so switching
// first would put the old men into the new type's stock. A division of 60 returns 59 and keeps one
// man, who changes type with it.
void CDDDlgUlvoGeneralInfo::ChangeTroopType(CPerson* pPerson, int32_t nType) {
  // Without a castle to take the troops back and give the new ones, the division stays.
  if (!pPerson || !FindBaseCastle(pPerson)) return;
  AddTroops(pPerson, 1 - pPerson->m_nTroopCount);
  pPerson->SetTroopType(nType);
  FillTroopsFromCastle(pPerson, nType);
  UpdateDivisionSizeText(pPerson);
  UpdateCastleStockTexts(pPerson);
}

void CDDDlgUlvoGeneralInfo::UpdateDivisionSizeText(CPerson* pPerson) {
  if (!pPerson) return;
  char sz[48];
  std::snprintf(sz, sizeof sz, "%d / %d", pPerson->m_nTroopCount,
                GetMaxTroopsOfUnitType(pPerson->m_nTroopType));
  if (CTextBlock* p = GetTextBlock(GENINFO_TXT_DIV_SIZE)) p->SetTextFromNarrow(sz);
}

void CDDDlgUlvoGeneralInfo::UpdateCastleStockTexts(CPerson* pPerson) {
  CCastle* pCastle = FindBaseCastle(pPerson);
  if (!pCastle) return;
  // Text i follows the panel order, not the type number: text 53 shows the stock of type 4, which
  // stands third in the table.
  for (size_t i = 0; i < kGeneralInfoUnitTypes.size(); ++i)
    SetNumber(GENINFO_TXT_STOCK + static_cast<int32_t>(i), "%d",
              *pCastle->GetUnitTypePool(kGeneralInfoUnitTypes[i].nType));
}

// ---- level up ----

void CDDDlgUlvoGeneralInfo::InitLevelUp() {
  // The three skill rows leave room after their sprite id: the plus button is the id + 1 and the
  // minus button the id + 2. ShowLevelUpPage depends on this spacing.
  const struct {
    int32_t nSprite;
    const char* pszFile;
    const char* pszLabel;
    const char* pszDescription;
  } rows[] = {
      {GENINFO_SPR_LEVEL_POINTS, "images\\cmn\\general_info_popUp_levelUp_points.bmp",
       "LOCALTEXT_Ulvo_GENERAL_INFO_LEVEL_UP_AVAILABLE_LEVEL_UP_POINTS_LABEL",
       "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_DESCRIPTION_AVAILABLE_POINTS"},
      {GENINFO_SPR_LEVEL_COMBAT, "images\\cmn\\general_info_popUp_levelUp_combatskill.bmp",
       "LOCALTEXT_Ulvo_GENERAL_INFO_LEVEL_UP_COMBAT_SKILL_LABEL",
       "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_DESCRIPTION_COMBAT_SKILL"},
      {GENINFO_SPR_LEVEL_INTELLIGENCE, "images\\cmn\\general_info_popUp_levelUp_intelligence.bmp",
       "LOCALTEXT_Ulvo_GENERAL_INFO_LEVEL_UP_INTELLIGENCE_LABEL",
       "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_DESCRIPTION_INTELLIGENCE"},
      {GENINFO_SPR_LEVEL_LEADERSHIP, "images\\cmn\\general_info_popUp_levelUp_leadership.bmp",
       "LOCALTEXT_Ulvo_GENERAL_INFO_LEVEL_UP_LEADERSHIP_LABEL",
       "LOCALTEXT_Ulvo_GENERAL_INFO_STATS_DESCRIPTION_LEADERSHIP"}};
  int32_t y = kLevelUp.m_nY;
  for (int32_t r = 0; r < 4; ++r) {
    CDDImageSet* pSet = NewImageSet(VariantFile(rows[r].pszFile).c_str(),
                                    GENINFO_SET_LEVEL_POINTS + r, 1, 3, true);
    const CDDSprite* pImage = NewSprite2(pSet, rows[r].nSprite, kLevelUp.m_nX, y, 7);
    // The points row gets no buttons, and its id + 1 already belongs to the level arrow.
    if (r > 0) {
      const int32_t x = kLevelUp.m_nX + (pImage ? pImage->m_nWidth : 0) + 120;
      NewSprite2(GetImageSet(GENINFO_SET_PLUS), rows[r].nSprite + 1, x, y, 8);
      NewSprite2(GetImageSet(GENINFO_SET_MINUS), rows[r].nSprite + 2, x + 35, y, 8);
    }
    const int32_t nImageWidth = pImage ? pImage->m_nWidth : 0;
    NewTextBlockLike(GENINFO_TXT_LEVEL_LABEL + r, DLG_GetTextBlockByTag(rows[r].pszLabel),
                     CPoint2i(kLevelUp.m_nX + nImageWidth + 5, y + 4));
    NewTextBlock(GENINFO_TXT_LEVEL_VALUE + r, 0, u"", CPoint2i(kLevelUp.m_nX + nImageWidth + 80, y + 4));
    if (CTextBlock* p = NewTextBlockLike(GENINFO_TXT_LEVEL_DESCRIPTION + r,
                                         DLG_GetTextBlockByTag(rows[r].pszDescription),
                                         kDescriptionLine))
      p->m_dwFlags |= RF_HIDDEN;
    // A row without a picture still takes 30 pixels, so the texts of the following row do not
    // overlap it.
    y += (pImage ? pImage->m_nHeight : 30) + 6;
  }
  // Hides everything just created, so it has to come after the loop.
  ShowLevelUpPage(false);
}

// Unlike the other pages this one does not touch the scroll list; its rows have fixed places.
void CDDDlgUlvoGeneralInfo::ShowLevelUpPage(bool bOn) {
  for (int32_t base : {GENINFO_SPR_LEVEL_COMBAT, GENINFO_SPR_LEVEL_INTELLIGENCE,
                       GENINFO_SPR_LEVEL_LEADERSHIP})
    for (int32_t d = 0; d < 3; ++d)
      if (CDDSprite* p = GetSprite(base + d)) p->SetVisible(bOn);
  if (CDDSprite* p = GetSprite(GENINFO_SPR_LEVEL_POINTS)) p->SetVisible(bOn);
  for (int32_t r = 0; r < 4; ++r) {
    ShowText(GENINFO_TXT_LEVEL_LABEL + r, bOn);
    ShowText(GENINFO_TXT_LEVEL_VALUE + r, bOn);
  }
}

// Moves n points from the available ones into the skill; a negative n takes them back, down to the
// floor set by UpdateStatistics. With 3 points, a skill of 97 and n = 5, n is cut to 3 and then to
// 2: the skill ends at 99 and 1 point is left.
void CDDDlgUlvoGeneralInfo::SpendOnCombatSkill(CPerson* pPerson, int32_t n) {
  if (!pPerson) return;
  const int32_t p = pPerson->GetAvailableLevelPoints();
  const int32_t c = pPerson->GetCombatSkill(false);
  n = std::min(n, p);
  if (c + n < m_nMinCombatSkill || (p <= 0 && n > 0)) return;
  // The cap of 99 is applied to n before the points are charged, so a point that cannot raise the
  // skill is not lost.
  if (c + n > 99) n = 99 - c;
  pPerson->SetCombatSkill(c + n);
  pPerson->SetAvailableLevelPoints(p - n);
}

// Works like SpendOnCombatSkill, but cuts to 99 before it cuts to the points. With 2 points, a
// value of 98 and n = 5, n becomes 1 and 1 point is left.
void CDDDlgUlvoGeneralInfo::SpendOnIntelligence(CPerson* pPerson, int32_t n) {
  if (!pPerson) return;
  const int32_t p = pPerson->GetAvailableLevelPoints();
  const int32_t c = pPerson->GetIntelligence(false);
  if (c + n < m_nMinIntelligence || (p <= 0 && n > 0)) return;
  if (c + n > 99) n = 99 - c;
  n = std::min(n, p);
  pPerson->SetIntelligence(c + n);
  pPerson->SetAvailableLevelPoints(p - n);
}

void CDDDlgUlvoGeneralInfo::SpendOnLeadership(CPerson* pPerson, int32_t n) {
  if (!pPerson) return;
  const int32_t p = pPerson->GetAvailableLevelPoints();
  const int32_t c = pPerson->GetLeadership(false, false);
  if (c + n < m_nMinLeadership || (p <= 0 && n > 0)) return;
  if (c + n > 99) n = 99 - c;
  n = std::min(n, p);
  // This call takes the change, not the new total as the setters of the other two skills do, so n
  // must have its final value by now.
  pPerson->AdjustLeadership(n);
  pPerson->SetAvailableLevelPoints(p - n);
}

// Refreshes the points and the three skills after spending. It leaves the floors alone, so points
// can still be taken back, which a call of UpdateStatistics would prevent.
void CDDDlgUlvoGeneralInfo::UpdateLevelUpTexts(CPerson* pPerson) {
  if (!pPerson) return;
  const int32_t values[3] = {pPerson->GetCombatSkill(false), pPerson->GetIntelligence(false),
                             pPerson->GetLeadership(false, false)};
  SetNumber(GENINFO_TXT_LEVEL_VALUE, "%d", pPerson->GetAvailableLevelPoints());
  for (int32_t i = 0; i < 3; ++i) {
    SetNumber(GENINFO_TXT_LEVEL_VALUE + 1 + i, "%d", values[i]);
    // The same skills also stand on rows 2..4 of the statistics panel and are kept in step here.
    SetNumber(GENINFO_TXT_STAT_VALUE + 2 + i, "%d", values[i]);
  }
}

// ---- special items ----

CSpecialItem* CDDDlgUlvoGeneralInfo::ItemOfSetID(int32_t nSetID) const {
  const int32_t nItemID = nSetID - GENINFO_SET_ITEM;
  if (nItemID < 0 || nItemID > kMaxItemID || !m_pCampaign) return nullptr;
  return m_pCampaign->m_specialItemList.FindById(nItemID);
}

bool CDDDlgUlvoGeneralInfo::IsItemSprite(int32_t nID) const {
  return nID >= GENINFO_SPR_ITEM && nID <= GENINFO_SPR_ITEM + kMaxItemID;
}

bool CDDDlgUlvoGeneralInfo::IsSlotSprite(int32_t nID) const {
  return nID >= GENINFO_SPR_SLOT && nID < GENINFO_SPR_SLOT + GENINFO_SLOT_COUNT;
}

// Returns the set id of the item's small picture and loads it only if it is not there yet, so list
// and slots share one set. That id is also how the item is recognised again.
int32_t CDDDlgUlvoGeneralInfo::NewImageSetOfItem(const CSpecialItem* pItem) {
  const int32_t nSetID = GENINFO_SET_ITEM + pItem->m_nID;
  if (GetImageSet(nSetID)) return nSetID;
  const std::string strPath =
      GAME_GetSpecialItemPicture(*const_cast<CSpecialItem*>(pItem), "Mini");
  NewImageSet(strPath.c_str(), nSetID, 1, 3, true);
  return nSetID;
}

void CDDDlgUlvoGeneralInfo::InitSpecialItems() {
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_specialItemsframe.bmp").c_str(),
              GENINFO_SET_ITEM_ROW, 1, 1, true);
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_specialItem_slot_weapon.bmp").c_str(),
              GENINFO_SET_SLOT_WEAPON, 1, 1, true);
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_specialItem_slot_horse.bmp").c_str(),
              GENINFO_SET_SLOT_HORSE, 1, 1, true);
  NewImageSet(VariantFile("images\\cmn\\general_info_popup_specialItem_slot_book.bmp").c_str(),
              GENINFO_SET_SLOT_BOOK, 1, 1, true);
  NewImageSet(VariantFile("images\\cmn\\specialitems\\cmn_specialitems_dummy_invisibleMini.bmp").c_str(),
              GENINFO_SET_EMPTY_SLOT, 1, 3, true);
  // Rows of five items.
  CDDSprite* pRow = nullptr;
  int32_t x = 0;
  int32_t k = 0;
  int32_t y = kListOrigin.m_nY;
  for (const CSpecialItem* pItem : m_AvailableItems) {
    // Every fifth item opens a new row: 12 items make rows 63, 64 and 65.
    if (k % 5 == 0) {
      pRow = NewSprite2(GetImageSet(GENINFO_SET_ITEM_ROW), GENINFO_SPR_ITEM_ROW + k / 5,
                        kListOrigin.m_nX, y, 4);
      if (!pRow) break;
      pRow->SetVisible(false);
      y += pRow->m_nHeight;
      x = 10;
    }
    ++k;
    // Items are created on their row with positions relative to it, so they belong to the row that
    // the scroll list handles.
    CDDSprite* pSprite =
        NewSprite2(pRow, GetImageSet(NewImageSetOfItem(pItem)), GENINFO_SPR_ITEM + pItem->m_nID, x, 5, 1);
    if (!pSprite) continue;
    x += pSprite->m_nWidth + 10;
    // An item that someone owns is dimmed to a quarter; DropDraggedItem sets the same value on
    // equipping and 1.0 on release.
    if (pItem->HasOwner()) Dim(pSprite, 0.25f);
  }
  // This order must match SlotsOfClass: two weapons, one horse, two books.
  const int32_t sets[GENINFO_SLOT_COUNT] = {GENINFO_SET_SLOT_WEAPON, GENINFO_SET_SLOT_WEAPON,
                                            GENINFO_SET_SLOT_HORSE, GENINFO_SET_SLOT_BOOK,
                                            GENINFO_SET_SLOT_BOOK};
  x = kSlotFrames.m_nX;
  m_rcSlots = CRect2i();
  for (int32_t i = 0; i < GENINFO_SLOT_COUNT; ++i) {
    CDDSprite* pFrame = NewSprite2(GetImageSet(sets[i]), GENINFO_SPR_SLOT_FRAME + i, x,
                                   kSlotFrames.m_nY, 6);
    if (!pFrame) continue;
    pFrame->SetVisible(false);
    if (CDDSprite* pSlot = NewSprite2(GetImageSet(GENINFO_SET_EMPTY_SLOT), GENINFO_SPR_SLOT + i, x,
                                      kSlotFrames.m_nY, 7))
      pSlot->SetVisible(false);
    const CRect2i rc = pFrame->GetBounds();
    // Grows the area until it encloses all slot frames. DropDraggedItem accepts a drop anywhere in
    // it, the gaps between the frames included.
    m_rcSlots = i == 0 ? rc
                       : CRect2i(std::min(m_rcSlots.m_nLeft, rc.m_nLeft), std::min(m_rcSlots.m_nTop, rc.m_nTop),
                                 std::max(m_rcSlots.m_nRight, rc.m_nRight),
                                 std::max(m_rcSlots.m_nBottom, rc.m_nBottom));
    x += pFrame->m_nWidth + 10;
  }
  m_rcListArea = DLG_IsStampVariant() ? CRect2i(394, 213, 767, 400) : CRect2i(394, 171, 767, 415);
}

// Finds an empty slot for the item's class, or returns -1. A slot counts as empty by its picture,
// so the slot pictures must be up to date before the call. It always looks at m_pPerson.
int32_t CDDDlgUlvoGeneralInfo::FindFreeItemSlot(const CSpecialItem* pItem) {
  if (!pItem || !m_pPerson) return -1;
  CSpecialItemList carried;
  m_pPerson->GetSpecialItemsOfClass(carried, pItem->m_nClass);
  const SSlotRange range = SlotsOfClass(pItem->m_nClass);
  // The test is for more than the capacity, not for reaching it, because UpdateEquippedItems asks
  // for items the person already carries: with two weapons in two slots both must still find a
  // place. For a third weapon, the loop below finds no empty slot.
  if (range.nFirst < 0 || carried.GetCount() > range.nCapacity) return -1;
  // Only the class's own slots are tried: a full class has no slot, never the next class's.
  for (int32_t id = range.nFirst; id < range.nFirst + range.nCapacity; ++id) {
    const CDDSprite* p = GetSprite(id);
    if (p && p->m_pImageSet && p->m_pImageSet->m_nID == GENINFO_SET_EMPTY_SLOT) return id;
  }
  return -1;
}

// Rebuilds the slots from what the person carries: all are emptied first, then each item takes the
// next free slot of its class. Ends with the statistics, since the item bonuses may have changed.
void CDDDlgUlvoGeneralInfo::UpdateEquippedItems(CPerson* pPerson) {
  if (!pPerson) return;
  for (int32_t i = 0; i < GENINFO_SLOT_COUNT; ++i)
    if (CDDSprite* p = GetSprite(GENINFO_SPR_SLOT + i)) {
      p->SetVisible(false);
      p->m_pImageSet = GetImageSet(GENINFO_SET_EMPTY_SLOT);
    }
  CSpecialItemList items;
  pPerson->GetSpecialItems(items);
  CPerson* pShown = m_pPerson;
  // FindFreeItemSlot reads m_pPerson, so the given person stands in for the one shown during the
  // loop. The member must be put back before the method returns.
  m_pPerson = pPerson;
  for (const CSpecialItem* pItem : items.m_lstItems) {
    if (pItem->m_nID < 0 || pItem->m_nID > kMaxItemID) continue;
    if (CDDSprite* p = GetSprite(FindFreeItemSlot(pItem))) {
      p->m_pImageSet = GetImageSet(NewImageSetOfItem(pItem));
      // Slots are filled on any page but become visible only on the special items page.
      p->SetVisible(m_nCategory == GENINFO_SPECIAL_ITEMS);
    }
  }
  m_pPerson = pShown;
  UpdateStatistics(pPerson);
}

void CDDDlgUlvoGeneralInfo::ShowSpecialItemsPage(bool bOn) {
  if (bOn) m_ScrollList.m_lstSprites.clear();
  // Row ids have no gaps, so the first missing one ends the search.
  for (int32_t r = 0; r < 500; ++r) {
    CDDSprite* p = GetSprite(GENINFO_SPR_ITEM_ROW + r);
    if (!p) break;
    // Rows start hidden, and UpdateScrollListVisibility then decides which of them are seen.
    p->SetVisible(false);
    if (bOn) m_ScrollList.Add(p);
  }
  for (int32_t i = 0; i < GENINFO_SLOT_COUNT; ++i) {
    if (CDDSprite* p = GetSprite(GENINFO_SPR_SLOT_FRAME + i)) p->SetVisible(bOn);
    CDDSprite* pSlot = GetSprite(GENINFO_SPR_SLOT + i);
    if (!pSlot || !pSlot->m_pImageSet || pSlot->m_pImageSet->m_nID == GENINFO_SET_EMPTY_SLOT) continue;
    const CSpecialItem* pItem = ItemOfSetID(pSlot->m_pImageSet->m_nID);
    // A filled slot shows only if its item still belongs to the person shown, so a picture left
    // from another person stays hidden.
    pSlot->SetVisible(bOn && pItem && m_pPerson && pItem->m_nOwnerID == m_pPerson->m_nID);
  }
  LayoutScrollList(m_nFirstRow);
  if (bOn) UpdateScrollListVisibility();
}

void CDDDlgUlvoGeneralInfo::OpenPopup(const char* pszTag) {
  auto* pPopup = new CDDDlgClickableImage(CPoint2i(212, 290), pszTag,
                                          "Ulvo\\images\\wrld\\dlg_bkgnd_default.bmp",
                                          CPoint2i(50, 50), false);
  SetChildDialog(pPopup);
}

// Handles two moves: from the item list onto the slots, which equips or swaps, and from a slot
// back to the list, which releases. Any other combination of start and end does nothing.
void CDDDlgUlvoGeneralInfo::DropDraggedItem(const CPoint2i& pt) {
  if (m_nCategory != GENINFO_SPECIAL_ITEMS || !m_pDragSprite || !m_pDragSprite->m_pImageSet ||
      !m_pPerson)
    return;
  // The item is recognised by the picture the drag sprite carries, as its set id contains the item
  // id.
  const int32_t nSetID = m_pDragSprite->m_pImageSet->m_nID;
  if (m_rcSlots.ContainsInclusive(pt) && IsItemSprite(m_nDragSourceID)) {
    CSpecialItem* pDragged = nullptr;
    for (CSpecialItem* pItem : m_AvailableItems)
      if (GENINFO_SET_ITEM + pItem->m_nID == nSetID) pDragged = pItem;
    if (!pDragged) return;
    CDDSprite* pTarget = nullptr;
    // Empty slots are hidden, so a visible slot under the pointer holds an item and the drop means
    // a swap. Without a hit, the item goes to the first free slot of its class.
    for (int32_t i = 0; i < GENINFO_SLOT_COUNT && !pTarget; ++i) {
      CDDSprite* p = GetSprite(GENINFO_SPR_SLOT + i);
      if (p && p->IsVisible() && p->GetBounds().ContainsInclusive(pt)) pTarget = p;
    }
    if (pTarget) {
      CSpecialItem* pHeld = ItemOfSetID(pTarget->m_pImageSet ? pTarget->m_pImageSet->m_nID : -1);
      if (!pHeld) return;
      if (pHeld->m_nClass != pDragged->m_nClass) {
        OpenPopup("LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_UNABLE_TO_SWAP_DIFFERENT_ITEM_TYPES");
        return;
      }
      // The held item is released first so that its place in the class is free when the dragged
      // one is given.
      pHeld->ReleaseFromOwner();
      if (!pDragged->GiveToPerson(m_pPerson, false)) {
        // The swap cannot go through: the held item stays where it was.
        pHeld->GiveToPerson(m_pPerson, false);
        OpenPopup("LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_MAX_ITEM_TYPE_EQUIPPED");
        return;
      }
      Dim(GetSprite(GENINFO_SPR_ITEM + pHeld->m_nID), 1.0f);
      Dim(GetSprite(GENINFO_SPR_ITEM + pDragged->m_nID), 0.25f);
      // The new item takes over the slot of the old one, so the other slots need no rebuilding and
      // refreshing the statistics is enough.
      pTarget->m_pImageSet = m_pDragSprite->m_pImageSet;
      UpdateStatistics(m_pPerson);
      return;
    }
    const int32_t nSlot = FindFreeItemSlot(pDragged);
    // The slot is looked up first, so with a full class nothing is given to the person and only
    // the message appears.
    if (nSlot < 0 || !pDragged->GiveToPerson(m_pPerson, false)) {
      OpenPopup("LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_MAX_ITEM_TYPE_EQUIPPED");
      return;
    }
    if (CDDSprite* p = GetSprite(nSlot)) {
      p->m_pImageSet = m_pDragSprite->m_pImageSet;
      p->SetVisible(true);
    }
    Dim(GetSprite(GENINFO_SPR_ITEM + pDragged->m_nID), 0.25f);
    UpdateEquippedItems(m_pPerson);
  } else if (m_rcListArea.ContainsInclusive(pt) && IsSlotSprite(m_nDragSourceID)) {
    CSpecialItem* pItem = ItemOfSetID(nSetID);
    if (!pItem) return;
    // The item must be released before UpdateEquippedItems runs, because that reads the carried
    // items again and would put it back into a slot.
    pItem->ReleaseFromOwner();
    Dim(GetSprite(GENINFO_SPR_ITEM + pItem->m_nID), 1.0f);
    if (CDDSprite* p = GetSprite(m_nDragSourceID)) {
      p->SetVisible(false);
      p->m_pImageSet = GetImageSet(GENINFO_SET_EMPTY_SLOT);
    }
    UpdateEquippedItems(m_pPerson);
  }
}
