// The story events of the second map: several due at once queue in their order, each fires once,
// a rolled event draws only when its castle is held; and the alliance answers.
#include <memory>

#include "dialogs/DDDlgConfirm.h"
#include "foundation/math/RandStream.h"
#include "World2Fixture.h"

namespace {

int32_t GetRandomDraws() { return GetRandomDrawCount(); }

class World2EventsTest : public World2Test {
 protected:
  // The map of a stage-1 campaign without the events an entry finds, ready for a check.
  std::unique_ptr<TestWrld2> Map(std::unique_ptr<CCampaignData> c) {
    c->m_date = CDate(1542, 0, 1, 0, 0);
    auto m = std::make_unique<TestWrld2>(Entry(WORLD2_ENTRY_NEXT_STAGE, c.release()));
    return m;
  }
  static uint32_t& W1(CDDModeWrld2& m) { return Wrld2EventFlags1(*m.m_pCampaignData); }
  static uint32_t& W2(CDDModeWrld2& m) { return Wrld2EventFlags2(*m.m_pCampaignData); }
};

TEST_F(World2EventsTest, TwoEventsOfOneCheckQueueInTheirOrderAndFireOnce) {
  auto m = Map(MakeSubCampaign(WRLD2_STAGE_1));
  // The year brings the gold mine (16) and the rifle (20); the events of absent persons (14, 22)
  // and the rolled body double (15) are done already.
  W1(*m) |= 0x2000;
  W2(*m) |= 0x200 | 0x800;
  m->m_pCampaignData->m_date.m_nYear = 1543;
  m->CheckForEvents();
  ASSERT_EQ(m->m_listPendingDialogs.GetCount(), 2);
  EXPECT_EQ(W1(*m) & (0x200 | 0x400), 0x200u | 0x400u);
  EXPECT_EQ(m->m_listPendingDialogs.m_lstDialogs.front()->m_nType, 3);  // pop-ups, not questions
  m->CheckForEvents();
  EXPECT_EQ(m->m_listPendingDialogs.GetCount(), 2);  // nothing again
}

TEST_F(World2EventsTest, TheFirstSonIsAskedForOnceAlsoInStage3B) {
  auto m = Map(MakeSubCampaign(WRLD2_STAGE_3B));
  W1(*m) |= 0x2000;
  m->CheckForEvents();
  EXPECT_EQ(W2(*m) & 0x40, 0x40u);
  const int n = m->m_listPendingDialogs.GetCount();
  ASSERT_GE(n, 1);
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(m->m_listPendingDialogs.GetFirst());
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_TRUE(pQuestion->m_bOwnerFlag);  // an event question
  m->CheckForEvents();
  EXPECT_EQ(m->m_listPendingDialogs.GetCount(), n);
}

TEST_F(World2EventsTest, ThePeaceOfferingRollsOnlyWhileItsCastleIsHeld) {
  auto c = MakeSubCampaign(WRLD2_STAGE_1);
  auto m = Map(std::move(c));
  W1(*m) |= 0x2000;  // the body double is found: its roll is not drawn
  SeedRandomStream(0, 7);
  int32_t nBefore = GetRandomDraws();
  m->CheckForEvents();
  EXPECT_EQ(GetRandomDraws(), nBefore);  // castle 15 not held: no roll
  // Castle 15 held by clan 7: a roll each check until it fires, with chance 20 in 100.
  auto* p15 = new CCastle(15);
  p15->m_pNation = m->FindNation(7);
  p15->m_pCampaignData = m->m_pCampaignData;
  m->m_pCampaignData->m_castleList.Add(p15);
  int nChecks = 0;
  while (!(W2(*m) & 0x100) && nChecks < 200) {
    nBefore = GetRandomDraws();
    m->CheckForEvents();
    EXPECT_EQ(GetRandomDraws(), nBefore + 1);
    ++nChecks;
  }
  EXPECT_TRUE(W2(*m) & 0x100);
  nBefore = GetRandomDraws();
  m->CheckForEvents();
  EXPECT_EQ(GetRandomDraws(), nBefore);  // fired: never rolled again
}

TEST_F(World2EventsTest, AnUnknownQuestionChangesNothing) {
  auto m = Map(MakeSubCampaign(WRLD2_STAGE_1));
  CDDDlgConfirm q(CPoint2i(0, 0), "", "", "", CPoint2i(0, 0), CPoint2i(0, 0), CPoint2i(0, 0), "", false, 3, true);
  q.m_nType = 2;
  q.m_nID = 987654;
  q.m_bOwnerFlag = true;
  q.m_bYes = true;
  const uint32_t w1 = W1(*m);
  EXPECT_EQ(m->HandleDialogClosing(&q), 0);
  EXPECT_EQ(W1(*m), w1);
  EXPECT_EQ(m->m_pCurrentDialog, nullptr);
}

}  // namespace
