/*
 * Takes a battle's result record over, tallies and logs it on construction, then handles input and
 * session messages until Release frees what remains. The result record is the shared centre: it
 * carries the set-up whose player list the network handler edits under a lock, and the campaign
 * pointer, which stays there until NewBattleReturn moves it into the campaign map's entry. In
 * multiplayer battles the army record has to be loaded before it can be updated, and the update
 * writes it back. Reward items are drawn from a candidate list the caller supplies.
 */
#include "afterbattle/DDModeAfbt.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "menus/records/WorldInfo.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"

#include "afterbattle/records/AfbtInfo.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/Sync.h"
#include "multiplayer/MultiArmyRecord.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {
// Data-file id of the local player's multiplayer army record.
constexpr int32_t kMultiArmyRecordFile = 3730;
}  // namespace

CDDModeAfbt::CDDModeAfbt(CDDInterModeData* pHandOver) {
  SetModeId(MODE_AFBT);
  if (pHandOver) {
    // The cast gives null for a payload of another type, so ownership moves only on a match. The
    // hand-over's pointer is then cleared, so that deleting the hand-over does not take the
    // payload along.
    m_pAfbtInfo.reset(dynamic_cast<CAfbtInfo*>(pHandOver->m_pData));
    // A payload of another kind is not ours to keep: it goes with the record.
    if (m_pAfbtInfo) pHandOver->m_pData = nullptr;
    delete pHandOver;
  }
  // A battle handed over without results (a replay, a set-up of its own) shows empty pages.
  if (!m_pAfbtInfo) m_pAfbtInfo = std::make_unique<CAfbtInfo>();
  // The player's army result credits its divisions' generals only.
  m_pAfbtInfo->m_playerResults.m_pCommander = nullptr;
  if (!m_pAfbtInfo->IsMultiplayer() && m_pAfbtInfo->m_pCampaignData) {
    CCampaignData& campaign = *m_pAfbtInfo->m_pCampaignData;
    campaign.m_bMissionWon = m_pAfbtInfo->m_bPlayerWon;
    campaign.m_nMissionNumber = campaign.m_nMissionStep;
  }
  TallyBattleForPersons();
  // LogAccount dereferences m_pAfbtInfo without a check; the empty record made above for a missing
  // result is what allows that.
  LogAccount();
}

// Virtual dispatch in a destructor no longer reaches a derived class, so an override of Release
// must have been called before this point.
CDDModeAfbt::~CDDModeAfbt() { CDDModeAfbt::Release(); }

void CDDModeAfbt::LogAccount() const {
  const CAfbtInfo& info = *m_pAfbtInfo;
  std::string strText = info.m_bPlayerWon ? "Victory" : "Defeat";
  auto side = [&strText](const char* pszName, int32_t nLord, const CBattleResultsArmy& r) {
    char sz[160];
    // Troops is the sum of the three fates: 120 dead, 30 lost and 850 remaining log as
    // troops=1000. A line longer than the buffer is cut, not overrun.
    std::snprintf(sz, sizeof sz, "; %s lord=%d troops=%d fallen=%d lost=%d merit=%d", pszName, nLord,
                  r.m_nDead + r.m_nLost + r.m_nRemaining, r.m_nDead, r.m_nLost, r.m_nScore);
    strText += sz;
  };
  side("player", info.m_nPlayerLordID, info.m_playerResults);
  // A lord id of -1 marks an unused slot; it is skipped without ending the loop, so a later slot
  // is still logged.
  for (int k = 0; k < AFBT_SIDE_ARMIES; ++k)
    if (info.m_anAllyLordIDs[k] != -1) side("ally", info.m_anAllyLordIDs[k], info.m_aAllyResults[k]);
  for (int k = 0; k < AFBT_SIDE_ARMIES; ++k)
    if (info.m_anEnemyLordIDs[k] != -1) side("enemy", info.m_anEnemyLordIDs[k], info.m_aEnemyResults[k]);
  LogMessage(LOG_ERROR, "after-battle: %s\n", strText.c_str());
}

