/*
 * Builds the deployment screen, loads the persons and formations it works on, and writes the
 * player's choices into the battle record. Init sets things up in a fixed order: the formations
 * come first, since the slots and the special-items pop-up need what they load, and the pop-ups
 * are queued near the end. SpecificAction then opens the queued dialogs one by one and runs the
 * timed draw of formation variants. Persons are borrowed from the campaign's world armies or owned
 * after being read from a file, and m_bOwnsPersons tells which. Release undoes this class's part
 * before the base's.
 */
#include "deployment/DDModeTctcBrask.h"

#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "campaign/Castle.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "campaigndlg/DDDlgSpecialItemsList.h"
#include "campaigndlg/DlgHelp.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "platform/Clock.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"

CDDModeTctcBrask::CDDModeTctcBrask(CDDInterModeDataObj* pData) : CDDModeTctc(pData) {
  m_eWeatherSetting = m_TctcInfo.m_nBattlefieldParam;
  m_nAttackTime = 1;
}

CDDModeTctcBrask::~CDDModeTctcBrask() { CDDModeTctcBrask::Release(); }

void CDDModeTctcBrask::Release() {
  // The flag lets Release run once by hand and again from the destructor without deleting the
  // dialogs and the date twice. The base's Release is called both times.
  if (!m_bBraskReleased) {
    m_bBraskReleased = true;
    // Pop-ups still waiting when the screen goes would otherwise be lost with their memory.
    for (CDDDialog* p : m_PendingDialogs) delete p;
    m_PendingDialogs.clear();
    delete m_pQuickBattleDate;
    m_pQuickBattleDate = nullptr;
  }
  CDDModeTctc::Release();
}

HRESULT CDDModeTctcBrask::Init() {
  LogMessage(LOG_ERROR, "Entering CDDModeTctcIrda::Init()\n");
  // A refused screen leaves before anything is built, so later code must not count on sprites or
  // formations; SpecificHandleMessage tests m_bRefused for that reason.
  if (ReturnIfRefused()) return 0;
  GAME_SetCursorStyle(2, true);
  LoadArmyFormations();
  UpdateFormationLabel();
  InitImageSets();
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  m_nAttackTime = 1;
  if (pCampaign && m_TctcInfo.m_nBattleKind != TCTC_KIND_MULTIPLAYER) {
    // The enemy's world army is the record's second trailing id.
    const CWorldArmy* pEnemy = pCampaign->m_worldArmyList.FindByID(m_TctcInfo.m_nTrailingIDs[1]);
    // The enemy picks the hour only when its army has a base castle outside the player's nation.
    // Otherwise the attack time stays 1.
    if (pEnemy && pEnemy->m_pBaseCastle &&
        pEnemy->m_pBaseCastle->GetNationID() != pCampaign->m_nPlayerNationID) {
      m_bEnemyChoseAttackTime = true;
      m_nAttackTime = ChooseEnemyAttackTime();
    }
  }
  // The attack time is final by now, so the sprites and the weather report are made with the
  // enemy's choice already in place.
  InitSprites();
  ShowWeatherReport();
  CreateSlotArrows();
  CreateCastFogButton();
  UpdateFormationSlots(m_WorkFormation.m_nFormationID);
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
    // Held to the end of the block, so code that takes the same lock cannot change the player list
    // during the walk.
    plat::Lock lock(setup.m_Lock);
    const uint32_t dwLocal = g_pDPlayManager ? g_pDPlayManager->GetLocalPlayerId() : 0;
    for (CMultiPlayerInfo* p : setup.m_listHumanPlayers.m_lstRecords) {
      if (!p) continue;
      if (static_cast<uint32_t>(p->m_dwPlayerID) == dwLocal) m_pLocalPlayer = p;
      else m_PeerSlots.AddTail(p->m_nSlot);
    }
  }
  // The flag is saved to the options file at once, so the help opens by itself a single time and
  // not on later visits.
  if (g_pOptions && !g_pOptions->m_abHelpShown[TCTC_HELP_SET]) {
    NewDialog(new CDlgHelp(TCTC_HELP_SET, true));
    g_pOptions->m_abHelpShown[TCTC_HELP_SET] = true;
    GAME_WriteOptionsFile(*g_pOptions);
  }
  // The queue is first in, first out: the won items show before the recruits.
  QueueWonSpecialItems(CPoint2i(213, 171), CPoint2i(65, 35), "Images\\wrld\\dlgEngageArmy_bkgnd.bmp");
  ShowRecruitList();
  if (g_pRenderer) g_pRenderer->PopCursor();
  LogMessage(LOG_ERROR, "Exiting CDDModeTctc::Init()\n");
  return 0;
}

