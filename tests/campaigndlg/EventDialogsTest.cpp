// The rebellion notice and the larger-inventory offer on the sample set: their contents, the
// spoken line, and the answers by key and by mouse.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DlgConfirmRaiseMaxInventory.h"
#include "campaigndlg/DlgRebellion.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "platform/FileSystem.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/SoundX.h"
#include "support/SmallCampaign.h"

namespace {

// Gives each test a fresh campaign with one nation, one castle and a governor, the person the
// dialogs are about. The tests need no window or message loop: they pass mouse and key messages
// straight to a dialog's handler and read its public fields afterwards.
class EventDialogsTest : public CampaignDlgTest {
 protected:
  void SetUp() override {
    CampaignDlgTest::SetUp();
    m_world = std::make_unique<SmallCampaign>();
    CNation* pNation = m_world->AddNation(1);
    CCastle* pCastle = m_world->AddCastle(10, pNation);
    m_pGovernor = m_world->AddPerson(100, pCastle, PERSON_JOB_GOVERNOR);
  }
  // The campaign goes before the base fixture is torn down; m_pGovernor was handed out by it and
  // must not be used after this.
  void TearDown() override {
    m_world.reset();
    CampaignDlgTest::TearDown();
  }
  // Takes a point relative to the dialog's upper left corner and adds that corner, since the
  // messages carry it in the dialog's outer coordinates, x in the low word and y in the high word.
  static LPARAM At(const CDDDialog& d, const CPoint2i& pt) {
    return plat::MAKELPARAM(static_cast<WORD>(d.m_rect.m_nLeft + pt.m_nX),
                            static_cast<WORD>(d.m_rect.m_nTop + pt.m_nY));
  }
  static void Send(CDDDialog& d, UINT msg, LPARAM lParam, WPARAM wParam = 0) {
    bool bPass = false;
    d.HandleMessage(nullptr, msg, wParam, lParam, &bPass);
  }
  // The tests rely on these numbers: 1200 is the price, 300 the increase, (333, 298) the corner of
  // the yes button and (433, 298) that of the no button. Only the message position and the kind
  // vary.
  std::unique_ptr<CDlgConfirmRaiseMaxInventory> Offer(CPoint2i ptMessage, int32_t nKind) {
    return std::make_unique<CDlgConfirmRaiseMaxInventory>(
        m_pGovernor, 1200, 300, CPoint2i(213, 171), CPoint2i(50, 50),
        FILE_GetFileName(10026).c_str(), FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp").c_str(),
        ptMessage, CPoint2i(333, 298), CPoint2i(433, 298), CPoint2i(130, 50), nKind,
        "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_ARCHERS", nullptr, false);
  }

