#include "menus/DDModeCmpgnEnd.h"

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/Log.h"
#include "menus/records/CmpgnEndInfo.h"
#include "menus/records/WorldInfo.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/WinMessages.h"
#include "shell/ModeIds.h"

CDDModeCmpgnEnd::CDDModeCmpgnEnd(CDDInterModeDataObj* pData) {
  SetModeId(MODE_CMPGNEND);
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

void CDDModeCmpgnEnd::DeleteScene() {
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
}

void CDDModeCmpgnEnd::Release() {
  DeleteScene();
  delete m_pCampaignData;  // still here unless the campaign map took it over
  m_pCampaignData = nullptr;
  m_listCandidates.Clear(false);
}

CPerson* CDDModeCmpgnEnd::GetEndRuler() const {
  CCampaignData* c = m_pCampaignData;
  if (!c) return nullptr;
  if (c->m_nFallenPlayerRulerID != -1) return c->m_personList.FindById(c->m_nFallenPlayerRulerID);
  const CNation* pNation = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  return pNation ? pNation->GetRuler(false) : nullptr;
}

void CDDModeCmpgnEnd::CloseReignRecord() {
  CPerson* pRuler = GetEndRuler();
  if (!pRuler) return;
  // A ruler without a reign of the nation has nothing to close.
  if (CHistoryRecord* pReign = FindReign(*pRuler)) pReign->m_dateEnd = m_pCampaignData->m_date;
}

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
    if (!m_bReportOpened) {
      m_pStaticScene->NewBackground("images\\cmpgnend\\cmpgnend_bkgnd.jpg");
      m_bReportOpened = true;
      PlayVideo(m_bVictory ? CMPGNEND_FILM_VICTORY : CMPGNEND_FILM_DEFEAT, true);
    } else if (!m_bReportBuilt) {
      ShowReport();
    }
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

bool CDDModeCmpgnEnd::InstallSuccessor(CPerson& successor, CPerson** ppPrevious) {
  CCampaignData* c = m_pCampaignData;
  if (ppPrevious) *ppPrevious = nullptr;
  if (!c) return false;
  if (c->m_nFallenPlayerRulerID != -1) {
    if (CPerson* pDead = c->m_personList.FindById(c->m_nFallenPlayerRulerID))
      if (pDead != &successor) c->m_personList.RemovePerson(pDead, true);
    c->m_nFallenPlayerRulerID = -1;
  }
  c->DataLooksGood();
  CNation* pNation = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  if (!pNation || !pCapital) return false;
  CPerson* pPrevious = pNation->GetRuler(false);
  if (pPrevious && pPrevious != &successor) {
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
    successor.m_nBusyTurns = 0;
  }
  successor.m_dwJobFlag = PERSON_JOB_RULER;
  pNation->SetRuler(&successor, true);
  if (ppPrevious) *ppPrevious = pPrevious == &successor ? nullptr : pPrevious;
  return true;
}

void CDDModeCmpgnEnd::HandCampaignToMap() {
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = 4;
  pInfo->m_nCampaignID = m_pCampaignData->m_nCampaignID;
  pInfo->m_ppContinuedCampaign = new CCampaignData*(m_pCampaignData);
  m_pCampaignData->DataLooksGood();
  m_pCampaignData = nullptr;  // the record's now
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo);
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
}

void CDDModeCmpgnEnd::LeaveScreen(int nNextMode, CPerson* pSuccessor) {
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
