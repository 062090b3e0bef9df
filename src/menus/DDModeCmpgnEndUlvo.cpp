/*
 * Runs the report of the lettered variants, from the film to the change of mode. Init creates the
 * scene and starts the film, OnVideoFinished adds the buttons and calls ShowReport, and that fills
 * the scene with counters, portrait pages and a hidden score table. Mouse releases then turn
 * pages, swap portraits for scores, open a person's information or leave. Scene ids tie it
 * together: pages, badges and score texts are found again by id arithmetic, so the numbering used
 * when building must match the ranges used when showing and hiding. LeaveScreen applies the
 * effects of a succession before the campaign is handed on.
 */
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgSuccessorSel.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "menus/DDModeCmpgnEnd.h"
#include "menus/records/CmpgnEndInfo.h"
#include "menus/records/TournamentInfo.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"

namespace {

constexpr int32_t kButtonSet = 1;
// Portrait sets count up from here. ShowPortraitPages stops after set 503, which keeps them below
// the fixed sets that start at 505.
constexpr int32_t kRulerPortraitSet = 3;
constexpr int32_t kCoverSet = 505;
constexpr int32_t kStarsSet = 518;
constexpr int32_t kRulerBadgeSet = 514;
constexpr int32_t kSpouseBadgeSet = 515;
constexpr int32_t kChildBadgeSet = 516;
constexpr int32_t kFamilyBadgeSet = 517;
constexpr int32_t kPortraitFont = 30;
constexpr int32_t kCounterFont = 28;
constexpr const char* kSuccessorKey = "LOCALTEXT_STD_CMPGNEND_CONTINUE_WITH_SUCCESSOR";
// A successor's popularity share of his predecessor's, and what the predecessor and his court lose.
constexpr int kSuccessorPopularityDivisor = 3;
constexpr double kPredecessorPopularityFactor = -0.7;
constexpr int kCourtSatisfactionLoss = -20;
constexpr int kSuccessionCause = 8;

bool IsUlvo() { return GAME_GetVariant() == EGameVariant::Ulvo; }

// Gives -1 when there is no text manager, so callers need no check of their own.
int TextIndexOf(const char* pszKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

}  // namespace

CDDModeCmpgnEndUlvo::CDDModeCmpgnEndUlvo(CDDInterModeDataObj* pData) : CDDModeCmpgnEnd(pData) {
  m_bReportOpened = false;
  m_bReportBuilt = false;
}

HRESULT CDDModeCmpgnEndUlvo::Init() {
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  m_pStaticScene->NewBackground(FILE_AddVariantFolder("images\\cmpgnend\\cmpgnend_blk_bkgnd.bmp").c_str());
  m_bReportOpened = true;
  CloseReignRecord();
  // Started last, because OnVideoFinished builds on the scene and returns at once when there is
  // none.
  PlayVideo(m_bVictory ? CMPGNEND_FILM_VICTORY : CMPGNEND_FILM_DEFEAT, true);
  return 0;
}

void CDDModeCmpgnEndUlvo::OnVideoFinished() {
  // The flag is set in ShowReport, so a second notice of the film's end does not add the buttons
  // and portraits again.
  if (!m_pStaticScene || m_bReportBuilt) return;
  const bool bUlvo = IsUlvo();
  m_pStaticScene->NewBackground(FILE_AddVariantFolder(m_nOrigin == CMPGNEND_ORIGIN_TOURNAMENT
                                                          ? "images\\tournament\\tournament_bkgnd_ending.BMP"
                                                          : "images\\cmpgnend\\cmpgnend_report_bkgnd.bmp").c_str());
  struct SButton {
    int32_t nID;
    int32_t x;
    const char* pszKey;
  };
  // The four buttons share one row at y 735, spaced 100 apart from x 595 to 895. The order in this
  // table is not their order on screen.
  const SButton buttons[] = {
      {CMPGNEND_RETURN, 795,
       bUlvo ? "LOCALTEXT_Ulvo_BUTTON_LABEL_RETURN_TO_GAME" : "LOCALTEXT_STD_BUTTON_LABEL_RETURN_TO_GAME"},
      {CMPGNEND_TOGGLE_SCORE, 595, "LOCALTEXT_STD_BUTTON_LABEL_TOGGLE_SCORE"},
      {CMPGNEND_NEXT, 895, bUlvo ? "LOCALTEXT_Ulvo_BUTTON_LABEL_NEXT" : "LOCALTEXT_STD_BUTTON_LABEL_NEXT"},
      {CMPGNEND_PREVIOUS, 695, bUlvo ? "LOCALTEXT_Ulvo_BUTTON_LABEL_PREV" : "LOCALTEXT_STD_BUTTON_LABEL_PREV"},
  };
  const std::string strButton = FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp");
  for (const SButton& b : buttons) {
    CDDRolloverCmdBtn* p =
        m_pStaticScene->NewRolloverCmb3(strButton.c_str(), kButtonSet, b.nID, b.x, 735, -1, true, false, CPoint2i());
    if (p) DLG_SetButtonLabel(p, b.pszKey, b.nID, CPoint2i(0, 3));
    if (b.nID == CMPGNEND_NEXT) m_pNextButton = p;
    if (b.nID == CMPGNEND_PREVIOUS) m_pPrevButton = p;
  }
  // Both start hidden, since the number of pages is not known until the portraits are placed.
  // ShowReport then reveals the next button if there is more than one page.
  if (m_pNextButton) m_pNextButton->SetVisible(false);
  if (m_pPrevButton) m_pPrevButton->SetVisible(false);
  ShowReport();
}

// The order matters: ShowPortraitPages counts the pages that decide on the next button, and
// ShowScoreTable has to create the texts before they can be hidden. It must run once per screen,
// because m_nPageCount is counted up from its starting value.
void CDDModeCmpgnEndUlvo::ShowReport() {
  m_bReportBuilt = true;
  ShowNationCounters();
  ShowPortraitPages();
  ShowScoreTable();
  if (m_pNextButton) m_pNextButton->SetVisible(m_nPageCount > 1);
  ShowScoreTexts(false);
}

void CDDModeCmpgnEndUlvo::ShowNationCounters() {
  const CNation* pNation = m_pCampaignData ? m_pCampaignData->m_nationList.GetNationByID(m_pCampaignData->m_nPlayerNationID)
                                           : nullptr;
  if (!pNation || !g_pLocalTextManager) return;
  struct SCounter {
    int nTextIndex;
    int32_t nLabelID, xLabel, nValueID, xValue, nTally;
  };
  // The last number of a row picks the entry of m_anBattleTallies, which is not in screen order:
  // the leftmost counter shows entry 2, the next one entry 0. Values stand 210 to the right of
  // their labels.
  const SCounter counters[] = {{6022, 6, 8, 8, 218, 2},
                               {6023, 7, 263, 9, 473, 0},
                               {6024, 12, 520, 14, 730, 3},
                               {6025, 13, 774, 15, 984, 1}};
  for (const SCounter& k : counters) {
    const CTextBlock* pTemplate = g_pLocalTextManager->GetTextBlock(k.nTextIndex);
    if (!pTemplate) continue;
    m_pStaticScene->NewTextBlockLike(k.nLabelID, pTemplate, CPoint2i(k.xLabel, 28));
    // The value block is made from the label's template and then gets its own text, padded to five
    // places (42 gets three spaces in front), and font. Clearing the hidden flag makes the number
    // show even if the template is hidden.
    if (CTextBlock* pValue = m_pStaticScene->NewTextBlockLike(k.nValueID, pTemplate, CPoint2i(k.xValue, 28))) {
      char sz[16];
      std::snprintf(sz, sizeof sz, "%5d", pNation->m_anBattleTallies[k.nTally]);
      pValue->SetTextFromNarrow(sz);
      pValue->m_nFontID = kCounterFont;
      pValue->m_dwFlags &= ~RF_HIDDEN;
    }
  }
}

// Appends to the given list without clearing it. Without a player nation the list stays as it was.
void CDDModeCmpgnEndUlvo::CollectReportPersons(CPersonList& list, bool bArmyInEveryVariant) const {
  CCampaignData* c = m_pCampaignData;
  const CNation* pNation = c ? c->m_nationList.GetNationByID(c->m_nPlayerNationID) : nullptr;
  if (!pNation) return;
  if (IsUlvo() || bArmyInEveryVariant) {
    // The player's field army, then the capital's generals.
    for (CWorldArmy* a : c->m_worldArmyList.m_lstArmies)
      if (a && a->GetNationID() == pNation->m_nID) {
        for (CPerson* p : a->m_listPersons.m_lstPersons) list.AddTail(p);
        // The first army of the player's nation ends the search, so a further one would not be
        // included.
        break;
      }
  }
  // The capital's persons: no free persons, no guests, generic characters only when able.
  pNation->CollectPersons(list, 0, 0, -1, 0, true, 0);
  // Someone in the field army may also be collected with the capital's persons. Without this he
  // would get two portraits.
  list.RemoveDuplicateIds();
}

void CDDModeCmpgnEndUlvo::CollectBrowsePersons(CPersonList& list) const {
  CCampaignData* c = m_pCampaignData;
  if (!c) return;
  // Passing true brings in the field army outside Ulvo too, so this list can hold more persons
  // than the report shows.
  CollectReportPersons(list, true);
  const CNation* pNation = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  // Duplicates were already removed inside CollectReportPersons, so the two additions below have
  // to check for themselves.
  if (CPerson* pRuler = pNation ? pNation->GetRuler(true) : nullptr)
    if (!list.Contains(pRuler)) list.AddTail(pRuler);
  if (c->m_nFallenPlayerRulerID != -1)
    if (CPerson* pDead = c->m_personList.FindById(c->m_nFallenPlayerRulerID))
      if (!list.Contains(pDead)) list.AddTail(pDead);
}

bool CDDModeCmpgnEndUlvo::ShowPortraitPerson(const CPoint2i& pt) {
  if (!m_pScene || !m_pCampaignData) return false;
  // The portrait itself, or the portrait a hit badge or caption belongs to.
  for (CDDSprite* p = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false); p; p = p->GetParent()) {
    // Here continue moves on to the parent sprite. A hit on badge 1011, for example, is outside
    // the portrait range, and the next step tests the portrait it sits on.
    if (p->m_nID < CMPGNEND_RULER_PORTRAIT || p->m_nID > CMPGNEND_LAST_PORTRAIT - 1) continue;
    auto it = m_mapPortraitPersons.find(p->m_nID);
    if (it == m_mapPortraitPersons.end()) continue;
    // The person is looked up by id in a freshly collected list, the same one the dialog gets for
    // browsing. If he is not in it, no dialog opens.
    CPersonList browse;
    CollectBrowsePersons(browse);
    CPerson* pPerson = browse.FindById(it->second);
    if (!pPerson) return false;
    NewDialog(new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, browse, m_pCampaignData, true, false, true, true,
                                        true, false, false, false, false, false, false));
    browse.Clear(false);
    return true;
  }
  return false;
}

