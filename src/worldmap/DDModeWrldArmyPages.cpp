// The army management table's rows: which of a person's cells show in the current tab and in the
// scrolled window of twelve rows, and his status marker (busy, in an army, idle).
#include <algorithm>
#include <string>


#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "nations/Nation.h"
#include "persons/PersonIcons.h"
#include "shell/NameLookup.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// The blocks of a tab's row (base + person id, the first being the name column's own block),
// whether the name is shortened, and the tab's status column header.
struct STabColumns {
  // A cell's block number is this base plus column times kBlockStep plus the person's ID. For
  // person 7 in the first tab, column 2 is 196 + 2 * 50001 + 7 = 100205, the same number
  // FillPersonRowPage1 gives the age cell (7 + 100198).
  int32_t nFirstBlock;
  int nBlocks;
  bool bShortenName;
  int32_t nStatusHeader;
};
// Indexed by tab number minus one, so the order of the entries is the order of the tabs. A column
// added to a tab needs its block count raised here, or the loops that show and hide cells will
// pass over it.
constexpr STabColumns kTabs[5] = {{196, 10, true, 104278},
                                  {550208, 8, true, 104288},
                                  {1000218, 6, false, 104296},
                                  {1350226, 6, true, 104304},
                                  {1700234, 5, false, 104311}};
// One column owns 50001 consecutive numbers, so person IDs must stay below that. A larger ID would
// land in the next column's range and address another person's cell.
constexpr int32_t kBlockStep = 50001;
// Equal to the last block of the fifth tab, 1700234 + 4 * 50001, so the column loops also show and
// hide this text. The separate constant is there to test whether a person has a spouse cell.
constexpr int32_t kSpouseBlock = 1900238;  // the family tab's spouse name
constexpr int kWindowRows = 12;

}  // namespace

// Sets visibility by tab and scroll position and rewrites the names; the other cells must already
// have been created and filled, since missing blocks are skipped. With bShow false the rows inside
// the window are hidden as well.
void CDDModeWrld::ShowPersonRowTexts(int nTab, bool bShow) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || nTab < 1 || nTab > 5) return;
  const STabColumns& tab = kTabs[nTab - 1];
  int nRow = 0;
  for (CPerson* pPerson : m_castlePersons) {
    // The counter moves on before the null check, so an empty entry in the list still takes up a
    // row of the window. Row numbers therefore stay equal to list positions.
    const int nThisRow = nRow++;
    if (!pPerson) continue;
    const int32_t id = pPerson->m_nID;
    // The window is half open: with a scroll position of 5 it holds rows 5 to 16, and row 17 is
    // already outside.
    const bool bInWindow =
        nThisRow >= m_nPersonListScroll && nThisRow < m_nPersonListScroll + kWindowRows;
    // The spouse's portrait hangs under the name cell and follows the show flag either way.
    auto spouse = [&]() {
      // Acts in the fifth tab alone, and only for a person who has a spouse text block; for others
      // the portrait is left as it is.
      if (nTab != 5 || !pScene->GetTextBlock(kSpouseBlock + id)) return;
      if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_SPOUSE_TINY + id))
        p->SetVisible(bShow);
    };
    if (!bInWindow) {
      // Starts at column 0, so the name column's own block is hidden too. The loop for rows inside
      // the window starts at 1 and leaves that block alone.
      for (int n = 0; n < tab.nBlocks; ++n)
        if (CTextBlock* p = pScene->GetTextBlock(tab.nFirstBlock + n * kBlockStep + id))
          p->m_dwFlags |= RF_HIDDEN;
      spouse();
      continue;
    }
    if (bShow) {
      if (CDDSprite* pName = pScene->GetSprite(WRLD_SPRITE_PERSON_ROW + id))
        if (CTextBlock* pCaption = pName->GetCaption()) {
          // The full name is put back before fitting, because an earlier pass may have left a
          // shortened text in the caption.
          pCaption->SetText(pPerson->GetDisplayName());
          if (tab.bShortenName) {
            // Cut to 65 pixels, and never past its column's heading into the next column.
            constexpr int32_t kNameHeadings[5] = {104268, 104280, 104290, 104298, 104306};
            // The caption's position is relative to its sprite, so both are added to get its left
            // edge. With a heading at 3 that is 70 wide, a name sprite at 3 and a caption offset
            // of 10, the room is 73 - 13 - 2 = 58, which is less than 65 and wins.
            int32_t nWidth = 65;
            if (nTab >= 1 && nTab <= 5)
              if (const CDDSprite* pHeading = pScene->GetSprite(kNameHeadings[nTab - 1]))
                nWidth = std::min(nWidth, pHeading->m_nX + pHeading->m_nWidth - (pName->m_nX + pCaption->m_nX) - 2);
            // The floor of 8 keeps the width positive when the heading ends left of the caption or
            // barely past it.
            GAME_FitTextToWidth(pCaption, std::max(nWidth, 8), 1, 3);
          }
        }
    }
    for (int n = 1; n < tab.nBlocks; ++n)
      if (CTextBlock* p = pScene->GetTextBlock(tab.nFirstBlock + n * kBlockStep + id)) {
        if (bShow)
          p->m_dwFlags &= ~RF_HIDDEN;
        else
          p->m_dwFlags |= RF_HIDDEN;
      }
    spouse();
  }
}

