// The campaign map screen on the sample campaign, headless: made from a hand-over record, Init
// with a composing renderer, keys sent as window messages, the clock stepped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <cstring>
#include <utility>
#include <vector>
#include <memory>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgPopularityReward.h"
#include "campaigndlg/DlgAINinjaMissionResult.h"
#include "campaigndlg/DlgDeclarationOfWar.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgSaveGame.h"
#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "menus/records/CmpgnEndInfo.h"
#include "shell/InterModeData.h"
#include "shell/ModeIds.h"
#include "foundation/math/Date.h"
#include "foundation/math/RandStream.h"
#include "nations/EventRecord.h"
#include "nations/Nation.h"
#include "shell/SoundX.h"
#include "sound/Sound.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/WorldArmy.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/image/TiledPicture.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDImageSet.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleCampaign.h"
#include "sampledata/WorldMapFiles.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "persons/TerritoryList.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "dialogs/DialogParts.h"
#include "support/ScopedGlobals.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "WorldMapTestSupport.h"

namespace {

class WorldScreenTest : public WorldMapTest {
 protected:
  static LRESULT Send(CDDModeWrld& w, UINT msg, WPARAM wp, LPARAM lp = 0) {
    return w.SpecificHandleMessage(nullptr, msg, wp, lp);
  }
  static void Key(CDDModeWrld& w, int vk) {
    Send(w, plat::WM_KEYDOWN, static_cast<WPARAM>(vk));
    Send(w, plat::WM_KEYUP, static_cast<WPARAM>(vk));
  }
  // One frame step after the clock moved on by a map tick.
  static void Step(CDDModeWrld& w) {
    plat::StepTestClock(WRLD_MAP_TICK_MS);
    w.SpecificAction();
  }
  // The player's nation and the second sample nation, the second given the first's colour;
  // both null when either is missing.
  static std::pair<CNation*, CNation*> NationsOfOneColour(CDDModeWrld& w) {
    CNation* pPlayer = w.FindNation(sampledata::kSamplePlayerNationID);
    CNation* pOther = w.FindNation(sampledata::kSampleSecondNationID);
    if (!pPlayer || !pOther) return {nullptr, nullptr};
    pOther->m_nColourID = pPlayer->m_nColourID;
    return {pPlayer, pOther};
  }
  static int32_t MonthCount(const CDDModeWrld& w) {
    return w.m_pCampaignData->m_date.m_nYear * 12 + w.m_pCampaignData->m_date.m_nMonth;
  }
};

TEST_F(WorldScreenTest, LoadedGameShowsTheMapWithCastlesArmiesAndTheDate) {
  CDDModeWrld& w = Start();
  CDDScrollScene* pScene = w.GetScrollScene();
  ASSERT_NE(pScene, nullptr);
  EXPECT_EQ(w.m_nMapWidth, CAMPAIGN_WORLD_WIDTH);
  EXPECT_EQ(w.m_nMapHeight, CAMPAIGN_WORLD_HEIGHT);
  // The view lies above the interface bar of 155 pixels.
  EXPECT_EQ(pScene->m_rectViewport.m_nBottom, 768 - 155);
  EXPECT_TRUE(pScene->m_bHasMiniMap);
  const CCampaignData& c = *w.m_pCampaignData;
  EXPECT_EQ(w.GetActiveNationID(), sampledata::kSamplePlayerNationID);
  EXPECT_FALSE(w.m_turn.m_bComputerTurn);
  // The map data was built: the influence map has its cities.
  EXPECT_GT(c.m_influenceMap.GetCityCount(), 0);
  int nCastles = 0;
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles) {
    const CDDSprite* pSprite = pScene->GetSprite(pCastle->m_nID + 2);
    if (pCastle->IsSpecialCastle()) {
      EXPECT_EQ(pSprite, nullptr);
      continue;
    }
    ++nCastles;
    ASSERT_NE(pSprite, nullptr) << pCastle->m_nID;
    EXPECT_EQ(pSprite->GetColumn(), CDDModeWrld::GetCastleSizeClass(pCastle->m_resource.m_nPopulation));
    EXPECT_NE(pScene->GetSprite(pCastle->m_nID + WRLD_SPRITE_CITY_DOT), nullptr);
  }
  EXPECT_EQ(nCastles, 20);
  for (const CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies)
    EXPECT_NE(pScene->GetSprite(pArmy->m_nID + 192), nullptr) << pArmy->m_nID;
  const CTextBlock* pDate = pScene->GetTextBlock(WRLD_TEXT_DATE);
  ASSERT_NE(pDate, nullptr);
  EXPECT_EQ(std::u16string(pDate->GetText()), u"1542");
  // Without the projection bit the grid is not drawn at Init.
  EXPECT_EQ(w.m_nHexLineCount, 0);
}

// While the map builds its data the player sees each stage's text at the top left of the map, each
// drawn as its stage begins, and no text once the map is built.
TEST_F(WorldScreenTest, TheLoadShowsEachStageAtTheTopLeftAndThenNoText) {
  struct StageRecorder : BufferRenderer {
    StageRecorder() : BufferRenderer(1024, 768) {}
    std::vector<std::u16string> texts;
    HRESULT DrawScene(CScene* pScene) override {
      const CTextBlock* p = pScene ? pScene->GetTextBlock(0) : nullptr;
      if (p && p->m_nX == 20 && p->m_nY == 20) texts.push_back(p->GetText());
      return BufferRenderer::DrawScene(pScene);
    }
  };
  StageRecorder recorder;
  ScopedValue<CRenderer*> renderer(g_pRenderer);
  g_pRenderer = &recorder;
  CDDModeWrld& w = Start();
  std::vector<std::u16string> expected;
  for (const char* key : {"LOCALTEXT_STD_WRLD_LOADING_TXT_CAMPAIGN_DATA",
                          "LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_PATHFINDER_DATA",
                          "LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_HIGHWAY_GRAPH",
                          "LOCALTEXT_STD_WRLD_LOADING_TXT_INIT_INFLUMAP",
                          "LOCALTEXT_STD_WRLD_LOADING_TXT_IMGSP"}) {
    const CTextBlock* p = DLG_GetTextBlockByTag(key);
    ASSERT_NE(p, nullptr) << key;
    ASSERT_NE(p->GetText()[0], u'#') << key << " has no text in the sample set";
    expected.push_back(p->GetText());
  }
  EXPECT_EQ(recorder.texts, expected);
  EXPECT_EQ(w.GetScrollScene()->GetTextBlock(0), nullptr);
}

TEST_F(WorldScreenTest, CastleSizeClassesChangeAtTheirPopulations) {
  const int32_t cases[][2] = {{0, 0},     {24999, 0},  {25000, 1},  {49999, 1},
                              {50000, 2}, {80000, 3},  {149999, 3}, {150000, 4},
                              {-1, 4}};
  for (const auto& c : cases) EXPECT_EQ(CDDModeWrld::GetCastleSizeClass(c[0]), c[1]) << c[0];
}

TEST_F(WorldScreenTest, MissingBackgroundFailsInit) {
  CDDModeWrld& w = Enter();
  SetVariant(EGameVariant::Ulvo);  // a variant folder the sample set lacks
  EXPECT_EQ(w.Init(), E_FAIL);
  EXPECT_NE(w.m_pScene, nullptr);  // kept for Release
  EXPECT_NE(NewLog().find("CDDModeWrld::Init() - Failed Creating New Bkgnd"), std::string::npos);
  SetVariant(EGameVariant::Brask);
}

TEST_F(WorldScreenTest, IrdaStartsTheMapFromTheRootFolders) {
  // The sample campaign handed over in memory, as a new campaign comes.
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = WORLD_ENTRY_NEW_CAMPAIGN;
  pInfo->m_ppNewCampaign = new CCampaignData*(SampleCampaign());
  CDDModeWrld& w = Enter(pInfo);
  SetVariant(EGameVariant::Irda);  // reads the campaign screen's files without a variant folder
  const HRESULT hr = w.Init();
  const std::string log = NewLog();
  SetVariant(EGameVariant::Brask);
  EXPECT_EQ(hr, 0) << log;
  EXPECT_NE(w.GetScrollScene()->GetSprite(93822), nullptr);
}

TEST_F(WorldScreenTest, IrdaLoadsTheSampleSlotFromTheRootFolders) {
  // The saved slot as the load screen hands it over, read where Irda keeps its slots.
  SetVariant(EGameVariant::Irda);
  CDDModeWrld& w = Enter(SavedGameEntry());
  bool bFound = false;
  CSavedGameSlotInfo info;
  const bool bRead = SAVEDSLOT_ReadSlot(sampledata::kSampleSavedSlots[0], &info, &bFound);
  const HRESULT hr = w.Init();
  const std::string log = NewLog();
  SetVariant(EGameVariant::Brask);
  EXPECT_TRUE(bRead && bFound);
  EXPECT_EQ(info.m_nNationID, sampledata::kSamplePlayerNationID);
  ASSERT_EQ(hr, 0) << log;
  ASSERT_NE(w.m_pCampaignData, nullptr);
  EXPECT_EQ(w.m_pCampaignData->m_nPlayerNationID, sampledata::kSamplePlayerNationID);
  const CNation* pPlayer = w.m_pCampaignData->m_nationList.GetNationByID(sampledata::kSamplePlayerNationID);
  ASSERT_TRUE(pPlayer && pPlayer->GetCapital());
  EXPECT_NE(w.GetScrollScene()->GetSprite(pPlayer->GetCapital()->m_nID + 2), nullptr);
}

TEST_F(WorldScreenTest, EnterEndsTheTurnOnlyWhileTheMapIsIdle) {
  CDDModeWrld& w = Start();
  const int32_t nMonth = MonthCount(w);
  w.m_bCityPanelOpen = true;
  Key(w, plat::VK_RETURN);
  EXPECT_FALSE(w.m_turn.m_bComputerTurn);
  w.m_bCityPanelOpen = false;
  Key(w, plat::VK_RETURN);
  // The cycle-wide steps and the first nation's turn ran at once.
  EXPECT_TRUE(w.m_turn.m_bComputerTurn);
  EXPECT_EQ(w.GetActiveNationID(), w.m_pCampaignData->m_nationList.m_lstNations.front()->m_nID);
  // Each frame step gives the next nation its turn or moves one of its computer armies to the
  // goal it decided on; the step after the last nation ends the cycle. The turn waits while the
  // player reads a war declared on him or an agent's mission against him, and goes on once he
  // closes it.
  const int nNations = w.m_pCampaignData->m_nationList.GetCount();
  int nSteps = 0;
  bool bOffered = false;
  while (w.m_turn.m_bComputerTurn && nSteps < 100) {
    Step(w);
    bOffered = CloseRewardOffer(w) || bOffered;
    if (dynamic_cast<CDlgDeclarationOfWar*>(w.m_pCurrentDialog) ||
        dynamic_cast<CDlgAINinjaMissionResult*>(w.m_pCurrentDialog))
      w.CloseDialog();
    ++nSteps;
  }
  EXPECT_TRUE(bOffered);
  EXPECT_FALSE(w.m_turn.m_bComputerTurn);
  EXPECT_GE(nSteps, nNations);
  EXPECT_LT(nSteps, 100);
  EXPECT_EQ(MonthCount(w), nMonth + 1);
  EXPECT_EQ(w.GetActiveNationID(), sampledata::kSamplePlayerNationID);
  EXPECT_EQ(std::u16string(w.m_pScene->GetTextBlock(WRLD_TEXT_DATE)->GetText()), u"1542");
}

