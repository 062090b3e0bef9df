// Editing an existing army of the selected castle in the army management panel: the castle's
// armies are entries on the panel; an entry (or the army menu's edit button) loads the army, its
// members show chosen and keep their unit type and soldiers, and OK sends the newly chosen
// persons to it and the persons no longer chosen home, disbanding an army left empty.
#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/Clock.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

constexpr int32_t kSetArmyEntry = 3133;
constexpr int32_t kArmySpan = 10000;
constexpr int kEditSupplyKind = 5;

}  // namespace

int32_t CDDModeWrld::ArmyIDOfEntry(int32_t nSpriteID) {
  return nSpriteID >= WRLD_SPRITE_ARMY_ENTRY && nSpriteID <= WRLD_SPRITE_ARMY_ENTRY + kArmySpan
             ? nSpriteID - WRLD_SPRITE_ARMY_ENTRY
             : -1;
}

void CDDModeWrld::ShowCastleArmyEntries(const CCastle* pCastle, bool bShow) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_STRIP) : nullptr;
  if (!pPanel || !pCastle) return;
  // A row of army icons in the panel under the persons list: along the panel's top edge they
  // stood over the city info panel's rows that ride above it.
  int32_t x = 18;
  const CDDSprite* pList = pScene->GetSprite(104313);
  const int32_t y = pList ? pList->m_nY - pPanel->m_nY + pList->m_nHeight + 8 : 0;
  for (const CWorldArmy* pArmy : pCastle->m_listArmies.m_lstArmies) {
    if (!pArmy || pArmy->m_nID < 0 || pArmy->m_nID > kArmySpan) continue;
    const int32_t nID = WRLD_SPRITE_ARMY_ENTRY + pArmy->m_nID;
    CDDSprite* pEntry = pScene->GetSprite(nID);
    if (!pEntry) {
      pEntry = pScene->NewFixedSlaveRolloverCmb(pPanel, pScene->GetImageSet(kSetArmyEntry), nID, x, y, 3, false,
                                                CPoint2i(0, 0));
      if (!pEntry) continue;
      m_listArmyEntryIDs.AddTail(nID);
      pEntry->m_bShowSeparately = true;
      if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_ARMY_MANAGEMENT_ARMY_ICON"))
        pScene->SetSpriteTooltip(pEntry, pTip, WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
    }
    pEntry->SetVisible(bShow);
    x += pEntry->m_nWidth + 4;
  }
}

void CDDModeWrld::DeleteArmyEntries() {
  CDDScrollScene* pScene = GetScrollScene();
  if (pScene)
    for (int32_t nID : m_listArmyEntryIDs.m_lstValues) pScene->DeleteSprite(nID, true);
  m_listArmyEntryIDs.RemoveAll();
}

void CDDModeWrld::ShowJoinArmyControls(bool bShow) {
  ShowArmyFormingButtons(bShow);
  m_bCreateArmyMode = bShow;
  if (!bShow) {
    m_bJoinArmyMode = false;
    m_nEditedArmySupplies = 0;
  }
}

void CDDModeWrld::LoadArmyForEditing(CWorldArmy* pArmy) {
  CCastle* pCastle = m_pSelectedCastle;
  if (!pArmy || !pCastle || !m_pCampaignData) return;
  m_nEditedArmyID = pArmy->m_nID;
  m_listArmyGeneralIDs.RemoveAll();
  ShowJoinArmyControls(true);
  m_bJoinArmyMode = true;
  // The army's supplies are the panel's to set again, out of the castle's and its own.
  m_nEditedArmySupplies = pArmy->m_nSupplies;
  m_nArmySupplies = pArmy->m_nSupplies;
  UpdateArmySuppliesDisplay();
  for (const CPerson* pPerson : m_castlePersons)
    if (pPerson && pPerson->m_nWorldArmyID == pArmy->m_nID) m_listArmyGeneralIDs.AddTail(pPerson->m_nID);
  CPerson* pCommander = pArmy->GetCommander();
  m_nMarshalID = pCommander ? pCommander->m_nID : -1;
  m_bMarshalAssigned = pCommander != nullptr;
  m_pEditedGeneral = pCommander;
  MarkChosenGeneralRows();
  // The rows open on the page of the last general.
  m_nArmyListPage = std::max(0, m_listArmyGeneralIDs.GetCount() - 1) / kWrldStripPageSize;
  RebuildArmyGeneralRows(true);
  if (pCommander)
    if (CDDSprite* pRow = GetScrollScene() ? GetScrollScene()->GetSprite(WRLD_SPRITE_STRIP_PERSON + pCommander->m_nID)
                                           : nullptr)
      pRow->SetColumn(1);
  ShowGeneralInTypeBox(pCommander);
  SetTroopKnobEnabled(!IsEditedGeneralFixed());
}

void CDDModeWrld::SelectArmyToJoin(CDDSprite* pEntry) {
  CDDScrollScene* pScene = GetScrollScene();
  const int32_t nArmyID = pEntry ? ArmyIDOfEntry(pEntry->m_nID) : -1;
  if (!pScene || nArmyID < 0 || !m_pSelectedCastle || !m_pCampaignData) return;
  const bool bPressed = pEntry->GetColumn() != 2;
  for (int32_t nID : m_listArmyEntryIDs.m_lstValues)
    if (CDDSprite* p = pScene->GetSprite(nID)) p->SetColumn(0);
  // Generals chosen for a new army give their soldiers back before the army is loaded.
  ReturnUnusedGeneralsTroops();
  pEntry->SetColumn(bPressed ? 2 : 0);
  m_listArmyGeneralIDs.RemoveAll();
  CWorldArmy* pArmy = m_pCampaignData->m_worldArmyList.FindByID(nArmyID);
  if (bPressed && pArmy) {
    LoadArmyForEditing(pArmy);
    return;
  }
  m_nEditedArmyID = -1;
  PlaceMarshalMarker(nullptr);
  m_nMarshalID = -1;
  m_bMarshalAssigned = false;
  m_pEditedGeneral = nullptr;
  ShowGeneralInTypeBox(nullptr);
  ShowJoinArmyControls(false);
  MarkChosenGeneralRows();
}

