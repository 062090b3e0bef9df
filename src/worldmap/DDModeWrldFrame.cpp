// The campaign screen's frame step: queued dialogs one at a time, the timed map update at a
// fixed 20 ms rate, the moving army's steps along its path and, during the computer's turn, the
// next piece of the end of turn.
#include <algorithm>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDScrollScene.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "platform/Clock.h"
#include "shell/ModeIds.h"
#include "worldmap/DDModeWrld.h"

namespace {
// A path point nearer than this is stepped onto; a farther one is approached in steps.
constexpr double kStepOntoDistance = 23.0;
constexpr double kSplitStep = 15.0;
// An army takes at most this many steps in one tick (a whole move runs to its end in the
// headless cycle); a path longer than this is never walked in one go.
constexpr int kMaxStepsPerMove = 100000;

// The heading of a move in eight directions: 0 north, then clockwise.
int HeadingOf(const CPoint2i& from, const CPoint2i& to) {
  const double dx = to.m_nX - from.m_nX, dy = to.m_nY - from.m_nY;
  if (dx == 0 && dy == 0) return -1;
  const double deg = std::atan2(dx, -dy) * 180.0 / 3.14159265358979323846;
  return static_cast<int>(std::lround((deg < 0 ? deg + 360.0 : deg) / 45.0)) % 8;
}
}  // namespace

void CDDModeWrld::InitAnimatedObjects() {
  m_freeCloudSpriteIDs.clear();
  for (int32_t i = 0; i < WRLD_CLOUD_IDS; ++i) m_freeCloudSpriteIDs.push_back(WRLD_SPRITE_CLOUD_FIRST + i);
  m_dwLastMapTick = m_dwLastFastTick = plat::GetTime();
}

bool CDDModeWrld::NationHasCastle(int32_t nNationID) const {
  if (!m_pCampaignData) return false;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && pCastle->GetNationID() == nNationID) return true;
  return false;
}

bool CDDModeWrld::OtherNationExists(int32_t nNationID) const {
  if (!m_pCampaignData) return false;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && pCastle->GetNationID() != nNationID) return true;
  for (const CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies)
    if (pArmy && pArmy->GetNationID() != nNationID) return true;
  return false;
}

void CDDModeWrld::ShowOrQueueDialog(CDDDialog* pDialog) {
  if (!pDialog) return;
  if (m_pCurrentDialog && !m_bClosingDialog) {
    m_pendingDialogs.m_lstDialogs.push_front(pDialog);
    return;
  }
  NewDialog(pDialog);
}

HRESULT CDDModeWrld::SpecificAction() {
  if (!m_pCurrentDialog) {
    UpdateMap();
    if (!m_pCurrentDialog) {
      if (CDDDialog* pNext = m_pendingDialogs.PopFront()) {
        if (m_bAutoPlay) delete pNext;
        else NewDialog(pNext);
      }
    }
  }
  m_nFrameCounter = (m_nFrameCounter + 1) % 8;
  return CDDMode::SpecificAction();
}

void CDDModeWrld::UpdateMap() {
  if (!m_pCampaignData) return;
  const uint32_t t = plat::GetTime();
  if (t - m_dwLastFastTick >= 70) m_dwLastFastTick = t;
  if (t - m_dwLastMapTick < m_dwMapTickInterval) return;
  // Fixed-rate ticks: a late frame catches up on the next ones.
  m_dwLastMapTick += m_dwMapTickInterval;
  for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies)
    if (pArmy) UpdateArmySprite(pArmy, -1);
  if (!m_bCampaignOver) {
    const int32_t nPlayer = m_pCampaignData->m_nPlayerNationID;
    if (!NationHasCastle(nPlayer) || !OtherNationExists(nPlayer)) {
      m_bCampaignOver = true;
      SignalModeChange(MODE_CMPGNEND);
      return;
    }
  }
  if (m_pMovingArmy) MoveArmy(false);
  else if (m_bComputerTurn) ProcessEndTurn();
}

void CDDModeWrld::MoveArmy(bool bToEnd) {
  CWorldArmy* pArmy = m_pMovingArmy;
  if (!pArmy) return;
  const CDDScrollScene* pScene = GetScrollScene();
  for (int nStep = 0; nStep < kMaxStepsPerMove; ++nStep) {
    bool bFinished = true, bInView = false, bSplit = false;
    StepArmyMove(pArmy, bFinished, bInView, bSplit);
    // The contact check after each step comes with the engagements.
    if (bFinished) break;
    // On the screen the army walks on while it is seen; a split segment ends the tick.
    if (!bToEnd && (bSplit || !bInView || !pScene)) return;
  }
  FinishArmyMove(pArmy);
  m_pMovingArmy = nullptr;
}

void CDDModeWrld::StepArmyMove(CWorldArmy* pArmy, bool& bFinished, bool& bInView, bool& bSplit) {
  bFinished = true;
  bInView = false;
  bSplit = false;
  if (!pArmy || !m_pCampaignData) return;
  if (pArmy->m_listPath.IsEmpty() || pArmy->m_dMovePointsLeft < 1.0 || pArmy->m_bFortified) return;
  CPathMapInformation& map = m_pCampaignData->m_landPathMap;
  const CPoint2i ptFrom = pArmy->m_ptLocation;
  const CPoint2i ptNext = pArmy->m_listPath.m_lstPoints.front();
  const double dCost = map.HasGrid() ? map.GetMoveCost(map.PointToCell(ptFrom), map.PointToCell(ptNext))
                                     : 0.0;
  if (pArmy->m_dMovePointsLeft - pArmy->m_dMoveReserve < dCost) return;
  if (const CDDScrollScene* pScene = GetScrollScene()) bInView = pScene->GetView().Contains(ptFrom);
  bFinished = false;
  const double dx = ptNext.m_nX - ptFrom.m_nX, dy = ptNext.m_nY - ptFrom.m_nY;
  const double dDistance = std::sqrt(dx * dx + dy * dy);
  CPoint2i ptTo = ptNext;
  if (dDistance < kStepOntoDistance) {
    pArmy->m_listPath.m_lstPoints.pop_front();
    pArmy->m_dMovePointsLeft -= dCost;
  } else {
    // The army stays in the middle of the segment, one 15-pixel step nearer.
    ptTo = CPoint2i(ptFrom.m_nX + static_cast<int32_t>(dx * kSplitStep / dDistance),
                    ptFrom.m_nY + static_cast<int32_t>(dy * kSplitStep / dDistance));
    bSplit = true;
  }
  m_pCampaignData->RemoveArmyFromCell(pArmy, -1);
  pArmy->SetLocation(ptTo);
  m_pCampaignData->AddArmyToCell(pArmy, -1);
  UpdateArmySprite(pArmy, HeadingOf(ptFrom, ptTo));
}

void CDDModeWrld::FinishArmyMove(CWorldArmy* pArmy) {
  if (!pArmy) return;
  pArmy->m_bWasSelected = true;
  if (pArmy == m_pSelectedArmy) {
    pArmy->m_bSelected = false;
    m_pSelectedArmy = nullptr;
  }
  pArmy->m_ptLastPosition = pArmy->m_ptLocation;
}
