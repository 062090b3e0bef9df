// The palace's marriage page on the sample campaign: the candidates of the picked nation, their
// arrows and headers, the two sides of the marriage panel and the marriage button with its
// checks; the ruler's family list; and the answer to the marriage offer, read back from the
// campaign afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgMarriageOffer.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "nations/Government.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/WorldMapTestSupport.h"
#include "PalaceFixture.h"

namespace {

constexpr int32_t kOwnNation = sampledata::kSamplePlayerNationID;
// Supplies the marriage candidates here and, further down, the court nation whose title holders
// are shown.
constexpr int32_t kBrideNation = sampledata::kSampleSecondNationID;

// Works the real page through its sprites and lists: the helpers pick an own person by a click and
// read the candidates back from the page. The court tests below inherit them.
class PalaceMarriageTest : public PalaceSampleTest {
 protected:
  using PalaceSampleTest::Palace;
  // Needs the using line above: this overload would otherwise hide the base's two-argument Palace,
  // and the call inside it would not compile.
  CDDDlgPalace& Palace(EGameVariant v) { return Palace(v, PALACE_TAB_MARRIAGE); }
  // The own person chosen by a click on his row of the person list.
  static void PickOwn(CDDDlgPalace& p, const CPerson* pPerson) {
    // The row has to be in view before it can be clicked. A fatal assertion inside a helper leaves
    // just that helper, so the next line asks for the failure and gives up before clicking a row
    // that may not be there.
    ScrollToPerson(p, pPerson);
    if (HasFatalFailure()) return;
    Click(p, CDDDlgPalace::PersonRowID(pPerson->m_nID, p.m_nColumnSet));
  }
  // Keeps the order of the page's list, which the paging checks compare against.
  static std::vector<int32_t> CandidateIDs(const CDDDlgPalace& p) {
    std::vector<int32_t> ids;
    for (const CPerson* q : p.m_lstMarriageCandidates.m_lstPersons) ids.push_back(q->m_nID);
    return ids;
  }
};

// Feeds bit masks straight to MarriageObstacleTexts, with no page open. 7360 is the heading and
// comes first once some obstacle is named. Bit 0 alone names nothing, not even the heading. 0x14
// is bits 2 and 4, giving 7365 and then 5868. 0x1FE is bits 1 to 8, giving eight texts after the
// heading.
TEST_F(PalaceMarriageTest, TheObstacleListNamesEveryBitInItsOrder) {
  const struct {
    int nObstacles;
    std::vector<int32_t> texts;
  } cases[] = {
      {0x1, {}},
      {0x4, {7360, 7365}},
      {0x14, {7360, 7365, 5868}},
      {0x1FE, {7360, 7364, 7365, 7366, 5868, 7363, 7362, 7367, 7368}},
  };
  for (const auto& c : cases) EXPECT_EQ(CDDDlgPalace::MarriageObstacleTexts(c.nObstacles), c.texts) << c.nObstacles;
}

TEST_F(PalaceMarriageTest, TheCandidatesAreThePickedNationsMarriageablePersonsSixToAPage) {
  // Nation 40 has a name and a flag but gets no castle. It joins the campaign before the page
  // opens, because its flag is clicked on the page's strip later.
  CNation* pEmpty = new CNation(40);
  pEmpty->m_strName = "Nation40";
  pEmpty->m_nFlagID = 0;
  Campaign().m_nationList.Add(pEmpty);
  // Hadria gets exactly eight candidates: the others are free persons, who never marry.
  std::vector<CPerson*> hadrians;
  // The list is gathered before anything is changed, so the two loops below can address the same
  // persons by position: 0 to 7 stay candidates, 8 and up drop out.
  for (CPerson* q : Campaign().m_personList.m_lstPersons)
    if (q && q->m_nNationID == kBrideNation && q->IsMarriageable()) hadrians.push_back(q);
  ASSERT_GE(hadrians.size(), 8u);
  for (size_t k = 8; k < hadrians.size(); ++k) hadrians[k]->m_dwJobFlag = PERSON_JOB_FREE;
  // Birth years one apart give eight different ages. With equal ages the two sort directions could
  // produce the same sequence, and the check that they differ would fail.
  for (size_t k = 0; k < 8; ++k) hadrians[k]->m_nBirthYear = Year() - 20 - static_cast<int32_t>(k);

  CDDDlgPalace& p = Palace(EGameVariant::Brask);
  EXPECT_TRUE(Visible(p, PALACE_MARRIAGE_PANEL));
  EXPECT_TRUE(Visible(p, PALACE_MARRIAGE_HEADER_NAME));
  EXPECT_FALSE(Visible(p, PALACE_MARRIAGE_BUTTON));
  // No flag picked: the player's own nation is listed and its flag becomes the pick.
  EXPECT_EQ(p.m_nSelectedNationFlagID, PALACE_BASE_NATION_FLAG + kOwnNation);
  for (const CPerson* q : p.m_lstMarriageCandidates.m_lstPersons) EXPECT_EQ(q->m_nNationID, kOwnNation);

  // A nation without castles has no candidates.
  p.m_lstNationFlags.erase(p.m_lstNationFlags.begin(), p.m_lstNationFlags.end() - 1);
  // Just the last flag of the strip is left, that of the nation added last. Laying the strip out
  // again moves it to the front, where a click can reach it.
  p.LayoutNationStrip(0);
  p.ShowNationStrip(true);
  Click(p, PALACE_BASE_NATION_FLAG + 40);
  EXPECT_TRUE(p.m_lstMarriageCandidates.m_lstPersons.empty());

  // The flag's sprite still exists on the page after it was taken off the strip's list, so it can
  // be fetched by its number and put back as the one flag.
  p.m_lstNationFlags = {p.GetSprite(PALACE_BASE_NATION_FLAG + kBrideNation)};
  p.LayoutNationStrip(0);
  p.ShowNationStrip(true);
  Click(p, PALACE_BASE_NATION_FLAG + kBrideNation);
  // Compared as sets, because this step is about who is listed and not in which order.
  std::set<int32_t> expected, listed;
  for (size_t k = 0; k < 8; ++k) expected.insert(hadrians[k]->m_nID);
  for (int32_t n : CandidateIDs(p)) listed.insert(n);
  EXPECT_EQ(listed, expected);
  // Reads the visible rows in list order, so the result can be compared with a slice of the whole
  // candidate list.
  auto shownRows = [&]() {
    std::vector<int32_t> ids;
    for (const CPerson* q : p.m_lstMarriageCandidates.m_lstPersons)
      if (Visible(p, PALACE_BASE_MARRIAGE_ROW + q->m_nID)) ids.push_back(q->m_nID);
    return ids;
  };
  const std::vector<int32_t> all = CandidateIDs(p);
  // Eight candidates but six rows: the first page ends after the sixth.
  EXPECT_EQ(shownRows(), std::vector<int32_t>(all.begin(), all.begin() + 6));
  // Up at the top stays there; down shows the third to the eighth candidate.
  Click(p, PALACE_MARRIAGE_UP);
  EXPECT_EQ(p.m_nMarriageListTop, 0);
  Click(p, PALACE_MARRIAGE_DOWN);
  // The last full page starts at 8 - 6 = 2, so the list stops there and leaves no blank rows.
  EXPECT_EQ(p.m_nMarriageListTop, 2);
  EXPECT_EQ(shownRows(), std::vector<int32_t>(all.begin() + 2, all.end()));

  // The age header sorts by age; a second press turns the order round.
  auto ages = [&]() {
    std::vector<int> v;
    for (const CPerson* q : p.m_lstMarriageCandidates.m_lstPersons) v.push_back(q->GetAge(Year()));
    return v;
  };
  Click(p, 9828008);
  const std::vector<int> down = ages();
  // The first press puts the oldest first, the second the youngest first.
  EXPECT_TRUE(std::is_sorted(down.begin(), down.end(), std::greater<>()));
  Click(p, 9828008);
  const std::vector<int> up = ages();
  EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
  EXPECT_NE(up, down);
  // The key is the same after both presses; the second one changed the direction, not the column.
  EXPECT_EQ(p.m_nMarriageSortKey, 4);
}

// Goes through the marriage button from a half-filled panel to an obstacle list and then to a real
// offer, and ends with a direct call for the nation that refuses marriages. The steps share one
// page, so each relies on the picks and closed dialogs of the one before.
TEST_F(PalaceMarriageTest, TheButtonShowsWithBothSidesAndChecksBeforeItOffers) {
  std::vector<CPerson*> theirs = PersonsOf(kBrideNation);
  ASSERT_GE(theirs.size(), 2u);
  CPerson* pGroom = theirs[0];
  // The second argument decides the sex: true for the man, false for the woman. The pairings below
  // depend on it.
  Ready(pGroom, true);
  CPerson* pWoman = theirs[1];
  Ready(pWoman, false);

  CDDDlgPalace& p = Palace(EGameVariant::Brask);
  // The bride: one of the page's own persons who is no ruler.
  CPerson* pBride = nullptr;
  // The bride has to come from the page's own list, so she is looked for after the page is open.
  // The test on pBride keeps the first match, as the loop runs on to the end.
  for (CPerson* q : p.m_lstPersons.m_lstPersons)
    if (!pBride && !q->IsRuler() && q->m_dwJobFlag == PERSON_JOB_GENERAL) pBride = q;
  ASSERT_NE(pBride, nullptr);
  Ready(pBride, false);
  p.m_lstNationFlags = {p.GetSprite(PALACE_BASE_NATION_FLAG + kBrideNation)};
  p.LayoutNationStrip(0);
  p.ShowNationStrip(true);
  Click(p, PALACE_BASE_NATION_FLAG + kBrideNation);
  PickOwn(p, pBride);
  EXPECT_TRUE(Visible(p, PALACE_MARRIAGE_OWN_PORTRAIT));
  EXPECT_FALSE(Visible(p, PALACE_MARRIAGE_BUTTON));  // the candidate's side is still empty

  // Puts the candidate at the top of the list without using the arrows, then lays out and fills
  // the rows again so that his row exists under the click. IndexIn is checked against the count,
  // since a person who is not listed has no valid position.
  auto pickCandidate = [&](const CPerson* q) {
    const int32_t nIndex = IndexIn(p.m_lstMarriageCandidates, q);
    ASSERT_LT(nIndex, p.m_lstMarriageCandidates.GetCount());
    p.m_nMarriageListTop = nIndex;
    p.LayoutMarriageCandidateRows();
    p.FillMarriageCandidateRows(true);
    Click(p, PALACE_BASE_MARRIAGE_ROW + q->m_nID);
  };
  // Two women: the obstacle list names the same sex; a married one adds the marriage (married
  // before the press: a married candidate's row takes no click).
  pickCandidate(pWoman);
  // Confirms that the click was taken before front() is read, which is undefined on an empty list.
  ASSERT_FALSE(p.m_lstCandidateSelection.IsEmpty());
  ASSERT_EQ(p.m_lstCandidateSelection.m_lstValues.front(), pWoman->m_nID);
  // Only the woman's side is set. The groom stays unmarried in his own record and can be picked
  // afterwards.
  pWoman->m_nSpouseID = pGroom->m_nID;
  EXPECT_TRUE(Visible(p, PALACE_MARRIAGE_CANDIDATE_PORTRAIT));
  ASSERT_TRUE(Visible(p, PALACE_MARRIAGE_BUTTON));
  Click(p, PALACE_MARRIAGE_BUTTON);
  ASSERT_NE(dynamic_cast<CDDDlgClickableImage*>(p.GetChildDialog()), nullptr);
  // The heading and the two reasons are the texts that MarriageObstacleTexts gives for 0x14, so
  // both obstacles are reported together and not just the first one found.
  EXPECT_TRUE(Shows(*p.GetChildDialog(), 7360));
  EXPECT_TRUE(Shows(*p.GetChildDialog(), 7365));
  EXPECT_TRUE(Shows(*p.GetChildDialog(), 5868));
  Close(p);
  // Takes the marriage back, so that the following steps work with the persons as they were
  // prepared.
  pWoman->m_nSpouseID = -1;

  // A free man of the other nation: the offer names the man first, the request its key.
  pickCandidate(pGroom);
  ASSERT_TRUE(Visible(p, PALACE_MARRIAGE_BUTTON));
  Click(p, PALACE_MARRIAGE_BUTTON);
  auto* pOffer = dynamic_cast<CDlgMarriageOffer*>(p.GetChildDialog());
  ASSERT_NE(pOffer, nullptr);
  // The bride was picked first and belongs to the player's nation, yet the man leads. The order
  // follows the sex, not the side of the panel.
  EXPECT_EQ(pOffer->m_pFirstPerson, pGroom);
  EXPECT_EQ(pOffer->m_pSecondPerson, pBride);
  EXPECT_EQ(pOffer->m_nID, g_pLocalTextManager->FindByTag("LOCALTEXT_Irda_PALACE_MARRIAGEMODE_CONFIRM_MARRIAGE"));
  // The page keeps the two person numbers in the same order as the dialog, man first.
  EXPECT_EQ(p.m_anOwnerData[0], pGroom->m_nID);
  EXPECT_EQ(p.m_anOwnerData[1], pBride->m_nID);
  Close(p);

  // A nation that takes no part in marriages: notice 5839.
  Nation(kBrideNation)->m_bForeignPolicySwitch = false;
  // Called directly, without the button. The same couple has just received an offer, so the
  // nation's switch alone accounts for the notice.
  p.CheckAndOfferMarriage(pBride, pGroom, false);
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_EQ(p.GetChildDialog()->m_nID, 5839);
  Close(p);
}

// Weds one couple for each starting relation and reads back the spouses, the notice and the new
// relation. ApplyMarriage is called directly, so no offer and no chance of refusal comes in
// between.
TEST_F(PalaceMarriageTest, AnAcceptedMarriageTakesTheTreatyStepOfTheRelation) {
  CNation* pMine = Nation(kOwnNation);
  struct Case {
    const char* name;
    bool bWar, bAlly, bSameNation;
    int32_t nNotice;
  };
  const Case cases[] = {
      {"at war: peace", true, false, false, 7373},
      {"allies: friendship", false, true, false, 7358},
      {"neither: a treaty", false, false, false, 7356},
      {"one nation", false, false, true, 7369},
  };
  // Taken before any marriage moves a spouse to another nation: each case weds its own couple.
  // The foreign candidates: one of each other nation that has persons at home.
  const std::vector<CPerson*> own = PersonsOf(kOwnNation);
  // One person from each foreign nation, so that the relation changed by one case is not the
  // starting point of another.
  std::vector<CPerson*> other;
  for (const CNation* pNation : Campaign().m_nationList.m_lstNations)
    if (pNation && pNation->m_nID != kOwnNation && !PersonsOf(pNation->m_nID).empty())
      other.push_back(PersonsOf(pNation->m_nID).front());
  // The three foreign cases use one own person each and the last case uses two, which makes 3 + 2
  // = 5 own persons and three foreign ones.
  ASSERT_GE(own.size(), 5u);
  ASSERT_GE(other.size(), 3u);
  size_t nOwn = 0, nOther = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPerson* pOwn = own[nOwn++];
    // The counter has already moved past pOwn, so in the last case the candidate is the next own
    // person and not the same one.
    CPerson* pCandidate = c.bSameNation ? own[nOwn++] : other[nOther++];
    // The nation is fetched before the wedding, since the candidate may belong to another one
    // afterwards. In the one-nation case the second nation merely fills the place for the setup
    // calls.
    CNation* pTheirs = c.bSameNation ? Nation(kBrideNation) : pCandidate->GetNation();
    Ready(pOwn, false);
    Ready(pCandidate, true);
    SetRelation(kOwnNation, pTheirs->m_nID, c.bWar, c.bAlly, 50);
    // Plants an earlier refusal, so that its removal by the marriage can be seen.
    pTheirs->m_history.m_listOffers.AddTail(kOwnNation);
    CDDDlgPalace& p = Palace(EGameVariant::Brask);
    p.ApplyMarriage(pOwn, pCandidate);
    EXPECT_EQ(pOwn->m_nSpouseID, pCandidate->m_nID);
    EXPECT_EQ(pCandidate->m_nSpouseID, pOwn->m_nID);
    ASSERT_NE(p.GetChildDialog(), nullptr);
    EXPECT_TRUE(Shows(*p.GetChildDialog(), c.nNotice));
    // Within one nation there is no relation to improve: the friendship text must be missing, and
    // the checks on the two nations are skipped.
    if (c.bSameNation) {
      EXPECT_FALSE(Shows(*p.GetChildDialog(), 7358));
      continue;
    }
    // The emperor's nation (id 4) has its own first line.
    EXPECT_TRUE(Shows(*p.GetChildDialog(), pTheirs->m_nID == 4 ? 5841 : 7357));
    EXPECT_FALSE(pTheirs->m_history.m_listOffers.Contains(kOwnNation));  // the refusal is forgotten
    EXPECT_FALSE(pMine->IsAtWarWith(pTheirs));
    if (c.bAlly) {
      // Allies have no treaty step left to take, so friendship rises from 50 to 60, and it does so
      // on both sides.
      EXPECT_EQ(pMine->GetFriendship(pTheirs), 60);
      EXPECT_EQ(pTheirs->GetFriendship(pMine), 60);
    } else if (!c.bWar) {
      EXPECT_TRUE(pMine->HasMilitaryTreatyWith(pTheirs));
      EXPECT_TRUE(pTheirs->HasMilitaryTreatyWith(pMine));
    }
  }
}

