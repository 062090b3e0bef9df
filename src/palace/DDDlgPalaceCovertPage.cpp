// The covert-mission page of Ulvo and Irda: the page's persons as agents, each with portraits,
// age, home castle, combat skill, mission record and the mission running, and an icon for an
// agent away (with the turns left), in an army or at home. A press on an agent's row picks him;
// dragging him onto a castle or an army of the map offers the covert actions of the messenger
// page.
#include <algorithm>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceDiplomacy.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"

using namespace palace_diplomacy;

namespace {

// Keeps one set of sprites and texts for each listed person and repaints them from the campaign
// data when the page opens, scrolls, or has a pick or a drop. InitCovertPage makes the hidden
// column headers, whose positions and widths the rows later follow. ShowCovertPage rebuilds the
// person list, resets scrolling and selection, and calls ShowCovertPanel, which ends in
// FillCovertAgentRows. Parts are found again by a base number plus the person's id, so a repaint
// does not create them twice. The press handler leaves the agent in m_nCovertAgentID and his
// portrait in m_pSelectedPortrait, and the release handler reads both to judge a drop.
constexpr int32_t kCovertFrame = 7808627;
constexpr int32_t kFirstColumn = 8858731;
constexpr int32_t kColumns = 7;
constexpr int32_t kAgentRowBase = 254055;
constexpr int32_t kMiniBase = 568574;
constexpr int32_t kTinyBase = 969587;
// The text bases lie 50001 apart, so person ids from 0 to 50000 cannot collide between columns.
// Person 120 has his name at 2137569 and his age at 2187570. A new text base has to keep that
// distance from its neighbours.
constexpr int32_t kAgentNameBase = 2137449;
constexpr int32_t kAgeBase = 2187450;
constexpr int32_t kHomeBase = 2237451;
constexpr int32_t kSkillBase = 2287452;
constexpr int32_t kRecordBase = 2337453;
constexpr int32_t kMissionBase = 2387454;
// The icon bases keep the same spacing, though the city range lies between the other two: the away
// icons end at 8908745, one below kCityIconBase.
constexpr int32_t kAwayBase = 8858745;
constexpr int32_t kArmyIconBase = 8958747;
constexpr int32_t kCityIconBase = 8908746;
constexpr int32_t kTimeBase = 2437455;
constexpr int32_t kAgentRows = 12;
// Headers, texts, portraits and visible icons share this layer; the row buttons are created one
// below it so that they do not cover their own contents.
constexpr int32_t kCovertLayer = 1205;

}  // namespace

// Turns the mission bits of a job into the text for the mission column. The first bit found in the
// order of the tests decides, so a kind of 0x300 gives the army assassination text, because 0x200
// is tested before 0x100.
const CTextBlock* CDDDlgPalace::GetCurrentMissionText(uint32_t dwKind) {
  // The kinds in pairs, the first of a pair before the second; corruption has no text.
  const char* pszKey = nullptr;
  if (dwKind & 0x1) pszKey = "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_SPY";
  else if (dwKind & 0x2) pszKey = "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_DAMAGE";
  else if (dwKind & 0x10) pszKey = "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_ASSASSINATION";
  else if (dwKind & 0x8) pszKey = "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_CASTLE_RUMOUR";
  else if (dwKind & 0x20) pszKey = "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_DELAY";
  else if (dwKind & 0x40) pszKey = "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_FALSE_NEWS";
  else if (dwKind & 0x200) pszKey = "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_ASSASSINATION";
  else if (dwKind & 0x100) pszKey = "LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_ARMY_BURN_SUPPLIES";
  // A kind with none of the tested bits, such as 0x4 or 0x80, gives null, and the caller then
  // leaves the mission cell empty.
  return pszKey ? DLG_GetTextBlockByTag(pszKey) : nullptr;
}

