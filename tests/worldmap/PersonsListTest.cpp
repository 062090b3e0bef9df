// The persons list of the army panel on the sample campaign: who may lead troops, the scrolling
// window of twelve rows, the page tabs and the persons a person's dialog lets the player browse.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "support/Variants.h"
#include "worldmap/DDModeWrld.h"
#include "WorldMapTestSupport.h"

namespace {

class PersonsListTest : public WorldMapTest {
 protected:
  CDDModeWrld& Begin() { return StartIdle(); }
  // The list's background, page tabs and the given headings (one above the other) as the panel
  // makes them, and a row for every person of the castle, listed in m_listPersons.
  void BuildList(CDDModeWrld& w, CCastle& castle, std::initializer_list<int32_t> headings) {
    CDDScrollScene& s = Scene();
    CDDImageSet* pSet = s.NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgArmyManagement_tab_top.BMP").c_str(), 778, 1,
                                      3, nullptr, true);
    ASSERT_NE(pSet, nullptr);
    // In place of the panel's own list, tabs and rows: a list on the screen, rows in a known order.
    for (int32_t nID = 104313; nID <= 104318; ++nID) s.DeleteSprite(nID, true);
    s.NewFixedSprite2(pSet, 104313, 0, 300, 30000);
    for (int i = 0; i < 5; ++i) s.NewFixedSprite2(pSet, 104314 + i, 100 + 80 * i, 280, 30001);
    int y = 100;
    for (int32_t nID : headings) {
      s.NewFixedSprite2(pSet, nID, 0, y, 30001);
      y += s.GetSprite(nID)->m_nHeight + 4;
    }
    w.m_castlePersons.clear();
    CPersonList persons;
    castle.CollectPersons(persons, false, true, 0, true, false, true, false);
    for (CPerson* p : persons.m_lstPersons) {
      w.m_castlePersons.push_back(p);
      s.NewFixedSprite2(pSet, 104320 + p->m_nID, 0, 0, 30002);
    }
    persons.Clear(false);
  }
  static LPARAM CentreOf(const CDDSprite& sprite) {
    return plat::MAKELPARAM(static_cast<uint16_t>(sprite.m_nX + sprite.m_nWidth / 2),
                            static_cast<uint16_t>(sprite.m_nY + sprite.m_nHeight / 2));
  }
  // A press on the sprite released on it, or on empty map far from the panel.
  void Click(int32_t nID, bool bReleaseOnIt = true) {
    const CDDSprite* p = Scene().GetSprite(nID);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->IsVisible()) << nID;
    m_pMode->HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, CentreOf(*p));
    m_pMode->HandleMessage(nullptr, plat::WM_LBUTTONUP, 0,
                           bReleaseOnIt ? CentreOf(*p) : plat::MAKELPARAM(uint16_t{900}, uint16_t{200}));
  }
  void Key(int nKey) {
    m_pMode->HandleMessage(nullptr, plat::WM_KEYDOWN, static_cast<WPARAM>(nKey), 0);
    m_pMode->HandleMessage(nullptr, plat::WM_KEYUP, static_cast<WPARAM>(nKey), 0);
  }
  std::vector<int> Ages(const CDDModeWrld& w) {
    std::vector<int> out;
    for (const CPerson* p : w.m_castlePersons) out.push_back(p->GetAge(p->GetCurrentYear()));
    return out;
  }
  std::vector<CPerson*> Eligible(int nCount) {
    std::vector<CPerson*> out;
    for (CPerson* p : Campaign().m_personList.m_lstPersons)
      if (p && CDDModeWrld::IsEligibleGeneral(*p) && static_cast<int>(out.size()) < nCount) out.push_back(p);
    return out;
  }
};

TEST_F(PersonsListTest, OnlyAdultsWithATroopTypeAndAPostThatFightsMayLeadTroops) {
  Begin();
  std::vector<CPerson*> some = Eligible(1);
  ASSERT_EQ(some.size(), 1u);
  CPerson& p = *some[0];
  const auto keep = std::make_tuple(p.m_nTroopType, p.m_dwJobFlag, p.m_nBirthYear);
  const struct {
    int nTroopType;
    uint32_t dwJob;
    int nAge;
    bool bEligible;
  } cases[] = {{0, 1, 30, true}, {-1, 1, 30, false}, {0, 2, 30, false}, {0, 1, 10, false}, {2, 4, 16, true}};
  for (const auto& c : cases) {
    p.m_nTroopType = c.nTroopType;
    p.m_dwJobFlag = c.dwJob;
    p.m_nBirthYear = p.GetCurrentYear() - c.nAge;
    EXPECT_EQ(CDDModeWrld::IsEligibleGeneral(p), c.bEligible) << c.nTroopType << " " << c.dwJob << " " << c.nAge;
  }
  std::tie(p.m_nTroopType, p.m_dwJobFlag, p.m_nBirthYear) = keep;
}

