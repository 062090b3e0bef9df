// Shared set-up of the deployment tests: the whole sample set in a folder of the suite's own
// (the hand-over record of the sample quick battle, its persons file, the formation lists, the
// screen's pictures, texts and fonts), the Brask build, a stepped clock, the screen made from a
// hand-over record and window messages sent to it as a person would cause them.
#pragma once

#include <memory>

#include "battlefield/BattleInfo.h"
#include "battlefield/TctcInfo.h"
#include "campaigndlg/CampaignDlgTestSupport.h"
#include "deployment/DDModeTctcBrask.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/math/RandStream.h"
#include "platform/WinMessages.h"
#include "sampledata/DeploymentFiles.h"
#include "support/ScopedGlobals.h"

class DeployTest : public CampaignDlgTest {
 protected:
  void TearDown() override {
    if (m_pMode) DropMode();
    // A road through the shell ends in a mode of the shell's, with the record it holds.
    if (g_pCurrentMode) {
      delete g_pCurrentMode->m_pInterModeData;
      g_pCurrentMode->m_pInterModeData = nullptr;
      delete g_pCurrentMode;
      g_pCurrentMode = nullptr;
    }
    CampaignDlgTest::TearDown();
  }

  // The sample quick battle's hand-over record, as the campaign map or the menu hands it.
  static CTctcInfo* SampleInfo() {
    auto* p = new CTctcInfo;
    sampledata::BuildSampleTctcInfo(*p);
    return p;
  }
  // The screen made from the record (null: read back from the autosave), its data loaded; with
  // bInit the whole screen as the mode machine starts it.
  CDDModeTctcBrask& Start(CTctcInfo* pInfo, bool bInit) {
    if (m_pMode) DropMode();
    m_pMode = std::make_unique<CDDModeTctcBrask>(pInfo);
    if (bInit) EXPECT_EQ(m_pMode->Init(), 0);
    else m_pMode->LoadArmyFormations();
    return *m_pMode;
  }
  // The mode goes as the shell deletes it: the hand-over record it left is the shell's.
  void DropMode() {
    delete m_pMode->m_pInterModeData;
    m_pMode->m_pInterModeData = nullptr;
    m_pMode.reset();
  }

  static LRESULT SendTo(CDDMode& m, UINT msg, WPARAM wp, LPARAM lp) {
    return m.SpecificHandleMessage(nullptr, msg, wp, lp);
  }
  static void ClickAt(CDDMode& m, CPoint2i pt) {
    SendTo(m, plat::WM_MOUSEMOVE, 0, At(pt));
    SendTo(m, plat::WM_LBUTTONDOWN, 0, At(pt));
    SendTo(m, plat::WM_LBUTTONUP, 0, At(pt));
  }
  // Drags with the left button from one point to another.
  static void Drag(CDDMode& m, CPoint2i from, CPoint2i to) {
    SendTo(m, plat::WM_MOUSEMOVE, 0, At(from));
    SendTo(m, plat::WM_LBUTTONDOWN, 0, At(from));
    SendTo(m, plat::WM_MOUSEMOVE, 0, At(to));
    SendTo(m, plat::WM_LBUTTONUP, 0, At(to));
  }
  static void Key(CDDMode& m, int vk) {
    SendTo(m, plat::WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    SendTo(m, plat::WM_KEYUP, static_cast<WPARAM>(vk), 0);
  }
  static CPoint2i SpriteCentre(const CDDMode& m, int32_t nID) {
    return Centre(m.m_pScene ? m.m_pScene->GetSprite(nID) : nullptr);
  }
  // The middle of a formation slot's marker.
  static CPoint2i SlotCentre(const CDDModeTctc& m, int nSlot) {
    const CRect2i& r = m.m_aFormationSlots[nSlot].rcBounds;
    return {(r.m_nLeft + r.m_nRight) / 2, (r.m_nTop + r.m_nBottom) / 2};
  }
  // The middle of general entry e's portrait in the list.
  static CPoint2i PortraitCentre(const CDDModeTctc& m, int e) {
    return Centre(m.m_aGeneralEntries[e].pPortrait);
  }

  std::unique_ptr<CDDModeTctcBrask> m_pMode;
  ScopedValue<bool> m_classic{g_bBuildClassicWorldMap};
};
