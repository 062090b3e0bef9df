// The mode factory, the frame step with its pacing, the window procedure and the shutdown order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/GameMain.h"
#include "app/ModeFactory.h"
#include "campaign/CampaignData.h"
#include "menus/records/WorldInfo.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "shell/DDMode.h"
#include "shell/ModeIds.h"
#include "support/ShellTestSupport.h"

namespace {

// Constructions and deletions are noted here in the order they happen. Tests compare the whole
// list, so a wrong order, a leak or a second deletion shows as a difference.
std::vector<std::string> g_events;

class CCountedPayload : public CDDInterModeDataObj {
 public:
  // The value identifies the payload in the event list, so a test can tell which one was deleted.
  explicit CCountedPayload(int nValue) : m_nValue(nValue) {}
  ~CCountedPayload() override {
    g_events.push_back("payload " + std::to_string(m_nValue) + " deleted");
  }
  int m_nValue;
};

// A mode as the game's screens are written: it takes the payload it needs from the record it
// receives and deletes the record.
class CFactoryTestMode : public CDDMode {
 public:
  // The payload is detached before the record is deleted, because the record would otherwise
  // delete it as well. The construct event is noted last, so in the list the payload's deletion
  // comes before it.
  CFactoryTestMode(int nId, CDDInterModeData* pRecord) {
    SetModeId(nId);
    // The first mode of a test gets no record, and then the received values stay at -1.
    if (pRecord) {
      m_nReceivedFrom = pRecord->m_nCurrentMode;
      if (auto* p = dynamic_cast<CCountedPayload*>(pRecord->DetachData())) {
        m_nPayload = p->m_nValue;
        delete p;
      }
      delete pRecord;
    }
    g_events.push_back("construct " + std::to_string(nId));
  }
  ~CFactoryTestMode() override {
    Release();
    g_events.push_back("delete " + std::to_string(m_nModeId));
  }
  // The result comes from a static because GAME_InitMode both builds the mode and calls Init,
  // which leaves a test no moment to set it on the object.
  HRESULT Init() override { return s_nInitResult; }
  void Release() override {}
  HRESULT SpecificAction() override {
    ++m_nSteps;
    return 0;
  }
  // Notes the message and then passes it to the base class, so the normal handling still takes
  // place.
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override {
    m_vMessages.push_back(nMessage);
    return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
  }
  HRESULT HandleNetworkMessage(void*, uint32_t, void*) override {
    ++m_nNetworkMessages;
    // A value other than 0 lets a test tell the mode's own answer from the callback's answer when
    // no mode is asked.
    return 5;
  }

  static HRESULT s_nInitResult;
  int m_nReceivedFrom = -1;
  int m_nPayload = -1;
  int m_nSteps = 0;
  int m_nNetworkMessages = 0;
  std::vector<UINT> m_vMessages;
};
HRESULT CFactoryTestMode::s_nInitResult = 0;

std::set<int> g_missingClasses;  // ids the test creator pretends are not built

// For a missing id nothing is built and the record is not touched, so the factory still has to
// dispose of it.
CDDMode* CreateTestMode(int nId, const char*, CDDInterModeData* pRecord) {
  if (g_missingClasses.count(nId)) return nullptr;
  return new CFactoryTestMode(nId, pRecord);
}

// Puts the test creator in place of the real screens and resets the globals that the frame step,
// the callback and the shutdown share. Without that, one test's mode, clock or shutdown flag would
// reach the next.
class GameMainTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_events.clear();
    g_missingClasses.clear();
    CFactoryTestMode::s_nInitResult = 0;
    GAME_SetModeCreatorForTests(CreateTestMode);
    g_bShuttingDown = false;
    // With both times at 0, a test needs only to set the loop time above 34 for the next step to
    // run.
    g_dwLoopTime = 0;
    g_dwLastActionTime = 0;
  }
  void TearDown() override {
    // A test may end with a mode still current. Its record is deleted first and the pointer
    // cleared, and only then the mode. After a change to mode 0 the record is already null, which
    // delete accepts.
    if (g_pCurrentMode) {
      delete g_pCurrentMode->m_pInterModeData; g_pCurrentMode->m_pInterModeData = nullptr;
      delete g_pCurrentMode;
      g_pCurrentMode = nullptr;
    }
    GAME_SetModeCreatorForTests(nullptr);
    g_bShuttingDown = false;
    plat::ReleaseTestClock();
    ShellTest::TearDown();
  }
  // Gives null when there is no current mode or when it is not the test's class.
  CFactoryTestMode* Current() { return dynamic_cast<CFactoryTestMode*>(g_pCurrentMode); }
};