void CDDModeWrld::OpenArmyForEditing() {
  CWorldArmy* pArmy = m_pCampaignData ? m_pCampaignData->m_worldArmyList.FindByID(m_nEditedArmyID) : nullptr;
  CCastle* pCastle = pArmy ? pArmy->m_pBaseCastle : nullptr;
  if (!pCastle || m_bArmyPanelOpen) return;
  SelectCastle(pCastle->m_nID);
  m_nEligibleGeneralCount = CountEligibleGenerals(pCastle);
  // The army's panel goes down and the army panel takes the bottom of the screen at once.
  m_bArmyInfoPanelUp = false;
  m_bCityPanelOpen = false;
  m_bArmyPanelOpen = true;
  m_dwArmyPanelTime = plat::GetTime();
  BuildCastlePersonsList(pCastle);
  LoadArmyForEditing(pArmy);
  if (CDDScrollScene* pScene = GetScrollScene())
    if (CDDSprite* pEntry = pScene->GetSprite(WRLD_SPRITE_ARMY_ENTRY + pArmy->m_nID)) pEntry->SetColumn(2);
}

void CDDModeWrld::ReturnUnusedGeneralsTroops() {
  if (!m_pCampaignData) return;
  for (int32_t nID : m_listArmyGeneralIDs.m_lstValues)
    if (CPerson* pPerson = m_pCampaignData->m_personList.FindById(nID))
      if (pPerson->m_nWorldArmyID < 0 && !m_pCampaignData->m_worldArmyList.FindByPersonID(nID))
        ReturnTroopsToGarrison(pPerson);
}

CWorldArmy* CDDModeWrld::ConfirmArmyEdit() {
  CCastle* pCastle = m_pSelectedCastle;
  CWorldArmy* pArmy = m_pCampaignData ? m_pCampaignData->m_worldArmyList.FindByID(m_nEditedArmyID) : nullptr;
  if (!pArmy || !pCastle) return nullptr;
  const bool bNear = pArmy->IsNearCastle(pCastle, 1);
  CPerson* pMarshal = m_pCampaignData->m_personList.FindById(m_nMarshalID);
  // The newly chosen join the army, at once beside the castle and otherwise on a journey to it.
  for (int32_t nID : m_listArmyGeneralIDs.m_lstValues) {
    CPerson* pPerson = m_pCampaignData->m_personList.FindById(nID);
    if (!pPerson || pPerson->m_nWorldArmyID == pArmy->m_nID || pPerson->m_nBusyTurns > 0) continue;
    if (bNear) {
      pCastle->AddGeneralToArmy(pArmy, pPerson, pPerson == pMarshal);
    } else {
      pPerson->m_nWorldArmyID = pArmy->m_nID;
      pPerson->m_nBusyTurns += std::max(1, pCastle->GetTravelTurnsBetween(pCastle->m_ptPosition, pArmy->m_ptLocation));
    }
  }
  // Those no longer chosen leave it and go home, or turn back on the way.
  CPersonList persons;
  pCastle->CollectPersons(persons, false, true, 0, true, false, true, false);
  for (CPerson* pPerson : persons.m_lstPersons) {
    if (!pPerson || pPerson->m_nWorldArmyID != pArmy->m_nID || m_listArmyGeneralIDs.Contains(pPerson->m_nID)) continue;
    if (pArmy->m_listPersons.Contains(pPerson)) {
      const uint32_t dwJob = pPerson->m_dwJobFlag;
      pArmy->RemovePerson(pPerson, false);
      pCastle->SendPersonToCastle(pPerson, pCastle, pArmy->m_ptLocation, false, false);
      pPerson->m_dwJobFlag = dwJob;
    } else {
      const int nBack = std::max(0, pCastle->GetTravelTurnsBetween(pArmy->m_ptLocation, pCastle->m_ptPosition));
      pPerson->m_nWorldArmyID = -1;
      pPerson->m_nBusyTurns = std::max(0, nBack - pPerson->m_nBusyTurns);
    }
  }
  persons.Clear(false);
  // The supplies chosen go with the army; the rest returns to the castle.
  const int nSupplies = std::clamp(m_nArmySupplies, 0, GetAvailableArmySupplies());
  pCastle->AddResource(pArmy->m_nSupplies - nSupplies, kEditSupplyKind, true);
  pArmy->m_nSupplies = nSupplies;
  m_nArmySupplies = 0;
  if (pArmy->m_listPersons.GetCount() == 0) {
    if (CDDSprite* p = GetScrollScene() ? GetScrollScene()->GetSprite(WRLD_SPRITE_ARMY_ENTRY + pArmy->m_nID) : nullptr)
      p->SetVisible(false);
    DeleteArmyEntries();
    DisbandArmyAndRefresh(pArmy, false);
    return nullptr;
  }
  if (pMarshal && pArmy->m_listPersons.Contains(pMarshal)) pArmy->SetCommander(pMarshal);
  UpdateArmySprite(pArmy, -1);
  return pArmy;
}