TEST_F(WorldScreenTest, F1QueuesTheHelpAndAnOpenDialogStopsTheMapButNotTheFrames) {
  CDDModeWrld& w = Start();
  Key(w, plat::VK_F1);
  EXPECT_EQ(w.m_pCurrentDialog, nullptr);
  EXPECT_EQ(w.m_pendingDialogs.GetCount(), 1);
  Step(w);
  ASSERT_NE(dynamic_cast<CDlgHelp*>(w.m_pCurrentDialog), nullptr);
  EXPECT_EQ(w.m_pendingDialogs.GetCount(), 0);
  // With the dialog open the map update does not run: the end of turn waits.
  Key(w, plat::VK_RETURN);
  const int32_t nActive = w.GetActiveNationID();
  const uint32_t dwTick = w.m_dwLastMapTick;
  const int32_t nFrame = w.m_nFrameCounter;
  Step(w);
  EXPECT_EQ(w.m_dwLastMapTick, dwTick);
  EXPECT_EQ(w.GetActiveNationID(), nActive);
  EXPECT_EQ(w.m_nFrameCounter, (nFrame + 1) % 8);
  // A dialog on the map opens meanwhile: it waits at the front of the queue, the open one stays.
  CWorldModeInterface& map = w;
  EXPECT_EQ(map.GetCampaignData(), w.m_pCampaignData);
  EXPECT_EQ(map.GetMapSize(), CPoint2i(CAMPAIGN_WORLD_WIDTH, CAMPAIGN_WORLD_HEIGHT));
  CDDDialog* pOpen = w.m_pCurrentDialog;
  auto* pWaiting = new CDlgHelp(WRLD_HELP_CONTEXT, false);
  map.OpenDialog(pWaiting);
  EXPECT_EQ(w.m_pCurrentDialog, pOpen);
  EXPECT_EQ(map.GetPendingDialogs().GetFirst(), pWaiting);
}

TEST_F(WorldScreenTest, ZoomKeysAndWheel) {
  CDDModeWrld& w = Start();
  CDDScrollScene& s = *w.GetScrollScene();
  s.SetZoom(-1.0);  // the middle, from where both ways are open
  const double mid = s.GetZoom();
  struct Case {
    const char* what;
    bool ctrl, shift;
    UINT msg;
    WPARAM wp;
    double expected;  // < 0: the scene's limit -1 max, -2 min, -3 middle
  };
  const Case cases[] = {
      {"numpad +", false, false, plat::WM_KEYDOWN, plat::VK_ADD, mid + 0.05},
      {"numpad -", false, false, plat::WM_KEYDOWN, plat::VK_SUBTRACT, mid - 0.05},
      {"Ctrl numpad +", true, false, plat::WM_KEYDOWN, plat::VK_ADD, -1},
      {"Ctrl numpad -", true, false, plat::WM_KEYDOWN, plat::VK_SUBTRACT, -2},
      {"Shift numpad +", false, true, plat::WM_KEYDOWN, plat::VK_ADD, -3},
      {"wheel 240", false, false, plat::WM_MOUSEWHEEL, plat::MAKEWPARAM(0, 240), mid + 0.1},
      {"wheel 60", false, false, plat::WM_MOUSEWHEEL, plat::MAKEWPARAM(0, 60), mid},
      {"wheel -120", false, false, plat::WM_MOUSEWHEEL, plat::MAKEWPARAM(0, static_cast<WORD>(-120)),
       mid - 0.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.SetZoom(mid);
    if (c.ctrl) Send(w, plat::WM_KEYDOWN, plat::VK_CONTROL);
    if (c.shift) Send(w, plat::WM_KEYDOWN, plat::VK_SHIFT);
    Send(w, c.msg, c.wp);
    Send(w, plat::WM_KEYUP, plat::VK_CONTROL);
    Send(w, plat::WM_KEYUP, plat::VK_SHIFT);
    const double expected = c.expected == -1   ? s.m_dMaxZoom
                            : c.expected == -2 ? s.m_dMinZoom
                            : c.expected == -3 ? (s.m_dMinZoom + s.m_dMaxZoom) / 2
                                               : c.expected;
    EXPECT_NEAR(s.GetZoom(), expected, 1e-9);
  }
  // A panel open: the wheel does not zoom.
  s.SetZoom(mid);
  w.m_bArmyPanelOpen = true;
  Send(w, plat::WM_MOUSEWHEEL, plat::MAKEWPARAM(0, 240));
  EXPECT_NEAR(s.GetZoom(), mid, 1e-9);
}

TEST_F(WorldScreenTest, LeftAndRightBrowseThePlayersCastlesOnKeyUp) {
  CDDModeWrld& w = Start();
  const CCastle* pCapital = w.m_pSelectedCastle;
  ASSERT_NE(pCapital, nullptr);
  // A selected army and a hidden castle title, which the castle's selection changes.
  CWorldArmy* pArmy = w.m_pCampaignData->m_worldArmyList.m_lstArmies.front();
  w.RefreshSelection(pArmy, false);
  ASSERT_EQ(w.m_pSelectedArmy, pArmy);
  CDDSprite* pTitle = w.GetScrollScene()->GetSprite(WRLD_SPRITE_INFO_TITLE);
  ASSERT_NE(pTitle, nullptr);
  pTitle->SetVisible(false);
  Send(w, plat::WM_KEYDOWN, plat::VK_RIGHT);
  EXPECT_EQ(w.m_pSelectedCastle, pCapital);
  EXPECT_EQ(w.m_pSelectedArmy, pArmy);
  Send(w, plat::WM_KEYUP, plat::VK_RIGHT);
  const CCastle* pNext = w.m_pSelectedCastle;
  ASSERT_NE(pNext, pCapital);
  EXPECT_EQ(pNext->GetNationID(), sampledata::kSamplePlayerNationID);
  EXPECT_EQ(w.m_nSelectedCastleID, pNext->m_nID);
  EXPECT_EQ(w.GetScrollScene()->GetView().GetCentre(), pNext->m_ptPosition);
  EXPECT_EQ(w.m_pSelectedArmy, nullptr);
  EXPECT_TRUE(pTitle->IsVisible());
  Key(w, plat::VK_LEFT);
  EXPECT_EQ(w.m_pSelectedCastle, pCapital);
}

TEST_F(WorldScreenTest, HexagonGridFollowsTheVariantAndTheRecord) {
  CDDModeWrld& w = Start();
  w.CreateHexGridOverlay();
  // 122 x 85 blocks of 8 cells, 4 lines each.
  EXPECT_EQ(w.m_nHexLineCount, 122 * 85 * 8 * 4);
  auto line = [&](int32_t nID) -> const CRenderLine* {
    for (CRenderObj* p : w.m_pScene->m_listLines.m_lstObjects)
      if (p->m_nID == nID) return static_cast<const CRenderLine*>(p);
    return nullptr;
  };
  const CRenderLine* pFirst = line(WRLD_HEX_LINE_FIRST);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pFirst->m_ptStart, CPoint2i(45, 42));
  EXPECT_EQ(pFirst->m_ptEnd, CPoint2i(75, 24));
  EXPECT_EQ(pFirst->m_dwColor, WRLD_HEX_LINE_COLOUR);
  EXPECT_EQ(pFirst->m_nZ, WRLD_HEX_LINE_DEPTH);
  EXPECT_TRUE(pFirst->m_dwFlags & RF_ZOOMED);
  const CRenderLine* pFourth = line(WRLD_HEX_LINE_FIRST + 3);
  ASSERT_NE(pFourth, nullptr);
  EXPECT_EQ(pFourth->m_ptStart, CPoint2i(75, 59));
  EXPECT_EQ(pFourth->m_ptEnd, CPoint2i(45, 42));
  // The second block of the first column has its origin at (30, 94): its first cell's left
  // corner lies at (45, 94 + 17).
  const CRenderLine* pSecondBlock = line(WRLD_HEX_LINE_FIRST + 32);
  ASSERT_NE(pSecondBlock, nullptr);
  EXPECT_EQ(pSecondBlock->m_ptStart, CPoint2i(45, 111));
  DropMode();

  // No grid without the Brask or Pemra bit, or with another angle or width.
  struct Case {
    EGameVariant v;
    double angle, width;
  };
  const Case none[] = {{EGameVariant::Ozul, 60, 60}, {EGameVariant::Ulvo, 0, 0},
                       {EGameVariant::Irda, 0, 0},   {EGameVariant::Brask, 90, 60},
                       {EGameVariant::Brask, 60, 59}};
  for (const Case& c : none) {
    CDDModeWrld& e = Enter();
    ASSERT_TRUE(e.InitCampaignData());
    e.m_pScene = new CDDScrollScene;
    e.m_pCampaignData->m_landPathMap.m_Hexagon.Init(c.angle, c.width);
    SetVariant(c.v);
    e.CreateHexGridOverlay();
    SetVariant(EGameVariant::Brask);
    EXPECT_EQ(e.m_nHexLineCount, 0) << static_cast<int>(c.v) << " " << c.angle << " " << c.width;
    EXPECT_TRUE(e.m_pScene->m_listLines.m_lstObjects.empty());
    DropMode();
  }
}

TEST_F(WorldScreenTest, LogStartsAnewEveryTenYearsButNotIn1548) {
  struct Case {
    int32_t year, month, start;
    bool due;
  };
  const Case cases[] = {{1552, 0, 1542, true},  {1552, 1, 1542, false}, {1551, 0, 1542, false},
                        {1548, 0, 1538, false}, {1558, 0, 1538, true},  {1542, 0, 1542, true},
                        {1562, 0, 1542, true}};
  for (const Case& c : cases)
    EXPECT_EQ(CCampaignTurn::IsLogRotationDue(CDate(c.year, c.month, 1, 0, 0), c.start), c.due)
        << c.year << "-" << c.month << " from " << c.start;
}

TEST_F(WorldScreenTest, TheCycleEndingWithNation22KeepsTheColours) {
  CDDModeWrld& w = Start();
  // Two nations of one colour: the end of a cycle tells them apart, unless nation 22 ended it.
  const auto [pPlayer, pOther] = NationsOfOneColour(w);
  ASSERT_NE(pOther, nullptr);
  for (int32_t nLast : {22, 9}) {
    SCOPED_TRACE(nLast);
    w.m_turn.m_bComputerTurn = true;
    w.SetActiveNation(nLast);
    w.m_turn.FinishCycle();
    EXPECT_EQ(pPlayer->m_nColourID == pOther->m_nColourID, nLast == 22);
  }
  for (const CNation* p : {pPlayer, pOther})
    EXPECT_EQ(w.GetClanBaseColor(p->m_nID), p->m_nColourID == 5 ? 0xCC2996u : sampledata::NationColour(p->m_nColourID));
}

