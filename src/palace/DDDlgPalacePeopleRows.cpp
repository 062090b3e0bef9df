// The person list's rows in their five column sets (standing, military skills, service record,
// court title, family and belongings), each a family of sprites made once per person; the
// panel with the set tabs, headers and count; and the release over the list that finishes a
// click, hands a drag to the page's drop and serves the arrows.
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/TextKeys.h"

namespace {

using palace_text::SetHidden;

// Per column set (index 0 = set 1): row, tiny portrait, drag image, name, the three location
// icons and the turns box; ids are base + person id.
struct SetBases {
  // The first three and last four bases name sprites, nName a text block. A person's sprite is
  // found by adding his id: in set 2 the row of person 12 is 54049 + 12 = 54061.
  int32_t nRow, nTiny, nDrag, nName, nArriving, nInCity, nInArmy, nTurns;
};
// The row bases lie 50001 apart, the same step PersonRowID uses. CreatePersonRow makes the rows
// from this table and FillPersonListRows looks them up through PersonRowID, so both have to yield
// the same id.
constexpr SetBases kSetBases[5] = {
    {4048, 719081, 317567, 131737, 7808705, 7858706, 7908707, 631747},
    {54049, 769082, 367568, 681749, 8008710, 8058711, 8108712, 1081757},
    {104050, 819083, 417569, 1131759, 8208715, 8258716, 8308717, 1431765},
    {154051, 869084, 467570, 1481767, 8558723, 8608724, 8658725, 1781773},
    {204052, 919085, 517571, 1831775, 8708727, 8758728, 8808729, 2081780},
};
// The text bases of each set's columns with the header that gives their x; the location header
// last.
struct SetColumns {
  // Indexed by column from left to right, the same number ColumnText takes. Entries from nColumns
  // on are zero and must not be used as ids.
  int32_t anText[9];
  int32_t anHeader[9];
  // Parallel to anText: entry k is the header button whose left edge gives column k its x.
  int32_t nColumns;
  // The location has icons in place of a text, so its header is not counted here and stands on its
  // own below.
  int32_t nLocationHeader;
};
// The ids need not rise with the column: in set 2 the sixth text base, 1031756, is greater than
// the seventh, 981755. Only the index ties a text to its header. The name column is missing
// because its text comes from SetBases.
constexpr SetColumns kSetColumns[5] = {
    {{181738, 231739, 281740, 331741, 381742, 431743, 481744, 531745, 581746},
     {7808660, 7808661, 7808662, 7808663, 7808664, 7808665, 7808666, 7808667, 7808668}, 9, 7808669},
    {{731750, 781751, 831752, 881753, 931754, 1031756, 981755},
     {7808672, 7808673, 7808674, 7808675, 7808676, 7808677, 7808678}, 7, 7808679},
    {{1181760, 1231761, 1281762, 1331763, 1381764}, {7808682, 7808683, 7808684, 7808685, 7808686}, 5, 7808687},
    {{1531768, 1581769, 1631770, 1681771, 1731772}, {7808690, 7808691, 7808692, 7808693, 7808694}, 5, 7808695},
    {{1881776, 1931777, 1981778}, {7808698, 7808699, 7808700}, 3, 7808702},
};
// Used in set 5 only. The id added is that of the person in the row, not of the spouse, so two
// rows can show the same spouse without sharing a sprite.
constexpr int32_t kSpousePortrait = 1120091;
constexpr int32_t kSpouseName = 2031779;
constexpr int32_t kSpouseHeader = 7808701;
// Titles from this index on mean "no title".
constexpr int32_t kNoTitle = 29;

// The person-list headers: id, cell set, caption and tooltip text indices.
struct PersonHeader {
  // nCell names the image set that gives the button its width and must be one that kHeaderCells
  // loads. The last two are text indices looked up with TextOfIndex.
  int32_t nID, nCell, nCaption, nTooltip;
};
// The order matters: each set stands together and runs from left to right. The buttons are laid
// side by side in this order, and the caption ids are handed out in it.
constexpr PersonHeader kPersonHeaders[] = {
    {7808659, 203183, 6714, 7474}, {7808660, 203178, 6715, 7475}, {7808661, 203160, 6716, 7476},
    {7808662, 203160, 6722, 7477}, {7808663, 203160, 7445, 7478}, {7808664, 203160, 6726, 7479},
    {7808665, 203160, 6718, 7480}, {7808666, 203177, 6719, 7481}, {7808667, 203154, 7446, 7482},
    {7808668, 203153, 7942, 7943}, {7808669, 203160, 6724, 7483},
    {7808671, 203183, 6714, 7474}, {7808672, 203163, 7469, 7484}, {7808673, 203164, 7447, 7485},
    {7808674, 203175, 7448, 7486}, {7808675, 203177, 7449, 7487}, {7808676, 203167, 7450, 7488},
    {7808677, 203165, 7451, 7489}, {7808678, 203177, 7452, 8110}, {7808679, 203160, 6724, 7483},
    {7808681, 203186, 6714, 7474}, {7808682, 203178, 7453, 7490}, {7808683, 203175, 7454, 7491},
    {7808684, 203175, 7455, 7492}, {7808685, 203175, 7456, 7493}, {7808686, 203164, 7513, 7482},
    {7808687, 203165, 6724, 7483},
    {7808689, 203183, 6714, 7474}, {7808690, 203186, 8100, 8105}, {7808691, 203171, 8101, 8106},
    {7808692, 203173, 8102, 8107}, {7808693, 203173, 8103, 8108}, {7808694, 203173, 8104, 8109},
    {7808695, 203160, 6724, 7483},
    {7808697, 203186, 6714, 7474}, {7808698, 203153, 7942, 7943}, {7808699, 203175, 8283, 8285},
    {7808700, 203175, 8282, 8286}, {7808701, 203186, 7625, 7626}, {7808702, 203160, 6724, 7483},
};
// The caption text id of each set's first header; the others follow.
constexpr int32_t kHeaderCaptionFirst[5] = {2137396, 2137408, 2137418, 2137426, 2137434};
// First and last id of each set, both included. Set 1 runs from 7808659 to 7808669, which is
// eleven headers, the name first and the location last.
constexpr int32_t kHeaderSetFirst[5] = {7808659, 7808671, 7808681, 7808689, 7808697};
constexpr int32_t kHeaderSetLast[5] = {7808669, 7808679, 7808687, 7808695, 7808702};

struct CellFile {
  // nID is the image set's id. nWidth only completes the file name: 203153 with 93 loads
  // cmn_btn_93.bmp.
  int32_t nID;
  int32_t nWidth;
};
constexpr CellFile kHeaderCells[] = {
    {203153, 93},  {203154, 96},  {203157, 108}, {203160, 117}, {203159, 120}, {203161, 123},
    {203162, 132}, {203163, 135}, {203164, 138}, {203165, 144}, {203166, 147}, {203167, 150},
    {203169, 159}, {203171, 165}, {203173, 189}, {203174, 195}, {203175, 210}, {203177, 240},
    {203178, 243}, {203180, 273}, {203183, 303}, {203182, 312}, {203184, 336}, {203185, 396},
    {203186, 522},
};

// The sort key of each person-list header, set by set, left to right; the last header of each
// set is the location header (key 11).
struct HeaderKeys {
  // nFirst is the id of the set's name header, and the key of a header is anKeys[id - nFirst].
  // nCount limits both this lookup and PersonHeaderAt.
  int32_t nFirst;
  int32_t anKeys[11];
  int32_t nCount;
};
constexpr int32_t kLocationKey = 11;
// Header 7808665 is six after the first of set 1, so its key is anKeys[6] = 8, the loyalty sort,
// which matches the loyalty shown in text column 5. A column moved in kSetColumns or ColumnText
// has to move here as well.
constexpr HeaderKeys kPersonHeaderKeys[5] = {
    {7808659, {53, 2, 4, 5, 12, 6, 8, 9, 10, 50, kLocationKey}, 11},
    {7808671, {53, 18, 26, 14, 13, 15, 17, 16, kLocationKey}, 9},
    {7808681, {53, 19, 20, 21, 22, 10, kLocationKey}, 7},
    {7808689, {53, 36, 37, 38, 39, 40, kLocationKey}, 7},
    {7808697, {53, 50, 51, 52, 27, kLocationKey}, 6},
};
// The direction member of each sort key 0 .. 53. The name (15) and the location (21) have one
// member for every set; keys 10 and 50 share theirs between the sets that show them.
constexpr int8_t kSortMember[54] = {15, 3,  17, 2,  1,  18, 19, 0,  20, 16, 4,  21, 33, 5,  7,  9,  11, 13,
                                    22, 23, 24, 25, 26, 27, 28, 29, 34, 53, 35, 36, 37, 38, 39, 40, 41, 42,
                                    43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 32, 30, 31, 15, 54, 55, 56, 15};
// The ability bits of keys 28 .. 35 and 41 .. 45.
constexpr uint32_t kAbilityKeys28[8] = {0x1, 0x2, 0x10, 0x20, 0x10000, 0x80, 0x100, 0x200};
// The index is the key minus the first key of its run: key 43 gives entry 2, mask 0x800, and key
// 33 gives entry 5 of the other table, 0x80.
constexpr uint32_t kAbilityKeys41[5] = {0x400, 0x1000, 0x800, 0x2000, 0x4000};

std::u16string Number(int32_t n) { return palace_text::Format("%d", n); }

// A text missing from the table becomes an empty string, so ColumnText can pass on lookups without
// testing them.
std::u16string TextOf(const CTextBlock* p) { return p ? std::u16string(p->GetText()) : std::u16string(); }

// Anything outside 1 to 4 becomes 5, so the result minus 1 is a valid index into the five-entry
// tables.
int32_t ClampSet(int32_t nSet) { return nSet >= 1 && nSet <= 4 ? nSet : 5; }

// The ruler of the base castle's nation, or one of his close relatives.
bool IsOfRoyalFamily(const CPerson* pPerson) {
  // Each step may be missing: a person may have no base castle, the castle no nation, the nation
  // no ruler. Any gap ends in false.
  const CCastle* pBase = pPerson ? pPerson->GetBaseCastle() : nullptr;
  const CNation* pNation = pBase ? pBase->m_pNation : nullptr;
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  if (!pRuler) return false;
  return pRuler == pPerson || pPerson->IsCloseRelativeOf(*pRuler);
}

}  // namespace