// Which ids are invalid and which have no class, in all five variants.
TEST_F(GameMainTest, FactoryChoosesTheClassByIdAndVariant) {
  // An id in noClass is valid but has no screen in that variant. The factory answers it with an
  // empty name, while an invalid id gets a null pointer.
  struct Variant {
    EGameVariant v;
    std::set<int> noClass;
  };
  const Variant variants[] = {
      {EGameVariant::Pemra, {}},
      {EGameVariant::Brask, {}},
      {EGameVariant::Ulvo, {}},
      {EGameVariant::Ozul, {MODE_DEBRIEF, MODE_TOURNAMENT}},
      {EGameVariant::Irda, {MODE_EVENT, MODE_DEBRIEF, MODE_TOURNAMENT}},
  };
  const std::set<int> invalid = {-5, -1, 0, 3, 19, 24, 1000};
  for (const Variant& variant : variants) {
    SetVariant(variant.v);
    // The range runs past both ends of the valid ids. Within 1 to 23 only 3 and 19 are invalid.
    for (int id = -5; id <= 25; ++id) {
      SCOPED_TRACE(testing::Message() << "variant " << static_cast<int>(variant.v) << " id " << id);
      const char* pszClass = GAME_GetModeClassName(id);
      if (invalid.count(id) || id < 0 || id > 23) {
        EXPECT_EQ(pszClass, nullptr);
      } else if (variant.noClass.count(id)) {
        EXPECT_STREQ(pszClass, "");
      } else {
        ASSERT_NE(pszClass, nullptr);
        EXPECT_STRNE(pszClass, "");
      }
    }
  }
  SetVariant(EGameVariant::Brask);
  // The suffix of a class need not match the variant: Brask uses Ulvo classes for some screens and
  // Irda classes for others.
  EXPECT_STREQ(GAME_GetModeClassName(MODE_DEBRIEF), "CDDModeDebriefUlvo");
  EXPECT_STREQ(GAME_GetModeClassName(MODE_CMENU), "CDDModeCMenuIrda");
  EXPECT_STREQ(GAME_GetModeClassName(MODE_CMPGNEND), "CDDModeCmpgnEndUlvo");
  EXPECT_STREQ(GAME_GetModeClassName(MODE_MISSION), "CDDModeMissionIrda");
  EXPECT_STREQ(GAME_GetModeClassName(MODE_WRLD), "CDDModeWrld");
  // Turning the flag off gives Brask the second world map class. It is still off for the Ulvo
  // check below, where the class stays CDDModeWrld.
  g_bBuildClassicWorldMap = false;
  EXPECT_STREQ(GAME_GetModeClassName(MODE_WRLD), "CDDModeWrld2");
  SetVariant(EGameVariant::Ulvo);
  EXPECT_STREQ(GAME_GetModeClassName(MODE_WRLD), "CDDModeWrld");
  EXPECT_STREQ(GAME_GetModeClassName(MODE_TCTC), "CDDModeTctcUlvo");
  SetVariant(EGameVariant::Irda);
  EXPECT_STREQ(GAME_GetModeClassName(MODE_MENU), "CDDModeMenuIrda");
  EXPECT_STREQ(GAME_GetModeClassName(MODE_CMPGNEND), "CDDModeCmpgnEndIrda");
}