// Loads the badge sets, places the ruler on his own at the top, and lays out the others by
// popularity in rows of ten and pages of thirty. Image set and sprite id advance in step: set 3
// goes with sprite 8, set 4 with sprite 9, and so on.
void CDDModeCmpgnEndUlvo::ShowPortraitPages() {
  CCampaignData* c = m_pCampaignData;
  if (!c) return;
  const char* const kSets[][2] = {{"images\\cmn\\cmn_portraits_cover.bmp", nullptr},
                                  {"images\\cmn\\cmn_icon_GoldRewardStar.bmp", nullptr},
                                  {"images\\cmn\\cmn_icon_bigRuler.bmp", nullptr},
                                  {"images\\cmn\\cmn_icon_bigSpouse.bmp", nullptr},
                                  {"images\\cmn\\cmn_icon_bigChild.bmp", nullptr},
                                  {"images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", nullptr}};
  const int32_t kSetIDs[] = {kCoverSet, kStarsSet, kRulerBadgeSet, kSpouseBadgeSet, kChildBadgeSet, kFamilyBadgeSet};
  // The badge images must be in the scene before AddPortraitBadges refers to them by set id. The
  // star set is the one divided into five, a row for each reward level.
  for (size_t i = 0; i < 6; ++i)
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(kSets[i][0]).c_str(), kSetIDs[i], kSetIDs[i] == kStarsSet ? 5 : 1, 1,
                                nullptr, true);
  const CNation* pNation = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  // With a fallen ruler recorded, the report shows the end ruler; otherwise it shows the nation's
  // present one.
  CPerson* pRuler = c->m_nFallenPlayerRulerID != -1 ? GetEndRuler() : pNation ? pNation->GetRuler(true) : nullptr;
  CPersonList persons;
  CollectReportPersons(persons);
  // He has his own place above the pages, so he is taken out of the list to avoid a second
  // portrait.
  if (pRuler) persons.RemovePerson(pRuler, false);
  int nCounter = 0;
  if (pRuler && pRuler->GetPortraitFileName()) {
    CDDImageSet* pSet = m_pStaticScene->NewImageSet(pRuler->GetPortraitFileName(), kRulerPortraitSet, 1, 1, nullptr, false);
    if (pSet) {
      CDDSprite* p = m_pStaticScene->NewPortraitSprite(pSet, CMPGNEND_RULER_PORTRAIT, pRuler->GetShortDisplayName(),
                                                       kPortraitFont, 470, 94, 1, CPoint2i(-1, -1), true);
      if (p) {
        AddPortraitBadges(p, 0, *pRuler);
        m_mapPortraitPersons[p->m_nID] = pRuler->m_nID;
        nCounter = 1;
      }
    }
  }
  persons.SortByPopularityDescending();
  // The ruler uses up set 3 when his portrait was made, and the others then begin at set 4, which
  // gives sprite id 9.
  int32_t nSet = nCounter == 1 ? kRulerPortraitSet + 1 : kRulerPortraitSet;
  CPoint2i pen(20, 244);
  bool bVisible = true;
  for (CPerson* person : persons.m_lstPersons) {
    // A person skipped here or below uses up no set number, so the sprite ids stay without gaps,
    // as the fixed ranges in ShowPage require.
    if (!person || !person->m_bAlive || !person->GetPortraitFileName()) continue;
    if (nSet + 5 > CMPGNEND_LAST_PORTRAIT) break;  // the id ranges of the portraits end here
    bool bLoaded = false;
    CDDImageSet* pSet = m_pStaticScene->NewImageSet(person->GetPortraitFileName(), nSet, 1, 1, nullptr, false, &bLoaded);
    if (!pSet || !bLoaded) continue;
    CDDSprite* p = m_pStaticScene->NewPortraitSprite(pSet, nSet + 5, person->GetShortDisplayName(), kPortraitFont,
                                                     pen.m_nX, pen.m_nY, 1, CPoint2i(-1, -1), true);
    if (!p) continue;
    m_mapPortraitPersons[p->m_nID] = person->m_nID;
    // Must come before AddPortraitBadges, since a new badge copies the visibility its portrait has
    // at that moment.
    p->SetVisible(bVisible);
    pen.m_nX += 100;
    // With the ruler shown, the counter is 1 for the first person, so the tenth one, at x 920,
    // closes the row. The next starts at x 20, 150 lower.
    if (nCounter % 10 == 0) {
      pen.m_nX = 20;
      pen.m_nY += 150;
    }
    // The badge index is the distance from the first portrait set: 0 for the ruler, 1 for set 4.
    AddPortraitBadges(p, nSet - 3, *person);
    // With the ruler shown, the 30th person closes the page after the rows at y 244, 394 and 544.
    // The pen returns to the top, and later portraits are created hidden until ShowPage reveals
    // them.
    if (nCounter % CMPGNEND_PORTRAITS_PER_PAGE == 0) {
      pen = CPoint2i(20, 244);
      ++m_nPageCount;
      bVisible = false;
    }
    ++nCounter;
    ++nSet;
  }
}

