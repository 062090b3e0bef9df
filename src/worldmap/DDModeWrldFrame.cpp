// The campaign screen's frame step: queued dialogs one at a time, the timed map update at a
// fixed 20 ms rate, the turn's moving army stepped each tick (the view following it, its sprite
// walking with it) and, during the computer's turn, the next piece of the end of turn.
#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/math/RandStream.h"
#include "nations/WrldAnimatedObj.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDScrollScene.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "platform/Clock.h"
#include "shell/GameFlags.h"
#include "engine2d/render/Renderer.h"
#include "shell/CursorStyles.h"
#include "shell/OptionsInfo.h"
#include "shell/ModeIds.h"
#include "worldmap/DDModeWrld.h"

namespace {
// The selected castle's rings follow it at this interval (ms).
constexpr uint32_t kSelectionRingInterval = 70;
// How far the player's nation sees a moving army (Irda: farther).
constexpr int kSightRange = 100;
constexpr int kSightRangeIrda = 500;
// A followed army this far from the view's centre scrolls the view by kFollowScroll.
constexpr int32_t kFollowDistance = 61;
constexpr int32_t kFollowScroll = 60;
// The margin (at zoom 1) a followed army keeps from the view's edges.
constexpr double kFollowMargin = 150.0;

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

bool CDDModeWrld::NationOwnsCastle(int32_t nNationID) const {
  if (!m_pCampaignData) return false;
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() && pCastle->GetNationID() == nNationID) return true;
  return false;
}

bool CDDModeWrld::IsAnyOtherNationOnMap(int32_t nNationID) const {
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

int32_t& CDDModeWrld::MapTickCount(CCampaignData& c) { return c.m_nStoredValue; }

void CDDModeWrld::AppointMissingRulers() {
  if (!m_pCampaignData) return;
  // A copy: a successor's appointment may change the campaign's nation list.
  const std::list<CNation*> nations = m_pCampaignData->m_nationList.m_lstNations;
  for (CNation* pNation : nations)
    if (pNation && !pNation->IsSpecialNation() && pNation->m_nID != m_pCampaignData->m_nPlayerNationID &&
        !pNation->GetRuler(false))
      pNation->AppointSuccessor(CPersonList(), -1);
}

HRESULT CDDModeWrld::SpecificAction() {
  AppointMissingRulers();
  if (!m_pCurrentDialog) {
    UpdateMap();
    if (!m_pCurrentDialog) {
      if (CDDDialog* pNext = m_pendingDialogs.PopFront()) {
        if (m_turn.m_bAutoPlay || !PrepareVisitorQuestion(pNext)) delete pNext;
        else NewDialog(pNext);
      }
    }
  }
  StepMapLook();
  m_nFrameCounter = (m_nFrameCounter + 1) % 8;
  return CDDMode::SpecificAction();
}

void CDDModeWrld::UpdateMap() {
  if (!m_pCampaignData) return;
  ++MapTickCount(*m_pCampaignData);
  const uint32_t t = plat::GetTime();
  if (t - m_dwLastFastTick >= kSelectionRingInterval) {
    m_dwLastFastTick = t;
    UpdateSelectionRing();
  }
  if (t - m_dwLastMapTick >= m_dwMapTickInterval) {
    // Fixed-rate ticks: a late frame catches up on the next ones.
    m_dwLastMapTick += m_dwMapTickInterval;
    MapTick();
  }
  UpdateCloudAlpha();
  UpdateAnimatedObjects();
}

void CDDModeWrld::MapTick() {
  for (const CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle()) AnimateCastleMarkers(*pCastle);
  ProcessChangedNations();
  for (CWorldArmy* pArmy : m_pCampaignData->m_worldArmyList.m_lstArmies)
    if (pArmy) UpdateArmySprite(pArmy, -1);
  if (!m_bCampaignOver) {
    // The player's nation lost its last castle, its ruler fell with the succession still open
    // (the campaign-end screen lets the player choose the successor), or the player holds the
    // whole map.
    const CCampaignData& c = *m_pCampaignData;
    const int32_t nPlayer = c.m_nPlayerNationID;
    if (!NationOwnsCastle(nPlayer) || c.m_nFallenPlayerRulerID != -1 || !IsAnyOtherNationOnMap(nPlayer)) {
      LeaveWorldMode(MODE_CMPGNEND, false);
      return;
    }
  }
  // The computer's turn waits while a dialog is queued: what the turn so far brought (a
  // battle's report, the reward offer, a question) is seen before any army moves on.
  if (m_turn.m_bComputerTurn && m_pendingDialogs.GetCount() > 0) return;
  if (m_turn.m_pMovingArmy) m_turn.Moves().MoveArmy(false);
  else if (m_turn.m_bComputerTurn) m_turn.ProcessEndTurn();
}

void CDDModeWrld::ProcessChangedNations() {
  if (!m_pCampaignData) return;
  // A copy: the recolouring may reload the nations' pictures but never changes the list.
  const std::list<CNation*> nations = m_pCampaignData->m_nationList.m_lstNations;
  for (CNation* pNation : nations) {
    if (!pNation || pNation->IsSpecialNation() || !(pNation->m_dwEventFlags & WRLD_NATION_CHANGED)) continue;
    GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
    RefreshNationColors();
    if (g_pRenderer) g_pRenderer->PopCursor();
    pNation->m_dwEventFlags &= ~WRLD_NATION_CHANGED;
  }
}

bool CDDModeWrld::IsFollowedArmy(const CWorldArmy* pArmy) const {
  if (!pArmy || !m_pCampaignData || !g_pOptions || !g_pOptions->m_bScrollArmyToArmy) return false;
  const CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  const int nRange = GAME_GetVariant() == EGameVariant::Irda ? kSightRangeIrda : kSightRange;
  return pPlayer && pPlayer->CanSeeArmy(pArmy, nRange);
}

CPoint2i CDDModeWrld::GetFollowScroll(const CWorldArmy& army) const {
  const CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return CPoint2i(0, 0);
  const CRect2i& v = pScene->GetView();
  const CPoint2i centre((v.m_nLeft + v.m_nRight) / 2, (v.m_nTop + v.m_nBottom) / 2);
  // One axis: 60 pixels toward the army when it is 61 or more from the centre, unless the view
  // already touches the map edge on that side.
  auto axis = [](int32_t nArmy, int32_t nCentre, int32_t nLow, int32_t nHigh, int32_t nEdge) {
    if (nArmy - nCentre >= kFollowDistance && nHigh < nEdge) return kFollowScroll;
    if (nCentre - nArmy >= kFollowDistance && nLow > 0) return -kFollowScroll;
    return 0;
  };
  return CPoint2i(axis(army.m_ptLocation.m_nX, centre.m_nX, v.m_nLeft, v.m_nRight, m_nMapWidth),
                  axis(army.m_ptLocation.m_nY, centre.m_nY, v.m_nTop, v.m_nBottom, m_nMapHeight));
}

bool CDDModeWrld::ShowArmyStep(const CWorldArmy& army, const CPoint2i& ptFrom) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return false;
  if (!IsFollowedArmy(&army)) return pScene->GetView().Contains(ptFrom);
  // The view keeps the army away from its edges.
  const CRect2i& r = pScene->GetView();
  const int32_t m = static_cast<int32_t>(kFollowMargin / std::max(pScene->GetZoom(), 0.01));
  if (ptFrom.m_nX < r.m_nLeft + m || ptFrom.m_nX > r.m_nRight - m || ptFrom.m_nY < r.m_nTop + m ||
      ptFrom.m_nY > r.m_nBottom - m)
    pScene->CentreOn(ptFrom);
  return true;
}

