/*
 * Runs the Ulvo story event that follows certain missions. The last mission's number picks a row
 * of kEventRows, which gives the event number used in the text keys and the four possible
 * speakers. Init builds all sprites hidden or transparent, and Animate, called on each tick,
 * brings in the text panel first and then each speaker after his delay. A click on an answer
 * stores it and sets m_bClosing; the portraits then fade out and the screen changes to the
 * debriefing.
 */
#include <cstdio>

#include "campaign/CampaignData.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/Log.h"
#include "menus/DDModeEvent.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {

// One event: the mission it follows, the number that goes into its text keys and the person for
// each slot. Slots 0 and 1 stand on the left of the screen, 2 and 3 on the right.
struct SEventRow {
  int32_t nMission;
  const char* pszNumber;
  int32_t anSpeakers[EVENT_SPEAKER_SLOTS];
  int nServingSlot;  // the slot whose person speaks only while he serves the player; -1 none
};

// Rows are found by mission, so their order does not matter. Event numbers do not follow the
// missions: 25 has event 06 and 26 has 05.
const SEventRow kEventRows[] = {
    {3, "01", {10060, 10173, 10153, 10211}, -1},  {8, "02", {10159, 10173, 10153, 10211}, -1},
    {11, "03", {10159, 10173, 10060, 10283}, -1}, {16, "04", {10128, 10310, 10159, 10283}, 3},
    {25, "06", {10310, 10159, 10283, 10128}, 2},  {26, "05", {10128, 10159, 10060, 10310}, -1},
};

// Null marks a mission without an event; IsEventMission, the text keys and ChooseSpeakers all go
// by it.
const SEventRow* EventRowOf(int32_t nMission) {
  for (const SEventRow& r : kEventRows)
    if (r.nMission == nMission) return &r;
  return nullptr;
}

// The delays of the speakers in the order they are found.
const uint32_t kEventSpeakerDelays[EVENT_SPEAKER_SLOTS] = {1500, 5000, 0, 3500};

const CPoint2i kEventPortraitAt[EVENT_SPEAKER_SLOTS] = {{-61, 209}, {-61, 441}, {797, 97}, {797, 348}};
const int32_t kEventPortraitZ[EVENT_SPEAKER_SLOTS] = {2, 3, 2, 3};
const CPoint2i kEventBalloonAt[EVENT_SPEAKER_SLOTS] = {{135, 382}, {135, 622}, {231, 262}, {231, 502}};
const int32_t kEventBalloonZ[EVENT_SPEAKER_SLOTS] = {3, 4, 3, 4};
// Image set numbers are separate from sprite numbers: set 9 is the right-hand balloon picture,
// while sprite 9 is the balloon of slot 0.
constexpr int32_t kEventLeftBalloonSet = 10;
constexpr int32_t kEventRightBalloonSet = 9;

}  // namespace

CDDModeEventUlvo::CDDModeEventUlvo(CDDInterModeDataObj* pData) : CDDModeEvent(pData) {}

const char* CDDModeEventUlvo::EventNumber(int32_t nMission) {
  const SEventRow* r = EventRowOf(nMission);
  return r ? r->pszNumber : nullptr;
}

std::string CDDModeEventUlvo::GetBackgroundFileName(int32_t nMission) const {
  // The two paths differ only in the capital I, so a file system that ignores case finds the same
  // picture for both.
  const bool bEarly = nMission == -1 || nMission == 1 || nMission == 2 || nMission == 3;
  return FILE_AddVariantFolder(bEarly ? "Images\\event\\event_Bkgnd01.bmp" : "images\\event\\event_Bkgnd01.bmp");
}

bool CDDModeEventUlvo::IsEventMission(int32_t nMission) const { return EventRowOf(nMission) != nullptr; }

// The key is written into a static buffer, so the pointer holds good only until the next call of
// this method with an event mission. Mission 8 gives "LOCALTEXT_Ulvo_EVENT02_OPTION_LEFT"; a
// mission without an event gets the default key.
const char* CDDModeEventUlvo::GetLeftAnswerKey(int32_t nMission) const {
  static char sz[64];
  const char* pszNumber = EventNumber(nMission);
  if (!pszNumber) return "LOCALTEXT_Ulvo_EVENT_DEFAULT_OPTION_LEFT";
  std::snprintf(sz, sizeof sz, "LOCALTEXT_Ulvo_EVENT%s_OPTION_LEFT", pszNumber);
  return sz;
}

