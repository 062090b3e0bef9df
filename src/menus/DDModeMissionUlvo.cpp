/*
 * Runs the Ulvo mission briefing: it builds the screen, fades its dialog in, turns the text pages
 * and leaves for the next mode. Init can first read a campaign from a save slot, because
 * LastMission then decides the text, the army layer and its position. SpecificAction moves the
 * fades on, and the page text stays hidden until the panel is opaque. Clicks and closing dialogs
 * can lead to OnOK, which starts the leaving, and AnimateBackground picks the mode that follows.
 * The music started by Init is stopped in SignalModeChange or when a load slot is chosen.
 */
#include <cstdio>
#include <set>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/CampaignSave.h"
#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DDDlgSaveGame.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "menus/DDModeMission.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {

constexpr int32_t kBriefingButtonSet = 1;
constexpr int32_t kBriefingPanelSet = 51013;
constexpr int32_t kBriefingPictureSet = 51014;
constexpr int32_t kBriefingBorderSet = 51016;
constexpr int32_t kBriefingArmySet = 51017;
constexpr int32_t kBriefingMarkerSet = 51018;
// Used both as the cell count when the marker sprite is made and as the modulus in AnimateDialog,
// so it has to match the picture.
constexpr int kBriefingMarkerCells = 6;
// Boxes shown to the player are always logged.
constexpr uint32_t kBriefingMessageBoxLogLevel = 101;

struct SMissionPoint {
  int32_t nMission;
  CPoint2i pt;
};

// Returns the first matching row, so the tables need no sorting. A mission without a row gives {0,
// 0}, which a caller cannot tell from a real position at the origin.
CPoint2i BriefingLookUp(const SMissionPoint* pRows, size_t nRows, int32_t nMission) {
  for (size_t i = 0; i < nRows; ++i)
    if (pRows[i].nMission == nMission) return pRows[i].pt;
  return {0, 0};
}

void BriefingFade(CDDSprite* p, float fStep) {
  if (!p) return;
  float f = p->GetAlpha() + fStep;
  if (f > 1.0f) f = 1.0f;
  if (f < 0.0f) f = 0.0f;
  p->SetAlpha(f);
}

}  // namespace

CDDModeMissionUlvo::CDDModeMissionUlvo(CDDInterModeDataObj* pData) : CDDModeMission(pData) { m_bShown = false; }

// Gives -1 both without a campaign and for a campaign whose number is -1; GetDescriptionKey has to
// check GetCampaign as well to tell the two apart.
int32_t CDDModeMissionUlvo::LastMission() const { return GetCampaign() ? GetCampaign()->m_nMissionNumber : -1; }

std::string CDDModeMissionUlvo::GetBackgroundFileName() const {
  return FILE_AddVariantFolder("images\\mission\\mission_Bkgnd_start.BMP");
}

// A campaign at -1 gets the start text. Numbers from 1 to 30 get their own key, padded to two
// digits, so 7 becomes LOCALTEXT_Ulvo_MISSION07_DESCRIPTION. No campaign, or a number such as 0 or
// 31, falls back to mission 1.
std::string CDDModeMissionUlvo::GetDescriptionKey() const {
  const int32_t n = LastMission();
  if (GetCampaign() && n == -1) return "LOCALTEXT_Ulvo_MISSION_START_DESCRIPTION";
  char sz[64];
  std::snprintf(sz, sizeof sz, "LOCALTEXT_Ulvo_MISSION%02d_DESCRIPTION", GetCampaign() && n >= 1 && n <= 30 ? n : 1);
  return sz;
}

// Tells Init where to put the army layer. The rows cover -1 and 1 to 29; mission 30 has none and
// lands at {0, 0}.
CPoint2i CDDModeMissionUlvo::GetArmyLayerPoint(int32_t nMission) {
  static const SMissionPoint kRows[] = {
      {-1, {438, 23}},  {1, {420, 42}},   {2, {343, 2}},    {3, {577, 97}},   {7, {577, 97}},   {4, {341, 6}},
      {5, {265, 30}},   {6, {224, 10}},   {8, {314, 6}},    {9, {400, 3}},    {10, {521, 64}},  {11, {521, 61}},
      {12, {410, 58}},  {13, {271, 6}},   {14, {455, 7}},   {15, {316, 4}},   {16, {289, 6}},   {17, {226, 118}},
      {18, {188, 106}}, {19, {319, 4}},   {20, {289, 4}},   {21, {490, 124}}, {22, {490, 124}}, {23, {271, 126}},
      {24, {517, 115}}, {25, {506, 117}}, {26, {506, 117}}, {27, {323, 67}},  {28, {323, 67}},  {29, {175, 4}}};
  return BriefingLookUp(kRows, sizeof kRows / sizeof kRows[0], nMission);
}

