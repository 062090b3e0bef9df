// The second map's reactions to its closed picture pop-ups, to the engagement question and to the
// choice between fighting and yielding.
#include <memory>
#include <string>

#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "World2Fixture.h"

namespace {

class World2DialogsTest : public World2Test {
 protected:
  static void ClosePopup(CDDModeWrld2& m, int32_t nRequest) {
    CDDDlgClickableImage popup("", CPoint2i(0, 0), true);
    popup.m_nType = DIALOG_TYPE_CLICKABLE_IMAGE;
    popup.m_nID = nRequest;
    EXPECT_EQ(m.HandleDialogClosing(&popup), 0);
  }
  static void Choose(CDDModeWrld2& m, int nOption) {
    CDDDlgMessageWithOptions choice(CPoint2i(0, 0), "", CIntList(), "", CPoint2i(0, 0), 0, nullptr, 1, CPoint2i(0, 0),
                                    CPoint2i(0, 0), false, false, 0, CPoint2i(0, 0), 0, 0);
    choice.m_nType = DIALOG_TYPE_MESSAGE_WITH_OPTIONS;
    choice.m_nID = WRLD2_REQUEST_FIGHT_OR_YIELD;
    choice.m_nResultOption = nOption;
    EXPECT_EQ(m.HandleDialogClosing(&choice), 0);
  }
  // Stage 1 with castle 9 in clan 5's hands: the goal is not met on entry.
  std::unique_ptr<CCampaignData> OpenStage() {
    auto c = MakeSubCampaign(WRLD2_STAGE_1);
    HandCastle(*c, 9, 5);
    return c;
  }
};

TEST_F(World2DialogsTest, TheStageEndPopupEndsOnlyAStageWhoseGoalIsMet) {
  auto m = Start(OpenStage().release());
  ASSERT_FALSE(m->m_turn.m_bStageEnded);
  ClosePopup(*m, WRLD2_REQUEST_STAGE_END);
  EXPECT_FALSE(m->m_turn.m_bStageEnded);
  EXPECT_NE(m->m_pCampaignData->m_territoryList.FindById(2)->m_nNationID, 7);
  // Castle 9 taken: the stage ends, its territories go to the player, only reset remains.
  m->FindCastle(9)->ChangeOwner(m->FindNation(7), 0.0, false);
  ClosePopup(*m, WRLD2_REQUEST_STAGE_END);
  EXPECT_TRUE(m->m_turn.m_bStageEnded);
  EXPECT_EQ(m->m_pCampaignData->m_territoryList.FindById(2)->m_nNationID, 7);
  EXPECT_TRUE(m->m_pResetButton->IsVisible());
  EXPECT_FALSE(m->m_pAttackButton->IsVisible());
  EXPECT_FALSE(m->m_pRestButton->IsVisible());
}

TEST_F(World2DialogsTest, TheNextTurnAndTheSpecialNinjaPopups) {
  auto c = OpenStage();
  Build(*c, WRLD2_FACILITY_NINJA_HOUSE, 1);
  auto m = Start(c.release());
  for (int32_t nRequest : {WRLD2_REQUEST_SPECIAL_NINJA_A, WRLD2_REQUEST_SPECIAL_NINJA_B}) {
    const int nLevel = m->GetPlayerCapital()->GetFacilityValue(WRLD2_FACILITY_NINJA_HOUSE);
    ClosePopup(*m, nRequest);
    EXPECT_EQ(m->GetPlayerCapital()->GetFacilityValue(WRLD2_FACILITY_NINJA_HOUSE), nLevel + 1) << nRequest;
  }
  // Any other request changes nothing; the next turn opens the map again.
  ClosePopup(*m, 4711);
  EXPECT_FALSE(m->m_bModeChangeSignalled);
  ClosePopup(*m, WRLD2_REQUEST_NEXT_TURN);
  ASSERT_TRUE(m->m_bModeChangeSignalled);
  EXPECT_EQ(m->m_pInterModeData->m_nNextMode, MODE_WRLD);
}

TEST_F(World2DialogsTest, AnEventQuestionThatIsTheEngagementRunsTheAnswerFirst) {
  // The question's text happens to have the engagement's request id.
  CStrToIntMap defs;
  defs.SetAt("LOCALTEXT_Brask_EVENTS_QUES_TURN_SOUTH_ATTACK_QUELM", WRLD2_REQUEST_ENGAGEMENT);
  CLocalTextManager texts(WRLD2_REQUEST_ENGAGEMENT + 1);
  texts.SetTextDefsMap(&defs);
  ScopedValue<CLocalTextManager*> current(g_pLocalTextManager, &texts);
  auto m = Start(OpenStage().release());
  CDDDlgConfirm q(CPoint2i(0, 0), "", "", "", CPoint2i(0, 0), CPoint2i(0, 0), CPoint2i(0, 0), "", false, 3, true);
  q.m_nType = DIALOG_TYPE_CONFIRM;
  q.m_nID = WRLD2_REQUEST_ENGAGEMENT;
  q.m_bOwnerFlag = true;
  q.m_bYes = true;
  NewLog();
  EXPECT_EQ(m->HandleDialogClosing(&q), 0);
  EXPECT_TRUE(Wrld2EventFlags1(*m->m_pCampaignData) & 0x8000);
  // Then the engagement, which has no attacker here and stops.
  EXPECT_NE(NewLog().find("CDDModeWrld2::HandleEngagementData - territory"), std::string::npos);
}

TEST_F(World2DialogsTest, FightingTakesTheFieldOrTheTerritory) {
  for (int nOption : {1, 2}) {
    auto m = Start(OpenStage().release());
    m->m_turn.m_nEventTerritoryId = 2;
    m->m_turn.m_nSelectedCastleId = 11;
    NewLog();
    Choose(*m, nOption);
    EXPECT_NE(NewLog().find("CDDModeWrld2::HandleEngagementData - territory"), std::string::npos) << nOption;
    if (nOption == 1) {
      // The battle moves to one of the stage's side territories, in the field.
      EXPECT_TRUE(m->m_turn.m_nEventTerritoryId >= 46 && m->m_turn.m_nEventTerritoryId <= 48) << m->m_turn.m_nEventTerritoryId;
      EXPECT_EQ(m->m_turn.m_nSelectedCastleId, -1);
    } else {
      EXPECT_EQ(m->m_turn.m_nEventTerritoryId, 2);
      EXPECT_EQ(m->m_turn.m_nSelectedCastleId, 11);
    }
  }
}

}  // namespace
