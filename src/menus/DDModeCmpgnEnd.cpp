/*
 * Shows the end of a campaign and either closes it or carries it on under a new ruler. The
 * constructor takes the campaign out of the hand-over record; from then on the screen owns it
 * until HandCampaignToMap passes it on or Release deletes it. A first click plays the film and a
 * later one opens the report, which is built from the end ruler and his latest reign. To continue,
 * SetCandidates fills the list, OpenSuccessorChoice offers it, CandidateAt turns the answer into a
 * person and LeaveScreen installs him. InstallSuccessor deletes a fallen ruler, so the report has
 * to be read before it.
 */
#include "menus/DDModeCmpgnEnd.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgSuccessorSel.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "menus/records/CmpgnEndInfo.h"
#include "menus/records/WorldInfo.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"

namespace {

// The report shows a name text "Unknown" as "--".
std::u16string ReportName(const std::u16string& name) {
  // The word is looked for anywhere in the text, so a longer name that contains it is replaced as
  // a whole.
  return name.find(u"Unknown") != std::u16string::npos ? u"--" : name;
}

// Makes one UTF-16 unit of each byte, which fits ASCII and Latin-1 text but not UTF-8. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes U+00E9, not
// U+FFE9. The pointer must not be null.
std::u16string Narrow(const char* psz) {
  std::u16string out;
  for (const char* p = psz; *p; ++p) out.push_back(static_cast<unsigned char>(*p));
  return out;
}

}  // namespace

CDDModeCmpgnEnd::CDDModeCmpgnEnd(CDDInterModeDataObj* pData) {
  SetModeId(MODE_CMPGNEND);
  // A null record or one of another type fails the cast. The members then keep their defaults, and
  // the record is deleted below all the same.
  if (auto* pInfo = dynamic_cast<CCmpgnEndInfo*>(pData)) {
    m_bRulerRetired = pInfo->m_bRulerRetired;
    m_bVictory = pInfo->m_bVictory;
    m_pCampaignData = pInfo->m_pCampaignData;
    m_nOrigin = pInfo->m_nOrigin;
  } else {
    LogMessage(75, "Error: invalid prevmodedata passed in\n");
  }
  delete pData;  // the campaign is the screen's now
}

CDDModeCmpgnEnd::~CDDModeCmpgnEnd() { Release(); }

// m_pScene is a second pointer to the same scene and is cleared only if it really points there.
// The hovered sprite is cleared too, since it must not outlive the scene it was found in.
void CDDModeCmpgnEnd::DeleteScene() {
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
}

// Can be called again, as the destructor does: the pointers are null after the first time. The
// candidates are persons of the campaign, so the list only drops its pointers.
void CDDModeCmpgnEnd::Release() {
  DeleteScene();
  delete m_pCampaignData;  // still here unless the campaign map took it over
  m_pCampaignData = nullptr;
  m_listCandidates.Clear(false);
}

// A recorded fallen ruler comes first, because the nation may have no ruler or another one by
// then. If his id is no longer in the person list the result is null; the nation's current ruler
// is not used in his place.
CPerson* CDDModeCmpgnEnd::GetEndRuler() const {
  CCampaignData* c = m_pCampaignData;
  if (!c) return nullptr;
  if (c->m_nFallenPlayerRulerID != -1) return c->m_personList.FindById(c->m_nFallenPlayerRulerID);
  const CNation* pNation = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  return pNation ? pNation->GetRuler(false) : nullptr;
}

// Stamps today's date and the nation's closing figures on the reign. The report counts the years
// on the throne from this end date, so it must be set before the report is built. If the nation is
// gone, the date is still written and the figures stay as they were.
void CDDModeCmpgnEnd::CloseReignRecord() {
  CPerson* pRuler = GetEndRuler();
  if (!pRuler) return;
  // A ruler without a reign of the nation has nothing to close.
  CHistoryRecord* pReign = FindReign(*pRuler);
  if (!pReign) return;
  pReign->m_dateEnd = m_pCampaignData->m_date;
  const CNation* pNation = m_pCampaignData->m_nationList.GetNationByID(m_pCampaignData->m_nPlayerNationID);
  if (!pNation) return;
  // Ratings are kept as whole hundredths, rounded to the nearest: 1.237 is stored as 124. The
  // population is already a whole number and is stored as it is.
  auto hundredths = [](double d) { return static_cast<int32_t>(std::lround(100.0 * d)); };
  pReign->m_anFigures[HISTORY_END_GOLD_PER_POPULATION] = hundredths(pNation->GetGoldPerPopulation());
  pReign->m_anFigures[HISTORY_END_ECONOMY] = hundredths(pNation->GetEconomyRating());
  pReign->m_anFigures[HISTORY_END_PUBLIC_ORDER] = hundredths(pNation->GetPublicOrderRating());
  pReign->m_anFigures[HISTORY_END_POPULATION] = pNation->GetPopulation();
}