// Has a buffer of its own, so Init can still use the left key after asking for this one.
const char* CDDModeEventUlvo::GetRightAnswerKey(int32_t nMission) const {
  static char sz[64];
  const char* pszNumber = EventNumber(nMission);
  if (!pszNumber) return "LOCALTEXT_Ulvo_EVENT_DEFAULT_OPTION_RIGHT";
  std::snprintf(sz, sizeof sz, "LOCALTEXT_Ulvo_EVENT%s_OPTION_RIGHT", pszNumber);
  return sz;
}

const char* CDDModeEventUlvo::GetDescriptionKey(int32_t nMission) const {
  static char sz[64];
  const char* pszNumber = EventNumber(nMission);
  if (!pszNumber) return "";
  std::snprintf(sz, sizeof sz, "LOCALTEXT_Ulvo_EVENT%s_DESCRIPTION", pszNumber);
  return sz;
}

// Fills the slots with those speakers who can appear. Text keys belong to the slot but delays go
// by the order found: if the person of slot 1 is dead, slots 0, 2 and 3 keep texts 01, 03 and 04
// and get delays 1500, 5000 and 0. With all four present slot 2 speaks first, then 0, 3 and 1.
void CDDModeEventUlvo::ChooseSpeakers(int32_t nMission) {
  const SEventRow* r = EventRowOf(nMission);
  CCampaignData* c = GetCampaign();
  // Without a row the slots keep their -1, HasSpeaker is false and a click on an answer leaves the
  // screen at once.
  if (!r) return;
  for (int i = 0; i < EVENT_SPEAKER_SLOTS; ++i) {
    m_anCandidates[i] = r->anSpeakers[i];
    char sz[64];
    std::snprintf(sz, sizeof sz, "LOCALTEXT_Ulvo_EVENT%s_CONVERSATION_%02d", r->pszNumber, i + 1);
    m_strKeys[i] = sz;
  }
  int nFound = 0;
  for (int i = 0; i < EVENT_SPEAKER_SLOTS && c; ++i) {
    const CPerson* p = c->m_personList.FindById(m_anCandidates[i]);
    if (!p || !p->m_bAlive) continue;
    // The person in the serving slot appears only while his nation is the player's; otherwise the
    // slot stays empty and uses up no delay.
    if (i == r->nServingSlot && p->m_nNationID != c->m_nPlayerNationID) continue;
    m_nSpeakerIDs[i] = p->m_nID;
    m_dwSpeakerDelays[i] = kEventSpeakerDelays[nFound++];
  }
}

bool CDDModeEventUlvo::HasSpeaker() const {
  for (int32_t id : m_nSpeakerIDs)
    if (id != -1) return true;
  return false;
}

