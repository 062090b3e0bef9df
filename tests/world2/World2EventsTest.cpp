// What the second map shows of its turn's story: the pop-ups and questions a return to the map
// queues, a closed question passed to the turn with the answer's pop-up opened at once, and the
// coins an answer takes off the map.
#include <memory>
#include <string>
#include <vector>

#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "World2Fixture.h"
#include "support/FontFixtures.h"

namespace {

class World2EventsTest : public World2Test {
 protected:
  void SetUp() override {
    World2Test::SetUp();
    for (const char* pszKey :
         {"LOCALTEXT_Brask_EVENTS_QUES_ALLOW_RETAINERS_USE_TACTIC",
          "LOCALTEXT_Brask_EVENTS_ANSWER_ALLOW_RETAINERS_USE_TACTIC_YES",
          "LOCALTEXT_Brask_EVENTS_ANSWER_ALLOW_RETAINERS_USE_TACTIC_NO", "LOCALTEXT_Brask_EVENTS_QUES_USE_BODY_DOUBLE",
          "LOCALTEXT_Brask_EVENTS_COND_FOUND_GOLD_MINE"})
      m_keys.push_back(pszKey);
    m_texts = std::make_unique<CLocalTextManager>(static_cast<int>(m_keys.size()) + 1);
    // Each key's text is the key itself: a pop-up shows which it is.
    for (size_t i = 0; i < m_keys.size(); ++i) {
      m_defs.SetAt(m_keys[i].c_str(), static_cast<int>(i) + 1);
      CTextBlock* p = m_texts->GetTextBlock(static_cast<int>(i) + 1);
      p->SetTextFromNarrow(m_keys[i].c_str());
      p->m_nFontID = 0;
    }
    m_texts->SetTextDefsMap(&m_defs);
    m_current = std::make_unique<ScopedValue<CLocalTextManager*>>(g_pLocalTextManager, m_texts.get());
    AddUniformFont(0, 12);  // the pop-ups keep their texts only with a font
  }
  void TearDown() override {
    m_current.reset();
    World2Test::TearDown();
  }

  // The map of a stage-1 campaign holding what the answers name, not yet initialised.
  std::unique_ptr<TestWrld2> Map() {
    auto c = MakeFullCampaign();
    c->m_date = CDate(1542, 0, 1, 0, 0);
    return std::make_unique<TestWrld2>(Entry(WORLD2_ENTRY_NEXT_STAGE, c.release()));
  }
  // The question of the key closed with the answer.
  void Answer(CDDModeWrld2& m, const std::string& strKey, bool bYes) {
    CDDDlgConfirm q(CPoint2i(0, 0), "", "", "", CPoint2i(0, 0), CPoint2i(0, 0), CPoint2i(0, 0), "", false, 3, true);
    q.m_nType = DIALOG_TYPE_CONFIRM;
    q.m_nID = m_texts->FindByTag(strKey.c_str());
    q.m_bOwnerFlag = true;
    q.m_bYes = bYes;
    EXPECT_EQ(m.HandleDialogClosing(&q), 0);
  }
  static std::string TextOf(const CDDDialog* pDialog) {
    const auto* p = dynamic_cast<const CDDDlgClickableImage*>(pDialog);
    const CTextBlock* t = p ? p->GetTextBlock(1) : nullptr;
    if (!t || !t->GetText()) return std::string();
    const std::u16string str(t->GetText());
    return std::string(str.begin(), str.end());
  }