TEST_F(GameMainTest, InvalidIdsShowTheBoxAndIdsWithoutClassStaySilent) {
  // The box tells two failures apart. An invalid id, or a class name for which the creator returns
  // nothing, shows it. A valid id that merely has no class in the variant does not.
  struct Case {
    EGameVariant v;
    int nId;
    bool bBox;
  };
  const Case cases[] = {
      {EGameVariant::Brask, MODE_BTTL, true},  {EGameVariant::Brask, 0, true},
      {EGameVariant::Brask, -3, true},         {EGameVariant::Brask, 24, true},
      {EGameVariant::Irda, MODE_EVENT, false}, {EGameVariant::Ozul, MODE_TOURNAMENT, false},
      {EGameVariant::Brask, MODE_LOGO, true},  // a screen the game does not have yet
  };
  g_missingClasses = {MODE_LOGO};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nId);
    SetVariant(c.v);
    g_events.clear();
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(new CCountedPayload(c.nId));
    // InitMode returns 0 even though no mode results, so a caller has to look at g_pCurrentMode.
    // The record and its payload are deleted in each of these cases.
    EXPECT_EQ(GAME_InitMode(c.nId, pRecord), 0);
    EXPECT_EQ(g_pCurrentMode, nullptr);
    EXPECT_EQ(g_events, std::vector<std::string>{"payload " + std::to_string(c.nId) + " deleted"});
    const bool bBox = NewLog().find("Message box \"Dravolen - Error\": Invalid Mode specified") !=
                      std::string::npos;
    EXPECT_EQ(bBox, c.bBox);
    EXPECT_EQ(GAME_Action(), E_FAIL);  // the next frame step ends the program
  }
}

// Notes its deletion, which also works through a CCampaignData pointer because the destructor is
// virtual.
class CCountedCampaign : public CCampaignData {
 public:
  CCountedCampaign() : CCampaignData(0) {}
  ~CCountedCampaign() override { g_events.push_back("campaign deleted"); }
};

// The map adopts the campaign its entry hands over; when no map is built for the record, the
// campaign goes with the record instead of being lost.
TEST_F(GameMainTest, ACampaignHandedToAMissingMapIsDeleted) {
  g_missingClasses = {MODE_WRLD};
  for (const int32_t nKind :
       {WORLD_ENTRY_NEW_CAMPAIGN, WORLD_ENTRY_CONTINUED, WORLD_ENTRY_BATTLE_RETURN}) {
    SCOPED_TRACE(nKind);
    g_events.clear();
    auto* pEntry = new CWorldInfo;
    pEntry->m_eEntryKind = nKind;
    CCampaignData* pCampaign = new CCountedCampaign;
    // The entry kind decides which field carries the campaign. New and continued campaigns go
    // through a pointer cell on the heap, while the return from a battle holds the campaign
    // directly.
    if (nKind == WORLD_ENTRY_NEW_CAMPAIGN) pEntry->m_ppNewCampaign = new CCampaignData*(pCampaign);
    if (nKind == WORLD_ENTRY_CONTINUED)
      pEntry->m_ppContinuedCampaign = new CCampaignData*(pCampaign);
    if (nKind == WORLD_ENTRY_BATTLE_RETURN) pEntry->m_pCampaignData = pCampaign;
    auto* pRecord = new CDDInterModeData;
    pRecord->SetData(pEntry);
    EXPECT_EQ(GAME_InitMode(MODE_WRLD, pRecord), 0);
    EXPECT_EQ(g_pCurrentMode, nullptr);
    EXPECT_EQ(g_events, std::vector<std::string>{"campaign deleted"});
  }
  // A saved-game entry names a file: nothing of the caller's is deleted with it.
  g_events.clear();
  // This campaign is on the stack, so deleting it would be an error in itself. Its own destructor
  // runs only at the end of the test, after the list was found empty.
  CCountedCampaign kept;
  auto* pEntry = new CWorldInfo;
  pEntry->m_eEntryKind = WORLD_ENTRY_SAVED_GAME;
  pEntry->m_pCampaignData = &kept;
  auto* pRecord = new CDDInterModeData;
  pRecord->SetData(pEntry);
  EXPECT_EQ(GAME_InitMode(MODE_WRLD, pRecord), 0);
  EXPECT_TRUE(g_events.empty());
}