// Builds the fixed parts of the person list once: tabs, count, background and the headers of all
// five sets. Everything is created hidden, and ShowPersonListPanel shows what the current set
// needs. The order counts, because the headers are placed by the tabs' height and the captions by
// the headers.
void CDDDlgPalace::InitPersonnelImagesAndSprites() {
  CDDImageSet* pTabs = GetImageSet(203145);
  if (!pTabs) pTabs = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgArmyManagement_tab_top.BMP").c_str(), 203145, 1, 3, true);
  const int32_t anTabCaption[5] = {6711, 6712, 7442, 8098, 8288};
  const int32_t anTabTooltip[5] = {7188, 7189, 7473, 8099, 8289};
  int32_t x = 28, nTabHeight = 0;
  for (int32_t k = 0; k < 5; ++k) {
    CDDRolloverCmdBtn* p = NewRolloverCmb1(pTabs, 7808612 + k, x, 390, 1, true, CPoint2i(0, 0));
    if (!p) continue;
    // The caption's id is the button's plus 2137356. ShowPersonListPanel finds it by the same sum.
    if (CTextBlock* pCaption = NewTextBlockLike(7808612 + k + 2137356, TextOfIndex(anTabCaption[k]), CPoint2i(x + 5, 393))) {
      pCaption->m_nZ = PALACE_LIST_TEXT_LAYER;
      SetHidden(pCaption, true);
    }
    if (const CTextBlock* pTip = TextOfIndex(anTabTooltip[k])) SetSpriteTooltip(p, pTip, 2, 744);
    // The first tab starts pressed, matching the column set 1 chosen at the end of this function.
    p->SetColumn(k == 0 ? 2 : 0);
    p->SetVisible(false);
    // Kept for the background and the headers below, which hang under the tabs. If no tab could be
    // made it stays 0 and they move up to the tabs' line.
    nTabHeight = p->m_nHeight;
    // The next tab starts 5 to the right of this one. m_nX is absolute, so the dialog's left edge
    // is taken off to get back to the coordinates the creating call expects.
    x = p->m_nX - m_rect.m_nLeft + p->m_nWidth + 5;
  }
  if (CTextBlock* pCount = NewTextBlockLike(1082, TextOfIndex(8258), CPoint2i(28, 690))) {
    pCount->m_nZ = PALACE_LIST_TEXT_LAYER;
    SetHidden(pCount, true);
    // Right of the caption's words (its block is as wide as the template it copies).
    const int32_t nEnd = GAME_GetTextSize(pCount, -1, false).m_nCX;
    // The number stands 10 to the right of the caption's words: a caption 60 wide puts it at 28 +
    // 60 + 10 = 98. FillPersonListRows writes the count into it.
    if (CTextBlock* pNumber = NewTextBlock(1083, 28, u"", CPoint2i(28 + nEnd + 10, 690))) {
      pNumber->m_nZ = PALACE_LIST_TEXT_LAYER;
      SetHidden(pNumber, true);
    }
  }
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgArmyManagement_tab_bkgrnd.BMP").c_str(), 203146,
                                7808625, 1, 1, 28, 390 + nTabHeight, 1, true))
    p->SetVisible(false);
  for (const CellFile& c : kHeaderCells) {
    char szPath[64];
    // The header plates come in many widths, each in its own picture, and the image sets must be
    // loaded before the header buttons below ask for them.
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\cmn_btn_%d.bmp", c.nWidth);
    NewImageSet(FILE_AddVariantFolder(szPath).c_str(), c.nID, 1, 3, true);
  }
  int32_t nSet = 0;
  for (const PersonHeader& h : kPersonHeaders) {
    // The first header of each set returns to the left edge. The five sets thus lie on top of each
    // other in the same strip, and only one may be visible at a time.
    if (h.nID == kHeaderSetFirst[0] || h.nID == kHeaderSetFirst[1] || h.nID == kHeaderSetFirst[2] ||
        h.nID == kHeaderSetFirst[3] || h.nID == kHeaderSetFirst[4])
      x = 31;
    CDDRolloverCmdBtn* p = NewRolloverCmb1(GetImageSet(h.nCell), h.nID, x, 395 + nTabHeight, 2, false, CPoint2i(0, 0));
    if (!p) continue;
    p->SetVisible(false);
    // Headers stand edge to edge, each starting where the one before ended. A button that could
    // not be made takes no room.
    x = p->m_nX - m_rect.m_nLeft + p->m_nWidth;
  }
  (void)nSet;
  // Has to follow the loop, since each caption is placed by its button's position and fitted to
  // its width.
  InitPersonListHeaders();
  m_nColumnSet = 1;
}

