// The picture-button column of the Ulvo and Brask main menus: the buttons slide up from the
// bottom edge one after another, a title animates above them, and two hidden shortcuts open a
// number prompt (Ctrl+L) and the replay picker (Ctrl+R).
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DDDlgOptionsBrask.h"
#include "dialogs/DDDlgOptionsUlvo.h"
#include "dialogs/DDDlgUserInput.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "menus/DDModeMenu.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"
#include "shell/SoundX.h"

namespace {

// Button pictures use image set 5. The title pictures take sets 6 and up, so the numbers must not
// overlap within one scene.
constexpr int32_t kColumnButtonSet = 5;
// Pixels per AnimateMenu call, not per millisecond, so the slide's speed follows the call rate.
// Only the start of each button is timed by the clock.
constexpr int32_t kColumnSlideStep = 55;
constexpr uint32_t kColumnButtonDelay = 200;
constexpr int kColumnArriveSound = 19;
constexpr int32_t kColumnPromptBackground = 3724;
constexpr int32_t kColumnHoldFrames = 80;

// The number typed into the prompt: 1 for none, else its decimal value (kept inside int32).
int32_t ScenarioOf(const char* pszEntry) {
  // An empty entry means scenario 1, while text without leading digits gives 0, because strtol
  // then converts nothing.
  if (!pszEntry[0]) return 1;
  errno = 0;
  const long n = std::strtol(pszEntry, nullptr, 10);
  // The entry buffer holds eight characters and a terminator, so 99999999 is the largest number it
  // can carry. The bounds matter only if MENU_NUMBER_LENGTH grows; the errno test serves a 32-bit
  // long, the comparison a 64-bit one.
  if (errno == ERANGE || n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(n);
}

}  // namespace

// The layout is kept by reference, not copied, so it must outlive the menu. Both layouts below are
// constants at namespace scope for that reason.
CDDModeMenuColumn::CDDModeMenuColumn(CDDInterModeDataObj* pData, const SLayout& layout)
    : CDDModeMenu(pData), m_layout(layout) {}

CDDModeMenuColumn::~CDDModeMenuColumn() { delete[] m_pTitleFrames; }

// Copies the values, so the caller may pass a local array. The old table is freed before the copy,
// so pValues must not point into m_pTitleFrames.
void CDDModeMenuColumn::FillTitleTable(const int32_t* pValues, int32_t nCount) {
  delete[] m_pTitleFrames;
  m_pTitleFrames = new int32_t[static_cast<size_t>(nCount)];
  for (int32_t i = 0; i < nCount; ++i) m_pTitleFrames[i] = pValues[i];
  m_nTitleFrameCount = nCount;
}

// Creates the buttons at the bottom edge, where they count as hidden, and only records where they
// will rest. AnimateMenu does the moving.
bool CDDModeMenuColumn::BuildColumn(bool bWithButton2) {
  m_MenuInfo.m_nGameKind = m_layout.nGameKind;
  if (!CreateScene()) return false;
  const std::string strButtons = FILE_AddVariantFolder("Images\\menu\\Menu_button.bmp");
  CDDImageSet* pSet =
      m_pStaticScene->NewImageSet(strButtons.c_str(), kColumnButtonSet, 1, 3, nullptr, true);
  // Without the picture set the height is 0, and the resting places no longer spread down the
  // screen by button height.
  const int32_t h = pSet ? pSet->m_nCellHeight : 0;
  const bool bUlvo = m_layout.nGameKind == LOADGAME_PURPOSE_MISSION;
  int nPlace = 0;
  for (int i = 0; i < MENU_BUTTON_COUNT; ++i) {
    // A button that is left out keeps the bottom edge as its resting place, which is what GetRestY
    // promises for it.
    m_anRestY[i] = MENU_SCREEN_BOTTOM;
    if (i == 2 && !bWithButton2) continue;
    // Ulvo's rows overlap by 3 pixels: with h = 60 they rest at 369, 426, 483. Brask stacks by
    // nPlace, which counts only the buttons present, so without button 2, button 3 rests at 390 +
    // 2 * h and leaves no gap.
    m_anRestY[i] = bUlvo ? 369 + i * (h - 3) : 390 + nPlace * h;
    // Without button 2 the later buttons start one step earlier.
    m_adwDelay[i] = kColumnButtonDelay * static_cast<uint32_t>(bWithButton2 || i < 2 ? i : i - 1);
    ++nPlace;
    CDDSprite* pButton =
        m_pStaticScene->NewSprite2(pSet, i, m_layout.nButtonX, MENU_SCREEN_BOTTOM, -1);
    if (!pButton) continue;
    // The label is a copy because its position and depth are changed here and again at each press.
    // The text block found by tag may be wanted elsewhere unchanged.
    CTextBlock* pLabel = DLG_CopyTextBlock(DLG_GetTextBlockByTag(m_layout.apszLabelKeys[i]), i);
    pLabel->m_nX = m_layout.ptLabel.m_nX;
    pLabel->m_nY = m_layout.ptLabel.m_nY;
    pLabel->m_nZ = pButton->m_nZ + 1;
    pButton->SetCaption(pLabel);
  }
  return true;
}

void CDDModeMenuColumn::FinishInit() {
  if (g_pDPlayManager) (void)GAME_ReinitDirectPlay();  // logs a failure itself
  PlayMusic();
  ClearHostList();
  ShowVersionLabel();
  RepairFormationDatabase();
  // The clock starts after the slower setup above. Started earlier, that time would count towards
  // the 200 ms delays and several buttons could set off together.
  m_dwAnimStart = plat::GetTime();
  GAME_SetCursorStyle(CURSOR_STYLE_POINTER_1, true);
}

// A button without a sprite counts as resting, so a left-out button 2 cannot hold up the menu.
// Without a scene the answer is true.
bool CDDModeMenuColumn::AllButtonsResting() const {
  for (int i = 0; i < MENU_BUTTON_COUNT; ++i)
    if (const CDDSprite* p = m_pScene ? m_pScene->GetSprite(i) : nullptr)
      if (p->m_nY > m_anRestY[i]) return false;
  return true;
}

// Counterpart of AllButtonsResting for the slide-out, with the same treatment of missing sprites.
// Between the two ends both answers are false, and AnimateMenu keeps moving.
bool CDDModeMenuColumn::AllButtonsHidden() const {
  for (int i = 0; i < MENU_BUTTON_COUNT; ++i)
    if (const CDDSprite* p = m_pScene ? m_pScene->GetSprite(i) : nullptr)
      if (p->m_nY < MENU_SCREEN_BOTTOM) return false;
  return true;
}

HRESULT CDDModeMenuColumn::SpecificAction() {
  AnimateTitle();
  return CDDModeMenu::SpecificAction();
}

void CDDModeMenuColumn::AnimateMenu() {
  if (!m_pScene) return;
  // At either end of the slide nothing moves, and each call passes the pending action on.
  // MENU_ACTION_NONE matches no case in Dispatch's switch.
  if ((m_bShown && AllButtonsResting()) || (!m_bShown && AllButtonsHidden())) {
    Dispatch(m_nPendingAction);
    return;
  }
  // Unsigned subtraction stays right when the millisecond counter wraps round to 0.
  const uint32_t dwElapsed = plat::GetTime() - m_dwAnimStart;
  if (m_bShown) {
    for (int i = 0; i < MENU_BUTTON_COUNT; ++i) {
      CDDSprite* p = m_pScene->GetSprite(i);
      if (!p || dwElapsed < m_adwDelay[i] || p->m_nY <= m_anRestY[i]) continue;
      // The last step is cut short to land exactly on the resting place. Brask's button 0 goes
      // from 768 in six steps to 438; 438 - 55 = 383 would overshoot 390, so the seventh step sets
      // 390.
      p->SetY(p->m_nY - kColumnSlideStep > m_anRestY[i] ? p->m_nY - kColumnSlideStep
                                                        : m_anRestY[i]);
      // Reached once per slide-in for a button: on later calls the test above skips it, so the
      // arrival sound does not repeat.
      if (p->m_nY == m_anRestY[i]) {
        p->SetColumn(0);
        if (g_pSoundX)
          g_pSoundX->Play(kColumnArriveSound, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN,
                          CPoint2i());
      }
    }
    return;
  }
  m_bPopupSoundPlayed = false;
  // Out in reverse order: button 5 leaves at 0 ms, button 0 at 1000 ms. These times ignore
  // m_adwDelay, so a missing button 2 leaves a pause at its 600 ms turn.
  for (int i = MENU_BUTTON_COUNT - 1; i >= 0; --i) {
    CDDSprite* p = m_pScene->GetSprite(i);
    const uint32_t dwStart = kColumnButtonDelay * static_cast<uint32_t>(MENU_BUTTON_COUNT - 1 - i);
    if (!p || dwElapsed < dwStart || p->m_nY >= MENU_SCREEN_BOTTOM) continue;
    p->SetY(p->m_nY + kColumnSlideStep < MENU_SCREEN_BOTTOM ? p->m_nY + kColumnSlideStep
                                                            : MENU_SCREEN_BOTTOM);
  }
}

// Each entry but the last is shown for two calls, the hold counter flipping between 0 and 1; the
// last stays for 80 calls. Brask's 76 entries thus take 75 * 2 + 80 = 230 calls a round, Ulvo's 50
// take 178.
void CDDModeMenuColumn::AnimateTitle() {
  int32_t& nStep = TitleStep();
  if (m_nTitleFrameCount <= 0) return;
  // The step is static and outlives the menu object, so a reopened menu resumes where the title
  // stood. These two lines bring a negative or too large step back into the table before it is
  // used as an index.
  if (nStep < 0) nStep = m_nTitleFrameCount - 1;
  if (nStep >= m_nTitleFrameCount) nStep = 0;
  ApplyTitleColumn(m_pTitleFrames[nStep]);
  if (nStep == m_nTitleFrameCount - 1) {
    if (++m_nHoldCounter >= kColumnHoldFrames) {
      m_nHoldCounter = 0;
      nStep = 0;
    }
  } else if (m_nHoldCounter != 0) {
    m_nHoldCounter = 0;
    ++nStep;
  } else {
    m_nHoldCounter = 1;
  }
}

// The shared actions go first; the switch handles only what differs between the two column menus.
void CDDModeMenuColumn::Dispatch(int32_t nAction) {
  if (DispatchCommon(nAction)) return;
  const bool bUlvo = m_layout.nGameKind == LOADGAME_PURPOSE_MISSION;
  switch (nAction) {
    case MENU_ACTION_LOAD: {
      CDDDlgLoadGame* pLoad = bUlvo ? static_cast<CDDDlgLoadGame*>(new CDDDlgLoadGameUlvo(true))
                                    : new CDDDlgLoadGameBrask(true);
      // The game kind set in BuildColumn tells the dialog which sort of saved game to deal with.
      pLoad->m_nPurpose = m_MenuInfo.m_nGameKind;
      NewDialog(pLoad);
      break;
    }
    case MENU_ACTION_OPTIONS:
      if (bUlvo)
        NewDialog(new CDDDlgOptionsUlvo(true, 0));
      else
        NewDialog(new CDDDlgOptionsBrask(true, 0));
      break;
    case MENU_ACTION_REPLAYS:
      if (bUlvo)
        SignalModeChange(MODE_TOURNAMENT);
      else
        OpenReplayPicker();
      break;
    case MENU_ACTION_TOURNAMENT:
      SignalModeChange(MODE_TOURNAMENT);
      break;
    default:
      break;
  }
}

// The sprite must also be the very one the scene holds under that number. Title sprites, numbered
// from 10, fail the range test, so pointing at the title yields -1.
int CDDModeMenuColumn::ButtonOf(const CDDSprite* pSprite) const {
  if (!pSprite || pSprite->m_nID < 0 || pSprite->m_nID >= MENU_BUTTON_COUNT) return -1;
  return m_pScene && m_pScene->GetSprite(pSprite->m_nID) == pSprite ? pSprite->m_nID : -1;
}

// Column 0 is the plain look, 1 the hovered one, 2 the pressed one. The label moves with the
// press, 2 pixels right and down in both layouts.
void CDDModeMenuColumn::ShowButton(int i, int32_t nColumn, bool bPressed) {
  CDDSprite* p = m_pScene ? m_pScene->GetSprite(i) : nullptr;
  if (!p) return;
  p->SetColumn(nColumn);
  if (p->m_pCaption) {
    const CPoint2i& pt = bPressed ? m_layout.ptLabelPressed : m_layout.ptLabel;
    p->m_pCaption->m_nX = pt.m_nX;
    p->m_pCaption->m_nY = pt.m_nY;
  }
}

const char* CDDModeMenuColumn::NumberPromptKey() const {
  if (g_pLocalTextManager && m_layout.pszNumberPromptKey &&
      g_pLocalTextManager->FindByTag(m_layout.pszNumberPromptKey) >= 0)
    return m_layout.pszNumberPromptKey;
  return m_layout.pszPromptKey;
}

// The dialog gets m_szNumberEntry itself to type into, and HandleDialogClosing reads the number
// from there. The buffer is cleared first so that no earlier entry remains.
void CDDModeMenuColumn::OpenNumberPrompt() {
  for (char& c : m_szNumberEntry) c = 0;
  const std::string strBackground = FILE_GetFileName(kColumnPromptBackground);
  const std::string strBar = m_layout.bEntryBarFixed
                                 ? std::string(m_layout.pszEntryBar)
                                 : std::string(FILE_AddVariantFolder(m_layout.pszEntryBar));
  auto* pPrompt = new CDDDlgUserInput(CPoint2i(213, 171), CPoint2i(330, 105), CPoint2i(440, 105),
                                      CPoint2i(50, 50), CPoint2i(50, 80), m_szNumberEntry,
                                      MENU_NUMBER_LENGTH + 1, NumberPromptKey(),
                                      strBackground.c_str(), strBar.c_str());
  // HandleDialogClosing looks up the same key to recognise this prompt, so both places must go
  // through NumberPromptKey.
  pPrompt->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(NumberPromptKey()) : -1;
  NewDialog(pPrompt);
}

LRESULT CDDModeMenuColumn::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                 LPARAM lParam) {
  // Mouse moves are not in this set, so buttons still light up under the pointer while they slide.
  const bool bInput = nMessage == plat::WM_KEYDOWN || nMessage == plat::WM_KEYUP ||
                      nMessage == plat::WM_LBUTTONDOWN || nMessage == plat::WM_LBUTTONUP;
  // Nothing is taken while the buttons are on their way.
  if (bInput && !AllButtonsResting()) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  const CPoint2i pt = DLG_MousePoint(lParam);
  switch (nMessage) {
    case plat::WM_KEYDOWN:
      if (wParam == plat::VK_CONTROL) m_bCtrlHeld = true;
      if (wParam == plat::VK_SHIFT) m_bShiftHeld = true;
      if ((wParam == 'L' || wParam == 'l') && m_bCtrlHeld) OpenNumberPrompt();
      if ((wParam == 'R' || wParam == 'r') && m_bCtrlHeld) OpenReplayPicker();
      break;
    case plat::WM_MOUSEMOVE: {
      // Resetting all buttons first leaves at most one lit, and also releases the pressed look
      // when the pointer is dragged off.
      for (int i = 0; i < MENU_BUTTON_COUNT; ++i) ShowButton(i, 0, false);
      const int i =
          m_pScene ? ButtonOf(m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false)) : -1;
      if (i >= 0) ShowButton(i, 1, false);
      break;
    }
    case plat::WM_LBUTTONDOWN: {
      const int i =
          m_pScene ? ButtonOf(m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false)) : -1;
      if (i >= 0) ShowButton(i, 2, true);
      break;
    }
    case plat::WM_LBUTTONUP: {
      const int i =
          m_pScene ? ButtonOf(m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false)) : -1;
      if (i >= 0) {
        ShowButton(i, 1, false);
      } else {
        for (int j = 0; j < MENU_BUTTON_COUNT; ++j) ShowButton(j, 0, false);
      }
      break;
    }
    default:
      break;
  }
  // The cases above change only looks and open the shortcuts; none of them stores a menu action.
  // The base therefore has to see these messages too.
  return CDDModeMenu::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