TEST_F(GameMainTest, ModeChangeHandsRecordAndPayloadToTheNextModeAfterDeletingTheOld) {
  ASSERT_EQ(GAME_InitMode(MODE_WRLD, nullptr), 0);
  ASSERT_NE(Current(), nullptr);
  // InitMode got no record, yet the mode has one now: it is the outgoing record, on which a mode
  // leaves the payload for its successor.
  g_pCurrentMode->m_pInterModeData->SetData(new CCountedPayload(42));
  g_pCurrentMode->SignalModeChange(MODE_TCTC);
  g_nLogThreshold = 99;
  // The last step was at 0, so at 100 more than 34 ms have passed and the step that performs the
  // change runs.
  g_dwLoopTime = 100;
  EXPECT_EQ(GAME_Action(), 0);
  // Mode 6 is deleted before mode 5 is built, but the record outlives it. The payload is deleted
  // only when the new mode has read it, just before that mode's construct event.
  EXPECT_EQ(g_events, (std::vector<std::string>{"construct 6", "delete 6", "payload 42 deleted",
                                                "construct 5"}));
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->m_nModeId, MODE_TCTC);
  // The record still names the mode it came from, which is how the new mode knows its predecessor.
  EXPECT_EQ(Current()->m_nReceivedFrom, MODE_WRLD);
  EXPECT_EQ(Current()->m_nPayload, 42);
  EXPECT_EQ(NewLog(), "Calling new CDDModeTctcBrask()\n");
}

TEST_F(GameMainTest, NegativeInitIsReturnedAndTheModeStaysCurrent) {
  // The failure code goes back to the caller, but the mode is not thrown away. It stays in
  // g_pCurrentMode and is freed by the fixture.
  CFactoryTestMode::s_nInitResult = E_FAIL;
  EXPECT_EQ(GAME_InitMode(MODE_MENU, nullptr), E_FAIL);
  EXPECT_NE(Current(), nullptr);
}

TEST_F(GameMainTest, FrameStepRunsOnlyWhenMoreThan34msPassed) {
  struct Case {
    EGameVariant v;
    int nMode;
    uint32_t dwStep;
    bool bRuns;
  };
  // The wait must be longer than 34 ms, so 34 does not run and 35 does. The 3D battle already runs
  // after 30 ms and the Irda variant after 1, so the limit does not hold for them.
  const Case cases[] = {
      {EGameVariant::Brask, MODE_WRLD, 30, false}, {EGameVariant::Brask, MODE_WRLD, 34, false},
      {EGameVariant::Brask, MODE_WRLD, 35, true},  {EGameVariant::Brask, MODE_BTTL3D, 30, true},
      {EGameVariant::Irda, MODE_WRLD, 1, true},    {EGameVariant::Ulvo, MODE_MENU, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nMode << " after " << c.dwStep);
    SetVariant(c.v);
    ASSERT_EQ(GAME_InitMode(c.nMode, nullptr), 0);
    // Near the wrap of the 32-bit clock: the difference is taken unsigned.
    plat::SetTestClock(0xFFFFFFF0u);
    g_dwLoopTime = plat::GetTime();
    // Dating the last step 1000 ms back makes sure that the first step runs in every case.
    g_dwLastActionTime = g_dwLoopTime - 1000;
    GAME_Action();  // the first step runs and sets the time of the last step
    ASSERT_EQ(Current()->m_nSteps, 1);
    plat::StepTestClock(c.dwStep);
    g_dwLoopTime = plat::GetTime();
    EXPECT_EQ(GAME_Action(), 0);
    EXPECT_EQ(Current()->m_nSteps, c.bRuns ? 2 : 1);
    // Each case starts its own mode, so this one is removed by hand, record first.
    delete g_pCurrentMode->m_pInterModeData; g_pCurrentMode->m_pInterModeData = nullptr;
    delete g_pCurrentMode;
    g_pCurrentMode = nullptr;
  }
}