  ScopedFontManager m_fonts;
  std::vector<std::string> m_keys;
  CStrToIntMap m_defs;
  std::unique_ptr<CLocalTextManager> m_texts;
  // Declared after m_texts, so it is destroyed before the manager it refers to.
  std::unique_ptr<ScopedValue<CLocalTextManager*>> m_current;
};

TEST_F(World2EventsTest, TheStoryOfAReturnWaitsAsPopupsAndQuestionsInItsOrder) {
  auto m = Map();
  // The year brings the gold mine (the rifle's news is told already); the body double found,
  // his question comes first.
  Wrld2EventFlags1(*m->m_pCampaignData) |= 0x2000 | 0x400;
  Wrld2EventFlags2(*m->m_pCampaignData) |= 0x800;
  m->m_pCampaignData->m_date.m_nYear = 1543;
  m->m_turn.CheckForEvents();
  std::vector<std::pair<bool, std::string>> shown;  // a question, and its key or text
  for (CDDDialog* d : m->m_listPendingDialogs.m_lstDialogs) {
    EXPECT_TRUE(d->m_bOwnerFlag);  // every one is an event dialog
    if (auto* q = dynamic_cast<CDDDlgConfirm*>(d))
      shown.push_back({true, q->m_nID == m_texts->FindByTag("LOCALTEXT_Brask_EVENTS_QUES_USE_BODY_DOUBLE")
                                 ? "LOCALTEXT_Brask_EVENTS_QUES_USE_BODY_DOUBLE"
                                 : "?"});
    else
      shown.push_back({false, TextOf(d)});
  }
  const std::vector<std::pair<bool, std::string>> expected = {
      {true, "LOCALTEXT_Brask_EVENTS_QUES_USE_BODY_DOUBLE"}, {false, "LOCALTEXT_Brask_EVENTS_COND_FOUND_GOLD_MINE"}};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(m->m_pCurrentDialog, nullptr);  // nothing opens over what is open
}

TEST_F(World2EventsTest, AClosedQuestionIsAnsweredAndItsPopupOpensWithItsRequestId) {
  for (bool bYes : {true, false}) {
    auto m = Map();
    Answer(*m, "LOCALTEXT_Brask_EVENTS_QUES_ALLOW_RETAINERS_USE_TACTIC", bYes);
    const std::string strAnswer =
        std::string("LOCALTEXT_Brask_EVENTS_ANSWER_ALLOW_RETAINERS_USE_TACTIC_") + (bYes ? "YES" : "NO");
    ASSERT_NE(m->m_pCurrentDialog, nullptr) << bYes;
    EXPECT_EQ(TextOf(m->m_pCurrentDialog), strAnswer);
    EXPECT_TRUE(m->m_pCurrentDialog->m_bOwnerFlag);
    // Only the yes answers with its text's index.
    if (bYes) {
      EXPECT_EQ(m->m_pCurrentDialog->m_nID, m_texts->FindByTag(strAnswer.c_str()));
    }
    EXPECT_EQ(m->FindCastle(9)->GetNationID(), bYes ? 7 : 5);
  }
}

TEST_F(World2EventsTest, AnUnknownQuestionShowsNothing) {
  auto m = Map();
  CDDDlgConfirm q(CPoint2i(0, 0), "", "", "", CPoint2i(0, 0), CPoint2i(0, 0), CPoint2i(0, 0), "", false, 3, true);
  q.m_nType = DIALOG_TYPE_CONFIRM;
  q.m_nID = 987654;
  q.m_bOwnerFlag = true;
  q.m_bYes = true;
  const uint32_t w1 = Wrld2EventFlags1(*m->m_pCampaignData);
  EXPECT_EQ(m->HandleDialogClosing(&q), 0);
  EXPECT_EQ(Wrld2EventFlags1(*m->m_pCampaignData), w1);
  EXPECT_EQ(m->m_pCurrentDialog, nullptr);
}

TEST_F(World2EventsTest, TheTacticTakesTheCoinsThereAre) {
  for (int32_t nSource : {0, 200, 1000}) {
    auto m = Map();
    m->m_nGoldSource = nSource;
    m->UpdateGoldIncome();
    m->m_pStaticScene = new CDDStaticScene;  // coins need a scene; the map deletes it
    m->m_pScene = m->m_pStaticScene;
    m->CreateGoldCoins(CPoint2i(606, 370));
    const int nCoins = m->m_listGoldCoins.GetCount();
    Answer(*m, "LOCALTEXT_Brask_EVENTS_QUES_ALLOW_RETAINERS_USE_TACTIC", true);
    EXPECT_EQ(m->m_listGoldCoins.GetCount(), std::max(0, nCoins - 3)) << nSource;
    for (int n = 0; n < std::min(3, nCoins); ++n)
      EXPECT_FALSE(m->m_pScene->GetSprite(WRLD2_SPRITE_COIN + n)->IsVisible()) << nSource << " " << n;
  }
}

}  // namespace