TEST_F(PersonsListTest, TheWindowScrollsOnlyWithinTheEligibleCountLessTwelve) {
  CDDModeWrld& w = Begin();
  CCastle* pCastle = Campaign().m_castleList.FindByID(13);
  ASSERT_NE(pCastle, nullptr);
  w.m_pSelectedCastle = pCastle;
  auto& listed = pCastle->m_personList.m_lstPersons;
  const auto kept = listed;
  // At most twelve who may lead troops: no scrolling at all.
  listed.clear();
  for (CPerson* p : Eligible(12)) listed.push_back(p);
  for (int nWanted : {-3, 0, 1, 5, 40}) {
    w.SetPersonListScroll(nWanted);
    EXPECT_EQ(w.m_nPersonListScroll, 0) << nWanted;
  }
  // Fifteen: at most three rows down.
  listed.clear();
  for (CPerson* p : Eligible(15)) listed.push_back(p);
  ASSERT_EQ(CDDModeWrld::CountEligibleGenerals(pCastle), 15);
  const struct {
    int nWanted, nFirst;
  } cases[] = {{-1, 0}, {2, 2}, {3, 3}, {4, 3}, {100, 3}};
  for (const auto& c : cases) {
    w.SetPersonListScroll(c.nWanted);
    EXPECT_EQ(w.m_nPersonListScroll, c.nFirst) << c.nWanted;
  }
  listed = kept;
}

TEST_F(PersonsListTest, ATabPressShowsItsPageAndOnlyTheRowsInTheWindow) {
  CDDModeWrld& w = Begin();
  CDDScrollScene& s = Scene();
  CCastle* pCastle = Campaign().m_castleList.FindByID(13);
  ASSERT_NE(pCastle, nullptr);
  w.SelectCastle(13);
  // The list's background, tabs, two headers and a row per person, as the panel makes them.
  CDDImageSet* pSet = s.NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgArmyManagement_tab_top.BMP").c_str(), 778, 1, 3,
                                    nullptr, true);
  ASSERT_NE(pSet, nullptr);
  for (int32_t nID = 104313; nID <= 104318; ++nID) s.DeleteSprite(nID, true);
  s.NewFixedSprite2(pSet, 104313, 0, 300, 30000);
  for (int i = 0; i < 5; ++i) s.NewFixedSprite2(pSet, 104314 + i, 100 + 80 * i, 280, 30001);
  s.NewFixedSprite2(pSet, 104268, 0, 0, 30001);
  s.NewFixedSprite2(pSet, 104290, 0, 0, 30001);
  w.m_castlePersons.clear();
  CPersonList persons;
  pCastle->CollectPersons(persons, false, true, 0, true, false, true, false);
  ASSERT_GE(persons.GetCount(), 2);
  for (CPerson* p : persons.m_lstPersons) {
    w.m_castlePersons.push_back(p);
    s.NewFixedSprite2(pSet, 104320 + p->m_nID, 0, 0, 30002);
  }
  persons.Clear(false);
  // The second person is out of the window: the first row is the second person.
  w.m_nPersonListScroll = 1;
  CDDSprite* pTab = s.GetSprite(104316);
  const CPoint2i pt(pTab->m_nX + pTab->m_nWidth / 2, pTab->m_nY + pTab->m_nHeight / 2);
  m_pMode->HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0,
                         plat::MAKELPARAM(static_cast<uint16_t>(pt.m_nX), static_cast<uint16_t>(pt.m_nY)));
  EXPECT_EQ(w.m_nPersonListPage, 3);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.GetSprite(104314 + i)->GetColumn(), i == 2 ? 2 : 0) << i;
  EXPECT_TRUE(s.GetSprite(104290)->IsVisible());
  EXPECT_FALSE(s.GetSprite(104268)->IsVisible());
  const int nEligible = CDDModeWrld::CountEligibleGenerals(pCastle);
  const int nFirst = w.m_nPersonListScroll;
  EXPECT_EQ(nFirst, nEligible > 12 ? 1 : 0);
  for (size_t i = 0; i < w.m_castlePersons.size(); ++i) {
    const bool bIn = static_cast<int>(i) >= nFirst && static_cast<int>(i) < nFirst + 12;
    EXPECT_EQ(s.GetSprite(104320 + w.m_castlePersons[i]->m_nID)->IsVisible(), bIn) << i;
  }
}

