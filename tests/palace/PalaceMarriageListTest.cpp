// The marriage page of Irda and Ulvo on the sample campaign: the ruler's family listed beside the
// person list with their spouses, its sort headers, a family member dragged onto a person of the
// list, the offers to the fourth nation, the couple panel after an accepted marriage, and the
// rows added to the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "campaigndlg/DlgMarriageOffer.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "sampledata/SampleCampaign.h"
#include "PalaceFixture.h"

namespace {

constexpr int32_t kHomeNation = sampledata::kSamplePlayerNationID;
constexpr int32_t kNeighbourNation = sampledata::kSampleSecondNationID;
constexpr int32_t kFourthNation = 4;
constexpr int32_t kThirdNation = 2;
constexpr int32_t kFamilyDragMini = 618575;
constexpr int32_t kCoupleShownPortrait = 1421165;
constexpr int32_t kCoupleShownFlag = 9066790;
constexpr int32_t kCoupleFriendship = 9166793;
constexpr int32_t kCouplePersonCities = 9166795;
const EGameVariant kFamilyVariants[] = {EGameVariant::Irda, EGameVariant::Ulvo};

class PalaceMarriageListTest : public PalaceSampleTest {
 protected:
  struct Family {
    CPerson* pRuler;
    CPerson* pSon;       // 30, single
    CPerson* pDaughter;  // 24, married into the other nation
    CPerson* pSonInLaw;
  };
  // The ruler (55, single) with a son and a married daughter; nobody else is his kin.
  Family MakeFamily() {
    CPerson* pRuler = Person(sampledata::kSamplePlayerRulerID);
    for (CPerson* q : Campaign().m_personList.m_lstPersons)
      if (q && q != pRuler && (q->IsChildOf(pRuler->m_nID) || q->m_nSpouseID == pRuler->m_nID)) {
        q->m_nFatherID = q->m_nMotherID = -1;
        if (q->m_nSpouseID == pRuler->m_nID) q->m_nSpouseID = -1;
      }
    pRuler->m_nSpouseID = -1;
    pRuler->m_nFatherID = pRuler->m_nMotherID = -1;
    pRuler->m_nBirthYear = Year() - 55;
    const std::vector<CPerson*> own = PersonsOf(kHomeNation);
    const std::vector<CPerson*> theirs = PersonsOf(kThirdNation);
    EXPECT_GE(own.size(), 3u);
    EXPECT_FALSE(theirs.empty());
    Family f{pRuler, own[0], own[1], theirs[0]};
    Ready(f.pSon, true);
    Ready(f.pDaughter, false);
    Ready(f.pSonInLaw, true);
    f.pSon->m_nBirthYear = Year() - 30;
    f.pDaughter->m_nBirthYear = Year() - 24;
    for (CPerson* pChild : {f.pSon, f.pDaughter}) ChildOfRuler(pChild);
    f.pDaughter->m_nSpouseID = f.pSonInLaw->m_nID;
    f.pSonInLaw->m_nSpouseID = f.pDaughter->m_nID;
    return f;
  }
  void ChildOfRuler(CPerson* q) {
    const CPerson* pRuler = Person(sampledata::kSamplePlayerRulerID);
    q->m_nFatherID = pRuler->m_bMale ? pRuler->m_nID : -1;
    q->m_nMotherID = pRuler->m_bMale ? -1 : pRuler->m_nID;
  }
  static std::vector<CPerson*> Listed(const CDDDlgPalace& p) {
    return {p.m_lstRulersFamily.m_lstPersons.begin(), p.m_lstRulersFamily.m_lstPersons.end()};
  }
  static const CDDSprite* Row(const CDDDlgPalace& p, const CPerson* q) {
    return p.GetSprite(PALACE_BASE_FAMILY_ROW + q->m_nID);
  }
  // The family member's row pressed, the mouse moved by the step and on to the point, released.
  static void DragRow(CDDDlgPalace& p, const CPerson* q, const CPoint2i& to) {
    const CDDSprite* pRow = Row(p, q);
    ASSERT_NE(pRow, nullptr);
    ASSERT_TRUE(pRow->IsVisible());
    const CPoint2i from = Centre(pRow);
    p.OnLButtonDown(0, from);
    p.OnMouseMove(CPoint2i(from.m_nX + 2, from.m_nY + 2));
    p.OnMouseMove(to);
    p.OnLButtonUp(to);
  }
  // The persons of another nation shown on the person list, their rows in view.
  void ShowNationOnList(CDDDlgPalace& p, int32_t nNation) {
    p.m_nSelectedNationID = nNation;
    p.m_nFirstRow = 0;
    p.BuildPersonList(p.m_nPersonSortKey);
    p.ShowPersonList(true);
  }
  // Marries the person off to a stranger of the nation (data only).
  void MarryInto(CPerson* q, CPerson* pStranger, int32_t nNation) {
    pStranger->m_nNationID = nNation;
    q->m_nSpouseID = pStranger->m_nID;
    pStranger->m_nSpouseID = q->m_nID;
  }
};

TEST_F(PalaceMarriageListTest, TheFamilyIsListedWithItsSpousesAndSortsByItsHeaders) {
  for (EGameVariant v : kFamilyVariants) {
    SCOPED_TRACE(static_cast<int>(v));
    const Family f = MakeFamily();
    // Of the other generals only one with a skill above 90 joins the person list.
    const std::vector<CPerson*> own = PersonsOf(kHomeNation);
    CPerson* pAble = own[2];
    CPerson* pPlain = own[3];
    for (CPerson* q : {pAble, pPlain}) {
      q->m_bHistorical = false;
      q->m_nPoliticalSkill = q->m_nCombatSkill = q->m_nIntelligence = q->m_nLeadership = 60;
      q->m_nPopularity = 100;
    }
    pAble->m_nLeadership = 91;
    CDDDlgPalace& p = Palace(v, PALACE_TAB_MARRIAGE);
    EXPECT_EQ(Listed(p), (std::vector<CPerson*>{f.pRuler, f.pSon, f.pDaughter}));
    for (const CPerson* q : {f.pRuler, f.pSon, f.pDaughter, pAble}) EXPECT_TRUE(p.m_lstPersons.Contains(q)) << q->m_nID;
    EXPECT_FALSE(p.m_lstPersons.Contains(pPlain));
    EXPECT_FALSE(p.m_lstPersons.Contains(f.pSonInLaw));
    const CDDSprite* pFrame = p.GetSprite(PALACE_FAMILY_FRAME);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_TRUE(pFrame->IsVisible());
    EXPECT_EQ(pFrame->m_nX - p.m_rect.m_nLeft, 612);
    EXPECT_TRUE(Visible(p, PALACE_COUPLE_ANCHOR));
    // One row under the other from 37 pixels below the frame's top.
    const int32_t h = Row(p, f.pRuler)->m_nHeight;
    ASSERT_GT(h, 0);
    int32_t k = 0;
    for (CPerson* q : Listed(p)) {
      const CDDSprite* pRow = Row(p, q);
      ASSERT_NE(pRow, nullptr);
      EXPECT_TRUE(pRow->IsVisible());
      EXPECT_EQ(pRow->m_nX, pFrame->m_nX + 15);
      EXPECT_EQ(pRow->m_nY, pFrame->m_nY + 37 + k++ * h);
      ASSERT_NE(pRow->GetCaption(), nullptr);
      EXPECT_EQ(std::u16string(pRow->GetCaption()->GetText()), std::u16string(q->GetDisplayName()));
    }
    // A single adult's row is opaque; a married one's faded, with the spouse's portrait on it.
    EXPECT_FALSE(CDDDlgPalace::IsFaded(Row(p, f.pSon)));
    EXPECT_TRUE(CDDDlgPalace::IsFaded(Row(p, f.pDaughter)));
    const CDDSprite* pSpouse = p.GetSprite(PALACE_BASE_FAMILY_SPOUSE + f.pSonInLaw->m_nID);
    ASSERT_NE(pSpouse, nullptr);
    EXPECT_EQ(pSpouse->GetParent(), Row(p, f.pDaughter));
    EXPECT_TRUE(pSpouse->IsVisible());

    // The name header sorts by name, a second click the other way; the rows follow.
    auto names = [&]() {
      std::vector<std::string> out;
      for (const CPerson* q : Listed(p)) out.push_back(q->m_szCommonName);
      return out;
    };
    auto rowsInListOrder = [&]() {
      int32_t y = -1;
      for (const CPerson* q : Listed(p)) {
        if (Row(p, q)->m_nY <= y) return false;
        y = Row(p, q)->m_nY;
      }
      return true;
    };
    Click(p, PALACE_FAMILY_HEADER_NAME);
    std::vector<std::string> sorted = names();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    EXPECT_TRUE(rowsInListOrder());
    Click(p, PALACE_FAMILY_HEADER_NAME);
    sorted = names();
    EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend()));
    EXPECT_TRUE(rowsInListOrder());
    // By spouse name: the single ones (no name) come first.
    Click(p, PALACE_FAMILY_HEADER_SPOUSE);
    EXPECT_EQ(Listed(p).back(), f.pDaughter);
    EXPECT_TRUE(rowsInListOrder());
    Click(p, PALACE_FAMILY_HEADER_SPOUSE);
    EXPECT_EQ(Listed(p).front(), f.pDaughter);