namespace {
// Localised notices: the host changed to another player, to this one, a player left.
constexpr int32_t kNoticeNewHost = 5800;
constexpr int32_t kNoticeLocalHost = 5801;
constexpr int32_t kNoticePlayerLeft = 5808;

std::u16string LocalText(int32_t nIndex) {
  const CTextBlock* p = DLG_GetTextBlock(nIndex);
  return p && p->GetText() ? std::u16string(p->GetText()) : std::u16string();
}

// The player of the set-up with the DirectPlay id, or null for a player the session never knew.
CMultiPlayerInfo* FindPlayer(CMultiSetupInfo& setup, plat::DPNID id) {
  // Takes no lock itself: both callers hold the set-up's lock while they search and while they use
  // the record returned.
  for (CMultiPlayerInfo* p : setup.m_listHumanPlayers.m_lstRecords)
    if (p && static_cast<plat::DPNID>(p->m_dwPlayerID) == id) return p;
  return nullptr;
}

// Falls back to an empty name, since building a string from a null pointer is undefined.
std::u16string NameOf(const CMultiPlayerInfo& player) {
  return player.m_pPeerInfo && player.m_pPeerInfo->pwszName ? player.m_pPeerInfo->pwszName : u"";
}
}  // namespace

HRESULT CDDModeAfbt::HandleNetworkMessage(void* /*pContext*/, uint32_t dwMessageId,
                                          void* pMessage) {
  if (!g_pDPlayManager) return E_FAIL;
  if (!pMessage || !m_pAfbtInfo) return 0;
  CMultiSetupInfo& setup = m_pAfbtInfo->m_multiSetupInfo;
  if (dwMessageId == plat::DPN_MSGID_DESTROY_PLAYER) {
    const auto* pMsg = static_cast<const plat::DPNMSG_DESTROY_PLAYER*>(pMessage);
    // Held from the search through the removal, so the record found is still in the list when its
    // name is read and it is taken out.
    plat::Lock lock(setup.m_Lock);
    if (CMultiPlayerInfo* pPlayer = FindPlayer(setup, pMsg->dpnidPlayer)) {
      if (pMsg->dpnidPlayer != g_pDPlayManager->GetLocalPlayerId())
        m_listNotices.push_back(NameOf(*pPlayer) + u"\n" + LocalText(kNoticePlayerLeft) + u"\n");
      // The list refers to the lobby's records: the record itself stays.
      setup.m_listHumanPlayers.m_lstRecords.remove(pPlayer);
    }
  } else if (dwMessageId == plat::DPN_MSGID_HOST_MIGRATE) {
    const auto* pMsg = static_cast<const plat::DPNMSG_HOST_MIGRATE*>(pMessage);
    // When this peer becomes host no player has to be looked up, so only the other branch takes
    // the lock. There an unknown id still gives a notice, with an empty name.
    if (pMsg->dpnidNewHost == g_pDPlayManager->GetLocalPlayerId()) {
      g_pDPlayManager->m_bIsHost = true;
      m_listNotices.push_back(LocalText(kNoticeLocalHost));
    } else {
      plat::Lock lock(setup.m_Lock);
      const CMultiPlayerInfo* pPlayer = FindPlayer(setup, pMsg->dpnidNewHost);
      m_listNotices.push_back(LocalText(kNoticeNewHost) + u"\n" +
                              (pPlayer ? NameOf(*pPlayer) : std::u16string()));
    }
  }
  return 0;
}

CDDInterModeData* CDDModeAfbt::SignalModeChange(int nNextMode) {
  // Null refuses the change without asking the base class, so no hand-over record is made while
  // the flag is off.
  if (!m_bModeChangeAllowed) return nullptr;
  return CDDMode::SignalModeChange(nNextMode);
}

CCampaignData* CDDModeAfbt::GetCampaignForPauseMenu() const {
  // Also null once NewBattleReturn has moved the campaign out, or after Release has dropped the
  // result record.
  return m_pAfbtInfo ? m_pAfbtInfo->m_pCampaignData : nullptr;
}

int CDDModeAfbt::HandleDialogClosing(CDDDialog* /*pDialog*/) { return 0; }