// Builds the scene for the last mission, or for -1 without a campaign, which gives the default
// answers and no speakers. Only a missing background makes it fail.
HRESULT CDDModeEventUlvo::Init() {
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  const int32_t E = LastMission();
  if (!m_pStaticScene->NewBackground(GetBackgroundFileName(E).c_str())) return E_FAIL;
  if (g_pSoundX) {
    g_pSoundX->NewSound(FILE_AddVariantFolder("Sound\\event\\music\\event_bkgnd_track1.wav").c_str(), EVENT_SOUND_MUSIC);
    g_pSoundX->Play(EVENT_SOUND_MUSIC, plat::DSBPLAY_LOOPING, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
  }
  const std::string strAnswer = FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok_large.bmp");
  struct Answer {
    int32_t nID, x;
    const char* pszKey;
  };
  const Answer answers[2] = {{EVENT_LEFT_ANSWER, 229, GetLeftAnswerKey(E)}, {EVENT_RIGHT_ANSWER, 572, nullptr}};
  for (const Answer& a : answers) {
    // The right key is formatted only now: both share one buffer per kind, not one another's.
    const char* pszKey = a.pszKey ? a.pszKey : GetRightAnswerKey(E);
    CDDRolloverCmdBtn* p = m_pStaticScene->NewRolloverCmb3(strAnswer.c_str(), 1, a.nID, a.x, 730, 1, true, false,
                                                           CPoint2i(2, 2));
    if (p) DLG_SetButtonLabel(p, pszKey, a.nID, CPoint2i(0, 3));
  }
  if (CDDSprite* pPanel = m_pStaticScene->NewSprite3(FILE_AddVariantFolder("images\\event\\event_text_Bkgnd.bmp").c_str(), 3,
                                                     EVENT_TEXT_PANEL, 1, 1, 0, 0, 1, true)) {
    // The panel starts transparent. Its translucent flag also tells Animate that the opening fade
    // is still running.
    pPanel->SetTranslucent(true, true);
    pPanel->SetAlpha(0.0f);
  }
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(GetDescriptionKey(E)))
    if (CTextBlock* p = m_pStaticScene->NewTextBlockLike(EVENT_DESCRIPTION, pTemplate, CPoint2i(212, 59))) {
      // At z 2 the text lies above the panel at z 1. It stays hidden until the panel has faded in
      // completely.
      p->m_nZ = 2;
      p->m_dwFlags |= RF_HIDDEN;
    }
  // Each balloon picture is loaded once per side and shared by the two slots there.
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\event\\event_word_balloon_left.bmp").c_str(),
                              kEventLeftBalloonSet, 1, 1, nullptr, true);
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\event\\event_word_balloon_right.bmp").c_str(),
                              kEventRightBalloonSet, 1, 1, nullptr, true);
  ChooseSpeakers(E);
  CCampaignData* c = GetCampaign();
  for (int i = 0; i < EVENT_SPEAKER_SLOTS && c; ++i) {
    // A slot without a speaker gets no sprites, and Animate skips it because its portrait is
    // missing. Slot 2, for example, uses portrait 6 and balloon 11.
    CPerson* pPerson = m_nSpeakerIDs[i] == -1 ? nullptr : c->m_personList.FindById(m_nSpeakerIDs[i]);
    if (!pPerson) continue;
    std::string strPortrait = pPerson->GetPortraitFileName();
    // Replaces the extension, so "Abc.bmp" becomes "AbcMedium.bmp"; the length test keeps the
    // subtraction from wrapping round.
    if (strPortrait.size() >= 4) strPortrait = strPortrait.substr(0, strPortrait.size() - 4) + "Medium.bmp";
    if (CDDSprite* p = m_pStaticScene->NewSprite3(strPortrait.c_str(), EVENT_PORTRAIT + i, EVENT_PORTRAIT + i, 1, 1,
                                                  kEventPortraitAt[i].m_nX, kEventPortraitAt[i].m_nY,
                                                  kEventPortraitZ[i], false)) {
      p->SetTranslucent(true, true);
      p->SetAlpha(0.0f);
    }
    CDDSprite* pBalloon =
        m_pStaticScene->NewSprite1(i < 2 ? kEventLeftBalloonSet : kEventRightBalloonSet, EVENT_BALLOON + i,
                                   kEventBalloonAt[i].m_nX, kEventBalloonAt[i].m_nY, kEventBalloonZ[i]);
    if (!pBalloon) continue;
    pBalloon->SetVisible(false);
    // The balloon gets a copy, because the position, size and z set below would otherwise alter
    // the block found by its tag.
    CTextBlock* pWords = DLG_CopyTextBlock(DLG_GetTextBlockByTag(m_strKeys[i].c_str()), EVENT_PORTRAIT + i);
    pWords->m_nX = i < 2 ? 67 : 28;
    pWords->m_nY = i < 2 ? 11 : 15;
    pWords->m_nWidth = 580;
    pWords->m_nHeight = 68;
    // One above its own balloon, so the words are drawn over it.
    pWords->m_nZ = kEventBalloonZ[i] + 1;
    pBalloon->SetCaption(pWords);
  }
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

HRESULT CDDModeEventUlvo::SpecificAction() {
  Animate();
  return CDDMode::SpecificAction();
}

