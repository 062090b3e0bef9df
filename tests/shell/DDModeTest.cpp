// The mode base: mode ids, the single mode-change signal, Esc rules, dialogs, routing of messages
// and network messages.
#include <gtest/gtest.h>

#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/Scene.h"
#include "platform/Messages.h"
#include "shell/DDMode.h"
#include "shell/ModeIds.h"
#include "support/ShellTestSupport.h"

namespace {

// A mode that counts what reaches its own hooks.
class CTestMode : public CDDMode {
 public:
  explicit CTestMode(int nId) { SetModeId(nId); }
  ~CTestMode() override { Release(); }
  HRESULT Init() override { return 0; }
  void Release() override {
    CloseDialog();
    delete m_pScene;
    m_pScene = nullptr;
  }
  HRESULT HandleNetworkMessage(void*, uint32_t dwId, void*) override {
    ++m_nNetworkMessages;
    m_dwLastNetworkId = dwId;
    return 7;
  }
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override {
    ++m_nOwnMessages;
    m_nLastMessage = nMessage;
    return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
  }
  HRESULT SpecificAction() override {
    ++m_nSteps;
    return CDDMode::SpecificAction();
  }
  int HandleDialogClosing(CDDDialog* pDialog) override {
    ++m_nClosings;
    m_pClosedDialog = pDialog;
    if (m_pReplacement) {
      CDDDialog* p = m_pReplacement;
      m_pReplacement = nullptr;
      NewDialog(p);
    }
    CloseDialog();  // re-entrant: must return at once
    return 0;
  }

  int m_nNetworkMessages = 0;
  uint32_t m_dwLastNetworkId = 0;
  int m_nOwnMessages = 0;
  UINT m_nLastMessage = 0;
  int m_nSteps = 0;
  int m_nClosings = 0;
  CDDDialog* m_pClosedDialog = nullptr;
  CDDDialog* m_pReplacement = nullptr;
};

// A dialog that never asks for the mode's messages and tells the mode when it is deleted.
class CTestDialog : public CDDDialog {
 public:
  explicit CTestDialog(int* pDeleted, int32_t nType = 1)
      : CDDDialog(CPoint2i(0, 0), nType, false), m_pDeleted(pDeleted) {}
  ~CTestDialog() override {
    if (m_pDeleted) ++*m_pDeleted;
  }
  int* m_pDeleted;
};

class DDModeTest : public ShellTest {};

TEST_F(DDModeTest, NewModeHoldsAnEmptyRecordAndSetModeIdReachesRecordAndGlobal) {
  CTestMode mode(MODE_WRLD);
  ASSERT_NE(mode.m_pInterModeData, nullptr);
  EXPECT_EQ(mode.m_pInterModeData->m_nCurrentMode, MODE_WRLD);
  EXPECT_EQ(mode.m_pInterModeData->m_nNextMode, 0);
  EXPECT_EQ(mode.m_pInterModeData->m_pData, nullptr);
  EXPECT_EQ(mode.m_nModeId, MODE_WRLD);
  EXPECT_EQ(g_nCurrentModeId, MODE_WRLD);
  EXPECT_STREQ(mode.GetModeName(), "wrld");
  EXPECT_TRUE(mode.m_bEscMenuAllowed);
  EXPECT_TRUE(mode.m_bModeChangeAllowed);
}

// A mode that leaves its dialog open when it goes, as a screen does that is deleted while a box
// is up.
class CBareMode : public CDDMode {
 public:
  HRESULT Init() override { return 0; }
  void Release() override {}
};

class CCountedData : public CDDInterModeDataObj {
 public:
  explicit CCountedData(int* pDeleted) : m_pDeleted(pDeleted) {}
  ~CCountedData() override { ++*m_pDeleted; }
  int* m_pDeleted;
};

// The record a mode still holds and a dialog it opened without a scene go with the mode; a record
// the shell took out, and a dialog a scene shows, are not deleted by it.
TEST_F(DDModeTest, TheRecordItHoldsAndADialogWithoutSceneGoWithTheMode) {
  int nPayloads = 0, nDialogs = 0;
  {
    CBareMode mode;
    mode.m_pInterModeData->SetData(new CCountedData(&nPayloads));
    mode.NewDialog(new CTestDialog(&nDialogs));
  }
  EXPECT_EQ(nPayloads, 1);
  EXPECT_EQ(nDialogs, 1);

  CDDInterModeData* pTaken = nullptr;
  {
    CBareMode mode;
    mode.m_pInterModeData->SetData(new CCountedData(&nPayloads));
    pTaken = mode.m_pInterModeData;
    mode.m_pInterModeData = nullptr;  // as the shell takes it for the next mode
    mode.m_pScene = new CScene;
    mode.NewDialog(new CTestDialog(&nDialogs));
    delete mode.m_pScene;  // the scene deletes the dialog it shows
    mode.m_pScene = nullptr;
    EXPECT_EQ(nDialogs, 2);
  }
  EXPECT_EQ(nPayloads, 1);
  EXPECT_EQ(nDialogs, 2);
  delete pTaken;
  EXPECT_EQ(nPayloads, 2);
}

TEST_F(DDModeTest, OnlyTheFirstModeChangeSignalCounts) {
  CTestMode mode(MODE_MENU);
  CDDInterModeData* pRecord = mode.SignalModeChange(MODE_WRLD);
  ASSERT_EQ(pRecord, mode.m_pInterModeData);
  EXPECT_EQ(pRecord->m_nNextMode, MODE_WRLD);
  EXPECT_TRUE(mode.m_bModeChangeSignalled);
  EXPECT_EQ(mode.SignalModeChange(MODE_EXIT), nullptr);
  EXPECT_EQ(pRecord->m_nNextMode, MODE_WRLD);
}

TEST_F(DDModeTest, PortraitIndicesFollowFirstUse) {
  CTestMode mode(MODE_WRLD);
  EXPECT_EQ(mode.GetPortraitIndex("anna"), 0);
  EXPECT_EQ(mode.GetPortraitIndex("bors"), 1);
  EXPECT_EQ(mode.GetPortraitIndex("cato"), 2);
  EXPECT_EQ(mode.GetPortraitIndex("anna"), 0);
}

TEST_F(DDModeTest, MouseMovesAndOtherMessagesReachTheMode) {
  CTestMode mode(MODE_WRLD);
  mode.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(100, 200));
  mode.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(65000, 7));
  EXPECT_EQ(mode.m_ptPrevMouse, CPoint2i(100, 200));
  EXPECT_EQ(mode.m_ptMouse, CPoint2i(65000, 7));  // both words unsigned
  mode.HandleMessage(nullptr, plat::WM_CHAR, 'r', 0);
  EXPECT_TRUE(mode.m_bRecordScreenshots);
  mode.HandleMessage(nullptr, plat::WM_CHAR, 'R', 0);
  EXPECT_FALSE(mode.m_bRecordScreenshots);
  EXPECT_EQ(mode.m_nOwnMessages, 4);
  EXPECT_EQ(mode.m_nLastMessage, plat::WM_CHAR);
}