int CDDModeMenuColumn::HandleDialogClosing(CDDDialog* pDialog) {
  switch (pDialog->m_nType) {
    case DIALOG_TYPE_USER_INPUT: {
      auto* pPrompt = dynamic_cast<CDDDlgUserInput*>(pDialog);
      const int32_t nPromptID =
          g_pLocalTextManager ? g_pLocalTextManager->FindByTag(NumberPromptKey()) : -1;
      // Cancelling needs no slide-in: the prompt opens only while the buttons rest, and they have
      // not moved. Confirming changes the mode at once, without a slide-out.
      if (pPrompt && pPrompt->m_nID == nPromptID && pPrompt->m_bOK) {
        m_nScenarioNumber = ScenarioOf(m_szNumberEntry);
        SignalModeChange(m_layout.nPromptNextMode);
      }
      break;
    }
    case DIALOG_TYPE_FILE_SELECTION:
      if (!HandleReplayPickerClosing(pDialog)) SlideIn();
      break;
    case DIALOG_TYPE_OPTIONS:
      SlideIn();
      break;
    case DIALOG_TYPE_LOAD_GAME:
      // The slide-in restarts before the loaded game is handed on, so the menu is already coming
      // back if no game was chosen.
      SlideIn();
      HandleLoadClosing(pDialog, true);
      break;
    default:
      break;
  }
  return 0;
}