void CDDModeAfbt::ShowGeneralInfo(CPerson* pPerson) {
  if (!pPerson || m_pAfbtInfo->IsMultiplayer()) return;
  NewDialog(new CDDDlgPersonnelInfo("images\\cmn\\dlgPersonalInfo_bkgnd.bmp", CPoint2i(213, 171),
                                    pPerson, m_pAfbtInfo->m_pCampaignData, this, false, false,
                                    false, nullptr, 1, false, false, true, true));
}

LRESULT CDDModeAfbt::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                           LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeAfbt::HandleMessage\n");
  // Decoded for every message, but meaningful only in the mouse cases: key messages pack other
  // data into lParam.
  const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
  switch (nMessage) {
    case plat::WM_KEYDOWN:
    case plat::WM_CHAR:
      HandleKeyMessage(hwnd, nMessage, wParam, lParam);
      break;
    case plat::WM_MOUSEMOVE:
      if (m_nDraggedMedalID != -1)
        if (CDDSprite* p = m_listMedalSprites.FindByID(m_nDraggedMedalID)) p->SetPosition(pt, false);
      break;
    case plat::WM_LBUTTONDOWN: {
      if (!m_pScene) break;
      if (!m_listMedalSprites.IsEmpty()) {
        CDDSprite* pHit = m_pScene->GetSpriteAtPoint(pt, true, nullptr, false, false);
        // The id range alone is not enough: the sprite must also be in the medal list. Id 25479
        // can pass, while 25483, the first captured item, fails at the range.
        if (pHit && pHit->m_nID >= AFBT_FIRST_MEDAL && pHit->m_nID <= AFBT_LAST_MEDAL &&
            m_listMedalSprites.FindByID(pHit->m_nID)) {
          m_nDraggedMedalID = pHit->m_nID;
          if (auto* pButton = dynamic_cast<CDDCmdBtn*>(pHit)) pButton->SetPressed(true);
          // Stored at the press, before WM_MOUSEMOVE starts to move the medal, so it keeps the
          // place the drag began.
          m_ptDragStart = pHit->GetPosition();
        }
      }
      m_nPressedSideButton = -1;
      for (int n = AFBT_PAGE_PLAYER; n <= AFBT_PAGE_SECOND_ENEMY; ++n) {
        CDDCmdBtn* pButton = GetSideButton(n);
        // The button already held as pressed is passed over, so clicking it again leaves
        // m_nPressedSideButton at -1. GetSideButton gives null for an army that did not fight.
        if (!pButton || pButton == m_pPressedSideButton) continue;
        if (pButton->HitTest(pt, true, false, false)) {
          pButton->SetPressed(true);
          m_nPressedSideButton = n;
        }
      }
      // Sets the state both ways: a press anywhere else also releases the button.
      if (m_pOkButton) m_pOkButton->SetPressed(m_pOkButton->HitTest(pt, true, false, false));
      break;
    }
    default:
      break;
  }
  // The cases break instead of returning, so the base class sees every message, those handled
  // above included.
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeAfbt::Release() {
  if (m_bReleased) return;
  // Set before any work, so the destructor's call after an explicit Release does nothing; a repeat
  // would pop a further cursor.
  m_bReleased = true;
  // The scene owns the dialog it shows.
  if (m_pScene)
    delete m_pScene;
  else
    delete m_pCurrentDialog;
  m_pCurrentDialog = nullptr;
  m_pScene = nullptr;
  m_pStaticScene = nullptr;
  if (g_pSoundX) g_pSoundX->FreeAllSounds();
  if (m_pAfbtInfo) {
    // No following screen took the campaign record: it goes with this screen.
    delete m_pAfbtInfo->m_pCampaignData;
    // Cleared so that nothing run by the reset below can reach the deleted campaign.
    m_pAfbtInfo->m_pCampaignData = nullptr;
  }
  m_pAfbtInfo.reset();
  // The generals read with the army record belong to nobody else; those it lists after an update
  // are the battle's.
  if (m_pMultiArmyRecord) m_pMultiArmyRecord->Clear(false);
  m_pMultiArmyRecord.reset();
  // Deletes the generals that were read from the file. The record that may still list them has to
  // go first, emptied without deleting, or it would hold dangling pointers.
  m_apArmyRecordGenerals.clear();
  if (g_pRenderer) g_pRenderer->PopCursor();
}