TEST_F(GameMainTest, ChangeToModeZeroPostsQuitOnce) {
  ASSERT_EQ(GAME_InitMode(MODE_MENU, nullptr), 0);
  g_pCurrentMode->SignalModeChange(MODE_QUIT);
  g_dwLoopTime = 1000;
  EXPECT_EQ(GAME_Action(), 0);
  // The change to mode 0 uses up the record but leaves the mode itself current. The step at 2000
  // therefore still meets a mode, and must not post a second quit message.
  EXPECT_EQ(g_pCurrentMode->m_pInterModeData, nullptr);
  g_dwLoopTime = 2000;
  EXPECT_EQ(GAME_Action(), 0);
  plat::MSG msg;
  ASSERT_TRUE(plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE));
  EXPECT_EQ(msg.message, plat::WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
  // The queue is empty after one quit message, although two frame steps ran.
  EXPECT_FALSE(plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE));
}

TEST_F(GameMainTest, WindowProcedureRoutesToTheMode) {
  ASSERT_EQ(GAME_InitMode(MODE_MENU, nullptr), 0);
  // Moving, sizing, maximising and monitor power are refused; the command is compared whole.
  for (WPARAM w : {plat::SC_MOVE, plat::SC_SIZE, plat::SC_MAXIMIZE, plat::SC_MONITORPOWER})
    EXPECT_EQ(GAME_WndProc(nullptr, plat::WM_SYSCOMMAND, w, 0), 1);
  EXPECT_TRUE(Current()->m_vMessages.empty());
  // With low bits set it is another command, which the mode gets like any other.
  GAME_WndProc(nullptr, plat::WM_SYSCOMMAND, plat::SC_MOVE | 2, 0);
  GAME_WndProc(nullptr, plat::WM_SYSCOMMAND, plat::SC_MINIMIZE, 0);
  GAME_WndProc(nullptr, plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(3, 4));
  EXPECT_EQ(Current()->m_ptMouse, CPoint2i(3, 4));
  // Set to 1 first, so that the change to 0 on minimising can be seen. Restoring sets it back to
  // 1.
  g_bAppActive = 1;
  GAME_WndProc(nullptr, plat::WM_SIZE, plat::SIZE_MINIMIZED, 0);
  EXPECT_EQ(g_bAppActive, 0);
  GAME_WndProc(nullptr, plat::WM_SIZE, plat::SIZE_RESTORED, 0);
  EXPECT_EQ(g_bAppActive, 1);
  // The four refused commands are absent. The altered move command and the minimise command are
  // the two WM_SYSCOMMAND entries, and the size messages reach the mode although the window
  // procedure also acts on them.
  EXPECT_EQ(Current()->m_vMessages,
            (std::vector<UINT>{plat::WM_SYSCOMMAND, plat::WM_SYSCOMMAND, plat::WM_MOUSEMOVE,
                               plat::WM_SIZE, plat::WM_SIZE}));
}

// The answer shows who handled the message: 0 when there is no mode or the shutdown has begun, 5
// from the test mode. The count of 1 at the end proves that the call during shutdown did not reach
// the mode.
TEST_F(GameMainTest, NetworkCallbackReachesTheModeUntilShutdown) {
  EXPECT_EQ(GAME_DirectPlayCallback(nullptr, 0xFFFF0001, nullptr), 0);  // no mode
  ASSERT_EQ(GAME_InitMode(MODE_MCONN, nullptr), 0);
  EXPECT_EQ(GAME_DirectPlayCallback(nullptr, 0xFFFF0001, nullptr), 5);
  g_bShuttingDown = true;
  EXPECT_EQ(GAME_DirectPlayCallback(nullptr, 0xFFFF0001, nullptr), 0);
  EXPECT_EQ(Current()->m_nNetworkMessages, 1);
}