// Goes through the whole offer: the question opens, the answer is set on the dialog, and closing
// it makes the page act. The same offer is then declined, to show that the cost comes from the
// refusal and not from asking.
TEST_F(PalaceMarriageTest, ARefusalCostsFriendshipAndIsRemembered) {
  CNation* pMine = Nation(kOwnNation);
  CNation* pTheirs = Nation(kBrideNation);
  SetRelation(kOwnNation, pTheirs->m_nID, false, false, 50);
  // Twenty earlier refusals leave no chance at all.
  for (int k = 0; k < 20; ++k) pTheirs->m_history.m_listOffers.AddTail(kOwnNation);
  CPerson* pOwn = PersonsOf(kOwnNation).front();
  CPerson* pCandidate = PersonsOf(kBrideNation).front();
  Ready(pOwn, true);
  Ready(pCandidate, false);
  CDDDlgPalace& p = Palace(EGameVariant::Brask);
  p.CheckAndOfferMarriage(pOwn, pCandidate, false);
  auto* pOffer = dynamic_cast<CDlgMarriageOffer*>(p.GetChildDialog());
  ASSERT_NE(pOffer, nullptr);
  // The answer is read from this flag when the dialog closes, so it has to be set before Close.
  pOffer->m_bYes = true;
  Close(p);
  EXPECT_EQ(pOwn->m_nSpouseID, -1);
  // Friendship drops by ten from 50 to 40, in both directions.
  EXPECT_EQ(pMine->GetFriendship(pTheirs), 40);
  EXPECT_EQ(pTheirs->GetFriendship(pMine), 40);
  // Twenty planted entries and the new one make 21. The list keeps duplicates, and their number is
  // what weighs on later offers.
  EXPECT_EQ(std::count(pTheirs->m_history.m_listOffers.m_lstValues.begin(),
                       pTheirs->m_history.m_listOffers.m_lstValues.end(), kOwnNation),
            21);
  // The refusal's notice opened while the question was closing, so the child dialog here is a new
  // one.
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_TRUE(Shows(*p.GetChildDialog(), 7371));
  Close(p);

  // A "no" changes nothing.
  p.CheckAndOfferMarriage(pOwn, pCandidate, false);
  // The offer can still be made after 21 refusals. Closing it without setting m_bYes counts as a
  // no.
  ASSERT_NE(dynamic_cast<CDlgMarriageOffer*>(p.GetChildDialog()), nullptr);
  Close(p);
  EXPECT_EQ(pMine->GetFriendship(pTheirs), 40);
  EXPECT_EQ(p.GetChildDialog(), nullptr);
}