// Up to 32 is LOW, 33 to 67 is MED, 68 and above is HI; negative ratings fall into LOW. The words
// are parts of text keys, so changing them breaks the lookup.
const char* CDDModeCmpgnEnd::RatingBand(int nRating) {
  if (nRating <= 32) return "LOW";
  return nRating <= 67 ? "MED" : "HI";
}

// Three bands make up the key, so each prefix needs 27 texts. Ratings of 80, 50 and 10 give the
// prefix followed by HI_BRV_MED_HNR_LOW_ACH. Without an end ruler the key is empty.
std::string CDDModeCmpgnEnd::GetRulerDescriptionKey(const char* pszPrefix) const {
  CPerson* pRuler = GetEndRuler();
  if (!pRuler) return std::string();
  return std::string(pszPrefix) + RatingBand(pRuler->GetBraveryRating()) + "_BRV_" +
         RatingBand(pRuler->GetIntegrityTrend()) + "_HNR_" + RatingBand(pRuler->GetNationRecordGain()) + "_ACH";
}

// A person can have several reigns of the player's nation; the one that began last is returned.
// Only year and month are compared, and of two that began in the same month the one earlier in the
// list stays.
CHistoryRecord* CDDModeCmpgnEnd::FindReign(const CPerson& ruler) const {
  if (!m_pCampaignData) return nullptr;
  CHistoryRecord* pLatest = nullptr;
  for (CHistoryRecord* r : m_pCampaignData->m_historyList.m_lstRecords) {
    if (!r || r->m_nPersonID != ruler.m_nID || r->m_nNationID != m_pCampaignData->m_nPlayerNationID) continue;
    const CDate& d = r->m_dateStart;
    if (!pLatest || d.m_nYear > pLatest->m_dateStart.m_nYear ||
        (d.m_nYear == pLatest->m_dateStart.m_nYear && d.m_nMonth > pLatest->m_dateStart.m_nMonth))
      pLatest = r;
  }
  return pLatest;
}