// Writes the captions onto the header buttons and gives the buttons their tooltips. Caption ids
// are handed out in table order: set 1 uses 2137396 to 2137406 for its eleven headers, and set 2
// starts at 2137408.
void CDDDlgPalace::InitPersonListHeaders() {
  for (int32_t nSet = 0; nSet < 5; ++nSet) {
    int32_t nCaption = kHeaderCaptionFirst[nSet];
    for (const PersonHeader& h : kPersonHeaders) {
      // The table holds all the sets, so each pass takes only the headers within its own id range.
      if (h.nID < kHeaderSetFirst[nSet] || h.nID > kHeaderSetLast[nSet]) continue;
      CDDSprite* pButton = GetSprite(h.nID);
      if (!pButton) continue;  // a missing header takes no caption id
      if (CTextBlock* pCaption = NewTextBlockLike(nCaption++, TextOfIndex(h.nCaption),
                                                  CPoint2i(pButton->m_nX - m_rect.m_nLeft + 3, pButton->m_nY - m_rect.m_nTop))) {
        pCaption->m_nZ = PALACE_LIST_TEXT_LAYER;
        // A caption stays on its own plate: the last one of a set ran on under the list's
        // scroll arrow.
        GAME_FitTextToWidth(pCaption, pButton->m_nWidth - 3, -1, 1);
        SetHidden(pCaption, true);
      }
      if (const CTextBlock* pTip = TextOfIndex(h.nTooltip)) SetSpriteTooltip(pButton, pTip, 2, 744);
    }
  }
}

// Shows the panel around the rows for the current column set, with that set's tab pressed and its
// headers visible. The headers of the other four sets are hidden on each call, so it also serves
// to change from one set to another. The rows themselves are filled by FillPersonListRows.
void CDDDlgPalace::ShowPersonListPanel(bool bShow) {
  const int32_t nSet = ClampSet(m_nColumnSet);
  for (int32_t k = 0; k < 5; ++k) {
    if (CDDSprite* p = GetSprite(7808612 + k)) {
      p->SetVisible(bShow);
      p->SetColumn(k + 1 == nSet ? 2 : 0);
    }
    SetHidden(GetTextBlock(7808612 + k + 2137356), !bShow);
  }
  if (CDDSprite* p = GetSprite(7808625)) p->SetVisible(bShow);
  SetHidden(GetTextBlock(1082), !bShow);
  SetHidden(GetTextBlock(1083), !bShow);
  for (int32_t s = 0; s < 5; ++s) {
    // Runs through the caption ids just as InitPersonListHeaders gave them out.
    int32_t nCaption = kHeaderCaptionFirst[s];
    for (const PersonHeader& h : kPersonHeaders) {
      if (h.nID < kHeaderSetFirst[s] || h.nID > kHeaderSetLast[s]) continue;
      CDDSprite* p = GetSprite(h.nID);
      // Skipping before the counter advances repeats the rule used when the captions were made.
      // Counting a missing header here would shift the captions after it to the wrong buttons.
      if (!p) continue;
      // The set numbers start at 1 and the loop at 0, hence s + 1.
      const bool bHeader = bShow && s + 1 == nSet;
      p->SetVisible(bHeader);
      SetHidden(GetTextBlock(nCaption++), !bHeader);
    }
  }
}

