/*
 * Runs the debriefing between two missions and prepares the battle that follows. Init moves the
 * campaign on to its next mission, builds the scene from that mission number and queues the
 * conversation in m_Dialogs. SpecificAction drives everything afterwards: Animate plays the fades,
 * the map and the arrows and then raises m_bNextDialogAllowed, which lets one queued dialog open.
 * Each continued-text dialog raises the flag again as it closes, and the last one, like Esc, calls
 * StartBattle. HandleEngagementData settles the finished mission in the campaign, raises both
 * armies and hands a CTctcInfo record on through m_pInterModeData.
 */
#include <cstdio>
#include <memory>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaign/tables/MissionTables.h"
#include "deployment/BattleSides.h"
#include "dialogs/DDDlgWithContinuedText.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/Log.h"
#include "menus/DDModeDebrief.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {

constexpr int32_t kOKButtonSet = 10;
// The conversation's dialogs: where they stand, their text and the page-turn marker.
const CPoint2i kDialogAt{0, 568};
const CRect2i kDialogText(225, 641, 800, 739);
const CPoint2i kDialogMarkerAt{793, 154};

// nID serves both as image set and as sprite number, so each picture made here has a set of its
// own, cut into one row of nCols columns. The result can be null; the callers test it.
CDDSprite* NewFadingSprite(CDDStaticScene& scene, const std::string& strPath, int32_t nID, int32_t nCols,
                           CPoint2i pt, int32_t z, bool bColorKey) {
  CDDSprite* p = scene.NewSprite3(strPath.c_str(), nID, nID, 1, nCols, pt.m_nX, pt.m_nY, z, bColorKey);
  return p;
}

// Steps the sprite one column on; true once it shows its last column.
bool StepToLastColumn(CDDSprite* p) {
  // A missing sprite counts as finished, so a picture that could not be made does not hold back
  // the conversation.
  if (!p) return true;
  p->SetVisible(true);
  // With five columns nLast is 4: a sprite at column 0 moves to 1, 2, 3 and 4, and the fourth call
  // returns true. Without an image set nLast is 0 and the first call already ends the steps.
  const int32_t nLast = p->m_pImageSet ? p->m_pImageSet->m_nCols - 1 : 0;
  if (p->GetColumn() < nLast) p->SetColumn(p->GetColumn() + 1);
  return p->GetColumn() >= nLast;
}

}  // namespace

CDDModeDebriefUlvo::CDDModeDebriefUlvo(CDDInterModeDataObj* pData) : CDDModeDebrief(pData) {}

CDDModeDebriefUlvo::~CDDModeDebriefUlvo() = default;