// Adds the reward stars and at most one family badge to a portrait. Each kind of badge has its own
// block of 501 ids: with n from 0 to 500, ruler badges take 1011 to 1511, spouse badges 1512 to
// 2012, and so on up to the stars from 3015. A larger n would run into the next block.
void CDDModeCmpgnEndUlvo::AddPortraitBadges(CDDSprite* pPortrait, int32_t n, CPerson& person) {
  if (!pPortrait || !m_pCampaignData) return;
  CCampaignData* c = m_pCampaignData;
  // Places a badge one layer above its portrait and shows or hides it to match.
  auto badge = [&](int32_t nSet, int32_t nID, CPoint2i pt) -> CDDSprite* {
    CDDSprite* p = m_pStaticScene->NewSprite1(pPortrait, nSet, nID, pt.m_nX, pt.m_nY, pPortrait->m_nZ + 1);
    if (p) p->SetVisible(pPortrait->IsVisible());
    return p;
  };
  // The star set has five rows, so a level of 7 is treated as 5 and shows row 4. Level 0 gets no
  // stars.
  const int nStars = person.m_reward.m_nRewardLevel > 5 ? 5 : person.m_reward.m_nRewardLevel;
  if ((g_dwGameFlags2 & 0x1) && nStars > 0)
    if (CDDSprite* p = badge(kStarsSet, 3015 + n, CPoint2i(5, 73))) p->SetRow(nStars - 1);
  // Bit 0x1 governs the stars above and bit 0x4 the family badges below, independently of each
  // other.
  if (!(g_dwGameFlags2 & 0x4)) return;
  const CPerson* pRuler = nullptr;
  // Once a ruler has fallen, kinship is measured against him, even if the nation has a new ruler
  // by now. Otherwise it is measured against the ruler of the person's own nation.
  if (c->m_nFallenPlayerRulerID != -1) {
    pRuler = c->m_personList.FindById(c->m_nFallenPlayerRulerID);
    if (&person == pRuler) {
      badge(kRulerBadgeSet, 1011 + n, CPoint2i(2, 2));
      return;
    }
  } else {
    if (person.m_dwJobFlag == PERSON_JOB_RULER) {
      badge(kRulerBadgeSet, 1011 + n, CPoint2i(2, 2));
      return;
    }
    const CNation* pNation = c->m_nationList.GetNationByID(person.m_nNationID);
    pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  }
  if (!pRuler || !person.IsCloseRelativeOf(*pRuler)) return;
  // The family badges share one corner, so the first match wins: spouse, then child, then other
  // close kin, who are marked in Ulvo alone.
  if (person.m_nID == pRuler->m_nSpouseID)
    badge(kSpouseBadgeSet, 1512 + n, CPoint2i(2, 2));
  else if (person.m_nFatherID == pRuler->m_nID || person.m_nMotherID == pRuler->m_nID)
    badge(kChildBadgeSet, 2013 + n, CPoint2i(2, 2));
  else if (IsUlvo())
    badge(kFamilyBadgeSet, 2514 + n, CPoint2i(2, 2));
}