CPoint2i CDDModeMissionUlvo::GetMissionMapPoint(int32_t nMission) {
  static const SMissionPoint kRows[] = {
      {1, {655, 382}},  {-1, {655, 382}}, {2, {663, 340}},  {3, {663, 340}},  {5, {663, 340}},  {14, {663, 340}},
      {4, {680, 370}},  {15, {680, 370}}, {6, {644, 363}},  {7, {594, 362}},  {8, {602, 392}},  {9, {288, 390}},
      {10, {288, 390}}, {11, {565, 392}}, {17, {648, 316}}, {18, {617, 331}}, {19, {626, 314}}, {20, {610, 310}},
      {23, {578, 314}}};
  return BriefingLookUp(kRows, sizeof kRows / sizeof kRows[0], nMission);
}

CPoint2i CDDModeMissionUlvo::GetMissionLabelPoint(int32_t nMission) {
  return (nMission >= 1 && nMission <= 30) || nMission == -1 ? CPoint2i(100, 55) : CPoint2i(0, 0);
}

const char* CDDModeMissionUlvo::GetMissionPictureName(int32_t /*nMission*/) { return "dummy.bmp"; }

// AnimateBackground passes the campaign's m_nMissionStep here, not the m_nMissionNumber that
// LastMission returns.
bool CDDModeMissionUlvo::IsStoryMission(int32_t nMission) {
  for (int32_t n : {3, 8, 11, 16, 25, 26})
    if (n == nMission) return true;
  return false;
}

// Reads the slot's file into a local list and moves the wanted campaign from there into
// m_MissionInfo. The old campaign is deleted only after the new one has been found, so a false
// result leaves the running campaign in place.
bool CDDModeMissionUlvo::LoadCampaignFromSlot(int32_t nFileId) {
  CFileStream fs;
  const std::string strPath = FILE_GetFileName(nFileId);
  CCampaignDataList list;
  bool bRead = false;
  if (!strPath.empty() && fs.Open(strPath.c_str(), "rb")) {
    // A known id limits the read to that campaign. With -1 the first campaign in the file is taken
    // and its id adopted; an empty list leaves the id at -1.
    if (m_MissionInfo.m_nCampaignId != -1) {
      const std::set<int32_t> ids{m_MissionInfo.m_nCampaignId};
      (void)list.Read(fs, &ids);
    } else {
      (void)list.Read(fs);
      if (!list.m_lstCampaigns.empty()) m_MissionInfo.m_nCampaignId = list.m_lstCampaigns.front()->m_nCampaignID;
    }
    // The results of Read are dropped; finding the id in the list is what counts, which also
    // catches a file that lacks the wanted campaign.
    bRead = list.FindByID(m_MissionInfo.m_nCampaignId) != nullptr;
  }
  if (!bRead) {
    // The running campaign stays: a briefing without one could not go on.
    LogMessage(LOG_ERROR, "CDDModeMissionUlvo::LoadCampaignFromSlot - no campaign in \"%s\"; the campaign is kept\n",
               strPath.c_str());
    plat::MessageBox(nullptr, "The saved game cannot be read.", "Dravolen - Error", plat::MB_OK,
                     kBriefingMessageBoxLogLevel);
    return false;
  }
  delete m_MissionInfo.m_pCampaignData;
  m_MissionInfo.m_pCampaignData = list.FindByID(m_MissionInfo.m_nCampaignId);
  // The campaign must leave the list before the list is destroyed on return, and false has to keep
  // the object alive, because m_MissionInfo already points at it.
  list.Remove(m_MissionInfo.m_nCampaignId, false);
  return true;
}

bool CDDModeMissionUlvo::AutoSave() {
  if (CAMPAIGN_AutoSave(GetCampaign())) return true;
  LogMessage(LOG_ERROR, "CDDModeMissionUlvo::AutoSave - the campaign could not be saved into slot %d\n",
             SAVEGAME_AUTO_SAVE_SLOT);
  return false;
}

