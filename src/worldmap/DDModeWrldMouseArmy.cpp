// Forming an army in the selected castle: the generals chosen (at most 24), each one's soldiers
// taken from and given back to the castle's garrison of his unit type (one soldier always stays
// with him), the troops and supplies knobs, and the marshal whose title limits the generals.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/TroopLimits.h"
#include "dialogs/DDDlgClickableImage.h"
#include "foundation/strings/StringList.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "worldmap/DDModeWrld.h"

namespace {

bool IsIrda() { return GAME_GetVariant() == EGameVariant::Irda; }

// The refusal's line for each reason, in the order of the bits.
struct SJoinReason {
  uint32_t dwBit;
  const char* pszStd;
  const char* pszIrda;
};
constexpr SJoinReason kJoinReasons[] = {
    {CDDModeWrld::kJoinGuest, "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_IS_GUEST",
     "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_IS_GUEST"},
    {CDDModeWrld::kJoinNotActive, "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_NOT_ACTIVE",
     "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_ACTIVE"},
    {CDDModeWrld::kJoinNotOldEnough, "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_NOT_OLD_ENOUGH",
     "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_OLD_ENOUGH"},
    {CDDModeWrld::kJoinNotInCity, "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY_NOT_IN_CITY",
     "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_IN_CITY"},
};

}  // namespace

uint32_t CDDModeWrld::GetArmyJoinBlockers(const CPerson& person, const CCastle& castle) const {
  uint32_t dw = 0;
  // An agent is the nation's guest, never one of its generals.
  if (person.m_dwJobFlag == PERSON_JOB_NINJA || person.IsGuestCharacter()) dw |= kJoinGuest;
  if (person.m_bAlive && !person.IsLivingAdult()) dw |= kJoinNotOldEnough;
  if (!person.IsLivingAdult() || person.m_nBusyTurns > 0) dw |= kJoinNotActive;
  const bool bInArmy = m_pCampaignData && (m_pCampaignData->m_worldArmyList.FindByPersonID(person.m_nID) ||
                                           m_pCampaignData->m_worldArmyList.FindByID(person.m_nWorldArmyID));
  if (bInArmy || person.m_nBaseCastleID != castle.m_nID) dw |= kJoinNotInCity;
  return dw;
}

void CDDModeWrld::GetArmyJoinRefusalKeys(uint32_t dwBlockers, CStringList& keys) {
  keys.AddTail(IsIrda() ? "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY"
                        : "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_PERSON_CANNOT_JOIN_ARMY");
  for (const SJoinReason& r : kJoinReasons)
    if (dwBlockers & r.dwBit) keys.AddTail(IsIrda() ? r.pszIrda : r.pszStd);
}

int CDDModeWrld::SliderStep(int nDx, int nMax, int nTrackWidth) {
  // The step is dx x max / width, so no maximum (nor a maximum above the width) divides by zero.
  if (nMax <= 0 || nTrackWidth <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(nDx) * nMax / nTrackWidth);
}

int CDDModeWrld::AssignTroopsToGeneral(CPerson* pGeneral, int nWanted) {
  CCastle* pCastle = m_pSelectedCastle;
  if (!pGeneral || !pCastle) return 0;
  int32_t* pPool = pCastle->GetUnitTypePool(pGeneral->m_nTroopType);
  if (!pPool) return 0;
  const int nCurrent = pGeneral->m_nTroopCount;
  const int nChange = std::min(nWanted - nCurrent, *pPool);
  pGeneral->SetTroopCount(nCurrent + nChange);
  *pPool -= nChange;
  m_nEditedTroopType = pGeneral->m_nTroopType;
  m_nEditedTroopCount = pGeneral->m_nTroopCount;
  UpdateTroopCountDisplay();
  RefreshCastleInfoPanel(pCastle);
  return nChange;
}

void CDDModeWrld::ReturnTroopsToGarrison(CPerson* pGeneral) {
  if (pGeneral) AssignTroopsToGeneral(pGeneral, 1);
}

void CDDModeWrld::GiveTroopsToFreeGenerals(CCastle* pCastle, int nWanted) {
  if (!pCastle) return;
  // A copy: the castle's list is not changed here, but the refreshes run for every person.
  const std::vector<CPerson*> persons(pCastle->m_personList.m_lstPersons.begin(), pCastle->m_personList.m_lstPersons.end());
  for (CPerson* pPerson : persons)
    if (pPerson && !pPerson->FindWorldArmy()) AssignTroopsToGeneral(pPerson, nWanted);
}

void CDDModeWrld::ShowArmyPanelMessage(const char* pszKey) {
  ShowOrQueueDialog(new CDDDlgClickableImage(CPoint2i(213, 171), pszKey, "images\\wrld\\dlg_bkgnd_default.bmp",
                                             IsIrda() ? CPoint2i(50, 50) : CPoint2i(65, 27), false));
}