TEST_F(DDModeTest, CloseDialogHandsTheDialogToTheModeAndDeletesIt) {
  int nDeleted = 0;
  CTestMode mode(MODE_WRLD);
  mode.m_pScene = new CScene;
  auto* pDialog = new CTestDialog(&nDeleted);
  mode.NewDialog(pDialog);
  EXPECT_TRUE(mode.m_bDialogOpen);
  EXPECT_EQ(mode.m_pScene->GetDialog(), pDialog);
  mode.CloseDialog();
  EXPECT_EQ(mode.m_nClosings, 1);  // the re-entrant close inside the handler did nothing
  EXPECT_EQ(mode.m_pClosedDialog, pDialog);
  EXPECT_EQ(nDeleted, 1);
  EXPECT_EQ(mode.m_pCurrentDialog, nullptr);
  EXPECT_FALSE(mode.m_bDialogOpen);
  EXPECT_EQ(mode.m_pScene->GetDialog(), nullptr);
}

TEST_F(DDModeTest, ADialogOpenedWhileClosingStaysCurrent) {
  int nDeleted = 0;
  CTestMode mode(MODE_WRLD);
  auto* pFirst = new CTestDialog(&nDeleted);
  auto* pSecond = new CTestDialog(&nDeleted);
  mode.NewDialog(pFirst);
  mode.m_pReplacement = pSecond;
  mode.CloseDialog();
  EXPECT_EQ(nDeleted, 1);
  EXPECT_EQ(mode.m_pCurrentDialog, pSecond);
  EXPECT_TRUE(mode.m_bDialogOpen);
  mode.CloseDialog();
  EXPECT_EQ(nDeleted, 2);
}

TEST_F(DDModeTest, ABlockingDialogStopsTheModesFrameStep) {
  int nDeleted = 0;
  CTestMode mode(MODE_WRLD);
  auto* pDialog = new CTestDialog(&nDeleted);
  mode.NewDialog(pDialog);
  mode.Action();
  EXPECT_EQ(mode.m_nSteps, 0);
  pDialog->m_bBlocking = false;
  mode.Action();
  EXPECT_EQ(mode.m_nSteps, 1);
  pDialog->m_bCloseRequested = true;
  pDialog->m_bBlocking = true;
  mode.Action();  // closes the dialog, then the mode goes on
  EXPECT_EQ(nDeleted, 1);
  EXPECT_EQ(mode.m_nSteps, 2);
}