TEST_F(WorldScreenTest, TheRulersOldAgeIsToldOnceFromTheCampaignsThirdYear) {
  CDDModeWrld& w = StartIdle();
  CCampaignData& c = *w.m_pCampaignData;
  CPerson* pRuler = w.FindNation(sampledata::kSamplePlayerNationID)->GetRuler(false);
  ASSERT_NE(pRuler, nullptr);
  pRuler->m_nSpareRollF = 60;  // the years he is given
  const CTextBlock* pWarning = DLG_GetTextBlockByTag("LOCALTEXT_Irda_WRLD_OLDAGE_WARNING");
  ASSERT_NE(pWarning, nullptr);
  auto warned = [&] {
    if (!dynamic_cast<CDDDlgClickableImage*>(w.m_pCurrentDialog)) return false;
    for (const auto& [id, pBlock] : w.m_pCurrentDialog->m_mapTextBlocks.m_mapBlocks)
      if (pBlock && pBlock->HasText() && std::u16string(pBlock->GetText()).find(u"grows old") != std::u16string::npos)
        return true;
    return false;
  };
  struct Case {
    int32_t nMonths, nAge;
    bool bSkip, bWarned;
  };
  const Case cases[] = {{25, 61, false, true},  {24, 61, false, false}, {25, 60, false, false},
                        {25, 61, true, false},  {120, 90, false, true}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.nMonths * 1000 + t.nAge);
    w.CloseDialog();
    c.m_bMarkerB = 0;
    const int32_t nStart = c.m_date.m_nYear * 12 + c.m_date.m_nMonth - t.nMonths;
    c.m_dateLast = CDate(nStart / 12, nStart % 12, 1, 0, 0);
    pRuler->m_nBirthYear = c.m_date.m_nYear - t.nAge;
    w.m_turn.StartPlayersTurn(false, t.bSkip);
    EXPECT_EQ(warned(), t.bWarned);
    EXPECT_EQ((c.m_bMarkerB & 1) != 0, t.bWarned);
    // Once told, never again; a warning held back comes with the next turn.
    w.CloseDialog();
    w.m_turn.StartPlayersTurn(false, false);
    EXPECT_EQ(warned(), t.bSkip);
  }
}

TEST_F(WorldScreenTest, ArmyStepsOntoNearPointsAndSplitsFarSegments) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = w.m_pCampaignData->m_worldArmyList.m_lstArmies.front();
  ASSERT_NE(pArmy, nullptr);
  const CPoint2i at = pArmy->m_ptLocation;
  struct Case {
    int dx;
    bool split;
    CPoint2i after;
  };
  const Case cases[] = {{22, false, at + CPoint2i(22, 0)}, {23, true, at + CPoint2i(15, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    pArmy->SetLocation(at);
    pArmy->m_listPath.RemoveAll();
    pArmy->m_listPath.AddTail(at + CPoint2i(c.dx, 0));
    pArmy->m_dMovePointsLeft = 100.0;
    pArmy->m_dMoveReserve = 0.0;
    bool bFinished = true, bInView = false, bSplit = false;
    w.m_turn.Moves().StepArmyMove(pArmy, bFinished, bInView, bSplit);
    EXPECT_FALSE(bFinished);
    EXPECT_EQ(bSplit, c.split);
    EXPECT_EQ(pArmy->m_ptLocation, c.after);
    EXPECT_EQ(pArmy->m_listPath.IsEmpty(), !c.split);
  }
  // An army with an empty path never becomes the moving army, and is marked moved.
  pArmy->m_listPath.RemoveAll();
  pArmy->m_bWasSelected = false;
  EXPECT_EQ(w.m_turn.GetNextArmyToMove(pArmy->GetNationID()), nullptr);
  EXPECT_TRUE(pArmy->m_bWasSelected);
}


// With the map projection switch of the game flags the map draws its hexagon grid when it starts
// and a stepping army stands on the centre of the hexagon cell its step reaches; without it the
// army stands where the step put it and there is no grid.
TEST_F(WorldScreenTest, TheProjectionSwitchPutsArmiesOnHexagonCentresAndDrawsTheGrid) {
  const uint32_t dwFlags = g_dwGameFlags;
  for (const bool bProjection : {false, true}) {
    SCOPED_TRACE(bProjection);
    g_dwGameFlags = bProjection ? dwFlags | WRLD_GAMEFLAG_MAP_PROJECTION : dwFlags & ~WRLD_GAMEFLAG_MAP_PROJECTION;
    CDDModeWrld& w = Start();
    EXPECT_EQ(w.m_nHexLineCount, bProjection ? 122 * 85 * 8 * 4 : 0);
    CWorldArmy* pArmy = w.m_pCampaignData->m_worldArmyList.m_lstArmies.front();
    ASSERT_NE(pArmy, nullptr);
    const CHexagon2i& hex = w.m_pCampaignData->m_landPathMap.m_Hexagon;
    // A point off every cell centre, 20 pixels on.
    CPoint2i target = pArmy->m_ptLocation + CPoint2i(20, 0);
    if (hex.FindCellCentre(target) == target) target = target + CPoint2i(0, 1);
    ASSERT_FALSE(hex.FindCellCentre(target).IsUnset());
    ASSERT_NE(hex.FindCellCentre(target), target);
    pArmy->m_listPath.RemoveAll();
    pArmy->m_listPath.AddTail(target);
    pArmy->m_dMovePointsLeft = 100.0;
    pArmy->m_dMoveReserve = 0.0;
    pArmy->m_nMoveOrder = 1;
    bool bFinished = true, bInView = false, bSplit = false;
    w.m_turn.Moves().StepArmyMove(pArmy, bFinished, bInView, bSplit);
    EXPECT_FALSE(bFinished);
    EXPECT_EQ(pArmy->m_ptLocation, bProjection ? hex.FindCellCentre(target) : target);
    // The army is filed under the cell it now stands on.
    const auto& cells = w.m_pCampaignData->m_mapArmiesByCell;
    const auto it = cells.find(w.m_pCampaignData->GetArmyCellIndex(pArmy));
    ASSERT_NE(it, cells.end());
    EXPECT_NE(std::find(it->second.begin(), it->second.end(), pArmy), it->second.end());
    DropMode();
  }
  g_dwGameFlags = dwFlags;
}

// Without the player's Move order an army keeps a third of its allowance; with it the army
// spends all of it.
TEST_F(WorldScreenTest, AnArmyWithoutTheMoveOrderKeepsAThirdOfItsAllowance) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = w.m_pCampaignData->m_worldArmyList.m_lstArmies.front();
  ASSERT_NE(pArmy, nullptr);
  const CPathMapInformation& map = w.m_pCampaignData->m_landPathMap;
  const CPoint2i at = pArmy->m_ptLocation;
  const CPoint2i next = at + CPoint2i(map.m_CellSize.m_nCX, 0);
  const double dCost = w.m_turn.Moves().GetStepCost(*pArmy, map.PointToCell(at), map.PointToCell(next));
  ASSERT_GT(dCost, 0.0);
  pArmy->m_dMovePointsPerTurn = 15.0;
  const double dKept = 15.0 - 0.66 * 15.0;
  struct Case {
    double dLeftAfter;  // the points left after the step, the reserve 1 taken off
    int32_t nOrder;
    bool bMoves;
  };
  const Case cases[] = {{dKept + 0.01, 0, true}, {dKept - 0.01, 0, false}, {dKept - 0.01, 1, true}, {0.0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dLeftAfter + c.nOrder * 100);
    pArmy->SetLocation(at);
    pArmy->m_bInSegment = false;
    pArmy->m_listPath.RemoveAll();
    pArmy->m_listPath.AddTail(next);
    pArmy->m_dMoveReserve = 1.0;
    pArmy->m_dMovePointsLeft = std::max(1.0, c.dLeftAfter + dCost + 1.0);
    pArmy->m_nMoveOrder = c.nOrder;
    bool bFinished = false, bInView = false, bSplit = false;
    w.m_turn.Moves().StepArmyMove(pArmy, bFinished, bInView, bSplit);
    EXPECT_EQ(bFinished, !c.bMoves);
    EXPECT_EQ(pArmy->m_ptLocation == at, !c.bMoves);
  }
}

// A step that enters a new cell in the middle of a segment looks again at what the army can
// reach: a blocked next point replans the route to the destination, unless the army stands on
// it already; either way the move ends there.
TEST_F(WorldScreenTest, ABlockedStepInANewCellReplansTheRouteOrEndsAtTheDestination) {
  CDDModeWrld& w = Start();
  CCampaignData& camp = *w.m_pCampaignData;
  CWorldArmy* pArmy = camp.m_worldArmyList.m_lstArmies.front();
  ASSERT_NE(pArmy, nullptr);
  const CPathMapInformation& map = camp.m_landPathMap;
  const CPoint2i at = pArmy->m_ptLocation;
  // The nearest impassable cell of the map is the blocked point.
  CPoint2i blocked(-1, -1);
  int64_t nBest = -1;
  for (int y = 0; y < map.GetRows(); ++y)
    for (int x = 0; x < map.GetColumns(); ++x)
      if (!map.IsCellPassable(CPoint2i(x, y))) {
        const CPoint2i pt = map.CellCentre(CPoint2i(x, y));
        const int64_t dx = pt.m_nX - at.m_nX, dy = pt.m_nY - at.m_nY;
        if (nBest < 0 || dx * dx + dy * dy < nBest) nBest = dx * dx + dy * dy, blocked = pt;
      }
  ASSERT_GE(nBest, 0);
  // The destination is a cell the army reaches from where it stands.
  pArmy->ComputeReachableCells(w.GetMapLoader().m_pathFinder);
  CPoint2i target = at;
  for (const auto& [nCell, nValue] : pArmy->m_mapReachableCells.m_mapValues)
    if (map.CellIndexToCell(static_cast<int>(nCell)) != map.PointToCell(at)) target = map.CellIndexToCentre(static_cast<int>(nCell));
  ASSERT_NE(target, at);
  for (const bool bAtTarget : {false, true}) {
    SCOPED_TRACE(bAtTarget);
    pArmy->SetLocation(at);
    pArmy->m_mapReachableCells.RemoveAll();
    pArmy->m_bInSegment = true;
    pArmy->m_ptLastCell = map.PointToCell(at) + CPoint2i(1, 1);
    pArmy->m_ptTarget = bAtTarget ? at : target;
    pArmy->m_listPath.RemoveAll();
    pArmy->m_listPath.AddTail(blocked);
    pArmy->m_dMovePointsLeft = 100.0;
    pArmy->m_nMoveOrder = 1;
    bool bFinished = false, bInView = false, bSplit = false;
    w.m_turn.Moves().StepArmyMove(pArmy, bFinished, bInView, bSplit);
    EXPECT_TRUE(bFinished);
    EXPECT_EQ(pArmy->m_ptLocation, at);
    EXPECT_FALSE(pArmy->m_mapReachableCells.m_mapValues.empty());
    EXPECT_EQ(pArmy->m_ptLastCell, map.PointToCell(at));
    if (bAtTarget) {
      ASSERT_FALSE(pArmy->m_listPath.IsEmpty());
      EXPECT_EQ(pArmy->m_listPath.m_lstPoints.front(), blocked);
    } else {
      ASSERT_FALSE(pArmy->m_listPath.IsEmpty());
      EXPECT_NE(pArmy->m_listPath.m_lstPoints.front(), blocked);
      EXPECT_EQ(pArmy->m_listPath.m_lstPoints.back(), target);
    }
  }
}