void CDDModeTctcBrask::QueueWonSpecialItems(CPoint2i ptCorner, CPoint2i ptTitle, const char* pszBackground) {
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  if (!pCampaign) return;
  std::list<CSpecialItem*> items;
  for (int32_t id : m_TctcInfo.m_listSpecialItemIDs.m_lstValues)
    if (CSpecialItem* p = pCampaign->m_specialItemList.FindById(id)) items.push_back(p);
  // Entry 0 is the lord's place, filled by SortGeneralList, so the formations must have been
  // loaded before this call.
  const CPerson* pLord = m_aGeneralEntries[0].pPerson;
  // These checks stand before the first GiveToNation, so an early return leaves the items with
  // their holders.
  if (items.empty() || !pLord || pLord->m_nNationID == -1) return;
  for (CSpecialItem* p : items) p->GiveToNation(pLord->m_nNationID);
  const std::string background = FILE_AddVariantFolder(pszBackground);
  const std::string upper = FILE_AddVariantFolder("Images\\cmn\\dlg_special_items_upper_layer_big.bmp");
  m_PendingDialogs.push_back(new CDDDlgSpecialItemsList(ptCorner, items, background.c_str(), upper.c_str(),
                                                        m_TctcInfo.m_szSpecialItemLabel, ptTitle));
}

void CDDModeTctcBrask::ShowRecruitList() {
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  if (!pCampaign) return;
  CPersonList recruits;
  for (int32_t id : m_TctcInfo.m_listRecruitIDs.m_lstValues)
    if (CPerson* p = pCampaign->m_personList.FindById(id)) recruits.AddTail(p);
  // Ids unknown to the campaign were skipped above; with nobody left no empty dialog is queued.
  if (recruits.GetCount() == 0) return;
  const std::string background = FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp");
  const std::string upper = FILE_AddVariantFolder("Images\\cmn\\dlg_special_items_upper_layer_big.bmp");
  m_PendingDialogs.push_back(new CDDDlgPersonsList(CPoint2i(72, 211), recruits, background.c_str(), upper.c_str(),
                                                   "LOCALTEXT_Ulvo_DIALOG_PERSON_LIST_LABEL_RECRUIT",
                                                   CPoint2i(246, 242)));
}

HRESULT CDDModeTctcBrask::SpecificAction() {
  // Taking the dialog off the queue before opening it matters: Release deletes whatever is still
  // queued, and would delete an opened dialog too.
  if (!m_pCurrentDialog && !m_PendingDialogs.empty()) {
    CDDDialog* p = m_PendingDialogs.front();
    m_PendingDialogs.pop_front();
    NewDialog(p);
  }
  // Input is blocked while an ability draw runs. The click sets the last tick to 0, so the first
  // draw comes without waiting for the interval.
  if (m_bInputBlocked && plat::GetTime() - m_dwLastVariantTick >= m_dwVariantTickInterval) {
    m_dwLastVariantTick = plat::GetTime();
    // Two separate draws: the first decides whether the run ends, which happens when it yields
    // nothing or the working formation itself, and the second supplies the formation to show.
    CArmyFormation* pDrawn = m_FormationSet.m_ArmyFormations.PickRandomVariant(&m_WorkFormation);
    if (!pDrawn || pDrawn->m_nFormationID == m_WorkFormation.m_nFormationID) {
      m_bInputBlocked = false;
      // The run ends on the formation saved at the click, and the input is free again.
      UpdateFormationSlots(m_SavedFormation.m_nFormationID);
    } else if (CArmyFormation* pShown = m_FormationSet.m_ArmyFormations.PickRandomVariant(&m_WorkFormation)) {
      UpdateFormationSlots(pShown->m_nFormationID);
    }
  }
  return CDDModeTctc::SpecificAction();
}

CDDInterModeData* CDDModeTctcBrask::SignalModeChange(int nNextMode) {
  // The sound stops only for a change that is allowed and not yet signalled, so the test must come
  // before the base call.
  if (m_bModeChangeAllowed && !m_bModeChangeSignalled && g_pSoundX) g_pSoundX->StopSound(43, true);
  return CDDModeTctc::SignalModeChange(nNextMode);
}