// Builds the screen in a fixed order: the mission step, the scene with its pictures, then the
// conversation. It fails only when neither background can be loaded; a missing sprite or sound
// device is tolerated.
HRESULT CDDModeDebriefUlvo::Init() {
  CCampaignData* c = GetCampaign();
  // A mission number of -1 means no mission came before, as when the menu starts a scenario and
  // writes m_nMissionStep itself. That step has to survive, so it is worked out anew only after a
  // real mission, from its result and the branch stored by the event screen.
  if (c && c->m_nMissionNumber != -1)
    c->m_nMissionStep = MISSION_GetNextMission(c->m_nMissionNumber, c->m_bMissionWon != 0, c->m_nMissionBranch, -1);
  const int32_t m = Mission();
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  const std::string strSharp = GetBackgroundFileName(m);
  // The blurred picture is the background that remains after the opening fade. If it cannot be
  // loaded, the sharp one takes its place and the fade merely shows no change.
  if (!m_pStaticScene->NewBackground(GetBlurredBackgroundName(m).c_str()) &&
      !m_pStaticScene->NewBackground(strSharp.c_str()))
    return E_FAIL;
  if (g_pSoundX) {
    g_pSoundX->NewSound(FILE_AddVariantFolder("Sound\\cmn\\music\\debrief_tctc_bkgnd_track1.wav").c_str(),
                        DEBRIEF_SOUND_MUSIC);
    g_pSoundX->Play(DEBRIEF_SOUND_MUSIC, plat::DSBPLAY_LOOPING, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
  }
  CDDStaticScene& scene = *m_pStaticScene;
  // The sharp picture lies opaque over the background, at z 1 and below everything else made here;
  // Animate lowers its alpha until the blurred one shows.
  if (CDDSprite* p = NewFadingSprite(scene, strSharp, DEBRIEF_SHARP_PICTURE, 1, {0, 0}, 1, false)) {
    p->SetTranslucent(true, true);
    p->SetAlpha(1.0f);
  }
  struct SHidden {
    std::string strPath;
    int32_t nID;
    CPoint2i pt;
    int32_t z;
    bool bColorKey;
  };
  // Each of these is a strip of five columns. They stay hidden until StepToLastColumn shows them,
  // the map first and then both arrows together.
  const SHidden hidden[] = {
      {GetMissionMapName(m), DEBRIEF_MISSION_MAP, {202, 189}, 2, false},
      {FILE_AddVariantFolder("Images\\Debrief\\debrief_arrow_green.bmp"), DEBRIEF_GREEN_ARROW, {182, 338}, 3, true},
      {FILE_AddVariantFolder("Images\\Debrief\\debrief_arrow_red.bmp"), DEBRIEF_RED_ARROW, {510, 169}, 3, true},
  };
  for (const SHidden& h : hidden)
    if (CDDSprite* p = NewFadingSprite(scene, h.strPath, h.nID, 5, h.pt, h.z, h.bColorKey)) p->SetVisible(false);
  const std::string strOK = FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok.bmp");
  m_pOKButton = scene.NewRolloverCmb3(strOK.c_str(), kOKButtonSet, DEBRIEF_OK_BUTTON, 732, 715, 5, true, false,
                                      CPoint2i(2, 2));
  if (m_pOKButton) {
    const EGameVariant v = GAME_GetVariant();
    // Three variants use the standard label; every other one gets the Ulvo text.
    const bool bStd = v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
    DLG_SetButtonLabel(m_pOKButton, bStd ? "LOCALTEXT_STD_BUTTON_LABEL_CONFIRM_OK" : "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK",
                       DEBRIEF_OK_BUTTON, CPoint2i(0, 3));
    // While the button is hidden a click on it does nothing, because the button-up handling asks
    // for IsVisible.
    m_pOKButton->SetVisible(false);
  }
  auto fadedIn = [&](const std::string& strImage, int32_t nID, CPoint2i pt, int32_t z) -> CDDSprite* {
    // An empty name means the mission has no such picture. It must be caught before the folder is
    // put in front, since the path would no longer be empty afterwards.
    if (strImage.empty()) return nullptr;
    const std::string strPath = FILE_AddVariantFolder(("images\\debrief\\" + strImage).c_str());
    CDDSprite* p = NewFadingSprite(scene, strPath, nID, 1, pt, z, true);
    if (p) {
      p->SetTranslucent(true, true);
      // These start fully transparent; Animate raises the symbol and both names together.
      p->SetAlpha(0.0f);
    }
    return p;
  };
  // Made before the symbol, whose position depends on the width of this picture.
  const CDDSprite* pName = fadedIn(GetMissionNameImage(m), DEBRIEF_MISSION_NAME, {0, 25}, 3);
  fadedIn(GetMissionNameImageEnglish(m), DEBRIEF_MISSION_NAME_ENGLISH, {0, 178}, 3);
  if (CDDSprite* pSymbol = fadedIn("debrief_bkgnd_symbol.bmp", DEBRIEF_NAME_SYMBOL, {0, 5}, 2)) {
    // The width of one cell is preferred to the sprite's own. With a name 400 wide and a symbol
    // 200 wide, x becomes 200 - 100 = 100.
    const int32_t nSymbolWidth = pSymbol->m_pImageSet ? pSymbol->m_pImageSet->m_nCellWidth : pSymbol->m_nWidth;
    // Centred behind the name; a mission without a name picture keeps the seal whole at the
    // name's left edge rather than half past the screen's.
    pSymbol->SetPosition(pName ? pName->m_nWidth / 2 - nSymbolWidth / 2 : 0, 5, false);
  }
  // This only fills the queue; SpecificAction opens the dialogs one at a time.
  ShowConversation(m);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

// Queues the mission's conversation complete or not at all. A dead speaker, a speaker the campaign
// does not know or an empty list throws away what was queued and leaves the mission's single
// default dialog, so m_Dialogs holds at least one entry on return.
void CDDModeDebriefUlvo::ShowConversation(int32_t nMission) {
  const std::string strBackground = FILE_AddVariantFolder("images\\debrief\\debriefing_dialog_bkgnd.bmp");
  const std::string strMarker = FILE_AddVariantFolder("images\\cmn\\cmn_dialog_jump.bmp");
  const std::string strGeneric = FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0Medium.BMP");
  auto dialog = [&](const char* pszKey, const std::string& strPortrait, CPoint2i ptPortrait) {
    m_Dialogs.push_back(std::make_unique<CDDDlgWithContinuedText>(
        kDialogAt, strBackground.c_str(), pszKey, kDialogText, strMarker.c_str(), kDialogMarkerAt, 1, 6,
        strPortrait.c_str(), ptPortrait, 1, 1));
  };
  std::vector<SDebriefLine> lines;
  GetConversation(nMission, lines);
  CCampaignData* c = GetCampaign();
  m_Dialogs.clear();
  m_bConversationFailed = false;
  bool bDeadSpeaker = false;
  for (const SDebriefLine& line : lines) {
    std::string strPortrait;
    // The generic speaker has a fixed portrait and needs no person; a line without a speaker keeps
    // an empty portrait path. Neither can make the conversation fail.
    if (line.nSpeakerID == DEBRIEF_SPEAKER_GENERIC) {
      strPortrait = strGeneric;
    } else if (line.nSpeakerID != DEBRIEF_SPEAKER_NONE) {
      CPerson* p = c ? c->m_personList.FindById(line.nSpeakerID) : nullptr;
      // One dead speaker settles the matter, so the loop stops. An unknown speaker only sets the
      // flag and the loop goes on, but both end in the default dialog.
      if (p && !p->m_bAlive) {
        bDeadSpeaker = true;
        break;
      }
      if (!p) {
        m_bConversationFailed = true;
        continue;
      }
      const std::string strFile = p->GetPortraitFileName() ? p->GetPortraitFileName() : "";
      // Swaps the four-character extension for the medium portrait: "Abc.bmp" becomes
      // "AbcMedium.bmp". The length test keeps size() - 4 from wrapping round on a shorter name,
      // which leaves the portrait empty.
      if (strFile.size() >= 4) strPortrait = strFile.substr(0, strFile.size() - 4) + "Medium.bmp";
    }
    dialog(line.strKey.c_str(), strPortrait, line.ptPortrait);
  }
  if (bDeadSpeaker || m_bConversationFailed || m_Dialogs.empty()) {
    m_Dialogs.clear();
    dialog(GetDefaultConversationKey(nMission), std::string(), CPoint2i());
  }
}

// Animate runs first, so a flag it raises opens the first dialog in the same tick.
HRESULT CDDModeDebriefUlvo::SpecificAction() {
  Animate();
  if (m_bNextDialogAllowed && !m_Dialogs.empty()) {
    // The pointer is released before the entry is popped; popping first would delete the dialog
    // that is about to open.
    CDDDialog* pNext = m_Dialogs.front().release();
    m_Dialogs.pop_front();
    // Cleared before the dialog opens, so the rest of the queue waits until HandleDialogClosing
    // sets it again.
    m_bNextDialogAllowed = false;
    NewDialog(pNext);
  }
  return CDDMode::SpecificAction();
}

// Plays the opening in stages, each returning until it is done: the sharp picture fades out, a
// pause follows, the symbol and names fade in, the map steps through its columns, then the arrows
// do. The stage is read from the sprites' alpha and column, not from a counter.
void CDDModeDebriefUlvo::Animate() {
  if (!m_pScene) return;
  CDDSprite* pSharp = m_pScene->GetSprite(DEBRIEF_SHARP_PICTURE);
  // Once alpha has reached 0 this test fails and later ticks go on to the next stage. From 1.0 in
  // steps of 0.05 that takes about twenty ticks.
  if (pSharp && pSharp->GetAlpha() > 0.0f && pSharp->GetAlpha() <= 1.0f) {
    const float fNext = pSharp->GetAlpha() - 0.05f;
    pSharp->SetAlpha(fNext > 0.0f ? fNext : 0.0f);
    if (fNext <= 0.0f) m_dwFadeDoneTime = plat::GetTime();
    return;
  }
  // Without a sharp picture there is no fade to record its end, so the pause starts on the first
  // tick instead.
  if (!pSharp && m_dwFadeDoneTime == UINT32_MAX) m_dwFadeDoneTime = plat::GetTime();
  // UINT32_MAX stands for a fade that has not ended yet; after that the names wait until the clock
  // has moved on by 1000.
  if (m_dwFadeDoneTime == UINT32_MAX || plat::GetTime() - m_dwFadeDoneTime < 1000) return;
  CDDSprite* pSymbol = m_pScene->GetSprite(DEBRIEF_NAME_SYMBOL);
  // The symbol's alpha leads and is copied to both names, so the three stay in step. At 0.025 a
  // tick the fade takes about forty ticks.
  if (pSymbol && pSymbol->GetAlpha() < 1.0f) {
    const float fNext = pSymbol->GetAlpha() + 0.025f < 1.0f ? pSymbol->GetAlpha() + 0.025f : 1.0f;
    for (int32_t id : {DEBRIEF_NAME_SYMBOL, DEBRIEF_MISSION_NAME, DEBRIEF_MISSION_NAME_ENGLISH})
      if (CDDSprite* p = m_pScene->GetSprite(id)) p->SetAlpha(fNext);
    return;
  }
  // Without this stop the flag below would be raised on every tick and the queued dialogs would
  // open on top of one another.
  if (m_bArrowsDone) return;
  if (!StepToLastColumn(m_pScene->GetSprite(DEBRIEF_MISSION_MAP))) return;
  // Both calls are made before the results are combined. Joined directly with &&, the red arrow
  // would not start until the green one had finished.
  const bool bGreen = StepToLastColumn(m_pScene->GetSprite(DEBRIEF_GREEN_ARROW));
  const bool bRed = StepToLastColumn(m_pScene->GetSprite(DEBRIEF_RED_ARROW));
  if (bGreen && bRed) {
    // Once: later dialogs follow the closing of the one before.
    m_bArrowsDone = true;
    m_bNextDialogAllowed = true;
  }
}

// A dialog leaves the queue when it opens, so an empty queue here means the one closing was the
// last. Dialogs of other types neither advance the conversation nor start the battle.
int CDDModeDebriefUlvo::HandleDialogClosing(CDDDialog* pDialog) {
  if (pDialog && pDialog->m_nType == DIALOG_TYPE_CONTINUED_TEXT) {
    m_bNextDialogAllowed = true;
    if (m_Dialogs.empty()) StartBattle();
  }
  return 0;
}

LRESULT CDDModeDebriefUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                  LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeDebriefMenuUlvo::HandleMessage\n");
  const CPoint2i pt = DLG_MousePoint(lParam);
  switch (nMessage) {
    case plat::WM_KEYDOWN:
      if (wParam == 27) StartBattle();
      break;
    case plat::WM_MOUSEMOVE:
      if (m_pOKButton) {
        // Column 2 is the pressed look. Moving over the button while it is held down must not
        // replace it with the rollover look, because the release below tests for it.
        const bool bOver = m_pOKButton->HitTest(pt, false, false, false);
        if (!bOver)
          m_pOKButton->SetRollover(false);
        else if (m_pOKButton->GetColumn() != 2)
          m_pOKButton->SetRollover(true);
      }
      break;
    case plat::WM_LBUTTONDOWN:
      // A press elsewhere sets the button to not pressed, so dragging onto it and letting go does
      // not count as a click.
      if (m_pOKButton) m_pOKButton->SetPressed(m_pOKButton->HitTest(pt, false, false, false));
      break;
    case plat::WM_LBUTTONUP:
      if (m_pOKButton) {
        // Worked out before SetPressed(false), which would take away the column this tests.
        const bool bGo = m_pOKButton->IsVisible() && m_pOKButton->GetColumn() == 2 &&
                         m_pOKButton->HitTest(pt, false, false, false);
        m_pOKButton->SetPressed(false);
        if (bGo) StartBattle();
      }
      break;
    default:
      break;
  }
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}

bool CDDModeDebriefUlvo::HandleModeEscape() {
  // Esc starts the battle (the key's own handling) instead of opening the pause menu.
  return true;
}

// A refused change returns before the sound is touched. Here the music is stopped only on the way
// to the menu; on other changes this method leaves it playing.
CDDInterModeData* CDDModeDebriefUlvo::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  if (nNextMode == MODE_MENU && g_pSoundX) g_pSoundX->StopSound(DEBRIEF_SOUND_MUSIC, true);
  return CDDModeDebrief::SignalModeChange(nNextMode);
}