// Marries a parentless general to the ruler's daughter, checks his new parent and loyalty, and
// then follows the spouse cells of both rows through the wedding and an execution.
TEST_F(PalaceMarriageTest, AGeneralMarryingTheRulersDaughterBecomesHisChildAndTheSpouseCellsFollow) {
  CPerson* pRuler = Person(sampledata::kSamplePlayerRulerID);
  ASSERT_NE(pRuler, nullptr);
  std::vector<CPerson*> own = PersonsOf(kOwnNation);
  ASSERT_GE(own.size(), 2u);
  CPerson* pDaughter = own[0];
  CPerson* pGeneral = own[1];
  Ready(pDaughter, false);
  Ready(pGeneral, true);
  // The daughter hangs on the ruler through one parent only, father or mother by the ruler's sex.
  pDaughter->m_nFatherID = pRuler->m_bMale ? pRuler->m_nID : -1;
  pDaughter->m_nMotherID = pRuler->m_bMale ? -1 : pRuler->m_nID;
  // Without parents of his own, the general can become the ruler's child through the marriage
  // alone. His loyalty then goes from 50 to 60.
  pGeneral->m_nFatherID = -1;
  pGeneral->m_nMotherID = -1;
  pGeneral->m_nLoyalty = 50;
  CDDDlgPalace& p = Palace(EGameVariant::Brask);
  // The rows of column set 5 carry the spouse cells.
  for (CPerson* q : {pDaughter, pGeneral}) ASSERT_NE(p.CreatePersonRow(q), nullptr);
  p.ApplyMarriage(pDaughter, pGeneral);
  EXPECT_TRUE(pGeneral->IsChildOf(pRuler->m_nID));
  EXPECT_EQ(pGeneral->m_nLoyalty, 60);
  for (auto [q, spouse] : {std::pair{pDaughter, pGeneral}, std::pair{pGeneral, pDaughter}}) {
    const CDDSprite* pCell = p.GetSprite(q->m_nID + 1120091);
    ASSERT_NE(pCell, nullptr);
    EXPECT_EQ(pCell->GetParent(), p.GetSprite(q->m_nID + 204052));
    ASSERT_NE(p.GetTextBlock(q->m_nID + 2031779), nullptr);
    // The spouse's name, cut with a full stop where it is wider than the cell.
    const std::u16string shown = p.GetTextBlock(q->m_nID + 2031779)->GetText();
    const std::u16string full = spouse->GetDisplayName();
    // Counts the characters of the name itself. "Anna." keeps 4, and these must match the first 4
    // of a longer full name. A lone full stop counts as text: with 0 characters kept it would
    // match any name.
    const size_t nKept = shown.size() > 1 && shown.back() == u'.' ? shown.size() - 1 : shown.size();
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(shown == full || (nKept < full.size() && full.compare(0, nKept, shown, 0, nKept) == 0))
        << std::string(shown.begin(), shown.end()) << " / " << std::string(full.begin(), full.end());
  }
  // After an execution both cells are emptied.
  p.UpdateMarriageSlots(pDaughter->m_nID, pGeneral->m_nID, true);
  for (CPerson* q : {pDaughter, pGeneral}) {
    // The picture cell is gone altogether, while the text block stays and is merely blank.
    EXPECT_EQ(p.GetSprite(q->m_nID + 1120091), nullptr);
    EXPECT_EQ(std::u16string(p.GetTextBlock(q->m_nID + 2031779)->GetText()), u"");
  }
}