    // Another page hides the list and its rows.
    Click(p, PALACE_TAB_MAIN);
    EXPECT_FALSE(Visible(p, PALACE_FAMILY_FRAME));
    EXPECT_FALSE(Visible(p, PALACE_BASE_FAMILY_ROW + f.pSon->m_nID));
    m_pPalace.reset();
  }
}

TEST_F(PalaceMarriageListTest, AFamilyMemberDroppedOnAPersonAsksForTheMarriage) {
  for (EGameVariant v : kFamilyVariants) {
    SCOPED_TRACE(static_cast<int>(v));
    const Family f = MakeFamily();
    // The other nation's ruler has a daughter and a son to marry.
    CNation* pOther = Nation(kNeighbourNation);
    CPerson* pOtherRuler = Person(pOther->GetRulerID(false));
    ASSERT_NE(pOtherRuler, nullptr);
    const std::vector<CPerson*> theirs = PersonsOf(kNeighbourNation);
    ASSERT_GE(theirs.size(), 2u);
    CPerson* pBride = theirs[0];
    CPerson* pTheirSon = theirs[1];
    Ready(pBride, false);
    Ready(pTheirSon, true);
    for (CPerson* q : {pBride, pTheirSon}) {
      q->m_nFatherID = pOtherRuler->m_bMale ? pOtherRuler->m_nID : -1;
      q->m_nMotherID = pOtherRuler->m_bMale ? -1 : pOtherRuler->m_nID;
    }
    CDDDlgPalace& p = Palace(v, PALACE_TAB_MARRIAGE);
    ShowNationOnList(p, kNeighbourNation);
    ASSERT_TRUE(p.m_lstPersons.Contains(pBride));
    ScrollToPerson(p, pBride);
    const CDDSprite* pBrideRow = p.GetSprite(CDDDlgPalace::PersonRowID(pBride->m_nID, p.m_nColumnSet));
    ASSERT_NE(pBrideRow, nullptr);
    ASSERT_TRUE(pBrideRow->IsVisible());

    // A press on a row leaves the person list and the map's selection alone.
    const std::vector<CPerson*> before(p.m_lstPersons.m_lstPersons.begin(), p.m_lstPersons.m_lstPersons.end());
    const CPoint2i ptSon = Centre(Row(p, f.pSon));
    p.OnLButtonDown(0, ptSon);
    // Four pixels take nothing up.
    p.OnMouseMove(CPoint2i(ptSon.m_nX + 4, ptSon.m_nY));
    EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
    p.OnMouseMove(CPoint2i(ptSon.m_nX + 5, ptSon.m_nY));
    EXPECT_EQ(p.m_pSelectedPortrait, p.GetSprite(kFamilyDragMini + f.pSon->m_nID));
    EXPECT_TRUE(Visible(p, kFamilyDragMini + f.pSon->m_nID));
    p.OnLButtonUp(Centre(pBrideRow));
    EXPECT_EQ(std::vector<CPerson*>(p.m_lstPersons.m_lstPersons.begin(), p.m_lstPersons.m_lstPersons.end()), before);
    EXPECT_EQ(p.m_nSelectedNationID, kNeighbourNation);
    // The offer names the man first; the palace keeps the candidate and its own person.
    auto* pOffer = dynamic_cast<CDlgMarriageOffer*>(p.GetChildDialog());
    ASSERT_NE(pOffer, nullptr);
    EXPECT_EQ(pOffer->m_pFirstPerson, f.pSon);
    EXPECT_EQ(pOffer->m_pSecondPerson, pBride);
    EXPECT_EQ(p.m_anOwnerData[0], pBride->m_nID);
    EXPECT_EQ(p.m_anOwnerData[1], f.pSon->m_nID);
    EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
    EXPECT_FALSE(Visible(p, kFamilyDragMini + f.pSon->m_nID));
    Close(p);

    // A faded row (a son is no match on this list) gets the notice and no offer.
    ScrollToPerson(p, pTheirSon);
    const CDDSprite* pSonRow = p.GetSprite(CDDDlgPalace::PersonRowID(pTheirSon->m_nID, p.m_nColumnSet));
    ASSERT_TRUE(CDDDlgPalace::IsFaded(pSonRow));
    DragRow(p, f.pSon, Centre(pSonRow));
    ASSERT_NE(p.GetChildDialog(), nullptr);
    EXPECT_EQ(p.GetChildDialog()->m_nID, 7360);
    EXPECT_EQ(dynamic_cast<CDlgMarriageOffer*>(p.GetChildDialog()), nullptr);
    Close(p);
    EXPECT_EQ(p.m_pSelectedPortrait, nullptr);

    // A married family member's faded row is not taken up; a drop on nothing asks nothing.
    DragRow(p, f.pDaughter, Centre(pBrideRow));
    EXPECT_EQ(p.GetChildDialog(), nullptr);
    DragRow(p, f.pSon, CPoint2i(5, 5));
    EXPECT_EQ(p.GetChildDialog(), nullptr);
    EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
    m_pPalace.reset();
  }
}