// ---- multiplayer army record ----

void CDDModeAfbt::LoadMultiArmyRecord() {
  if (!m_pAfbtInfo->IsMultiplayer()) return;
  // Created before the read, so a failed read still leaves a default record that
  // UpdateMultiArmyRecord can fill and write.
  m_pMultiArmyRecord = std::make_unique<CMultiArmyRecord>();
  (void)ReadMultiArmyRecord();
}

bool CDDModeAfbt::ReadMultiArmyRecord() {
  if (!m_pAfbtInfo->IsMultiplayer() || !m_pMultiArmyRecord) return false;
  CMultiArmyRecord record;
  CFileStream fs;
  if (FILE_Open(fs, kMultiArmyRecordFile, "rb") && record.Read(fs)) {
    fs.Close();
    // Only a whole record replaces the defaults; this screen owns the generals it read, and the
    // record keeps listing them.
    for (CPerson* p : record.m_lstPersons)
      if (p) m_apArmyRecordGenerals.emplace_back(p);
    *m_pMultiArmyRecord = std::move(record);
    return true;
  }
  LogMessage(LOG_WARNING, "CDDModeAfbt::ReadMultiArmyRecord - no readable army record, defaults kept\n");
  return false;
}

bool CDDModeAfbt::WriteMultiArmyRecord() {
  if (!m_pAfbtInfo->IsMultiplayer() || !m_pMultiArmyRecord) return false;
  CFileStream fs;
  if (!FILE_Open(fs, kMultiArmyRecordFile, "wb")) return false;
  const bool ok = m_pMultiArmyRecord->Write(fs);
  fs.Close();
  return ok;
}

bool CDDModeAfbt::UpdateMultiArmyRecord() {
  if (!m_pAfbtInfo->IsMultiplayer() || !m_pMultiArmyRecord || m_bMultiArmyRecordUpdated) return false;
  // Set before the work, not after a successful write: a second call returns false even if the
  // write failed, so the win or loss is not counted twice.
  m_bMultiArmyRecordUpdated = true;
  CAfbtInfo& info = *m_pAfbtInfo;
  CMultiArmyRecord& record = *m_pMultiArmyRecord;
  // Empties the list without deleting: generals from the file stay owned by m_apArmyRecordGenerals
  // until Release.
  record.Clear(false);
  for (int k = 0; k < AFBT_DIVISIONS; ++k) {
    const CBattleResultsDiv* pDiv = info.m_playerResults.m_apDivisions[k];
    // A division without a result, or one whose commander was killed, contributes no general.
    if (!pDiv || pDiv->m_bCommanderKilled) continue;
    CPerson* p = info.m_playerPersons.FindById(info.m_anPlayerGeneralIDs[k]);
    // The id test keeps a general who is named for two divisions from being listed twice; an id
    // with no matching person is skipped.
    if (p && !record.FindById(p->m_nID)) record.AddTail(p);
  }
  // A score of -250 gives 0 gold, while 3200 is kept as it is.
  record.m_nBonusGold = std::max(0, info.m_playerResults.m_nScore);
  record.m_bBonusGoldPending = true;
  // The conditional yields the counter itself, not a copy, so exactly one of the two goes up.
  ++(info.m_bPlayerWon ? record.m_nWins : record.m_nLosses);
  const bool ok = WriteMultiArmyRecord();
  if (!ok) LogMessage(LOG_ERROR, "CDDModeAfbt::UpdateMultiArmyRecord - the army record could not be written\n");
  return ok;
}