// Returns the person's row button and creates it, with its texts and icons, on the first request
// only. FillCovertAgentRows calls this for each listed person on every repaint, so the early
// return for an existing row is the usual path.
CDDSprite* CDDDlgPalace::CreateCompactPersonRow(CPerson* pPerson) {
  if (!pPerson) return nullptr;
  if (CDDSprite* pRow = GetSprite(kAgentRowBase + pPerson->m_nID)) return pRow;
  CDDImageSet* pRowSet = GetImageSet(19);
  // The row picture is loaded by the first row that needs it and shared by the later ones through
  // image set 19.
  if (!pRowSet)
    pRowSet = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_MenuItemBar.bmp").c_str(), 19, 1, 3, true);
  const CDDSprite* pOrigin = GetSprite(kFirstColumn);
  // Sprites hold screen positions, while the creation calls here take positions relative to the
  // dialog, so the dialog's corner is subtracted. Without the header the row falls back to (30,
  // 420).
  const int32_t x = pOrigin ? pOrigin->m_nX - m_rect.m_nLeft : 30;
  const int32_t y = pOrigin ? pOrigin->m_nY - m_rect.m_nTop + pOrigin->m_nHeight : 420;
  CDDSprite* pRow = NewRolloverCmb1(pRowSet, kAgentRowBase + pPerson->m_nID, x, y, kCovertLayer - 1, true, CPoint2i(0, 0));
  if (!pRow) return nullptr;
  // The tag ties the button to the person, so that code holding only a sprite, such as
  // OnRButtonDown, can get the person's id with GetSpriteTag.
  TagSprite(pRow->m_nID, pPerson->m_nID);
  pRow->SetVisible(false);
  CreateCompactRowSprites(pPerson, x, y);
  return pRow;
}

// Makes the texts and icons of one row, hidden and roughly placed; FillCovertAgentRows gives them
// their contents and final positions. The portraits are not made here, as they wait until the row
// first becomes visible.
void CDDDlgPalace::CreateCompactRowSprites(CPerson* pPerson, int32_t x, int32_t y) {
  const int32_t p = pPerson->m_nID;
  if (CTextBlock* pName = NewTextBlock(kAgentNameBase + p, 0, u"", CPoint2i(x + 20, y + 3))) {
    pName->m_dwFlags |= RF_HIDDEN;
    pName->m_nZ = kCovertLayer;
  }
  for (int32_t nBase : {kAgeBase, kHomeBase, kSkillBase, kRecordBase, kMissionBase})
    if (CTextBlock* pText = NewTextBlock(nBase + p, 13, u"", CPoint2i(x, y))) {
      pText->m_dwFlags |= RF_HIDDEN;
      pText->m_nZ = kCovertLayer;
    }
  if (CTextBlock* pTime = NewTextBlock(kTimeBase + p, 28, u"", CPoint2i(x, y))) {
    pTime->m_dwFlags |= RF_HIDDEN;
    pTime->m_nZ = kCovertLayer;
  }
  // The two arrays run in parallel, so their order must stay matched: away uses set 203111, army
  // 203113 and city 203112.
  const int32_t anIconSets[3] = {203111, 203113, 203112};
  const int32_t anIconBases[3] = {kAwayBase, kArmyIconBase, kCityIconBase};
  for (int32_t k = 0; k < 3; ++k)
    if (CDDSprite* pIcon = NewSprite2(GetImageSet(anIconSets[k]), anIconBases[k] + p, x, y, -5))
      pIcon->SetVisible(false);
}

void CDDDlgPalace::InitCovertPage() {
  // The column headers in a row from (30, 400), the frame's sorting cells.
  int32_t x = 30;
  for (int32_t k = 0; k < kColumns; ++k) {
    CDDRolloverCmdBtn* p =
        NewRolloverCmb1(GetImageSet(203136 + k), kFirstColumn + k, x, 400, kCovertLayer, false, CPoint2i(0, 0));
    if (!p) continue;
    p->SetVisible(false);
    // The next header starts at the right edge of this one, so the columns touch whatever the
    // picture widths are. A first header 85 pixels wide puts the second at 115. If a header cannot
    // be made, x stays put and the next one takes its place.
    x = p->m_nX - m_rect.m_nLeft + p->m_nWidth;
  }
  if (CTextBlock* pCaption = NewTextBlockLike(1084, TextOfIndex(7863), CPoint2i(30, 690))) {
    pCaption->m_dwFlags |= RF_HIDDEN;
    // The count starts 10 pixels after the caption, so it depends on the caption's width: with a
    // caption 120 pixels wide it stands at 160.
    if (CTextBlock* pNumber = NewTextBlock(1085, 28, u"", CPoint2i(30 + pCaption->m_nWidth + 10, 690)))
      pNumber->m_dwFlags |= RF_HIDDEN;
  }
}

