// Shared set-up of the tests that run the campaign map on the sample set: the campaign dialogs'
// whole sample set, a 1024 x 768 renderer, options of the test's own, and the map entered for the
// first sample slot's saved campaign as the load dialog builds the entry.
#pragma once

#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaigndlg/CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgPopularityReward.h"
#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "menus/records/WorldInfo.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/SampleCampaign.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "support/Variants.h"
#include "worldmap/DDModeWrld.h"

class WorldMapTest : public CampaignDlgTest {
 protected:
  void SetUp() override {
    CampaignDlgTest::SetUp();
    m_pRenderer = std::make_unique<BufferRenderer>(1024, 768);
    g_pRenderer = m_pRenderer.get();
    m_pOldOptions = g_pOptions;
    g_pOptions = &m_options;
  }
  void TearDown() override {
    DropMode();
    g_pOptions = m_pOldOptions;
    CampaignDlgTest::TearDown();
  }

  // A turn that passes January: the player is offered his nation's civil rewards, and the
  // turn waits until he closes the offer, as he does here. Whether it was open.
  static bool CloseRewardOffer(CDDModeWrld& w) {
    if (!dynamic_cast<CDDDlgPopularityReward*>(w.m_pCurrentDialog)) return false;
    w.CloseDialog();
    return true;
  }

  // The entry of a saved campaign file, as the load dialog builds it; by default the first
  // sample slot's.
  static CWorldInfo* SavedGameEntry(
      int32_t nFileId = SAVEDSLOT_CAMPAIGN_FILE_ID + sampledata::kSampleSavedSlots[0]) {
    auto* pInfo = new CWorldInfo;
    pInfo->m_eEntryKind = WORLD_ENTRY_SAVED_GAME;
    pInfo->m_pSavedGame = new CSavedCampaignRef{-1, nFileId};
    return pInfo;
  }
  // The first sample slot's campaign in memory, as a new campaign or a campaign kept in memory
  // hands it over; the caller owns it.
  static CCampaignData* SampleCampaign() {
    CDDModeWrld loader(SavedGameEntry());
    EXPECT_TRUE(loader.InitCampaignData());
    CCampaignData* p = loader.DetachCampaign();
    delete loader.m_pInterModeData;
    loader.m_pInterModeData = nullptr;
    return p;
  }

  // The sample campaign as the start master list holds it (castles in the start layout), which
  // a new campaign's entry takes; the caller owns it.
  static CCampaignData* StartListCampaign() {
    return CCampaignDataList::ReadOne(FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str(),
                                      sampledata::kSampleCampaignID);
  }

  // The screen made for the entry (it takes the entry), in place of the one before.
  CDDModeWrld& Enter(CWorldInfo* pInfo = SavedGameEntry()) {
    DropMode();
    m_pMode.reset(new CDDModeWrld(pInfo));
    return *m_pMode;
  }
  // The screen entered and started as the mode machine starts it.
  CDDModeWrld& Start(CWorldInfo* pInfo = SavedGameEntry()) {
    CDDModeWrld& w = Enter(pInfo);
    EXPECT_EQ(w.Init(), 0);
    return w;
  }
  // The screen started with no dialog left and the campaign's opening picture faded out, so that
  // presses reach the map.
  CDDModeWrld& StartIdle() {
    CDDModeWrld& w = Start();
    w.CloseDialog();
    while (CDDDialog* p = w.m_pendingDialogs.PopFront()) delete p;
    for (int i = 0; i < 40; ++i) w.StepMapLook();
    return w;
  }
  // The screen and its entry gone (the mode machine deletes the entry it handed over).
  void DropMode() {
    if (!m_pMode) return;
    // The screen deletes the record it holds once its own part is gone: no campaign-end screen
    // takes it here, so a campaign the screen handed over with it comes back and goes with it.
    m_pMode.reset();
  }
  CDDScrollScene& Scene() { return *m_pMode->GetScrollScene(); }
  CCampaignData& Campaign() { return *m_pMode->m_pCampaignData; }
  CDDSprite* Sprite(int32_t nID) { return Scene().GetSprite(nID); }
  // The nation's first army of the campaign's list, or null.
  CWorldArmy* ArmyOf(int32_t nNation) {
    for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
      if (p->GetNationID() == nNation) return p;
    return nullptr;
  }