// Every variant that shows the person list builds its rows: without them the list is a stack of
// blank plates under a count of persons.
CDDSprite* CDDDlgPalace::CreatePersonRow(CPerson* pPerson) {
  if (!pPerson) return nullptr;
  CDDImageSet* pCells = GetImageSet(20);
  if (!pCells) pCells = NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_info_slot.bmp").c_str(), 20, 1, 3, true);
  // The rows of all five sets are made together, so changing the set later only shows other
  // sprites.
  for (int32_t nSet = 1; nSet <= 5; ++nSet) {
    const int32_t nID = kSetBases[nSet - 1].nRow + pPerson->m_nID;
    // A row that exists is kept, which lets the function be called again for the same person.
    if (GetSprite(nID)) continue;
    // Brask's rows are rollover buttons, the other variants' plain sprites. Layer 5 is only a
    // start; FillPersonListRows lifts the new rows to 1205.
    CDDSprite* pRow = GAME_GetVariant() == EGameVariant::Brask
                          ? NewRolloverCmb1(pCells, nID, 0, 0, 5, false, CPoint2i(0, 0))
                          : NewSprite2(pCells, nID, 0, 0, 5);
    if (!pRow) continue;
    // Hidden until FillPersonListRows has given the row its place; it is created at 0, 0.
    pRow->SetVisible(false);
    TagSprite(nID, pPerson->m_nID);
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_PALACE_PERSON_MENUITEM"))
      SetSpriteTooltip(pRow, pTip, 2, 744);
  }
  // The columns follow after the rows because CreateColumnSetSprites attaches its sprites to the
  // row and gives up when there is none.
  CreateColumnSet1Sprites(pPerson);
  CreateColumnSet2Sprites(pPerson);
  CreateColumnSet3Sprites(pPerson);
  CreateColumnSet4Sprites(pPerson);
  CreateColumnSet5Sprites(pPerson);
  // All sets are built, but the caller gets the row of the current one, or null if that one could
  // not be made.
  return GetSprite(kSetBases[ClampSet(m_nColumnSet) - 1].nRow + pPerson->m_nID);
}

// Makes everything that lies on one person's row in one set: portraits, name, empty column texts,
// location icons and, in set 5, the spouse. All of it starts hidden. FillColumnSet later writes
// the texts and decides what is seen.
void CDDDlgPalace::CreateColumnSetSprites(CPerson* pPerson, int32_t nSet) {
  if (!pPerson || nSet < 1 || nSet > 5) return;
  const SetBases& b = kSetBases[nSet - 1];
  const SetColumns& c = kSetColumns[nSet - 1];
  const int32_t nPerson = pPerson->m_nID;
  CDDSprite* pRow = GetSprite(b.nRow + nPerson);
  // The name text serves as the sign that the set is complete. Without this test a second call
  // would create all the sprites again under the same ids.
  if (!pRow || GetTextBlock(b.nName + nPerson)) return;  // made once
  const int32_t anIconSets[3] = {203111, 203112, 203113};
  const char* apszIcons[3] = {"images\\wrld\\dlgPalace_icon_arrivingPerson.bmp", "images\\wrld\\dlgPalace_icon_inCity.bmp",
                              "images\\wrld\\dlgPalace_icon_inArmy.bmp"};
  for (int32_t k = 0; k < 3; ++k)
    if (!GetImageSet(anIconSets[k])) NewImageSet(FILE_AddVariantFolder(apszIcons[k]).c_str(), anIconSets[k], 1, 1, true);
  // Made as a child of the row, at 1, 1 within it. The tag carries the person's id, so a click on
  // the portrait can be traced to him.
  if (CDDSprite* pTiny = NewSprite2(pRow, GetImageSet(LoadTinyPortrait(pPerson)), b.nTiny + nPerson, 1, 1, 1)) {
    TagSprite(pTiny->m_nID, nPerson);
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT"))
      SetSpriteTooltip(pTiny, pTip, 2, 744);
    pTiny->SetVisible(false);
  }
  // The drag image is not attached to the row, so it can be moved freely, and its high layer keeps
  // it in front of the lists.
  if (CDDSprite* pDrag = NewSprite2(GetImageSet(LoadMiniPortrait(pPerson)), b.nDrag + nPerson, 0, 0, 32667)) {
    DecorateMiniPortrait(pDrag, b.nDrag + nPerson - PALACE_BASE_MINI_PORTRAIT, pPerson, false);
    TagSprite(pDrag->m_nID, nPerson);
    pDrag->SetVisible(false);
  }
  if (CTextBlock* pName = NewTextBlock(b.nName + nPerson, 0, pPerson->GetDisplayName(), CPoint2i(20, 3))) {
    pName->m_nZ = PALACE_LIST_TEXT_LAYER;
    // The name gets 65 of width at most, as the first column of the set begins to the right of it.
    GAME_FitTextToWidth(pName, 65, -1, 1);
    SetHidden(pName, true);
  }
  for (int32_t k = 0; k < c.nColumns; ++k) {
    const CDDSprite* pHeader = GetSprite(c.anHeader[k]);
    // The text is lined up with its header's left edge. If the header was not made, the column
    // falls back to x 0.
    const int32_t x = pHeader ? pHeader->m_nX - m_rect.m_nLeft : 0;
    // True for the columns that show words or a mark: status, city, sex, title and the X columns.
    // The rest show figures and are created with 28, like the count below the list. The list has
    // to agree with what ColumnText returns.
    const bool bWords = (nSet == 1 && (k == 0 || k == 6 || k == 7 || k == 8)) || (nSet == 3 && k == 4) ||
                        (nSet == 4 && k == 0) || (nSet == 5 && k <= 1);
    if (CTextBlock* p = NewTextBlock(c.anText[k] + nPerson, bWords ? 0 : 28, u"", CPoint2i(x, -1))) {
      p->m_nZ = PALACE_LIST_TEXT_LAYER;
      SetHidden(p, true);
    }
  }
  const CDDSprite* pLocation = GetSprite(c.nLocationHeader);
  const int32_t xIcon = (pLocation ? pLocation->m_nX - m_rect.m_nLeft : 0) - 20;
  // The order arriving, in city, in army is the same as in anIconSets above and in FillColumnSet,
  // which picks the icon by this index.
  const int32_t anIcons[3] = {b.nArriving, b.nInCity, b.nInArmy};
  for (int32_t k = 0; k < 3; ++k)
    if (CDDSprite* pIcon = NewSprite2(pRow, GetImageSet(anIconSets[k]), anIcons[k] + nPerson, xIcon, 0, 5)) {
      if (k == 0 && nSet >= 2)
        if (const CTextBlock* pTip = TextOfIndex(5693)) SetSpriteTooltip(pIcon, pTip, 2, 744);
      pIcon->SetVisible(false);
    }
  // Lies 15 to the right of the location icons and one layer above them, so the number of turns
  // can be read beside the arriving icon.
  if (CDDSprite* pTurns = NewSprite2(pRow, GetImageSet(205734), b.nTurns + nPerson, xIcon + 15, 0, 6)) {
    pTurns->SetCaption(NewPortraitCaption(*pTurns, u"", 28, CPoint2i(0, 0)));
    pTurns->SetVisible(false);
  }
  // Set 5 shows the spouse when the campaign knows him or her.
  CCampaignData* pCampaign = Campaign();
  CPerson* pSpouse = nSet == 5 && pCampaign ? pCampaign->m_personList.FindById(pPerson->m_nSpouseID) : nullptr;
  if (pSpouse && pPerson->m_nSpouseID != -1) {
    CDDSprite* pPortrait = NewSprite2(pRow, GetImageSet(LoadTinyPortrait(pSpouse)), kSpousePortrait + nPerson, 346, 1, 1);
    if (pPortrait) {
      // The tag is the spouse's id, not that of the person whose row it is, so the portrait stands
      // for the spouse.
      TagSprite(pPortrait->m_nID, pSpouse->m_nID);
      if (const CTextBlock* pTip = TextOfIndex(7297)) SetSpriteTooltip(pPortrait, pTip, 2, 744);
      pPortrait->SetVisible(false);
    }
    const CDDSprite* pHeader = GetSprite(kSpouseHeader);
    // The name begins 5 to the right of the portrait's width, counted from the spouse header.
    // Without a portrait it moves left by that width.
    const int32_t x = (pHeader ? pHeader->m_nX - m_rect.m_nLeft : 0) + (pPortrait ? pPortrait->m_nWidth : 0) + 5;
    if (CTextBlock* p = NewTextBlock(kSpouseName + nPerson, 0, pSpouse->GetDisplayName(), CPoint2i(x, -1))) {
      p->m_nZ = PALACE_LIST_TEXT_LAYER;
      SetHidden(p, true);
    }
  }
}