bool CDDDlgPalace::ShowCovertPage() {
  GAME_SetCursorStyle(2, true);
  // Set before ShowCovertPanel, which compares the mode with each view button's index; 0 makes the
  // nation view button appear pressed.
  m_eMapViewMode = 0;
  BuildPersonList(m_nPersonSortKey);
  BuildCityList(m_nCitySortKey);
  // Selected rows are stored as positions in the person list. After a rebuild an old position
  // could belong to another person, so the scroll position and both selections are cleared before
  // the rows are filled.
  m_nFirstRow = 0;
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  ShowCovertPanel(true);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return false;
}

// Shows or hides the frame, headers, arrows and map buttons together, then the agent rows. Hiding
// also goes through FillCovertAgentRows, because it knows which per-person sprites and texts
// exist.
void CDDDlgPalace::ShowCovertPanel(bool bShow) {
  ShowSprite(GetSprite(kCovertFrame), bShow);
  for (int32_t k = 0; k < kColumns; ++k) ShowSprite(GetSprite(kFirstColumn + k), bShow);
  ShowSprite(GetSprite(PALACE_SPRITE_PERSON_UP), bShow);
  ShowSprite(GetSprite(PALACE_SPRITE_PERSON_DOWN), bShow);
  const int32_t anViews[4] = {PALACE_BTN_VIEW_NATION, PALACE_BTN_VIEW_CITY, PALACE_BTN_VIEW_GOVERNOR,
                              PALACE_BTN_VIEW_ARMIES};
  for (int32_t k = 0; k < 4; ++k)
    if (CDDSprite* p = GetSprite(anViews[k])) {
      p->SetVisible(bShow);
      p->SetColumn(m_eMapViewMode == k ? 2 : 0);
    }
  CDDSprite* pTreaty = GetSprite(PALACE_BTN_TREATY);
  CDDSprite* pInfluence = GetSprite(PALACE_BTN_INFLUENCE);
  ShowSprite(pTreaty, bShow);
  ShowSprite(pInfluence, bShow);
  // A mask appears only while its button is pressed, so reopening the page brings back the state
  // of the treaty and influence buttons.
  ShowSprite(GetSprite(PALACE_SPRITE_TREATY_MASK), bShow && IsDown(pTreaty));
  ShowSprite(GetSprite(PALACE_SPRITE_INFLUENCE_MASK), bShow && IsDown(pInfluence));
  FillCovertAgentRows(bShow);
}