// Raises one side's army at the capital of its nation. It returns null when the campaign, the
// nation or its capital is missing, and HandleEngagementData turns that into a reason.
CWorldArmy* CDDModeDebriefUlvo::RaiseArmy(int32_t nNationID, int32_t nMission, int32_t nCode, int32_t nPersons,
                                          bool bPlayer) {
  CCampaignData* c = GetCampaign();
  CNation* pNation = c ? c->m_nationList.GetNationByID(nNationID) : nullptr;
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  if (!pCapital) return nullptr;
  // A lord set for this mission and nation commands; -1 means there is none, and the nation's
  // ruler takes his place.
  int32_t nCommander = CCampaignData::GetMissionLordID(nMission, nNationID);
  if (nCommander == -1) nCommander = pNation->GetRulerID(false);
  // Mission 6 brings a guest when it is fought at castle 8.
  CIntList extra;
  if (nMission == 6 && pCapital->m_nID == 8) extra.AddTail(10283);
  return pCapital->ComputeArmyComposition(0, nCode, 4, nPersons, false, 0, true, nCommander, 0, bPlayer, bPlayer,
                                          extra.IsEmpty() ? nullptr : &extra);
}

// Returns true once the battle record has been handed on. On false strReason says what was missing
// and m_pInterModeData has not been given a new record.
bool CDDModeDebriefUlvo::HandleEngagementData(std::string& strReason) {
  CCampaignData* c = GetCampaign();
  if (!c) {
    strReason = "the debriefing has no campaign";
    return false;
  }
  const int32_t m = Mission();
  // The old armies are disbanded and the last mission's grants and outcome applied before
  // RaiseArmy runs, so the new armies are put together from the campaign as that mission left it.
  c->m_worldArmyList.DisbandAll();
  SetMissionDate(m);
  TrainPersonsForMission(m);
  c->ApplyMissionEndGrants(m, c->m_bMissionWon != 0);
  c->ApplyBattleOutcome(m, c->m_bMissionWon, m_DebriefInfo.m_listRecruitIDs, m_DebriefInfo.m_listOutcomeIDs);
  // Held by a unique_ptr so the early returns below free it; release() gives it up only when the
  // record is complete.
  auto pInfo = std::make_unique<CTctcInfo>();
  pInfo->m_strTerrainDataName.AssignText(GetTerrainDataName(m));
  bool bCastleField = false;
  // Reads into the record whose terrain name was just set. The entry it returns is kept for
  // SetDirections, and bCastleField helps to choose the enemy's code.
  const int nEntry = CBattleSides::ReadBattlefieldValues(*pInfo, &bCastleField);
  c->m_nPlayerNationID = DEBRIEF_PLAYER_NATION;
  CWorldArmy* pMine = RaiseArmy(DEBRIEF_PLAYER_NATION, m, 5, 24, true);
  if (!pMine) {
    strReason = "the player's capital raised no army";
    return false;
  }
  CBattleSides sides;
  // The enemy is whichever side the player does not hold. If side A belongs to another nation,
  // that nation is the enemy, its army is added first and m_nPlayerSide becomes 1.
  const bool bPlayerIsA = GetSideNationID(m, true) == DEBRIEF_PLAYER_NATION;
  const int32_t nEnemy = bPlayerIsA ? GetSideNationID(m, false) : GetSideNationID(m, true);
  // Mission 26 has a code of its own, but a castle field with the player on side A overrides
  // either value with 9349.
  int32_t nCode = m == 26 ? 9285 : 9221;
  if (bPlayerIsA && bCastleField) nCode = 9349;
  // The enemy brings 24 persons like the player, except in mission 6, where he brings 12.
  CWorldArmy* pTheirs = RaiseArmy(nEnemy, m, nCode, m == 6 ? 12 : 24, false);
  if (!pTheirs) {
    strReason = "the enemy's capital raised no army";
    return false;
  }
  sides.Add(true, bPlayerIsA ? pMine : pTheirs);
  sides.Add(false, bPlayerIsA ? pTheirs : pMine);
  sides.m_nPlayerSide = bPlayerIsA ? 0 : 1;
  pInfo->m_nBattleKind = TCTC_KIND_MISSION;
  pInfo->m_nPersonsFileID = -1;
  pInfo->m_bCastleBattle = IsCastleMission(m) ? 1 : 0;
  pInfo->m_nEngagementValue = -1;
  pInfo->m_nCastleID = -1;
  pInfo->m_listRecruitIDs = m_DebriefInfo.m_listRecruitIDs;
  pInfo->m_listOutcomeIDs = m_DebriefInfo.m_listOutcomeIDs;
  // Emptied first so that items from an earlier call cannot stay in the list.
  m_listSpecialItemIDs.RemoveAll();
  CollectSpecialItems(m, c->m_nMissionNumber);
  if (!m_listSpecialItemIDs.IsEmpty()) {
    pInfo->m_listSpecialItemIDs = m_listSpecialItemIDs;
    // The label goes along only when there are items. snprintf cuts one that is too long and still
    // ends it with a zero.
    std::snprintf(pInfo->m_szSpecialItemLabel, sizeof pInfo->m_szSpecialItemLabel, "%s", m_szSpecialItemLabel);
  }
  CBattleSides::SetDirections(*pInfo, nEntry);
  sides.FillRecord(*pInfo, *c, m);
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo.release());
  m_DebriefInfo.m_pCampaignData = nullptr;  // the record carries it on
  LogMessage(LOG_ERROR, "%s", BATTLE_SIDES_HANDED_OVER);
  return true;
}
