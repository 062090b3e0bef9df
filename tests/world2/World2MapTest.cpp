// The second map's view and panels: the territory panel and its fade, the mini map, the stage
// layouts, the clan and upgrade panels with their captions, and the ninja missions.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlefield/BattlefieldInfo.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "nations/Job.h"
#include "World2Fixture.h"
#include "support/SampleSet.h"

namespace {

std::u16string CaptionOf(const CScene& s, int32_t nSprite) {
  const CDDSprite* p = s.GetSprite(nSprite);
  const CTextBlock* t = p ? p->GetCaption() : nullptr;
  return t && t->GetText() ? std::u16string(t->GetText()) : std::u16string(u"<none>");
}

// Buttons and panels take their texts while the map is being initialised, so UseTexts comes before
// Start in the tests that compare captions.
class World2MapTest : public World2Test {
 protected:
  // Texts for the keys, each the key itself, known to the map while the test runs.
  void UseTexts(const std::vector<std::string>& keys) {
    // Keeps a copy of its own, so the strings handed to m_defs live as long as the fixture, not
    // just as long as the caller's list.
    m_keys = keys;
    // The texts are numbered from 1, hence one block more than there are keys.
    m_texts = std::make_unique<CLocalTextManager>(static_cast<int>(keys.size()) + 1);
    for (size_t i = 0; i < keys.size(); ++i) {
      m_defs.SetAt(keys[i].c_str(), static_cast<int>(i) + 1);
      m_texts->GetTextBlock(static_cast<int>(i) + 1)->SetTextFromNarrow(keys[i].c_str());
    }
    m_texts->SetTextDefsMap(&m_defs);
    m_current = std::make_unique<ScopedValue<CLocalTextManager*>>(g_pLocalTextManager, m_texts.get());
  }
  void TearDown() override {
    // Ends the use of the test's texts while they still exist; the base class tears down after
    // that.
    m_current.reset();
    World2Test::TearDown();
  }
  // Widens character by character, which is right for the ASCII keys but would not decode other
  // text.
  static std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