  std::unique_ptr<BufferRenderer> m_pRenderer;
  std::unique_ptr<CDDModeWrld> m_pMode;
  COptionsInfo m_options;
  COptionsInfo* m_pOldOptions = nullptr;
};

// A map screen that is not started, holding the first sample slot's campaign as the Brask
// variant reads it: for what the turn and the closing of the map's dialogs change.
class SampleCampaignMapTest : public WorldMapTest {
 protected:
  void SetUp() override {
    WorldMapTest::SetUp();
    m_flags = g_dwGameFlags;
    SetVariantFlag(EGameVariant::Brask);
    m_pCampaign.reset(SampleCampaign());
    ASSERT_NE(m_pCampaign, nullptr);
    m_pWorld = std::make_unique<CDDModeWrld>(new CWorldInfo);
    m_pWorld->m_pCampaignData = m_pCampaign.get();
  }
  void TearDown() override {
    if (m_pWorld) {
      // The answers' pop-ups the closings showed, and what waits, go with the screen.
      delete m_pWorld->m_pCurrentDialog;
      m_pWorld->m_pCurrentDialog = nullptr;
      while (CDDDialog* p = m_pWorld->m_pendingDialogs.PopFront()) delete p;
      m_pWorld->m_pCampaignData = nullptr;
      delete m_pWorld->m_pInterModeData;
      m_pWorld->m_pInterModeData = nullptr;
      m_pWorld.reset();
    }
    m_pCampaign.reset();
    g_dwGameFlags = m_flags;
    WorldMapTest::TearDown();
  }

  CCampaignData& C() { return *m_pCampaign; }
  CDDModeWrld& W() { return *m_pWorld; }
  CNation* Nation(int32_t nID) { return C().m_nationList.GetNationByID(nID); }

  // The map's dialog and those waiting go unanswered, without their closings.
  void DropDialogs() {
    delete W().m_pCurrentDialog;
    W().m_pCurrentDialog = nullptr;
    W().m_bDialogOpen = false;
    while (CDDDialog* p = W().m_pendingDialogs.PopFront()) delete p;
  }
  // The dialog closes as the mode machine closes it, on the screen or still waiting: out of the
  // screen's hands, its closing, then it goes.
  void Close(CDDDialog* pDialog) {
    ASSERT_NE(pDialog, nullptr);
    if (W().m_pCurrentDialog == pDialog) W().m_pCurrentDialog = nullptr;
    W().m_pendingDialogs.m_lstDialogs.remove(pDialog);
    W().HandleDialogClosing(pDialog);
    delete pDialog;
  }
  // The dialog carries the key's text (compared without the breaks and blanks that fitting it
  // to its box changes).
  static bool Carries(const CDDDialog* pDialog, const char* pszKey) {
    const CTextBlock* pWanted = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr;
    if (!pDialog || !pWanted) return false;
    auto squeezed = [](const char16_t* psz) {
      std::u16string s;
      for (; psz && *psz; ++psz)
        if (*psz != u' ' && *psz != u'\n' && *psz != u'\r') s += *psz;
      return s;
    };
    for (const auto& [id, pBlock] : pDialog->m_mapTextBlocks.m_mapBlocks)
      if (pBlock && squeezed(pBlock->GetText()) == squeezed(pWanted->GetText())) return true;
    return false;
  }
  // The player answers the question Yes or No, and it closes.
  template <class T>
  void Answer(T* pDialog, bool bYes) {
    ASSERT_NE(pDialog, nullptr);
    pDialog->m_bYes = bYes;
    Close(pDialog);
  }

  uint32_t m_flags = 0;
  std::unique_ptr<CCampaignData> m_pCampaign;
  std::unique_ptr<CDDModeWrld> m_pWorld;
};