  std::unique_ptr<SmallCampaign> m_world;
  CPerson* m_pGovernor = nullptr;
};

// Covers the choice of the wave by message key, the texts for a nation made by the rebellion, and
// the one-time start of the spoken line.
TEST_F(EventDialogsTest, TheRebellionNoticeSpeaksTheLineOfItsMessageOnce) {
  // Several names begin with another one: MSG_JOIN is the start of MSG_JOIN_US, and plain MSG the
  // start of all but the last. A lookup by partial match has to try the longer names first or
  // these rows fail. The last row checks that an unknown name falls back to the plain line.
  const struct {
    const char* pszName;
    const char* pszWave;
  } lines[] = {
      {"WRLD_REBELLIONDLG_MSG_JOIN_US", "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_join_us.wav"},
      {"WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY", "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_defect_to_enemy.wav"},
      {"WRLD_REBELLIONDLG_MSG_JOIN", "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_join.wav"},
      {"WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION", "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_defect_to_new_nation.wav"},
      {"WRLD_REBELLIONDLG_MSG", "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg.wav"},
      {"SOMETHING_ELSE", "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg.wav"},
  };
  for (const auto& l : lines)
    EXPECT_STREQ(CDlgRebellion::GetSpokenLineFile(GAME_GetLocalTextKey(l.pszName, false)), l.pszWave)
        << l.pszName;

  SRebellionNation former{3, 1, "Brennmark"};
  // The id -1 marks rebels that are no existing nation, so the name given here must not appear;
  // the governor's name is expected in block 1007 instead.
  SRebellionNation rebels{-1, 4, "No Such Nation"};
  CDlgRebellion notice(m_pGovernor, former, "Northwatch", rebels, false,
                       FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp").c_str(),
                       GAME_GetLocalTextKey("WRLD_REBELLIONDLG_MSG", false));
  EXPECT_EQ(notice.m_nType, DIALOG_TYPE_REBELLION);
  EXPECT_GT(notice.m_rect.m_nRight - notice.m_rect.m_nLeft, 500);  // the background was read
  // A nation without a banner shows banner 62; the new nation named after its founder.
  const CDDImageSet* pFlag = notice.GetImageSet(15);
  ASSERT_NE(pFlag, nullptr);
  EXPECT_NE(notice.GetSprite(17), nullptr);  // the box
  ASSERT_NE(notice.GetTextBlock(1007), nullptr);
  EXPECT_EQ(std::u16string(notice.GetTextBlock(1007)->GetText()),
            std::u16string(m_pGovernor->GetDisplayName()));
  EXPECT_EQ(std::u16string(notice.GetTextBlock(1006)->GetText()),
            std::u16string(g_pLocalTextManager->GetTextBlockByTag(
                               "LOCALTEXT_STD_WRLD_REBELLIONDLG_NEW_CLAN_LABEL")->GetText()));

  // Building the dialog plays nothing. The line starts with the first SpecificAction, which also
  // sets the flag.
  EXPECT_FALSE(notice.m_bSpokenLinePlayed);
  notice.SpecificAction();
  EXPECT_TRUE(notice.m_bSpokenLinePlayed);
  EXPECT_NE(m_pSound->FindSound(REBELLION_SPOKEN_LINE_SOUND), nullptr);
  // Later frames do not load nor start it again.
  m_pSound->StopSound(REBELLION_SPOKEN_LINE_SOUND, true);
  // The sound was just stopped and must be gone from the lookup, so finding it after this call
  // would mean the line had been loaded a second time.
  notice.SpecificAction();
  EXPECT_EQ(m_pSound->FindSound(REBELLION_SPOKEN_LINE_SOUND), nullptr);
}

// Also passes no person at all, which the notice has to accept.
TEST_F(EventDialogsTest, ARebellionNoticeWithoutItsWaveStaysSilentAndWorks) {
  SRebellionNation a{1, 1, "Brennmark"}, b{2, 2, "Hadria"};
  // A key of no message name speaks the plain line; with the sound folder's line missing the
  // notice is silent and still answers a click.
  CDlgRebellion notice(nullptr, a, "Northwatch", b, true,
                       FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp").c_str(),
                       "LOCALTEXT_Brask_WRLD_REBELLIONDLG_MSG_UNKNOWN");
  const std::string strWave =
      plat::ResolvePath(FILE_AddVariantFolder(CDlgRebellion::GetSpokenLineFile(notice.m_strMessageKey)).c_str());
  const std::string strAway = strWave + ".away";
  // The wave is moved aside on disk so that loading fails. Until it is moved back only EXPECT
  // checks are used, because a failing ASSERT would leave the test early and the file missing for
  // later tests.
  ASSERT_EQ(std::rename(strWave.c_str(), strAway.c_str()), 0);
  notice.SpecificAction();
  // The flag records the attempt, not its success.
  EXPECT_TRUE(notice.m_bSpokenLinePlayed);
  EXPECT_EQ(m_pSound->FindSound(REBELLION_SPOKEN_LINE_SOUND), nullptr);
  ASSERT_EQ(std::rename(strAway.c_str(), strWave.c_str()), 0);
  Send(notice, plat::WM_LBUTTONDOWN, At(notice, CPoint2i(100, 100)));
  Send(notice, plat::WM_LBUTTONUP, At(notice, CPoint2i(100, 100)));
  EXPECT_TRUE(notice.m_bCloseRequested);
}

TEST_F(EventDialogsTest, TheLargerInventoryOfferShowsPriceAndIncreaseAndAnswersByButtonOrKey) {
  auto pOffer = Offer(CPoint2i(-1, -1), 3);
  EXPECT_EQ(pOffer->m_nType, DIALOG_TYPE_RAISE_MAX_INVENTORY);
  // A message position of (-1, -1) puts the message at (5, 20).
  const CTextBlock* pMessage = pOffer->GetTextBlock(RAISE_TXT_MESSAGE);
  ASSERT_NE(pMessage, nullptr);
  EXPECT_EQ(pMessage->m_nX - pOffer->m_rect.m_nLeft, 5);
  EXPECT_EQ(pMessage->m_nY - pOffer->m_rect.m_nTop, 20);
  EXPECT_EQ(std::u16string(pOffer->GetTextBlock(RAISE_TXT_COST)->GetText()), u"1200");
  EXPECT_EQ(std::u16string(pOffer->GetTextBlock(RAISE_TXT_AMOUNT)->GetText()), u"300");
  // The figures stand right after their labels.
  EXPECT_GT(pOffer->GetTextBlock(RAISE_TXT_COST)->m_nX, pOffer->GetTextBlock(RAISE_TXT_COST_LABEL)->m_nX);
  EXPECT_NE(pOffer->GetSprite(RAISE_SPRITE_KIND_ICON), nullptr);
  EXPECT_NE(pOffer->GetSprite(RAISE_SPRITE_PORTRAIT), nullptr);
  // A kind outside the six has no icon.
  EXPECT_EQ(Offer(CPoint2i(166, 60), 6)->GetSprite(RAISE_SPRITE_KIND_ICON), nullptr);
  EXPECT_EQ(CDlgConfirmRaiseMaxInventory::GetKindIconFile(-1), nullptr);

  // The no button pressed and released elsewhere: no answer.
  auto* pNo = static_cast<CDDCmdBtn*>(pOffer->GetSprite(1));
  ASSERT_NE(pNo, nullptr);
  // Five pixels inside the button's corner at (433, 298).
  const CPoint2i ptNo(433 + 5, 298 + 5);
  Send(*pOffer, plat::WM_LBUTTONDOWN, At(*pOffer, ptNo));
  EXPECT_TRUE(pNo->IsPressed());
  Send(*pOffer, plat::WM_LBUTTONUP, At(*pOffer, CPoint2i(20, 300)));
  EXPECT_FALSE(pOffer->m_bCloseRequested);
  // Pressed and released on it: no.
  pOffer->m_bYes = true;
  // m_bYes was set to true beforehand, so the false below can only come from the no button.
  Send(*pOffer, plat::WM_LBUTTONDOWN, At(*pOffer, ptNo));
  Send(*pOffer, plat::WM_LBUTTONUP, At(*pOffer, ptNo));
  EXPECT_TRUE(pOffer->m_bCloseRequested);
  EXPECT_FALSE(pOffer->m_bYes);
  // The yes button, and the keys.
  auto pYes = Offer(CPoint2i(166, 60), 5);
  Send(*pYes, plat::WM_LBUTTONDOWN, At(*pYes, CPoint2i(333 + 5, 298 + 5)));
  Send(*pYes, plat::WM_LBUTTONUP, At(*pYes, CPoint2i(333 + 5, 298 + 5)));
  EXPECT_TRUE(pYes->m_bCloseRequested);
  EXPECT_TRUE(pYes->m_bYes);
  // The first entry spells out its type so that the others can be bare pairs. Each key gets a new
  // offer, because an answer closes it, and m_bYes starts as the opposite of the expected answer.
  for (const auto& [ch, bYes] : {std::pair<char, bool>{'y', true}, {'N', false}, {'Y', true}}) {
    auto pKey = Offer(CPoint2i(166, 60), 0);
    pKey->m_bYes = !bYes;
    // A character message carries its character in wParam, so the position is left 0.
    Send(*pKey, plat::WM_CHAR, 0, static_cast<WPARAM>(ch));
    EXPECT_TRUE(pKey->m_bCloseRequested) << ch;
    EXPECT_EQ(pKey->m_bYes, bYes) << ch;
  }
}

}  // namespace