  std::vector<std::string> m_keys;
  CStrToIntMap m_defs;
  std::unique_ptr<CLocalTextManager> m_texts;
  // Last of the members, so it is destroyed before the manager it made current.
  std::unique_ptr<ScopedValue<CLocalTextManager*>> m_current;
};

// The same row sprites serve every territory, so showing a castle has to hide rows 28 and 29, and
// showing a field has to hide rows 20 to 27. The second half follows the panel's fade in and out.
TEST_F(World2MapTest, TheTerritoryPanelShowsACastleOrAFieldAndFades) {
  auto c = MakeSubCampaign();
  // Set on castle 12, whose production the panel shows for territory 1.
  c->m_castleList.FindByID(12)->m_resource.m_dRiflemenRate = 40.0;
  auto m = Start(c.release());
  CScene& s = *m->m_pScene;
  CDDSprite* pPanel = m->m_pTerritoryInfoPanel;
  ASSERT_NE(pPanel, nullptr);
  EXPECT_EQ(pPanel->m_fAlpha, 0.0f);
  EXPECT_EQ(pPanel->m_nZ, -5);
  struct Case {
    int32_t nTerritory;
    bool bHardDifficulty;
    bool bCastle;
    int32_t nPicture;
    const char16_t* pszRifles;  // row 23: the castle's rifle production
  };
  // Territory 1 comes twice with nothing changed but the difficulty: 40 x 0.45 = 18. The two
  // fields differ in their picture.
  const Case cases[] = {
      {1, false, true, 7, u"+ 40"},
      {1, true, true, 7, u"+ 18"},  // the player's clan at the hard difficulty produces 0.45 of it
      {38, false, false, 23, nullptr},
      {60, false, false, 39, nullptr},
  };
  for (const Case& k : cases) {
    // The flag is global and outlives a case, so it has to be cleared as well as set. The last
    // case leaves it cleared.
    if (k.bHardDifficulty)
      g_dwGameFlags |= GAMEFLAG_DIFFICULTY_HARD;
    else
      g_dwGameFlags &= ~GAMEFLAG_DIFFICULTY_HARD;
    m->ShowTerritoryInfo(m->m_pCampaignData->m_territoryList.FindById(k.nTerritory));
    EXPECT_EQ(pPanel->m_pImageSet, s.GetImageSet(k.nPicture)) << k.nTerritory;
    for (int32_t nRow : {20, 21, 22, 23, 24, 25, 26, 27})
      EXPECT_EQ(s.GetSprite(nRow)->IsVisible(), k.bCastle) << k.nTerritory << " row " << nRow;
    for (int32_t nRow : {28, 29}) EXPECT_EQ(s.GetSprite(nRow)->IsVisible(), !k.bCastle) << k.nTerritory;
    // This caption is the same for the castle and for both fields.
    EXPECT_EQ(CaptionOf(s, 31), u"12");
    if (k.pszRifles) {
      EXPECT_EQ(CaptionOf(s, 23), k.pszRifles) << k.nTerritory;
    }
  }
  // Shown: the panel comes to the top and fades in by 0.04 a frame; then it goes back.
  for (int i = 0; i < 10; ++i) m->FadeTerritoryInfoPanel();
  // Ten float steps of 0.04 need not add up to exactly 0.4, so the comparison allows a small
  // difference.
  EXPECT_NEAR(pPanel->m_fAlpha, 0.4f, 1e-5);
  EXPECT_EQ(pPanel->m_nZ, 300);
  // Thirty steps would make 1.2, but the panel stops at exactly 1.
  for (int i = 0; i < 20; ++i) m->FadeTerritoryInfoPanel();
  EXPECT_EQ(pPanel->m_fAlpha, 1.0f);
  // With the flag off, the map's own SpecificAction has to do the fading, so the way from there to
  // the fade is covered as well.
  m->m_bShowTerritoryInfo = false;
  int nFrames = 0;
  // The limit of 40 ends the loop if the panel does not fade.
  while (pPanel->m_fAlpha > 0.0f && nFrames < 40) {
    m->SpecificAction();
    ++nFrames;
  }
  // 1 / 0.04 is 25 frames, and a small rounding remainder can take one more.
  EXPECT_GE(nFrames, 25);
  EXPECT_LE(nFrames, 26);
  EXPECT_EQ(pPanel->m_fAlpha, 0.0f);
  EXPECT_EQ(pPanel->m_nZ, -5);
}

TEST_F(World2MapTest, TheMiniMapLiesAboveItsProvinces) {
  auto m = Start(MakeSubCampaign().release());
  CDDStaticScene& s = *m->m_pStaticScene;
  // 34 provinces at (35, 25), and the mini map one above them.
  m->LoadMiniMapImages();
  ASSERT_NE(s.GetImageSet(1611), nullptr);
  // Made by hand if the load left no such set, so that the province sprites have their images in
  // either case. This must come before InitProvinceSprites.
  if (!s.GetImageSet(1612)) s.NewImageSet("provinces.bmp", 1612, 34, 18, nullptr, true);
  m->InitProvinceSprites();
  // 1378 to 1411 makes 34 ids, one for each province; 1412 must stay unused.
  for (int32_t id = 1378; id <= 1411; ++id) {
    const CDDSprite* p = s.GetSprite(id);
    ASSERT_NE(p, nullptr) << id;
    EXPECT_EQ(CPoint2i(p->m_nX, p->m_nY), CPoint2i(35, 25));
    EXPECT_EQ(p->m_nZ, 25);  // z -1: the sprite's y
  }
  EXPECT_EQ(s.GetSprite(1412), nullptr);
  // The provinces have z 25, so 26 puts the mini map, sprite 1377, just above them.
  EXPECT_EQ(s.GetSprite(1377)->m_nZ, 26);
}

// The layouts run one after another on a single map, so each row also sees what the earlier ones
// left behind.
TEST_F(World2MapTest, TheStageLayoutsMoveTheRegionsTheyName) {
  auto m = Start(MakeSubCampaign(WRLD2_STAGE_1).release());
  CScene& s = *m->m_pScene;
  // A territory's sprites are found by its number plus a base for the kind, here one for the
  // region and one for the flag.
  CDDSprite* pRegion1 = s.GetSprite(1 + WRLD2_SPRITE_REGION);
  CDDSprite* pFlag1 = s.GetSprite(1 + WRLD2_SPRITE_FLAG);
  ASSERT_NE(pRegion1, nullptr);
  ASSERT_NE(pFlag1, nullptr);
  struct Case {
    std::function<void(CDDModeWrld2&)> layout;
    int32_t nTerritory;
    CPoint2i ptRegion;
    int32_t nSet;
  };
  // The order of the rows matters. The third expects the place and picture the first gave
  // territory 1, which the stage 2 and stage 4 layouts leave alone. Moved to the front, it would
  // meet the place from the map's start instead.
  const Case cases[] = {
      {[](CDDModeWrld2& k) { k.LayoutStage3(); }, 1, {243, 132}, 1572},
      {[](CDDModeWrld2& k) { k.LayoutStage2(); }, 3, {420, 307}, 1572},
      {[](CDDModeWrld2& k) { k.LayoutStage4(); }, 1, {243, 132}, 1572},  // stage 4 does not name territory 1
      {[](CDDModeWrld2& k) { k.LayoutStage1(); }, 3, {269, 149}, 1574},
  };
  for (const Case& k : cases) {
    CDDSprite* p = s.GetSprite(k.nTerritory + WRLD2_SPRITE_REGION);
    p->SetVisible(false);
    k.layout(*m);
    EXPECT_EQ(CPoint2i(p->m_nX, p->m_nY), k.ptRegion) << k.nTerritory;
    EXPECT_EQ(p->m_pImageSet, s.GetImageSet(k.nSet)) << k.nTerritory;
  }
  // Only the first stage's layout moves the flags, and puts them back in their list once.
  pFlag1->SetPosition(0, 0, false);
  // The flag was put at (0, 0) by hand, so its staying there shows that this layout does not touch
  // it.
  m->LayoutStage3();
  EXPECT_EQ(CPoint2i(pFlag1->m_nX, pFlag1->m_nY), CPoint2i(0, 0));
  // Taken before the layout, because flags added without first being taken out would raise the
  // count.
  const int nFlags = m->m_listRegionFlags.GetCount();
  m->LayoutStage1();
  EXPECT_EQ(CPoint2i(pFlag1->m_nX, pFlag1->m_nY), CPoint2i(697, 456));
  EXPECT_EQ(m->m_listRegionFlags.GetCount(), nFlags);
}

TEST_F(World2MapTest, ButtonCaptionsFollowTheLevelAndReplaceTheOldOnes) {
  const std::string strBuild = "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_FARM_BTN_LABEL";
  const std::string strRaise = "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_CAVALRY_PROD_BTN_LABEL";
  UseTexts({strBuild, strRaise, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_REST"});
  auto c = MakeSubCampaign();
  // At level 0 the farm is still to be built, so the button offers building. From the first
  // upgrade on, it offers raising the production.
  Build(*c, WRLD2_FACILITY_FARM, 0);
  auto m = Start(c.release());
  // Gives an empty string when the button, its caption or the text is missing, so a gap fails the
  // comparison instead of crashing the test.
  auto caption = [](const CDDCmdBtn* b) {
    return b && b->m_pNormalCaption && b->m_pNormalCaption->GetText() ? std::u16string(b->m_pNormalCaption->GetText())
                                                                        : std::u16string();
  };
  EXPECT_EQ(caption(m->m_pCavalryUpgradeButton), Wide(strBuild));
  EXPECT_EQ(m->m_pCavalryUpgradeButton->m_pNormalCaption->m_nID, 4079);
  EXPECT_EQ(caption(m->m_pRestButton), u"LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_REST");
  // The second and third upgrades find the new caption already in place and must end with the same
  // text.
  for (int i = 0; i < 3; ++i) {
    m->UpgradeFarm();
    EXPECT_EQ(caption(m->m_pCavalryUpgradeButton), Wide(strRaise)) << i;
  }
}

TEST_F(World2MapTest, TheClanPanelAndTheUpgradeDescription) {
  const std::vector<std::string> keys = {
      "LOCALTEXT_Brask_WRLD2_CLAN_INFO_LABEL_GOLD_COUNT",
      "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_DESCRIPTION_LABEL",
      "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_BUILD_RIFLE",
      "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_BUILD_NINJA",
      "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_IMPROVE_FARMING",
      "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_SET_LAW",
      "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_DEVELOP_GOLD_MINE",
  };
  UseTexts(keys);
  auto c = MakeSubCampaign();
  // Comes back as the text "37" in block 4130 of the clan panel.
  c->m_nationList.GetNationByID(7)->m_nTreasury = 37;
  auto m = Start(c.release());
  CDDStaticScene& s = *m->m_pStaticScene;
  ASSERT_NE(s.GetSprite(WRLD2_SPRITE_CLAN_PANEL), nullptr);
  const CTextBlock* pLabel = s.GetTextBlock(4129);
  ASSERT_NE(pLabel, nullptr);
  EXPECT_EQ(pLabel->m_nZ, 32567);
  EXPECT_TRUE(pLabel->m_dwFlags & RF_FIXED);
  EXPECT_EQ(std::u16string(s.GetTextBlock(4130)->GetText()), u"37");
  ASSERT_NE(m->m_pUpgradePanel, nullptr);
  ASSERT_NE(m->m_pUpgradePanelBack, nullptr);
  EXPECT_EQ(CaptionOf(s, 57), Wide(keys[1]));
  // The two rows without a text come last, after five that showed one. The old description
  // therefore has to be hidden and emptied, not just left unset.
  const struct {
    int32_t nSprite;
    int nKey;  // index into the keys; -1 none
  } cases[] = {{WRLD2_SPRITE_BLACKSMITH_ICON, 2}, {WRLD2_BUTTON_NINJA, 3}, {WRLD2_BUTTON_FARM, 4},
               {WRLD2_BUTTON_BARRACK, 5},        {WRLD2_BUTTON_GOLD_MINE, 6}, {WRLD2_BUTTON_BLACKSMITH, -1},
               {WRLD2_BUTTON_CITY_HALL, -1}};
  for (const auto& k : cases) {
    m->ShowUpgradeDescription(s.GetSprite(k.nSprite));
    EXPECT_EQ(s.GetSprite(WRLD2_SPRITE_UPGRADE_DESCRIPTION)->IsVisible(), k.nKey >= 0) << k.nSprite;
    EXPECT_EQ(CaptionOf(s, WRLD2_SPRITE_UPGRADE_DESCRIPTION), k.nKey >= 0 ? Wide(keys[k.nKey]) : u"") << k.nSprite;
  }
  // A campaign without the player's clan gets no panel.
  auto c2 = MakeSubCampaign();
  // No clan has the id -1, so the player's clan cannot be found. Init must still return 0, which
  // Start checks.
  c2->m_nPlayerNationID = -1;
  auto m2 = Start(c2.release());
  EXPECT_EQ(m2->m_pScene->GetSprite(WRLD2_SPRITE_CLAN_PANEL), nullptr);
}

TEST_F(World2MapTest, TheMerchantsPopupCarriesItsTextsAndStartsHidden) {
  const std::string strCost = "LOCALTEXT_Brask_WRLD2_MERCHANT_COST_LABEL";
  UseTexts({strCost});
  auto m = Start(MakeSubCampaign().release());
  CScene& s = *m->m_pScene;
  EXPECT_EQ(CaptionOf(s, 1440), Wide(strCost));
  EXPECT_EQ(CaptionOf(s, 1441), u"");
  const CTextBlock* pText = s.GetSprite(1437)->GetCaption();
  ASSERT_NE(pText, nullptr);
  EXPECT_EQ(pText->m_nWidth, 365);
  EXPECT_EQ(pText->m_nHeight, 50);
  // These sprites exist from the start of the map, so the lookups here must succeed, but they are
  // not yet visible.
  for (int32_t id : {1423, 1424, 1425, 1426, 1434, 1436, 1443}) EXPECT_FALSE(s.GetSprite(id)->IsVisible()) << id;
}

TEST_F(World2MapTest, TheStartPictureCarriesTheStagesStartText) {
  const std::string strKey = "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_START_3A";
  // Just 3A's key is known to the manager, so the caption can match only if the map asks for that
  // one.
  UseTexts({strKey});
  // 3A and 3B together: the second entry shows 3B's picture, still with 3A's text.
  auto m = Start(MakeSubCampaign(WRLD2_STAGE_3A | WRLD2_STAGE_3B).release());
  m->ShowStartPicture();
  // The flags collect the stages whose picture has been shown, so both bits are there after this
  // second one.
  EXPECT_EQ(Wrld2StartPictureFlags(*m->m_pCampaignData), WRLD2_STAGE_3A | WRLD2_STAGE_3B);
  const CDDSprite* p = m->m_pScene->GetSprite(WRLD2_SPRITE_START_PICTURE);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(CaptionOf(*m->m_pScene, WRLD2_SPRITE_START_PICTURE), Wide(strKey));
  EXPECT_EQ(p->GetCaption()->m_nWidth, 841);
}

TEST_F(World2MapTest, TheEntryPlacesTheIconsOfTheNinjasAtHome) {
  auto c = MakeSubCampaign();
  CCastle* pCapital = c->m_castleList.FindByID(12);
  // Lives on the stack, so the list it is put in must let go of it before the map deletes the
  // campaign.
  CJob mission(10612, 0x2, 9);
  // The three share the ninja's post, the status and the castle. The mission given to 10612 below
  // is the one difference, so it accounts for the missing icon.
  for (int32_t id : {10610, 10611, 10612}) {
    auto* p = new CPerson;
    p->m_nID = id;
    p->m_pCampaignData = c.get();
    p->m_nBirthYear = 1500;
    p->m_nNationID = 7;
    p->m_dwJobFlag = PERSON_JOB_NINJA;
    p->m_dwStatusFlags = 0x2000;
    c->m_personList.AddTail(p);
    pCapital->m_personList.AddTail(p);
  }
  CPerson* pAway = c->m_personList.FindById(10612);
  pAway->m_listMissions.AddTail(&mission);
  auto m = Start(c.release());
  const CScene& s = *m->m_pScene;
  ASSERT_NE(s.GetSprite(WRLD2_SPRITE_NINJA + 10610), nullptr);
  ASSERT_NE(s.GetSprite(WRLD2_SPRITE_NINJA + 10611), nullptr);
  // The icons stand in a row, 40 apart: 200 and then 240.
  EXPECT_EQ(s.GetSprite(WRLD2_SPRITE_NINJA + 10610)->GetPosition(), CPoint2i(200, 732));
  EXPECT_EQ(s.GetSprite(WRLD2_SPRITE_NINJA + 10611)->GetPosition(), CPoint2i(240, 732));
  // The ninja on a mission is away: no icon, and not among the capital's persons.
  EXPECT_EQ(s.GetSprite(WRLD2_SPRITE_NINJA + 10612), nullptr);
  // The person was put in the capital's list above, so it is the map's entry that took it out.
  EXPECT_FALSE(pCapital->m_personList.Contains(pAway));
  EXPECT_EQ(m->m_listNinjas.GetCount(), 2);
  // Empties the list without deleting the mission, which belongs to this function.
  pAway->m_listMissions.Clear(false);
}

// Starts each test at the moment a ninja has been dropped on a region. Choose then closes the
// mission dialog, and the test reads the icon, the flags and the person.
class World2NinjaTest : public World2MapTest {
 protected:
  // A stage-1 map with a ninja house and one ninja (person 10600) in the capital; territory 38 is
  // the selected region.
  std::unique_ptr<TestWrld2> MapWithNinja() {
    auto c = MakeSubCampaign();
    Build(*c, WRLD2_FACILITY_NINJA_HOUSE, 1);
    auto* p = new CPerson;
    p->m_nID = 10600;
    p->m_pCampaignData = c.get();
    p->m_nNationID = 7;
    c->m_personList.AddTail(p);
    c->m_castleList.FindByID(12)->m_personList.AddTail(p);
    auto m = Start(c.release());
    // The person is given no ninja post, so Start makes no icon for it. The icon, the selection
    // and the drag start are set by hand.
    m->AddNinjaIcon(p, CPoint2i(200, 712));
    m->m_ptNextNinjaIcon = CPoint2i(200, 712);
    m->m_nSelectedNinjaId = WRLD2_SPRITE_NINJA + 10600;
    // A place unlike the icon's own at (200, 712), so a ninja sent back there can be told from one
    // that was not moved.
    m->m_ptNinjaDragStart = CPoint2i(7, 8);
    m->m_pSelectedRegion = m->m_pScene->GetSprite(38 + WRLD2_SPRITE_REGION);
    return m;
  }
  // Stands for the player closing the mission dialog with option nOption. The dialog is local and
  // does not become the map's current one, so a change of m_pCurrentDialog comes from the handler.
  static void Choose(CDDModeWrld2& m, int nOption, bool bConfirmed = true) {
    CDDDlgMessageWithOptions choice(CPoint2i(0, 0), "", CIntList(), "", CPoint2i(0, 0), 0, nullptr, 1, CPoint2i(0, 0),
                                    CPoint2i(0, 0), false, false, 0, CPoint2i(0, 0), 0, 0);
    choice.m_nType = DIALOG_TYPE_MESSAGE_WITH_OPTIONS;
    choice.m_nID = WRLD2_REQUEST_NINJA_MISSION;
    choice.m_nResultOption = nOption;
    choice.m_bConfirmed = bConfirmed;
    EXPECT_EQ(m.HandleDialogClosing(&choice), 0);
  }
  static CPerson& Ninja(CDDModeWrld2& m) { return *m.m_pCampaignData->m_personList.FindById(10600); }
};

TEST_F(World2NinjaTest, TheNinjaHouseHiresNinjasOfTheCapital) {
  // The recruits are named from the sample's name lists under the working folder.
  const std::string strLists = SharedSampleSetDir() + "/Brask/data/cmn";
  std::filesystem::create_directories("Brask/data/cmn");
  // Copies the files whose names begin with "name list". copy_file throws if the target exists, so
  // the working folder must not hold the lists yet.
  for (const auto& e : std::filesystem::directory_iterator(strLists))
    if (e.path().filename().string().rfind("name list", 0) == 0)
      std::filesystem::copy_file(e.path(), "Brask/data/cmn/" + e.path().filename().string());
  auto m = MapWithNinja();
  m->m_listNinjas.m_lstSprites.clear();  // the hired ones only
  CCastle& capital = *m->GetPlayerCapital();
  capital.m_nCulture = 1;  // a culture with a name list
  // An ordinary hire first, then a special one, which is told by its combat skill of 99.
  for (bool bSpecial : {false, true}) {
    const int nBefore = capital.m_personList.GetCount();
    m->UpgradeNinja(bSpecial);
    ASSERT_EQ(capital.m_personList.GetCount(), nBefore + 1) << bSpecial;
    // A hired person is added at the end of the capital's list.
    const CPerson* p = capital.m_personList.m_lstPersons.back();
    EXPECT_TRUE(p->m_dwStatusFlags & 0x2000) << bSpecial;  // an agent: a ninja of the clan
    EXPECT_EQ(p->GetCombatSkill(false) == 99, bSpecial);
    EXPECT_TRUE(m->m_listCreatedPersons.Contains(p));
    EXPECT_NE(m->m_listNinjas.FindByID(WRLD2_SPRITE_NINJA + p->m_nID), nullptr) << bSpecial;
  }
  // The icons stand 40 apart from (200, 712).
  EXPECT_EQ(m->m_ptNextNinjaIcon, CPoint2i(240, 712));
}

TEST_F(World2NinjaTest, AnAcceptedMissionSendsTheNinjaAway) {
  struct Case {
    int nOption;
    uint32_t dwBit;
    int nBusyTurns;
  };
  const Case cases[] = {{3, 0x2, 0}, {2, 0x800, 9}, {1, 0x400, 9}};  // option 1: no battlefield file, the defaults
  for (const Case& k : cases) {
    auto m = MapWithNinja();
    // A bit of an earlier mission. It must survive, so the handler has to add its own bit and not
    // overwrite the word.
    m->m_dwNinjaMissionFlags = 0x1000;
    // Start may have opened a dialog of its own, so the test compares with this one instead of
    // expecting null.
    const CDDDialog* pBefore = m->m_pCurrentDialog;
    Choose(*m, k.nOption);
    EXPECT_EQ(m->m_dwNinjaMissionFlags, 0x1000u | k.dwBit) << k.nOption;
    EXPECT_EQ(Ninja(*m).m_nBusyTurns, k.nBusyTurns) << k.nOption;
    EXPECT_EQ(m->m_listNinjas.GetCount(), 0) << k.nOption;
    EXPECT_EQ(m->m_pScene->GetSprite(WRLD2_SPRITE_NINJA + 10600), nullptr) << k.nOption;
    // With the icon gone the place moves back one step of 40, from 200 to 160.
    EXPECT_EQ(m->m_ptNextNinjaIcon, CPoint2i(160, 712)) << k.nOption;
    EXPECT_EQ(m->m_nSelectedNinjaId, -1) << k.nOption;
    // The map keeps sprite numbers while the ninja is being dragged; the mission needs the
    // person's and the territory's own numbers, 10600 and 38, without the sprite bases.
    EXPECT_EQ(m->m_nNinjaMissionPersonId, 10600) << k.nOption;
    EXPECT_EQ(m->m_nNinjaMissionTerritoryId, 38) << k.nOption;
    EXPECT_EQ(m->m_pCurrentDialog, pBefore) << k.nOption;  // no refusal
  }
}

TEST_F(World2NinjaTest, ABattlefieldWithAClosedSlotRefusesTheMission) {
  // Territory 38's battlefield, with one slot of the second side closed.
  std::filesystem::create_directories("Brask/terrain");
  {
    CBattlefieldInfo info;
    // One closed slot among those of the second side is enough to refuse. The rest keep their
    // defaults, which the second half of the test uses as a battlefield with every slot open.
    info.m_aSideSetup[1].m_abSlotsOpen[2] = false;
    CFileStream fs;
    ASSERT_TRUE(fs.Open("Brask\\terrain\\bttl_data_TerrainData_Brask_F1.ted", "wb"));
    ASSERT_TRUE(info.Write(fs));
    // Closed before the map is made, so that the whole file is on disk when the mission check
    // reads it.
    fs.Close();
  }
  // The file with the closed slot already exists here, so a null territory is answered without
  // regard to it.
  EXPECT_TRUE(CDDModeWrld2::BattlefieldAllowsNinjas(nullptr));  // no territory: the defaults
  auto m = MapWithNinja();
  // Option 1 is the mission that depends on the battlefield's slots.
  Choose(*m, 1);
  EXPECT_NE(dynamic_cast<CDDDlgClickableImage*>(m->m_pCurrentDialog), nullptr);
  ASSERT_EQ(m->m_listNinjas.GetCount(), 1);
  const CDDSprite* pIcon = m->m_pScene->GetSprite(WRLD2_SPRITE_NINJA + 10600);
  // The refused ninja is back where the drag began, and its icon is still in the list, ready for
  // another try.
  EXPECT_EQ(CPoint2i(pIcon->m_nX, pIcon->m_nY), CPoint2i(7, 8));
  EXPECT_EQ(m->m_nSelectedNinjaId, -1);
  EXPECT_EQ(m->m_dwNinjaMissionFlags, 0u);
  EXPECT_EQ(Ninja(*m).m_nBusyTurns, 0);
  // The same file with every slot open lets the ninja go.
  {
    CBattlefieldInfo info;
    CFileStream fs;
    // Opening with "wb" empties the old file, so nothing of the closed slot remains.
    ASSERT_TRUE(fs.Open("Brask\\terrain\\bttl_data_TerrainData_Brask_F1.ted", "wb"));
    ASSERT_TRUE(info.Write(fs));
    fs.Close();
  }
  // A second map, as the first one has already spent its selection on the refused mission.
  auto m2 = MapWithNinja();
  Choose(*m2, 1);
  EXPECT_EQ(m2->m_dwNinjaMissionFlags, 0x400u);
}

TEST_F(World2NinjaTest, ACancelledOrIncompleteChoiceKeepsTheNinja) {
  auto m = MapWithNinja();
  // Option 3 would be accepted, as the test above shows, but an unconfirmed dialog counts as a
  // cancel whatever option it carries.
  Choose(*m, 3, false);
  const CDDSprite* pIcon = m->m_pScene->GetSprite(WRLD2_SPRITE_NINJA + 10600);
  EXPECT_EQ(CPoint2i(pIcon->m_nX, pIcon->m_nY), CPoint2i(7, 8));
  EXPECT_EQ(m->m_nSelectedNinjaId, -1);
  // Without a region (or without the ninja) nothing happens but the log line.
  for (bool bRegion : {false, true}) {
    // First a ninja without a region, then a region without a ninja. Both are set anew each time,
    // because a closed choice resets the selection to -1.
    m->m_nSelectedNinjaId = bRegion ? -1 : WRLD2_SPRITE_NINJA + 10600;
    m->m_pSelectedRegion = bRegion ? m->m_pScene->GetSprite(38 + WRLD2_SPRITE_REGION) : nullptr;
    // Reads off what has been logged so far, so the search below sees just the line from this
    // choice.
    NewLog();
    Choose(*m, 1);
    EXPECT_NE(NewLog().find("a ninja mission without ninja or region"), std::string::npos) << bRegion;
    EXPECT_EQ(m->m_listNinjas.GetCount(), 1);
    EXPECT_EQ(m->m_dwNinjaMissionFlags, 0u);
    EXPECT_EQ(m->m_nSelectedNinjaId, -1);
  }
}

}  // namespace