// Repaints the whole table from m_lstPersons. It walks the entire list, not only the visible part,
// because rows scrolled out of view have to be hidden along with their texts, portraits and icons.
void CDDDlgPalace::FillCovertAgentRows(bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  const CDDSprite* pOrigin = GetSprite(kFirstColumn);
  const int32_t x = pOrigin ? pOrigin->m_nX - m_rect.m_nLeft : 30;
  const int32_t yTop = pOrigin ? pOrigin->m_nY - m_rect.m_nTop + pOrigin->m_nHeight : 420;
  const int32_t nYear = pCampaign->m_date.m_nYear;
  auto column = [this](int32_t k) { return GetSprite(kFirstColumn + k); };
  int32_t i = 0;
  for (CPerson* pAgent : m_lstPersons.m_lstPersons) {
    if (!pAgent) continue;
    const int32_t p = pAgent->m_nID;
    CDDSprite* pRow = CreateCompactPersonRow(pAgent);
    if (!pRow) continue;
    const bool bAvailable = pAgent->IsLivingAdult() && pAgent->m_nBusyTurns == 0;
    pRow->SetTranslucent(!bAvailable, false);
    pRow->SetAlpha(bAvailable ? 1.0f : 0.5f);
    // The selected look depends on the translucent flag as well as the selection, so the
    // availability has to be applied to the row first; an agent who has become busy loses the
    // pressed look.
    pRow->SetColumn(m_lstSelectedRows.Contains(i) && !(pRow->m_dwFlags & RF_TRANSLUCENT) ? 2 : 0);
    // Position i counts through the list and nVisible through the window. With m_nFirstRow at 3,
    // entries 3 to 14 are shown, and entry 5 gets nVisible 2, two row heights below the header.
    const int32_t nVisible = i - m_nFirstRow;
    const bool bVisible = bShow && nVisible >= 0 && nVisible < kAgentRows;
    const int32_t y = yTop + nVisible * std::max(1, pRow->m_nHeight);
    pRow->SetPosition(m_rect.m_nLeft + x, m_rect.m_nTop + y, false);
    pRow->SetVisible(bVisible);
    // The portraits follow the agent's current pictures: the tiny one at the row's start, the
    // mini one only the picture a drag carries, never shown in the row.
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t nID = (k == 0 ? kMiniBase : kTinyBase) + p;
      const int32_t nSet = k == 0 ? LoadMiniPortrait(pAgent) : LoadTinyPortrait(pAgent);
      CDDSprite* pPortrait = GetSprite(nID);
      // A portrait sprite is created only once its row is visible, which spares sprites for agents
      // the player does not scroll to. Later repaints reuse it.
      if (!pPortrait && bVisible) pPortrait = NewSprite2(GetImageSet(nSet), nID, x, y, kCovertLayer);
      if (!pPortrait) continue;
      if (CDDImageSet* pSet = GetImageSet(nSet)) pPortrait->m_pImageSet = pSet;
      pPortrait->SetPosition(m_rect.m_nLeft + x + 1, m_rect.m_nTop + y + 1, false);
      pPortrait->SetVisible(bVisible && k == 1);
    }
    // Fills one text cell of this row under the given header. With nFit 0 the text is not fitted;
    // 1 and 2 fit it to the header's width with different limits, 2 being used for the mission
    // texts. Hidden rows return early and keep their old text.
    auto text = [&](int32_t nBase, int32_t nColumn, const std::u16string& str, int32_t nFit) {
      CTextBlock* pText = GetTextBlock(nBase + p);
      if (!pText) return;
      palace_text::SetHidden(pText, !bVisible);
      if (!bVisible) return;
      const CDDSprite* pHeader = column(nColumn);
      pText->m_nX = pHeader ? pHeader->m_nX + 3 : m_rect.m_nLeft + x;
      pText->m_nY = m_rect.m_nTop + y + 3;
      pText->SetText(str.c_str());
      if (nFit && pHeader) GAME_FitTextToWidth(pText, pHeader->m_nWidth, nFit == 2 ? 20 : -1, nFit == 2 ? 3 : 1);
    };
    // The name beside the tiny portrait, cut to what is left of the first column.
    if (CTextBlock* pName = GetTextBlock(kAgentNameBase + p)) {
      palace_text::SetHidden(pName, !bVisible);
      if (bVisible) {
        const CDDSprite* pTiny = GetSprite(kTinyBase + p);
        // The name starts at least 20 pixels in, or 4 pixels past the portrait if that is further.
        // A portrait 24 pixels wide gives 28, and an 85 pixel column then leaves 55 for the name;
        // the lower bound of 8 keeps the width positive.
        const int32_t dx = std::max<int32_t>(20, pTiny ? pTiny->m_nWidth + 4 : 20);
        const CDDSprite* pHeader = column(0);
        pName->SetText(pAgent->GetDisplayName());
        pName->m_nX = m_rect.m_nLeft + x + dx;
        pName->m_nY = m_rect.m_nTop + y + 3;
        GAME_FitTextToWidth(pName, std::max<int32_t>(8, (pHeader ? pHeader->m_nWidth : 85) - dx - 2), -1, 1);
      }
    }
    text(kAgeBase, 1, palace_text::Format("%d", pAgent->GetAge(nYear)), 0);
    std::u16string strHome;
    if (const CCastle* pHome = pAgent->GetBaseCastle()) {
      // The home cell stays empty when the agent has no base castle or the castle's name has no
      // positive text index.
      const int32_t nName = GAME_GetCityDisplayName(pHome->GetName());
      if (const CTextBlock* pName = nName > 0 ? TextOfIndex(nName) : nullptr) strHome = pName->GetText();
    }
    text(kHomeBase, 2, strHome, 1);
    text(kSkillBase, 3, palace_text::Format("%d", pAgent->GetCombatSkill(false)), 0);
    // Two 32-bit numbers take at most 11 characters each, so with the separator and the final zero
    // the text needs 26 of the 32 bytes.
    char szRecord[32];
    std::snprintf(szRecord, sizeof szRecord, "%d / %d", pAgent->GetSuccessfulMissionCount(), pAgent->GetMissionCount());
    text(kRecordBase, 4, palace_text::Widen(szRecord), 0);
    const CTextBlock* pMissionText = nullptr;
    if (pAgent->m_nBusyTurns < 1)
      pMissionText = DLG_GetTextBlockByTag("LOCALTEXT_Irda_PALACE_NINJAMODE_CURRENT_MISSION_AVAILABLE");
    else if (const CJob* pLatest = pAgent->GetLatestMissionRecord())
      pMissionText = GetCurrentMissionText(pLatest->m_dwMissionType);
    const std::u16string strMission = pMissionText ? pMissionText->GetText() : u"";
    text(kMissionBase, 5, strMission, 2);
    // The icons: away with the turns left (an adult agent on a mission), else in an army or at home.
    CDDSprite* pAway = GetSprite(kAwayBase + p);
    CDDSprite* pArmyIcon = GetSprite(kArmyIconBase + p);
    CDDSprite* pCityIcon = GetSprite(kCityIconBase + p);
    CTextBlock* pTime = GetTextBlock(kTimeBase + p);
    // All three icons are hidden and sent back first, since the agent's state may have changed
    // since the last repaint; at most one is raised again below.
    for (CDDSprite* pIcon : {pAway, pArmyIcon, pCityIcon})
      if (pIcon) {
        pIcon->SetVisible(false);
        pIcon->SetZOrder(-5);
      }
    palace_text::SetHidden(pTime, true);
    if (bVisible) {
      const CDDSprite* pHeader = column(6);
      const int32_t xIcon = pHeader ? pHeader->m_nX : m_rect.m_nLeft + x;
      CDDSprite* pShown = nullptr;
      // Being away takes precedence over the army and home icons. A busy person under 15 does not
      // count as away and goes to the second branch.
      if (pAgent->m_nBusyTurns >= 1 && pAgent->GetAge(nYear) >= 15) {
        pShown = pAway;
        if (pTime) {
          pTime->SetText(palace_text::Format("%d", pAgent->m_nBusyTurns).c_str());
          pTime->m_nX = xIcon + 20;
          pTime->m_nY = m_rect.m_nTop + y + 3;
          palace_text::SetHidden(pTime, false);
        }
      } else {
        const CNation* pNation = pAgent->GetNation();
        pShown = pNation && pNation->FindWorldArmyOfPerson(pAgent) ? pArmyIcon : pCityIcon;
      }
      if (pShown) {
        pShown->SetPosition(xIcon, m_rect.m_nTop + y, false);
        pShown->SetZOrder(kCovertLayer);
        pShown->SetVisible(true);
      }
    }
    ++i;
  }
  palace_text::SetHidden(GetTextBlock(1084), !bShow);
  if (CTextBlock* pCount = GetTextBlock(1085)) {
    palace_text::SetHidden(pCount, !bShow);
    // The number is the length of the whole list, not of the 12 rows in view.
    pCount->SetText(palace_text::Format("%d", m_lstPersons.GetCount()).c_str());
  }
}