LRESULT CDDModeCmpgnEnd::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeCredits::HandleMessage\n");
  if (nMessage == plat::WM_LBUTTONDOWN && m_pStaticScene) {
    // The clicks work as a sequence: the first starts the film, and those after it ask for the
    // report for as long as m_bReportBuilt is false.
    if (!m_bReportOpened) {
      m_pStaticScene->NewBackground("images\\cmpgnend\\cmpgnend_bkgnd.jpg");
      // Set before the film starts, so that no later click can start it a second time.
      m_bReportOpened = true;
      PlayVideo(m_bVictory ? CMPGNEND_FILM_VICTORY : CMPGNEND_FILM_DEFEAT, true);
    } else if (!m_bReportBuilt) {
      ShowReport();
    }
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

// Makes the person ruler of the player's nation, living in its capital. False means there is no
// campaign, nation or capital; in the last two cases a fallen ruler has already been removed and
// his id cleared. ppPrevious may be null and otherwise receives the replaced ruler, or null if
// there was none or the successor ruled already.
bool CDDModeCmpgnEnd::InstallSuccessor(CPerson& successor, CPerson** ppPrevious) {
  CCampaignData* c = m_pCampaignData;
  if (ppPrevious) *ppPrevious = nullptr;
  if (!c) return false;
  if (c->m_nFallenPlayerRulerID != -1) {
    // If the fallen ruler is himself the successor he is kept, and only the mark is cleared.
    if (CPerson* pDead = c->m_personList.FindById(c->m_nFallenPlayerRulerID))
      if (pDead != &successor) {
        // No castle may keep a pointer to the person deleted here.
        for (CCastle* pCastle : c->m_castleList.m_lstCastles)
          if (pCastle) pCastle->m_personList.RemovePerson(pDead, false);
        c->m_personList.RemovePerson(pDead, true);
      }
    // From here on GetEndRuler answers with the nation's current ruler instead of the fallen one.
    c->m_nFallenPlayerRulerID = -1;
  }
  c->DataLooksGood();
  CNation* pNation = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  if (!pNation || !pCapital) return false;
  CPerson* pPrevious = pNation->GetRuler(false);
  if (pPrevious && pPrevious != &successor) {
    // The old ruler loses his posts before the new one is set. If he is alive he stays on in the
    // capital as an ordinary person.
    pPrevious->RemoveFromAllPosts(true);
    if (pPrevious->m_bAlive) pCapital->TransferPerson(pPrevious);
  }
  successor.RemoveFromAllPosts(true);
  CCastle* pBase = successor.GetBaseCastle();
  if (pBase && pBase != pCapital) {
    // He is in the capital at once: no journey, and the job he had.
    const uint32_t dwJob = successor.m_dwJobFlag;
    pBase->SendPersonToCastle(&successor, pCapital, CPoint2i(-1000, -1000), false, true);
    successor.m_dwJobFlag = dwJob;
    // Clears the turns the transfer would keep him busy, so that he can act in the coming turn.
    successor.m_nBusyTurns = 0;
  }
  // Set outside the block above, so that it also holds for a successor who was in the capital
  // already.
  successor.m_dwJobFlag = PERSON_JOB_RULER;
  pNation->SetRuler(&successor, true);
  if (ppPrevious) *ppPrevious = pPrevious == &successor ? nullptr : pPrevious;
  return true;
}

// Needs a campaign, which InstallSuccessor has made sure of when LeaveScreen calls this.
void CDDModeCmpgnEnd::HandCampaignToMap() {
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = 4;
  pInfo->m_nCampaignID = m_pCampaignData->m_nCampaignID;
  // The record holds a pointer to a newly allocated pointer. Only the address is copied: the map
  // goes on with the same campaign object, not with a duplicate.
  pInfo->m_ppContinuedCampaign = new CCampaignData*(m_pCampaignData);
  m_pCampaignData->DataLooksGood();
  // Without this, Release would delete the campaign that the map is about to use.
  m_pCampaignData = nullptr;  // the record's now
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo);
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
}

// Only the way to the map needs a successor; for other modes he is ignored and the campaign stays
// with the screen, to be deleted in Release.
void CDDModeCmpgnEnd::LeaveScreen(int nNextMode, CPerson* pSuccessor) {
  // Tested before anything is changed: otherwise the campaign could be given away while the screen
  // stays open without it.
  if (!m_bModeChangeAllowed) return;
  if (nNextMode == MODE_WRLD) {
    if (!pSuccessor || !InstallSuccessor(*pSuccessor, nullptr)) {
      // Nobody to continue with: the campaign ends here.
      SignalModeChange(MODE_MENU);
      return;
    }
    HandCampaignToMap();
  }
  SignalModeChange(nNextMode);
}