// In Pemra a step onto a cell with another nation's territory costs twice as much for each.
TEST_F(WorldScreenTest, PemraDoublesTheStepCostForEachForeignTerritoryOnTheCell) {
  CDDModeWrld& w = Start();
  CCampaignData& camp = *w.m_pCampaignData;
  CWorldArmy* pArmy = camp.m_worldArmyList.m_lstArmies.front();
  ASSERT_NE(pArmy, nullptr);
  const CPathMapInformation& map = camp.m_landPathMap;
  const CPoint2i from = map.PointToCell(pArmy->m_ptLocation), to = from + CPoint2i(1, 0);
  const double dBase = w.m_turn.Moves().GetStepCost(*pArmy, from, to);
  ASSERT_GT(dBase, 0.0);
  const int32_t nOwn = pArmy->GetNationID();
  int32_t nOther = -1;
  for (const CNation* n : camp.m_nationList.m_lstNations)
    if (n && n->m_nID != nOwn) nOther = n->m_nID;
  ASSERT_NE(nOther, -1);
  for (int32_t nNation : {nOwn, nOther, nOther}) {
    CTerritory* t = camp.CreateTerritory(-1);
    t->m_nNationID = nNation;
    t->m_ptLocation = map.CellCentre(to);
  }
  EXPECT_EQ(w.m_turn.Moves().GetStepCost(*pArmy, from, to), dBase);  // only Pemra pays
  SetVariant(EGameVariant::Pemra);
  const double dPemra = w.m_turn.Moves().GetStepCost(*pArmy, from, to);
  const double dSame = w.m_turn.Moves().GetStepCost(*pArmy, from, from);
  SetVariant(EGameVariant::Brask);
  EXPECT_EQ(dPemra, 4.0 * dBase);
  EXPECT_EQ(dSame, 0.0);
}

// When the move ends the army is marked moved, can see what it reaches from its new place, has
// its safe route and its resting point; a selected army is let go.
TEST_F(WorldScreenTest, FinishingAMoveLeavesTheArmyWithItsReachSafeRouteAndRestingPoint) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = w.m_pCampaignData->m_worldArmyList.m_lstArmies.front();
  ASSERT_NE(pArmy, nullptr);
  w.RefreshSelection(pArmy, false);
  ASSERT_EQ(w.m_pSelectedArmy, pArmy);
  pArmy->SetLocation(pArmy->m_ptLocation + CPoint2i(w.m_pCampaignData->m_landPathMap.m_CellSize.m_nCX, 0));
  pArmy->m_mapReachableCells.RemoveAll();
  pArmy->m_listWaypoints.RemoveAll();
  pArmy->m_bWasSelected = false;
  pArmy->m_bInSegment = true;
  w.m_turn.Moves().FinishArmyMove(pArmy);
  EXPECT_TRUE(pArmy->m_bWasSelected);
  EXPECT_FALSE(pArmy->m_bInSegment);
  EXPECT_FALSE(pArmy->m_mapReachableCells.m_mapValues.empty());
  ASSERT_FALSE(pArmy->m_listWaypoints.IsEmpty());
  EXPECT_EQ(pArmy->m_listWaypoints.m_lstPoints.back(), pArmy->m_ptLocation);
  EXPECT_EQ(pArmy->m_ptLastPosition, pArmy->m_ptLocation);
  EXPECT_EQ(w.m_pSelectedArmy, nullptr);
  EXPECT_FALSE(pArmy->m_bSelected);
}

// A frame step gives every computer nation without a ruler a successor (the player's nation
// waits for its own succession) and counts one map tick in the campaign.
TEST_F(WorldScreenTest, AFrameStepCountsAMapTickAndGivesRulerlessComputerNationsASuccessor) {
  CDDModeWrld& w = Start();
  CCampaignData& c = *w.m_pCampaignData;
  std::vector<CPerson*> stepDown;
  for (const CNation* n : c.m_nationList.m_lstNations)
    if (n && !n->IsSpecialNation())
      if (CPerson* pRuler = n->GetRuler(false)) stepDown.push_back(pRuler);
  ASSERT_GE(stepDown.size(), 2u);
  for (CPerson* p : stepDown) p->m_dwJobFlag = PERSON_JOB_FREE;
  const int32_t nTicks = CDDModeWrld::MapTickCount(c);
  Step(w);
  EXPECT_EQ(CDDModeWrld::MapTickCount(c), nTicks + 1);
  int nComputerRuled = 0;
  for (const CNation* n : c.m_nationList.m_lstNations) {
    if (!n || n->IsSpecialNation()) continue;
    if (n->m_nID == c.m_nPlayerNationID) EXPECT_EQ(n->GetRuler(false), nullptr);
    else if (n->GetRuler(false)) ++nComputerRuled;
  }
  EXPECT_GT(nComputerRuled, 0);
}

// A nation marked changed has the map's clan colours put right at the next map tick, once.
TEST_F(WorldScreenTest, ANationMarkedChangedIsRecolouredAtTheNextMapTick) {
  CDDModeWrld& w = StartIdle();
  const auto [pPlayer, pOther] = NationsOfOneColour(w);
  ASSERT_NE(pOther, nullptr);
  Step(w);
  EXPECT_EQ(pOther->m_nColourID, pPlayer->m_nColourID) << "recoloured without the mark";
  pOther->m_dwEventFlags |= CDDModeWrld::WRLD_NATION_CHANGED;
  Step(w);
  EXPECT_NE(pOther->m_nColourID, pPlayer->m_nColourID);
  EXPECT_FALSE(pOther->m_dwEventFlags & CDDModeWrld::WRLD_NATION_CHANGED);
  EXPECT_EQ(w.GetClanBaseColor(pOther->m_nID), sampledata::NationColour(pOther->m_nColourID));
}

// The map ends the campaign at a map tick when the player's nation has lost its last castle,
// when its ruler fell with the succession still open, or when the player holds the whole map;
// the campaign goes to the campaign-end screen with its record, the screen no longer owns it.
TEST_F(WorldScreenTest, TheCampaignEndsWithDefeatFallenRulerOrTheWholeMap) {
  enum class End { None, LostCastles, FallenRuler, WholeMap, GaveUp };
  struct Case {
    End end;
    bool over, victory, retired;
  };
  const Case cases[] = {{End::None, false, false, false},
                        {End::LostCastles, true, false, false},
                        {End::FallenRuler, true, false, false},
                        {End::WholeMap, true, true, false},
                        {End::GaveUp, true, false, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.end));
    CDDModeWrld& w = StartIdle();
    CCampaignData* pCampaign = w.m_pCampaignData;
    CNation* pPlayer = w.FindNation(pCampaign->m_nPlayerNationID);
    CNation* pOther = w.FindNation(sampledata::kSampleSecondNationID);
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_NE(pOther, nullptr);
    CCastle* pPlayersCastle = nullptr;
    for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
      if (!pCastle || pCastle->IsSpecialCastle()) continue;
      if (pCastle->m_pNation == pPlayer) pPlayersCastle = pCastle;
      if (k.end == End::LostCastles && pCastle->m_pNation == pPlayer) pCastle->m_pNation = pOther;
      if (k.end == End::WholeMap) pCastle->m_pNation = pPlayer;
    }
    ASSERT_NE(pPlayersCastle, nullptr);
    if (k.end == End::WholeMap)
      for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies)
        if (!pArmy->m_pBaseCastle) pArmy->m_pBaseCastle = pPlayersCastle;
    if (k.end == End::FallenRuler) {
      const CPerson* pRuler = pPlayer->GetRuler(false);
      ASSERT_NE(pRuler, nullptr);
      pCampaign->m_nFallenPlayerRulerID = pRuler->m_nID;
    }
    if (k.end == End::GaveUp) w.LeaveWorldMode(MODE_CMPGNEND, true);
    else Step(w);
    EXPECT_EQ(w.m_bCampaignOver, k.over);
    CDDInterModeDataObj* pData = w.m_pInterModeData ? w.m_pInterModeData->m_pData : nullptr;
    if (!k.over) {
      EXPECT_EQ(dynamic_cast<CCmpgnEndInfo*>(pData), nullptr);
      EXPECT_EQ(pCampaign->GetInstalledInterface(), &w);
      continue;
    }
    EXPECT_EQ(w.m_pInterModeData->m_nNextMode, MODE_CMPGNEND);
    auto* pEnd = dynamic_cast<CCmpgnEndInfo*>(pData);
    ASSERT_NE(pEnd, nullptr);
    // The record owns the campaign from here on; the screen goes without deleting it.
    std::unique_ptr<CCampaignData> owned(pEnd->m_pCampaignData);
    EXPECT_EQ(pEnd->m_pCampaignData, pCampaign);
    EXPECT_EQ(pEnd->m_bVictory, k.victory);
    EXPECT_EQ(pEnd->m_bRulerRetired, k.retired);
    EXPECT_EQ(pEnd->m_nOrigin, 0);
    EXPECT_EQ(pCampaign->GetInstalledInterface(), nullptr);
    // A second end in the same frame signals nothing more.
    w.LeaveWorldMode(MODE_CMPGNEND, false);
    EXPECT_EQ(w.m_pInterModeData->m_pData, pEnd);
    // The mode change takes the record off the screen, which then goes without the campaign.
    std::unique_ptr<CDDInterModeData> record(w.m_pInterModeData); w.m_pInterModeData = nullptr;
    w.m_pInterModeData = nullptr;
    DropMode();
  }
}

// A followed army 61 pixels or more from the view's centre scrolls the view 60 pixels toward
// it, unless the view already touches the map's edge on that side.
TEST_F(WorldScreenTest, TheViewScrollsSixtyPixelsTowardAFollowedArmy) {
  CDDModeWrld& w = Start();
  CDDScrollScene* pScene = w.GetScrollScene();
  CWorldArmy* pArmy = w.m_pCampaignData->m_worldArmyList.m_lstArmies.front();
  ASSERT_NE(pArmy, nullptr);
  pScene->CentreOn(CPoint2i(w.m_nMapWidth / 2, w.m_nMapHeight / 2));
  const CRect2i v = pScene->GetView();
  const CPoint2i centre((v.m_nLeft + v.m_nRight) / 2, (v.m_nTop + v.m_nBottom) / 2);
  ASSERT_GT(v.m_nLeft, 0);
  struct Case {
    CPoint2i offset;
    CPoint2i scroll;
  };
  const Case cases[] = {{{60, -60}, {0, 0}}, {{61, 0}, {60, 0}}, {{0, -61}, {0, -60}}, {{-200, 300}, {-60, 60}}};
  for (const Case& k : cases) {
    pArmy->SetLocation(centre + k.offset);
    EXPECT_EQ(w.GetFollowScroll(*pArmy), k.scroll) << k.offset.m_nX << "," << k.offset.m_nY;
  }
  // At the map's left edge the view goes no farther left.
  pScene->CentreOn(CPoint2i(0, w.m_nMapHeight / 2));
  ASSERT_EQ(pScene->GetView().m_nLeft, 0);
  pArmy->SetLocation(CPoint2i(0, (pScene->GetView().m_nTop + pScene->GetView().m_nBottom) / 2));
  EXPECT_EQ(w.GetFollowScroll(*pArmy), CPoint2i(0, 0));
}