// ---- Brask (also Pemra and Ozul) ----

int32_t CDDModeMenuBrask::s_nTitleStep = -1;
// Ulvo opens at the start of its animation, whereas Brask's -1 becomes the last entry, so its
// title first holds for 80 calls.
int32_t CDDModeMenuUlvo::s_nTitleStep = 0;

namespace {

// The values are matched to SLayout's members by position, so a member added or moved there must
// be changed in both layouts.
const CDDModeMenuColumn::SLayout kBraskMenuLayout = {
    1,
    328,
    {15, 5},
    {17, 7},
    {"LOCALTEXT_Ulvo_MENU_NEWCAMPAIGN_UP", "LOCALTEXT_Ulvo_MENU_LOAD_UP",
     "LOCALTEXT_Ulvo_MENU_REPLAYS_UP", "LOCALTEXT_Ulvo_MENU_OPTIONS_UP",
     "LOCALTEXT_Ulvo_MENU_CREDITS_UP", "LOCALTEXT_Ulvo_MENU_EXIT_UP"},
    "LOCALTEXT_Brask_OPTIONS_SAVE_SLOT_NAME_PROMPT",
    "LOCALTEXT_Brask_MENU_BATTLE_NUMBER_PROMPT",
    "images\\cmn\\dlgUserInput_EntryBar.bmp",
    false,
    MODE_TCTC};

// The entry bar's path already names its folder, hence the true: no variant folder is put in
// front.
const CDDModeMenuColumn::SLayout kUlvoMenuLayout = {
    3,
    284,
    {50, 12},
    {52, 14},
    {"LOCALTEXT_Ulvo_MENU_NEWCAMPAIGN_UP", "LOCALTEXT_Ulvo_MENU_LOAD_UP",
     "LOCALTEXT_MENU_TOURNAMENT_UP", "LOCALTEXT_Ulvo_MENU_OPTIONS_UP",
     "LOCALTEXT_Ulvo_MENU_CREDITS_UP", "LOCALTEXT_Ulvo_MENU_EXIT_UP"},
    "LOCALTEXT_Irda_OPTIONS_SAVE_SLOT_NAME_PROMPT",
    "LOCALTEXT_Ulvo_MENU_SCENARIO_NUMBER_PROMPT",
    "Ulvo\\images\\cmn\\dlgUserInput_EntryBar.bmp",
    true,
    MODE_DEBRIEF};

constexpr int32_t kBraskTitleSet = 7;
constexpr int32_t kBraskTitleSprite = 11;
constexpr int32_t kUlvoFirstTitleSet = 6;
constexpr int32_t kUlvoFirstTitleSprite = 10;

// The column the title sprite shows: the table's value, or 0 beyond its picture.
void ShowTitleColumn(CScene* pScene, int32_t nSprite, int32_t nColumn) {
  CDDSprite* p = pScene ? pScene->GetSprite(nSprite) : nullptr;
  if (!p) return;
  const int32_t nCols = p->m_pImageSet ? p->m_pImageSet->m_nCols : 0;
  p->SetColumn(nColumn < nCols ? nColumn : 0);
}

}  // namespace

