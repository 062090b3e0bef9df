// Every common dialog opens from the whole written sample set of the build without a picture
// that fails to load and without a text it asks for by tag missing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/CampaignLending.h"
#include "DialogTestSupport.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPersonInfo.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DDDlgFileSelection.h"
#include "dialogs/DDDlgLoading.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DDDlgSaveTaticForm.h"
#include "dialogs/DDDlgUserInput.h"
#include "dialogs/DDDlgWithContinuedText.h"
#include "foundation/containers/IntList.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace {

using SampleSetTest = WholeSampleSetTest;

}  // namespace

// Builds a small campaign with two nations and one person, then constructs one dialog after
// another from a table of factories and reads the log after each. Only construction is tested: no
// frame runs and no mouse message is sent. A new dialog is covered by adding a row with its name
// and a factory.
TEST_F(SampleSetTest, EveryDialogOpensFromTheSampleSet) {
  g_nLogThreshold = 25;  // everything the dialogs and the engine say
  // Throws away what the set-up has logged, so the first dialog is not blamed for it.
  NewLog();

  CCampaignData campaign(1);
  CLentToCampaign lent(campaign);
  CNation nation(1), other(2);
  for (CNation* n : {&nation, &other}) {
    n->m_pCampaignData = &campaign;
    n->m_nFlagID = n->m_nID;
    n->m_strName = "Northmark";
    // The list is given the address of a local object, as is the person list below, so these
    // objects have to stay in place while the dialogs use the campaign.
    campaign.m_nationList.Add(n);
  }
  CPerson person;
  person.m_nID = 3;
  // Matches the number of the first nation, so dialogs that look up the person's nation in the
  // campaign can find Northmark.
  person.m_nNationID = 1;
  person.m_pCampaignData = &campaign;
  std::snprintf(person.m_szFullName, sizeof person.m_szFullName, "Lieutenant");
  std::snprintf(person.m_szCommonName, sizeof person.m_szCommonName, "Lieutenant");
  person.m_strShortName = "Lieutenant";
  person.m_dwJobFlag = PERSON_JOB_RULER;
  person.m_reward.m_nRewardLevel = 2;
  campaign.m_personList.AddTail(&person);
  CCastleList castles;
  CIntList options;
  // The list holds what FindByTag returns, not the tags themselves. The four dialogs that offer
  // choices share these two entries.
  options.AddTail(s_pManager->FindByTag("LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_KILL"));
  options.AddTail(s_pManager->FindByTag("LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_OPTION_HIRE"));
  CNationList nations;
  nations.Add(&other);
  // A writable array, because the text entry dialog edits a name; its size of 26 is passed on with
  // it and the two have to stay equal.
  char name[26] = "Autumn";

  // Kept as strings of the test's own scope, because the factories pass c_str() pointers that have
  // to stay valid while the dialogs use them.
  const std::string question = FILE_GetFileName(3457), deflt = FILE_GetFileName(3724),
                    ok = FILE_GetFileName(215), cancel = FILE_GetFileName(216),
                    bar = FILE_AddVariantFolder("images\\cmn\\dlgUserInput_EntryBar.bmp"),
                    stamp = FILE_AddVariantFolder("images\\cmn\\cmn_icon_stamp.bmp"),
                    replays = FILE_GetReplayFolder();
  // One text serves for most dialogs; what it says does not matter here, only that the tag exists
  // in the sample set.
  const char* kTag = "LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT";
  // Each row holds a function rather than a finished dialog, so a dialog is created only when its
  // turn comes and its messages can be told from the others'. The functions capture by reference
  // and must run while the objects above exist.
  std::vector<std::pair<const char*, std::function<CDDDialog*()>>> dialogs = {
      {"question",
       [&] {
         // This dialog is given the text as the result of FindByTag, while the next two take the
         // tag and look it up themselves.
         return new CDDDlgConfirm({213, 171}, question.c_str(), ok.c_str(), cancel.c_str(),
                                  {65, 27}, {333, 298}, {433, 298}, s_pManager->FindByTag(kTag), -1,
                                  -1, -1, -1, 0x603, true);
       }},
      {"question with person info",
       [&] {
         return new CDDDlgConfirmWithPersonInfo(&person, castles, {213, 171}, question.c_str(),
                                                ok.c_str(), cancel.c_str(), {65, 27}, {333, 298},
                                                {433, 298}, kTag, false, 0x603, true, false);
       }},
      {"question with portrait",
       [&] {
         return new CDDDlgConfirmWithPortrait(&person, {213, 171}, {36, 65}, question.c_str(),
                                              {150, 60}, {333, 298}, {433, 298}, kTag, 0, 10,
                                              0x1800, true, true, true);
       }},
      {"picture pop-up",
       [&] {
         return new CDDDlgClickableImage(3724, {213, 171}, true);
       }},
      {"text entry",
       [&] {
         return new CDDDlgUserInput({213, 171}, {333, 298}, {433, 298}, {65, 27}, {50, 80}, name,
                                    26, "LOCALTEXT_Brask_OPTIONS_SAVE_SLOT_NAME_PROMPT",
                                    question.c_str(), bar.c_str());
       }},
      {"continued text",
       [&] {
         return new CDDDlgWithContinuedText({213, 171}, deflt.c_str(), kTag,
                                            CRect2i(280, 200, 700, 400), stamp.c_str(), {500, 330},
                                            1, 1, "", CPoint2i(), 1, 1);
       }},
      {"message with options",
       [&] {
         return new CDDDlgMessageWithOptions({213, 171}, kTag, options, deflt.c_str(), {-1, -1}, 10,
                                             nullptr, 5, {-1, -1}, {-1, -1}, true, true, 195,
                                             {-1, -1}, 0x2, 0x1800);
       }},
      {"joint attack",
       [&] {
         // The same class as in the row before, but with a list of nations, a layout value and the
         // two nations concerned. The treaty row uses the other layout and passes null for both
         // nations and -1 in place of 24.
         return new CDDDlgMessageWithOptions(nations, {100, 100}, kTag, options, deflt.c_str(),
                                             {-1, -1}, 10, nullptr, 8, {-1, -1}, {-1, -1}, true,
                                             true, 120, {-1, -1}, MSGOPT_LAYOUT_JOINT_ATTACK,
                                             &nation, &other, 24, 0x2, 0x1800);
       }},
      {"treaty target",
       [&] {
         return new CDDDlgMessageWithOptions(nations, {100, 100}, kTag, options, deflt.c_str(),
                                             {-1, -1}, 10, nullptr, 8, {-1, -1}, {-1, -1}, true,
                                             true, 120, {-1, -1}, MSGOPT_LAYOUT_DECLARE_WAR_TARGET,
                                             nullptr, nullptr, -1, 0x2, 0x1800);
       }},
      {"captured-city choice",
       [&] {
         return new CDDDlgCapturedCityPersonnelChoice(
             "LOCALTEXT_STD_AFBT_CAPTURED_PERSONNEL_QUESTION", &person, options, true, {-1, -1},
             {-1, -1}, false, 0x2);
       }},
      {"loading screen",
       [&] {
         return new CDDDlgLoading(1, u"Loading", {779, 650});
       }},
      {"file picker",
       [&] {
         return new CDDDlgFileSelection(
             {200, 150}, s_pManager->GetTextBlockByTag("LOCALTEXT_Irda_BTTLREPLAY_SEL_MSG"),
             replays.c_str(), "rpd", false);
       }},
      {"formation-save prompt",
       [&] {
         return new CDDDlgSaveTaticForm({213, 171});
       }},
  };
  for (auto& [what, make] : dialogs) {
    // Owned from here on, so the dialog is destroyed at the end of its round. What it logs while
    // being destroyed therefore appears in the log of the next round.
    std::unique_ptr<CDDDialog> d(make());
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << what << "\n" << log;
    EXPECT_FALSE(HasMissingText(log)) << what << "\n" << log;
    // Guards against a dialog that logs no error only because it created nothing: at least one
    // sprite or text block has to be there.
    EXPECT_GT(d->m_mapSprites.m_mapSprites.size() + d->m_mapTextBlocks.m_mapBlocks.size(), 0u)
        << what;
    // The picture may be held as the dialog's background or shown by sprite 507, depending on the
    // dialog; either is enough.
    EXPECT_NE(d->m_pBackground != nullptr || d->GetSprite(507) != nullptr, false)
        << what << " shows its picture";
  }
}