void CDDModeCmpgnEndUlvo::ShowScoreTable() {
  // The ids given here lie between 1021 and 1089, the range ShowScoreTexts switches. A text placed
  // outside it would stay visible over the portraits.
  ShowReportTables({"LOCALTEXT_STD_CMPGNEND_", 1021, CPoint2i(136, 232), 752, 1081, 1082, 1083, 1022, 1023, 1054, 1047,
                    1048, 1075});
}

// Works out a page's sprite ids from its number. Page 1 is 8 to 38, the ruler and thirty others;
// page 2 is 30 * 2 - 21 = 39 to 30 * 2 + 8 = 68. Ids without a sprite are passed over, so a partly
// filled last page needs no special case.
void CDDModeCmpgnEndUlvo::ShowPage(int nPage, bool bShow) {
  if (!m_pScene || nPage < 1 || nPage > m_nPageCount) return;
  const int32_t nFirst = nPage == 1 ? CMPGNEND_RULER_PORTRAIT : 30 * nPage - 21;
  const int32_t nLast = nPage == 1 ? 38 : 30 * nPage + 8;
  for (int32_t id = nFirst; id <= nLast; ++id)
    if (CDDSprite* p = m_pScene->GetSprite(id)) p->SetVisible(bShow);
}

// Switches the hidden flag over the whole id range. Ids without a text block are skipped, so the
// table may leave gaps.
void CDDModeCmpgnEndUlvo::ShowScoreTexts(bool bShow) {
  if (!m_pScene) return;
  for (int32_t id = CMPGNEND_FIRST_SCORE_TEXT; id <= CMPGNEND_LAST_SCORE_TEXT; ++id)
    if (CTextBlock* p = m_pScene->GetTextBlock(id)) {
      if (bShow)
        p->m_dwFlags &= ~RF_HIDDEN;
      else
        p->m_dwFlags |= RF_HIDDEN;
    }
}