// At the end of the cycle a building block worn down to nothing whose countdown has run out
// leaves the map, its castle and the campaign; the others stay.
TEST_F(WorldScreenTest, WornOutBlocksLeaveTheCampaignAtTheEndOfTheCycle) {
  CDDModeWrld& w = Start();
  CCampaignData& c = *w.m_pCampaignData;
  CCastle* pCastle = nullptr;
  for (CCastle* k : c.m_castleList.m_lstCastles)
    if (k && !k->IsSpecialCastle()) pCastle = k;
  ASSERT_NE(pCastle, nullptr);
  pCastle->m_resource.m_nSupplies = 100000;
  struct Case {
    int32_t nAmount, nCountdown;
    bool bRemoved;
  };
  const Case cases[] = {{0, 0, true}, {-5, -1, true}, {9, 0, false}, {0, 3, false}};
  // Type 1 is counted while it is built (counter 1), type 2 is not counted at all.
  const int kTypes[] = {1, 2, 20, 21};
  const int32_t nInProgress = pCastle->m_resource.m_anFacilitiesInProgress[1];
  std::vector<std::pair<CTerritory*, bool>> blocks;
  int nSlot = 0;
  for (const Case& k : cases) {
    CCastle::SBlockOrder order;
    order.nFacilityType = kTypes[nSlot];
    order.date = c.m_date;
    order.nSlot = nSlot++;
    CTerritory* t = pCastle->StartBlock(order);
    ASSERT_NE(t, nullptr);
    t->m_nAmount = k.nAmount;
    t->m_nValueJ = k.nCountdown;
    blocks.emplace_back(t, k.bRemoved);
  }
  const std::vector<int32_t> ids = [&] {
    std::vector<int32_t> v;
    for (const auto& b : blocks) v.push_back(b.first->m_nID);
    return v;
  }();
  w.UpdateFacilitySymbols();
  for (int32_t nID : ids) ASSERT_NE(w.GetScrollScene()->GetSprite(WRLD_SPRITE_TERRITORY + nID), nullptr);
  ASSERT_EQ(pCastle->m_resource.m_anFacilitiesInProgress[1], nInProgress + 1);
  w.m_turn.RemoveExpiredTerritories();
  EXPECT_EQ(pCastle->m_resource.m_anFacilitiesInProgress[1], nInProgress);
  auto inList = [](const CTerritoryList& l, int32_t nID) {
    for (const CTerritory* t : l.m_lstTerritories)
      if (t && t->m_nID == nID) return true;
    return false;
  };
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(inList(c.m_territoryList, ids[i]), !blocks[i].second);
    EXPECT_EQ(inList(pCastle->m_listFacilities, ids[i]), !blocks[i].second);
    if (blocks[i].second) {
      EXPECT_EQ(w.GetScrollScene()->GetSprite(WRLD_SPRITE_TERRITORY + ids[i]), nullptr);
    }
  }
}
}  // namespace

namespace {

// Without an army on the map the computer's turn is one frame step per nation: each step gives
// the next nation of the order its strategic step, and the step after the last one advances the
// month and hands the turn back to the player.
TEST_F(WorldScreenTest, WithoutArmiesEachFrameStepIsOneNationsTurnAndTheLastAdvancesTheMonth) {
  CDDModeWrld& w = Start();
  CCampaignData& c = *w.m_pCampaignData;
  while (!c.m_worldArmyList.m_lstArmies.empty())
    w.DisbandArmyAndRefresh(c.m_worldArmyList.m_lstArmies.front(), true);
  std::vector<int32_t> order;
  for (const CNation* pNation : c.m_nationList.m_lstNations) order.push_back(pNation->m_nID);
  ASSERT_GE(order.size(), 3u);
  const int32_t nMonth = MonthCount(w);
  // A hidden mini-map cover shows over the computer's turn and hides again after it.
  CDDSprite* pCover = w.GetScrollScene()->GetSprite(WRLD_SPRITE_MINIMAP_COVER);
  ASSERT_NE(pCover, nullptr);
  pCover->SetVisible(false);
  Key(w, plat::VK_RETURN);
  ASSERT_TRUE(w.m_turn.m_bComputerTurn);
  // The end of the turn passes January and queues the reward offer: the first step opens it and
  // the turn waits until the player closes it.
  EXPECT_EQ(w.GetActiveNationID(), order[0]);
  Step(w);
  ASSERT_TRUE(CloseRewardOffer(w));
  for (size_t k = 0; k < order.size(); ++k) {
    EXPECT_TRUE(pCover->IsVisible()) << k;
    EXPECT_EQ(w.GetActiveNationID(), order[k]) << k;
    EXPECT_EQ(w.m_turn.m_pMovingArmy, nullptr) << k;
    EXPECT_TRUE(c.m_worldArmyList.m_lstArmies.empty()) << k;
    EXPECT_EQ(MonthCount(w), nMonth) << k;
    Step(w);
  }
  EXPECT_FALSE(w.m_turn.m_bComputerTurn);
  EXPECT_FALSE(pCover->IsVisible());
  EXPECT_EQ(MonthCount(w), nMonth + 1);
  EXPECT_EQ(w.GetActiveNationID(), sampledata::kSamplePlayerNationID);
}

class WorldScreenEntryTest : public WorldScreenTest {
 protected:
  CDDModeWrld& EnterWith(int32_t nKind, CCampaignData* pCampaign) {
    auto* pInfo = new CWorldInfo;
    pInfo->m_eEntryKind = nKind;
    if (nKind == WORLD_ENTRY_NEW_CAMPAIGN) pInfo->m_ppNewCampaign = new CCampaignData*(pCampaign);
    if (nKind == WORLD_ENTRY_CONTINUED) pInfo->m_ppContinuedCampaign = new CCampaignData*(pCampaign);
    if (nKind == WORLD_ENTRY_BATTLE_RETURN) {
      pInfo->m_pCampaignData = pCampaign;
      pInfo->m_pBattleOutcome = new CWorldBattleOutcome;
    }
    return Enter(pInfo);
  }
};

TEST_F(WorldScreenEntryTest, NewCampaignPlaysTheCueBuildsTheMapAndQueuesTheHelpOnce) {
  std::filesystem::remove(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));
  CDDModeWrld& w = EnterWith(WORLD_ENTRY_NEW_CAMPAIGN, StartListCampaign());
  ASSERT_EQ(w.Init(), 0);
  EXPECT_NE(g_pSoundX->FindSound(WRLD_SOUND_NEW_CAMPAIGN), nullptr);
  EXPECT_NE(w.m_pMapLoader, nullptr);
  EXPECT_GT(w.m_pCampaignData->m_influenceMap.GetCityCount(), 0);
  EXPECT_TRUE(w.m_bCampaignStartFade);
  ASSERT_EQ(w.m_pendingDialogs.GetCount(), 1);
  EXPECT_NE(dynamic_cast<CDlgHelp*>(w.m_pendingDialogs.GetFirst()), nullptr);
  EXPECT_TRUE(m_options.m_abHelpShown[WRLD_HELP_SHOWN_INDEX]);
  ASSERT_TRUE(std::filesystem::exists(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str())));
  // Brask: one territory per magenta pixel of the path-map picture, in the middle of its cell,
  // owned by the castle nearest by move cost, with a path from it.
  const CCampaignData& c = *w.m_pCampaignData;
  std::vector<const CTerritory*> marked;
  for (const CTerritory* p : c.m_territoryList.m_lstTerritories)
    if (p->m_dwKindFlags & 8) marked.push_back(p);
  ASSERT_EQ(marked.size(), std::size(sampledata::kSampleTerritoryCells));
  for (size_t i = 0; i < marked.size(); ++i) {
    const CTerritory& t = *marked[i];
    const CPoint2i cell(sampledata::kSampleTerritoryCells[i][0], sampledata::kSampleTerritoryCells[i][1]);
    EXPECT_EQ(t.m_ptLocation, c.m_landPathMap.CellCentre(cell));
    for (const CCastle* pCastle : c.m_castleList.m_lstCastles)
      EXPECT_LE(c.m_influenceMap.GetMoveCost(t.m_nCastleID, cell),
                c.m_influenceMap.GetMoveCost(pCastle->m_nID, cell));
    ASSERT_FALSE(t.m_listPoints.IsEmpty());
    EXPECT_EQ(c.m_landPathMap.PointToCell(t.m_listPoints.m_lstPoints.back()), cell);
    EXPECT_TRUE(c.m_castleList.FindByID(t.m_nCastleID)->m_listFacilities.Contains(t.m_nID));
  }
  // The castle's territories share its list with its building blocks, but never count as one:
  // its free slot and its facilities are those it has without them.
  for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
    const int nFree = pCastle->GetFirstFreeSlot(), nBuilt = pCastle->CountBuiltFacilities(-1, 0);
    for (const CTerritory* t : marked) pCastle->m_listFacilities.m_lstTerritories.remove(const_cast<CTerritory*>(t));
    EXPECT_EQ(pCastle->GetFirstFreeSlot(), nFree) << pCastle->m_nID;
    EXPECT_EQ(pCastle->CountBuiltFacilities(-1, 0), nBuilt) << pCastle->m_nID;
  }
  // The second new campaign finds the flag set: no help, no second write.
  std::filesystem::remove(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));
  CDDModeWrld& again = EnterWith(WORLD_ENTRY_NEW_CAMPAIGN, StartListCampaign());
  ASSERT_EQ(again.Init(), 0);
  EXPECT_EQ(again.m_pendingDialogs.GetCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str())));
}

// Combat skill and leadership of every person, by id.
std::map<int32_t, std::pair<int32_t, int>> StartRatings(const CCampaignData& c) {
  std::map<int32_t, std::pair<int32_t, int>> m;
  for (const CPerson* p : c.m_personList.m_lstPersons)
    if (p) m[p->m_nID] = {p->m_nCombatSkill, p->m_nLeadership};
  return m;
}

TEST_F(WorldScreenEntryTest, ANewCampaignFitsItsPersonsToTheStartRulesOnce) {
  CCampaignData* pCampaign = StartListCampaign();
  const auto before = StartRatings(*pCampaign);
  CDDModeWrld& w = EnterWith(WORLD_ENTRY_NEW_CAMPAIGN, pCampaign);
  ASSERT_EQ(w.Init(), 0);
  // Brask on the classic map: every person but guests and job 8 leads one unit of his best troop
  // type, with combat skill and leadership cut to 80 %.
  int nFitted = 0;
  for (const CPerson* p : w.m_pCampaignData->m_personList.m_lstPersons) {
    if (!p || p->IsGuestCharacter() || p->m_dwJobFlag == 8) continue;
    // Generals the castles recruit in the start's own castle step come after the fitting.
    const auto it = before.find(p->m_nID);
    if (it == before.end()) continue;
    SCOPED_TRACE(p->m_nID);
    const auto& [nCombat, nLead] = it->second;
    EXPECT_EQ(p->m_nCombatSkill, static_cast<int32_t>(nCombat * 0.8));
    EXPECT_EQ(p->m_nLeadership, static_cast<int8_t>(nLead * 0.8));
    ++nFitted;
  }
  EXPECT_GT(nFitted, 0);
}