bool CDDModeWrld::ToggleArmyGeneral(CPerson* pPerson) {
  CCastle* pCastle = m_pSelectedCastle;
  if (!pPerson || !pCastle || !m_pCampaignData) return false;
  m_pEditedGeneral = pPerson;
  const int32_t nID = pPerson->m_nID;
  // A member of the army being edited keeps his unit type and soldiers, chosen or not.
  const bool bMember = m_bJoinArmyMode && pPerson->m_nWorldArmyID == m_nEditedArmyID;
  if (m_listArmyGeneralIDs.Contains(nID)) {
    if (!bMember) ReturnTroopsToGarrison(pPerson);
    m_listArmyGeneralIDs.m_lstValues.remove(nID);
    if (m_nMarshalID == nID) {
      m_nMarshalID = -1;
      m_bMarshalAssigned = false;
      PlaceMarshalMarker(nullptr);
    }
    // The box goes back to the first general still chosen.
    m_pEditedGeneral = m_listArmyGeneralIDs.IsEmpty()
                           ? nullptr
                           : m_pCampaignData->m_personList.FindById(m_listArmyGeneralIDs.GetFirst());
    ShowGeneralInTypeBox(m_pEditedGeneral);
    RebuildArmyGeneralRows(true);
    return true;
  }
  if (m_pCampaignData->m_worldArmyList.FindByPersonID(nID) && !bMember) return false;
  if (m_listArmyGeneralIDs.GetCount() >= kMaxArmyGenerals) {
    ShowArmyPanelMessage(IsIrda() ? "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_TOO_MANY_GENERALS_FOR_ARMY"
                                  : "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_TOO_MANY_GENERALS_FOR_ARMY");
    return false;
  }
  if (const uint32_t dwBlockers = bMember ? 0u : GetArmyJoinBlockers(*pPerson, *pCastle)) {
    CStringList keys;
    GetArmyJoinRefusalKeys(dwBlockers, keys);
    ShowOrQueueDialog(new CDDDlgClickableImage("images\\wrld\\dlg_bkgnd_default.bmp", CPoint2i(213, 171), keys,
                                               IsIrda() ? CPoint2i(50, 50) : CPoint2i(65, 27)));
    return false;
  }
  if (m_bMarshalAssigned) {
    const CPerson* pMarshal = m_pCampaignData->m_personList.FindById(m_nMarshalID);
    if (pMarshal && m_listArmyGeneralIDs.GetCount() >= pMarshal->GetMaxDivisionsByTitle()) {
      ShowArmyPanelMessage("LOCALTEXT_STD_ARMY_MANAGEMENT_TITLE_CANNOT_ADD_MORE_GENERALS");
      return false;
    }
  }
  // The page of general rows follows the newest one.
  m_nArmyListPage = m_listArmyGeneralIDs.GetCount() / kWrldStripPageSize;
  if (bMember) {
    m_listArmyGeneralIDs.AddTail(nID);
    ShowGeneralInTypeBox(pPerson);
    SetTroopKnobEnabled(false);
    RebuildArmyGeneralRows(true);
    return true;
  }
  // He takes the garrison of his type up to the most one general may lead.
  int32_t* pPool = pCastle->GetUnitTypePool(pPerson->m_nTroopType);
  const int nGarrison = pPool ? *pPool : 0;
  AssignTroopsToGeneral(pPerson, std::min(nGarrison + 1, static_cast<int>(GetMaxTroopsOfUnitType(pPerson->m_nTroopType))));
  m_listArmyGeneralIDs.AddTail(nID);
  if (pPerson->IsRuler() || pCastle->m_pGovernor == pPerson) AssignMarshal(pPerson);
  ShowGeneralInTypeBox(pPerson);
  SetTroopKnobEnabled(true);
  RebuildArmyGeneralRows(true);
  return true;
}

void CDDModeWrld::AssignMarshal(CPerson* pMarshal) {
  if (!pMarshal) {
    ShowArmyPanelMessage(IsIrda() ? "LOCALTEXT_Irda_ARMY_MANAGEMENT_POP_UP_SELECT_A_MARSHALL_TO_ASSIGN"
                                  : "LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_SELECT_A_MARSHALL_TO_ASSIGN");
    return;
  }
  m_bMarshalAssigned = true;
  m_nMarshalID = pMarshal->m_nID;
  PlaceMarshalMarker(pMarshal);
  const int nChosen = m_listArmyGeneralIDs.GetCount();
  const int nLimit = pMarshal->GetMaxDivisionsByTitle();
  if (nLimit >= nChosen || !m_pCampaignData) return;
  // The latest chosen leave first; the marshal himself stays.
  int nDismiss = nChosen - nLimit;
  auto& ids = m_listArmyGeneralIDs.m_lstValues;
  for (auto it = ids.end(); nDismiss > 0 && it != ids.begin();) {
    --it;
    if (*it == m_nMarshalID) continue;
    ReturnTroopsToGarrison(m_pCampaignData->m_personList.FindById(*it));
    it = ids.erase(it);
    --nDismiss;
  }
  MarkChosenGeneralRows();
  RebuildArmyGeneralRows(true);
  ShowArmyPanelMessage("LOCALTEXT_STD_WRLD_ARMY_MANAGEMENT_POPUP_ARMY_SIZE_ABOVE_TITLE_ALLOWED");
}