// Returns the text of one column for one person. Header, sort key and text share the column's
// position, so a column inserted here needs matching entries in kSetColumns and kPersonHeaderKeys.
std::u16string CDDDlgPalace::ColumnText(int32_t nSet, int32_t nColumn, CPerson* pPerson) {
  CCampaignData* pCampaign = Campaign();
  if (!pPerson) return u"";
  const int32_t nYear = pPerson->GetCurrentYear();
  // Set and column are joined in one number: set 3, column 4 is 304. This works as long as a set
  // has fewer than 100 columns. An unknown pair gives an empty text.
  switch (nSet * 100 + nColumn) {
    case 100: return TextOf(TextOfIndex(GAME_GetPersonStatusTextId(pPerson, pCampaign)));
    case 101: return Number(pPerson->GetAge(nYear));
    case 102: return Number(pPerson->GetPoliticalSkill(false, false));
    case 103: return Number(pPerson->GetIntelligence(true));
    case 104: return Number(pPerson->GetPopularity(true));
    case 105: return pPerson->IsRuler() ? u"--" : Number(pPerson->m_nLoyalty);
    // A ruler has no loyalty to show, so two dashes stand in its place.
    case 106: {
      const CCastle* pBase = pPerson->GetBaseCastle();
      return pBase ? TextOf(TextOfIndex(GAME_GetCityDisplayName(pBase->GetName()))) : u"";
    }
    case 107:
    // The royal family column appears in sets 1 and 3 with the same content, just as both headers
    // use sort key 10.
    case 304: return IsOfRoyalFamily(pPerson) ? u"X" : u"";
    case 108: return TextOf(DLG_GetTextBlockByTag(pPerson->m_bMale ? "LOCALTEXT_STD_MALE_ABBREVIATION"
                                                                    : "LOCALTEXT_STD_FEMALE_ABBREVIATION"));
    case 200: return Number(pPerson->GetLeadership(true, false));
    case 201: return Number(pPerson->GetCombatSkill(true));
    case 202: return Number(pPerson->GetUnitSkill(0, true));
    case 203: return Number(pPerson->GetUnitSkill(1, true));
    case 204: return Number(pPerson->GetUnitSkill(4, true));
    case 205: return Number(pPerson->GetUnitSkill(2, true));
    case 206: return Number(pPerson->GetUnitSkill(3, true));
    case 300: return Number(pPerson->m_reward.GetMeritValue(true));
    // Battles fought are the won and the lost together.
    case 301: return Number(pPerson->m_reward.m_nBattlesWon + pPerson->m_reward.m_nBattlesLost);
    case 302: return Number(pPerson->m_reward.m_nFlagsCut);
    case 303: return Number(pPerson->m_reward.m_nGeneralsKilled + pPerson->m_reward.m_nCommandersKilled);
    case 400: {
      // Showing a person never changes him: an unset title (-1) reads as no title.
      const int32_t nTitle = pPerson->m_nTitle;
      // Titles 0 to 28 have a name. 29 and above, like anything negative, read as none, which also
      // keeps the index given to GAME_GetPalaceRankTitle in range.
      if (nTitle >= 0 && nTitle < kNoTitle) return TextOf(GAME_GetPalaceRankTitle(nTitle));
      return TextOf(DLG_GetTextBlockByTag("LOCALTEXT_STD_NONE"));
    }
    case 401: return Number(pPerson->GetMaxDivisionsByTitle());
    case 402: return Number(pPerson->GetPoliticalSkillBonusByTitle());
    case 403: return Number(pPerson->GetLeadershipBonusByTitle());
    case 404: return Number(pPerson->GetPopularityBonusByTitle());
    case 500: return TextOf(TextOfIndex(pPerson->m_bMale ? 8082 : 8083));
    // Marks the four persons with the ids 10020 to 10023.
    case 501: return pPerson->m_nID >= 10020 && pPerson->m_nID <= 10023 ? u"X" : u"";
    case 502: return Number(pPerson->CountSpecialItems());
    default: return u"";
  }
}