// Runs the shared selection first, then shows pressed headers and arrows, and last replaces the
// selection with the agent under the mouse. Scrolling waits for the release.
void CDDDlgPalace::OnCovertPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt) {
  bool bHandled = false;
  OnSelectLButtonDown(dwKeyFlags, pt, &bHandled, true);
  for (int32_t nID = kFirstColumn; nID <= kFirstColumn + kColumns; ++nID)
    if (CDDSprite* p = HitSprite(nID, pt)) p->SetColumn(1);
  for (int32_t nID : {PALACE_SPRITE_PERSON_UP, PALACE_SPRITE_PERSON_DOWN})
    if (CDDSprite* p = HitSprite(nID, pt)) p->SetColumn(2);
  // A press on an available agent's row picks him and lifts his portrait for a drag.
  int32_t i = 0;
  for (CPerson* pAgent : m_lstPersons.m_lstPersons) {
    if (pAgent && HitSprite(kAgentRowBase + pAgent->m_nID, pt)) {
      const bool bAvailable = pAgent->IsLivingAdult() && pAgent->m_nBusyTurns == 0;
      m_lstSelectedRows.RemoveAll();
      m_lstSelectedPersonIDs.RemoveAll();
      // The old pick is dropped before the tests, so pressing a busy agent's row leaves nobody
      // selected, and a later release has no agent to act with.
      m_nCovertAgentID = -1;
      if (bAvailable && pAgent->IsGuestCharacter()) {
        m_lstSelectedRows.AddTail(i);
        m_lstSelectedPersonIDs.AddTail(pAgent->m_nID);
        m_nCovertAgentID = pAgent->m_nID;
        if (CDDSprite* pTiny = GetSprite(kTinyBase + pAgent->m_nID)) {
          TagSprite(pTiny->m_nID, pAgent->m_nID);
          m_pSelectedPortrait = pTiny;
          // The layer is noted before a drag raises the portrait to the top, so the original value
          // is still known when the drag ends.
          m_nSelectedPortraitLayer = pTiny->m_nZ;
        }
      }
      FillCovertAgentRows(true);
      break;
    }
    ++i;
  }
}