TEST_F(PersonsListTest, AGeneralInAnArmyBrowsesHisArmyAndAChildOnlyHimself) {
  CDDModeWrld& w = Begin();
  CWorldArmy* pArmy = nullptr;
  for (CWorldArmy* p : Campaign().m_worldArmyList.m_lstArmies)
    if (p->m_listPersons.GetCount() > 0) pArmy = p;
  ASSERT_NE(pArmy, nullptr);
  CPerson* pGeneral = pArmy->m_listPersons.GetFirst();
  CPersonList browse;
  w.CollectPersonBrowseList(pGeneral, browse);
  EXPECT_EQ(browse.GetCount(), pArmy->m_listPersons.GetCount());
  for (CPerson* p : pArmy->m_listPersons.m_lstPersons) EXPECT_TRUE(browse.Contains(p));
  browse.Clear(false);
  // A child of a castle browses only himself.
  CPerson* pChild = nullptr;
  for (CPerson* p : Campaign().m_personList.m_lstPersons)
    if (p && !Campaign().m_worldArmyList.FindByPersonID(p->m_nID) && p->m_nBaseCastleID >= 0) pChild = p;
  ASSERT_NE(pChild, nullptr);
  const int32_t nBirth = pChild->m_nBirthYear;
  pChild->m_nBirthYear = pChild->GetCurrentYear() - 5;
  w.CollectPersonBrowseList(pChild, browse);
  ASSERT_EQ(browse.GetCount(), 1);
  EXPECT_EQ(browse.GetFirst(), pChild);
  browse.Clear(false);
  // Grown up and at home, he browses his castle.
  pChild->m_nBirthYear = nBirth;
  pChild->m_nBusyTurns = 0;
  w.CollectPersonBrowseList(pChild, browse);
  EXPECT_TRUE(browse.Contains(pChild));
  EXPECT_GT(browse.GetCount(), 1);
  browse.Clear(false);
  // The dialog opens on him.
  w.OpenPersonInfoDialog(pGeneral);
  EXPECT_NE(w.m_pCurrentDialog, nullptr);
}

TEST_F(PersonsListTest, AHeadingReleasedOnItselfSortsOneWayThenTheOther) {
  CDDModeWrld& w = Begin();
  CCastle* pCastle = Campaign().m_castleList.FindByID(13);
  ASSERT_NE(pCastle, nullptr);
  w.SelectCastle(13);
  BuildList(w, *pCastle, {104270, 104271, 104307, 104308});
  ASSERT_GE(w.m_castlePersons.size(), 3u);
  // Distinct ages, listed youngest first.
  int nAge = 20;
  for (auto it = w.m_castlePersons.begin(); it != w.m_castlePersons.end(); ++it, nAge += 3)
    (*it)->m_nBirthYear = (*it)->GetCurrentYear() - nAge;
  const std::vector<int> before = Ages(w);
  // Released away from the heading: the heading only lets go.
  Click(104270, false);
  EXPECT_EQ(Ages(w), before);
  EXPECT_TRUE(w.m_abSortFlags[4]);
  EXPECT_EQ(Scene().GetSprite(104270)->GetColumn(), 0);
  // The first click turns the column's direction (oldest first), the second turns it back.
  Click(104270);
  EXPECT_FALSE(w.m_abSortFlags[4]);
  EXPECT_EQ(w.m_nPersonListSortKey, 4);
  std::vector<int> ages = Ages(w);
  EXPECT_TRUE(std::is_sorted(ages.rbegin(), ages.rend())) << ages.front();
  EXPECT_NE(ages, before);
  Click(104270);
  EXPECT_TRUE(w.m_abSortFlags[4]);
  EXPECT_EQ(Ages(w), before);
  // Turning another column of page 1 to its second direction sets age back to its first.
  Click(104270);
  ASSERT_FALSE(w.m_abSortFlags[4]);
  Click(104271);
  EXPECT_FALSE(w.m_abSortFlags[5]);
  EXPECT_TRUE(w.m_abSortFlags[4]);
  // On page 5 the page's other columns go back after every click, whichever way it turned.
  w.m_nPersonListPage = 5;
  w.LayoutPersonListPage();
  w.m_abSortFlags[51] = false;
  Click(104307);
  EXPECT_FALSE(w.m_abSortFlags[50]);
  EXPECT_TRUE(w.m_abSortFlags[51]);
  w.m_abSortFlags[51] = false;
  Click(104307);
  EXPECT_TRUE(w.m_abSortFlags[50]);
  EXPECT_TRUE(w.m_abSortFlags[51]);
  // The sex column with its flag set puts the women first.
  bool bMenSeen = false;
  for (const CPerson* p : w.m_castlePersons) {
    if (p->m_bMale) bMenSeen = true;
    EXPECT_FALSE(bMenSeen && !p->m_bMale) << p->m_nID;
  }
  // An empty list is not sorted and keeps its directions.
  w.m_castlePersons.clear();
  Click(104308);
  EXPECT_TRUE(w.m_abSortFlags[51]);
  EXPECT_EQ(w.m_nPersonListSortKey, 50);
}