// Shows or hides one person's columns in one set at height y. FillPersonListRows wants this for
// all five sets of each row, with bShow true for the current one at most, so the hiding path has
// to be as complete as the showing one.
void CDDDlgPalace::FillColumnSet(int32_t nSet, bool bShow, CPerson* pPerson, int32_t y) {
  if (!pPerson || nSet < 1 || nSet > 5) return;
  CCampaignData* pCampaign = Campaign();
  const SetBases& b = kSetBases[nSet - 1];
  const SetColumns& c = kSetColumns[nSet - 1];
  const int32_t nPerson = pPerson->m_nID;
  CCastle* pBase = pPerson->GetBaseCastle();
  // Own means that the base castle belongs to the player's nation. It decides below whether the
  // location may be shown.
  const bool bOwn = pBase && m_pPlayerNation && pBase->m_pNation == m_pPlayerNation;
  CDDSprite* pRow = GetSprite(b.nRow + nPerson);
  if (pRow) pRow->SetVisible(bShow);
  if (CDDSprite* pTiny = GetSprite(b.nTiny + nPerson)) pTiny->SetVisible(bShow);
  if (CTextBlock* pName = GetTextBlock(b.nName + nPerson)) {
    // Positions are updated only on showing; a hidden text may keep an old place because the next
    // showing sets it again.
    if (bShow) pName->m_nY = y + 3;
    // Beside the tiny portrait in the row: placed from the dialog's edge it began left of the
    // list's frame.
    if (bShow && pRow) pName->m_nX = pRow->m_nX + 20;
    SetHidden(pName, !bShow);
  }
  for (int32_t k = 0; k < c.nColumns; ++k) {
    CTextBlock* p = GetTextBlock(c.anText[k] + nPerson);
    if (!p) continue;
    if (bShow) {
      // The text is written anew each time the row is shown, so changed figures appear with the
      // next refresh. Hidden rows are not brought up to date.
      p->SetText(ColumnText(nSet, k, pPerson).c_str());
      p->m_nY = y;
      // The status and the city are cut to their header.
      if (nSet == 1 && (k == 0 || k == 6))
        if (const CDDSprite* pHeader = GetSprite(c.anHeader[k])) GAME_FitTextToWidth(p, pHeader->m_nWidth, -1, 1);
    }
    SetHidden(p, !bShow);
  }
  if (nSet == 5) {
    // The spouse is looked up again on each fill, so portrait and name disappear once the marriage
    // is over or the spouse is no longer found.
    CPerson* pSpouse = pCampaign && pPerson->m_nSpouseID != -1 ? pCampaign->m_personList.FindById(pPerson->m_nSpouseID) : nullptr;
    if (CDDSprite* p = GetSprite(kSpousePortrait + nPerson)) p->SetVisible(bShow && pSpouse);
    if (CTextBlock* p = GetTextBlock(kSpouseName + nPerson)) {
      if (bShow) p->m_nY = y;
      SetHidden(p, !(bShow && pSpouse));
    }
  }
  CDDSprite* apIcons[3] = {GetSprite(b.nArriving + nPerson), GetSprite(b.nInCity + nPerson), GetSprite(b.nInArmy + nPerson)};
  for (CDDSprite* p : apIcons)
    if (p) {
      // All three icons and the turns box are cleared first, even on showing. The person may have
      // moved since the last fill, and only one icon may remain.
      p->SetVisible(false);
      p->SetZOrder(-5);
    }
  if (CDDSprite* pTurns = GetSprite(b.nTurns + nPerson)) pTurns->SetVisible(false);
  if (!bShow) return;
  // Where the person is: only for the player's own castles and those he spies on.
  if (!bOwn && !(pBase && pBase->IsSpiedOnByNation(m_pPlayerNation))) return;
  const EPersonLocation eWhere = LocationOfPerson(pPerson);
  // Index into apIcons: 0 arriving, 1 in the city, 2 in an army. The city is also the answer for
  // any location that is neither of the others.
  const int32_t nIcon = eWhere == EPersonLocation::Arriving ? 0 : eWhere == EPersonLocation::InArmy ? 2 : 1;
  // Only someone on the way has a number of turns to show, taken from m_nBusyTurns.
  if (eWhere == EPersonLocation::Arriving) {
    if (CDDSprite* pTurns = GetSprite(b.nTurns + nPerson)) {
      if (CTextBlock* pCaption = pTurns->GetCaption()) pCaption->SetText(Number(pPerson->m_nBusyTurns).c_str());
      pTurns->SetZOrder(6);
      pTurns->SetVisible(true);
    }
  }
  if (CDDSprite* p = apIcons[nIcon]) {
    p->SetZOrder(5);
    p->SetVisible(true);
  }
}

// Decides which location icon a person gets. The tests run in a fixed order: someone busy counts
// as arriving even if he is in an army.
CDDDlgPalace::EPersonLocation CDDDlgPalace::LocationOfPerson(const CPerson* pPerson) {
  if (!pPerson) return EPersonLocation::InCity;
  // The age test keeps children out: a person of 14 with busy turns left is not shown as arriving
  // but goes on to the army test.
  if (pPerson->m_nBusyTurns >= 1 && pPerson->GetAge(pPerson->GetCurrentYear()) >= 15) return EPersonLocation::Arriving;
  const CCampaignData* pCampaign = Campaign();
  if (pCampaign && pCampaign->m_worldArmyList.FindByPersonID(pPerson->m_nID)) return EPersonLocation::InArmy;
  return EPersonLocation::InCity;
}