// Pages are used up as they are shown: each call takes the front one off m_listPages. False means
// the queue is empty, which the click handler takes as the end of the briefing.
bool CDDModeMissionUlvo::ShowNextPage() {
  if (m_listPages.GetCount() == 0) return false;
  const CMyWideString page = m_listPages.PopFront();
  if (m_pDescription) m_pDescription->SetText(page.GetString());
  return true;
}

HRESULT CDDModeMissionUlvo::Init() {
  // This comes first because LastMission reads the campaign. A campaign already present wins over
  // the request, and a failed load is not fatal: without a campaign nLast is -1 and the start
  // layer is used.
  if (!GetCampaign() && m_MissionInfo.m_pLoadRequest) (void)LoadCampaignFromSlot(m_MissionInfo.m_pLoadRequest[1]);
  const std::string strBackground = GetBackgroundFileName();
  if (!CreateScene(strBackground)) return E_FAIL;
  if (g_pSoundX) {
    g_pSoundX->NewSound(FILE_AddVariantFolder("Sound\\mission\\music\\mission_bkgnd_track1.wav").c_str(), BRIEFING_SOUND_MUSIC);
    g_pSoundX->Play(BRIEFING_SOUND_MUSIC, plat::DSBPLAY_LOOPING, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
  }
  const int32_t nLast = LastMission();
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok.bmp").c_str(), kBriefingButtonSet, 1, 3, nullptr,
                              true);
  m_pStaticScene->NewSprite3(strBackground.c_str(), MISSION_SLIDING_BACKGROUND, MISSION_SLIDING_BACKGROUND, 1, 1, 0,
                             m_bShown ? -1000 : 0, 1, false);
  struct Button {
    int32_t nID, x, y, nCaption;
    const char* pszKey;
  };
  const Button buttons[] = {{BRIEFING_OK, 732, 715, 0, "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK"},
                            {BRIEFING_SAVE, 914, 60, 3, "LOCALTEXT_Ulvo_BUTTON_LABEL_SAVE"},
                            {BRIEFING_LOAD, 914, 35, 4, "LOCALTEXT_Ulvo_BUTTON_LABEL_LOAD"},
                            {BRIEFING_TOGGLE_MAP, 914, 10, 2, "LOCALTEXT_Ulvo_BUTTON_LABEL_TOGGLE_MAP"}};
  for (const Button& b : buttons) {
    CDDRolloverCmdBtn* p =
        m_pStaticScene->NewRolloverCmb2(kBriefingButtonSet, b.nID, b.x, b.y, 8, false, CPoint2i(0, 0));
    if (!p) continue;
    DLG_SetButtonLabel(p, b.pszKey, b.nCaption, CPoint2i(0, 3));
    if (b.nID == BRIEFING_OK) {
      m_pOkButton = p;
      p->SetVisible(false);
    }
    if (b.nID == BRIEFING_SAVE && nLast == -1) p->SetVisible(false);
  }
  // Panel and picture start fully transparent, and AnimateDialog raises both by equal steps. The
  // panel has depth 6, the picture 7, the text 8 and the page marker 9.
  if (CDDSprite* pPanel = m_pStaticScene->NewSprite3(
          FILE_AddVariantFolder("images\\mission\\mission_dialog_bkgnd.bmp").c_str(), kBriefingPanelSet, BRIEFING_DIALOG_PANEL,
          1, 1, 0, 568, 6, true)) {
    pPanel->SetTranslucent(true, true);
    pPanel->SetAlpha(0.0f);
    const std::string strPicture = std::string(FILE_AddVariantFolder("images\\mission\\")) + GetMissionPictureName(nLast);
    if (CDDSprite* pPicture = m_pStaticScene->NewChildSprite3(pPanel, strPicture.c_str(), kBriefingPictureSet,
                                                              BRIEFING_MISSION_PICTURE, 1, 1, 821, -70, 7, true)) {
      pPicture->SetTranslucent(true, true);
      pPicture->SetAlpha(0.0f);
    }
  }
  if (CDDSprite* pMarker = m_pStaticScene->NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_dialog_jump.bmp").c_str(),
                                                      kBriefingMarkerSet, BRIEFING_PAGE_MARKER, 1, kBriefingMarkerCells,
                                                      775, 721, 9, true))
    pMarker->SetVisible(false);
  const std::string strKey = GetDescriptionKey();
  const CTextBlock* pTemplate = DLG_GetTextBlockByTag(strKey.c_str());
  m_pDescription = pTemplate ? m_pStaticScene->NewTextBlockLike(BRIEFING_DESCRIPTION, pTemplate, CPoint2i(0, 0))
                             : m_pStaticScene->NewTextBlock(BRIEFING_DESCRIPTION, 0, u"", CPoint2i(0, 0));
  if (m_pDescription) {
    CGameFont* pFont = FindOrLoadFont(g_FontManager, m_pDescription->m_nFontID);
    const char16_t* pszText = pTemplate && pTemplate->GetText() ? pTemplate->GetText() : u"";
    // The split uses the same 650 by 120 box that the block is given below; change both together,
    // or the pages no longer fit the block.
    if (pFont) GAME_SplitTextIntoPages(pszText, pFont, 650, 120, m_listPages);
    m_pDescription->m_nWidth = 650;
    m_pDescription->m_nHeight = 120;
    (void)ShowNextPage();
    // The first page is already in the block but stays hidden until the panel has faded in; until
    // then clicks turn no pages either.
    m_pDescription->m_dwFlags |= RF_HIDDEN;
    m_pDescription->m_nZ = 8;
    m_pDescription->m_nX = 118;
    m_pDescription->m_nY = 628;
  }
  bool bLoaded = false;
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\mission\\Mission_border_map_Layer.BMP").c_str(),
                              kBriefingBorderSet, 1, 1, nullptr, true, &bLoaded);
  if (bLoaded)
    if (CDDSprite* p = m_pStaticScene->NewSprite1(kBriefingBorderSet, BRIEFING_BORDER_MAP, 0, 0, 5)) {
      p->SetTranslucent(true, true);
      p->SetAlpha(0.0f);
    }
  char szLayer[96];
  // The number is padded to two digits, so mission 7 asks for Mission_army_movement_layer_07.BMP.
  if (nLast == -1)
    std::snprintf(szLayer, sizeof szLayer, "images\\mission\\Mission_army_movement_layer_start.BMP");
  else
    std::snprintf(szLayer, sizeof szLayer, "images\\mission\\Mission_army_movement_layer_%02d.BMP", nLast);
  // Reset because the border map used the same flag; a leftover true could make a missing army
  // layer pass for a loaded one.
  bLoaded = false;
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder(szLayer).c_str(), kBriefingArmySet, 1, 1, nullptr, true, &bLoaded);
  if (bLoaded) {
    const CPoint2i pt = GetArmyLayerPoint(nLast);
    m_pStaticScene->NewSprite1(kBriefingArmySet, BRIEFING_ARMY_LAYER, pt.m_nX, pt.m_nY, 6);
  } else {
    m_pStaticScene->DeleteImageSet(kBriefingArmySet, true);
  }
  (void)AutoSave();
  m_dwAnimStart = plat::GetTime();
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

