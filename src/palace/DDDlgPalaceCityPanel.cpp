// The city list's panel: its set and sub-set tabs, the count, the column headers that sort the
// list, the two arrows and the OK button that carries out the page's action for the selected
// persons and the selected city.
#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "shell/NameLookup.h"
#include "palace/DDDlgPalaceText.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

constexpr int32_t kCityTabCells = 203145;
constexpr int32_t kCityOk = 10228080;
// The city rows of each set and sub-set: base + castle id.
constexpr int32_t kRowBaseSet1 = 1539;
// Each base lies at least 501 above the one before it, so castle ids 0 to 500 never reach into the
// next group: 1539 + 500 = 2039, one short of 2040. CastleOfCityRow relies on this spacing to turn
// a sprite id back into a castle.
constexpr int32_t kRowBaseSet2Sub1 = 2040;
constexpr int32_t kRowBaseSet2Sub2 = 2541;
constexpr int32_t kRowBaseSet3Sub1 = 3043;
constexpr int32_t kRowBaseSet3Sub2 = 3544;

// A header of the city list: its button, cell set, caption text id and key, tooltip key, sort key
// (0 the name) and its group: set and sub-set (0: the whole set).
struct CityHeader {
  int32_t nID;
  int32_t nCell;
  int32_t nCaption;
  const char* pszCaption;
  const char* pszTooltip;
  // Serves both as the index into m_abCitySortDirection and as the argument to BuildCityList, so
  // headers with the same key share one direction. All the city name headers do so with key 0.
  int32_t nKey;
  int32_t nSet;
  int32_t nSubSet;
};
// The headers of one group must stay next to each other and in left to right order.
// InitTransferImagesAndSprites places each one at the right edge of the one before and starts
// again at the left whenever the set or sub-set changes.
constexpr CityHeader kHeaders[] = {
    {7808630, 203188, 2137369, "LOCALTEXT_STD_PALACE_CITYMODE_CITYNAME", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_CITYNAME", 0, 1, 0},
    {7808631, 203189, 2137370, "LOCALTEXT_STD_PALACE_CITYMODE_GOVERNOR", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_GOVERNOR", 1, 1, 0},
    {7808632, 203191, 2137371, "LOCALTEXT_STD_PALACE_CITYMODE_NUM_GENS", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_NUM_GENS", 3, 1, 0},
    {7808633, 203196, 2137372, "LOCALTEXT_Pemra_PALACE_CITYMODE_NUM_FACILITIES", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_NUM_FACILITIES", 5, 1, 0},
    {7808635, 203188, 2137374, "LOCALTEXT_STD_PALACE_CITYMODE_CITYNAME", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_CITYNAME", 0, 2, 1},
    {7808636, 203195, 2137375, "LOCALTEXT_STD_PALACE_CITYMODE_HINF", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_HINF", 7, 2, 1},
    {7808637, 203195, 2137376, "LOCALTEXT_STD_PALACE_CITYMODE_LINF", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_LINF", 8, 2, 1},
    {7808638, 203195, 2137377, "LOCALTEXT_STD_PALACE_CITYMODE_ARC", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_ARCHERS", 9, 2, 1},
    {7808639, 203195, 2137378, "LOCALTEXT_STD_PALACE_CITYMODE_CAV", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_CAVALRY", 10, 2, 1},
    {7808640, 203195, 2137379, "LOCALTEXT_STD_PALACE_CITYMODE_RIFLE", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_RIFLE", 11, 2, 1},
    {7808642, 203188, 2137381, "LOCALTEXT_STD_PALACE_CITYMODE_CITYNAME", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_CITYNAME", 0, 2, 2},
    {7808643, 203195, 2137382, "LOCALTEXT_STD_PALACE_CITYMODE_HINF", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_HINF", 13, 2, 2},
    {7808644, 203195, 2137383, "LOCALTEXT_STD_PALACE_CITYMODE_LINF", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_LINF", 14, 2, 2},
    {7808645, 203195, 2137384, "LOCALTEXT_STD_PALACE_CITYMODE_ARC", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_ARCHERS", 15, 2, 2},
    {7808646, 203195, 2137385, "LOCALTEXT_STD_PALACE_CITYMODE_CAV", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_CAVALRY", 16, 2, 2},
    {7808647, 203195, 2137386, "LOCALTEXT_STD_PALACE_CITYMODE_RIFLE", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_RIFLEMEN", 17, 2, 2},
    {7808650, 203188, 2137389, "LOCALTEXT_STD_PALACE_CITYMODE_CITYNAME", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_CITYNAME", 0, 3, 1},
    {7808651, 203193, 2137390, "LOCALTEXT_STD_PALACE_CITYMODE_FOOD", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_PROD_RATE_FOOD", 6, 3, 1},
    {7808653, 203188, 2137392, "LOCALTEXT_STD_PALACE_CITYMODE_CITYNAME", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_CITYNAME", 0, 3, 2},
    {7808654, 203193, 2137393, "LOCALTEXT_STD_PALACE_CITYMODE_FOOD", "LOCALTEXT_STD_TOOLTIP_PALACE_CITYMODE_INVENTORY_FOOD", 12, 3, 2},
};

struct CellSet {
  int32_t nID;
  const char* pszPath;
};
// InitTransferImagesAndSprites loads these before it creates the headers, which look their cells
// up by nCell. A header that uses a new cell set needs its entry here.
constexpr CellSet kCellSets[] = {
    {203188, "images\\cmn\\cmn_btn_303.BMP"}, {203189, "images\\cmn\\cmn_btn_303.bmp"},
    {203191, "images\\cmn\\cmn_btn_285.BMP"}, {203193, "images\\cmn\\cmn_btn_780.BMP"},
    {203195, "images\\cmn\\cmn_btn_159.BMP"}, {203196, "images\\cmn\\cmn_btn_195.bmp"},
};

// The columns of one group of the city list: the text base of each column (+ castle id) and the
// header that gives its x. The first set carries its city name in a block of its own; its status
// and troop figures have no header to stand under and are not shown.
struct CityColumns {
  int32_t nSet;
  int32_t nSubSet;
  int32_t nRowBase;
  // Only the first nCount entries of anText and anHeader are used, and entry k of one belongs to
  // entry k of the other. The rest stay zero and are not looked up.
  int32_t nCount;
  int32_t anText[6];
  int32_t anHeader[6];
};
constexpr int32_t kCityNameSet1 = 3591525;
constexpr int32_t kGovernorPortrait = 969086;
// The text bases keep the same distance of at least 501 as the row bases, so base + castle id
// gives each column of each castle its own block: 123715 + 500 = 124215, just below 124216.
constexpr CityColumns kCityColumns[] = {
    {1, 1, kRowBaseSet1, 4, {kCityNameSet1, 121209, 122211, 123213}, {7808630, 7808631, 7808632, 7808633}},
    {2, 1, kRowBaseSet2Sub1, 6, {123715, 124216, 124717, 125218, 125719, 126220}, {7808635, 7808636, 7808637, 7808638, 7808639, 7808640}},
    {2, 2, kRowBaseSet2Sub2, 6, {126722, 127223, 127724, 128225, 128726, 129227}, {7808642, 7808643, 7808644, 7808645, 7808646, 7808647}},
    {3, 1, kRowBaseSet3Sub1, 2, {129730, 130231}, {7808650, 7808651}},
    {3, 2, kRowBaseSet3Sub2, 2, {130733, 131234}, {7808653, 7808654}},
};
// The resource kinds of the troop columns, left to right: heavy and light infantry, archers,
// cavalry, riflemen.
constexpr int kTroopKinds[5] = {0, 1, 3, 2, 4};
constexpr int kFoodKind = 5;
// Room the governor's tiny portrait takes before his name.
constexpr int32_t kGovernorNameIndent = 30;

// The first set has no sub-sets, so it matches whatever nSubSet holds. The result points into
// kCityColumns itself, which lets FillCityColumns tell the shown group by its address; an unknown
// pair gives null.
const CityColumns* CityGroup(int32_t nSet, int32_t nSubSet) {
  for (const CityColumns& c : kCityColumns)
    if (c.nSet == nSet && (c.nSet == 1 || c.nSubSet == nSubSet)) return &c;
  return nullptr;
}

// The governor the city list names: the nation's ruler for its capital.
CPerson* CityGovernor(const CCastle& castle) {
  if (castle.IsCapital() && castle.m_pNation) return castle.m_pNation->GetRuler(false);
  return castle.GetGovernor(false);
}

std::u16string CityNumber(int32_t n) { return palace_text::Format("%d", n); }

// pszFormat must take exactly two ints. The buffer holds the longest case of "%d / %d": two
// numbers of 11 characters, three for the separator and the terminator make 26.
std::u16string CityPair(const char* pszFormat, int32_t a, int32_t b) {
  char sz[32];
  std::snprintf(sz, sizeof sz, pszFormat, a, b);
  return palace_text::Widen(sz);
}

// Cell column 2 is the pressed look, and the release handlers use it as the sign that the press
// began on this button. A missing sprite counts as not pressed.
bool IsCityButtonPressed(const CDDSprite* p) { return p && p->GetColumn() == 2; }

void SetCityTextHidden(CRenderObj* p, bool bHidden) { palace_text::SetHidden(p, bHidden); }

bool PemraBraskOrOzul() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

}  // namespace

// Reverses base + castle id for the rows of all five groups. Sprite 2045 is 506 above the first
// base and so out of its range, but 5 above the second, which gives castle 5. An id outside every
// range gives -1.
int32_t CDDDlgPalace::CastleOfCityRow(int32_t nSpriteID) {
  for (int32_t nBase : {kRowBaseSet1, kRowBaseSet2Sub1, kRowBaseSet2Sub2, kRowBaseSet3Sub1, kRowBaseSet3Sub2}) {
    const int32_t n = nSpriteID - nBase;
    if (n >= 0 && n <= 500) return n;
  }
  return -1;
}

// Finds the panel's control under the point even when a background plate is reported on top of it.
// A topmost sprite that is no background wins at once; otherwise the controls are tested one by
// one.
CDDSprite* CDDDlgPalace::ListPanelSpriteAt(const CPoint2i& pt) {
  CDDSprite* pTop = GetSpriteAtPoint(pt, true, false, false);
  const bool bBackground = pTop && (pTop->m_nID == PALACE_SPRITE_ACTION_PANEL || pTop->m_nID == 7808625 ||
                                    pTop->m_nID == 7808626);
  if (pTop && !bBackground) return pTop;
  // The visibility test matters because the headers of the different groups lie over each other in
  // the same strip; without it a hidden group's header could take the hit.
  auto hit = [&](int32_t nID) -> CDDSprite* {
    CDDSprite* p = GetSprite(nID);
    return p && p->IsVisible() && p->HitTest(pt, true, false, false) ? p : nullptr;
  };
  // Covers the id range of the tabs, sub-tabs and headers, leaving out the two backgrounds, which
  // would otherwise hit before the headers above them in number. The arrows and the OK button have
  // ids elsewhere and follow in a loop of their own.
  for (int32_t nID = 7808612; nID <= 7808702; ++nID)
    if (nID != 7808625 && nID != 7808626)
      if (CDDSprite* p = hit(nID)) return p;
  for (int32_t nID : {PALACE_SPRITE_PERSON_UP, PALACE_SPRITE_PERSON_DOWN, PALACE_SPRITE_CITY_UP,
                      PALACE_SPRITE_CITY_DOWN, kCityOk})
    if (CDDSprite* p = hit(nID)) return p;
  // No control was hit, so the caller gets the background itself, or null when nothing lies under
  // the point.
  return pTop;
}

// Must name the same group as CityGroup for the current set and sub-set. The sub-set is ignored in
// set 1, and a set other than 1 or 2 is treated as set 3.
int32_t CDDDlgPalace::CityRowBase() const {
  if (m_nCitySet == 1) return kRowBaseSet1;
  if (m_nCitySet == 2) return m_nCitySubSet == 1 ? kRowBaseSet2Sub1 : kRowBaseSet2Sub2;
  return m_nCitySubSet == 1 ? kRowBaseSet3Sub1 : kRowBaseSet3Sub2;
}

// Gives the text of one cell, with columns counted as in kCityColumns. Name and governor are shown
// for every castle; the figures below them only for castles of the player's nation.
std::u16string CDDDlgPalace::CityColumnText(CCastle* pCastle, int32_t nSet, int32_t nSubSet, int32_t nColumn) {
  if (!pCastle) return u"";
  if (nColumn == 0) {
    // Falls back to the castle's internal name when the display name has no text block, so the row
    // is not left blank.
    const CTextBlock* pName = TextOfIndex(GAME_GetCityDisplayName(pCastle->GetName()));
    return pName ? std::u16string(pName->GetText()) : palace_text::Widen(pCastle->GetName().GetString());
  }
  if (nSet == 1 && nColumn == 1) {
    CPerson* pGovernor = CityGovernor(*pCastle);
    return pGovernor && pGovernor->GetDisplayName() ? std::u16string(pGovernor->GetDisplayName()) : u"";
  }
  // From here on the values are figures. A castle of another nation, or a missing player nation,
  // shows a question mark in their place.
  if (!m_pPlayerNation || pCastle->GetNationID() != m_pPlayerNation->m_nID) return u"?";
  if (nSet == 1) {
    if (nColumn == 2) return CityNumber(pCastle->m_personList.GetCount());
    return CityPair("%d / %d", pCastle->CountBuiltFacilities(-1, 100), pCastle->GetSizeClass());
  }
  // Column 0 has already returned, so nColumn - 1 is at least 0 and the modulo keeps it inside the
  // table. In set 2, column 4 reads kTroopKinds[3], kind 2.
  const int nKind = nSet == 2 ? kTroopKinds[(nColumn - 1) % 5] : kFoodKind;
  // Sub-set 1 shows production as the sum of base, current production and facility bonus; with 20,
  // 5 and 3 the cell reads 28. Sub-set 2 shows stock against capacity, such as 150/400.
  if (nSubSet == 1)
    return CityNumber(pCastle->GetBaseProduction(nKind) + pCastle->GetProduction(nKind) + pCastle->GetFacilityBonus(nKind));
  return CityPair("%d/%d", pCastle->GetResourceAmount(nKind), pCastle->GetResourceCapacity(nKind, true));
}

// Writes one castle's row at height y and hides its texts in the other groups. All groups are
// walked, not just the shown one, because blocks created under an earlier tab would otherwise stay
// on screen. With bShow false the whole row is hidden.
void CDDDlgPalace::FillCityColumns(CCastle* pCastle, bool bShow, int32_t y) {
  if (!pCastle) return;
  const int32_t nCastle = pCastle->m_nID;
  const CityColumns* pShown = CityGroup(m_nCitySet, m_nCitySubSet);
  for (const CityColumns& c : kCityColumns) {
    const bool bGroup = bShow && &c == pShown;
    for (int32_t k = 0; k < c.nCount; ++k) {
      const CDDSprite* pHeader = GetSprite(c.anHeader[k]);
      CTextBlock* p = GetTextBlock(c.anText[k] + nCastle);
      // Blocks are created the first time their group is shown for this castle and reused
      // afterwards, so a group that was never opened has none.
      if (!p && bGroup) {
        // The name starts inside its row's plate, which begins right of the first header.
        const CDDSprite* pLeft = k == 0 ? GetSprite(c.nRowBase + nCastle) : pHeader;
        // Sprite positions are absolute while NewTextBlock takes them relative to the dialog,
        // hence the subtraction of m_rect.m_nLeft. The governor's name starts 3 + 30 = 33 right of
        // its header's left edge, the other columns 3 from theirs.
        const int32_t x = (pLeft ? pLeft->m_nX - m_rect.m_nLeft : 0) + 3 +
                          (c.nSet == 1 && k == 1 ? kGovernorNameIndent : 0);
        const bool bWords = k == 0 || (c.nSet == 1 && k == 1);
        p = NewTextBlock(c.anText[k] + nCastle, bWords ? 0 : 28, u"", CPoint2i(x, y));
        if (p) p->m_nZ = PALACE_LIST_TEXT_LAYER;
      }
      if (!p) continue;
      if (bGroup) {
        p->SetText(CityColumnText(pCastle, c.nSet, c.nSubSet, k).c_str());
        // A reused block may have been placed for another row before the list was scrolled or
        // sorted, so its height is set each time. Its x keeps the value from creation.
        p->m_nY = y;
        // Names are cut to their header; a figure is never cut.
        const int32_t nWidth = pHeader ? pHeader->m_nWidth - 3 : 0;
        if (nWidth > 0 && (k == 0 || (c.nSet == 1 && k == 1)))
          GAME_FitTextToWidth(p, c.nSet == 1 && k == 1 ? nWidth - kGovernorNameIndent : nWidth, -1, 1);
      }
      SetCityTextHidden(p, !bGroup);
    }
  }
  // The governor's tiny portrait before his name in the first set.
  CDDSprite* pRow = GetSprite(kRowBaseSet1 + nCastle);
  CDDSprite* pPortrait = GetSprite(kGovernorPortrait + nCastle);
  // The portrait hangs on the first set's row sprite, so without that row there is none to show.
  const bool bPortrait = bShow && m_nCitySet == 1 && pRow;
  CPerson* pGovernor = CityGovernor(*pCastle);
  if (!pPortrait && bPortrait && pGovernor) {
    const CDDSprite* pHeader = GetSprite(7808631);
    // The position is relative to the row sprite, not to the dialog: a header at 800 over a row at
    // 700 gives 103.
    const int32_t x = pHeader ? pHeader->m_nX - pRow->m_nX + 3 : 0;
    pPortrait = NewSprite2(pRow, GetImageSet(LoadTinyPortrait(pGovernor)), kGovernorPortrait + nCastle, x, 1, 1);
    if (pPortrait) {
      TagSprite(pPortrait->m_nID, pGovernor->m_nID);
      if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT"))
        SetSpriteTooltip(pPortrait, pTip, 2, 744);
    }
  }
  // Also hides the portrait when another set is shown or the castle no longer has a governor.
  if (pPortrait) pPortrait->SetVisible(bPortrait && pGovernor);
}

// Creates the panel's tabs, headers, count and OK button once, all hidden. ShowCityListPanel and
// ShowCityOkButton reveal them later by id, and FillCityColumns needs the headers in place to find
// its columns.
void CDDDlgPalace::InitTransferImagesAndSprites() {
  CDDImageSet* pTabs = GetImageSet(kCityTabCells);
  if (!pTabs)
    pTabs = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgArmyManagement_tab_top.BMP").c_str(), kCityTabCells, 1, 3, true);
  auto tab = [&](int32_t nID, int32_t x, int32_t y, int32_t nCaption, int32_t nTooltip) -> CDDRolloverCmdBtn* {
    CDDRolloverCmdBtn* p = NewRolloverCmb1(pTabs, nID, x, y, 1, true, CPoint2i(0, 0));
    if (!p) return nullptr;
    // The caption id is derived from the button's id: 7808618 gives 9945980, while the sub-tabs
    // from 7808622 on add 4 more, so 7808622 gives 9945988. ShowCityListPanel repeats these
    // offsets and must be changed together with this line.
    if (CTextBlock* pCaption = NewTextBlockLike(nID + 2137362 + (nID >= 7808622 ? 4 : 0), TextOfIndex(nCaption),
                                                CPoint2i(x + 5, y + 3))) {
      GAME_FitTextToWidth(pCaption, p->m_nWidth, -1, 1);
      pCaption->m_nZ = PALACE_LIST_TEXT_LAYER;
      pCaption->m_dwFlags |= RF_HIDDEN;
    }
    if (const CTextBlock* pTip = TextOfIndex(nTooltip)) SetSpriteTooltip(p, pTip, 2, 744);
    p->SetVisible(false);
    return p;
  };
  int32_t x = 613;
  const int32_t anCaptions[3] = {7054, 7055, 7056}, anTips[3] = {7574, 7575, 7576};
  int32_t nTabHeight = 0;
  for (int32_t k = 0; k < 3; ++k)
    if (CDDSprite* p = tab(7808618 + k, x, 390, anCaptions[k], anTips[k])) {
      if (k == 0) p->SetColumn(2);
      nTabHeight = p->m_nHeight;
      // The next tab starts 21 right of this one's edge; a tab at 613 that is 100 wide puts it at
      // 734. If a tab could not be created, x stays and the next one takes its place.
      x = p->m_nX - m_rect.m_nLeft + p->m_nWidth + 21;
    }
  if (CTextBlock* pCount = NewTextBlockLike(1089, TextOfIndex(7863), CPoint2i(613, 690))) {
    pCount->m_nZ = PALACE_LIST_TEXT_LAYER;
    pCount->m_dwFlags |= RF_HIDDEN;
    // Right of the caption's words: the caption's block is as wide as the template it copies, and
    // the count placed from its box's end stood at the screen's right edge.
    const int32_t nEnd = GAME_GetTextSize(pCount, -1, false).m_nCX;
    if (CTextBlock* pNumber = NewTextBlock(1090, 28, u"", CPoint2i(613 + nEnd + 10, 690))) {
      pNumber->m_nZ = PALACE_LIST_TEXT_LAYER;
      pNumber->m_dwFlags |= RF_HIDDEN;
    }
  }
  x = 668;
  // The two sub-tabs hang below the main tabs by the height measured above. Their caption and
  // tooltip ids run on from those of the three main tabs.
  for (int32_t k = 0; k < 2; ++k)
    if (CDDSprite* p = tab(7808622 + k, x, 392 + nTabHeight, 7057 + k, 7577 + k)) {
      if (k == 0) p->SetColumn(2);
      x = p->m_nX - m_rect.m_nLeft + p->m_nWidth + 21;
    }
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_tranfer.BMP").c_str(), 205749, 7808626,
                                1, 1, 613, 390 + nTabHeight, 1, true))
    p->SetVisible(false);
  for (const CellSet& c : kCellSets) NewImageSet(FILE_AddVariantFolder(c.pszPath).c_str(), c.nID, 1, 3, true);
  // The headers, group by group from x 614.
  int32_t nGroupSet = -1, nGroupSub = -1;
  for (const CityHeader& h : kHeaders) {
    // Each group starts again at the same left edge, so the groups lie over one another. This
    // works because ShowCityListPanel makes just one of them visible.
    if (h.nSet != nGroupSet || h.nSubSet != nGroupSub) {
      x = 614;
      nGroupSet = h.nSet;
      nGroupSub = h.nSubSet;
    }
    CDDRolloverCmdBtn* p = NewRolloverCmb1(GetImageSet(h.nCell), h.nID, x, 395 + nTabHeight, 2, false, CPoint2i(0, 0));
    if (!p) continue;
    p->SetVisible(false);
    x = p->m_nX - m_rect.m_nLeft + p->m_nWidth;
    if (CTextBlock* pCaption = NewTextBlockLike(h.nCaption, DLG_GetTextBlockByTag(h.pszCaption),
                                                CPoint2i(p->m_nX - m_rect.m_nLeft + 3, p->m_nY - m_rect.m_nTop))) {
      GAME_FitTextToWidth(pCaption, p->m_nWidth, -1, 1);
      pCaption->m_nZ = PALACE_LIST_TEXT_LAYER;
      pCaption->m_dwFlags |= RF_HIDDEN;
    }
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag(h.pszTooltip)) SetSpriteTooltip(p, pTip, 2, 744);
  }
  // Matches the tabs drawn as pressed above, the first of each row.
  m_nCitySet = 1;
  m_nCitySubSet = 1;
  CDDImageSet* pOkCells = GetImageSet(15);
  if (!pOkCells) pOkCells = NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp").c_str(), 15, 1, 3, true);
  if (CDDRolloverCmdBtn* pOk = NewRolloverCmb1(pOkCells, kCityOk, 890, 655, 10, false, CPoint2i(0, 0))) {
    DLG_SetButtonLabel(pOk, "LOCALTEXT_CMN_BTN_OK_LABEL", 3492373, CPoint2i(0, 3));
    pOk->SetVisible(false);
  }
}

// Sorts by the header that was pressed and is still under the point at release. Releasing
// elsewhere, or with an empty list, does nothing.
void CDDDlgPalace::OnCityListHeaderClick(const CPoint2i& pt) {
  const CDDSprite* pSprite = ListPanelSpriteAt(pt);
  if (!IsCityButtonPressed(pSprite) || m_listCities.m_lstCastles.empty()) return;
  const CityHeader* pHeader = nullptr;
  for (const CityHeader& h : kHeaders)
    if (h.nID == pSprite->m_nID) pHeader = &h;
  if (!pHeader) return;
  // The clicked direction turns; the others of the group start again from their first order.
  const bool bNew = !m_abCitySortDirection[pHeader->nKey];
  for (const CityHeader& h : kHeaders)
    if (h.nSet == pHeader->nSet && (pHeader->nSubSet == 0 || h.nSubSet == pHeader->nSubSet))
      m_abCitySortDirection[h.nKey] = true;
  // Key 2 has no header in the table, so the loop above cannot reach it.
  if (pHeader->nSet == 1) m_abCitySortDirection[2] = true;
  m_abCitySortDirection[pHeader->nKey] = bNew;
  // A sort by anything but the name needs the list to start with a castle of the player's nation;
  // otherwise the list is left in its present order.
  if (pHeader->nKey != 0) {
    const CCastle* pFirst = m_listCities.m_lstCastles.front();
    if (pFirst && pFirst->m_pNation != m_pPlayerNation) return;
  }
  // PopCursor at the end undoes this, so an early return belongs above this line.
  GAME_SetCursorStyle(2, true);
  BuildCityList(pHeader->nKey);
  ShowCityList(true);
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// Works only in the three variants named by PemraBraskOrOzul and on the main and governor pages.
// Elsewhere the call has no effect, whatever n is.
void CDDDlgPalace::ScrollCityListUp(int32_t n) {
  const int32_t nTab = GetActiveModeTab();
  if (!PemraBraskOrOzul() || (nTab != PALACE_TAB_MAIN && nTab != PALACE_TAB_GOVERNOR)) return;
  if (m_nFirstCityRow >= 1 && m_nFirstCityRow - m_listCities.GetCount() + 1 < PALACE_CITY_ROWS) {
    m_nFirstCityRow -= n;
    RefreshPage(true, true);
  }
}

void CDDDlgPalace::ScrollCityListDown(int32_t n) {
  const int32_t nTab = GetActiveModeTab();
  if (!PemraBraskOrOzul() || (nTab != PALACE_TAB_MAIN && nTab != PALACE_TAB_GOVERNOR)) return;
  // True while at least one row lies below the visible page. From the first row, a list of exactly
  // PALACE_CITY_ROWS castles does not scroll, and one castle more does.
  if (m_listCities.GetCount() - m_nFirstCityRow - 1 >= PALACE_CITY_ROWS) {
    m_nFirstCityRow += n;
    RefreshPage(true, true);
  }
}

// Handles the release for the whole panel in turn: the picked row, the arrows, the OK button and
// last the headers. Each step checks its own state, so those that were not pressed fall through.
void CDDDlgPalace::OnCityPanelLButtonUp(const CPoint2i& pt) {
  // -1 means no row was picked. A pick replaces the former selection, so at most one city is
  // selected this way, and the page is refreshed after the list has changed so that it shows the
  // new choice.
  if (m_nPickedCastleID != -1) {
    m_lstSelectedCastleIDs.RemoveAll();
    m_lstSelectedCastleIDs.AddTail(m_nPickedCastleID);
    RefreshPage(true, true);
    m_nPickedCastleID = -1;
  }
  const EGameVariant v = GAME_GetVariant();
  if (CDDSprite* pDown = GetSprite(PALACE_SPRITE_CITY_DOWN); IsCityButtonPressed(pDown)) {
    ScrollCityListDown(v == EGameVariant::Pemra || v == EGameVariant::Brask ? 10 : 1);
    pDown->SetColumn(0);
  }
  if (CDDSprite* pUp = GetSprite(PALACE_SPRITE_CITY_UP); IsCityButtonPressed(pUp)) {
    ScrollCityListUp(PemraBraskOrOzul() ? 10 : 1);
    pUp->SetColumn(0);
  }
  if (CDDSprite* pOk = GetSprite(kCityOk); IsCityButtonPressed(pOk)) {
    pOk->SetColumn(0);
    CCastle* pCastle = nullptr;
    // The selection holds ids, so the castle is looked up in the current list. It stays null when
    // nothing is selected, and the main page's transfer is called with that null.
    if (!m_lstSelectedCastleIDs.IsEmpty()) pCastle = m_listCities.FindByID(m_lstSelectedCastleIDs.m_lstValues.front());
    const int32_t nTab = GetActiveModeTab();
    if (nTab == PALACE_TAB_MAIN) {
      TransferSelectedPersonsByOk(pCastle);
    } else if (nTab == PALACE_TAB_GOVERNOR && pCastle && !m_lstSelectedPersonIDs.IsEmpty()) {
      CCampaignData* pCampaign = Campaign();
      CPerson* pPerson = pCampaign ? pCampaign->m_personList.FindById(m_lstSelectedPersonIDs.m_lstValues.front()) : nullptr;
      DecideGovernorAppointment(pPerson, pCastle, false);
    }
  }
  OnCityListHeaderClick(pt);
}

// Brings the tabs, headers and count into line with m_nCitySet and m_nCitySubSet, so it has to run
// again after either changes. The rows themselves are not touched here.
void CDDDlgPalace::ShowCityListPanel(bool bShow) {
  for (int32_t k = 0; k < 3; ++k) {
    if (CDDSprite* p = GetSprite(7808618 + k)) {
      p->SetVisible(bShow);
      // Sets are counted from 1 and the tabs from 0: set 2 presses the tab with k = 1 and releases
      // the other two.
      p->SetColumn(k + 1 == m_nCitySet ? 2 : 0);
    }
    SetCityTextHidden(GetTextBlock(7808618 + k + 2137362), !bShow);
  }
  for (int32_t k = 0; k < 2; ++k) {
    // The first set is not divided, so its sub-tabs stay hidden even while the panel is shown.
    const bool bSub = bShow && m_nCitySet != 1;
    if (CDDSprite* p = GetSprite(7808622 + k)) {
      p->SetVisible(bSub);
      p->SetColumn(k + 1 == m_nCitySubSet ? 2 : 0);
    }
    SetCityTextHidden(GetTextBlock(7808622 + k + 2137366), !bSub);
  }
  if (CDDSprite* p = GetSprite(7808626)) p->SetVisible(bShow);
  SetCityTextHidden(GetTextBlock(1089), !bShow);
  SetCityTextHidden(GetTextBlock(1090), !bShow);
  if (CTextBlock* pCount = GetTextBlock(1090)) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d", m_listCities.GetCount());
    pCount->SetTextFromNarrow(sz);
  }
  for (const CityHeader& h : kHeaders) {
    // Sub-set 0 marks the first set's headers, which show whatever m_nCitySubSet still holds from
    // another set.
    const bool bGroup = h.nSet == m_nCitySet && (h.nSubSet == 0 || h.nSubSet == m_nCitySubSet);
    if (CDDSprite* p = GetSprite(h.nID)) p->SetVisible(bShow && bGroup);
    SetCityTextHidden(GetTextBlock(h.nCaption), !(bShow && bGroup));
  }
}

// Needs one of the two pages that have an action, a selected city and a selected person. It has to
// be called again when the page or either selection changes, since the visibility is only worked
// out here.
void CDDDlgPalace::ShowCityOkButton(bool bShow) {
  CDDSprite* pOk = GetSprite(kCityOk);
  if (!pOk) return;
  const int32_t nTab = GetActiveModeTab();
  const bool bPage = nTab == PALACE_TAB_MAIN || nTab == PALACE_TAB_GOVERNOR;
  pOk->SetVisible(bShow && bPage && !m_lstSelectedCastleIDs.IsEmpty() && !m_lstSelectedPersonIDs.IsEmpty());
}