CDDModeMenuBrask::CDDModeMenuBrask(CDDInterModeDataObj* pData)
    : CDDModeMenuColumn(pData, kBraskMenuLayout) {}

int32_t& CDDModeMenuBrask::TitleStep() { return s_nTitleStep; }

HRESULT CDDModeMenuBrask::Init() {
  SeedRandomStream(0, static_cast<uint32_t>(plat::GetLocalSeconds()));
  // Flag 0x200 decides whether button 2 exists. Ctrl+R does not check it and opens the replay
  // picker either way.
  if (!BuildColumn((g_dwGameFlags2 & 0x200) != 0)) return E_FAIL;
  int32_t anTable[76];
  // Entries 0 to 16 run through columns 0 to 16, entries 17 to 66 hold column 17, and 67 to 75
  // give 18 to 26. The strip is cut into 26 columns, 0 to 25, so the final 26 shows column 0.
  for (int32_t i = 0; i < 76; ++i) anTable[i] = i <= 16 ? i : i <= 66 ? 17 : i - 49;
  FillTitleTable(anTable, 76);
  // Other variants using this class get no title sprites; their step still advances, but
  // ApplyTitleColumn draws nothing.
  if (GAME_GetVariant() == EGameVariant::Brask) {
    const std::string strBkgnd = FILE_AddVariantFolder("Images\\menu\\Menu_game_title_bkgnd.JPG");
    m_pStaticScene->NewSprite3(strBkgnd.c_str(), kBraskTitleSet, kBraskTitleSprite, 1, 26, 0, 60,
                               -1, false);
    const std::string strTitle = FILE_AddVariantFolder("Images\\menu\\Menu_game_title.bmp");
    m_pStaticScene->NewSprite3(strTitle.c_str(), 6, 10, 1, 1, 158, 40, -1, true);
  }
  FinishInit();
  return 0;
}