TEST_F(WorldScreenEntryTest, ACampaignKeptInMemoryBuildsNoMapData) {
  for (int32_t nKind : {WORLD_ENTRY_CONTINUED, WORLD_ENTRY_BATTLE_RETURN}) {
    SCOPED_TRACE(nKind);
    CCampaignData* pCampaign = SampleCampaign();
    const auto before = StartRatings(*pCampaign);
    CDDModeWrld& w = EnterWith(nKind, pCampaign);
    ASSERT_EQ(w.Init(), 0);
    EXPECT_EQ(w.m_pMapLoader, nullptr);
    // A campaign already under way is not fitted to the start rules a second time.
    EXPECT_EQ(StartRatings(*w.m_pCampaignData), before);
    EXPECT_EQ(w.m_pCampaignData->m_influenceMap.GetCityCount(), 0);
    EXPECT_EQ(w.GetActiveNationID(), sampledata::kSamplePlayerNationID);
    EXPECT_NE(w.m_pScene->GetSprite(12 + 2), nullptr);  // the castles are drawn all the same
  }
}

TEST_F(WorldScreenEntryTest, EveryEntryReadsTheEventDatabaseAndStartsTheMapMusic) {
  CEventRecord database;
  ASSERT_TRUE(database.ReadDatabaseFile());
  ASSERT_GT(database.m_listDefinitions.GetCount(), 0);
  const char* const kBraskMusic[] = {"wrld2_bkgnd_track1.wav", "wrld_bkgnd_track5.wav",
                                     "bttl_bkgnd_track4.wav"};
  std::set<std::string> chosen;
  for (int nRun = 0; nRun < 6; ++nRun) {
    const int32_t nKind = nRun % 3 ? WORLD_ENTRY_CONTINUED : WORLD_ENTRY_NEW_CAMPAIGN;
    SCOPED_TRACE(nRun);
    CCampaignData* pCampaign = nKind == WORLD_ENTRY_NEW_CAMPAIGN ? StartListCampaign() : SampleCampaign();
    SeedRandomStream(0, static_cast<uint32_t>(1000 + 7 * nRun));
    // The campaign comes without events: the screen gives it the database's.
    pCampaign->m_eventRecord.Clear(true);
    CDDModeWrld& w = EnterWith(nKind, pCampaign);
    ASSERT_EQ(w.Init(), 0);
    EXPECT_EQ(w.m_pCampaignData->m_eventRecord.m_listDefinitions.GetCount(),
              database.m_listDefinitions.GetCount());
    const CSound* pMusic = g_pSoundX->FindSound(WRLD_SOUND_MAP_MUSIC);
    ASSERT_NE(pMusic, nullptr);
    const std::string strFile = pMusic->m_strPath;
    ASSERT_NE(strFile.find("Brask"), std::string::npos) << strFile;
    bool bKnown = false;
    for (const char* psz : kBraskMusic)
      if (strFile.size() >= std::strlen(psz) &&
          strFile.compare(strFile.size() - std::strlen(psz), std::string::npos, psz) == 0) {
        bKnown = true;
        chosen.insert(psz);
      }
    EXPECT_TRUE(bKnown) << strFile;
    // The music's set-up does not silence the cue of a new campaign.
    EXPECT_EQ(g_pSoundX->FindSound(WRLD_SOUND_NEW_CAMPAIGN) != nullptr,
              nKind == WORLD_ENTRY_NEW_CAMPAIGN);
  }
  EXPECT_GT(chosen.size(), 1u);
  // Without the database file the campaign has no scripted events.
  const std::string strDatabase = plat::ResolvePath(EVENT_DATABASE_FILE);
  const std::string strAside = strDatabase + ".aside";
  std::filesystem::rename(strDatabase, strAside);
  CDDModeWrld& w = EnterWith(WORLD_ENTRY_CONTINUED, SampleCampaign());
  const HRESULT hr = w.Init();
  std::filesystem::rename(strAside, strDatabase);
  ASSERT_EQ(hr, 0);
  EXPECT_EQ(w.m_pCampaignData->m_eventRecord.m_listDefinitions.GetCount(), 0);
}

// The territories a new campaign gets in the variants without a territory picture.
TEST_F(WorldScreenEntryTest, FixedAndMapTerritoriesOfPemraAndOzul) {
  CDDModeWrld& w = Start();
  CCampaignData& c = *w.m_pCampaignData;
  const CPathMapInformation& map = c.m_landPathMap;
  auto flagged = [&](uint32_t dwFlag) {
    std::vector<CTerritory*> v;
    for (CTerritory* p : c.m_territoryList.m_lstTerritories)
      if (p->m_dwKindFlags & dwFlag) v.push_back(p);
    return v;
  };
  const size_t nMapBefore = flagged(8).size();
  ASSERT_TRUE(flagged(4).empty());
  const int32_t nNextID = std::max(c.m_nNextTerritoryID, c.m_territoryList.GetMaxID()) + 1;
  SetVariant(EGameVariant::Pemra);
  w.AddFixedTerritories();
  w.BuildTerritories();
  const std::vector<CTerritory*> fixed = flagged(4);
  ASSERT_EQ(fixed.size(), 10u);
  EXPECT_EQ(fixed.front()->m_nID, nNextID);
  EXPECT_EQ(fixed.front()->m_ptLocation, CPoint2i(1598, 3558));
  EXPECT_EQ(fixed.back()->m_ptLocation, CPoint2i(6640, 2959));
  const std::vector<CTerritory*> marked = flagged(8);
  ASSERT_EQ(marked.size(), nMapBefore + 25);
  // The first Pemra point lies below the sample map: no path. The third, (2754, 3798), is on land.
  const CTerritory& first = *marked[nMapBefore];
  EXPECT_EQ(first.m_ptLocation, map.CellCentre(map.PointToCell(CPoint2i(1200, 5995))));
  EXPECT_TRUE(first.m_listPoints.IsEmpty());
  const CTerritory& third = *marked[nMapBefore + 2];
  const CPoint2i cell = map.PointToCell(CPoint2i(2754, 3798));
  EXPECT_EQ(third.m_ptLocation, map.CellCentre(cell));
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles)
    EXPECT_LE(c.m_influenceMap.GetMoveCost(third.m_nCastleID, cell),
              c.m_influenceMap.GetMoveCost(pCastle->m_nID, cell));
  EXPECT_EQ(third.m_nNationID, c.m_castleList.FindByID(third.m_nCastleID)->GetNationID());
  EXPECT_TRUE(c.m_castleList.FindByID(third.m_nCastleID)->m_listFacilities.Contains(third.m_nID));
  ASSERT_FALSE(third.m_listPoints.IsEmpty());
  EXPECT_EQ(map.PointToCell(third.m_listPoints.m_lstPoints.back()), cell);

  // Ozul: a map territory of a nation moves to that nation's nearest castle; one without a nation
  // goes to the nearest castle of any nation, whose nation it takes.
  SetVariant(EGameVariant::Ozul);
  CCastle* pFar = c.m_castleList.FindByID(12);   // Brennburg, (2100, 1400)
  CCastle* pNear = c.m_castleList.FindByID(13);  // Kaltenfels, same nation
  ASSERT_TRUE(pFar && pNear);
  for (CTerritory* p : flagged(8)) p->m_dwKindFlags &= ~8u;
  CTerritory* pOwned = c.CreateTerritory(-1);
  pOwned->m_dwKindFlags = 8;
  pOwned->m_ptLocation = pNear->m_ptPosition + CPoint2i(84, 0);
  pOwned->m_nNationID = pFar->GetNationID();
  pOwned->m_nCastleID = pFar->m_nID;
  pFar->m_listFacilities.AddUnique(pOwned);
  CTerritory* pFree = c.CreateTerritory(-1);
  pFree->m_dwKindFlags = 8;
  CCastle* pOther = c.m_castleList.FindByID(8);  // Hadrinsburg, another nation
  pFree->m_ptLocation = pOther->m_ptPosition + CPoint2i(0, 56);
  w.BuildTerritories();
  EXPECT_EQ(pOwned->m_nCastleID, pNear->m_nID);
  EXPECT_FALSE(pFar->m_listFacilities.Contains(pOwned->m_nID));
  EXPECT_TRUE(pNear->m_listFacilities.Contains(pOwned->m_nID));
  EXPECT_FALSE(pOwned->m_listPoints.IsEmpty());
  EXPECT_EQ(pFree->m_nCastleID, pOther->m_nID);
  EXPECT_EQ(pFree->m_nNationID, pOther->GetNationID());
  pNear->m_listFacilities.m_lstTerritories.remove(pOwned);
  pOther->m_listFacilities.m_lstTerritories.remove(pFree);
  SetVariant(EGameVariant::Brask);
}

TEST_F(WorldScreenEntryTest, BattleOutcomeSkipsPersonsWithoutArmyAndChangesMorale) {
  CCampaignData* pCampaign = SampleCampaign();
  CWorldArmy* pOwn = nullptr;
  CWorldArmy* pEnemy = nullptr;
  for (CWorldArmy* p : pCampaign->m_worldArmyList.m_lstArmies) {
    if (!pOwn && p->GetNationID() == sampledata::kSamplePlayerNationID) pOwn = p;
    if (!pEnemy && p->GetNationID() != sampledata::kSamplePlayerNationID) pEnemy = p;
  }
  ASSERT_TRUE(pOwn && pEnemy);
  pOwn->m_nMorale = pEnemy->m_nMorale = 60;
  CDDModeWrld& w = EnterWith(WORLD_ENTRY_BATTLE_RETURN, pCampaign);
  CWorldBattleOutcome& o = *w.m_worldinfo.m_pBattleOutcome;
  o.m_nLordID = 999999;  // no army: logged
  o.m_listOwnSideLords.AddTail(pOwn->m_nCommanderID);
  o.m_listOwnSideLords.AddTail(999998);  // no army: logged and left out
  o.m_listEnemySideLords.AddTail(pEnemy->m_nCommanderID);
  // The player's side had 0 soldiers before the battle (not in the map): no division by zero.
  o.m_mapIDsA.SetAt(static_cast<uint32_t>(pEnemy->m_nID), 4000);
  NewLog();
  ASSERT_EQ(w.Init(), 0);
  const std::string log = NewLog();
  EXPECT_NE(log.find("engaging person 999999 leads no world army"), std::string::npos);
  EXPECT_NE(log.find("person 999998 of the battle leads no world army"), std::string::npos);
  // Own side: no soldiers of its own, the smallest ratio: -1.5 - 15 x 0.2 = -4.5 -> -5 (rounded).
  EXPECT_EQ(pOwn->m_nMorale, 60 + static_cast<int>(std::lround(-4.5)));
  // The enemy: 0 / 4000 -> ratio 0 -> 0.2 as well.
  EXPECT_EQ(pEnemy->m_nMorale, 60 + static_cast<int>(std::lround(-4.5)));
  EXPECT_DOUBLE_EQ(CCampaignEngagements::BattleMoraleChange(1000, 3000), -1.5 - 15.0 * 3.0);
}

TEST_F(WorldScreenEntryTest, LoadedGameInTheComputersTurnFinishesItInsideInit) {
  CCampaignData* pCampaign = SampleCampaign();
  pCampaign->m_nCurrentNationID = 9;
  const int32_t nMonth = pCampaign->m_date.m_nYear * 12 + pCampaign->m_date.m_nMonth;
  CDDModeWrld& w = EnterWith(WORLD_ENTRY_CONTINUED, pCampaign);
  ASSERT_EQ(w.Init(), 0);
  EXPECT_FALSE(w.m_turn.m_bComputerTurn);
  EXPECT_EQ(w.GetActiveNationID(), sampledata::kSamplePlayerNationID);
  EXPECT_EQ(MonthCount(w), nMonth + 1);
}