// Finishes what the press began: first the arrows and headers, then a drop if a portrait was
// picked up. A plain click on an agent also comes this way, with the release point as the drop
// point.
void CDDDlgPalace::OnCovertPageLButtonUp(const CPoint2i& pt) {
  for (int32_t nID : {PALACE_SPRITE_PERSON_DOWN, PALACE_SPRITE_PERSON_UP}) {
    CDDSprite* p = GetSprite(nID);
    if (!IsDown(p)) continue;
    p->SetColumn(0);
    const int32_t nCount = m_lstPersons.GetCount();
    // The list moves one row for each release and stops when the last entry is in the bottom row:
    // with 15 agents m_nFirstRow ends at 3, because 3 + 12 is no longer below 15.
    if (nID == PALACE_SPRITE_PERSON_DOWN && m_nFirstRow + kAgentRows < nCount) ++m_nFirstRow;
    if (nID == PALACE_SPRITE_PERSON_UP && m_nFirstRow > 0) --m_nFirstRow;
    FillCovertAgentRows(true);
  }
  for (int32_t nID = kFirstColumn; nID <= kFirstColumn + kColumns; ++nID)
    if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  // A drop on a castle or an army of the map: the covert actions against it.
  if (!m_pSelectedPortrait) return;
  CCampaignData* pCampaign = Campaign();
  CPerson* pAgent = pCampaign ? pCampaign->m_personList.FindById(m_nCovertAgentID) : nullptr;
  const int32_t nPlayerID = m_pPlayerNation ? m_pPlayerNation->m_nID : -1;
  if (pAgent && pCampaign) {
    // The castle or army under the point: its map sprite, else (where the map draws none) the
    // nearest within 10 pixels of its place on the map.
    auto near = [&](const CPoint2i& ptField) {
      const CPoint2i d = MapPointFromFieldPoint(ptField) - pt;
      // Squared distances avoid a root: a drop 6 pixels across and 8 down gives exactly 100 and
      // still counts, while 7 and 8 give 113 and do not.
      return d.m_nX * d.m_nX + d.m_nY * d.m_nY <= 100;
    };
    CCastle* pCastle = nullptr;
    // The search stops at the first castle in list order that matches by sprite or by distance.
    // Special castles are no targets.
    for (CCastle* c : pCampaign->m_castleList.m_lstCastles)
      if (c && !c->IsSpecialCastle() &&
          (HitSprite(PALACE_BASE_CASTLE_FLAG + c->m_nID, pt) || HitSprite(PALACE_BASE_GOVERNOR_TINY + c->m_nID, pt) ||
           HitSprite(PALACE_BASE_CITY_FLAG + c->m_nID, pt) || near(c->GetPosition()))) {
        pCastle = c;
        break;
      }
    CWorldArmy* pArmy = nullptr;
    for (CWorldArmy* a : pCampaign->m_worldArmyList.m_lstArmies)
      if (!pCastle && a && (HitSprite(PALACE_BASE_ARMY + a->m_nID, pt) || near(a->m_ptLocation))) {
        pArmy = a;
        break;
      }
    if (pCastle) {
      // The player's own castles and armies cannot be targets; a drop there brings a notice
      // instead of the action choice.
      if (pCastle->GetNationID() == nPlayerID) ShowNotice(6745, CPoint2i(65, 27), false, false);
      else OpenCastleActions(pCastle, pAgent);
    } else if (pArmy) {
      if (pArmy->GetNationID() == nPlayerID) ShowNotice(6746, CPoint2i(65, 27), false, false);
      else OpenArmyActions(pArmy, pAgent);
    }
  }
  // This must come before the repaint, which sets the portrait's position again; it also runs when
  // the drop hit nothing.
  DropSelectedPortrait();
  // The agent's tiny portrait goes back into his row.
  FillCovertAgentRows(true);
}
