/*
 * Exercises the general information dialog by clicks, keys, drags and timed frames, then checks
 * both its sprites and texts and the campaign objects it changes. The base fixture builds a small
 * campaign and a paging list of two generals; Open puts a new dialog on one person, and the small
 * helpers find sprites by id and read their state. The dialog works directly on the persons,
 * castle stocks and items, so a test usually sets those first, opens the dialog and then acts on
 * it. A derived fixture switches to the Ulvo variant, where items can be dragged. The dialog must
 * be destroyed before the list and the campaign it was given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "CampaignDlgTestSupport.h"
#include "campaign/TroopLimits.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "nations/HistoryList.h"
#include "persons/SpecialItem.h"
#include "support/SmallCampaign.h"

namespace {

// A player's nation 1 with its castle 10, its ruler 100 and generals 101 and 102; a foreign
// nation 2 with castle 20 and general 200.
class GeneralInfoTest : public CampaignDlgTest {
 protected:
  // Nations come before their castles and castles before their persons, as each takes the previous
  // one. The list holds the two generals in paging order; the ruler and the foreign general are
  // left out, so a test that pages to them must add them.
  void SetUp() override {
    CampaignDlgTest::SetUp();
    m_world = std::make_unique<SmallCampaign>();
    CCampaignData& c = m_world->m_campaign;
    c.m_nPlayerNationID = 1;
    m_pNation = m_world->AddNation(1);
    m_pCastle = m_world->AddCastle(10, m_pNation);
    m_pRuler = Person(100, m_pCastle, PERSON_JOB_RULER);
    m_pGeneral = Person(101, m_pCastle, PERSON_JOB_GENERAL);
    m_pSecond = Person(102, m_pCastle, PERSON_JOB_GENERAL);
    CNation* pForeign = m_world->AddNation(2);
    m_pForeign = Person(200, m_world->AddCastle(20, pForeign), PERSON_JOB_GENERAL);
    m_list.AddTail(m_pGeneral);
    m_list.AddTail(m_pSecond);
  }
  // The reverse of the build-up: the dialog goes first because it was given the list, the persons
  // and the campaign. The list is cleared with false since it only borrows persons that came from
  // the campaign.
  void TearDown() override {
    m_dialog.reset();
    m_list.Clear(false);
    m_world.reset();
    CampaignDlgTest::TearDown();
  }
  // Every person starts with ten troops of type 0, so a test of the division only has to set what
  // differs.
  CPerson* Person(int32_t nID, CCastle* pCastle, uint32_t dwJob) {
    CPerson* p = m_world->AddPerson(nID, pCastle, dwJob);
    Name(*p);
    p->m_nTroopType = 0;
    p->m_nTroopCount = 10;
    return p;
  }
  // Makes an item that lies in castle 10 and belongs to nobody, which the tests see as owner -1.
  // In these tests class 17 stands for weapons and 15 for horses.
  CSpecialItem* Item(int32_t nID, int32_t nClass, uint32_t dwEffects = 0) {
    auto* p = new CSpecialItem;
    p->m_nID = nID;
    p->m_nClass = nClass;
    p->m_dwEffects = dwEffects;
    p->m_pCampaignData = &m_world->m_campaign;
    p->PlaceInCastle(10);
    m_world->m_campaign.m_specialItemList.AddUnique(p);
    return p;
  }
  // The dialog on the person with every category and no buttons; the division as asked.
  CDDDlgUlvoGeneralInfo& Open(CPerson* pPerson, bool bEdit = true, bool bButtons = false) {
    // Destroys the dialog of an earlier call, so a reference returned by that call is dead from
    // here on.
    m_dialog.reset();
    NewLog();
    // The six leading flags allow the categories, the next three the fire, execute and retire
    // buttons; then come the multiplay flag and the right to edit.
    m_dialog = std::make_unique<CDDDlgUlvoGeneralInfo>(
        CPoint2i(162, 88), pPerson, m_list, &m_world->m_campaign, true, true, true, true, true,
        true, bButtons, bButtons, bButtons, false, bEdit);
    return *m_dialog;
  }
  void ClickSprite(CDDDlgUlvoGeneralInfo& d, int32_t nID) { Click(d, Centre(d, nID)); }
  // Categories count from 1 and their sprites from 0, hence k - 1. The ASSERT leaves only this
  // helper: the calling test runs on after a failure.
  void Category(CDDDlgUlvoGeneralInfo& d, int32_t k) {
    ClickSprite(d, GENINFO_SPR_CATEGORY + k - 1);
    ASSERT_EQ(d.m_nCategory, k);
  }
  std::u16string Text(int32_t nID) const {
    const CTextBlock* p = m_dialog->GetTextBlock(nID);
    return p && p->HasText() ? std::u16string(p->GetText()) : u"<none>";
  }
  // A sprite that does not exist counts as not visible, so a false result does not prove that the
  // sprite was created.
  bool Visible(int32_t nID) const {
    const CDDSprite* p = m_dialog->GetSprite(nID);
    return p && p->IsVisible();
  }
  // Unavailable buttons and carried items are drawn translucent. As with Visible, a missing sprite
  // gives false.
  static bool Dimmed(const CDDSprite* p) { return p && (p->m_dwFlags & RF_TRANSLUCENT) != 0; }
  // Returns a reference into the castle's pool, so the same call sets the stock before an action
  // and reads it afterwards.
  int32_t& Stock(int nType) { return *m_pCastle->GetUnitTypePool(nType); }

  std::unique_ptr<SmallCampaign> m_world;
  std::unique_ptr<CDDDlgUlvoGeneralInfo> m_dialog;
  // Borrows its persons; clear it with false.
  CPersonList m_list;
  CNation* m_pNation = nullptr;
  CCastle* m_pCastle = nullptr;
  CPerson *m_pRuler = nullptr, *m_pGeneral = nullptr, *m_pSecond = nullptr, *m_pForeign = nullptr;
};

// Availability depends on the allowed flags, on the person's level points and on his being alive.
// The test takes each in turn and checks where the dialog goes when the current page is not
// available.
TEST_F(GeneralInfoTest, CategoriesFollowTheAllowedFlagsAndTheLevelUpPoints) {
  // Nothing allowed: category 0 and no page shows.
  m_dialog = std::make_unique<CDDDlgUlvoGeneralInfo>(CPoint2i(162, 88), m_pGeneral, m_list,
                                                     &m_world->m_campaign, false, false, false,
                                                     false, false, false, false, false, false,
                                                     false, false);
  EXPECT_EQ(m_dialog->m_nCategory, GENINFO_NONE);
  for (int32_t id : {GENINFO_SPR_PANEL, GENINFO_SPR_SLOT_FRAME, GENINFO_SPR_LEVEL_POINTS})
    EXPECT_FALSE(Visible(id)) << id;
  EXPECT_TRUE(m_dialog->GetTextBlock(GENINFO_TXT_BIOGRAPHY)->m_dwFlags & RF_HIDDEN);
  for (int k = 0; k < 6; ++k) EXPECT_TRUE(Dimmed(m_dialog->GetSprite(GENINFO_SPR_CATEGORY + k)));

  // Every category: the first is the biography; level up only with points.
  m_pGeneral->m_nLevelPoints = 3;
  auto& d = Open(m_pGeneral);
  EXPECT_EQ(d.m_nCategory, GENINFO_BIOGRAPHY);
  EXPECT_FALSE(Dimmed(d.GetSprite(GENINFO_SPR_CATEGORY + 5)));
  // Asks for the page after the special items. With three points that is level up; without points
  // the search would have to wrap round to the biography, as the paging below shows.
  EXPECT_EQ(d.GetNextAvailableCategory(GENINFO_SPECIAL_ITEMS), GENINFO_LEVEL_UP);
  Category(d, GENINFO_LEVEL_UP);
  EXPECT_TRUE(Visible(GENINFO_SPR_LEVEL_POINTS));
  // The next person has no points: the level-up page falls back, wrapping to the biography.
  ClickSprite(d, GENINFO_SPR_NEXT);
  EXPECT_EQ(d.m_pPerson, m_pSecond);
  EXPECT_EQ(d.m_nCategory, GENINFO_BIOGRAPHY);
  EXPECT_TRUE(Dimmed(d.GetSprite(GENINFO_SPR_CATEGORY + 5)));
  EXPECT_FALSE(Visible(GENINFO_SPR_LEVEL_POINTS));
  EXPECT_FALSE(d.GetTextBlock(GENINFO_TXT_BIOGRAPHY)->m_dwFlags & RF_HIDDEN);
  // A dead person offers only biography and generals killed.
  m_pSecond->m_bAlive = false;
  // The change was made behind the dialog's back, so the person is shown again to have the
  // categories worked out anew. The array is indexed by category less one: entry 0 is the
  // biography and entry 4 the generals killed.
  d.ShowPerson(m_pSecond);
  EXPECT_EQ(d.m_abCategoryShown, (std::array<bool, 6>{true, false, false, false, true, false}));
}

// With a single person, paging leads back to him, so m_pPerson cannot tell whether anything
// happened. The click and the key differ: a dimmed button ignores the mouse, while the arrow key
// still shows the person again.
TEST_F(GeneralInfoTest, OnePersonDimsThePageButtonsAndTheKeysShowHimAgain) {
  m_list.Clear(false);
  m_list.AddTail(m_pGeneral);
  auto& d = Open(m_pGeneral);
  EXPECT_TRUE(Dimmed(d.GetSprite(GENINFO_SPR_NEXT)));
  EXPECT_TRUE(Dimmed(d.GetSprite(GENINFO_SPR_PREV)));
  ClickSprite(d, GENINFO_SPR_NEXT);  // dimmed: ignored
  EXPECT_EQ(d.m_pPerson, m_pGeneral);
  // Overwrites the name so that a refresh becomes visible: the text changes back only if the
  // person is really shown again.
  d.GetTextBlock(GENINFO_TXT_NAME)->SetText(u"stale");
  // The key works the button's picture too: the pressed cell on key down, the normal one after key
  // up, which is also when the paging is done.
  Send(d, plat::WM_KEYDOWN, plat::VK_RIGHT, 0);
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_NEXT)->GetColumn(), 2);
  Send(d, plat::WM_KEYUP, plat::VK_RIGHT, 0);
  EXPECT_EQ(d.m_pPerson, m_pGeneral);
  EXPECT_NE(Text(GENINFO_TXT_NAME), u"stale");  // shown again
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_NEXT)->GetColumn(), 0);
  // Paging wraps both ways in a list of two.
  EXPECT_EQ(d.GetNextPerson(m_pForeign), m_pGeneral);
  Send(d, plat::WM_KEYUP, plat::VK_ESCAPE, 0);
  EXPECT_TRUE(d.IsCloseRequested());
}

// The yellow bar shows the skill without items and the red bar the skill with them, both through
// SkillBarRow.
TEST_F(GeneralInfoTest, StatisticsShowSkillBarsAndItemBonuses) {
  // The values fit skill / 5 - 1 held within rows 0 to 19: 50 gives 9 and 100 gives 19, while 0
  // would give -1 and 250 would give 49, so these stop at the ends.
  EXPECT_EQ(CDDDlgUlvoGeneralInfo::SkillBarRow(0), 0);
  EXPECT_EQ(CDDDlgUlvoGeneralInfo::SkillBarRow(5), 0);
  EXPECT_EQ(CDDDlgUlvoGeneralInfo::SkillBarRow(50), 9);
  EXPECT_EQ(CDDDlgUlvoGeneralInfo::SkillBarRow(100), 19);
  EXPECT_EQ(CDDDlgUlvoGeneralInfo::SkillBarRow(250), 19);
  m_pGeneral->m_tableSkills.m_nUnitSkill0 = 100;
  m_pGeneral->m_tableSkills.m_nUnitSkill1 = 0;
  m_pGeneral->m_tableSkills.m_nUnitSkill3 = 5;  // the archers' skill
  auto& d0 = Open(m_pGeneral);
  EXPECT_EQ(d0.GetSprite(GENINFO_SPR_YELLOW_BAR)->GetRow(), 19);
  EXPECT_EQ(d0.GetSprite(GENINFO_SPR_YELLOW_BAR + 1)->GetRow(), 0);
  EXPECT_EQ(d0.GetSprite(GENINFO_SPR_YELLOW_BAR + 2)->GetRow(), 0);  // archers come third
  for (int i = 0; i < 4; ++i)  // no items: no bonus texts
    EXPECT_TRUE(d0.GetTextBlock(GENINFO_TXT_ITEM_BONUS + i)->m_dwFlags & RF_HIDDEN);
  // Lowered from 100, where both bars would stand at row 19 and the bonus could not be seen. A
  // skill of 40 gives row 7 and with the bonus of 10 row 9.
  m_pGeneral->m_tableSkills.m_nUnitSkill0 = 40;
  // Two items: combat skill and light infantry.
  Item(1, 17, SPECIAL_ITEM_COMBAT_SKILL)->GiveToPerson(m_pGeneral, false);
  Item(2, 14, SPECIAL_ITEM_UNIT_SKILL_0)->GiveToPerson(m_pGeneral, false);
  m_pGeneral->m_nCombatSkill = 40;
  auto& d = Open(m_pGeneral);
  // The value stays at 40 and the bonus stands beside it as a text of its own. The bonus texts are
  // numbered one lower than the values, so bonus 1 belongs to value 2.
  EXPECT_EQ(Text(GENINFO_TXT_STAT_VALUE + 2), u"40");
  EXPECT_EQ(Text(GENINFO_TXT_ITEM_BONUS + 1), u"+ 10");
  EXPECT_FALSE(d.GetTextBlock(GENINFO_TXT_ITEM_BONUS + 1)->m_dwFlags & RF_HIDDEN);
  EXPECT_TRUE(d.GetTextBlock(GENINFO_TXT_ITEM_BONUS + 2)->m_dwFlags & RF_HIDDEN);
  // The false leaves the items out, which is why 10 is added for the red bar below.
  const int nSkill = m_pGeneral->GetUnitSkill(0, false);
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_YELLOW_BAR)->GetRow(), CDDDlgUlvoGeneralInfo::SkillBarRow(nSkill));
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_RED_BAR)->GetRow(),
            CDDDlgUlvoGeneralInfo::SkillBarRow(nSkill + 10));
  // Entry 1 is the combat skill's bonus and entry 4 that of unit skill 0, one from each item.
  EXPECT_EQ(d.m_anItemBonus[1], 10);
  EXPECT_EQ(d.m_anItemBonus[4], 10);
}

// Troops move between the general and his castle's stock, so whatever one side gains the other
// loses. Steps stop at the unit type's limit, at an empty stock and at one remaining troop.
TEST_F(GeneralInfoTest, DivisionChangesKeepToTheStockAndTheLimit) {
  auto& d = Open(m_pGeneral);
  Category(d, GENINFO_DIVISION_TYPE);
  const int nLimit = GetMaxTroopsOfUnitType(0);
  // Plus takes from the stock, up to the limit.
  Stock(0) = 5;
  // Two below the limit with five in stock: of the four clicks only two may take effect, leaving 3
  // in stock.
  m_pGeneral->m_nTroopCount = nLimit - 2;
  for (int i = 0; i < 4; ++i) ClickSprite(d, GENINFO_SPR_PLUS);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, nLimit);
  EXPECT_EQ(Stock(0), 3);
  EXPECT_EQ(Text(GENINFO_TXT_STOCK), u"3");
  // An empty stock adds nothing; minus gives back.
  Stock(0) = 0;
  m_pGeneral->m_nTroopCount = 4;
  ClickSprite(d, GENINFO_SPR_PLUS);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 4);
  ClickSprite(d, GENINFO_SPR_MINUS);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 3);
  EXPECT_EQ(Stock(0), 1);
  // One troop: minus does nothing.
  m_pGeneral->m_nTroopCount = 1;
  // Called directly, as the rule must hold without the button too.
  d.AddTroops(m_pGeneral, -1);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 1);
  // A change of type keeps one troop and fills up from the new type's stock.
  m_pGeneral->m_nTroopCount = 6;
  Stock(0) = 0;
  Stock(1) = 7;
  // Of the six troops one stays and five return to stock 0. The seven of type 1 then join the one
  // kept, which makes 8 and empties stock 1.
  ClickSprite(d, GENINFO_SPR_PANEL + 1);
  EXPECT_EQ(m_pGeneral->m_nTroopType, 1);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 8);
  EXPECT_EQ(Stock(0), 5);
  EXPECT_EQ(Stock(1), 0);
  EXPECT_EQ(Text(GENINFO_TXT_DIV_SIZE), u"8 / " + DLG_Decimal(GetMaxTroopsOfUnitType(1)));
  // Without a base castle the division stays as it is.
  m_pGeneral->m_pBaseCastle = nullptr;
  // Clearing the pointer alone might not be enough, so the id is also set to one that no castle
  // here has. With no stock to draw on, neither call may change type or count.
  m_pGeneral->m_nBaseCastleID = 999;
  d.ChangeTroopType(m_pGeneral, 2);
  d.AddTroops(m_pGeneral, 3);
  EXPECT_EQ(m_pGeneral->m_nTroopType, 1);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 8);
}

// A click on plus adds a troop on release, but a held button adds them by time. A release that
// ends such a hold must not add one more.
TEST_F(GeneralInfoTest, HeldPlusRepeatsAfterTheDelayAndTheReleaseAddsNoStep) {
  // Ample stock, so that only the timing decides how many troops are added.
  Stock(0) = 50;
  m_pGeneral->m_nTroopCount = 2;
  auto& d = Open(m_pGeneral);
  Category(d, GENINFO_DIVISION_TYPE);
  const CPoint2i pt = Centre(d, GENINFO_SPR_PLUS);
  Down(d, pt);
  int nFrames = 0;
  // 37 frames of 20 ms bring the held time to 740 ms, just short of the delay.
  for (uint32_t t = 0; t < 740; t += 20, ++nFrames) Frame(d, 20);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 2);  // no step before 750 ms
  // Frames at held times 760, 775, 790, 805: modulo 75 they are 10, 25, 40, 55.
  for (uint32_t ms : {20u, 15u, 15u, 15u}) Frame(d, ms);
  // The four frames after the delay brought three steps, from 2 to 5, so a step is not taken on
  // every frame.
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 5);
  Up(d, pt);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 5);
  // Longer than the whole delay, so a hold that was still being timed would have a chance to step
  // here.
  Frame(d, 800);
  EXPECT_EQ(m_pGeneral->m_nTroopCount, 5);
}

// Points move one at a time between m_nLevelPoints and a skill. They can be taken back, but only
// down to the value the skill had when the dialog opened.
TEST_F(GeneralInfoTest, LevelUpPointsGoIntoSkillsAndComeBackUntilTheRefill) {
  m_pGeneral->m_nLevelPoints = 1;
  m_pGeneral->m_nCombatSkill = 50;
  auto& d = Open(m_pGeneral);
  Category(d, GENINFO_LEVEL_UP);
  ClickSprite(d, GENINFO_SPR_LEVEL_COMBAT + 1);
  EXPECT_EQ(m_pGeneral->m_nCombatSkill, 51);
  EXPECT_EQ(m_pGeneral->m_nLevelPoints, 0);
  EXPECT_EQ(Text(GENINFO_TXT_LEVEL_VALUE + 1), u"51");
  // With 0 points plus does nothing, minus gives the point back, and no further.
  ClickSprite(d, GENINFO_SPR_LEVEL_COMBAT + 1);
  EXPECT_EQ(m_pGeneral->m_nCombatSkill, 51);
  // The first call turns 51 back into 50 and returns the point; the second finds the skill at its
  // starting value and changes nothing.
  d.SpendOnCombatSkill(m_pGeneral, -1);
  d.SpendOnCombatSkill(m_pGeneral, -1);
  EXPECT_EQ(m_pGeneral->m_nCombatSkill, 50);
  EXPECT_EQ(m_pGeneral->m_nLevelPoints, 1);
  // A skill at 99 takes no more points.
  m_pGeneral->m_nIntelligence = 99;
  d.SpendOnIntelligence(m_pGeneral, 1);
  EXPECT_EQ(m_pGeneral->m_nIntelligence, 99);
  EXPECT_EQ(m_pGeneral->m_nLevelPoints, 1);
  // Spends the same point on another skill, which shows that the refusal above came from the 99
  // and not from a lack of points.
  d.SpendOnLeadership(m_pGeneral, 1);
  EXPECT_EQ(m_pGeneral->m_nLevelPoints, 0);
}

// Items lie five to a row, so twelve make rows of 5, 5 and 2. Those another person carries are
// listed as well, but dimmed.
TEST_F(GeneralInfoTest, TwelveItemsFillRowsOfFiveAndCarriedOnesAreDimmed) {
  for (int i = 1; i <= 12; ++i) Item(i, 14);
  // Given away before the dialog opens. Item sprites are numbered by item id, so this is the
  // dimmed sprite GENINFO_SPR_ITEM + 3 below.
  m_world->m_campaign.m_specialItemList.FindById(3)->GiveToPerson(m_pSecond, false);
  auto& d = Open(m_pGeneral);
  Category(d, GENINFO_SPECIAL_ITEMS);
  ASSERT_EQ(d.m_AvailableItems.size(), 12u);
  // Asserted because the rows are dereferenced further down.
  for (int r = 0; r < 3; ++r) ASSERT_NE(d.GetSprite(GENINFO_SPR_ITEM_ROW + r), nullptr);
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_ITEM_ROW + 3), nullptr);
  const std::vector<int> perRow = {5, 5, 2};
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(d.GetSprite(GENINFO_SPR_ITEM_ROW + r)->m_listChildren.GetCount(), perRow[r]);
  EXPECT_TRUE(Dimmed(d.GetSprite(GENINFO_SPR_ITEM + 3)));
  EXPECT_FALSE(Dimmed(d.GetSprite(GENINFO_SPR_ITEM + 4)));
  EXPECT_EQ(d.m_nVisibleRows, 3);
  EXPECT_TRUE(Dimmed(d.GetSprite(GENINFO_SPR_SCROLL_DOWN)));  // three rows fit
}

// Sixteen items make four rows, of which three are visible, so the first row can only be 0 or 1.
TEST_F(GeneralInfoTest, ItemRowsScrollOneRowAtFortyPixelsAFrame) {
  for (int i = 1; i <= 16; ++i) Item(i, 14);
  auto& d = Open(m_pGeneral);
  Category(d, GENINFO_SPECIAL_ITEMS);
  ASSERT_EQ(d.m_ScrollList.GetCount(), 4);
  EXPECT_FALSE(Dimmed(d.GetSprite(GENINFO_SPR_SCROLL_DOWN)));
  EXPECT_FALSE(Visible(GENINFO_SPR_ITEM_ROW + 3));  // below the list's clip
  // Up at the first row starts no animation; down scrolls one row at 40 pixels a frame.
  Send(d, plat::WM_KEYUP, plat::VK_UP, 0);
  EXPECT_FALSE(d.m_bScrolling);
  // Row 1 is followed because it stays in view both before and after the step.
  const int y0 = d.GetSprite(GENINFO_SPR_ITEM_ROW + 1)->m_nY;
  ClickSprite(d, GENINFO_SPR_SCROLL_DOWN);
  EXPECT_TRUE(d.m_bScrolling);
  Frame(d, 20);
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_ITEM_ROW + 1)->m_nY, y0 - 40);
  // The limit of five frames makes an animation that never ends fail the checks below instead of
  // hanging the test.
  for (int i = 0; i < 5 && d.m_bScrolling; ++i) Frame(d, 20);
  EXPECT_EQ(d.m_nFirstRow, 1);
  // The end position is exactly one row height up, whatever remainder the 40-pixel steps leave.
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_ITEM_ROW + 1)->m_nY, y0 - d.m_nRowHeight);
  EXPECT_TRUE(Visible(GENINFO_SPR_ITEM_ROW + 3));
  // At the last first row Down starts nothing.
  Send(d, plat::WM_KEYUP, plat::VK_DOWN, 0);
  EXPECT_FALSE(d.m_bScrolling);
  EXPECT_EQ(d.m_nFirstRow, 1);
}

// Runs the same campaign under the Ulvo variant, the one in which items are equipped by dragging.
class GeneralInfoUlvoTest : public GeneralInfoTest {
 protected:
  // The variant is set after the base set-up and before any Open, so each dialog of these tests is
  // built under it.
  void SetUp() override {
    GeneralInfoTest::SetUp();
    UseVariant(EGameVariant::Ulvo);
  }
  // Drags the sprite's centre to the point.
  void Drag(CDDDlgUlvoGeneralInfo& d, int32_t nFrom, CPoint2i ptTo) {
    // Sends the full sequence a real drag makes: a move onto the sprite, the press, a move to the
    // target and the release there.
    const CPoint2i pt = Centre(d, nFrom);
    Send(d, plat::WM_MOUSEMOVE, 0, At(pt));
    Down(d, pt);
    Send(d, plat::WM_MOUSEMOVE, 0, At(ptTo));
    Up(d, ptTo);
  }
  CPoint2i SlotPoint(CDDDlgUlvoGeneralInfo& d, int nSlot) {
    return Centre(d, GENINFO_SPR_SLOT_FRAME + nSlot);
  }
  std::string PopupTag(CDDDlgUlvoGeneralInfo& d) {
    auto* p = dynamic_cast<CDDDlgClickableImage*>(d.GetChildDialog());
    if (!p) return "<none>";
    const CTextBlock* pText = p->GetTextBlock(0);
    for (const char* pszTag : {"LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_MAX_ITEM_TYPE_EQUIPPED",
                               "LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_UNABLE_TO_SWAP_DIFFERENT_ITEM_TYPES"})
      if (pText && DLG_GetTextBlockByTag(pszTag) &&
          std::u16string(pText->GetText()) == DLG_GetTextBlockByTag(pszTag)->GetText())
        return pszTag;
    return "<other>";
  }
};

// Follows a few items through every kind of drop. The order matters, since each step starts from
// the slots the previous one left: sword and axe, then spear and axe, then the axe alone.
TEST_F(GeneralInfoUlvoTest, ItemsAreEquippedSwappedAndUnequippedByDrag) {
  CSpecialItem* pSword = Item(1, 17, SPECIAL_ITEM_COMBAT_SKILL);
  CSpecialItem* pAxe = Item(2, 17);
  CSpecialItem* pSpear = Item(3, 17);
  CSpecialItem* pHorse = Item(4, 15);
  CSpecialItem* pOthers = Item(5, 17);
  pOthers->GiveToPerson(m_pSecond, false);
  m_pGeneral->m_nLevelPoints = 2;
  auto& d = Open(m_pGeneral);
  Category(d, GENINFO_SPECIAL_ITEMS);
  // Into a free weapon slot: equipped, dimmed in the list, the statistics refreshed.
  Drag(d, GENINFO_SPR_ITEM + 1, SlotPoint(d, 4));
  // The drop was on the fifth frame, yet the sword appears in the first slot: on a frame with
  // nothing to swap, the item's class decides the slot, not the place of the drop.
  EXPECT_EQ(pSword->m_nOwnerID, m_pGeneral->m_nID);
  EXPECT_TRUE(Dimmed(d.GetSprite(GENINFO_SPR_ITEM + 1)));
  EXPECT_TRUE(Visible(GENINFO_SPR_SLOT));
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_SLOT)->m_pImageSet->m_nID, GENINFO_SET_ITEM + 1);
  EXPECT_EQ(d.m_anItemBonus[1], 10);
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_DRAG), nullptr);
  Drag(d, GENINFO_SPR_ITEM + 2, SlotPoint(d, 4));
  EXPECT_EQ(pAxe->m_nOwnerID, m_pGeneral->m_nID);
  // A third weapon is refused.
  Drag(d, GENINFO_SPR_ITEM + 3, SlotPoint(d, 4));
  // Both weapon slots are taken and the fifth frame holds nothing to swap with, so the spear stays
  // without an owner.
  EXPECT_EQ(pSpear->m_nOwnerID, -1);
  EXPECT_EQ(PopupTag(d), "LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_MAX_ITEM_TYPE_EQUIPPED");
  // Removes the pop-up so that the next check sees only what the next drag opens.
  d.SetChildDialog(nullptr);
  // A horse on a weapon slot: the different-kinds pop-up.
  Drag(d, GENINFO_SPR_ITEM + 4, SlotPoint(d, 0));
  EXPECT_EQ(pHorse->m_nOwnerID, -1);
  EXPECT_EQ(PopupTag(d), "LOCALTEXT_Ulvo_GENERAL_INFO_POPUP_UNABLE_TO_SWAP_DIFFERENT_ITEM_TYPES");
  d.SetChildDialog(nullptr);
  // The third weapon on the first weapon slot swaps them.
  Drag(d, GENINFO_SPR_ITEM + 3, SlotPoint(d, 0));
  EXPECT_EQ(pSpear->m_nOwnerID, m_pGeneral->m_nID);
  EXPECT_EQ(pSword->m_nOwnerID, -1);
  EXPECT_FALSE(Dimmed(d.GetSprite(GENINFO_SPR_ITEM + 1)));
  EXPECT_TRUE(Dimmed(d.GetSprite(GENINFO_SPR_ITEM + 3)));
  // Back into the list: unequipped and undimmed.
  Drag(d, GENINFO_SPR_SLOT, CPoint2i(500, 250));
  EXPECT_EQ(pSpear->m_nOwnerID, -1);
  EXPECT_FALSE(Dimmed(d.GetSprite(GENINFO_SPR_ITEM + 3)));
  // Another person's item cannot be dragged at all.
  Drag(d, GENINFO_SPR_ITEM + 5, SlotPoint(d, 4));
  EXPECT_EQ(pOthers->m_nOwnerID, m_pSecond->m_nID);
  EXPECT_EQ(d.GetChildDialog(), nullptr);
  // No slot index past the fifth: a full class finds no slot, never the next class's.
  EXPECT_EQ(d.FindFreeItemSlot(pSword), GENINFO_SPR_SLOT + 1);
  // Given directly and not by a drag, so the dialog has to be told through UpdateEquippedItems
  // before its slots are right. Weapons and the horse slot are then full.
  ASSERT_TRUE(pSpear->GiveToPerson(m_pGeneral, false));
  ASSERT_TRUE(pHorse->GiveToPerson(m_pGeneral, false));
  d.UpdateEquippedItems(m_pGeneral);
  EXPECT_EQ(d.FindFreeItemSlot(pSword), -1);
  // A second horse finds no place, as its class has a single slot.
  EXPECT_EQ(d.FindFreeItemSlot(Item(6, 15)), -1);
  for (int i = 0; i < GENINFO_SLOT_COUNT; ++i) EXPECT_NE(d.GetSprite(GENINFO_SPR_SLOT + i), nullptr);
  EXPECT_EQ(d.GetSprite(GENINFO_SPR_SLOT + GENINFO_SLOT_COUNT), nullptr);
}

// Runs on the base fixture. The press must not even create a drag sprite, and the release over a
// slot leaves the item without an owner.
TEST_F(GeneralInfoTest, OtherVariantsShowItemsWithoutDragging) {
  CSpecialItem* pSword = Item(1, 17);
  auto& d = Open(m_pGeneral);
  Category(d, GENINFO_SPECIAL_ITEMS);
  const CPoint2i pt = Centre(d, GENINFO_SPR_ITEM + 1);
  Down(d, pt);
  EXPECT_EQ(d.m_pDragSprite, nullptr);
  Up(d, Centre(d, GENINFO_SPR_SLOT_FRAME));
  EXPECT_EQ(pSword->m_nOwnerID, -1);
}

// The dialog makes the rows of every listed person when it opens, so ids must be unique across
// persons, not only within one. Paging then just changes which rows are shown.
TEST_F(GeneralInfoTest, KilledGeneralRowsKeepIdsOfTheirOwn) {
  // Ids that the plain per-person offset would have mapped onto one another: the second
  // person's general 7 and the first person's general 50007.
  auto head = [](int32_t nFallen, int32_t nFlag) {
    // Made with new; the lists that receive the records free them when cleared with true at the
    // end of the test.
    auto* p = new CHistoryRecord;
    p->m_nFallenPersonID = nFallen;
    p->m_nID = nFallen;
    p->m_nFlagNumber = nFlag;
    p->m_wstrShortName = u"Lieutenant";
    return p;
  };
  m_pGeneral->m_listHeadsTaken.AddTail(head(50007, 1));
  m_pGeneral->m_listHeadsTaken.AddTail(head(8, 2));
  m_pSecond->m_listHeadsTaken.AddTail(head(7, 1));
  auto& d = Open(m_pGeneral);
  // A set drops duplicates, so a size of 3 proves that the three records received three different
  // ids.
  std::set<int32_t> ids(d.m_KilledSpriteIDs.m_lstValues.begin(), d.m_KilledSpriteIDs.m_lstValues.end());
  EXPECT_EQ(ids.size(), 3u);
  for (int32_t id : ids) {
    EXPECT_GE(id, GENINFO_KILLED_BASE);
    ASSERT_NE(d.GetSprite(id), nullptr);
    EXPECT_NE(d.GetSprite(id + 2), nullptr);  // the mini portrait
  }
  Category(d, GENINFO_GENERALS_KILLED);
  // Only the rows of the person on show are in the scroll list: two for the first general and one
  // after paging to the second.
  EXPECT_EQ(d.m_ScrollList.GetCount(), 2);
  EXPECT_TRUE(Visible(CDDDlgUlvoGeneralInfo::KilledEntryID(0, 0, 0)));
  EXPECT_FALSE(Visible(CDDDlgUlvoGeneralInfo::KilledEntryID(1, 0, 0)));
  ClickSprite(d, GENINFO_SPR_NEXT);
  EXPECT_EQ(d.m_ScrollList.GetCount(), 1);
  EXPECT_TRUE(Visible(CDDDlgUlvoGeneralInfo::KilledEntryID(1, 0, 0)));
  // The first argument is the person's place in the list and the second the record's. Either one
  // out of range gives -1 instead of an id that might belong to another row.
  EXPECT_EQ(CDDDlgUlvoGeneralInfo::KilledEntryID(50, 0, 0), -1);
  EXPECT_EQ(CDDDlgUlvoGeneralInfo::KilledEntryID(0, GENINFO_KILLED_MAX_ID, 0), -1);
  m_pGeneral->m_listHeadsTaken.Clear(true);
  m_pSecond->m_listHeadsTaken.Clear(true);
}

// Each button opens a question as a child dialog, and the action follows only from a yes. Firing
// and executing change the campaign at once, while retiring is only reported by a flag.
TEST_F(GeneralInfoTest, FireExecuteAndRetireAnswerThroughTheirQuestions) {
  auto answer = [this](CDDDlgUlvoGeneralInfo& d, int32_t nButton, bool bYes) {
    // Answers the question by setting its fields and then runs one frame, in which the dialog
    // takes the answer and drops the child. Returns false if no question opened or if it is still
    // there.
    ClickSprite(d, nButton);
    auto* pQuestion = dynamic_cast<CDDDlgConfirmWithPortrait*>(d.GetChildDialog());
    if (!pQuestion) return false;
    pQuestion->m_bYes = bYes;
    pQuestion->m_bCloseRequested = true;
    Frame(d, 20);
    return d.GetChildDialog() == nullptr;
  };
  // Buttons: fire and execute for a general of the player, retire for the ruler only.
  m_pRuler->m_nSpouseID = m_pGeneral->m_nID;
  auto& d = Open(m_pGeneral, false, true);
  EXPECT_TRUE(Visible(GENINFO_SPR_FIRE));
  EXPECT_TRUE(Visible(GENINFO_SPR_EXECUTE));
  EXPECT_FALSE(Visible(GENINFO_SPR_RETIRE));
  ASSERT_TRUE(answer(d, GENINFO_SPR_FIRE, false));
  EXPECT_FALSE(d.IsCloseRequested());
  ASSERT_TRUE(answer(d, GENINFO_SPR_FIRE, true));
  // Exactly one result flag may be set.
  EXPECT_TRUE(d.m_bFired);
  EXPECT_FALSE(d.m_bRebelled || d.m_bExecuted || d.m_bRetireRequested);
  EXPECT_TRUE(d.IsCloseRequested());
  EXPECT_EQ(m_pGeneral->m_dwJobFlag, PERSON_JOB_FREE);
  EXPECT_EQ(m_pRuler->m_nSpouseID, -1);  // the ruler's spouse link went first

  // A new dialog on the other general, as the first one is already closing; d must not be used any
  // more.
  auto& e = Open(m_pSecond, false, true);
  EXPECT_EQ(e.m_anOwnerData[1], 0);
  ASSERT_TRUE(answer(e, GENINFO_SPR_EXECUTE, true));
  EXPECT_TRUE(e.m_bExecuted);
  // The dialog lets go of the executed person, who is no longer in the campaign's list either.
  // m_pSecond is not used after this point.
  EXPECT_EQ(e.m_pPerson, nullptr);
  EXPECT_FALSE(m_world->m_campaign.m_personList.FindById(102));

  // The list still names both generals, so it is emptied and holds the ruler alone.
  m_list.Clear(false);
  m_list.AddTail(m_pRuler);
  auto& r = Open(m_pRuler, false, true);
  EXPECT_FALSE(Visible(GENINFO_SPR_FIRE));
  EXPECT_TRUE(Visible(GENINFO_SPR_RETIRE));
  ASSERT_TRUE(answer(r, GENINFO_SPR_RETIRE, true));
  EXPECT_TRUE(r.m_bRetireRequested);
  EXPECT_TRUE(r.IsCloseRequested());
  // The nation refuses to fire its ruler: the dialog stays open with no result.
  EXPECT_EQ(m_pNation->FirePerson(m_pRuler, m_pRuler), -1);
  // The same refusal, -1, for a person who belongs to another nation.
  EXPECT_EQ(m_pNation->ExecutePerson(m_pForeign, m_pRuler), -1);
}

// Outside multiplay the person's nation must be the player's for any button to show, even when the
// caller allows all three.
TEST_F(GeneralInfoTest, ForeignPersonsGetNoButtonsAndMultiplayRulesDiffer) {
  auto& d = Open(m_pForeign, false, true);
  EXPECT_FALSE(d.m_bOwnNation);
  for (int32_t id : {GENINFO_SPR_FIRE, GENINFO_SPR_EXECUTE, GENINFO_SPR_RETIRE}) EXPECT_FALSE(Visible(id));
  // He keeps the general's job, so it is the missing superior that makes him a ruler under the
  // multiplay rules.
  m_pForeign->m_nSuperiorID = -1;
  // Here the multiplay flag is true. The person then counts as one's own although he is of nation
  // 2 and the player of nation 1.
  m_dialog = std::make_unique<CDDDlgUlvoGeneralInfo>(CPoint2i(162, 88), m_pForeign, m_list,
                                                     &m_world->m_campaign, true, true, true, true,
                                                     true, true, true, true, true, true, false);
  EXPECT_TRUE(m_dialog->m_bOwnNation);
  EXPECT_TRUE(m_dialog->m_bIsRuler);
  EXPECT_TRUE(Visible(GENINFO_SPR_RETIRE));
}

}  // namespace