// Esc never changes the mode or opens a dialog where it is blocked; in the 3D battle without the
// pause menu it goes back to the main menu.
TEST_F(DDModeTest, EscapeRules) {
  struct Case {
    int nMode;
    bool bBlocked;
    bool bMenuAllowed;
    bool bDialog;
    int nNextMode;  // -1: no change signalled
  };
  const Case cases[] = {
      {MODE_WRLD, true, true, false, -1},
      {MODE_WRLD, false, true, true, -1},
      {MODE_EXIT, false, true, false, -1},
      {MODE_WRLD, false, false, false, -1},
      {MODE_BTTL3D, false, false, false, MODE_MENU},
      {MODE_BTTL3D, true, true, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nMode);
    int nDeleted = 0;
    CTestMode mode(c.nMode);
    mode.m_pScene = new CScene;
    mode.m_bEscBlocked = c.bBlocked;
    mode.m_bEscMenuAllowed = c.bMenuAllowed;
    CTestDialog* pDialog = c.bDialog ? new CTestDialog(&nDeleted) : nullptr;
    if (pDialog) mode.NewDialog(pDialog);
    mode.HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    EXPECT_EQ(mode.m_pCurrentDialog, pDialog);
    EXPECT_EQ(mode.m_bModeChangeSignalled, c.nNextMode != -1);
    if (c.nNextMode != -1) {
      EXPECT_EQ(mode.m_pInterModeData->m_nNextMode, c.nNextMode);
    }
  }
}

// The pause menu as the program makes it known: a dialog of the menu's type that records what
// it was opened with and answers with the result the test gives it.
struct SFakeEscMenu {
  static inline SEscMenuResult s_result;
  static inline bool s_bSave = false, s_bLoad = false;
  static inline int s_nTarget = 0;
  static CDDDialog* Create(CDDMode&, bool bSave, bool bLoad, int nTarget) {
    s_bSave = bSave;
    s_bLoad = bLoad;
    s_nTarget = nTarget;
    return new CTestDialog(nullptr, DIALOG_TYPE_ESC_MENU);
  }
  static SEscMenuResult Take(CDDDialog&) {
    SEscMenuResult r = s_result;
    s_result = SEscMenuResult();
    return r;
  }
};

class CCountingMode : public CTestMode {
 public:
  using CTestMode::CTestMode;
  void OnEscMenuOpened() override { ++m_nMenusOpened; }
  int m_nMenusOpened = 0;
};

TEST_F(DDModeTest, EscOpensThePauseMenuAndItsResultLeadsToTheNextMode) {
  MODE_SetEscMenuMaker(SFakeEscMenu::Create, SFakeEscMenu::Take);
  struct Case {
    const char* name;
    SEscMenuResult result;
    int nNextMode;  // -1: the game goes on
    bool bPayload;
  };
  Case cases[] = {
      {"nothing", {}, -1, false},
      {"main menu", {true, nullptr, nullptr}, MODE_MENU, false},
      {"a loaded game", {false, new CDDInterModeDataObj, nullptr}, MODE_WRLD, true},
      {"a loaded mission", {false, nullptr, new CDDInterModeDataObj}, MODE_MISSION, true},
      {"the main menu before a load", {true, new CDDInterModeDataObj, nullptr}, MODE_MENU, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CCountingMode mode(MODE_TCTC);
    mode.m_pScene = new CScene;
    mode.HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    ASSERT_NE(mode.m_pCurrentDialog, nullptr);
    EXPECT_EQ(mode.m_pCurrentDialog->m_nType, DIALOG_TYPE_ESC_MENU);
    EXPECT_EQ(mode.m_nMenusOpened, 1);
    EXPECT_FALSE(SFakeEscMenu::s_bSave);
    EXPECT_EQ(SFakeEscMenu::s_nTarget, 1);
    CDDInterModeDataObj* pExpected = c.result.pWorldLoad ? c.result.pWorldLoad : c.result.pMission;
    SFakeEscMenu::s_result = c.result;
    mode.CloseDialog();
    EXPECT_EQ(mode.m_pCurrentDialog, nullptr);
    EXPECT_EQ(mode.m_bModeChangeSignalled, c.nNextMode != -1);
    if (c.nNextMode != -1) {
      EXPECT_EQ(mode.m_pInterModeData->m_nNextMode, c.nNextMode);
    }
    EXPECT_EQ(mode.m_pInterModeData->m_pData, c.bPayload ? pExpected : nullptr);
  }
  // Without a scene nothing opens.
  CCountingMode bare(MODE_TCTC);
  EXPECT_EQ(bare.OpenEscMenu(true, true, 1), 0);
  EXPECT_EQ(bare.m_pCurrentDialog, nullptr);
  EXPECT_EQ(bare.m_nMenusOpened, 0);
  MODE_SetEscMenuMaker(nullptr, nullptr);
}

TEST_F(DDModeTest, NetworkMessagesStopAtAModeChangeAndAtShutdown) {
  CTestMode mode(MODE_MCONN);
  EXPECT_EQ(mode.RouteNetworkMessage(nullptr, 0xFFFF0001, nullptr), 7);
  EXPECT_EQ(mode.RouteNetworkMessage(nullptr, DPN_MSGID_ENUM_HOSTS_QUERY, nullptr), E_FAIL);
  g_bShuttingDown = true;
  EXPECT_EQ(mode.RouteNetworkMessage(nullptr, 0xFFFF0001, nullptr), 0);
  g_bShuttingDown = false;
  mode.SignalModeChange(MODE_MENU);
  EXPECT_EQ(mode.RouteNetworkMessage(nullptr, 0xFFFF0001, nullptr), 0);
  EXPECT_EQ(mode.m_nNetworkMessages, 1);
}

}  // namespace