// Builds the report from top to bottom, each position following from the measured height of the
// text above it. The layout gives the key prefix and the ids, so the variants share this code.
// m_pStaticScene must exist.
void CDDModeCmpgnEnd::ShowReportTables(const SReportLayout& layout) {
  CCampaignData* c = m_pCampaignData;
  CPerson* pRuler = GetEndRuler();
  const CNation* pNation = c ? c->m_nationList.GetNationByID(c->m_nPlayerNationID) : nullptr;
  if (!c || !g_pLocalTextManager) return;
  // Without an end ruler the ruler's rows are left out; the nation's stay.
  const CHistoryRecord* pReign = pRuler ? FindReign(*pRuler) : nullptr;
  // A figure of the reign; nothing counted without one.
  auto reign = [pReign](int nFigure) { return pReign ? pReign->m_anFigures[nFigure] : 0; };
  // Gives null when the variant has no text for the key. The height and width helpers count null
  // as 0, so the rows below move up and nothing fails.
  auto title = [&](const char* pszKey, int32_t nID, CPoint2i pt) -> CTextBlock* {
    const CTextBlock* pTemplate = DLG_GetTextBlockByTag((std::string(layout.pszKeyPrefix) + pszKey).c_str());
    return pTemplate ? m_pStaticScene->NewTextBlockLike(nID, pTemplate, pt) : nullptr;
  };
  auto height = [](CTextBlock* p) { return p ? GAME_GetTextSize(p, -1, true).m_nCY : 0; };
  auto width = [](CTextBlock* p) { return p ? GAME_GetTextSize(p, -1, true).m_nCX : 0; };
  auto number = [](int n) { return Narrow(std::to_string(n).c_str()); };
  // The ruler summed up in a sentence, above the score.
  if (pRuler) {
    const std::string key = GetRulerDescriptionKey((std::string(layout.pszKeyPrefix) + "RULER_DESC_").c_str());
    if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(key.c_str()))
      if (CTextBlock* p = m_pStaticScene->NewTextBlockLike(layout.nDescriptionID, pTemplate, layout.ptDescription))
        if (layout.nDescriptionWidth > 0) p->m_nWidth = layout.nDescriptionWidth;
  }
  CTextBlock* pHeading = title("SCORE", layout.nScoreID, CPoint2i(488, 312));
  // With a heading 20 high the tables start at 312 + 20 + 65 = 397. With a total line the start is
  // worked out again: the line stands at 342, and a value 16 high moves the tables to 342 + 16 +
  // 65 = 423.
  int32_t nTop = 312 + height(pHeading) + 65;
  // A negative id means that the layout has no total line.
  if (layout.nTotalTitleID >= 0) {
    int32_t y = 312 + height(pHeading) + 10;
    CTextBlock* pTotal = pRuler ? title("TOTAL_SCORE", layout.nTotalTitleID, CPoint2i(458, y)) : nullptr;
    if (pRuler) {
      CTextBlock* pValue =
          m_pStaticScene->NewTextBlock(layout.nTotalValueID, pTotal ? pTotal->m_nFontID : 0,
                                       number(pRuler->GetCampaignScore()).c_str(), CPoint2i(458 + width(pTotal) + 10, y));
      y += height(pValue);
    }
    nTop = y + 65;
  }
  struct SRow {
    const char* pszKey;
    int32_t nRow;  // the row's place in the table's id ranges
    std::u16string value;
  };
  // Both numbers are padded to three places so that they line up: 5 and 12 give "  5 /  12".
  auto pair = [](int a, int b) {
    char sz[24];
    std::snprintf(sz, sizeof sz, "%3d / %3d", a, b);
    return Narrow(sz);
  };
  std::vector<SRow> personal, military;
  if (pRuler) {
    // Filled with zeros and copied to at most 127 units, so the name always ends in a zero, even
    // when it is cut.
    char16_t szName[128] = {};
    const EGameVariant v = GAME_GetVariant();
    if (v == EGameVariant::Pemra || v == EGameVariant::Ozul)
      std::u16string(pRuler->GetDisplayName()).copy(szName, 127);
    else
      GAME_GetPersonDisplayName(pRuler->GetNameTextKey(), pRuler, szName, 128);
    int nYears = 0;
    if (pReign) {
      const int nMonths = (pReign->m_dateEnd.m_nYear - pReign->m_dateStart.m_nYear) * 12 + pReign->m_dateEnd.m_nMonth -
                          pReign->m_dateStart.m_nMonth;
      // Months are rounded to the nearest year: March 1190 to October 1193 is 43 months, and (43 +
      // 6) / 12 gives 4. Five months count as 0 years, six as 1. An end date before the start
      // gives 0, not a negative number.
      nYears = nMonths + 6 < 0 ? 0 : (nMonths + 6) / 12;
    }
    std::u16string nationName;
    if (pNation) {
      char szNation[32];
      // Names shorter than nine characters are padded on the left; longer ones are cut at 31, the
      // size of the buffer.
      std::snprintf(szNation, sizeof szNation, "%9s", pNation->m_strName.GetString());
      nationName = Narrow(szNation);
    }
    const CReward& r = pRuler->m_reward;
    // Row numbers 7 and 9 are left free. They only decide the ids: on the screen the rows follow
    // each other without a gap, in the order given here.
    personal = {
        {"PERSONALINFO_NAME_TITLE", 0, ReportName(szName)},
        {"PERSONALINFO_AGE_TITLE", 1, number(pRuler->GetAge(c->m_date.m_nYear))},
        {"PERSONALINFO_NATIONNAME_TITLE", 2, nationName},
        {"PERSONALINFO_YEARSINTHRONE_TITLE", 3, number(nYears)},
        {"PERSONALINFO_BATTLES_TITLE", 4, number(r.m_nBattlesWon + r.m_nBattlesLost)},
        {"PERSONALINFO_BATTLESWONLOST_TITLE", 5, pair(r.m_nBattlesWon, r.m_nBattlesLost)},
        {"PERSONALINFO_POPULARITY_TITLE", 6, number(pRuler->GetPopularity(true))},
        {"PERSONALINFO_NOASSASSINATIONS_TITLE", 8, number(reign(HISTORY_ASSASSINATIONS))},
        {"PERSONALINFO_SPECIALITEMS_TITLE", 10, number(pRuler->CountSpecialItems())},
    };
  }
  // These battles come from the record of the reign, those in the personal table from the ruler's
  // own m_reward, so the two tables can show different numbers. Without a reign they are 0.
  const int nWon = reign(HISTORY_BATTLES_WON), nLost = reign(HISTORY_BATTLES_LOST);
  military = {
      {"NATIONINFO_MIL_TOTALMILITARY_TITLE", 0, number(pNation ? pNation->GetArmyTroopCount() : 0)},
      {"NATIONINFO_MIL_TOTALBATTLES_TITLE", 1, number(nWon + nLost)},
      {"NATIONINFO_MIL_BATTLESWONLOST_TITLE", 2, pair(nWon, nLost)},
      {"NATIONINFO_MIL_NATIONSELIMINATED_TITLE", 3, number(reign(HISTORY_NATIONS_ELIMINATED))},
      {"NATIONINFO_MIL_CITIESTAKEN_TITLE", 4, number(reign(HISTORY_CASTLES_TAKEN_BY_FORCE))},
      {"NATIONINFO_MIL_CITIESCONVERTED_TITLE", 5, number(reign(HISTORY_CASTLES_GAINED))},
  };
  // Draws a heading and its rows. A title 90 wide in the column at 200 stands at 225 and its value
  // at 200 + 25 + 90 + 10 = 325. The value takes the title's font, or font 0 without a title, and
  // the height of the value sets the distance to the next row.
  auto column = [&](const char* pszHeading, int32_t nHeadingID, int32_t nTitleID, int32_t nValueID, int32_t x,
                    const std::vector<SRow>& rows) {
    CTextBlock* pColumn = title(pszHeading, nHeadingID, CPoint2i(x, nTop));
    int32_t y = nTop + height(pColumn) + 10;
    for (const SRow& row : rows) {
      CTextBlock* pTitle = title(row.pszKey, nTitleID + row.nRow, CPoint2i(x + 25, y));
      const int32_t nFont = pTitle ? pTitle->m_nFontID : 0;
      CTextBlock* pValue = m_pStaticScene->NewTextBlock(nValueID + row.nRow, nFont, row.value.c_str(),
                                                        CPoint2i(x + 25 + width(pTitle) + 10, y));
      y += height(pValue) + 5;
    }
  };
  // Without a ruler the personal rows are empty, and the heading would stand alone.
  if (pRuler)
    column("PERSONALINFO_TITLE", layout.nPersonalID, layout.nFirstPersonalTitleID, layout.nFirstPersonalValueID, 200,
           personal);
  column("NATIONINFO_MIL_TITLE", layout.nMilitaryID, layout.nFirstMilitaryTitleID, layout.nFirstMilitaryValueID, 620,
         military);
}