// Makes one step per call, so the speed follows how often SpecificAction runs. From 0 to 1 the
// panel needs about 40 steps of 0.025 and the border map 23 of 0.045, the last one clamped by
// BriefingFade.
void CDDModeMissionUlvo::AnimateDialog() {
  if (!m_pScene) return;
  CDDSprite* pPanel = m_pScene->GetSprite(BRIEFING_DIALOG_PANEL);
  if (pPanel) {
    BriefingFade(pPanel, m_bDialogFadingIn ? 0.025f : -0.025f);
    BriefingFade(m_pScene->GetSprite(BRIEFING_MISSION_PICTURE), m_bDialogFadingIn ? 0.025f : -0.025f);
    // With RF_HIDDEN gone the click handler starts to turn pages. Repeating this on later calls
    // changes nothing.
    if (m_bDialogFadingIn && pPanel->GetAlpha() >= 1.0f) {
      if (m_pDescription) m_pDescription->m_dwFlags &= ~RF_HIDDEN;
      if (CDDSprite* p = m_pScene->GetSprite(BRIEFING_PAGE_MARKER)) p->SetVisible(true);
    }
  }
  BriefingFade(m_pScene->GetSprite(BRIEFING_BORDER_MAP), m_bMapShown ? 0.045f : -0.045f);
  // Steps through cells 0 to 5 and wraps, since (5 + 1) % 6 is 0; a hidden marker stands still.
  if (CDDSprite* pMarker = m_pScene->GetSprite(BRIEFING_PAGE_MARKER); pMarker && pMarker->IsVisible())
    pMarker->SetColumn((pMarker->GetColumn() + 1) % kBriefingMarkerCells);
}

HRESULT CDDModeMissionUlvo::SpecificAction() {
  AnimateDialog();
  return CDDModeMission::SpecificAction();
}