// Sorts m_lstPersons in place by the given key, in the direction stored for it, and returns the
// key used. It does not turn the direction; SortPersonListByHeader does that before the list is
// rebuilt, so a plain rebuild keeps the order.
int32_t CDDDlgPalace::SortPersonList(int32_t nKey) {
  // Key 49 has no sort of its own and becomes 0, the name, as does everything outside 1 to 53. The
  // result is then a valid index into kSortMember's 54 entries.
  if (nKey < 1 || nKey > 53 || nKey == 49) nKey = 0;
  CPersonList& l = m_lstPersons;
  // The first order of each key when its member is true, the second when false.
  const bool b = m_abPersonSortDirection[kSortMember[nKey]];
  // Runs exactly one of the two sorts. They are passed as lambdas so that the other one does not
  // touch the list.
  auto either = [b](auto first, auto second) { b ? first() : second(); };
  switch (nKey) {
    case 0:
    case 53: l.SortByDisplayName(b); break;
    // Key 1 leaves the persons in the order they were gathered.
    case 1: break;
    case 2: either([&] { l.SortByJobRankAscending(); }, [&] { l.SortByJobRankDescending(); }); break;
    case 3: either([&] { l.SortByBackgroundAscending(); }, [&] { l.SortByBackgroundDescending(); }); break;
    case 4: {
      // The descending age sort needs the current year, which is read from the first person. An
      // empty list gives 0, and then there is nobody to sort.
      const int32_t nYear = l.m_lstPersons.empty() || !l.m_lstPersons.front() ? 0 : l.m_lstPersons.front()->GetCurrentYear();
      either([&] { l.SortByAgeAscending(); }, [&] { l.SortByAgeInYearDescending(nYear); });
      break;
    }
    case 5: either([&] { l.SortByPoliticalSkillAscending(); }, [&] { l.SortByPoliticalSkillDescending(); }); break;
    case 6: either([&] { l.SortByPopularityAscending(); }, [&] { l.SortByPopularityDescending(); }); break;
    case 7: either([&] { l.SortByVirtueAscending(); }, [&] { l.SortByVirtueDescending(); }); break;
    case 8: either([&] { l.SortByLoyaltyAscending(); }, [&] { l.SortByLoyaltyDescending(); }); break;
    case 9:
      // Here the descending sort is the first order, the opposite of the ability and figure keys
      // around it.
      either([&] { l.SortByBaseCastleNameDescending(false); }, [&] { l.SortByBaseCastleNameAscending(false); });
      break;
    case 10: l.SortByRulerFamily(m_pPlayerNation ? m_pPlayerNation->GetRuler(false) : nullptr, b); break;
    case 11: either([&] { l.SortByDutyBusyFirst(); }, [&] { l.SortByDutyIdleFirst(); }); break;
    case 12: either([&] { l.SortByIntelligenceAscending(true); }, [&] { l.SortByIntelligenceDescending(true); }); break;
    case 13:
      either([&] { l.SortByHeavyInfantrySkillAscending(true); }, [&] { l.SortByHeavyInfantrySkillDescending(true); });
      break;
    case 14:
      either([&] { l.SortByLightInfantrySkillAscending(true); }, [&] { l.SortByLightInfantrySkillDescending(true); });
      break;
    case 15: either([&] { l.SortByArcherSkillAscending(true); }, [&] { l.SortByArcherSkillDescending(true); }); break;
    case 16: either([&] { l.SortByRiflemanSkillAscending(true); }, [&] { l.SortByRiflemanSkillDescending(true); }); break;
    case 17: either([&] { l.SortByCavalrySkillAscending(true); }, [&] { l.SortByCavalrySkillDescending(true); }); break;
    case 18: either([&] { l.SortByLeadershipAscending(true); }, [&] { l.SortByLeadershipDescending(true); }); break;
    case 19: either([&] { l.SortByMeritAscending(); }, [&] { l.SortByMeritDescending(); }); break;
    case 20: either([&] { l.SortByBattleCountAscending(); }, [&] { l.SortByBattleCountDescending(); }); break;
    case 21: either([&] { l.SortByFlagsCapturedAscending(); }, [&] { l.SortByFlagsCapturedDescending(); }); break;
    case 22: either([&] { l.SortByHeadsTakenAscending(); }, [&] { l.SortByHeadsTakenDescending(); }); break;
    case 23: either([&] { l.SortBySpecialSkillsAnyFirst(); }, [&] { l.SortBySpecialSkillsNoneFirst(); }); break;
    case 24: either([&] { l.SortBySpecialSkillsTwoFirst(); }, [&] { l.SortBySpecialSkillsTwoLast(); }); break;
    case 25:
      either([&] { l.SortBySpecialSkillsThreeOrMoreFirst(); }, [&] { l.SortBySpecialSkillsThreeOrMoreLast(); });
      break;
    case 26:
    case 46: either([&] { l.SortByCombatSkillAscending(true); }, [&] { l.SortByCombatSkillDescending(true); }); break;
    case 27: either([&] { l.SortByMarriedLast(); }, [&] { l.SortByMarriedFirst(); }); break;
    // Reversed like the city name: a true member sorts the titles descending.
    case 36: either([&] { l.SortByTitleDescending(); }, [&] { l.SortByTitleAscending(); }); break;
    case 37: either([&] { l.SortByMaxDivisionsAscending(); }, [&] { l.SortByMaxDivisionsDescending(); }); break;
    case 38:
      either([&] { l.SortByPoliticalSkillBonusAscending(); }, [&] { l.SortByPoliticalSkillBonusDescending(); });
      break;
    case 39: either([&] { l.SortByLeadershipBonusAscending(); }, [&] { l.SortByLeadershipBonusDescending(); }); break;
    case 40: either([&] { l.SortByPopularityBonusAscending(); }, [&] { l.SortByPopularityBonusDescending(); }); break;
    case 47:
      either([&] { l.SortByMissionSuccessRateAscending(); }, [&] { l.SortByMissionSuccessRateDescending(); });
      break;
    case 48: either([&] { l.SortByLatestMissionAscending(); }, [&] { l.SortByLatestMissionDescending(); }); break;
    case 50: either([&] { l.SortBySexFemaleFirst(); }, [&] { l.SortBySexMaleFirst(); }); break;
    case 51: l.SortBySpecialAgents(b); break;
    case 52: l.SortBySpecialItemCount(b); break;
    default: {
      // Only the keys 28 to 35 and 41 to 45 get this far, which are the lengths of the two tables.
      // A new key needs its own case above, or it would index outside them.
      const uint32_t dwMask = nKey <= 35 ? kAbilityKeys28[nKey - 28] : kAbilityKeys41[nKey - 41];
      either([&] { l.SortByAbilityWithoutFirst(dwMask); }, [&] { l.SortByAbilityWithFirst(dwMask); });
      break;
    }
  }
  return nKey;
}

