/*
 * Checks the option dialog CDDDlgMessageWithOptions in its plain, nation-list and person forms,
 * and the captured-city dialog that asks about a general. The tests build a dialog, read back its
 * sprites and text blocks by numeric id, and in several cases send mouse clicks and read the
 * result fields. Sprite 0 is OK, sprite 1 is Cancel and option n, counted from 1, is sprite n + 1,
 * so the number given to Centre or Pos is one more than the option it means. Nation tests must
 * call MakeNations before Nations, because the dialogs look up leaders, members and rulers in the
 * campaign it fills.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/CampaignLending.h"
#include "DialogTestSupport.h"
#include "campaign/CampaignData.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

// The sample texts resolve this tag to "Save this formation?", which the layout tests expect in
// text block 0.
constexpr const char* kQuestion = "LOCALTEXT_Irda_TCTC_SAVE_TACTIC_FORM_QUESTION";
// Blocks the sample file fills with "#<index>".
const int32_t kOptionTexts[] = {5332, 5333, 5334, 5335, 5434, 5781, 5782, 5783};

// The ids repeat after eight, so captions are not unique in long lists: entry 30 has index 29, and
// 29 % 8 = 5 gives 5781, the same as entry 6. Tests with many options therefore tell them apart by
// sprite id.
CIntList Texts(int n) {
  CIntList list;
  for (int i = 0; i < n; ++i) list.AddTail(kOptionTexts[i % 8]);
  return list;
}

// The fixture owns the campaign, nations and persons that the dialogs and campaign lists refer to
// by raw pointer. Dialogs are locals of a test body, so they are destroyed before these objects.
class MessageWithOptionsTest : public DialogTest {
 protected:
  // The dialog stands at (100, 50), has 5 options per column and moves 195 to the right for each
  // new column. Expected positions in the tests contain that origin, for example x 120 = 100 + 20
  // for the first option.
  std::unique_ptr<CDDDlgMessageWithOptions> Standard(int nOptions,
                                                     const CIntList* pDisabled = nullptr,
                                                     int32_t nLabelStyle = 0x1800,
                                                     const char* pszKey = kQuestion) {
    const std::string bkgnd = FILE_GetFileName(3724);
    return std::make_unique<CDDDlgMessageWithOptions>(
        CPoint2i(100, 50), pszKey, Texts(nOptions), bkgnd.c_str(), CPoint2i(-1, -1), 10, pDisabled,
        5, CPoint2i(-1, -1), CPoint2i(-1, -1), true, true, 195, CPoint2i(-1, -1), 0x2, nLabelStyle);
  }
  // Nations 0..n-1 of one campaign, flag = id % 10, each with a ruler named by the sample's one
  // person name; names that the sample's texts do not know.
  void MakeNations(int n) {
    // The lending goes first because the next line destroys the old campaign it was made from.
    m_lent.reset();
    m_campaign = std::make_unique<CCampaignData>(1);
    m_lent = std::make_unique<CLentToCampaign>(*m_campaign);
    // Tests rely on m_nations[i] having id i. The vectors are not cleared here, so this holds only
    // for one call per test.
    for (int i = 0; i < n; ++i) {
      auto nation = std::make_unique<CNation>(i);
      nation->m_nFlagID = i % sampledata::kSampleFlagCount;
      nation->m_strName = "Nowhere";
      nation->m_pCampaignData = m_campaign.get();
      // The campaign list gets a raw pointer. Moving the unique_ptr into m_nations below does not
      // move the nation itself, so the pointer stays valid even when the vector grows.
      m_campaign->m_nationList.Add(nation.get());
      auto ruler = std::make_unique<CPerson>();
      // A ruler is tied to its nation only by the nation id and the job flag set below; the nation
      // holds no link to it here. Person ids start at 100 to stay apart from the small nation ids.
      ruler->m_nID = 100 + i;
      ruler->m_nNationID = i;
      ruler->m_dwJobFlag = PERSON_JOB_RULER;
      std::snprintf(ruler->m_szFullName, sizeof ruler->m_szFullName, "Lieutenant");
      m_campaign->m_personList.AddTail(ruler.get());
      m_nations.push_back(std::move(nation));
      m_persons.push_back(std::move(ruler));
    }
  }
  // One text is made per list entry, so options and nations line up by position. pFirst is the
  // acting nation and pSecond the requested one; they matter for the joint attack panel and may
  // stay null.
  std::unique_ptr<CDDDlgMessageWithOptions> Nations(const CNationList& list, int32_t nMode,
                                                    int nPerColumn, int nPerPage, int nStep,
                                                    CNation* pFirst = nullptr,
                                                    CNation* pSecond = nullptr) {
    const std::string bkgnd = FILE_GetFileName(3724);
    return std::make_unique<CDDDlgMessageWithOptions>(
        list, CPoint2i(0, 0), kQuestion, Texts(list.GetCount()), bkgnd.c_str(), CPoint2i(-1, -1),
        10, nullptr, nPerColumn, CPoint2i(-1, -1), CPoint2i(-1, -1), true, true, nStep,
        CPoint2i(-1, -1), nMode, pFirst, pSecond, nPerPage, 0, 0x1800);
  }
  static CPoint2i Pos(const CDDDialog& d, int32_t id) {
    return {d.GetSpriteState(id).nX, d.GetSpriteState(id).nY};
  }
  // Column 1 is the pressed picture. It is also shown while the mouse button is held on an option,
  // so this can be true for an option that is not m_nSelectedOption.
  static bool Selected(const CDDDialog& d, int nOption) {
    return d.GetSpriteState(nOption + 1).nColumn == 1;
  }

  // Members are destroyed in reverse order, so the campaign must be declared before the lending
  // that was made from it.
  std::unique_ptr<CCampaignData> m_campaign;
  std::unique_ptr<CLentToCampaign> m_lent;
  std::vector<std::unique_ptr<CNation>> m_nations;
  std::vector<std::unique_ptr<CPerson>> m_persons;
};

}  // namespace

TEST_F(MessageWithOptionsTest, StandardLayoutInColumns) {
  auto d = Standard(6);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 13);
  EXPECT_EQ(d->m_nOptionCount, 6);
  EXPECT_TRUE(d->m_listOptionTextIDs.IsEmpty());
  // Options 1..5 in one column at the default origin (20, 275), 30 high with a gap of 10.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Pos(*d, n + 1), CPoint2i(120, 325 + (n - 1) * 40)) << n;
  // Column is (n - 1) / 5 and row is (n - 1) % 5: option 6 has index 5, which gives column 1, row
  // 0, and so x 120 + 195 = 315 at the first row's y.
  EXPECT_EQ(Pos(*d, 7), CPoint2i(120 + 195, 325)) << "the sixth starts a new column";
  EXPECT_EQ(CaptionOf(*d, 2), u"#5332");
  EXPECT_EQ(CaptionOf(*d, 7), u"#5781");
  EXPECT_EQ(d->GetSprite(2)->m_pCaption->m_nX, 35);
  EXPECT_TRUE(Selected(*d, 1));
  EXPECT_EQ(d->m_nSelectedOption, 1);
  EXPECT_TRUE(d->GetSpriteState(610).bExists) << "the stamp of style bit 0x2";
  EXPECT_EQ(d->GetTextBlockState(0).strText, u"Save this formation?");
  EXPECT_EQ(d->GetTextBlockState(0).nX, 150);
  // OK lies at offset (275, 510) from the dialog's (100, 50). Cancel is 90 + 15 further right on
  // the same row, at x 480.
  EXPECT_EQ(Pos(*d, 0), CPoint2i(375, 560));
  EXPECT_EQ(Pos(*d, 1), CPoint2i(100 + 275 + 90 + 15, 560));
  EXPECT_EQ(CaptionOf(*d, 0), u"OK");
  EXPECT_EQ(CaptionOf(*d, 1), u"Cancel");

  // Label styles (Pemra, Brask, Ozul) and variants.
  EXPECT_EQ(CaptionOf(*Standard(2, nullptr, 0x600), 0), u"Yes");
  EXPECT_EQ(CaptionOf(*Standard(2, nullptr, 0x600), 1), u"No");
  EXPECT_EQ(CaptionOf(*Standard(2, nullptr, 0), 0), u"<none>");
  SetVariant(EGameVariant::Ulvo);
  // Under Ulvo the Cancel button carries its own tag even with style 0.
  EXPECT_EQ(std::u16string(Standard(2, nullptr, 0)->GetSprite(1)->m_pCaption->GetTag()),
            u"LOCALTEXT_Ulvo_BUTTON_LABEL_CANCEL");
  SetVariant(EGameVariant::Irda);
  auto irda = Standard(2);
  EXPECT_EQ(CaptionOf(*irda, 0), u"<none>");
  EXPECT_FALSE(static_cast<CDDCmdBtn*>(irda->GetSprite(0))->m_bRollover);
  EXPECT_EQ(Standard(2, nullptr, 0x1800, nullptr)->GetTextBlock(0), nullptr) << "no message key";
}

TEST_F(MessageWithOptionsTest, SelectionWithDisabledOptionsOkAndCancel) {
  CIntList disabled;
  // The list holds option numbers counted from 1, not sprite ids: the 1 here dims sprite 2 and
  // moves the initial selection to option 2.
  disabled.AddTail(1);
  auto d = Standard(5, &disabled);
  EXPECT_TRUE(d->GetSpriteState(2).bTranslucent);
  EXPECT_FLOAT_EQ(d->GetSpriteState(2).fAlpha, 0.5f);
  EXPECT_TRUE(Selected(*d, 2)) << "the first enabled option";
  Click(*d, Centre(*d, 2));
  EXPECT_EQ(d->m_nSelectedOption, 2) << "a disabled option cannot be chosen";
  EXPECT_FALSE(Selected(*d, 1));
  // Sprite 5 is option 4, the number expected in m_nSelectedOption and later in m_nResultOption.
  Click(*d, Centre(*d, 5));
  EXPECT_EQ(d->m_nSelectedOption, 4);
  EXPECT_TRUE(Selected(*d, 4));
  EXPECT_FALSE(Selected(*d, 2));
  // Press and release are sent apart to show that pressing changes only the picture. The selection
  // changes when the button is released over the option; (5, 5) lies outside the dialog, which
  // starts at (100, 50).
  Down(*d, Centre(*d, 4));
  EXPECT_TRUE(Selected(*d, 3)) << "shown pressed while held";
  Up(*d, CPoint2i(5, 5));
  EXPECT_EQ(d->m_nSelectedOption, 4) << "released outside: the selection stays";
  EXPECT_FALSE(Selected(*d, 3));
  EXPECT_FALSE(d->IsCloseRequested());
  Click(*d, Centre(*d, 0));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bConfirmed);
  EXPECT_EQ(d->m_nResultOption, 4);
  EXPECT_EQ(d->m_nResultValue, -1) << "no option values";

  // Cancel discards the choice: the click on sprite 3 chose option 2, yet both results stay -1.
  auto c = Standard(3);
  Click(*c, Centre(*c, 3));
  Click(*c, Centre(*c, 1));
  EXPECT_TRUE(c->IsCloseRequested());
  EXPECT_FALSE(c->m_bConfirmed);
  EXPECT_EQ(c->m_nResultOption, -1);
  EXPECT_EQ(c->m_nResultValue, -1);

  // With every option disabled there is none to preselect, so no option is drawn pressed.
  CIntList all;
  for (int n = 1; n <= 3; ++n) all.AddTail(n);
  auto none = Standard(3, &all);
  for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Selected(*none, n)) << n;
}

TEST_F(MessageWithOptionsTest, NationOptionsCarryFlagsAndValues) {
  MakeNations(4);
  CNationList list;
  // A flag's sprite id is 103 plus the nation's id, not its place in the list. Nation 2 comes
  // first, so its flag is sprite 105 and stands beside sprite 2.
  list.Add(m_nations[2].get());
  list.Add(nullptr);
  list.Add(m_nations[3].get());
  auto d = Nations(list, MSGOPT_LAYOUT_STANDARD, 5, -1, 195);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(Pos(*d, 2 + 103), Pos(*d, 2) + CPoint2i(30 + 5, 0)) << "the flag beside the option";
  EXPECT_EQ(d->GetSpriteState(105).nZ, 10);
  // The caption starts further right to leave room for the flag. Option 2 comes from the null
  // entry, has no flag and keeps the plain 35.
  EXPECT_EQ(d->GetSprite(2)->m_pCaption->m_nX, 76) << "caption beside the flag";
  EXPECT_EQ(d->GetSprite(3)->m_pCaption->m_nX, 35);
  // The null entry adds no value, so the list is {2, 3}. Values are read by option number: option
  // 2 takes index 1, which is 3.
  EXPECT_EQ(d->m_listOptionValues.GetCount(), 2);
  // The value of the second option is the second value.
  Click(*d, Centre(*d, 3));
  Click(*d, Centre(*d, 0));
  EXPECT_EQ(d->m_nResultOption, 2);
  EXPECT_EQ(d->m_nResultValue, 3);

  // Treaty-target layouts: the frame, its title and the options above it.
  for (auto [mode, title] :
       {std::pair{MSGOPT_LAYOUT_DECLARE_WAR_TARGET, u"Choose the nation to attack"},
        std::pair{MSGOPT_LAYOUT_ALLIANCE_TARGET, u"Choose the nation to ally with"},
        std::pair{7, u""}}) {
    auto t = Nations(list, mode, 5, -1, 195);
    EXPECT_TRUE(t->GetSpriteState(611).bExists) << mode;
    EXPECT_EQ(t->GetTextBlockState(1).strText, title) << mode;
    EXPECT_EQ(t->GetSpriteState(2).nZ, 2) << mode;
    EXPECT_EQ(t->GetTextBlockState(0).strText, u"Save this formation?");
  }
}

TEST_F(MessageWithOptionsTest, JointAttackOptionsArePagedInColumns) {
  MakeNations(30);
  CNationList list;
  for (auto& n : m_nations) list.Add(n.get());
  auto d =
      Nations(list, MSGOPT_LAYOUT_JOINT_ATTACK, 8, 24, 120, m_nations[0].get(), m_nations[1].get());
  // A page of 24 is three columns of 8, so 30 options need two pages. Option n has index (n - 1) %
  // 24 on its page: option 17 gives 16, column 2, row 0, x 275 + 240; option 25 gives 0 and lands
  // on the origin again.
  EXPECT_EQ(d->m_nPageCount, 2);
  EXPECT_EQ(d->m_nCurrentPage, 1);
  const CPoint2i origin(275, 65);
  EXPECT_EQ(Pos(*d, 2), origin);
  EXPECT_EQ(Pos(*d, 10), origin + CPoint2i(120, 0)) << "option 9 starts the second column";
  EXPECT_EQ(Pos(*d, 18), origin + CPoint2i(240, 0));
  EXPECT_EQ(Pos(*d, 26), origin) << "option 25 starts page 2 at the origin";
  for (int n = 1; n <= 30; ++n) {
    EXPECT_EQ(d->GetSpriteState(n + 1).bVisible, n <= 24) << n;
    // The list is filled in id order, so option n shows nation n - 1 and its flag is sprite 103 +
    // n - 1. Flags must be hidden along with their options, or page 2's flags would show over page
    // 1.
    EXPECT_EQ(d->GetSpriteState(n - 1 + 103).bVisible, n <= 24) << "flag " << n;
  }
  EXPECT_EQ(d->GetSprite(2)->m_pCaption->m_nX, 50);
  EXPECT_TRUE(d->GetSpriteState(611).bExists);
  EXPECT_TRUE(d->GetSpriteState(612).bExists);
  EXPECT_EQ(d->GetTextBlockState(0).nX, 300);

  // No paging: nothing hidden, and every column starts again at the origin's x. A page size of
  // 0 means the same.
  for (int perPage : {-1, 0}) {
    auto e = Nations(list, MSGOPT_LAYOUT_JOINT_ATTACK, 8, perPage, 120, m_nations[0].get(),
                     m_nations[1].get());
    EXPECT_EQ(e->m_nOptionsPerPage, -1);
    EXPECT_EQ(Pos(*e, 10), origin + CPoint2i(0, 0)) << perPage;
    for (int n = 1; n <= 30; ++n) EXPECT_TRUE(e->GetSpriteState(n + 1).bVisible) << n;
  }
}

TEST_F(MessageWithOptionsTest, JointAttackInformationPanel) {
  MakeNations(6);
  CNation* acting = m_nations[0].get();
  CNation* leader = m_nations[1].get();
  CNation* requested = m_nations[2].get();
  // The acting nation only names its leader. The turns left and the member list are read from the
  // leader's own record, which is why they are set on nation 1.
  acting->m_JointAttackInfo.m_nLeaderNationID = 1;
  leader->m_JointAttackInfo.m_nRemainingDuration = 7;
  for (int32_t id : {3, 99, 4, 5}) leader->m_JointAttackInfo.m_listMemberNationIDs.AddTail(id);
  leader->m_strName = "Northmark";  // a name the texts know
  CNationList list;
  list.Add(m_nations[4].get());  // member 4 is also an option: its flag set exists already
  auto d = Nations(list, MSGOPT_LAYOUT_JOINT_ATTACK, 8, 24, 120, acting, requested);
  EXPECT_EQ(d->GetTextBlockState(205).strText, u"Leading nation");
  EXPECT_EQ(d->GetTextBlockState(214).strText, u"Turns left:");
  EXPECT_EQ(Pos(*d, 604), CPoint2i(47, 82));
  EXPECT_EQ(d->GetTextBlockState(217).strText, u"Northmark") << "the leader's localised name";
  EXPECT_EQ(d->GetTextBlockState(218).strText, u"Lieutenant") << "its ruler";
  EXPECT_EQ(d->GetTextBlockState(224).strText, u"7");
  // Joining: 3 shown in row 0; 99 names no nation; 4 has its flag already: nothing in row 1;
  // 5 in row 2.
  EXPECT_EQ(Pos(*d, 219 + 386), CPoint2i(47, 135));
  // Row r uses text block 219 + r and flag sprite 605 + r. A skipped member still uses up its row,
  // so member 5 stays in row 2, with its flag 60 and its text 50 below row 0.
  EXPECT_EQ(d->GetTextBlockState(219).nY, 140);
  EXPECT_FALSE(d->GetSpriteState(220 + 386).bExists);
  EXPECT_FALSE(d->GetTextBlockState(220).bExists);
  EXPECT_EQ(Pos(*d, 221 + 386), CPoint2i(47, 135 + 2 * 30));
  EXPECT_EQ(d->GetTextBlockState(221).nY, 140 + 50);
  EXPECT_EQ(d->GetTextBlockState(221).strText, u"Lieutenant") << "a name without text: its ruler's";
  EXPECT_EQ(Pos(*d, 609), CPoint2i(47, 250));
  // The requested nation 2 is named "Nowhere", which has no text, so its ruler's name is shown as
  // for the members.
  EXPECT_EQ(d->GetTextBlockState(223).strText, u"Lieutenant");

  // Without a valid leader the acting nation leads for 12 turns with no one joining.
  acting->m_JointAttackInfo.m_nLeaderNationID = 42;
  // Id 42 matches no nation, so nation 1's record is no longer reached: its 7 turns and its
  // members do not appear.
  auto e = Nations(list, MSGOPT_LAYOUT_JOINT_ATTACK, 8, 24, 120, acting, requested);
  EXPECT_EQ(e->GetTextBlockState(224).strText, u"12");
  // The leader has separate blocks for name (217) and ruler (218), so the name block stays empty
  // instead of falling back to the ruler.
  EXPECT_EQ(e->GetTextBlockState(217).strText, u"") << "its name has no text";
  EXPECT_FALSE(e->GetTextBlockState(219).bExists);
  EXPECT_TRUE(e->GetSpriteState(604).bExists);

  // Without the two nations only the labels.
  auto f = Nations(list, MSGOPT_LAYOUT_JOINT_ATTACK, 8, 24, 120);
  EXPECT_TRUE(f->GetTextBlockState(211).bExists);
  EXPECT_FALSE(f->GetTextBlockState(217).bExists);
  EXPECT_FALSE(f->GetSpriteState(609).bExists);
}

TEST_F(MessageWithOptionsTest, CapturedCityPersonnelChoice) {
  CIntList options;
  for (const char* tag : {"LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_KILL",
                          "LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_HIRE",
                          "LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_RELEASE"})
    options.AddTail(s_pManager->FindByTag(tag));
  CPerson person;
  std::snprintf(person.m_szFullName, sizeof person.m_szFullName, "Lieutenant");
  std::snprintf(person.m_szCommonName, sizeof person.m_szCommonName, "Lieutenant");
  person.m_strShortName = "Lieutenant";
  for (bool large : {false, true}) {
    CDDDlgCapturedCityPersonnelChoice d("LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_QUESTION", &person,
                                        options, true, CPoint2i(-1, -1), CPoint2i(-1, -1), large,
                                        0x2);
    EXPECT_FALSE(HasLoadError(NewLog())) << large;
    EXPECT_EQ(d.m_nType, 53);
    EXPECT_EQ(d.m_pPerson, &person);
    const CTextBlockState q = d.GetTextBlockState(228);
    EXPECT_EQ(q.strText, u"What shall become of this general?");
    // Both sizes measure from (213, 171): the question is at (278, 201) in the large form and at
    // (377, 211) in the small one.
    EXPECT_EQ(CPoint2i(q.nX, q.nY),
              large ? CPoint2i(213 + 65, 171 + 30) : CPoint2i(213 + 164, 171 + 40));
    EXPECT_TRUE(d.GetSpriteState(616).bExists) << "portrait";
    EXPECT_EQ(d.GetSpriteState(616).nX, large ? 213 + 36 : 213 + 57);
    EXPECT_TRUE(d.GetSpriteState(518).bExists);
    EXPECT_TRUE(d.GetSpriteState(520).bExists);
    // Id 1 stays unused without a Cancel button; the options still begin at sprite 2, so "Hire",
    // the second option, is sprite 3.
    EXPECT_EQ(d.GetSprite(1), nullptr) << "no cancel";
    EXPECT_EQ(d.GetTextBlockState(0).strText, u"") << "the empty message";
    EXPECT_EQ(Pos(d, 4).m_nX, Pos(d, 2).m_nX) << "three options in one column";
    EXPECT_EQ(CaptionOf(d, 3), u"Hire");
    Click(d, Centre(d, 3));
    Click(d, Centre(d, 0));
    EXPECT_TRUE(d.IsCloseRequested());
    EXPECT_EQ(d.m_nResultOption, 2);
  }
  CDDDlgCapturedCityPersonnelChoice none("LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_QUESTION", nullptr,
                                         options, false, CPoint2i(-1, -1), CPoint2i(-1, -1), true,
                                         0);
  EXPECT_FALSE(none.GetSpriteState(616).bExists);
  EXPECT_FALSE(none.GetSpriteState(518).bExists);
  // OK is clicked without choosing first, so the result is the preselected option 1.
  Click(none, Centre(none, 0));
  EXPECT_EQ(none.m_nResultOption, 1);
}

TEST_F(MessageWithOptionsTest, PersonFormShowsPortraitAndCaptionedPicture) {
  CPerson person;
  std::snprintf(person.m_szFullName, sizeof person.m_szFullName, "Lieutenant");
  const std::string bkgnd = FILE_GetFileName(3724);
  const std::string picture =
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
  CDDDlgMessageWithOptions d(&person, kQuestion, picture.c_str(), CPoint2i(300, 40), CPoint2i(0, 0),
                             kQuestion, Texts(2), bkgnd.c_str(), CPoint2i(-1, -1), 10, nullptr, 5,
                             CPoint2i(-1, -1), CPoint2i(-1, -1), true, false, 195, CPoint2i(-1, -1),
                             CPoint2i(-1, -1), 0, 0);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(Pos(d, 613), CPoint2i(30, 40));
  EXPECT_EQ(std::u16string(d.GetSprite(613)->m_pCaption->GetText()), u"Lieutenant");
  EXPECT_EQ(d.GetSpriteState(508).nZ, 100);
  const CTextBlock* pCaption = d.GetTextBlock(226);
  // The test must stop here on null, because the lines below read through the pointer.
  ASSERT_NE(pCaption, nullptr);
  // The caption lies at offset (36, 10) from the point (300, 40) passed with the picture.
  EXPECT_EQ(CPoint2i(pCaption->m_nX, pCaption->m_nY), CPoint2i(336, 50));
  EXPECT_EQ(pCaption->m_nWidth, 140 - 45);
  EXPECT_EQ(pCaption->m_nHeight, 200);
}