// Gives the ruler a wife, a grown son, a young daughter and a brother abroad. Just the ruler and
// the son may remain, so each of the others tests one reason for being left out.
TEST_F(PalaceMarriageTest, TheRulersFamilyIsTheRulerAndHisAdultRelativesOfTheNation) {
  CPerson* pRuler = Person(sampledata::kSamplePlayerRulerID);
  ASSERT_NE(pRuler, nullptr);
  std::vector<CPerson*> own = PersonsOf(kOwnNation);
  std::vector<CPerson*> other = PersonsOf(kBrideNation);
  ASSERT_GE(own.size(), 3u);
  ASSERT_FALSE(other.empty());
  // Removes the sample's own children of the ruler first; a grown one would otherwise turn up in
  // the expected list.
  for (CPerson* q : Campaign().m_personList.m_lstPersons)
    if (q && q != pRuler && (q->m_nFatherID == pRuler->m_nID || q->m_nMotherID == pRuler->m_nID)) {
      q->m_nFatherID = -1;
      q->m_nMotherID = -1;
    }
  CPerson* pWife = own[0];
  CPerson* pSon = own[1];
  CPerson* pDaughter = own[2];
  CPerson* pBrother = other[0];
  pRuler->m_nSpouseID = pWife->m_nID;
  pWife->m_nSpouseID = pRuler->m_nID;
  for (CPerson* pChild : {pSon, pDaughter}) {
    pChild->m_nFatherID = pRuler->m_bMale ? pRuler->m_nID : -1;
    pChild->m_nMotherID = pRuler->m_bMale ? -1 : pRuler->m_nID;
  }
  // Age is what separates the two children: 30 years for the son, 10 for the daughter.
  pSon->m_nBirthYear = Year() - 30;
  pDaughter->m_nBirthYear = Year() - 10;
  // The shared father number makes the two brothers. At 40 he is old enough, so his nation is what
  // keeps him out.
  pBrother->m_nFatherID = pRuler->m_nFatherID = 9999;
  pBrother->m_nMotherID = pRuler->m_nMotherID = -1;
  pBrother->m_nBirthYear = Year() - 40;
  pRuler->m_nBirthYear = Year() - 55;

  CDDDlgPalace& p = Palace(EGameVariant::Brask);
  p.BuildRulersFamilyList(Nation(kOwnNation));
  // Compared as a sequence, so the ruler must also come first.
  std::vector<CPerson*> family(p.m_lstRulersFamily.m_lstPersons.begin(), p.m_lstRulersFamily.m_lstPersons.end());
  EXPECT_EQ(family, (std::vector<CPerson*>{pRuler, pSon}));
  // Without a capital there is no family to list.
  Nation(kOwnNation)->m_nCapitalID = -1;
  // The list held two persons a moment ago, so an empty one also shows that each build starts
  // over.
  p.BuildRulersFamilyList(Nation(kOwnNation));
  EXPECT_TRUE(p.m_lstRulersFamily.m_lstPersons.empty());
}