TEST_F(PalaceMarriageListTest, IrdaOffersToTheFourthNationEndAtSixMarriageTies) {
  // A family member dropped on a daughter of the fourth nation's ruler: Irda counts its ruler's
  // family married into that nation, Ulvo all its persons.
  const struct {
    EGameVariant v;
    int nTies;
    bool bOffered;
  } cases[] = {
      {EGameVariant::Irda, 5, true},
      {EGameVariant::Irda, 6, false},
      {EGameVariant::Ulvo, 5, true},
      {EGameVariant::Ulvo, 6, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.v)) + " ties " + std::to_string(c.nTies));
    const Family f = MakeFamily();
    f.pDaughter->m_nSpouseID = f.pSonInLaw->m_nSpouseID = -1;
    ASSERT_FALSE(PersonsOf(kFourthNation).empty());
    CPerson* pCandidate = PersonsOf(kFourthNation).front();
    Ready(pCandidate, false);
    const CPerson* pTheirRuler = Person(Nation(kFourthNation)->GetRulerID(false));
    ASSERT_NE(pTheirRuler, nullptr);
    pCandidate->m_nFatherID = pTheirRuler->m_bMale ? pTheirRuler->m_nID : -1;
    pCandidate->m_nMotherID = pTheirRuler->m_bMale ? -1 : pTheirRuler->m_nID;
    // Daughters of the ruler married to strangers now of the fourth nation.
    std::vector<CPerson*> own, strangers;
    for (CPerson* q : Campaign().m_personList.m_lstPersons) {
      if (!q || !q->m_bAlive || q->IsRuler() || q == f.pSon || q == f.pDaughter || q == f.pSonInLaw ||
          q == pCandidate)
        continue;
      if (q->m_nNationID == kHomeNation && q->m_nBaseCastleID != -1) own.push_back(q);
      if (q->m_nNationID != kHomeNation && q->m_nNationID != kFourthNation) strangers.push_back(q);
    }
    ASSERT_GE(own.size(), 6u);
    ASSERT_GE(strangers.size(), 6u);
    std::vector<int32_t> homes;
    for (const CPerson* q : strangers) homes.push_back(q->m_nNationID);
    for (int k = 0; k < c.nTies; ++k) {
      Ready(own[k], false);
      ChildOfRuler(own[k]);
      MarryInto(own[k], strangers[k], kFourthNation);
    }
    CDDDlgPalace& p = Palace(c.v, PALACE_TAB_MARRIAGE);
    ASSERT_EQ(p.m_pPlayerNation->CountMarriageTiesWith(Nation(kFourthNation)), c.nTies);
    ShowNationOnList(p, kFourthNation);
    ScrollToPerson(p, pCandidate);
    DragRow(p, f.pSon, Centre(p.GetSprite(CDDDlgPalace::PersonRowID(pCandidate->m_nID, p.m_nColumnSet))));
    ASSERT_NE(p.GetChildDialog(), nullptr);
    EXPECT_EQ(dynamic_cast<CDlgMarriageOffer*>(p.GetChildDialog()) != nullptr, c.bOffered);
    if (!c.bOffered) {
      EXPECT_EQ(p.GetChildDialog()->m_nID, 5840);
    }
    Close(p);
    // Strangers go home for the next case.
    for (int k = 0; k < c.nTies; ++k) {
      own[k]->m_nSpouseID = strangers[k]->m_nSpouseID = -1;
      strangers[k]->m_nNationID = homes[k];
    }
    m_pPalace.reset();
  }
}