void CDDModeWrld::OnArmyStepped(CWorldArmy& army, const CPoint2i& ptFrom, const CPoint2i& ptTo) {
  UpdateArmySprite(&army, HeadingOf(ptFrom, ptTo));
}

// ---- Clouds ----
// The clouds draw from random stream 1: the campaign's own stream 0 stays what the headless
// campaign draws, so the screen and dravolen-campaign compute the same campaign.

namespace {
constexpr int kCloudStream = 1;
int CloudRandom(int nLo, int nHi) { return RandomInt(nLo, nHi, kCloudStream, __FILE__, __LINE__); }
constexpr double kPi = 3.14159265358979323846;
constexpr float kMinCloudAlpha = 0.05f;
constexpr int kCloudRefillBelow = 35;
}  // namespace

void CDDModeWrld::StartClouds(bool bNewCampaign) {
  InitAnimatedObjects();
  if (!m_pCampaignData || !bNewCampaign) return;
  CCampaignData& c = *m_pCampaignData;
  // From a heading of 90 degrees (drifting east) at 700 thousandths of a pixel per tick.
  c.m_ptObjectDrift = CPoint2i(700, 0);
  c.m_fDriftingChance = 1.0f;
  // The first clouds lie in three areas of the map.
  const int areas[3][4] = {{77, 1481, 125, 791}, {2452, 3831, 1786, 2331}, {3921, 5079, 527, 1013}};
  for (int n = 0; n <= 30; ++n) {
    const int* a = areas[n <= 10 ? 0 : n <= 20 ? 1 : 2];
    AddCloud(static_cast<float>(CloudRandom(a[0], a[1])), static_cast<float>(CloudRandom(a[2], a[3])));
  }
}

