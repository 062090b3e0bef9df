// The hand-back of the Brask after-battle screen: the payload of the screen that follows, which
// takes the campaign record over, and for the campaign map the outcome of the battle.
#include "afterbattle/DDModeAfbtBrask.h"
#include "afterbattle/records/AfbtInfo.h"
#include "menus/records/CmpgnEndInfo.h"
#include "menus/records/TournamentInfo.h"
#include "menus/records/WorldInfo.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"

void CDDModeAfbtBrask::CollectCaptiveIDs() {
  for (CPerson* p : m_listKilledCaptives.m_lstPersons)
    if (p) m_listKilledCaptiveIDs.AddTail(p->m_nID);
  for (CPerson* p : m_listHiredCaptives.m_lstPersons)
    if (p) m_listHiredCaptiveIDs.AddTail(p->m_nID);
}

namespace {
// The next screen's record takes the campaign over: it has one owner at any time.
template <class TInfo>
TInfo* TakeCampaignInto(CAfbtInfo& info, TInfo* pNext) {
  pNext->m_pCampaignData = info.m_pCampaignData;
  info.m_pCampaignData = nullptr;
  return pNext;
}
}  // namespace

CDDInterModeData* CDDModeAfbtBrask::SignalModeChange(int nNextMode) {
  // Only the first change counts: a later one would hand the campaign record on twice.
  if (!m_bModeChangeAllowed || m_bModeChangeSignalled) return nullptr;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  CAfbtInfo& info = *m_pAfbtInfo;
  // A network battle counts as won or lost in the player's army record whichever screen follows.
  if (info.IsMultiplayer()) (void)UpdateMultiArmyRecord();
  CDDInterModeDataObj* pPayload = nullptr;
  switch (nNextMode) {
    case MODE_MISSION: {
      auto* p = TakeCampaignInto(info, new CMissionInfo);
      p->m_nGameKind = info.m_nBattleKind;
      pPayload = p;
      break;
    }
    case MODE_TOURNAMENT: {
      auto* p = TakeCampaignInto(info, new CTournamentInfo);
      p->m_nOrigin = info.m_nBattleKind;
      pPayload = p;
      break;
    }
    case MODE_CMPGNEND: {
      // The campaign ends by the battle just fought: the end screen takes the campaign over.
      auto* p = TakeCampaignInto(info, new CCmpgnEndInfo);
      p->m_nOrigin = info.m_nBattleKind;
      pPayload = p;
      break;
    }
    case MODE_WRLD: {
      if (!info.IsMultiplayer()) CollectCaptiveIDs();
      CWorldInfo* pWorld = NewBattleReturn();
      pWorld->m_pBattleOutcome->m_listResultIDsA = m_listKilledCaptiveIDs;
      pWorld->m_pBattleOutcome->m_listResultIDsB = m_listHiredCaptiveIDs;
      pPayload = pWorld;
      break;
    }
    default:
      break;
  }
  if (pPayload) {
    if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
    m_pInterModeData->SetData(pPayload);
  }
  return CDDModeAfbt::SignalModeChange(nNextMode);
}