void CDDModeMenuBrask::ApplyTitleColumn(int32_t nColumn) {
  if (GAME_GetVariant() == EGameVariant::Brask)
    ShowTitleColumn(m_pScene, kBraskTitleSprite, nColumn);
}

CDDInterModeData* CDDModeMenuBrask::SignalModeChange(int nNextMode) {
  const bool bStops = nNextMode == MODE_TCTC || nNextMode == MODE_WRLD || nNextMode == MODE_EXIT ||
                      nNextMode == MODE_DEBRIEF || nNextMode == MODE_TOURNAMENT;
  // The music stops only when a mode change is allowed; otherwise a refused change would leave the
  // menu silent.
  if (bStops && m_bModeChangeAllowed && g_pSoundX) g_pSoundX->StopSound(MENU_SOUND_MUSIC, false);
  return CDDModeMenu::SignalModeChange(nNextMode);
}

// ---- Ulvo ----

CDDModeMenuUlvo::CDDModeMenuUlvo(CDDInterModeDataObj* pData)
    : CDDModeMenuColumn(pData, kUlvoMenuLayout) {}

HRESULT CDDModeMenuUlvo::Init() {
  if (!BuildColumn(true)) return E_FAIL;
  int32_t anTable[50];
  // Columns 0 to 16 run once, 2 to 16 repeat for entries 17 to 31, then 2 to 19 finish at entry
  // 49, the last of the 20 columns.
  for (int32_t i = 0; i < 50; ++i) anTable[i] = i <= 16 ? i : i <= 31 ? i - 15 : i - 30;
  FillTitleTable(anTable, 50);
  static const CPoint2i kTitlePlaces[4] = {{179, 145}, {370, 145}, {552, 145}, {752, 145}};
  for (int32_t d = 0; d < 4; ++d) {
    char szRel[64];
    std::snprintf(szRel, sizeof szRel, "Images\\menu\\menu_game_title_text%d.BMP", d + 1);
    const std::string strPath = FILE_AddVariantFolder(szRel);
    m_pStaticScene->NewSprite3(strPath.c_str(), kUlvoFirstTitleSet + d, kUlvoFirstTitleSprite + d,
                               1, 20, kTitlePlaces[d].m_nX, kTitlePlaces[d].m_nY, -1, true);
  }
  FinishInit();
  return 0;
}

void CDDModeMenuUlvo::ApplyTitleColumn(int32_t nColumn) {
  // All four title pictures get the same column, so they animate in step.
  for (int32_t d = 0; d < 4; ++d) ShowTitleColumn(m_pScene, kUlvoFirstTitleSprite + d, nColumn);
}

CDDInterModeData* CDDModeMenuUlvo::SignalModeChange(int nNextMode) {
  // Unlike Brask, MODE_TCTC and MODE_WRLD do not stop the music here.
  const bool bStops =
      nNextMode == MODE_EXIT || nNextMode == MODE_DEBRIEF || nNextMode == MODE_TOURNAMENT;
  if (bStops && m_bModeChangeAllowed && g_pSoundX) g_pSoundX->StopSound(MENU_SOUND_MUSIC, false);
  return CDDModeMenu::SignalModeChange(nNextMode);
}

LRESULT CDDModeMenuUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeMenuUlvo::SpecificHandleMessage\n");
  return CDDModeMenuColumn::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}