// Empties the list, both maps and the heir flag together, as they describe the same candidates.
// SetCandidates only adds to the list, so call this before filling it anew.
void CDDModeCmpgnEnd::ClearCandidates() {
  m_listCandidates.Clear(false);
  m_mapChildren.RemoveAll();
  m_mapMarried.RemoveAll();
  m_bHasHeirs = false;
}

// Keeps the nMax most popular persons, least popular first: of 20, 35, 50, 70 and 90 with a limit
// of 3, the persons with 50, 70 and 90 remain. The caller's list is sorted and shortened as well,
// but no person is deleted. nMax must not be negative.
void CDDModeCmpgnEnd::SetCandidates(CPersonList& list, int nMax) {
  list.SortByPopularityAscending();
  while (list.GetCount() > nMax) list.RemovePerson(list.m_lstPersons.front(), false);
  for (CPerson* p : list.m_lstPersons) {
    // The list is only there for the call; what is kept is the returned number, under the person's
    // id.
    CPersonList children;
    m_mapChildren.SetAt(static_cast<uint32_t>(p->m_nID), static_cast<uint32_t>(p->GetLivingChildren(children)));
    m_mapMarried.SetAt(static_cast<uint32_t>(p->m_nID), p->m_nSpouseID != -1 ? 1u : 0u);
    m_listCandidates.AddTail(p);
  }
}