TEST_F(PersonsListTest, KeysPageAndScrollTheListOnlyWhileThePanelIsUpAndStill) {
  CDDModeWrld& w = Begin();
  CCastle* pCastle = Campaign().m_castleList.FindByID(13);
  ASSERT_NE(pCastle, nullptr);
  w.SelectCastle(13);
  BuildList(w, *pCastle, {});
  CDDImageSet* pSet = Scene().GetSprite(104313)->m_pImageSet;
  Scene().NewFixedSprite2(pSet, 154321, 700, 300, 30001);
  Scene().NewFixedSprite2(pSet, 154322, 700, 400, 30001);
  // Enough persons who may lead troops for two more rows than the window.
  auto& listed = pCastle->m_personList.m_lstPersons;
  const auto kept = listed;
  listed.clear();
  for (CPerson* p : Campaign().m_personList.m_lstPersons)
    if (p && CDDModeWrld::IsEligibleGeneral(*p) && listed.size() < 14) listed.push_back(p);
  ASSERT_EQ(CDDModeWrld::CountEligibleGenerals(pCastle), 14);
  // Panel down or moving: the keys leave the list alone.
  w.m_nPersonListPage = 1;
  Key(plat::VK_NEXT);
  EXPECT_EQ(w.m_nPersonListScroll, 0);
  w.m_bArmyPanelOpen = true;
  w.m_bArmyPanelSliding = true;
  Key(plat::VK_RIGHT);
  Key(plat::VK_DOWN);
  EXPECT_EQ(w.m_nPersonListPage, 1);
  EXPECT_EQ(w.m_nPersonListScroll, 0);
  w.m_bArmyPanelSliding = false;
  const struct {
    int nKey, nFirst;
  } scrolls[] = {{plat::VK_DOWN, 1}, {plat::VK_NEXT, 2}, {plat::VK_UP, 1}, {plat::VK_PRIOR, 0}, {plat::VK_UP, 0}};
  for (const auto& c : scrolls) {
    Key(c.nKey);
    EXPECT_EQ(w.m_nPersonListScroll, c.nFirst) << c.nKey;
  }
  // The key-down shows the arrow pressed, the key-up lets it go.
  m_pMode->HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_NEXT, 0);
  EXPECT_EQ(Scene().GetSprite(154322)->GetColumn(), 2);
  m_pMode->HandleMessage(nullptr, plat::WM_KEYUP, plat::VK_NEXT, 0);
  EXPECT_EQ(Scene().GetSprite(154322)->GetColumn(), 0);
  // Pages wrap at the last page: 5 in Brask, 3 in Irda.
  const struct {
    EGameVariant v;
    int nKey, nFrom, nTo;
  } pages[] = {{EGameVariant::Brask, plat::VK_LEFT, 1, 5},  {EGameVariant::Brask, plat::VK_RIGHT, 5, 1},
               {EGameVariant::Brask, plat::VK_RIGHT, 2, 3}, {EGameVariant::Irda, plat::VK_LEFT, 1, 3},
               {EGameVariant::Irda, plat::VK_RIGHT, 3, 1},  {EGameVariant::Irda, plat::VK_LEFT, 3, 2}};
  for (const auto& c : pages) {
    SetVariantFlag(c.v);
    w.m_nPersonListPage = c.nFrom;
    m_pMode->HandleMessage(nullptr, plat::WM_KEYDOWN, static_cast<WPARAM>(c.nKey), 0);
    EXPECT_EQ(w.m_nPersonListPage, c.nTo) << c.nFrom << " " << c.nKey;
    EXPECT_EQ(Scene().GetSprite(104314 + c.nTo - 1)->GetColumn(), 2);
  }
  SetVariantFlag(EGameVariant::Brask);
  listed = kept;
}

}  // namespace