// Waits until an action is pending, then chooses by the campaign's step: step 8 goes to
// MODE_EVENT, step 9 to MODE_DEBRIEF. Without a campaign it is MODE_DEBRIEF.
void CDDModeMissionUlvo::AnimateBackground() {
  if (!m_pScene || !m_pScene->GetSprite(MISSION_SLIDING_BACKGROUND) || m_nPendingAction == MISSION_ACTION_NONE) return;
  const CCampaignData* c = GetCampaign();
  DispatchPending(c && IsStoryMission(c->m_nMissionStep) ? MODE_EVENT : MODE_DEBRIEF);
}

// Shared exit for the OK button, a click after the last page and a closed continued text dialog.
// Clearing the flag reverses the fade, so the panel fades out during the leaving.
void CDDModeMissionUlvo::OnOK() {
  StartLeaving(MISSION_ACTION_STORY);
  m_bDialogFadingIn = false;
}

LRESULT CDDModeMissionUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                  LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeMission::HandleMessage\n");
  const CPoint2i pt = DLG_MousePoint(lParam);
  // Button down only changes the look of the OK button; the action waits for button up and depends
  // on what is under the cursor then.
  if (m_pScene && nMessage == plat::WM_LBUTTONDOWN && m_pOkButton) {
    m_pOkButton->SetPressed(m_pOkButton->HitTest(pt, true, false, false));
  } else if (m_pScene && nMessage == plat::WM_LBUTTONUP) {
    CDDSprite* pTop = m_pScene->GetSpriteAtPoint(pt, true, nullptr, false, false);
    bool bTurnPage = m_pDescription && !(m_pDescription->m_dwFlags & RF_HIDDEN) &&
                     (!pTop || !(pTop->m_dwFlags & RF_CMDBTN));
    const int32_t nTop = pTop ? pTop->m_nID : -1;
    if (nTop == BRIEFING_OK) {
      if (m_pOkButton) m_pOkButton->SetPressed(false);
      OnOK();
    } else if (nTop == BRIEFING_TOGGLE_MAP) {
      m_bMapShown = !m_bMapShown;
      bTurnPage = false;
    } else if (nTop == BRIEFING_SAVE && pTop->IsVisible()) {
      NewDialog(new CDDDlgSaveGameUlvo(GetCampaign(), true));
    } else if (nTop == BRIEFING_LOAD) {
      auto* pLoad = new CDDDlgLoadGameUlvo(true);
      pLoad->m_nPurpose = m_MissionInfo.m_nGameKind;
      NewDialog(pLoad);
    }
    // The pending check comes before ShowNextPage, so a click during the leaving neither uses up a
    // page nor calls OnOK again. With three pages Init shows the first, two clicks show the others
    // and the third click leaves.
    if (bTurnPage && m_nPendingAction == MISSION_ACTION_NONE && !ShowNextPage()) OnOK();
  }
  return CDDModeMission::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

int CDDModeMissionUlvo::HandleDialogClosing(CDDDialog* pDialog) {
  if (auto* pLoad = dynamic_cast<CDDDlgLoadGame*>(pDialog);
      pLoad && pDialog->m_nType == DIALOG_TYPE_LOAD_GAME && pLoad->m_bSlotChosen) {
    if (g_pSoundX) g_pSoundX->StopSound(BRIEFING_SOUND_MUSIC, true);
    if (m_MissionInfo.m_nGameKind == 3 && m_bModeChangeAllowed) {
      if (CMissionInfo* pInfo = pLoad->GetMissionInfo()) {
        if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
        m_pInterModeData->SetData(pInfo);
        delete m_MissionInfo.m_pCampaignData;
        m_MissionInfo.m_pCampaignData = nullptr;
        // The qualified call goes past this class's own SignalModeChange and that of
        // CDDModeMission; the music has already been stopped above.
        CDDMode::SignalModeChange(MODE_MISSION);  // the payload is the dialog's
      }
    }
  } else if (pDialog && pDialog->m_nType == DIALOG_TYPE_CONTINUED_TEXT) {
    OnOK();
  }
  return CDDMode::HandleDialogClosing(pDialog);
}

// If mode changes are not allowed, this returns before touching the sound, so the music plays on
// with the briefing.
CDDInterModeData* CDDModeMissionUlvo::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  if (g_pSoundX) g_pSoundX->StopSound(BRIEFING_SOUND_MUSIC, true);
  return CDDModeMission::SignalModeChange(nNextMode);
}