// Makes one name text per candidate, in list order and with ids counting up from nFirstNameID.
// CandidateAt later counts through the same list, so it must not change between opening the dialog
// and reading the answer.
void CDDModeCmpgnEnd::OpenSuccessorChoice(const char* pszKey, int32_t nFirstNameID, bool bShortNames,
                                          int32_t nStyle) {
  if (!m_pStaticScene) return;
  CTextBlockList names;
  int32_t nID = nFirstNameID;
  for (CPerson* p : m_listCandidates.m_lstPersons)
    if (CTextBlock* t = m_pStaticScene->NewTextBlock(nID++, 0, bShortNames ? p->GetShortDisplayName()
                                                                           : p->GetDisplayName(),
                                                     CPoint2i())) {
      // The texts are made at a default position, so they are hidden to keep them from being drawn
      // there.
      t->m_dwFlags |= RF_HIDDEN;
      names.AddTail(t);
    }
  auto* pDialog = new CDDDlgSuccessorSel(&m_listCandidates, m_pCampaignData, names, pszKey,
                                         FILE_AddVariantFolder("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp").c_str(),
                                         m_mapChildren, m_mapMarried, nStyle);
  // The dialog's id is the number of its text, which tells it apart from other dialogs by its key.
  // Without a text manager it is -1.
  pDialog->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
  NewDialog(pDialog);
  names.m_lstBlocks.clear();  // the scene owns them
}

// Options count from 1: option 2 is the second candidate. Zero, a negative number or one past the
// end gives null, and LeaveScreen turns a null successor on the way to the map into a return to
// the main menu.
CPerson* CDDModeCmpgnEnd::CandidateAt(int nOption) const {
  int i = 1;
  for (CPerson* p : m_listCandidates.m_lstPersons)
    if (i++ == nOption) return p;
  return nullptr;
}

CDDDialog* CDDModeCmpgnEnd::AskToLeave(const char* pszKeyPrefix, bool bTakenOver, const SExitLayout& layout) {
  const std::string prefix = pszKeyPrefix;
  // A nation taken over comes first, whether or not there are heirs; only otherwise does
  // m_bHasHeirs choose between the two remaining texts. It must therefore be up to date before
  // this is called.
  const std::string text = prefix + (bTakenOver    ? "DLGCONFIRMEXIT_NATION_TAKEN_OVER"
                                     : m_bHasHeirs ? "DLGCONFIRMEXIT_MAIN"
                                                   : "DLGCONFIRMEXIT_MAIN_NOCHILDREN");
  // The list holds text numbers, not keys. Leaving is the only option offered; staying is left to
  // the Cancel button.
  CIntList options;
  options.AddTail(g_pLocalTextManager ? g_pLocalTextManager->FindByTag((prefix + "DLGCONFIRMEXIT_EXIT").c_str()) : -1);
  auto* pDialog = new CDDDlgMessageWithOptions(CPoint2i(213, 171), text.c_str(), options, FILE_GetFileName(3457).c_str(),
                                               CPoint2i(275, 275), 10, nullptr, 10, layout.ptOK, layout.ptCancel, true,
                                               true, 195, layout.ptMessage, layout.nStyle, 0x1800);
  pDialog->m_nID = 0;
  NewDialog(pDialog);
  return pDialog;
}