// Clears every marker and turn count of the person first, then shows the one marker that applies.
// bVisible governs only the turn count; the marker is made visible regardless of it.
void CDDModeWrld::UpdatePersonStatusColumn(CPerson* pPerson, bool bVisible) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson || !m_pCampaignData) return;
  const int32_t id = pPerson->m_nID;
  const bool bTab = m_nPersonListPage >= 1 && m_nPersonListPage <= 5;
  const CDDSprite* pHeader = bTab ? pScene->GetSprite(kTabs[m_nPersonListPage - 1].nStatusHeader)
                                  : nullptr;
  // The column has no position of its own but follows the current page's status heading. Without a
  // valid page or a built heading, x falls back to 0.
  const int32_t x = pHeader ? pHeader->m_nX : 0;
  CDDSprite* pBusy = pScene->GetSprite(WRLD_SPRITE_ROW_BUSY + id);
  CDDSprite* pIdle = pScene->GetSprite(WRLD_SPRITE_ROW_IDLE + id);
  CDDSprite* pInArmy = pScene->GetSprite(WRLD_SPRITE_ROW_IN_ARMY + id);
  for (CDDSprite* p : {pBusy, pIdle, pInArmy})
    if (p) p->SetVisible(false);
  // The count has a separate block for each page, and all of them are hidden here so that none
  // stays on screen from a page shown earlier.
  for (int32_t nBase : kWrldRowStatusValue)
    if (CTextBlock* p = pScene->GetTextBlock(nBase + id)) p->m_dwFlags |= RF_HIDDEN;

  const CWorldArmyList& armies = m_pCampaignData->m_worldArmyList;
  const CWorldArmy* pArmy =
      pPerson->m_nWorldArmyID >= 0 ? armies.FindByID(pPerson->m_nWorldArmyID) : nullptr;
  // An army that no longer lists him keeps him busy, whatever his counter says.
  const bool bLeftArmy = pArmy && !pArmy->m_listPersons.Contains(pPerson);
  // Busy turns count only from the age of 15. A child of 14 with 3 busy turns gets the idle or
  // in-army marker, unless he is still tied to an army that no longer lists him.
  const bool bBusy =
      bLeftArmy || (pPerson->m_nBusyTurns > 0 && pPerson->GetAge(PERSON_CURRENT_YEAR) >= 15);
  if (!bBusy) {
    // Membership is looked up in the army lists by person ID, not taken from the person's own army
    // number.
    CDDSprite* p = armies.FindByPersonID(id) ? pInArmy : pIdle;
    if (p) {
      p->SetX(x);
      p->SetVisible(true);
    }
    return;
  }
  if (pBusy) {
    pBusy->SetX(x);
    pBusy->SetVisible(true);
  }
  // Outside pages 1 to 5 there is no count block to pick, and the index below would leave the
  // array.
  if (!bTab) return;
  CTextBlock* pValue = pScene->GetTextBlock(kWrldRowStatusValue[m_nPersonListPage - 1] + id);
  if (!pValue) return;
  const std::string s = std::to_string(pPerson->m_nBusyTurns);
  // Widening char by char is correct here because the string holds only ASCII digits and perhaps a
  // minus sign.
  pValue->SetText(std::u16string(s.begin(), s.end()).c_str());
  pValue->m_nX = x + 15;
  // The count takes its height from the busy marker, so the two stay on one line wherever the row
  // has been placed.
  if (pBusy) pValue->m_nY = pBusy->m_nY;
  if (bVisible)
    pValue->m_dwFlags &= ~RF_HIDDEN;
  else
    pValue->m_dwFlags |= RF_HIDDEN;
}