TEST_F(WorldScreenEntryTest, TheAutoSaveSlotLoadsAndSavesToTheSameBytes) {
  CDDModeWrld& w = Start();
  ASSERT_TRUE(w.AutoSave());
  const int32_t nAutoSave = SAVEDSLOT_CAMPAIGN_FILE_ID + SAVEGAME_AUTO_SAVE_SLOT;
  std::unique_ptr<CDDModeWrld> pLoaded(new CDDModeWrld(SavedGameEntry(nAutoSave)));
  ASSERT_TRUE(pLoaded->InitCampaignData());
  ASSERT_TRUE(pLoaded->SaveCampaignToPath("again.ste"));
  auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(bytes("again.ste"), bytes(plat::ResolvePath(FILE_GetFileName(nAutoSave).c_str())));
  delete pLoaded->m_pInterModeData;
  pLoaded->m_pInterModeData = nullptr;
}

TEST_F(WorldScreenEntryTest, TheStackBarCountsTheArmiesOfACell) {
  CDDModeWrld& w = Start();
  CCampaignData& c = *w.m_pCampaignData;
  CWorldArmy* pTop = c.m_worldArmyList.m_lstArmies.front();
  CDDScrollScene& s = *w.GetScrollScene();
  w.UpdateArmySprite(pTop, -1);
  EXPECT_FALSE(s.GetSprite(pTop->m_nID + 60270)->IsVisible());
  EXPECT_TRUE(s.GetSprite(pTop->m_nID + 192)->IsVisible());
  // Eleven more armies on its cell (the cell index names the cell, whatever their positions).
  const int32_t nCell = c.GetArmyCellIndex(pTop);
  std::vector<std::unique_ptr<CWorldArmy>> extra;
  for (int i = 0; i < 11; ++i) {
    extra.push_back(std::make_unique<CWorldArmy>());
    extra.back()->m_nID = 9000 + i;
    extra.back()->SetLocation(pTop->m_ptLocation);
    extra.back()->m_pCampaignData = &c;
    c.AddArmyToCell(extra.back().get(), nCell);
    w.CreateArmySprite(extra.back().get());
  }
  w.UpdateArmySprite(pTop, -1);
  const CDDSprite* pBar = s.GetSprite(pTop->m_nID + 60270);
  EXPECT_TRUE(pBar->IsVisible());
  EXPECT_EQ(pBar->GetColumn(), 9);
  for (auto& p : extra) {
    w.UpdateArmySprite(p.get(), -1);
    EXPECT_FALSE(s.GetSprite(p->m_nID + 192)->IsVisible());
    EXPECT_FALSE(s.GetSprite(p->m_nID + 60270)->IsVisible());
    c.RemoveArmyFromCell(p.get(), nCell);
    w.DeleteArmySprites(p.get());
  }
}

}  // namespace

namespace {

TEST_F(WorldScreenEntryTest, SelectingAnotherArmyClearsThePreviousOne) {
  CDDModeWrld& w = Start();
  auto& armies = w.m_pCampaignData->m_worldArmyList.m_lstArmies;
  ASSERT_GE(armies.size(), 2u);
  CWorldArmy* pA = armies.front();
  CWorldArmy* pB = *std::next(armies.begin());
  CDDScrollScene& s = *w.GetScrollScene();
  w.RefreshSelection(pA, true);
  EXPECT_EQ(w.m_pSelectedArmy, pA);
  EXPECT_TRUE(pA->m_bSelected);
  EXPECT_EQ(s.GetSprite(pA->m_nID + 192)->GetColumn(), 1);
  EXPECT_EQ(s.GetView().GetCentre(), pA->m_ptLocation);
  // The first army's reach and attack marks and its move mode end with its selection.
  w.RefreshSelection(pA, false);
  pA->ComputeReachableCells(w.GetMapLoader().m_pathFinder);
  w.ShowReachableCells(pA);
  w.ShowAttackRange(pA);
  w.m_bMoveMode = true;
  auto anyShown = [&](int32_t nFirst, int32_t nCount) {
    for (int32_t k = 0; k < nCount; ++k)
      if (const CDDSprite* p = s.GetSprite(nFirst + k); p && p->IsVisible()) return true;
    return false;
  };
  ASSERT_TRUE(anyShown(WRLD_SPRITE_REACH_FIRST, WRLD_REACH_MARKERS) || anyShown(WRLD_SPRITE_ATTACK_FIRST, WRLD_ATTACK_MARKERS));
  w.RefreshSelection(pB, false);
  EXPECT_FALSE(anyShown(WRLD_SPRITE_REACH_FIRST, WRLD_REACH_MARKERS));
  EXPECT_FALSE(anyShown(WRLD_SPRITE_ATTACK_FIRST, WRLD_ATTACK_MARKERS));
  EXPECT_FALSE(w.m_bMoveMode);
  EXPECT_FALSE(pA->m_bSelected);
  EXPECT_EQ(s.GetSprite(pA->m_nID + 192)->GetColumn(), 0);
  EXPECT_EQ(w.m_nSelectedArmyID, pB->m_nID);
  w.RefreshSelection(nullptr, false);
  EXPECT_EQ(w.m_pSelectedArmy, nullptr);
  EXPECT_EQ(w.m_nSelectedArmyID, -1);
  EXPECT_FALSE(pB->m_bSelected);
}

TEST_F(WorldScreenEntryTest, CloudsStayWithinTheirPoolOfFifty) {
  CDDModeWrld& w = EnterWith(WORLD_ENTRY_NEW_CAMPAIGN, StartListCampaign());
  m_options.m_abHelpShown[WRLD_HELP_SHOWN_INDEX] = true;
  ASSERT_EQ(w.Init(), 0);
  // A new campaign starts with 31 clouds.
  // The campaign list also keeps the two clouds the sample stored.
  EXPECT_EQ(w.m_pCampaignData->m_animatedObjList.GetCount(), 31 + 2);
  EXPECT_EQ(w.m_mapCloudSprites.size(), 31u);
  EXPECT_EQ(w.m_freeCloudSpriteIDs.size(), 19u);
  // At 35 clouds or more none are added; fewer draw new ones, never beyond the pool.
  for (int i = 0; i < 400; ++i) {
    w.UpdateAnimatedObjects();
    ASSERT_LE(w.m_mapCloudSprites.size(), static_cast<size_t>(WRLD_CLOUD_IDS));
    ASSERT_EQ(w.m_mapCloudSprites.size() + w.m_freeCloudSpriteIDs.size(),
              static_cast<size_t>(WRLD_CLOUD_IDS));
  }
  const size_t n = w.m_mapCloudSprites.size();
  w.CreateAnimatedObjects(static_cast<int>(w.m_freeCloudSpriteIDs.size()) + 1);
  EXPECT_EQ(w.m_mapCloudSprites.size(), n);
  // Below alpha 0.05 no cloud comes.
  w.m_pCampaignData->m_fDriftingChance = 0.04f;
  w.CreateAnimatedObjects(1);
  EXPECT_EQ(w.m_mapCloudSprites.size(), n);
}

TEST_F(WorldScreenEntryTest, RoutesFollowTheReachMapOrTheGrid) {
  CDDModeWrld& w = Start();
  CWorldArmy* pArmy = w.m_pCampaignData->m_worldArmyList.m_lstArmies.front();
  CPathMapInformation& map = w.m_pCampaignData->m_landPathMap;
  const CPoint2i from = map.CellCentre(map.PointToCell(pArmy->m_ptLocation));
  pArmy->SetLocation(from);
  // Three cells east: a route over the grid ends on the target.
  const CPoint2i target = from + CPoint2i(3 * CAMPAIGN_CELL_WIDTH, 0);
  ASSERT_TRUE(w.m_turn.Routes().PlanArmyRoute(pArmy, target, true, false, nullptr));
  ASSERT_FALSE(pArmy->m_listPath.IsEmpty());
  EXPECT_EQ(map.PointToCell(pArmy->m_listPath.m_lstPoints.back()), map.PointToCell(target));
  EXPECT_EQ(pArmy->m_ptTarget, target);
  // With the target in the reach map the route walks its parents: army cell -> a -> target.
  const int32_t nArmy = map.CellToIndex(map.PointToCell(from));
  const int32_t nA = map.CellToIndex(map.PointToCell(from + CPoint2i(0, CAMPAIGN_CELL_HEIGHT)));
  const int32_t nT = map.CellToIndex(map.PointToCell(from + CPoint2i(0, 2 * CAMPAIGN_CELL_HEIGHT)));
  pArmy->m_mapReachableCells.RemoveAll();
  pArmy->m_mapReachableCells.SetAt(static_cast<uint32_t>(nA), static_cast<uint32_t>(nArmy) << 14 | 2);
  pArmy->m_mapReachableCells.SetAt(static_cast<uint32_t>(nT), static_cast<uint32_t>(nA) << 14 | 4);
  CPt2iList extra;
  const CPoint2i near = from + CPoint2i(0, 2 * CAMPAIGN_CELL_HEIGHT);
  ASSERT_TRUE(w.m_turn.Routes().PlanArmyRoute(pArmy, near, false, true, &extra));
  const std::vector<CPoint2i> expected = {map.CellIndexToCentre(nA), near};
  EXPECT_EQ(std::vector<CPoint2i>(extra.m_lstPoints.begin(), extra.m_lstPoints.end()), expected);
  // Kept: the route planned before stays.
  EXPECT_EQ(map.PointToCell(pArmy->m_listPath.m_lstPoints.back()), map.PointToCell(target));
  // Replanned: to the destination again.
  pArmy->m_mapReachableCells.RemoveAll();
  EXPECT_TRUE(w.m_turn.Routes().ReplanArmyRoute(pArmy));
  EXPECT_EQ(map.PointToCell(pArmy->m_listPath.m_lstPoints.back()), map.PointToCell(target));
}

}  // namespace