// Pemra has the panel but neither button nor candidates. Ulvo makes the tab active without
// building the panel, yet still fills the family list.
TEST_F(PalaceMarriageTest, PemraBuildsNoButtonAndUlvoOpensThePageWithoutRows) {
  {
    CDDDlgPalace& p = Palace(EGameVariant::Pemra);
    EXPECT_EQ(p.GetSprite(PALACE_MARRIAGE_BUTTON), nullptr);
    EXPECT_TRUE(Visible(p, PALACE_MARRIAGE_PANEL));
    EXPECT_TRUE(p.m_lstMarriageCandidates.m_lstPersons.empty());
  }
  {
    CDDDlgPalace& p = Palace(EGameVariant::Ulvo);
    EXPECT_EQ(p.GetActiveModeTab(), PALACE_TAB_MARRIAGE);
    EXPECT_EQ(p.GetSprite(PALACE_MARRIAGE_PANEL), nullptr);
    EXPECT_FALSE(p.m_lstRulersFamily.m_lstPersons.empty());
    EXPECT_EQ(p.m_lstRulersFamily.m_lstPersons.front(), Person(sampledata::kSamplePlayerRulerID));
    // Leaving the page must also work where the panel was never built.
    p.HideCurrentPage(true, true);
  }
}

}  // namespace