bool CDDModeAfbt::WritePersonsFile() {
  CAfbtInfo& info = *m_pAfbtInfo;
  CPersonList all;
  auto take = [&all](const CPersonList& list) {
    for (CPerson* p : list.m_lstPersons)
      if (p) all.AddTail(p);
  };
  take(info.m_playerPersons);
  // Unlike LogAccount, this stops at the first id of -1, so an army is written only if the slots
  // before it are filled.
  for (int k = 0; k < AFBT_SIDE_ARMIES && info.m_anAllyLordIDs[k] != -1; ++k) take(info.m_aAllyPersons[k]);
  for (int k = 0; k < AFBT_SIDE_ARMIES && info.m_anEnemyLordIDs[k] != -1; ++k) take(info.m_aEnemyPersons[k]);
  CFileStream fs;
  // The tests run left to right: no file is opened for id -1, and nothing is written unless the
  // open succeeded.
  const bool ok = info.m_nResultFileID != -1 && FILE_Open(fs, info.m_nResultFileID, "wb") && all.Write(fs, false);
  // The list only borrows the persons, so it is emptied without deleting them; they remain with
  // the result record's lists.
  all.Clear(false);
  if (!ok) LogMessage(LOG_ERROR, "CDDModeAfbt::WritePersonsFile - persons file %d not written\n", info.m_nResultFileID);
  return ok;
}

CWorldInfo* CDDModeAfbt::NewBattleReturn() {
  CAfbtInfo& info = *m_pAfbtInfo;
  auto* pWorld = new CWorldInfo;
  auto* pOutcome = new CWorldBattleOutcome;
  pWorld->m_eEntryKind = WORLD_ENTRY_BATTLE_RETURN;
  pWorld->m_pBattleOutcome = pOutcome;
  pOutcome->m_bWon = info.m_bPlayerWon;
  pOutcome->m_nLordID = info.m_nPlayerLordID;
  // Added before the loop, so the Contains test also catches an ally slot that repeats the player.
  // With player lord 4, ally ids 4 and 9 add only 9.
  pOutcome->m_listOwnSideLords.AddTail(info.m_nPlayerLordID);
  pOutcome->m_mapIDsA = info.m_mapIDsA;
  pOutcome->m_mapIDsB = info.m_mapIDsB;
  pWorld->m_pCampaignData = info.m_pCampaignData;
  // Completes the move: with the pointer cleared, Release cannot delete the campaign the new entry
  // now carries.
  info.m_pCampaignData = nullptr;
  for (int k = 0; k < AFBT_SIDE_ARMIES; ++k) {
    const int32_t nAlly = info.m_anAllyLordIDs[k];
    if (nAlly != -1 && !pOutcome->m_listOwnSideLords.Contains(nAlly)) pOutcome->m_listOwnSideLords.AddTail(nAlly);
    const int32_t nEnemy = info.m_anEnemyLordIDs[k];
    if (nEnemy != -1 && !pOutcome->m_listEnemySideLords.Contains(nEnemy))
      pOutcome->m_listEnemySideLords.AddTail(nEnemy);
  }
  pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_FILE] = info.m_nResultFileID;
  pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_A] = info.m_nEngagementA;
  pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_B] = info.m_nEngagementB;
  pOutcome->m_anEngagement[OUTCOME_ENGAGEMENT_CASTLE] = info.m_nEngagementCastleID;
  pOutcome->m_nEngagementC = info.m_nEngagementC;
  return pWorld;
}

void CDDModeAfbt::DrawRewardItems(CSpecialItemList& candidates) {
  // Has to come first: the count compared with the free room must cover valid items only, or
  // blanks could force a random draw where all valid items fit.
  candidates.m_lstItems.remove_if([](const CSpecialItem* p) { return !p || p->m_nID == -1; });
  while (!candidates.m_lstItems.empty() && static_cast<int>(m_listCapturedItems.size()) < AFBT_MAX_REWARD_ITEMS) {
    const int nRoom = AFBT_MAX_REWARD_ITEMS - static_cast<int>(m_listCapturedItems.size());
    // With nothing captured yet, three candidates fit into five places and are taken in list
    // order. Seven do not fit: each draw lowers count and room together (7 against 5, 6 against
    // 4), so all five are random.
    CSpecialItem* pItem = candidates.GetCount() <= nRoom ? candidates.m_lstItems.front() : candidates.GetRandomItem();
    if (!pItem) break;
    // Removal makes each pass shorten the list, so the loop ends and no item is drawn twice. Only
    // the pointer leaves the caller's list; the item itself is not deleted.
    candidates.m_lstItems.remove(pItem);
    m_listCapturedItems.push_back(pItem);
  }
}