// Works in two phases: the panel's fade, which returns early each time, and then the speakers. In
// the second phase m_bClosing decides whether the portraits fade in or out.
void CDDModeEventUlvo::Animate() {
  if (!m_pScene) return;
  CDDSprite* pPanel = m_pScene->GetSprite(EVENT_TEXT_PANEL);
  if (pPanel && (pPanel->m_dwFlags & RF_TRANSLUCENT)) {
    // Thirty steps from 0 make 0.9999, so the panel becomes opaque on about the thirty-first tick.
    // Clearing the translucent flag then ends this phase for good.
    const float fNext = pPanel->GetAlpha() + 0.03333f;
    if (fNext > 1.0f) {
      pPanel->SetAlpha(1.0f);
      pPanel->SetTranslucent(false, true);
      if (CTextBlock* p = m_pScene->GetTextBlock(EVENT_DESCRIPTION)) p->m_dwFlags &= ~RF_HIDDEN;
      // The speakers' delays count from this moment, not from the opening of the screen.
      if (m_dwStartTime == UINT32_MAX) m_dwStartTime = plat::GetTime();
    } else {
      pPanel->SetAlpha(fNext);
    }
    return;  // the speakers wait for the panel
  }
  if (!HasSpeaker() || m_dwStartTime == UINT32_MAX) return;
  const uint32_t dwNow = plat::GetTime();
  for (int i = 0; i < EVENT_SPEAKER_SLOTS; ++i) {
    CDDSprite* pPortrait = m_pScene->GetSprite(EVENT_PORTRAIT + i);
    if (!pPortrait) continue;
    CDDSprite* pBalloon = m_pScene->GetSprite(EVENT_BALLOON + i);
    if (m_bClosing) {
      if (pPortrait->GetAlpha() >= 0.0f) {
        // The first portrait to drop below zero asks for the debriefing. One whose delay has not
        // run out is still at 0 and does so on the first closing tick.
        const float fNext = pPortrait->GetAlpha() - 0.025f;
        if (fNext < 0.0f) {
          pPortrait->SetAlpha(0.0f);
          SignalModeChange(MODE_DEBRIEF);
        } else {
          pPortrait->SetAlpha(fNext);
        }
      }
      if (pBalloon) pBalloon->SetVisible(false);
    } else if (dwNow - m_dwStartTime >= m_dwSpeakerDelays[i] && pPortrait->GetAlpha() < 1.0f) {
      const float fNext = pPortrait->GetAlpha() + 0.025f;
      // The balloon opens only when the portrait has finished fading in, so nobody speaks before
      // he can be seen.
      if (fNext > 1.0f) {
        if (pBalloon) {
          pBalloon->SetVisible(true);
          pBalloon->SetAlpha(1.0f);
        }
      } else {
        pPortrait->SetAlpha(fNext);
      }
    }
  }
}

LRESULT CDDModeEventUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                LPARAM lParam) {
  if (nMessage == plat::WM_LBUTTONUP && m_pScene) {
    // Only the topmost sprite counts here, so an answer covered by another sprite does not start
    // the closing.
    const CDDSprite* pTop = m_pScene->GetSpriteAtPoint(DLG_MousePoint(lParam), false, nullptr, false, false);
    if (pTop && (pTop->m_nID == EVENT_LEFT_ANSWER || pTop->m_nID == EVENT_RIGHT_ANSWER)) {
      m_bClosing = true;
      // The answer is stored first, then the screen may leave.
      const LRESULT r = CDDModeEvent::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
      // With speakers, Animate leaves once a portrait has faded out. Without any there is no
      // portrait to wait for, so the change has to be asked for here.
      if (!HasSpeaker()) SignalModeChange(MODE_DEBRIEF);
      return r;
    }
  }
  return CDDModeEvent::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

// The permission is tested before the base class does so again, because a refused change must not
// silence the music.
CDDInterModeData* CDDModeEventUlvo::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  if (g_pSoundX) g_pSoundX->StopSound(EVENT_SOUND_MUSIC, true);
  return CDDModeEvent::SignalModeChange(nNextMode);
}