TEST_F(PalaceMarriageListTest, AnAcceptedMarriageListsTheNewcomerAndShowsTheCouple) {
  for (EGameVariant v : kFamilyVariants) {
    SCOPED_TRACE(static_cast<int>(v));
    const Family f = MakeFamily();
    // A general of the nation marries the son: he becomes the ruler's child and one of the family.
    const std::vector<CPerson*> own = PersonsOf(kHomeNation);
    CPerson* pGeneral = own[2];
    Ready(pGeneral, false);
    pGeneral->m_nFatherID = pGeneral->m_nMotherID = -1;
    CDDDlgPalace& p = Palace(v, PALACE_TAB_MARRIAGE);
    ASSERT_EQ(Row(p, pGeneral), nullptr);
    p.CheckAndOfferMarriage(f.pSon, pGeneral, true);
    auto* pOffer = dynamic_cast<CDlgMarriageOffer*>(p.GetChildDialog());
    ASSERT_NE(pOffer, nullptr);
    pOffer->m_bYes = true;
    Close(p);
    EXPECT_EQ(f.pSon->m_nSpouseID, pGeneral->m_nID);
    ASSERT_NE(p.GetChildDialog(), nullptr);
    EXPECT_TRUE(Shows(*p.GetChildDialog(), 7369));
    Close(p);

    // The newcomer's row, faded as a married person's, and her portrait on the son's faded row.
    EXPECT_TRUE(p.m_lstRulersFamily.Contains(pGeneral));
    ASSERT_NE(Row(p, pGeneral), nullptr);
    EXPECT_TRUE(Row(p, pGeneral)->IsVisible());
    EXPECT_TRUE(CDDDlgPalace::IsFaded(Row(p, pGeneral)));
    EXPECT_TRUE(CDDDlgPalace::IsFaded(Row(p, f.pSon)));
    const CDDSprite* pOnSonsRow = p.GetSprite(PALACE_BASE_FAMILY_SPOUSE + pGeneral->m_nID);
    ASSERT_NE(pOnSonsRow, nullptr);
    EXPECT_EQ(pOnSonsRow->GetParent(), Row(p, f.pSon));
    EXPECT_TRUE(pOnSonsRow->IsVisible());

    // The couple panel: both portraits, the son's flag, the friendship and the nation's cities.
    EXPECT_EQ(p.m_nCouplePersonID, f.pSon->m_nID);
    for (int32_t nID : {kCoupleShownPortrait + f.pSon->m_nID, kCoupleShownPortrait + pGeneral->m_nID,
                        kCoupleShownFlag + f.pSon->m_nID, kCoupleFriendship, kCouplePersonCities})
      EXPECT_TRUE(Visible(p, nID)) << nID;
    const CDDSprite* pSonPortrait = p.GetSprite(kCoupleShownPortrait + f.pSon->m_nID);
    const CDDSprite* pHerPortrait = p.GetSprite(kCoupleShownPortrait + pGeneral->m_nID);
    EXPECT_EQ(pHerPortrait->m_nX, pSonPortrait->m_nX + pSonPortrait->m_nWidth + 40);
    int32_t nCities = 0;
    for (const CCastle* pCastle : Nation(kHomeNation)->m_castleList.m_lstCastles) nCities += !pCastle->IsSpecialCastle();
    const std::string strCities = std::to_string(nCities);
    EXPECT_EQ(std::u16string(p.GetSprite(kCouplePersonCities)->GetCaption()->GetText()),
              std::u16string(strCities.begin(), strCities.end()));

    // Pressing the ruler's row shows him alone; the son's couple leaves the panel.
    Click(p, PALACE_BASE_FAMILY_ROW + f.pRuler->m_nID);
    EXPECT_EQ(p.m_nCouplePersonID, f.pRuler->m_nID);
    EXPECT_TRUE(Visible(p, kCoupleShownPortrait + f.pRuler->m_nID));
    EXPECT_FALSE(Visible(p, kCoupleShownPortrait + f.pSon->m_nID));
    EXPECT_FALSE(Visible(p, kCoupleShownPortrait + pGeneral->m_nID));
    m_pPalace.reset();
  }
}