TEST_F(GameMainTest, ShutdownFreesInOrderAndLogsEachStep) {
  ASSERT_EQ(GAME_InitMode(MODE_WRLD, nullptr), 0);
  g_pCurrentMode->m_pInterModeData->SetData(new CCountedPayload(7));
  g_pOptions = new COptionsInfo;
  g_nLogThreshold = 25;
  // Reads away what was logged so far, so that the next call returns only the shutdown lines.
  NewLog();
  GAME_Release();
  GAME_FreeSound();
  GAME_FreeDirectPlay();
  EXPECT_EQ(NewLog(),
            "::GAME_Release\n"
            "::GAME_ReleaseCurrentMode() - current mode=6\n"
            "Entering GAME_FreeSound()\n"
            "Entering GAME_FreeDirectPlay()\n");
  // In the shutdown the payload goes before the mode, unlike in a mode change, where the payload
  // outlives the old mode.
  EXPECT_EQ(g_events, (std::vector<std::string>{"construct 6", "payload 7 deleted", "delete 6"}));
  EXPECT_TRUE(g_bShuttingDown);
  EXPECT_EQ(g_pCurrentMode, nullptr);
  EXPECT_EQ(g_pOptions, nullptr);
  // After the release the callback meets neither a mode nor a running game and must still answer
  // 0.
  EXPECT_EQ(GAME_DirectPlayCallback(nullptr, 0xFFFF0001, nullptr), 0);
}

// Alt+X on the running game's window goes through the accelerator to a close, the window is
// destroyed and the quit message carries exit code 0.
TEST_F(GameMainTest, AltXEndsTheGameWithExitCodeZero) {
  // Windowing is started anew, so that the window class and the message queue of this test begin
  // empty.
  plat::ShutdownWindowing();
  ASSERT_TRUE(plat::InitWindowing());
  plat::WNDCLASS wc;
  wc.lpfnWndProc = &GAME_WndProc;
  wc.lpszClassName = "GameMainTest";
  ASSERT_NE(plat::RegisterClass(wc), 0);
  plat::HWND hwnd = plat::CreateWindowEx(0, "GameMainTest", "Velmar 3", plat::WS_POPUP, 0, 0, 1024,
                                         768, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  plat::ShowWindow(hwnd, plat::SW_SHOW);
  plat::ACCEL accel;
  // The key is given as a virtual key code and counts only together with Alt.
  accel.fVirt = plat::FVIRTKEY | plat::FALT;
  accel.key = 'X';
  accel.cmd = 40001;
  plat::HACCEL hAccel = plat::CreateAcceleratorTable(&accel, 1);
  ASSERT_EQ(GAME_InitMode(MODE_MENU, nullptr), 0);

  plat::inject::Key("Left Alt", true);
  plat::inject::Key("X", true);
  bool bQuit = false;
  // Starts at 99, so that the 0 checked at the end must come from the quit message.
  WPARAM nExitCode = 99;
  plat::MSG msg;
  // The number of rounds is limited, so a close that never comes fails the test and does not hang
  // it.
  for (int i = 0; i < 100 && !bQuit; ++i) {
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
      // PeekMessage returns true for the quit message too, unlike GetMessage, so it has to be
      // recognised here. The break leaves the inner loop and bQuit ends the outer one.
      if (msg.message == plat::WM_QUIT) {
        bQuit = true;
        nExitCode = msg.wParam;
        break;
      }
      // A message that the accelerator table has turned into a command is already dealt with and
      // must not be dispatched again as a key press.
      if (!plat::TranslateAccelerator(hwnd, hAccel, &msg)) plat::DispatchMessage(&msg);
    }
  }
  EXPECT_TRUE(bQuit);
  EXPECT_EQ(nExitCode, 0u);
  EXPECT_FALSE(plat::IsWindow(hwnd));
  plat::ShutdownWindowing();
}

}  // namespace