namespace {

// A territory's marker in the path map is a code for the loader: the map's picture shows its cell
// as land, with no trace of the marker's magenta.
TEST_F(WorldScreenEntryTest, TheMapPictureShowsTerritoryCellsAsLand) {
  CDDModeWrld& w = Start();
  const CDDBkgnd& field = *w.GetScrollScene()->m_pBackground;
  for (const auto& cell : sampledata::kSampleTerritoryCells) {
    const uint32_t c = field.GetPixelColor(cell[0] * CAMPAIGN_CELL_WIDTH + CAMPAIGN_CELL_WIDTH / 2,
                                           cell[1] * CAMPAIGN_CELL_HEIGHT + CAMPAIGN_CELL_HEIGHT / 2);
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    EXPECT_FALSE(r > 150 && b > 150 && g < 60) << cell[0] << "," << cell[1] << ": " << std::hex << c;
  }
}

TEST_F(WorldScreenEntryTest, TheComposedFrameShowsMapBarClanDotsAndGrid) {
  CDDModeWrld& w = Start();
  CDDScrollScene& s = *w.GetScrollScene();
  w.CreateHexGridOverlay();
  // The splash of the entry fades out first.
  for (int i = 0; i < 100 && s.GetSprite(1810931)->IsVisible(); ++i) w.UpdateCampaignStartSpriteFadeOut();
  s.CentreOn(CPoint2i(0, 0));  // the view at the map's top-left corner, where the grid starts
  ASSERT_EQ(s.GetView().GetTopLeft(), CPoint2i(0, 0));
  w.m_pScene->PrepareForRendering();
  ASSERT_EQ(m_pRenderer->RenderScene(w.m_pScene), S_OK);
  auto screen = [&](int x, int y) { return m_pRenderer->m_pImageBuffer->GetPixelColor(x, y); };
  // The background under the view, pixel for pixel at zoom 1.
  EXPECT_EQ(screen(500, 300), s.m_pBackground->GetPixelColor(500, 300));
  // The interface bar around the mini-map, from its anchor (0, 577).
  const CMyImage& bar = *w.m_pScene->GetImageSet(2842)->m_pImage;
  EXPECT_EQ(screen(10, 700), bar.GetPixelColor(10, 700 - 577));
  // A castle's dot on the mini-map in its nation's clan colour.
  const CCastle* pCapital = w.m_pSelectedCastle;
  ASSERT_NE(pCapital, nullptr);
  const CDDSprite* pDot = s.GetSprite(pCapital->m_nID + WRLD_SPRITE_CITY_DOT);
  ASSERT_NE(pDot, nullptr);
  const int nColour = w.FindNation(pCapital->GetNationID())->m_nColourID;
  EXPECT_EQ(screen(pDot->m_nX + pDot->m_nWidth / 2, pDot->m_nY + pDot->m_nHeight / 2),
            sampledata::NationColour(nColour) & 0xFFFFFF);
  // The grid's first line runs from (45, 42) to (75, 24): its middle is drawn dark grey.
  bool bGrey = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) bGrey = bGrey || screen(60 + dx, 33 + dy) == WRLD_HEX_LINE_COLOUR;
  EXPECT_TRUE(bGrey);
}

// The mini-map is the land seen from above: the roads, a lattice of whole rows and columns of the
// map, would shrink to lines across it that a player reads as a grid laid over the mini-map. Its
// pixels keep to the land's and the sea's colours, and the land's several kinds all show.
TEST_F(WorldScreenEntryTest, TheMiniMapShowsTheLandWithoutTheRoadsLattice) {
  CDDModeWrld& w = Start();
  const CDDImageSet* pMini = w.GetScrollScene()->GetImageSet(2331);
  ASSERT_TRUE(pMini && pMini->m_pImage);
  const CMyImage& mini = *pMini->m_pImage;
  const CPoint2i size = CDDModeWrld::GetMiniMapSize();
  ASSERT_EQ(mini.m_nWidth, size.m_nX);
  ASSERT_EQ(mini.m_nHeight, size.m_nY);
  const uint32_t kRoad = MakeColorValue(184, 150, 100) & 0xFFFFFF;
  int nRoad = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < mini.m_nHeight; ++y)
    for (int x = 0; x < mini.m_nWidth; ++x) {
      const uint32_t c = mini.GetPixelColor(x, y) & 0xFFFFFF;
      if (c == kRoad) ++nRoad;
      colours.insert(c);
    }
  EXPECT_EQ(nRoad, 0);
  EXPECT_GE(colours.size(), 4u);  // sea, grassland, woods, hills (and mountains)
}

}  // namespace

namespace {

// The field of the composed map is the background decoded whole and drawn to the view, pixel for
// pixel: on the opening view, scrolled to the far corner, half way out, all the way out, moved
// while far out and back at the nearest zoom. The background is held in coded tiles meanwhile,
// a small part of its decoded size.
TEST_F(WorldScreenEntryTest, TheComposedFieldIsTheWholeDecodedBackgroundAtEveryZoom) {
  CDDModeWrld& w = Start();
  CDDScrollScene& s = *w.GetScrollScene();
  CMyImage whole;
  ASSERT_EQ(whole.Load(FILE_AddVariantFolder("images\\wrld\\CampaignLong\\wrld_bkgnd_big.bmp").c_str(), false),
            S_OK);
  ASSERT_EQ(whole.m_nWidth, CAMPAIGN_WORLD_WIDTH);
  const CRect2i port = s.m_rectViewport;
  const int pw = port.m_nRight - port.m_nLeft, ph = port.m_nBottom - port.m_nTop;
  auto expectField = [&](const char* pszView) {
    SCOPED_TRACE(std::string(pszView) + " " + s.GetView().ToString());
    w.m_pScene->PrepareForRendering();
    for (int i = 0; i < w.m_pScene->GetRenderCount(); ++i)
      if (CRenderObj* p = w.m_pScene->GetRenderObj(i)) p->m_dwFlags |= RF_HIDDEN;
    ASSERT_EQ(m_pRenderer->RenderScene(w.m_pScene), S_OK);
    CMyImage expected;
    ASSERT_TRUE(expected.Create(ph, pw, 3 * pw, IMGFMT_BGR24));
    const CRect2i view = s.GetView(), all(0, 0, pw, ph);
    ASSERT_EQ(whole.Draw2(expected.m_pPixels, IMGFMT_BGR24, expected.m_nPitch, &view, &all, DRAWSTYLE_COPY,
                          nullptr),
              S_OK);
    int nDiffering = 0;
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x)
        nDiffering += m_pRenderer->m_pImageBuffer->GetPixelColor(port.m_nLeft + x, port.m_nTop + y) !=
                      expected.GetPixelColor(x, y);
    EXPECT_EQ(nDiffering, 0);
  };
  expectField("opening");
  s.CentreOn(CPoint2i(CAMPAIGN_WORLD_WIDTH, CAMPAIGN_WORLD_HEIGHT));
  expectField("far corner");
  w.SetZoom(-1.0);
  s.CentreOn(CPoint2i(5000, 2000));
  expectField("half way out");
  w.SetZoom(-3.0);
  ASSERT_DOUBLE_EQ(s.GetZoom(), s.m_dMinZoom);
  expectField("all the way out");
  // Shrunk this far only the rows sampled stay decoded: a move down samples other rows, and
  // zooming back in needs every row again.
  w.Zoom(0.05);
  s.CentreOn(CPoint2i(7000, 2500));
  expectField("a little way in");
  s.CentreOn(CPoint2i(7000, 2531));
  expectField("moved down");
  w.SetZoom(-2.0);
  expectField("back to the nearest zoom");
  const CTiledPicture* pTiles = s.m_pBackground->GetTiledPicture();
  ASSERT_NE(pTiles, nullptr);
  EXPECT_LT(pTiles->GetHeldBytes(), size_t{40} << 20);
}

TEST_F(WorldScreenEntryTest, TheSafeRouteAvoidsAHostileCastle) {
  CDDModeWrld& w = Start();
  CCampaignData& c = *w.m_pCampaignData;
  CWorldArmy* pArmy = nullptr;
  for (CWorldArmy* p : c.m_worldArmyList.m_lstArmies)
    if (p->GetNationID() == sampledata::kSamplePlayerNationID) pArmy = p;
  ASSERT_NE(pArmy, nullptr);
  CCastle* pHostile = c.m_castleList.FindByID(9);  // of nation 9, at war with the player
  ASSERT_NE(pHostile, nullptr);
  ASSERT_TRUE(w.FindNation(sampledata::kSamplePlayerNationID)->IsAtWarWithID(pHostile->GetNationID()));
  // The army stands on the road east of castle 13, the nearest refuge.
  pArmy->SetLocation(CPoint2i(3000, 1700));
  pArmy->m_mapReachableCells.RemoveAll();
  const CPoint2i hostileAt = pHostile->m_ptPosition;
  auto nearHostile = [&](const CPoint2i& at) {
    for (const CPoint2i& pt : pArmy->m_listPath.m_lstPoints)
      if (std::abs(pt.m_nX - at.m_nX) <= 84 && std::abs(pt.m_nY - at.m_nY) <= 84) return true;
    return false;
  };
  // Free of enemies, the shortest refuge lies west along the road, past (2800, 1700).
  const CPoint2i onTheRoad(2800, 1700);
  ASSERT_TRUE(w.m_turn.Routes().PlanArmySafeRoute(pArmy));
  EXPECT_TRUE(nearHostile(onTheRoad));
  // The hostile castle moved onto that road: the route goes elsewhere, never past it.
  pHostile->m_ptPosition = onTheRoad;
  ASSERT_TRUE(w.m_turn.Routes().PlanArmySafeRoute(pArmy));
  EXPECT_FALSE(nearHostile(onTheRoad));
  // The way back ends where the army stands.
  EXPECT_EQ(pArmy->m_listWaypoints.m_lstPoints.back(), pArmy->m_ptLocation);
  pHostile->m_ptPosition = hostileAt;
}

}  // namespace

namespace {

TEST_F(WorldScreenEntryTest, TheEndOfATurnFillsTheAutoSaveSlotOnlyWhileTheOptionIsOn) {
  CDDModeWrld& w = Start();
  const std::string descriptor = plat::ResolvePath(SAVEDSLOT_GetDescriptorPath(SAVEGAME_AUTO_SAVE_SLOT).c_str());
  const std::string campaign = plat::ResolvePath(SAVEDSLOT_GetCampaignPath(SAVEGAME_AUTO_SAVE_SLOT).c_str());
  std::filesystem::remove(descriptor);
  std::filesystem::remove(campaign);
  EXPECT_FALSE(m_options.m_bAutoSave) << "a fresh set of options saves nothing by itself";
  w.m_turn.m_bComputerTurn = true;
  w.m_turn.FinishCycle();
  EXPECT_FALSE(std::filesystem::exists(descriptor));
  EXPECT_FALSE(std::filesystem::exists(campaign));

  m_options.m_bAutoSave = true;
  w.m_turn.m_bComputerTurn = true;
  w.m_turn.FinishCycle();
  CSavedGameSlotInfo info;
  bool bFound = false;
  ASSERT_TRUE(SAVEDSLOT_ReadSlot(SAVEGAME_AUTO_SAVE_SLOT, &info, &bFound));
  EXPECT_STREQ(info.m_strSlotName.GetString(), "AUTO-SAVE");
  EXPECT_EQ(info.m_nNationID, w.m_pCampaignData->m_nPlayerNationID);
  EXPECT_TRUE(std::filesystem::exists(campaign));
}

TEST_F(WorldScreenEntryTest, AFailedAutoSaveIsLoggedAndTheTurnGoesOn) {
  CDDModeWrld& w = Start();
  m_options.m_bAutoSave = true;
  const int32_t nPlayer = w.m_pCampaignData->m_nPlayerNationID;
  w.m_pCampaignData->m_nPlayerNationID = -1;  // no nation of the player's: the slot refuses it
  NewLog();
  const int32_t nMonth = MonthCount(w);
  w.m_turn.m_bComputerTurn = true;
  w.m_turn.FinishCycle();
  EXPECT_NE(NewLog().find("the automatic save failed; the campaign goes on"), std::string::npos);
  EXPECT_EQ(MonthCount(w), nMonth + 1);
  EXPECT_FALSE(w.m_turn.m_bComputerTurn);
  w.m_pCampaignData->m_nPlayerNationID = nPlayer;
}

}  // namespace