void CDDModeTctcBrask::LoadArmyFormations() {
  // The old list is cleared with the ownership flag of the previous load. Resetting the flag first
  // would lose track of whether those persons came from a file.
  m_OwnedPersons.Clear(m_bOwnsPersons);
  m_bOwnsPersons = false;
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  bool bStop = false;
  if (m_TctcInfo.m_nBattleKind != TCTC_KIND_MULTIPLAYER && pCampaign) {
    for (int a = 0; a < 4 && !bStop; ++a) {
      if (m_TctcInfo.m_nLordIDs[a] == -1) continue;
      const CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByCommanderID(m_TctcInfo.m_nLordIDs[a]);
      // A lord without an army of his own falls back to the campaign's first army. If there is
      // none at all, the load stops and the formations are left untouched.
      if (!pArmy) pArmy = pCampaign->m_worldArmyList.GetByIndex(0);
      if (!pArmy) {
        bStop = true;
        break;
      }
      // The world armies keep these persons, so m_bOwnsPersons stays false on this path.
      m_OwnedPersons.AppendList(&pArmy->m_listPersons);
      m_aBattleEndConditions[a] = pArmy->m_battleEndConditions;
    }
  } else {
    CFileStream fs;
    if (FILE_Open(fs, m_TctcInfo.m_nPersonsFileID, "rb") && m_OwnedPersons.Read(fs, false))
      m_bOwnsPersons = true;
    else
      LogMessage(LOG_ERROR, "CDDModeTctcBrask::LoadArmyFormations - no persons in file %d\n",
                 m_TctcInfo.m_nPersonsFileID);
    // The persons file is outside input: a list read in part is whole persons all the same.
    m_bOwnsPersons = true;
  }
  if (bStop) return;
  for (int a = 0; a < 4; ++a) {
    const CPlayer& p = m_TctcInfo.m_PlayerSet.m_aPlayers[a];
    if (m_TctcInfo.m_nNationIDs[a] != -1 && p.IsHuman() && p.IsLocalPlayer()) m_nPlayerArmyIndex = a;
  }
  for (int i = 0; i < TCTC_FORMATION_SLOTS; ++i) m_aFormationSlots[i].nSlotNumber = i;
  // Sorting looks up the lord by m_nPlayerArmyIndex, so it has to follow the loop that sets it.
  SortGeneralList(m_nGeneralSortKey);
  // The default file is read only into an empty set; formations already there are kept.
  if (m_FormationSet.m_ArmyFormations.m_lstFormations.empty()) {
    CFileStream fs;
    if (!FILE_Open(fs, TCTC_FILE_DEFAULT_FORMATIONS, "rb") || !m_FormationSet.Read(fs))
      LogMessage(LOG_ERROR, "CDDModeTctcBrask::LoadArmyFormations - default formations unreadable\n");
  }
  // The highest id and the blocked ids are taken before the custom formations join the list below,
  // so they cover the formations loaded so far and not the custom ones.
  m_nMaxFormationID = m_FormationSet.m_ArmyFormations.GetMaxID();
  m_BlockedFormationIDs.RemoveAll();
  for (const CFormation* f : m_FormationSet.m_ArmyFormations.m_lstFormations)
    m_BlockedFormationIDs.AddTail(f->m_nFormationID);
  m_FormationSet.m_ArmyFormations.NormalizeBaseLinks();
  m_WorkFormation.m_lstConditions.Clear(true);
  if (const CArmyFormation* f = m_FormationSet.m_ArmyFormations.ChooseForBattle(
          m_TctcInfo.m_nBattlefieldType, 0, m_nPlayerArmyIndex))
    m_WorkFormation.Assign(*f, false);
  m_nProfileIndex = 1;
  if (m_pBattlefield) m_pBattlefield->m_nBattlefieldNumber = m_pBattlefield->m_Info.m_nBattlefieldNumber;
  if (m_pBattlefield && !m_pBattlefield->IsCastleBattlefield() && !m_pBattlefield->IsSpecialBattlefield()) {
    // With profile index 1 this is the civilization plus 6: civilization 2 gives 2 + 9 - 3 = 8.
    const int32_t nFile = m_TctcInfo.m_eCivilizations[m_nPlayerArmyIndex] + 9 * m_nProfileIndex - 3;
    CFileStream fs;
    if (FILE_Open(fs, nFile, "rb") && m_CustomFormations.Read(fs)) {
      for (CFormation* f : m_CustomFormations.m_lstFormations) {
        auto* p = static_cast<CArmyFormation*>(f);
        // A custom formation goes right behind the one it was made from, or to the end when that
        // one is missing. Both lists then hold the same object, not a copy.
        if (!m_FormationSet.m_ArmyFormations.InsertAfterID(p->m_nSourceFormationID, p))
          m_FormationSet.m_ArmyFormations.Add(p);
      }
      m_bUseDefaultFormationList = false;
    } else {
      // What was read of a damaged file is not kept.
      m_CustomFormations.Clear(true);
    }
  }
}

