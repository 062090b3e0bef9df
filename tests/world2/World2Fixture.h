// The second map's screen as its tests hold it, on the sub-campaign of the shared fixture.
#pragma once

#include <memory>

#include "shell/ModeIds.h"
#include "support/Wrld2SubCampaign.h"
#include "world2/DDModeWrld2.h"

// The mode as a test holds it: what it would hand over is deleted with it.
struct TestWrld2 : CDDModeWrld2 {
  explicit TestWrld2(CDDInterModeDataObj* p) : CDDModeWrld2(p) {}
  ~TestWrld2() override {
    delete m_pCampaignData;
    m_pCampaignData = nullptr;
    delete m_pInterModeData;  // its payload deletes what it owns; a handed campaign stays with the test
    m_pInterModeData = nullptr;
  }
};

class World2Test : public Wrld2SubCampaignTest {
 protected:
  static CWorld2Info* Entry(int32_t nKind, CCampaignData* pCampaign, int32_t nGoldSource = 0) {
    auto* p = new CWorld2Info;
    p->m_eEntryKind = nKind;
    p->m_pCampaignData = pCampaign;
    p->m_nGoldSource = nGoldSource;
    return p;
  }

  // A map entered on a return (kind 3) with the campaign, initialised.
  static std::unique_ptr<TestWrld2> Start(CCampaignData* pCampaign, int32_t nKind = WORLD2_ENTRY_NEXT_STAGE,
                                          int32_t nGoldSource = 0) {
    auto m = std::make_unique<TestWrld2>(Entry(nKind, pCampaign, nGoldSource));
    EXPECT_EQ(m->Init(), 0);
    return m;
  }
};