bool CDDModeWrld::AddCloud(float fX, float fY) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData || m_freeCloudSpriteIDs.empty()) return false;
  const int r = CloudRandom(1, 20);
  const int nImage = r <= 4 ? 0 : r <= 7 ? 1 : r <= 11 ? 2 : r <= 15 ? 3 : 4;
  const int32_t nID = m_freeCloudSpriteIDs.front();
  CDDSprite* pSprite = pScene->NewFieldSprite1(WRLD_SET_CLOUD_FIRST + nImage, nID,
                                               static_cast<int32_t>(fX), static_cast<int32_t>(fY),
                                               WRLD_Z_CLOUDS);
  if (!pSprite) return false;
  m_freeCloudSpriteIDs.pop_front();
  pSprite->SetTranslucent(true, false);
  pSprite->SetAlpha(m_pCampaignData->m_fDriftingChance);
  auto* pCloud = new CWrldAnimatedObj;
  pCloud->m_fX = fX;
  pCloud->m_fY = fY;
  pCloud->m_fAlpha = m_pCampaignData->m_fDriftingChance;
  pCloud->m_strImageName = "cloud";
  m_pCampaignData->m_animatedObjList.AddTail(pCloud);
  m_mapCloudSprites[pCloud] = nID;
  return true;
}

void CDDModeWrld::CreateAnimatedObjects(int nCount) {
  if (!m_pCampaignData || m_pCampaignData->m_fDriftingChance < kMinCloudAlpha) return;
  if (static_cast<int>(m_freeCloudSpriteIDs.size()) < nCount) return;
  const CPoint2i& v = m_pCampaignData->m_ptObjectDrift;
  const double h = std::fmod(std::atan2(v.m_nX, -v.m_nY) * 180.0 / kPi + 360.0, 360.0);
  const float w = 200.0f, hgt = 120.0f;  // room for a cloud beyond the edge
  for (int i = 0; i < nCount; ++i) {
    float x = 0, y = 0;
    if (h < 90) {
      x = static_cast<float>(CloudRandom(0, m_nMapWidth));
      y = static_cast<float>(m_nMapHeight) + hgt;
    } else if (h < 180) {
      x = -w;
      y = static_cast<float>(CloudRandom(0, m_nMapHeight));
    } else if (h < 270) {
      x = static_cast<float>(CloudRandom(0, m_nMapWidth));
      y = -hgt;
    } else {
      x = static_cast<float>(m_nMapWidth) + w;
      y = static_cast<float>(CloudRandom(0, m_nMapHeight));
    }
    AddCloud(x + static_cast<float>(CloudRandom(0, static_cast<int>(w))),
             y + static_cast<float>(CloudRandom(0, static_cast<int>(hgt))));
  }
}

void CDDModeWrld::UpdateCloudAlpha() {
  if (!m_pCampaignData) return;
  float& a = m_pCampaignData->m_fDriftingChance;
  a *= CloudRandom(1, 100) > static_cast<int>(a * 100.0f) ? 1.01f : 0.99f;
  a = std::clamp(a, 0.005f, 0.85f);
}

void CDDModeWrld::UpdateAnimatedObjects() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  const double dx = c.m_ptObjectDrift.m_nX / 1000.0, dy = c.m_ptObjectDrift.m_nY / 1000.0;
  const CRect2i rcMap(0, 0, m_nMapWidth, m_nMapHeight);
  std::vector<CWrldAnimatedObj*> gone;
  for (CWrldAnimatedObj* pCloud : c.m_animatedObjList.m_lstObjects) {
    const auto it = m_mapCloudSprites.find(pCloud);
    CDDSprite* pSprite = it == m_mapCloudSprites.end() ? nullptr : pScene->GetSprite(it->second);
    if (!pSprite) continue;
    pCloud->m_fX += static_cast<float>(dx);
    pCloud->m_fY += static_cast<float>(dy);
    if (CloudRandom(1, 100) <= 5) {
      const double turn = CloudRandom(-2, 2) * kPi / 180.0;
      pCloud->m_fX += static_cast<float>(dx * std::cos(turn) - dy * std::sin(turn));
      pCloud->m_fY += static_cast<float>(dx * std::sin(turn) + dy * std::cos(turn));
    }
    pSprite->SetPosition(static_cast<int32_t>(pCloud->m_fX), static_cast<int32_t>(pCloud->m_fY), false);
    pCloud->m_fAlpha = c.m_fDriftingChance;
    pSprite->SetAlpha(pCloud->m_fAlpha);
    const bool bOutside = !pSprite->GetBounds().Intersects(rcMap);
    if (bOutside) pCloud->m_bFlag = true;
    if ((pCloud->m_bFlag && bOutside) || pCloud->m_fAlpha < kMinCloudAlpha) gone.push_back(pCloud);
  }
  for (CWrldAnimatedObj* pCloud : gone) {
    const int32_t nID = m_mapCloudSprites[pCloud];
    m_mapCloudSprites.erase(pCloud);
    m_freeCloudSpriteIDs.push_back(nID);
    pScene->DeleteSprite(nID, true);
    c.m_animatedObjList.Remove(pCloud, true);
  }
  const int nCount = static_cast<int>(m_mapCloudSprites.size());
  if (nCount < kCloudRefillBelow) CreateAnimatedObjects(CloudRandom(1, WRLD_CLOUD_IDS - nCount));
}
