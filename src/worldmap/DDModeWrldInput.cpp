// The campaign screen's keys: Enter ends the turn while the map is idle, the numpad and the
// wheel zoom, F1 queues the help, Left and Right browse the player's castles (on key-up), and the
// modifier keys are tracked.
#include <iterator>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgHelp.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"

namespace {
// One press of a numpad zoom key adds or takes this much; the wheel multiplies it by its whole
// notches, so a delta of 240 gives 2 * 0.05 = 0.10.
constexpr double kZoomStep = 0.05;
// The talk kind of the advisor's diagnosis of the nation.
constexpr uint32_t kAdvisorTalk = 0x20000000;
// The columns of the castle-browsing buttons.
constexpr int32_t kButtonNormal = 0;
constexpr int32_t kButtonPressed = 2;
}  // namespace

// The sliding and transition flags are tested besides the open flags, so a panel that is still
// moving blocks the map's keys too.
bool CDDModeWrld::IsMapIdle() const {
  return !m_bArmyPanelOpen && !m_bCityPanelOpen && !m_bArmyPanelSliding && !m_bPanelTransition;
}

// Excludes IsMapIdle, which needs the army panel closed; both are false while a panel moves, and
// Left and Right then do nothing.
bool CDDModeWrld::IsArmyListActive() const {
  return m_bArmyPanelOpen && !m_bArmyPanelSliding && !m_bPanelTransition;
}

void CDDModeWrld::Zoom(double dDelta) {
  if (CDDScrollScene* pScene = GetScrollScene()) pScene->Zoom(dDelta);
}

void CDDModeWrld::SetZoom(double dZoom) {
  if (CDDScrollScene* pScene = GetScrollScene()) pScene->SetZoom(dZoom);
}

// Steps through the player's ordinary castles in the order of the campaign's castle list, as a
// ring. It does nothing without a campaign or when the player owns no such castle.
void CDDModeWrld::BrowseCastle(int nStep) {
  if (!m_pCampaignData) return;
  std::vector<CCastle*> own;
  for (CCastle* pCastle : m_pCampaignData->m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle() &&
        pCastle->GetNationID() == m_pCampaignData->m_nPlayerNationID)
      own.push_back(pCastle);
  if (own.empty()) return;
  // Kept signed for the wrap below: with 4 castles, index 0 and step -1, -1 % 4 is -1, plus 4 is
  // 3, the last castle. An unsigned count would break this.
  const int n = static_cast<int>(own.size());
  // Stays -1 also when the selected castle is another nation's or a special one, because the list
  // does not hold it.
  int nAt = -1;
  for (int i = 0; i < n; ++i)
    if (own[static_cast<size_t>(i)] == m_pSelectedCastle) nAt = i;
  // Without a selected castle the first step lands on the first or the last castle.
  const int nNext = nAt < 0 ? (nStep > 0 ? 0 : n - 1) : ((nAt + nStep) % n + n) % n;
  CCastle* pNext = own[static_cast<size_t>(nNext)];
  if (CDDScrollScene* pScene = GetScrollScene()) pScene->CentreOn(pNext->m_ptPosition);
  // The castle is selected as a press selects it: its panels, buttons and flag follow.
  SelectCastle(pNext->m_nID);
  // Set after SelectCastle so that the next browse step starts from this castle; pointer and id
  // have to change together.
  m_pSelectedCastle = pNext;
  m_nSelectedCastleID = pNext->m_nID;
}