// Returns the header of the current column set under the point, or null. Comparing ids with the
// set's range leaves out the tabs, rows and other sprites the point may hit.
CDDSprite* CDDDlgPalace::PersonHeaderAt(const CPoint2i& pt) {
  CDDSprite* pSprite = ListPanelSpriteAt(pt);
  const HeaderKeys& h = kPersonHeaderKeys[ClampSet(m_nColumnSet) - 1];
  return pSprite && pSprite->m_nID >= h.nFirst && pSprite->m_nID < h.nFirst + h.nCount ? pSprite : nullptr;
}

void CDDDlgPalace::SortPersonListByHeader(const CPoint2i& pt) {
  CDDSprite* pHeader = PersonHeaderAt(pt);
  // The press has put the header into column 2, so a release over a header that was not pressed
  // sorts nothing.
  if (!pHeader || pHeader->GetColumn() != 2) return;
  pHeader->SetColumn(0);
  if (m_lstPersons.m_lstPersons.empty()) return;
  const HeaderKeys& h = kPersonHeaderKeys[ClampSet(m_nColumnSet) - 1];
  // Position in the set gives the key: with set 2 shown, header 7808673 is two after 7808671 and
  // yields key 26, the combat skill.
  const int32_t nKey = h.anKeys[pHeader->m_nID - h.nFirst];
  // A reference into the dialog's flags, so the assignment below is what SortPersonList reads
  // later. Headers with the same key in different sets share the member and therefore their
  // direction.
  bool& bMember = m_abPersonSortDirection[kSortMember[nKey]];
  const bool bWas = bMember;
  // Turned before sorting. A member that was true becomes false, so a click on the age header then
  // runs the descending sort, and the next click the ascending one.
  bMember = !bWas;
  // Turning a header back from its second order starts the group's other headers afresh.
  if (bWas)
    for (int32_t k = 0; k < h.nCount; ++k)
      if (h.anKeys[k] != nKey) m_abPersonSortDirection[kSortMember[h.anKeys[k]]] = true;
  if (nKey == kLocationKey) {
    // Where the persons are is known only for the own nation's castles and the spied ones.
    const CPerson* pFirst = m_lstPersons.m_lstPersons.front();
    const CCastle* pBase = pFirst ? pFirst->GetBaseCastle() : nullptr;
    const bool bKnown = pBase && m_pPlayerNation &&
                        (pBase->m_pNation == m_pPlayerNation || pBase->IsSpiedOnByNation(m_pPlayerNation));
    if (!bKnown) return;
  }
  const int32_t nTab = GetActiveModeTab();
  const bool bListed = nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_MARRIAGE || nTab == PALACE_TAB_GOVERNOR ||
                       nTab == PALACE_TAB_ITEMS || nTab == PALACE_TAB_MESSENGER || nTab == PALACE_TAB_RANKING ||
                       nTab == PALACE_TAB_FOREIGN;
  GAME_SetCursorStyle(2, true);
  // BuildPersonList hides the old rows itself on some pages, but not on the messenger and ranking
  // pages, so it is done here for all of them.
  if (bListed) FillPersonListRows(false);
  // The list is gathered again and not merely sorted. The key given here is stored as
  // m_nPersonSortKey and is used by later rebuilds.
  BuildPersonList(nKey);
  if (bListed) FillPersonListRows(true);
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// Finishes whatever the press over the list began. The steps run one after another without
// returning: selection, drop of a drag, arrows, and last the headers. Each checks its own state
// and does nothing if it was not concerned.
void CDDDlgPalace::OnPersonListLButtonUp(const CPoint2i& pt) {
  const int32_t nTab = GetActiveModeTab();
  if (m_nSelectedPersonID != -1) {
    // With Ctrl the press has already added the row; the release keeps that selection.
    if (!m_bAddToSelection) {
      // A plain click replaces the whole selection with the one person.
      m_lstSelectedPersonIDs.RemoveAll();
      m_lstSelectedPersonIDs.AddTail(m_nSelectedPersonID);
    }
    // The ranking page needs only its rows redrawn. The clamp that RefreshPage would do has to be
    // called here by hand.
    if (nTab == PALACE_TAB_RANKING) {
      ClampListRows();
      FillPersonListRows(true);
    } else {
      RefreshPage(true, true);
    }
  }
  // A selected portrait or highlighted sprites mean that persons were being dragged. The page
  // decides what the drop means: a governor's post, a title on the ranking page, or a move to a
  // city on the others.
  if (m_pSelectedPortrait || !m_lstHighlightedSprites.IsEmpty()) {
    if (nTab == PALACE_TAB_GOVERNOR)
      DropPersonOnGovernorCity(pt);
    else if (nTab != PALACE_TAB_RANKING)
      DropPersonsOnCity(pt);
    else
      DropPersonOnTitle(pt);
  }
  // Ulvo and Irda scroll by a single row, the other variants by a full window of rows.
  const int32_t nStep = IsUlvoOrIrda() ? 1 : PALACE_PERSON_ROWS;
  if (CDDSprite* pDown = GetSprite(PALACE_SPRITE_PERSON_DOWN); pDown && pDown->GetColumn() == 2) {
    ScrollList(nStep, true);
    // Released after scrolling, not before: ClampListRows recognises the scrolled list by its
    // pressed arrow.
    pDown->SetColumn(0);
  }
  if (CDDSprite* pUp = GetSprite(PALACE_SPRITE_PERSON_UP); pUp && pUp->GetColumn() == 2) {
    ScrollList(nStep, false);
    pUp->SetColumn(0);
  }
  // Can be called for any release, as it returns at once unless the point lies on a pressed
  // header.
  SortPersonListByHeader(pt);
}