namespace {

// ---- The court titles page and the imperial visit ----

class PalaceCourtTest : public PalaceMarriageTest {
 protected:
  // The person's drag portrait taken up, as a drag from his row leaves it.
  static void TakeUp(CDDDlgPalace& p, CPerson* q) {
    // The row is made first, since the portrait is then looked up by the person's number. Setting
    // it as the selected portrait stands for the mouse drag.
    ASSERT_NE(p.CreatePersonRow(q), nullptr);
    p.m_pSelectedPortrait = p.GetSprite(317567 + q->m_nID);
    ASSERT_NE(p.m_pSelectedPortrait, nullptr);
  }
  // The middle of title t's slot, used as the drop point; t runs from 0 to 28.
  static CPoint2i Slot(const CDDDlgPalace& p, int t) { return Centre(p.GetSprite(10178028 + t)); }
  CDDDlgPalace& Court(EGameVariant v = EGameVariant::Brask) { return Palace(v, PALACE_TAB_RANKING); }
};

TEST_F(PalaceCourtTest, TheTitlesShowTheCourtNationsHoldersAndThePanelTheGoldAndFavour) {
  CNation* pCourt = Nation(kBrideNation);
  std::vector<CPerson*> theirs = PersonsOf(kBrideNation);
  ASSERT_FALSE(theirs.empty());
  // Starts at 1: post 0, the highest title, is left as the sample has it.
  for (int i = 1; i < 29; ++i) Player()->m_government.m_anPosts[i] = GOVERNMENT_POST_OPEN;
  // The two nations differ on purpose. The player's post 3 is closed and his post 4 open, while
  // the court nation has a holder in post 4, so the picture and the holder of a slot can be told
  // apart.
  Player()->m_government.m_anPosts[3] = GOVERNMENT_POST_CLOSED;
  pCourt->m_government.m_anPosts[4] = theirs[0]->m_nID;
  Player()->m_nMirrorNationID = kBrideNation;
  Player()->m_nTreasury = 350;
  Player()->m_nEmperorFavour = 64;
  CDDDlgPalace& p = Court();
  for (int t = 0; t < 29; ++t) ASSERT_TRUE(Visible(p, 10178028 + t)) << t;
  EXPECT_EQ(p.GetSprite(10178028)->m_nX, 272);
  EXPECT_EQ(p.GetSprite(10178028 + 14)->m_nY, 325);
  EXPECT_EQ(p.GetSprite(10178028 + 28)->m_nX, 752);
  // The slot pictures follow the nation's own slots; the holders the court nation's.
  EXPECT_EQ(p.GetSprite(10178028 + 3)->m_pImageSet, p.GetImageSet(25));
  EXPECT_EQ(p.GetSprite(10178028 + 4)->m_pImageSet, p.GetImageSet(24));
  const CDDSprite* pHolder = p.GetSprite(10178077 + theirs[0]->m_nID);
  ASSERT_NE(pHolder, nullptr);
  EXPECT_EQ(pHolder->GetParent(), p.GetSprite(10178028 + 4));
  EXPECT_FALSE(p.GetTextBlockState(3492241 + 4).strText.empty());
  EXPECT_EQ(p.GetTextBlockState(3492402).strText, u"350");
  EXPECT_EQ(p.GetTextBlockState(3492404).strText, u"64");
  EXPECT_TRUE(Visible(p, PALACE_SPRITE_VISIT));
  // A court nation that names no nation is forgotten.
  Player()->m_nMirrorNationID = 77;
  // The titles are drawn again so that the page looks the nation up; 77 matches none, and the
  // stored number goes back to -1.
  p.ShowCourtTitles(true);
  EXPECT_EQ(Player()->m_nMirrorNationID, -1);
  // Leaving the page hides it.
  p.HideCurrentPage(true, true);
  EXPECT_FALSE(Visible(p, 10178028));
  EXPECT_FALSE(Visible(p, PALACE_SPRITE_VISIT));
}

// Drops persons on titles and checks which dialog opens and what it carries. The table's cases
// never answer yes, so posts and titles stay the same from case to case, and the order does not
// matter until the final drop.
TEST_F(PalaceCourtTest, ADropOnATitleAsksWhatTheTitleAndThePersonCallFor) {
  // Holders the government counts as the nation's own: its available persons.
  CPersonList available;
  Player()->CollectPersons(available, 1, 0, -1, 1, false, 0);
  std::vector<CPerson*> own;
  for (CPerson* q : available.m_lstPersons)
    if (q && !q->IsRuler()) own.push_back(q);
  available.Clear(false);
  std::vector<CPerson*> theirs = PersonsOf(kBrideNation);
  ASSERT_GE(own.size(), 3u);
  ASSERT_FALSE(theirs.empty());
  CPerson* pFifth = own[0];
  CPerson* pTwelfth = own[1];
  CPerson* pNone = own[2];
  CGovernment& g = Player()->m_government;
  // The sample record names no nation for its government: its holders count as the nation's
  // only through the nation.
  g.SetNation(Player());
  for (int i = 1; i < 29; ++i) g.m_anPosts[i] = GOVERNMENT_POST_OPEN;
  // A title is recorded twice, in the government's posts and on the person. Both are emptied here
  // and set in pairs below, so that they agree.
  for (CPerson* q : Campaign().m_personList.m_lstPersons)
    if (q && q->m_nNationID == kOwnNation && !q->IsRuler()) q->m_nTitle = GOVERNMENT_NO_POST;
  g.m_anPosts[5] = pFifth->m_nID;
  pFifth->m_nTitle = 5;
  g.m_anPosts[12] = pTwelfth->m_nID;
  pTwelfth->m_nTitle = 12;
  g.m_anPosts[3] = theirs[0]->m_nID;  // a foreigner's title cannot be given
  CDDDlgPalace& p = Court();
  struct Case {
    const char* name;
    CPerson* pDropped;
    int t;
    int32_t nRequest;  // -1: nothing opens
    int32_t nNotice;   // the notice's text, -1: a question
  };
  // The request depends on person and title together: 7208 gives a vacant title to someone without
  // one, 8079 moves the fifth's holder down to the vacant eighth, and 8080 replaces the holder of
  // the twelfth.
  const Case cases[] = {
      {"the highest title", pNone, 0, -1, -1},
      {"a foreigner's title", pNone, 3, 5722, 7285},
      {"his own title", pFifth, 5, 5722, 7286},
      {"a lower vacant title", pFifth, 8, 8079, -1},
      {"a vacant title", pNone, 8, 7208, -1},
      {"a held title", pNone, 12, 8080, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakeUp(p, c.pDropped);
    p.DropPersonOnTitle(Slot(p, c.t));
    CDDDialog* pChild = p.GetChildDialog();
    if (c.nRequest == -1) {
      EXPECT_EQ(dynamic_cast<CDDDlgConfirmWithPortrait*>(pChild), nullptr);
      if (pChild) Close(p);
      p.DropSelectedPortrait();
      continue;
    }
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->m_nID, c.nRequest);
    if (c.nNotice != -1) {
      EXPECT_TRUE(Shows(*pChild, c.nNotice));
    } else {
      // The question carries all that the answer needs: title, person, notice text and present
      // holder. Title 8 gives text 8032 + 8 = 8040, the notice seen after the yes below; a vacant
      // title has -1 as holder.
      EXPECT_EQ(pChild->m_anOwnerData[0], c.t);
      EXPECT_EQ(pChild->m_anOwnerData[1], c.pDropped->m_nID);
      EXPECT_EQ(pChild->m_anOwnerData[2], 8032 + c.t);
      EXPECT_EQ(pChild->m_anOwnerData[3], c.t == 12 ? pTwelfth->m_nID : -1);
    }
    // A title that cannot be given ends the drag.
    if (c.t == 3) {
      EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
    }
    Close(p);
    // Ends the drag, so that the next case takes up its own portrait with none left over.
    p.DropSelectedPortrait();
  }

  // Yes to the vacant title: he holds it and its notice shows.
  TakeUp(p, pNone);
  p.DropPersonOnTitle(Slot(p, 8));
  auto* pConfirm = dynamic_cast<CDDDlgConfirmWithPortrait*>(p.GetChildDialog());
  ASSERT_NE(pConfirm, nullptr);
  pConfirm->m_bYes = true;
  Close(p);
  EXPECT_EQ(pNone->m_nTitle, 8);
  EXPECT_EQ(g.m_anPosts[8], pNone->m_nID);
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_TRUE(Shows(*p.GetChildDialog(), 8040));
  EXPECT_EQ(p.GetChildDialog()->m_nID, 5722);
  // The holder's picture now hangs on the slot of his new title.
  EXPECT_EQ(p.GetSprite(10178077 + pNone->m_nID)->GetParent(), p.GetSprite(10178028 + 8));
  EXPECT_EQ(p.m_pSelectedPortrait, nullptr);
}

// Checks which question or notice the favour, the gold and an earlier visit lead to, then says yes
// once and follows the payment.
TEST_F(PalaceCourtTest, TheVisitAsksForTheGiftOfTheFavourOrSaysWhyNot) {
  auto index = [](const char* psz) { return g_pLocalTextManager->FindByTag(psz); };
  const int32_t nFirst = index("LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD");
  EXPECT_EQ(nFirst, 5724);
  EXPECT_EQ(index("LOCALTEXT_Irda_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD"), 8295);
  const struct {
    int nFavour, nGold;
    bool bVisited;
    const char* pszKey;  // null: a notice
    int32_t nNotice;
  } cases[] = {
      {59, 5000, false, "LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD", -1},
      {60, 5000, false, "LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_2ND", -1},
      {100, 5000, false, "LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_5TH", -1},
      {65, 1999, false, nullptr, 5722},
      {50, 5000, true, nullptr, 5723},
  };
  CDDDlgPalace& p = Court();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nFavour);
    Player()->m_nEmperorFavour = c.nFavour;
    Player()->m_nTreasury = c.nGold;
    Player()->m_bVisitingEmperor = c.bVisited;
    Click(p, PALACE_SPRITE_VISIT);
    CDDDialog* pChild = p.GetChildDialog();
    ASSERT_NE(pChild, nullptr);
    if (c.pszKey) {
      EXPECT_NE(dynamic_cast<CDDDlgConfirm*>(pChild), nullptr);
      // The request is the same at each level of favour; what changes is the text shown in it.
      EXPECT_EQ(pChild->m_nID, nFirst);
      EXPECT_TRUE(Shows(*pChild, index(c.pszKey)));
    } else {
      EXPECT_TRUE(Shows(*pChild, c.nNotice));
    }
    Close(p);
    EXPECT_EQ(Player()->m_nTreasury, c.nGold);  // asking costs nothing
  }

  // Yes: the gift is paid whatever comes of the visit; only a good visit raises the favour.
  Player()->m_nEmperorFavour = 50;
  Player()->m_nTreasury = 5000;
  Player()->m_bVisitingEmperor = false;
  Click(p, PALACE_SPRITE_VISIT);
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(p.GetChildDialog());
  ASSERT_NE(pQuestion, nullptr);
  pQuestion->m_bYes = true;
  Close(p);
  // At a favour of 50 the gift is 1000: 5000 - 1000 = 4000.
  EXPECT_EQ(Player()->m_nTreasury, 4000);
  ASSERT_NE(p.GetChildDialog(), nullptr);
  // The visit may go either way, so the favour tells which outcome came, 50 + 3 = 53 being the
  // good one. The notice and the visited flag must then agree with it.
  const bool bGood = Player()->m_nEmperorFavour == 53;
  EXPECT_TRUE(Shows(*p.GetChildDialog(), bGood ? 5726 : 5725));
  EXPECT_EQ(Player()->m_bVisitingEmperor, bGood);
}

// The gift is 1000 from the capital castle's gold. A treasury of 50000 does not help while the
// castle has 999, and it is untouched after the castle has paid.
TEST_F(PalaceCourtTest, IrdaPaysTheFixedGiftFromItsCapital) {
  Player()->m_nTreasury = 50000;
  Player()->m_bVisitingEmperor = false;
  CDDDlgPalace& p = Court(EGameVariant::Irda);
  ASSERT_NE(p.m_pCapitalCastle, nullptr);
  p.m_pCapitalCastle->m_resource.m_nGold = 999;
  p.AskImperialVisit();
  ASSERT_NE(p.GetChildDialog(), nullptr);
  EXPECT_TRUE(Shows(*p.GetChildDialog(), 5722));
  Close(p);
  p.m_pCapitalCastle->m_resource.m_nGold = 1500;
  p.AskImperialVisit();
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(p.GetChildDialog());
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_EQ(pQuestion->m_nID, 8295);
  pQuestion->m_bYes = true;
  Close(p);
  // 1500 - 1000 = 500, whether or not the visit went well.
  EXPECT_EQ(p.m_pCapitalCastle->m_resource.m_nGold, 500);
  EXPECT_EQ(Player()->m_nTreasury, 50000);
}

}  // namespace