LRESULT CDDModeWrld::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                           LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeWrld::HandleMessage\n");
  // Does nothing when the scene or the button is absent, so the key cases need no test of their
  // own.
  auto pressButton = [this](int32_t nID, int32_t nColumn) {
    if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(nID) : nullptr) p->SetColumn(nColumn);
  };
  // While a dialog is open the map under it takes no mouse.
  if (m_pCurrentDialog && nMessage != plat::WM_CHAR && nMessage != plat::WM_KEYDOWN && nMessage != plat::WM_KEYUP)
    return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  // Mouse buttons, mouse moves and characters end in their handlers. Key and wheel messages go on
  // below and are passed to DefWindowProc as well.
  switch (nMessage) {
    case plat::WM_LBUTTONDOWN: return OnLButtonDown(hwnd, nMessage, wParam, lParam);
    case plat::WM_LBUTTONUP: return OnLButtonUp(hwnd, nMessage, wParam, lParam);
    case plat::WM_RBUTTONDOWN: return OnRButtonDown(hwnd, nMessage, wParam, lParam);
    case plat::WM_MOUSEMOVE: return OnMouseMove(hwnd, nMessage, wParam, lParam);
    case plat::WM_CHAR: return OnChar(hwnd, nMessage, wParam, lParam);
    default: break;
  }
  const int nKey = static_cast<int>(wParam & 0xFF);
  if (nMessage == plat::WM_KEYDOWN) {
    switch (nKey) {
      case plat::VK_RETURN:
        if (IsMapIdle()) {
          // The view's centre is stored before the turn is processed, so it holds the place in
          // view when Enter was pressed.
          if (const CDDScrollScene* pScene = GetScrollScene())
            m_ptTurnViewCentre = pScene->GetView().GetCentre();
          m_turn.ProcessEndTurn();
        }
        break;
      case plat::VK_SHIFT:
        // Held until the key-up case clears it; the zoom keys below read it.
        m_bShiftDown = true;
        break;
      case plat::VK_CONTROL:
        m_bCtrlDown = true;
        break;
      case plat::VK_PRIOR:
      case plat::VK_NEXT:
      case plat::VK_UP:
      case plat::VK_DOWN:
        // The army panel's persons list moves by a page or by a row.
        if (IsArmyListActive()) {
          // Page keys move 12 rows and arrows one, negative toward the top: Page Up gives -12,
          // Down gives 1.
          const int nRows = nKey == plat::VK_PRIOR || nKey == plat::VK_NEXT ? 12 : 1;
          ScrollPersonListBy(nKey == plat::VK_PRIOR || nKey == plat::VK_UP ? -nRows : nRows);
        }
        break;
      // With an idle map this changes just the button's picture. The castle step waits for the
      // key-up, so the repeated key-down messages of a held key do not run through the castles.
      case plat::VK_LEFT:
        if (IsArmyListActive()) PreviousPersonListPage();
        else if (IsMapIdle()) pressButton(WRLD_SPRITE_PREV_CASTLE, kButtonPressed);
        break;
      case plat::VK_RIGHT:
        if (IsArmyListActive()) NextPersonListPage();
        else if (IsMapIdle()) pressButton(WRLD_SPRITE_NEXT_CASTLE, kButtonPressed);
        break;
      case 'E':
      case 'e':
        if (m_bCtrlDown) {
          m_bMapLayerSwitch = !m_bMapLayerSwitch;
          UpdateCastleMarkers(nullptr);
        }
        break;
      case 'F':
      case 'f':
        if (m_bCtrlDown) ToggleCastleLabels();
        break;
      case 'S':
      case 's':
        // The high bit of GetKeyState is set while the key is down; this case asks for the key's
        // state itself instead of reading m_bCtrlDown.
        if ((plat::GetKeyState(plat::VK_CONTROL) & 0x8000) && g_pOptions)
          g_pOptions->m_bScrollArmyToArmy = !g_pOptions->m_bScrollArmyToArmy;
        break;
      case plat::VK_ADD:
        // Control is tested before Shift, so with both held SetZoom gets -2.0; with neither, the
        // zoom changes by one step.
        if (m_bCtrlDown) SetZoom(-2.0);
        else if (m_bShiftDown) SetZoom(-1.0);
        else Zoom(kZoomStep);
        break;
      case plat::VK_SUBTRACT:
        if (m_bCtrlDown) SetZoom(-3.0);
        else Zoom(-kZoomStep);
        break;
      case plat::VK_F1:
        // The help is appended behind dialogs already waiting in the queue and is not opened here.
        m_pendingDialogs.AddTail(new CDlgHelp(WRLD_HELP_CONTEXT, true));
        break;
      case plat::VK_F2:
        ShowAdvisor();
        break;
      case plat::VK_F7:
        if (m_pCampaignData) m_pCampaignData->DumpPersonData();
        break;
      case 'P':  // the key's virtual code; 'p' would be F1's
        // The dialog has to be tested here, because the filter at the top lets key messages
        // through while one is open.
        if (!m_turn.m_bComputerTurn && IsMapIdle() && !m_pCurrentDialog) OpenPalace();
        break;
      default:
        break;
    }
  } else if (nMessage == plat::WM_KEYUP) {
    switch (nKey) {
      case plat::VK_SHIFT:
        m_bShiftDown = false;
        break;
      case plat::VK_CONTROL:
        m_bCtrlDown = false;
        break;
      case plat::VK_PRIOR:
      case plat::VK_UP:
      case plat::VK_NEXT:
      case plat::VK_DOWN:
        if (IsArmyListActive())
          pressButton(nKey == plat::VK_PRIOR || nKey == plat::VK_UP ? 154321 : 154322, kButtonNormal);
        break;
      case plat::VK_LEFT:
      case plat::VK_RIGHT:
        if (IsMapIdle()) {
          BrowseCastle(nKey == plat::VK_LEFT ? -1 : 1);
          pressButton(nKey == plat::VK_LEFT ? WRLD_SPRITE_PREV_CASTLE : WRLD_SPRITE_NEXT_CASTLE,
                      kButtonNormal);
        }
        break;
      default:
        break;
    }
  } else if (nMessage == plat::WM_MOUSEWHEEL) {
    // The division is done in integers before the cast: a delta of -120 gives -1 and a zoom change
    // of -0.05, while 60 gives 0 and no change.
    if (!m_bArmyPanelOpen && !m_bCityPanelOpen)
      Zoom(static_cast<double>(plat::GET_WHEEL_DELTA_WPARAM(wParam) / 120) * kZoomStep);
  }
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}

// Picks a person of the player's nation as advisor, lets the nation diagnose its problems with
// that person, and opens the talk on the result.
void CDDModeWrld::ShowAdvisor() {
  CNation* pNation = m_pCampaignData ? FindNation(m_pCampaignData->m_nPlayerNationID) : nullptr;
  if (!pNation) {
    LogMessage(LOG_ERROR, "CDDModeWrld::ShowAdvisor - the player has no nation\n");
    return;
  }
  CPerson* pAdvisor = pNation->GetBestCapitalPerson(false, false);
  // A nation without a suitable person in its capital is an ordinary case, so nothing opens and
  // nothing is logged.
  if (!pAdvisor) return;
  const uint32_t dwProblems = pNation->DiagnoseProblems(pAdvisor, pNation->m_intelligence.m_dwProblemFlags);
  ShowAdvisorTalkDialog(pAdvisor, CPoint2i(212, 170), dwProblems, -1, kAdvisorTalk);
}