TEST_F(PalaceMarriageListTest, RowsStackOneUnderTheOtherOnlyWhereTheListIsBuilt) {
  const std::vector<CPerson*> theirs = PersonsOf(kNeighbourNation);
  ASSERT_GE(theirs.size(), 2u);
  {
    CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_MARRIAGE);
    CPoint2i pt(15, 0);
    p.AddMarriagePersonRow(theirs[0], pt);
    p.AddMarriagePersonRow(theirs[1], pt);
    const CDDSprite* pFirst = Row(p, theirs[0]);
    const CDDSprite* pSecond = Row(p, theirs[1]);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_GT(pFirst->m_nHeight, 0);
    EXPECT_EQ(pSecond->m_nY - pFirst->m_nY, pFirst->m_nHeight);
    EXPECT_EQ(pt.m_nY, 2 * pFirst->m_nHeight);
    EXPECT_EQ(pFirst->GetParent(), p.GetSprite(PALACE_FAMILY_FRAME));
    // Rows of persons outside the family stay hidden.
    EXPECT_FALSE(pFirst->IsVisible());
    m_pPalace.reset();
  }
  {
    // Brask has no family list: nothing is added and the position stays.
    CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MARRIAGE);
    CPoint2i pt(15, 0);
    p.AddMarriagePersonRow(theirs[0], pt);
    EXPECT_EQ(Row(p, theirs[0]), nullptr);
    EXPECT_EQ(pt, CPoint2i(15, 0));
  }
}

}  // namespace

