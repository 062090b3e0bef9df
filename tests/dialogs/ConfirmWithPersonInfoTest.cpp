/*
 * Tests the confirmation dialog that shows a rebel, the governors likely to join him and the
 * strength of both sides. Realm builds a small campaign with predictable castle strengths, and
 * Governor replaces the two joining decisions with values the test sets, so totals can be worked
 * out by hand. Open builds the dialog from a Realm, and the tests then page through the supporters
 * or compare the displayed sums. A Realm has to be fully set up before Open and must outlive the
 * dialog made from it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/CampaignLending.h"
#include "DialogTestSupport.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgConfirmWithPersonInfo.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

constexpr const char* kDeleteSlotTag = "LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT";
// This tag is more than another message: opening the dialog with it leaves out the panels with the
// forces of both sides.
constexpr const char* kDemotion = "LOCALTEXT_Irda_CMN_CASTLE_DEMOTION_WARNING";

// A governor whose leaning the test sets.
struct Governor : CPerson {
  // A fixed chance takes the place of the real calculation, and the counter shows whether this
  // governor was considered at all.
  int GetChancesToJoinRebel(const CPerson* pLeader, int, double) const override {
    ++asked;
    return pLeader == this ? 100 : chance;
  }
  // Keeps the two strengths passed in, so that a test can check which totals the decision was
  // based on. A later call overwrites them.
  bool DecideToJoinRebel(const CPerson*, int32_t a, int32_t b, int) const override {
    sides = {a, b};
    return joins;
  }
  int chance = 100;
  bool joins = true;
  // Mutable because both overrides are const and still have to record their calls.
  mutable int asked = 0;
  mutable std::pair<int32_t, int32_t> sides;
};

// Nation 1: the capital (castle 1), castles 2..9 with governors 102..109, the rebel's own
// castle 10; every castle a strength of 100 x its id.
struct Realm {
  // nSupporters sets how many governors join, counted from castle 2 upwards, and has no effect on
  // who leans towards the rebel.
  explicit Realm(int nSupporters) : campaign(1) {
    nation.m_pCampaignData = &campaign;
    nation.m_nCapitalID = 1;
    campaign.m_nationList.Add(&nation);
    rebel.m_nID = 50;
    rebel.m_nNationID = 1;
    rebel.m_pCampaignData = &campaign;
    std::snprintf(rebel.m_szFullName, sizeof rebel.m_szFullName, "Lieutenant");
    for (int id = 1; id <= 10; ++id) {
      auto castle = std::make_unique<CCastle>(id);
      castle->m_resource.m_nLightInfantry = 100 * id;  // the garrison is its defence
      castle->m_resource.m_nSupplies = 250;             // fully supplied: the whole garrison counts
      auto gov = std::make_unique<Governor>();
      gov->m_nID = 100 + id;
      gov->m_nNationID = 1;
      gov->m_pCampaignData = &campaign;
      std::snprintf(gov->m_szFullName, sizeof gov->m_szFullName, "Lieutenant");
      // With 4 supporters the castles 2 to 5 join. The capital has id 1 and never qualifies,
      // however large the number.
      gov->joins = id >= 2 && id < 2 + nSupporters;
      // Castle 10 is governed by the rebel himself. Governor 110 is still created, which keeps
      // governors[i] in step with castle i + 1, but holds no castle.
      castle->m_pGovernor = id == 10 ? static_cast<CPerson*>(&rebel) : gov.get();
      nation.m_castleList.Add(castle.get());
      // The capital and the rebel's own castle are offered as candidates too, so leaving them out
      // of the supporters is up to the dialog.
      candidates.Add(castle.get());
      governors.push_back(std::move(gov));
      // The lists above hold plain pointers. Moving the unique_ptr into the vector does not move
      // the castle, so those pointers stay valid while the Realm lives.
      castles.push_back(std::move(castle));
    }
  }
  CCampaignData campaign;
  // Declared after campaign so that it is constructed with a living campaign and destroyed before
  // it.
  CLentToCampaign lent{campaign};
  CNation nation{1};
  CPerson rebel;
  CCastleList candidates;
  std::vector<std::unique_ptr<CCastle>> castles;
  std::vector<std::unique_ptr<Governor>> governors;
};

class ConfirmWithPersonInfoTest : public DialogTest {
 protected:
  // The dialog receives the address of the rebel inside the Realm. Each test declares the Realm
  // first, so the dialog is destroyed before it.
  std::unique_ptr<CDDDlgConfirmWithPersonInfo> Open(Realm& realm, const char* pszTag = kDeleteSlotTag) {
    const std::string bkgnd = FILE_GetFileName(3457), ok = FILE_GetFileName(215),
                      cancel = FILE_GetFileName(216);
    return std::make_unique<CDDDlgConfirmWithPersonInfo>(
        &realm.rebel, realm.candidates, CPoint2i(100, 50), bkgnd.c_str(), ok.c_str(),
        cancel.c_str(), CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298), pszTag, false,
        0x603u, true, true);
  }
  static void Key(CDDDialog& d, UINT vk) { Send(d, plat::WM_KEYUP, vk, 0); }
  // Supporter portraits are numbered from 50009 in display order, so i is the rank by strength and
  // not the castle id.
  static bool Shown(const CDDDialog& d, int i) { return d.GetSpriteState(50009 + i).bVisible; }
};

}  // namespace

TEST_F(ConfirmWithPersonInfoTest, FourSupportersMakeTwoPagesTurnedByArrows) {
  Realm realm(4);
  // The draws are counted as a difference, because earlier tests may already have used the
  // generator.
  const int32_t before = GetRandomDrawCount();
  auto d = Open(realm);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_FALSE(HasMissingText(NewLog()));
  // One number for each governed castle but the capital, the rebel's own included.
  EXPECT_EQ(GetRandomDrawCount() - before, 9);
  EXPECT_EQ(realm.governors[0]->asked, 0) << "the capital is never asked";
  EXPECT_EQ(d->m_nType, 2);
  // Three supporters fit on a page, so the fourth opens a second one.
  EXPECT_EQ(d->m_nPageCount, 2);
  ASSERT_NE(d->m_pNextArrow, nullptr);
  ASSERT_NE(d->m_pPrevArrow, nullptr);
  EXPECT_FALSE(d->m_pPrevArrow->IsVisible());
  EXPECT_TRUE(d->GetSpriteState(50 + 8).bExists) << "the rebel's portrait";
  // Sorted by strength: castles 5, 4, 3 on page 1, castle 2 on page 2.
  EXPECT_EQ(d->GetTextBlockState(23).strText, u"500");
  // The strength texts follow the same order from id 23: castle 5 comes first with 500 and castle
  // 2 comes fourth, at id 26, with 200.
  EXPECT_EQ(d->GetTextBlockState(26).strText, u"200");
  EXPECT_EQ(d->GetSpriteState(50009).nX, 100 + 320);
  EXPECT_EQ(d->GetSpriteState(50011).nX, 100 + 320 + 190);
  EXPECT_EQ(d->GetSpriteState(50012).nX, 100 + 320) << "page 2 starts a new column";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(*d, i), i < 3) << i;
  // Texts of the other page exist but are hidden, so turning a page changes visibility and does
  // not rebuild the dialog.
  EXPECT_TRUE(d->GetTextBlockState(26).bHidden);

  // 0x27 is the right arrow key, and 0x25 further down the left one. Pages turn when the key is
  // released.
  Key(*d, 0x27);
  EXPECT_EQ(d->m_nPage, 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(*d, i), i == 3) << i;
  EXPECT_FALSE(d->GetTextBlockState(26).bHidden);
  EXPECT_TRUE(d->GetTextBlockState(23).bHidden);
  EXPECT_FALSE(d->m_pNextArrow->IsVisible());
  EXPECT_TRUE(d->m_pPrevArrow->IsVisible());
  Key(*d, 0x27);
  EXPECT_EQ(d->m_nPage, 2) << "no page beyond the last";
  Click(*d, Centre(d->m_pPrevArrow));
  EXPECT_EQ(d->m_nPage, 1);
  EXPECT_FALSE(d->m_pPrevArrow->IsVisible());
  EXPECT_TRUE(d->m_pNextArrow->IsVisible());
  Click(*d, Centre(d->m_pNextArrow));
  EXPECT_EQ(d->m_nPage, 2);
  EXPECT_FALSE(d->IsCloseRequested());
  Send(*d, plat::WM_CHAR, 'y', 0);
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bYes);
}

TEST_F(ConfirmWithPersonInfoTest, ForcesOfBothSidesAndTheOwnCastle) {
  Realm realm(3);
  auto d = Open(realm);
  EXPECT_EQ(d->m_pNextArrow, nullptr);
  EXPECT_EQ(d->m_nPageCount, 1);
  // With a single page there are no arrow buttons, so the arrow keys must work without them and
  // leave the page alone.
  Key(*d, 0x27);
  Key(*d, 0x25);
  EXPECT_EQ(d->m_nPage, 1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(*d, i)) << i;
  // Every governed castle leans to the rebel (chance 100); castles 2..4 join; castle 10 is his
  // own: strength 1000 shown as his, never as a supporter.
  EXPECT_EQ(d->GetTextBlockState(21).strText, u"1000");
  EXPECT_EQ(d->GetTextBlockState(18).strText, u"1900") << "supporters 400 + 300 + 200 and his own";
  // Castles 5 to 9, 3500 in all, lean to the rebel but do not join, so they count for neither
  // side: 1900 + 100 + 3500 makes the full 5500.
  EXPECT_EQ(d->GetTextBlockState(20).strText, u"100") << "only the capital stays loyal";
  EXPECT_TRUE(d->GetTextBlockState(22).bExists) << "his city";
  // governors[3] holds castle 4. The decision sees all who lean, not just those who join: castles
  // 2 to 10 add up to 5400, against 100 for the capital.
  EXPECT_EQ(realm.governors[3]->sides, (std::pair<int32_t, int32_t>{5400, 100}));
  EXPECT_EQ(d->GetTextBlockState(17).nY, 50 + 260);

  // With the demotion warning only the supporters are shown.
  Realm again(3);
  auto e = Open(again, kDemotion);
  EXPECT_TRUE(e->GetTextBlockState(11).bExists);
  for (int id : {12, 13, 17, 18, 19, 20, 21, 22})
    EXPECT_FALSE(e->GetTextBlockState(id).bExists) << id;

  // No one leaning: no supporters panel, the forces still.
  Realm cold(0);
  // Changed after the Realm is built but before Open, since the dialog asks the governors while it
  // is being constructed.
  for (auto& g : cold.governors) g->chance = 0;
  auto f = Open(cold);
  EXPECT_FALSE(f->GetTextBlockState(11).bExists);
  EXPECT_EQ(f->GetTextBlockState(21).strText, u"1000");
  // All ten castles have 5500 together; without his own 1000 there remain 4500.
  EXPECT_EQ(f->GetTextBlockState(20).strText, u"4500") << "all but his own castle";

  // A person without a nation: portrait and question only.
  Realm lost(3);
  // The campaign holds only nation 1, so looking up nation 9 finds nothing.
  lost.rebel.m_nNationID = 9;
  auto g = Open(lost);
  EXPECT_TRUE(g->GetSpriteState(58).bExists);
  EXPECT_FALSE(g->GetTextBlockState(21).bExists);
  EXPECT_EQ(g->GetTextBlockState(8).strText, u"Delete this saved game?");

  // The panel texts move with the text-layout switch.
  g_dwGameFlags |= GAMEFLAG_CHAR_WRAP;
  Realm moved(1);
  auto h = Open(moved);
  EXPECT_EQ(h->GetTextBlockState(21).nX, 100 + 340);
  // The headline moves up by 5, from offset 260 to 255, compared with the layout checked at the
  // top of this test.
  EXPECT_EQ(h->GetTextBlockState(17).nY, 50 + 255);
}