// Puts the lord in entry 0 and his sorted subordinates behind him. A person's old entry moves with
// him, so portrait, drag sprite and state survive a new order.
void CDDModeTctcBrask::SortGeneralList(int nKey) {
  CPerson* pLord = m_OwnedPersons.FindById(m_TctcInfo.m_nLordIDs[m_nPlayerArmyIndex]);
  CPersonList sub;
  // Without the lord in the list nobody is under his command here (a missing lord's id would
  // otherwise gather everyone who has no superior).
  if (pLord) m_OwnedPersons.CollectSubordinatesByRank(pLord->m_nID, TCTC_GENERAL_ENTRIES, sub);
  m_nGeneralCount = sub.GetCount() + 1;
  // The sort button's keys; key 1 sorts by rifle troops in every variant, as its caption says.
  switch (nKey) {
    case 0: sub.SortByCavalryTroopsDescending(); break;
    case 1: sub.SortByRiflemanLimitDescending(); break;
    case 2: sub.SortByMeritAscending(); break;
    case 3: sub.SortByTroopValueOwnType(true); break;
    default: sub.SortByMeritDescending(); break;
  }
  // The entries are overwritten while they are being looked up, so the search runs on a copy.
  CTctcGeneralEntry old[TCTC_GENERAL_ENTRIES];
  for (int i = 0; i < TCTC_GENERAL_ENTRIES; ++i) old[i] = m_aGeneralEntries[i];
  auto takeEntry = [&](CPerson* p, CTctcGeneralEntry& dest) {
    for (CTctcGeneralEntry& e : old)
      if (e.pPerson == p) {
        dest = e;
        e.pPerson = nullptr;
        return;
      }
    dest = CTctcGeneralEntry();
    dest.pPerson = p;
  };
  takeEntry(pLord, m_aGeneralEntries[0]);
  int i = 1;
  for (CPerson* p : sub.m_lstPersons) {
    if (i >= TCTC_GENERAL_ENTRIES) break;
    takeEntry(p, m_aGeneralEntries[i++]);
  }
  for (; i < TCTC_GENERAL_ENTRIES; ++i) m_aGeneralEntries[i] = CTctcGeneralEntry();
  for (int e = 0; e < TCTC_GENERAL_ENTRIES; ++e) {
    CTctcGeneralEntry& entry = m_aGeneralEntries[e];
    if (!entry.pPerson) continue;
    CPoint2i pt(0, 17);
    int nRow = 0;
    // A page has 11 places, so entry 13 takes place 2, the same spot as entry 2 on the first page.
    GetDivSlotScreenPos(e % 11, pt, nRow);
    entry.nVariantValue = nRow;
    entry.ptHome = pt;
    if (entry.pPortrait) entry.pPortrait->SetPosition(pt, false);
    // A drag sprite follows the portrait only in state 0; in another state it stays where it is.
    if (entry.nState == 0 && entry.pDragSprite) entry.pDragSprite->SetPosition(pt, false);
  }
}

void CDDModeTctcBrask::DeployArmy(int a, CBattleInfo& info) {
  info.m_aArmyInfo[a].m_BattleEndConditions = m_aBattleEndConditions[a];
  CDDModeTctc::DeployArmy(a, info);
}

void CDDModeTctcBrask::FillBattleInfoFormations(CBattleInfo& info) {
  CArmyInfo& army = info.m_aArmyInfo[m_nPlayerArmyIndex];
  bool bMissing = false;
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
    int nWord = 128;
    const CDDSprite* p = m_pScene ? m_pScene->GetSprite(TCTC_SPRITE_DIV_MARKER + s) : nullptr;
    if (!bMissing) {
      // The first slot whose icon is no behaviour icon ends the reading: it and the slots after it
      // get 128. If slot 4 fails, slots 0 to 3 keep their own words.
      const int w = SlotIconBehaviour(p && p->m_pImageSet ? p->m_pImageSet->m_nID : -1);
      if (w == -1) bMissing = true;
      else nWord = w;
    }
    // Without a screen the working formation's own words hold.
    if (!m_pScene) nWord = m_WorkFormation.m_aSlotInitBehaviour[s] == -1 ? 128 : m_WorkFormation.m_aSlotInitBehaviour[s];
    army.SetDivInitBehaviour(s, nWord);
  }
  army.m_BattleEndConditions = m_aBattleEndConditions[m_nPlayerArmyIndex];
  CDDModeTctc::FillBattleInfoFormations(info);
}