void CDDModeCmpgnEndUlvo::ShowPortraits(bool bShow) {
  if (!m_pScene) return;
  if (!bShow) {
    // Starts at id 9 and so leaves the ruler's portrait, id 8, untouched.
    for (int32_t id = CMPGNEND_FIRST_PORTRAIT; id <= CMPGNEND_LAST_PORTRAIT; ++id)
      if (CDDSprite* p = m_pScene->GetSprite(id)) p->SetVisible(false);
    return;
  }
  // Coming back from the score table leads to page 1, whichever page was left. The previous button
  // needs no handling here, because the toggle already hid it.
  m_nCurrentPage = 1;
  ShowPage(1, true);
  if (m_pNextButton) m_pNextButton->SetVisible(m_nPageCount > 1);
}

LRESULT CDDModeCmpgnEndUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                   LPARAM lParam) {
  const CPoint2i pt = DLG_MousePoint(lParam);
  if (nMessage == plat::WM_LBUTTONUP && m_pScene) {
    CDDSprite* pTop = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
    auto* pButton = dynamic_cast<CDDCmdBtn*>(pTop);
    // The button must have been pressed before and still be under the cursor, so a press that
    // began elsewhere or was dragged away does nothing.
    if (pButton && pButton->IsPressed() && pButton->HitTest(pt, false, false, false)) {
      switch (pTop->m_nID) {
        case CMPGNEND_NEXT:
          // On page 1 of 2, a click hides sprites 8 to 38, shows 39 to 68, reveals the previous
          // button and hides this one.
          if (m_nCurrentPage < m_nPageCount) {
            ShowPage(m_nCurrentPage, false);
            ShowPage(++m_nCurrentPage, true);
            if (m_pPrevButton) m_pPrevButton->SetVisible(true);
            if (m_nCurrentPage == m_nPageCount) {
              m_pNextButton->SetVisible(false);
              // The button disappears in the middle of its own click, so it is set back to column
              // 0 for its next appearance.
              m_pNextButton->SetColumn(0);
            }
          }
          break;
        case CMPGNEND_PREVIOUS:
          if (m_nCurrentPage > 1) {
            ShowPage(m_nCurrentPage, false);
            ShowPage(--m_nCurrentPage, true);
            if (m_nCurrentPage == 1) {
              m_pPrevButton->SetVisible(false);
              m_pPrevButton->SetColumn(0);
            }
            if (m_pNextButton) m_pNextButton->SetVisible(true);
          }
          break;
        case CMPGNEND_RETURN:
          // Ulvo leaves without a question, back to the tournament if the player came from there.
          // The other variants go through the successor choice or the exit question.
          if (IsUlvo()) {
            LeaveScreen(m_nOrigin == CMPGNEND_ORIGIN_TOURNAMENT ? MODE_TOURNAMENT : MODE_MENU, nullptr);
          } else {
            AskHowToContinue();
          }
          break;
        case CMPGNEND_TOGGLE_SCORE:
          if (m_bScoreShown) {
            ShowScoreTexts(false);
            ShowPortraits(true);
            m_bScoreShown = false;
          } else {
            ShowScoreTexts(true);
            ShowPortraits(false);
            // Paging would bring portraits back over the score table, so both page buttons go
            // while it is shown.
            if (m_pPrevButton) m_pPrevButton->SetVisible(false);
            if (m_pNextButton) m_pNextButton->SetVisible(false);
            m_bScoreShown = true;
            // The ruler's portrait stays up beside his scores, although the other portraits are
            // hidden.
            if (CDDSprite* p = m_pScene->GetSprite(CMPGNEND_RULER_PORTRAIT)) p->SetVisible(true);
          }
          break;
        default:
          break;
      }
    }
  }
  // A right click is ignored while a dialog is open, so no second information dialog opens on top
  // of it.
  if (nMessage == plat::WM_RBUTTONUP && !m_pCurrentDialog) ShowPortraitPerson(pt);
  return CDDModeCmpgnEnd::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeCmpgnEndUlvo::AskHowToContinue() {
  if (m_bReportOpened && m_bVictory) {
    LeaveScreen(MODE_MENU, nullptr);
    return;
  }
  CCampaignData* c = m_pCampaignData;
  CPerson* pEndRuler = GetEndRuler();
  // The previous round's candidates must go: if the nation was taken over, nothing below refills
  // the list, and it has to be empty to reach the exit question.
  ClearCandidates();
  const CNation* pNation = c && pEndRuler ? c->m_nationList.GetNationByID(pEndRuler->m_nNationID) : nullptr;
  // Without an end ruler, or with one whose nation is not found, the player's nation supplies the
  // successors.
  if (!pNation && c) pNation = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  const bool bTakenOver = pEndRuler && pEndRuler->m_nRemovalCause == CMPGNEND_CAUSE_NATION_TAKEN_OVER;
  if (pNation && !bTakenOver) {
    CPersonList family, heirs;
    // Bit 0x10 lifts the male-only condition in the filter below.
    const bool bEveryone = (g_dwGameFlags2 & 0x10) != 0;
    // A ruler who fell has left his post, and his nation has no ruler whose family could be
    // asked: his own family is then the one to choose from (his sons first of all).
    if (pNation->GetRuler(false) || !pEndRuler)
      pNation->GetRulersFamily(family);
    else
      pEndRuler->GetRelatives(family, bEveryone, false, true, false);
    // Heirs must be living adults of the same nation. The end ruler is left out, so even if he is
    // alive he cannot succeed himself.
    for (CPerson* p : family.m_lstPersons)
      if (p && p->m_bAlive && p->IsAdult() && p->m_nNationID == pNation->m_nID && (bEveryone || p->m_bMale) &&
          p != pEndRuler)
        heirs.AddTail(p);
    m_bHasHeirs = heirs.GetCount() > 0;
    if (m_bHasHeirs) {
      SetCandidates(heirs, CMPGNEND_MAX_CANDIDATES);
    } else {
      // Without an heir, successors are drawn from the nation's other persons. m_bHasHeirs stays
      // false although candidates are then offered, which keeps the two cases distinguishable.
      CPersonList office;
      pNation->CollectPersons(office, 1, 0, -1, 1, false, 1);
      if (pEndRuler) office.RemovePerson(pEndRuler, false);
      SetCandidates(office, CMPGNEND_MAX_CANDIDATES);
    }
  }
  if (m_listCandidates.GetCount() > 0) {
    OpenSuccessorChoice(kSuccessorKey, CMPGNEND_FIRST_NAME_TEXT, false, 2);
    return;
  }
  AskToLeave("LOCALTEXT_STD_CMPGNEND_", bTakenOver, {CPoint2i(333, 298), CPoint2i(433, 298), CPoint2i(65, 27), 2});
}

// The dialog id tells which question was answered: the text index of the successor key, or 0 for
// the exit question. Since 0 belongs to the latter, an index of 0 is not taken for the successor
// choice.
int CDDModeCmpgnEndUlvo::HandleDialogClosing(CDDDialog* pDialog) {
  auto* pOptions = dynamic_cast<CDDDlgMessageWithOptions*>(pDialog);
  if (!pOptions) return 0;
  const int nSuccessorIndex = TextIndexOf(kSuccessorKey);
  if (pOptions->m_nID == nSuccessorIndex && nSuccessorIndex != 0) {
    if (!pOptions->m_bConfirmed) {
      LeaveScreen(MODE_MENU, nullptr);
      return 0;
    }
    // An option without its candidate closes the choice like Cancel.
    CPerson* pSuccessor = CandidateAt(pOptions->m_nSelectedOption);
    LeaveScreen(pSuccessor ? MODE_WRLD : MODE_MENU, pSuccessor);
  } else if (pOptions->m_nID == 0 && pOptions->m_nSelectedOption == 1) {
    // With another option the exit question just closes, and Return can be clicked again.
    LeaveScreen(MODE_MENU, nullptr);
  }
  return 0;
}

void CDDModeCmpgnEndUlvo::LeaveScreen(int nNextMode, CPerson* pSuccessor) {
  // Checked before anything else, so a refused change leaves persons and campaign data untouched.
  if (!m_bModeChangeAllowed) return;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  if (nNextMode == MODE_WRLD) {
    CPerson* pPrevious = nullptr;
    // Has to precede the adjustments below, because it supplies the previous ruler they need. If
    // it fails, the screen goes to the main menu, and the early return avoids a second mode
    // signal.
    if (!pSuccessor || !InstallSuccessor(*pSuccessor, &pPrevious)) {
      SignalModeChange(MODE_MENU);  // nobody to continue with
      return;
    }
    if (pPrevious) {
      // The successor's share is read before the predecessor loses popularity; the other way round
      // it would be a third of the reduced value. A popularity of 60 gives the successor 20.
      pSuccessor->AdjustPopularity(pPrevious->GetPopularity(false) / kSuccessorPopularityDivisor, kSuccessionCause);
      pPrevious->AdjustPopularityByFactor(kPredecessorPopularityFactor, kSuccessionCause);
    }
    const CNation* pNation = m_pCampaignData->m_nationList.GetNationByID(m_pCampaignData->m_nPlayerNationID);
    CPersonList court;
    if (pNation) pNation->CollectPersons(court, 0, 0, -1, 0, true, 0);
    // The persons collected for the player's nation each lose 20 satisfaction over the succession.
    for (CPerson* p : court.m_lstPersons)
      if (p) p->AdjustSatisfaction(kCourtSatisfactionLoss, kSuccessionCause);
    // Comes last in this branch: the screen owns the campaign until this call, so the changes
    // above must be finished by then.
    HandCampaignToMap();
  } else if (nNextMode == MODE_TOURNAMENT) {
    auto* pInfo = new CTournamentInfo;
    pInfo->m_nOrigin = m_nOrigin;
    pInfo->m_bNewTournament = 1;
    // The record travels to the next mode in the inter-mode data, which is created here if the
    // screen has none yet.
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pInfo);
  }
  // Modes other than the campaign map and the tournament reach this point without a record being
  // prepared here.
  SignalModeChange(nNextMode);
}