namespace {

TEST_F(PalaceMarriageListTest, AFamilyMemberWhoDiesLeavesTheListAndTheCouplePanel) {
  const Family f = MakeFamily();
  CDDDlgPalace& p = Palace(EGameVariant::Irda, PALACE_TAB_MARRIAGE);
  Click(p, PALACE_BASE_FAMILY_ROW + f.pDaughter->m_nID);
  ASSERT_EQ(p.m_nCouplePersonID, f.pDaughter->m_nID);
  ASSERT_TRUE(Visible(p, kCoupleShownPortrait + f.pSonInLaw->m_nID));
  const int32_t ySon = Row(p, f.pSon)->m_nY;
  // The son's row is taken up when he dies.
  const CPoint2i ptSon = Centre(Row(p, f.pSon));
  p.OnLButtonDown(0, ptSon);
  p.OnMouseMove(CPoint2i(ptSon.m_nX + 20, ptSon.m_nY));
  ASSERT_NE(p.m_pSelectedPortrait, nullptr);
  for (CPerson* q : {f.pDaughter, f.pSon}) {
    q->m_bAlive = false;
    p.OnPersonDied(q);
  }
  EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
  EXPECT_EQ(Listed(p), std::vector<CPerson*>{f.pRuler});
  EXPECT_EQ(Row(p, f.pDaughter), nullptr);
  EXPECT_EQ(p.GetSprite(PALACE_BASE_FAMILY_SPOUSE + f.pSonInLaw->m_nID), nullptr);
  EXPECT_EQ(p.m_nCouplePersonID, -1);
  EXPECT_FALSE(Visible(p, kCoupleShownPortrait + f.pSonInLaw->m_nID));
  EXPECT_EQ(Row(p, f.pRuler)->m_nY, ySon - Row(p, f.pRuler)->m_nHeight);
  p.OnLButtonUp(ptSon);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
}

}  // namespace