namespace {

// A heading of the table: its sprite, image set, caption and tooltip. A key given as a number is
// a text index.
constexpr const char* kHdCaption = "LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_";
constexpr const char* kHdStdCaption = "LOCALTEXT_STD_PALACE_PERSONAL_SPREAD_SHEET_HEADING_";
constexpr const char* kHdTip = "LOCALTEXT_STD_TOOLTIP_PALACE_PERSONAL_SPREAD_SHEET_";
// The caption key's tail and whether it is a STD key ("SEX" has no "_LABEL" ending).
struct SHdKey {
  const char* pszName;
  bool bStd;
};
// Two ways to name a text: a null caption name selects nCaptionIndex, and a null pszTip selects
// nTipIndex. The choice is made separately for each, so a row may have a caption key and a tooltip
// index, as the third page's rows do.
struct SHdRow {
  int32_t nSprite, nSet;
  SHdKey caption;
  const char* pszTip;     // tooltip key tail, or null for the text index
  int32_t nCaptionIndex;  // text index when the caption has no key
  int32_t nTipIndex;
};
// Order matters: rows of one page must stay together and run from left to right, because
// BuildArmyManagementHeaders places each heading after the previous one and starts again at the
// left edge when the page changes.
constexpr SHdRow kHdRows[] = {
    {104268, 3122, {"NAME", false}, "NAME", 0, 0},
    {104269, 3119, {"JOB", false}, "JOB", 0, 0},
    {104270, 3104, {"AGE", false}, "AGE", 0, 0},
    {104271, 3104, {"POLICAL_SKILL", false}, "POLITIC", 0, 0},
    {104272, 3104, {"INTELLIGENCE", true}, "INTELLIGENCE", 0, 0},
    {104273, 3104, {"POPULARITY", false}, "POPULARITY", 0, 0},
    {104274, 3104, {"LOYALTY", false}, "LOYALTY", 0, 0},
    {104275, 3118, {"LOCATION", false}, "LOCATION", 0, 0},
    {104276, 3093, {"RULER_FAMILY", true}, "RULER_FAMILY", 0, 0},
    {104277, 3092, {"SEX", true}, "SEX", 0, 0},
    {104278, 3104, {"STATUS", false}, "STATUS", 0, 0},
    {104280, 3122, {"NAME", false}, "NAME", 0, 0},
    {104281, 3107, {"LEADERSHIP", true}, "LEADERSHIP", 0, 0},
    {104282, 3108, {"COMBAT_SKILL", true}, "COMBAT_SKILL", 0, 0},
    {104283, 3117, {"LINF_SKILL", true}, "LINF_SKILL", 0, 0},
    {104284, 3118, {"HINF_SKILL", true}, "HINF_SKILL", 0, 0},
    {104285, 3112, {"ARC_SKILL", true}, "ARC_SKILL", 0, 0},
    {104286, 3110, {"CAV_SKILL", true}, "CAV_SKILL", 0, 0},
    {104287, 3118, {"RIFLE_SKILL", true}, "RIFLE_SKILL", 0, 0},
    {104288, 3104, {"STATUS", false}, "STATUS", 0, 0},
    {104290, 3127, {"NAME", false}, nullptr, 0, 7474},
    {104291, 3119, {"BRAVERY", true}, nullptr, 0, 7490},
    {104292, 3117, {"NUM_BATTLES", true}, nullptr, 0, 7491},
    {104293, 3117, {"NUM_FLAGS", true}, nullptr, 0, 7492},
    {104294, 3117, {"NUM_HEADS", true}, nullptr, 0, 7493},
    {104295, 3108, {"RULER_FAMILY", true}, nullptr, 0, 7482},
    {104296, 3110, {"STATUS", false}, nullptr, 0, 7483},
    {104298, 3122, {"NAME", false}, "NAME", 0, 0},
    {104299, 3127, {"TITLE", true}, "TITLE_TITLE", 0, 0},
    {104300, 3114, {"MAX_DIV", true}, "TITLE_MAX_DIVS", 0, 0},
    {104301, 3115, {"GOV_SKILL_MOD", true}, "TITLE_GOV_SKILL_MOD", 0, 0},
    {104302, 3115, {"LEADERSHIP_MOD", true}, "TITLE_LEADERSHIP_MOD", 0, 0},
    {104303, 3115, {"POPULARITY_MOD", true}, "TITLE_POPULARITY_MOD", 0, 0},
    {104304, 3104, {"STATUS", false}, "STATUS", 0, 0},
    {104306, 3127, {nullptr, false}, nullptr, 6714, 8284},
    {104307, 3092, {nullptr, false}, nullptr, 7942, 7943},
    {104308, 3117, {nullptr, false}, nullptr, 8283, 8285},
    {104309, 3117, {nullptr, false}, nullptr, 8282, 8286},
    {104310, 3127, {nullptr, false}, nullptr, 7625, 7626},
    {104311, 3104, {nullptr, false}, nullptr, 6724, 7483},
};
// The headings' pictures: image set, then the number in its file name.
constexpr int32_t kHdPictures[][2] = {
    {3092, 93},  {3093, 96},  {3098, 120}, {3104, 117}, {3105, 123}, {3106, 132}, {3107, 135},
    {3108, 138}, {3109, 141}, {3110, 144}, {3111, 147}, {3112, 150}, {3113, 159}, {3114, 165},
    {3115, 189}, {3116, 195}, {3117, 210}, {3118, 240}, {3119, 243}, {3120, 255}, {3121, 273},
    {3122, 303}, {3123, 312}, {3124, 324}, {3125, 336}, {3126, 396}, {3127, 522}};
// For each tab, the text index of its caption and then that of its tooltip.
constexpr int32_t kHdTabCaptions[5][2] = {{6711, 7188}, {6712, 7189}, {7442, 7473}, {8098, 8099}, {8288, 8289}};
// Subtracted from a heading's sprite number to get its caption copy's number: 104268 gives 151 and
// 104311 gives 194. These stay below 196, where the row blocks of the first tab begin.
constexpr int32_t kHdCaptionBase = 104117;
constexpr int32_t kHdTabCaptionBase = 2000270;

// {"AGE", false} becomes LOCALTEXT_PALACE_PERSONAL_SPREAD_SHEET_HEADING_AGE_LABEL. The name must
// not be null, so the caller checks it before asking for a key.
std::string HdKey(const SHdKey& k) {
  std::string s = std::string(k.bStd ? kHdStdCaption : kHdCaption) + k.pszName;
  if (std::string(k.pszName) != "SEX") s += "_LABEL";
  return s;
}

std::u16string HdWide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

// Should run before rows are filled, since FillPersonRowPage1 and UpdatePersonStatusColumn take
// their x positions from these headings.
void CDDModeWrld::BuildArmyManagementHeaders() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pBackground = pScene ? pScene->GetSprite(104313) : nullptr;
  // The first heading serves as the sign that the table is already built, so a repeated call
  // changes nothing. Without the background there is nothing to attach the headings to.
  if (!pBackground || pScene->GetSprite(kHdRows[0].nSprite)) return;
  // The image sets have to be registered before the heading loop, which fetches them by number.
  for (const auto& s : kHdPictures) {
    const std::string strFile = "images\\cmn\\cmn_btn_" + std::to_string(s[1]) + ".bmp";
    pScene->NewImageSet(WrldLookPath(strFile.c_str()).c_str(), s[0], 1, 3, nullptr, true);
  }
  // Each page's headings stand side by side from the background's left edge.
  int32_t x = 3;
  int32_t nPageFirst = 0;
  for (const SHdRow& h : kHdRows) {
    // The page follows from the sprite number: 104288 is below 104290 and belongs to page 2, while
    // 104290 opens page 3.
    const int32_t nPage = h.nSprite < 104280 ? 1 : h.nSprite < 104290 ? 2 : h.nSprite < 104298 ? 3 : h.nSprite < 104306 ? 4 : 5;
    if (nPage != nPageFirst) {
      nPageFirst = nPage;
      x = 3;
    }
    CDDSprite* p = pScene->NewFixedSlaveRolloverCmb(pBackground, pScene->GetImageSet(h.nSet), h.nSprite, x, 2, 2, false,
                                                    CPoint2i(0, 0));
    if (!p) continue;
    // Uses the width of the created sprite, so a picture of another size shifts the headings after
    // it, and with them the cells that align to them.
    x += p->m_nWidth;
    p->m_bShowSeparately = true;
    p->SetVisible(false);
    auto* pButton = dynamic_cast<CDDCmdBtn*>(p);
    const CTextBlock* pCaption = h.caption.pszName ? DLG_GetTextBlockByTag(HdKey(h.caption).c_str())
                                                   : DLG_GetTextBlock(h.nCaptionIndex);
    CTextBlock* pCopy = DLG_CopyTextBlock(pCaption, h.nSprite - kHdCaptionBase);
    DLG_SetButtonCaptions(pButton, pCopy, pCopy, CPoint2i(3, 0));
    const CTextBlock* pTip = h.pszTip ? DLG_GetTextBlockByTag((std::string(kHdTip) + h.pszTip).c_str())
                                      : DLG_GetTextBlock(h.nTipIndex);
    if (pTip) pScene->SetSpriteTooltip(p, pTip, WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
  }
  for (int t = 0; t < 5; ++t) {
    auto* pTab = dynamic_cast<CDDCmdBtn*>(pScene->GetSprite(104314 + t));
    if (!pTab) continue;
    CTextBlock* pCopy = DLG_CopyTextBlock(DLG_GetTextBlock(kHdTabCaptions[t][0]), kHdTabCaptionBase + t);
    // High in the tab: the tab shows whole in the lowered panel's strip, its caption with it.
    DLG_SetButtonCaptions(pTab, pCopy, pCopy, CPoint2i(5, 1));
    if (const CTextBlock* pTip = DLG_GetTextBlock(kHdTabCaptions[t][1]))
      pScene->SetSpriteTooltip(pTab, pTip, WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
  }
}

// Creates the nine cells right of the name on first use and refreshes them later. They are left
// hidden; ShowPersonRowTexts reveals those inside the scrolled window.
void CDDModeWrld::FillPersonRowPage1(const CCastle* pCastle, CPerson* pPerson, int32_t y) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pRow = pPerson && pScene ? pScene->GetSprite(WRLD_SPRITE_PERSON_ROW + pPerson->m_nID) : nullptr;
  if (!pRow || !m_pCampaignData) return;
  (void)pCastle;
  const int32_t n = pPerson->m_nID;
  const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  const CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  // The player's ruler counts as family himself, besides his close relatives. With no player
  // nation or no ruler, nobody is marked.
  const bool bFamily = pRuler && (pRuler == pPerson || pRuler->IsCloseRelativeOf(*pPerson));
  const CCastle* pBase = pPerson->GetBaseCastle();
  auto text = [](int32_t nIndex) {
    const CTextBlock* p = DLG_GetTextBlock(nIndex);
    return p ? std::u16string(p->GetText()) : std::u16string();
  };
  const auto tagText = [](const char* pszTag) {
    const CTextBlock* p = DLG_GetTextBlockByTag(pszTag);
    return p ? std::u16string(p->GetText()) : std::u16string();
  };
  // The block numbers must match columns 1 to 9 of the first entry in kTabs: 50197 is 196 + 50001,
  // and 450205 is 196 + 9 * 50001. Otherwise showing and hiding would miss these cells.
  const struct {
    int32_t nBlock, nHeading, nFont;
    std::u16string str;
    bool bFit;
  } columns[] = {
      {n + 50197, 104269, 0, text(GAME_GetPersonStatusTextId(pPerson, m_pCampaignData)), true},
      {n + 100198, 104270, 28, HdWide(std::to_string(pPerson->GetAge(pPerson->GetCurrentYear()))), false},
      {n + 150199, 104271, 28, HdWide(std::to_string(pPerson->GetPoliticalSkill(false, false))), false},
      {n + 200200, 104272, 28, HdWide(std::to_string(pPerson->GetIntelligence(true))), false},
      {n + 250201, 104273, 28, HdWide(std::to_string(pPerson->GetPopularity(true))), false},
      {n + 300202, 104274, 28, pPerson->IsRuler() ? u"--" : HdWide(std::to_string(pPerson->m_nLoyalty)), false},
      {n + 350203, 104275, 0, pBase ? text(GAME_GetCityDisplayName(pBase->GetName())) : u"", true},
      {n + 400204, 104276, 0, bFamily ? u"X" : u"", false},
      {n + 450205, 104277, 0,
       tagText(pPerson->m_bMale ? "LOCALTEXT_STD_MALE_ABBREVIATION" : "LOCALTEXT_STD_FEMALE_ABBREVIATION"), false},
  };
  for (const auto& c : columns) {
    const CDDSprite* pHeading = pScene->GetSprite(c.nHeading);
    // A cell whose heading is missing falls back to the row's own left edge.
    const int32_t x = pHeading ? pHeading->m_nX : pRow->m_nX;
    CTextBlock* pBlock = pScene->GetTextBlock(c.nBlock);
    const bool bNew = !pBlock;
    if (!pBlock) pBlock = pScene->NewTextBlock(c.nBlock, c.nFont, u"", CPoint2i(x, y));
    if (!pBlock) continue;
    // The location is written once; an existing block keeps its text.
    if (bNew || c.nBlock != n + 350203) pBlock->SetText(c.str.c_str());
    pBlock->m_nX = x;
    pBlock->m_nY = y;
    pBlock->m_nZ = pRow->m_nZ + 1;
    pBlock->m_dwFlags |= RF_HIDDEN;
    // Only the status and location texts are fitted to their heading's width; the numbers and
    // single marks are left as they are.
    if (c.bFit && pHeading) GAME_FitTextToWidth(pBlock, pHeading->m_nWidth, -1, 1);
  }
}

namespace {

// The army selection grid in the unit-type box: its labels with their keys and its value cells.
struct SGridLabel {
  int32_t nSprite, x, y;
  const char* pszKey;
};
// Labels 1805451 to 1805463 have odd numbers, and each one's value cell in kGridValues has the
// next even number, 137 pixels to the right: label 1805453 at x 191 goes with value 1805454 at x
// 328.
constexpr SGridLabel kGridLabels[] = {
    {1805450, 3, 3, "LOCALTEXT_ARMY_SELECTION_UNIT_TYPE"},
    {1805451, 191, 3, "LOCALTEXT_ARMY_SELECTION_NAME"},
    {1805453, 191, 20, "LOCALTEXT_ARMY_SELECTION_CAVALRY_SKILL"},
    {1805455, 385, 20, "LOCALTEXT_ARMY_SELECTION_SWORDMEN_SKILL"},
    {1805457, 191, 37, "LOCALTEXT_ARMY_SELECTION_SPEARMEN_SKILL"},
    {1805459, 385, 37, "LOCALTEXT_ARMY_SELECTION_ARCHERS_SKILL"},
    {1805461, 191, 54, "LOCALTEXT_ARMY_SELECTION_RIFLEMEN_SKILL"},
    {1805463, 385, 54, "LOCALTEXT_ARMY_SELECTION_LEADERSHIP_SKILL"},
    {1805465, 172, 73, "LOCALTEXT_ARMY_SELECTION_NO_OF_SOLDIER"},
};
// A value cell and the unit type whose skill it shows (-1 the name, -2 the leadership).
struct SGridValue {
  int32_t nSprite, x, y;
  // Read against the labels, 0 is spearmen, 1 swordmen, 2 cavalry, 3 riflemen and 4 archers. The
  // special cases are negative so that they cannot clash with a unit type.
  int nUnitType;
};
constexpr SGridValue kGridValues[] = {
    {1805452, 328, 3, -1},  {1805454, 328, 20, 2}, {1805456, 522, 20, 1}, {1805458, 328, 37, 0},
    {1805460, 522, 37, 4},  {1805462, 328, 54, 3}, {1805464, 522, 54, -2},
};
constexpr int32_t kGridCaptionBase = 2000280;

}  // namespace

// Builds the cells once, when the box exists and the first label does not. The value cells start
// empty and get their text from FillArmySelectionGrid.
void CDDModeWrld::BuildArmySelectionGrid() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pScene->GetSprite(WRLD_SPRITE_TYPE_BOX) || pScene->GetSprite(kGridLabels[0].nSprite)) return;
  // Runs on through both loops, so labels take 2000280 to 2000288 and values 2000289 to 2000295,
  // clear of the tab captions at 2000270 to 2000274.
  int32_t nCaption = kGridCaptionBase;
  for (const SGridLabel& l : kGridLabels) {
    const CTextBlock* pText = DLG_GetTextBlockByTag(l.pszKey);
    SetLabelCell(WRLD_SPRITE_TYPE_BOX, l.nSprite, nCaption++, l.x, l.y, pText ? pText->GetText() : u"");
  }
  for (const SGridValue& v : kGridValues) SetLabelCell(WRLD_SPRITE_TYPE_BOX, v.nSprite, nCaption++, v.x, v.y, u"");
}

// Passing null empties all value cells, which clears the grid when no general is chosen. Cells
// that have not been built are skipped.
void CDDModeWrld::FillArmySelectionGrid(CPerson* pGeneral) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (const SGridValue& v : kGridValues) {
    CDDSprite* pCell = pScene->GetSprite(v.nSprite);
    CTextBlock* pCaption = pCell ? pCell->GetCaption() : nullptr;
    if (!pCaption) continue;
    std::u16string str;
    if (pGeneral) {
      if (v.nUnitType == -1) {
        str = pGeneral->GetDisplayName();
      } else {
        const int n = v.nUnitType == -2 ? pGeneral->GetLeadership(true, false) : pGeneral->GetSkillStrength(v.nUnitType);
        str = HdWide(std::to_string(n));
      }
    }
    pCaption->SetText(str.c_str());
    // A long name is cut at the box's right edge.
    if (v.nUnitType == -1 && pGeneral) GAME_FitTextToWidth(pCaption, 225, 1, 3);
  }
}
