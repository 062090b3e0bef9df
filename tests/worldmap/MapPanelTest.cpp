// The campaign screen's city panel, person rows and strip, portraits, reports, event questions and
// advisor talk, headless on the sample campaign: operations called directly, the scene's sprites
// and text blocks and the screen's dialogs read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "nations/EventRecord.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "platform/FileSystem.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "shell/TextKeys.h"
#include "support/Variants.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "WorldMapTestSupport.h"

namespace {

// Shared ground for the tests below: Start puts the sample campaign on a fresh screen, Parent
// supplies the sprites that the panels' parts hang on, and the text helpers read captions, scene
// blocks and dialog blocks back as plain strings. The tests change persons, castles and nations
// directly, then call one screen operation and look at the result.
class MapPanelTest : public WorldMapTest {
 protected:
  void SetUp() override {
    WorldMapTest::SetUp();
    // The flag word is global and outlives a test, while many tests switch the variant. It is kept
    // here and put back in TearDown, so that one test's variant does not reach the next.
    m_flags = g_dwGameFlags;
  }
  void TearDown() override {
    // The screen goes first, while the flags are still those the test ran under; only then are the
    // old flags restored and the base fixture taken down.
    DropMode();
    g_dwGameFlags = m_flags;
    WorldMapTest::TearDown();
  }
  // The sample campaign, with the clans of the scripted events that it lacks, on the screen.
  CDDModeWrld& Start() {
    // A test may call Start more than once, as the refuge test does for each variant, so an
    // earlier screen is given up before a new one is made. References from the earlier Start must
    // not be used afterwards.
    DropMode();
    CCampaignData* pCampaign = SampleCampaign();
    // Clans 10 and 11 take part in the alliance question. Each is created only if the lookup finds
    // none, so a campaign that already holds them gets no second nation with the same id.
    for (int32_t nID : {10, 11})
      if (!pCampaign->m_nationList.GetNationByID(nID)) pCampaign->CreateNation(nID);
    auto* pInfo = new CWorldInfo;
    pInfo->m_eEntryKind = WORLD_ENTRY_CONTINUED;
    // The entry carries a pointer to a campaign pointer. A heap copy of the pointer is passed,
    // because the address of the local pCampaign would be dead once this function returns.
    pInfo->m_ppContinuedCampaign = new CCampaignData*(pCampaign);
    CDDModeWrld& w = WorldMapTest::Start(pInfo);
    // Init may have shown or queued its own dialogs (help); the tests start without any.
    w.CloseDialog();
    while (CDDDialog* p = w.m_pendingDialogs.PopFront()) delete p;
    return w;
  }
  // Reads the campaign of the running screen, so it works only after Start. An unknown id gives
  // whatever FindById returns for it, and the tests assert on the result before they use it.
  CPerson* Person(int32_t nID) { return m_pMode->m_pCampaignData->m_personList.FindById(nID); }
  // A parent sprite the panels' own builders would make.
  CDDSprite* Parent(int32_t nID, int32_t x, int32_t y) {
    // An existing sprite is returned as it stands, and x and y are then ignored. The position
    // counts only for a sprite made here, which matters where a test compares a column's x with
    // its heading.
    if (CDDSprite* p = Scene().GetSprite(nID)) return p;
    // All sprites made here draw on the one image set 777. The picture plays no part in the
    // checks, which look at ids, places, parents and visibility.
    Scene().NewImageSet(FILE_AddVariantFolder("images\\options\\options_btn_MenuItem.bmp").c_str(), 777, 1,
                        3, nullptr, true);
    CDDSprite* p = Scene().NewSprite1(777, nID, x, y, 100);
    p->SetVisible(true);
    return p;
  }
  std::u16string Caption(int32_t nSpriteID) {
    const CDDSprite* p = Scene().GetSprite(nSpriteID);
    return p && p->GetCaption() ? std::u16string(p->GetCaption()->GetText()) : u"<none>";
  }
  // Gives the text alone. Whether the block exists or is hidden is held in other fields of the
  // same state, and a hidden block still returns its text.
  std::u16string Block(int32_t nID) { return Scene().GetTextBlockState(nID).strText; }
  // Widens char by char without decoding, which is right for ASCII only. The expected strings
  // built with it hold just digits, spaces, plus signs and slashes.
  static std::u16string W(const std::string& s) { return std::u16string(s.begin(), s.end()); }
  // Expected texts are looked up by key, so the checks follow the loaded text table and not a
  // fixed wording. The block found is used at once, so the key has to be in the table.
  static std::u16string KeyText(const char* pszKey) {
    return g_pLocalTextManager->GetTextBlockByTag(pszKey)->GetText();
  }
  static std::u16string DialogBlock(const CDDDialog* p, int32_t nID) {
    const CTextBlock* b = p ? p->GetTextBlock(nID) : nullptr;
    return b ? std::u16string(b->GetText()) : u"<none>";
  }

  uint32_t m_flags = 0;
};

}  // namespace

// Checks two rules of portrait loading: a set that the scene already holds is used again, and a
// person without a usable picture file still gets a real image in each of the four sizes.
TEST_F(MapPanelTest, PortraitsLoadOnceAndFallBackToTheDefaultOfTheirSize) {
  CDDModeWrld& w = Start();
  CPerson* ruler = Person(sampledata::kSamplePlayerRulerID);
  ASSERT_NE(ruler, nullptr);
  const int32_t nMini = w.LoadMiniPortraitImageSet(ruler);
  // Each size has a base id of its own to which the person's id is added, so the four sets of one
  // person and the sets of different persons stay apart.
  EXPECT_EQ(nMini, ruler->m_nID + WRLD_SET_PORTRAIT_MINI);
  CDDImageSet* pFirst = Scene().GetImageSet(nMini);
  ASSERT_NE(pFirst, nullptr);
  // The same id alone would not prove that nothing was loaded again. The pointer comparison after
  // it does, since a second load would put another object under that id.
  EXPECT_EQ(w.LoadMiniPortraitImageSet(ruler), nMini);
  EXPECT_EQ(Scene().GetImageSet(nMini), pFirst);  // loaded once

  // A person whose pictures are missing shows the default of every size.
  CPerson* lost = Person(387);
  ASSERT_NE(lost, nullptr);
  std::snprintf(lost->m_szPortrait, sizeof lost->m_szPortrait, "%s",
                "images\\cmn\\portraits\\nobody.bmp");
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    SetVariantFlag(v);
    // Sets already in the scene are reused by id. Without this deletion the second variant would
    // be shown the sheets loaded for the first, and the column count below would be that of the
    // wrong variant.
    for (int32_t nSet : {lost->m_nID + WRLD_SET_PORTRAIT_MINI, lost->m_nID + WRLD_SET_PORTRAIT,
                         lost->m_nID + WRLD_SET_PORTRAIT_SMALL, lost->m_nID + WRLD_SET_PORTRAIT_TINY})
      Scene().DeleteImageSet(nSet, true);
    const CDDImageSet* pMini = Scene().GetImageSet(w.LoadMiniPortraitImageSet(lost));
    ASSERT_NE(pMini, nullptr);
    // The default mini portrait differs in layout between the variants: two columns in Irda, three
    // in Brask.
    EXPECT_EQ(pMini->m_nCols, v == EGameVariant::Irda ? 2 : 3) << VariantName(v);
    EXPECT_GE(pMini->m_nCellWidth, 2) << VariantName(v);  // a picture, not the blank stand-in
    for (const CDDImageSet* p : {Scene().GetImageSet(w.LoadPortraitImageSet(lost)),
                                 Scene().GetImageSet(w.LoadSmallPortraitImageSet(lost)),
                                 Scene().GetImageSet(w.LoadTinyPortraitImageSet(lost))}) {
      ASSERT_NE(p, nullptr);
      EXPECT_GE(p->m_nCellWidth, 2) << VariantName(v);
    }
  }
  // No person gives -1 in place of a set id, and the call must not touch the null pointer.
  EXPECT_EQ(w.LoadMiniPortraitImageSet(nullptr), -1);

  // The button id is 904339 plus the index for the five indices 0 to 4, so index 4 gives 904343.
  // The indices just outside on either side, 5 and -1, give -1.
  const struct {
    int index;
    int32_t id;
  } buttons[] = {{0, 904339}, {4, 904343}, {5, -1}, {-1, -1}};
  for (const auto& b : buttons) EXPECT_EQ(CDDModeWrld::GetUnitTypeButtonID(b.index), b.id);
}

// Follows one person's row through its life: the title page's texts, the family page's texts and
// spouse portrait, a move to another height, and the deletion of one page's texts while the other
// page's remain.
TEST_F(MapPanelTest, PersonRowsOfTheTitleAndFamilyPagesMoveAndGo) {
  CDDModeWrld& w = Start();
  CPerson* ruler = Person(sampledata::kSamplePlayerRulerID);
  ASSERT_NE(ruler, nullptr);
  // The row's own sprite has to exist before the row is filled, because the family page makes the
  // spouse's portrait a child of it.
  Parent(WRLD_SPRITE_PERSON_ROW + ruler->m_nID, 20, 200);
  // The column headings, 40 pixels apart. Heading 104300, for example, stands at 100 + 2 * 40 =
  // 180, and the title page takes the x of one of its blocks from it.
  for (int32_t h = 104298; h <= 104311; ++h) Parent(h, 100 + (h - 104298) * 40, 180);
  // The ids of a row's blocks are a base for the column plus the person's id, so rows of different
  // persons never share a block as long as the bases lie further apart than the ids.
  const int32_t id = ruler->m_nID;

  // A rank past the title tables shows "none"; a rank below 29 its title.
  ruler->m_nTitle = 47;
  w.InitPersonRowTitle(ruler, 240);
  EXPECT_EQ(Block(1400227 + id), KeyText("LOCALTEXT_STD_NONE"));
  // The boundary itself: 29 is already outside the titles, just like 47 above.
  ruler->m_nTitle = 29;
  w.InitPersonRowTitle(ruler, 240);
  EXPECT_EQ(Block(1400227 + id), KeyText("LOCALTEXT_STD_NONE"));
  ruler->m_nTitle = 3;
  w.InitPersonRowTitle(ruler, 240);
  EXPECT_EQ(Block(1400227 + id), std::u16string(GAME_GetPalaceRankTitle(3)->GetText()));
  // The text takes its column from the heading sprite and not from a fixed number; with the
  // headings above, the x is 180.
  EXPECT_EQ(Scene().GetTextBlockState(1450228 + id).nX, Scene().GetSprite(104300)->m_nX);
  EXPECT_TRUE(Scene().GetTextBlockState(1450228 + id).bHidden);
  // The common part: three hidden status sprites and the hidden status value of the kind.
  for (int32_t s : {WRLD_SPRITE_ROW_BUSY, WRLD_SPRITE_ROW_IDLE, WRLD_SPRITE_ROW_IN_ARMY}) {
    ASSERT_NE(Scene().GetSprite(s + id), nullptr);
    EXPECT_FALSE(Scene().GetSprite(s + id)->IsVisible());
  }
  EXPECT_TRUE(Scene().GetTextBlockState(1650232 + id).bExists);
  EXPECT_TRUE(Scene().GetTextBlockState(1650232 + id).bHidden);

  // Family page: without a spouse no spouse name nor portrait; with one, both.
  const int32_t nSpouse = ruler->m_nSpouseID;
  // The marriage is taken away for the first half only. The real id is kept in nSpouse and put
  // back before the second half.
  ruler->m_nSpouseID = -1;
  w.InitPersonRowFamily(ruler, 240);
  EXPECT_FALSE(Scene().GetTextBlockState(1900238 + id).bExists);
  EXPECT_EQ(Block(1750235 + id), KeyText(ruler->m_bMale ? "LOCALTEXT_STD_MALE_ABBREVIATION"
                                                         : "LOCALTEXT_STD_FEMALE_ABBREVIATION"));
  CPerson* spouse = nSpouse > 0 ? Person(nSpouse) : nullptr;
  ASSERT_NE(spouse, nullptr) << "the sample ruler is married";
  ruler->m_nSpouseID = nSpouse;
  w.InitPersonRowFamily(ruler, 240);
  EXPECT_EQ(Block(1900238 + id), std::u16string(spouse->GetDisplayName()));
  ASSERT_NE(Scene().GetSprite(WRLD_SPRITE_SPOUSE_TINY + id), nullptr);
  EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_SPOUSE_TINY + id)->GetParent(),
            Scene().GetSprite(WRLD_SPRITE_PERSON_ROW + id));
  // A second person naming the same spouse gets a portrait of his own under his own row.
  CPerson* other = Person(387);
  // The second person has to differ from both the ruler and the spouse; otherwise there would be
  // only one row, and the check on separate portraits would prove nothing.
  ASSERT_TRUE(other && other != ruler && other != spouse);
  const int32_t nOtherSpouse = other->m_nSpouseID;
  // The borrowed spouse id is in place only while the row is built and is restored right after, so
  // that the later steps run on the campaign's own marriages.
  other->m_nSpouseID = nSpouse;
  Parent(WRLD_SPRITE_PERSON_ROW + other->m_nID, 20, 222);
  w.InitPersonRowFamily(other, 222);
  other->m_nSpouseID = nOtherSpouse;
  const CDDSprite* pOtherSpouse = Scene().GetSprite(WRLD_SPRITE_SPOUSE_TINY + other->m_nID);
  ASSERT_NE(pOtherSpouse, nullptr);
  EXPECT_EQ(pOtherSpouse->GetParent(), Scene().GetSprite(WRLD_SPRITE_PERSON_ROW + other->m_nID));
  // The portrait's id is made from the person whose row it is, not from the spouse. Made from the
  // spouse, both rows would claim one sprite, and the ruler's row would lose its portrait to the
  // other.
  EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_SPOUSE_TINY + id)->GetParent(),
            Scene().GetSprite(WRLD_SPRITE_PERSON_ROW + id));

  // The family page cuts a name wider than its column with dots.
  CPerson* wide = nullptr;
  int nWidest = 0;
  for (CPerson* p : w.m_pCampaignData->m_personList.m_lstPersons) {
    // Names are measured with font 0 to find the widest in the campaign. The comparison is strict,
    // so the first of several equally wide names is taken.
    const int n = GAME_GetStringSize(p->GetDisplayName(), FindOrLoadFont(g_FontManager, 0), 0).m_nCX;
    if (n > nWidest) std::tie(nWidest, wide) = std::make_tuple(n, p);
  }
  // Without a name wider than 65 pixels nothing would be cut, and the two checks on the shortened
  // name would pass or fail for the wrong reason.
  ASSERT_GT(nWidest, 65) << "no sample name is wider than the family page's name column";
  Parent(WRLD_SPRITE_PERSON_ROW + wide->m_nID, 20, 260);
  w.InitPersonRowFamily(wide, 260);
  CTextBlock* pWideName = Scene().GetTextBlock(1700234 + wide->m_nID);
  ASSERT_NE(pWideName, nullptr);
  EXPECT_LE(GAME_GetTextSize(pWideName, -1, false).m_nCX, 65);
  EXPECT_EQ(std::u16string(pWideName->GetText()).back(), u'.');

  // Moving a row changes the y of the row sprite and of its text blocks together, whichever page
  // they belong to: here one block of the title page and one of the family page.
  w.PlacePersonRow(ruler, 300);
  EXPECT_EQ(Scene().GetTextBlockState(1400227 + id).nY, 300);
  EXPECT_EQ(Scene().GetTextBlockState(1750235 + id).nY, 300);
  EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_PERSON_ROW + id)->m_nY, 300);
  // Only the blocks of page 4 go. Their bases lie 50001 apart from 1350226 on: n = 1 gives the
  // title at 1400227, and n = 6 the status value at 1650232.
  w.DeletePersonRowTexts(4, ruler);
  for (int n = 0; n <= 6; ++n)
    EXPECT_FALSE(Scene().GetTextBlockState(1350226 + n * 50001 + id).bExists) << n;
  EXPECT_TRUE(Scene().GetTextBlockState(1750235 + id).bExists);  // another page's row stays
}

// Fills the whole panel for the player's capital, compares each cell with the castle's own
// figures, then checks that deletion leaves the panel as it was before.
TEST_F(MapPanelTest, CityPanelCellsShowTheCastlesTroopsAndGoAgain) {
  CDDModeWrld& w = Start();
  Parent(WRLD_SPRITE_CITY_PANEL, 0, 560);
  // The panel's own buttons stay its children; the cells come and go.
  const size_t nOwnChildren =
      Scene().GetSprite(WRLD_SPRITE_CITY_PANEL)->m_listChildren.m_lstSprites.size();
  CNation* player = w.FindNation(sampledata::kSamplePlayerNationID);
  ASSERT_NE(player, nullptr);
  CCastle* castle = player->GetCapital();
  ASSERT_NE(castle, nullptr);
  // The panel's parts are added one after the other, each for itself: the separators, five troop
  // rows and the supply row. All of them need the panel sprite made above as their parent.
  w.AddCityPanelSeparators();
  for (int row = 0; row < 5; ++row) w.AddCityPanelTroopRow(castle, row);
  w.AddCityPanelSupplyRow(castle);

  // The row order on the panel is neither that of the resource kinds nor that of the unit types.
  // Row 2, for instance, shows resource 3 and unit type 3, and row 4 shows resource 4 and unit
  // type 6.
  const struct {
    int row, kind, unitType;
  } rows[] = {{0, 1, 0}, {1, 0, 1}, {2, 3, 3}, {3, 2, 2}, {4, 4, 6}};
  for (const auto& r : rows) {
    // The first figure is not stored anywhere: it is the sum of this unit type over all the armies
    // in the castle's list, and 0 if there are none.
    int army = 0;
    for (const CWorldArmy* a : castle->m_listArmies.m_lstArmies) army += a->GetTroops(r.unitType);
    const int32_t m = r.row;
    // Each troop row owns seven consecutive ids. Row 4 begins at 104186 + 28 = 104214 and ends at
    // 104220, so the supply row follows directly with 104221.
    EXPECT_EQ(Caption(104186 + 7 * m), W(std::to_string(army))) << m;
    EXPECT_EQ(Caption(104187 + 7 * m), W(std::to_string(castle->GetResourceAmount(r.kind)))) << m;
    EXPECT_EQ(Caption(104188 + 7 * m),
              W(std::to_string(castle->GetResourceCapacity(r.kind, true))))
        << m;
    // Production takes two cells: the base value as "+n", then the full production and the part
    // that comes from facilities as "+n / +m".
    EXPECT_EQ(Caption(104191 + 7 * m), W("+" + std::to_string(castle->GetBaseProduction(r.kind))));
    EXPECT_EQ(Caption(104192 + 7 * m), W("+" + std::to_string(castle->GetProduction(r.kind)) +
                                         " / +" + std::to_string(castle->GetFacilityBonus(r.kind))));
    EXPECT_EQ(Caption(104189 + 7 * m), u"/");
    EXPECT_EQ(Caption(104190 + 7 * m), u"/");
    EXPECT_EQ(Scene().GetSprite(104186 + 7 * m)->GetParent(),
              Scene().GetSprite(WRLD_SPRITE_CITY_PANEL));
  }
  // Supplies are resource 5 and have a row of their own, without troops.
  EXPECT_EQ(Caption(104221), W(std::to_string(castle->GetResourceAmount(5))));
  EXPECT_EQ(Caption(104223), u"/");
  // Captions belong to their cells, not to the scene's text blocks.
  EXPECT_FALSE(Scene().GetTextBlockState(76).bExists);

  w.DeleteCityManagementPanel();
  for (int32_t id = WRLD_SPRITE_PANEL_CELL_FIRST; id <= WRLD_SPRITE_PANEL_CELL_LAST; ++id)
    EXPECT_EQ(Scene().GetSprite(id), nullptr) << id;
  // The cells must also leave the panel's list of children. Counting the children catches an entry
  // that stays behind after its sprite has gone from the scene.
  EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_CITY_PANEL)->m_listChildren.m_lstSprites.size(),
            nOwnChildren);
  // Without the panel nothing is made.
  Scene().DeleteSprite(WRLD_SPRITE_CITY_PANEL, true);
  // With no parent to hang them on, the row's cells are not made at all, not even as loose
  // sprites.
  w.AddCityPanelTroopRow(castle, 0);
  EXPECT_EQ(Scene().GetSprite(104186), nullptr);
}

// Checks which facility values a castle gets and how they read. Some facilities share a place on
// the panel, and which of them appears depends on the castle and on the variant.
TEST_F(MapPanelTest, FacilityCellsShowTheFirstFacilityACastleMayHaveOnlyInBrask) {
  CDDModeWrld& w = Start();
  Parent(WRLD_SPRITE_CITY_PANEL, 0, 560);
  // Castle 4 may have a rifle house, a church and a foreign district (and no stable); castle 5
  // only a temple, so two of its shared rows stay empty.
  struct Case {
    EGameVariant v;
    int32_t nCastle;
    std::vector<int32_t> shown, hidden;
  };
  // The eight cells that may or may not appear. In each case, shown and hidden together make up
  // exactly this list, so every one of them is checked for being there or not.
  const std::vector<int32_t> kShared = {104241, 104248, 104252, 104243, 104242, 104251, 104246, 104253};
  const Case cases[] = {
      {EGameVariant::Brask, 4, {104241, 104243, 104251}, {104248, 104252, 104242, 104246, 104253}},
      {EGameVariant::Brask, 5, {104242}, {104241, 104248, 104252, 104243, 104251, 104246, 104253}},
      {EGameVariant::Irda, 4, {}, kShared},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.nCastle);
    SetVariantFlag(k.v);
    CCastle* castle = w.m_pCampaignData->m_castleList.FindByID(k.nCastle);
    ASSERT_NE(castle, nullptr);
    castle->m_resource.m_anBuiltFacilities[5] = 2;  // the farms
    castle->m_resource.m_anFacilitiesInProgress[5] = 1;
    castle->m_resource.m_anBuiltFacilities[11] = 3;  // the rifle houses
    // Cells of the previous case are removed first. Otherwise a cell left from castle 4 would be
    // found again among those that castle 5 must not show.
    w.DeleteCityManagementPanel();
    w.AddCityPanelFacilityValues(castle);
    // These five cells do not depend on castle or variant and have to be there in every case.
    for (int32_t id : {104244, 104249, 104250, 104254, 104247}) EXPECT_NE(Scene().GetSprite(id), nullptr) << id;
    // The text is "+built (in progress)": two farms standing and one under way give "+2 (1)".
    EXPECT_EQ(Caption(104244), u"+2 (1)");
    for (int32_t id : k.shown) EXPECT_NE(Scene().GetSprite(id), nullptr) << id;
    for (int32_t id : k.hidden) EXPECT_EQ(Scene().GetSprite(id), nullptr) << id;
    if (k.nCastle == 4 && k.v == EGameVariant::Brask) {
      // Three rifle houses are built and none is in progress, hence "+3 (0)". Only castle 4 in
      // Brask shows this cell.
      EXPECT_EQ(Caption(104241), u"+3 (0)");
    }
    // A new farm in progress: the selected castle's cells are written anew.
    castle->m_resource.m_anFacilitiesInProgress[5] = 2;
    w.m_pSelectedCastle = castle;
    w.UpdateSelectedCastleFacilityValues();
    EXPECT_EQ(Caption(104244), u"+2 (2)");
  }
  SetVariantFlag(EGameVariant::Brask);
  w.m_pSelectedCastle = nullptr;
  w.UpdateSelectedCastleFacilityValues();  // nothing without a castle
}

// Checks the panel's labels, their tooltips and the facility names that depend on the castle, each
// time for a given variant, and at the end the builder that puts labels and values up together.
TEST_F(MapPanelTest, CityPanelLabelsShowTheirTextsAndTheSharedFacilityPlacesOnlyInBrask) {
  CDDModeWrld& w = Start();
  Parent(WRLD_SPRITE_CITY_PANEL, 0, 560);
  auto tip = [&](int32_t nID) {
    const CDDSprite* p = Scene().GetSprite(nID);
    return p && p->GetTooltipSprite() && p->GetTooltipSprite()->GetCaption()
               ? std::u16string(p->GetTooltipSprite()->GetCaption()->GetText())
               : u"<none>";
  };
  // Castle 4 may have a rifle house (before the stable), a church and a foreign district; castle 5
  // only a temple.
  const std::vector<int32_t> kPlaces = {104227, 104234, 104238, 104229, 104228, 104237, 104232, 104239};
  struct Case {
    EGameVariant v;
    int32_t nCastle;
    std::vector<int32_t> places;
    const char* pszRiflemen;
    const char* pszSpearmenTip;
  };
  // Pemra with castle 4 is there to show that the shared places belong to Brask alone: it uses the
  // same captions as Brask and yet shows none of them. Irda differs in the texts too.
  const Case cases[] = {
      {EGameVariant::Brask, 4, {104227, 104229, 104237}, "LOCALTEXT_CITY_MANAGEMENT_RIFLEMEN_LABLE",
       "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SPEARMEN_LABEL"},
      {EGameVariant::Brask, 5, {104228}, "LOCALTEXT_CITY_MANAGEMENT_RIFLEMEN_LABLE",
       "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SPEARMEN_LABEL"},
      {EGameVariant::Pemra, 4, {}, "LOCALTEXT_CITY_MANAGEMENT_RIFLEMEN_LABLE",
       "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_MANAGEMENT_SPEARMEN_LABEL"},
      {EGameVariant::Irda, 4, {}, "LOCALTEXT_Irda_CITY_MANAGEMENT_TEPPO_LABEL",
       "LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_ASHIGARU_LABEL"},
  };
  const struct {
    int32_t nSprite;
    const char* pszKey;
  } common[] = {{104168, "LOCALTEXT_CITY_MANAGEMENT_LIGHT_INFANTRY_LABLE"},
                {104176, "LOCALTEXT_CITY_MANAGEMENT_ARMY_LABEL"},
                {104174, "LOCALTEXT_CITY_MANAGEMENT_MODIFIER_LABEL"},
                {104183, "LOCALTEXT_CITY_MANAGEMENT_SUPPLIES_LABEL"},
                {104226, "LOCALTEXT_CITY_MANAGEMENT_CASTLE_POLICY_LABEL"},
                {104233, "LOCALTEXT_CITY_MANAGEMENT_MARKET_LABEL"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.nCastle);
    SetVariantFlag(k.v);
    CCastle* castle = w.m_pCampaignData->m_castleList.FindByID(k.nCastle);
    ASSERT_NE(castle, nullptr);
    w.DeleteCityManagementPanel();
    w.AddCityPanelLabels(castle);
    for (const auto& c : common) {
      const CDDSprite* p = Scene().GetSprite(c.nSprite);
      ASSERT_NE(p, nullptr) << c.nSprite;
      EXPECT_EQ(p->GetParent(), Scene().GetSprite(WRLD_SPRITE_CITY_PANEL));
      EXPECT_EQ(Caption(c.nSprite), KeyText(c.pszKey)) << c.nSprite;
      // Only the caption shows: the plate is fully transparent, the caption opaque.
      EXPECT_FLOAT_EQ(p->GetAlpha(), 0.0f) << c.nSprite;
      EXPECT_FALSE(p->GetCaption()->m_dwFlags & RF_TRANSLUCENT) << c.nSprite;
    }
    // The modifier heading's caption stands two pixels left of its plate, the others on it.
    EXPECT_EQ(Scene().GetSprite(104174)->GetCaption()->m_nX, -2);
    EXPECT_EQ(Scene().GetSprite(104176)->GetCaption()->m_nX, 0);
    EXPECT_EQ(Caption(104172), KeyText(k.pszRiflemen));
    // The riflemen's tooltip has the same key in all the variants tested, unlike their caption,
    // which changes in Irda.
    EXPECT_EQ(tip(104172), KeyText("LOCALTEXT_Irda_TOOLTIP_CITY_MANAGEMENT_TEPPO_LABEL"));
    EXPECT_EQ(tip(104168), KeyText(k.pszSpearmenTip));
    // Not every label has a tooltip; the castle policy label has none.
    EXPECT_EQ(tip(104226), u"<none>");
    // Irda's riflemen keep their plate.
    EXPECT_EQ((Scene().GetSprite(104172)->m_dwFlags & RF_TRANSLUCENT) != 0, k.v != EGameVariant::Irda);
    // This label ends in a space, unlike the plain "/" of the value cells.
    EXPECT_EQ(Caption(104177), u"/ ");
    // Compared in both directions: a place that should show must exist, and one that should not
    // must be absent, so a label too many fails just as one too few does.
    for (int32_t id : kPlaces) {
      const bool bShown = std::find(k.places.begin(), k.places.end(), id) != k.places.end();
      EXPECT_EQ(Scene().GetSprite(id) != nullptr, bShown) << id;
    }
  }
  SetVariantFlag(EGameVariant::Brask);
  // The panel builder puts the labels before the values for a castle the player may see, and
  // the panel's deletion takes them away again.
  CCastle* capital = w.FindNation(sampledata::kSamplePlayerNationID)->GetCapital();
  w.DeleteCityManagementPanel();
  // One call makes both halves of the panel. The farm label 104230 stands for the labels and
  // 104186 for the values.
  w.BuildCityManagementPanel(capital);
  EXPECT_EQ(Caption(104230), KeyText("LOCALTEXT_CITY_MANAGEMENT_FARM_LABEL"));
  EXPECT_NE(Scene().GetSprite(104186), nullptr);
  w.DeleteCityManagementPanel();
  EXPECT_EQ(Scene().GetSprite(104230), nullptr);
}

// The player may open the panel of any castle, but the figures of a castle hidden from his nation
// must not appear, not even as leftovers of the castle shown before.
TEST_F(MapPanelTest, TheOpenedPanelIsFilledOnlyForACastleThePlayerMaySee) {
  CDDModeWrld& w = Start();
  Parent(WRLD_SPRITE_CITY_PANEL, 0, 560);
  CNation* player = w.FindNation(sampledata::kSamplePlayerNationID);
  CCastle* own = player->GetCapital();
  CCastle* foreign = nullptr;
  // Takes the first ordinary castle whose information the player's nation may not see; once one is
  // found, the rest are passed over. Castles that are special or null do not count.
  for (CCastle* c : w.m_pCampaignData->m_castleList.m_lstCastles)
    if (c && !c->IsSpecialCastle() && !foreign && !c->IsInfoVisibleToNation(player)) foreign = c;
  ASSERT_TRUE(own && foreign);
  // The player's own castle comes first on purpose. It fills the cells, so the empty panel
  // afterwards proves that the old ones were removed and not just that no new ones were added.
  w.BuildCityManagementPanel(own);
  for (int32_t id : {104186, 104189, 104221, 104244, 104254}) EXPECT_NE(Scene().GetSprite(id), nullptr) << id;
  // Another castle's hidden information leaves the panel empty, also of the cells shown before.
  w.BuildCityManagementPanel(foreign);
  for (int32_t id = WRLD_SPRITE_PANEL_CELL_FIRST; id <= WRLD_SPRITE_PANEL_CELL_LAST; ++id)
    EXPECT_EQ(Scene().GetSprite(id), nullptr) << id;
}

// Builds three kinds of facility and follows each symbol through its columns: 0 under
// construction, 1 finished, 2 destroyed.
TEST_F(MapPanelTest, ABuiltFacilityShowsItsSymbolWhichTurnsBuiltAndDestroyed) {
  CDDModeWrld& w = Start();
  CCastle* castle = w.FindNation(sampledata::kSamplePlayerNationID)->GetCapital();
  ASSERT_NE(castle, nullptr);
  ASSERT_GE(castle->GetSizeClass(), 3);
  // Clears the castle so that the builds below find free slots. The loop ends only because
  // DestroyBlock takes the block of the given slot out of the list whose front is read each time.
  while (!castle->m_listFacilities.m_lstTerritories.empty())
    castle->DestroyBlock(castle->m_listFacilities.m_lstTerritories.front()->m_nValueI);
  castle->m_resource.m_nSupplies = 0;
  // Short of supplies nothing is built and nothing shown.
  EXPECT_EQ(w.BuildFacility(castle, 19, 0, false), nullptr);
  castle->m_resource.m_nSupplies = 5000;
  struct Case {
    int nType;
    int32_t nSet;
    bool bTip;
  };
  for (const Case& k : {Case{19, 203341, true}, Case{14, 203327, true}, Case{7, 203316, false}}) {
    SCOPED_TRACE(k.nType);
    const int nSlot = castle->GetFirstFreeSlot();
    ASSERT_GE(nSlot, 0);
    CTerritory* block = w.BuildFacility(castle, k.nType, nSlot, false);
    ASSERT_NE(block, nullptr);
    // The symbol's id is a base plus the id of the new block, so the symbols of several facilities
    // stand side by side in the scene.
    CDDSprite* symbol = Scene().GetSprite(WRLD_SPRITE_TERRITORY + block->m_nID);
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(symbol->m_pImageSet, nullptr);
    EXPECT_EQ(symbol->m_pImageSet->m_nID, k.nSet);
    EXPECT_EQ(symbol->GetColumn(), 0);
    // Having a tooltip depends on the facility type: type 7 gets none, the other two do.
    EXPECT_EQ(symbol->GetTooltipSprite() != nullptr, k.bTip);
    // A second sprite is made along with the symbol, with a base id of its own, and stays
    // invisible for a facility that has just been begun.
    const CDDSprite* fire = Scene().GetSprite(1800033 + block->m_nID);
    ASSERT_NE(fire, nullptr);
    EXPECT_FALSE(fire->IsVisible());
    // Finished, then burnt down: the later state shows.
    block->m_nValueH = 100;
    w.UpdateFacilitySymbols();
    EXPECT_EQ(symbol->GetColumn(), 1);
    // The value 100 set above stays, so both conditions hold now. Column 2 shows that an amount of
    // 0 is given precedence over being finished.
    block->m_nAmount = 0;
    w.UpdateFacilitySymbols();
    EXPECT_EQ(symbol->GetColumn(), 2);
    // A symbol lost from the scene is made again.
    Scene().DeleteSprite(WRLD_SPRITE_TERRITORY + block->m_nID, true);
    w.UpdateFacilitySymbols();
    ASSERT_NE(Scene().GetSprite(WRLD_SPRITE_TERRITORY + block->m_nID), nullptr);
    // The symbol is looked up anew, since the pointer from before belongs to the deleted sprite.
    // The new one must show the destroyed state at once and not begin at column 0.
    EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_TERRITORY + block->m_nID)->GetColumn(), 2);
  }
}

// The palace can change the castle's stores while the map panel is covered. The supply text is
// therefore written again on closing, not on opening.
TEST_F(MapPanelTest, ClosingThePalaceShowsWhatChangedOnTheSelectedCastle) {
  CDDModeWrld& w = Start();
  CCastle* castle = w.FindNation(sampledata::kSamplePlayerNationID)->GetCapital();
  ASSERT_NE(castle, nullptr);
  w.SelectCastle(castle->m_nID);
  const std::u16string before = Caption(104158);  // the supplies
  // The store is changed behind the screen's back, with no call that would refresh the panel, so
  // any new text has to come from the closing.
  castle->m_resource.m_nSupplies += 123;
  w.OpenPalace();
  ASSERT_NE(w.GetOpenPalace(), nullptr);
  EXPECT_EQ(Caption(104158), before);
  w.CloseDialog();
  EXPECT_EQ(w.GetOpenPalace(), nullptr);
  char sz[32];
  // Both numbers are padded to five places, so 812 of 5000 reads "  812 /  5000". The supplies are
  // resource 5 here as well.
  std::snprintf(sz, sizeof sz, "%5d / %5d", castle->GetResourceAmount(5), castle->GetResourceCapacity(5, true));
  EXPECT_EQ(Caption(104158), W(sz));
  // Makes sure that the change was visible at all: had the shown amount stayed the same, the
  // comparison above would pass without any refresh.
  EXPECT_NE(Caption(104158), before);
}

// Goes through page counts at and around the page size of 14 and checks who is visible and which
// of the two page buttons can be used.
TEST_F(MapPanelTest, EveryStripPageTheButtonsReachHoldsPersons) {
  CDDModeWrld& w = Start();
  Parent(WRLD_SPRITE_STRIP, 0, 380);
  Parent(WRLD_SPRITE_STRIP_PREV_PAGE, 10, 393);
  Parent(WRLD_SPRITE_STRIP_NEXT_PAGE, 990, 393);
  std::vector<int32_t> ids;
  for (const CPerson* p : w.m_pCampaignData->m_personList.m_lstPersons)
    if (p) ids.push_back(p->m_nID);
  // The largest case puts 30 persons on the strip, and each needs an id of his own.
  ASSERT_GE(ids.size(), 30u);

  // 14 persons fill one page, and the 15th opens a second. 30 persons make pages of 14, 14 and 2.
  // With 28 persons page 5 does not exist, so the strip falls back to page 1, the last, which is
  // full.
  const struct {
    int persons, page, shownOnPage;
    bool prev, next;
  } cases[] = {{14, 0, 14, false, false}, {15, 0, 14, false, true}, {15, 1, 1, true, false},
               {30, 1, 14, true, true},   {30, 2, 2, true, false},  {28, 5, 14, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.persons << " persons, page " << c.page);
    w.m_listStripPersonIDs.RemoveAll();
    for (int i = 0; i < c.persons; ++i) w.m_listStripPersonIDs.AddTail(ids[i]);
    w.m_nStripPage = c.page;
    w.UpdatePersonStrip(true);
    int shown = 0;
    // Every listed person has a sprite, also those on other pages; paging only changes visibility.
    // The page compared is the one the screen ended on, since UpdatePersonStrip may have corrected
    // the one asked for.
    for (int i = 0; i < c.persons; ++i) {
      const CDDSprite* p = Scene().GetSprite(WRLD_SPRITE_STRIP_PERSON + ids[i]);
      ASSERT_NE(p, nullptr);
      if (p->IsVisible()) {
        ++shown;
        EXPECT_EQ(i / kWrldStripPageSize, w.m_nStripPage) << i;
      }
    }
    EXPECT_EQ(shown, c.shownOnPage);
    EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_STRIP_PREV_PAGE)->IsVisible(), c.prev);
    EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_STRIP_NEXT_PAGE)->IsVisible(), c.next);
    for (int i = c.persons; i < static_cast<int>(ids.size()); ++i)
      if (const CDDSprite* p = Scene().GetSprite(WRLD_SPRITE_STRIP_PERSON + ids[i])) {
        EXPECT_FALSE(p->IsVisible()) << "left over " << i;
      }
    // All strip sprites are removed before the next case, so its counts cannot include persons
    // from this one.
    for (int i = 0; i < static_cast<int>(ids.size()); ++i)
      Scene().DeleteSprite(WRLD_SPRITE_STRIP_PERSON + ids[i], true);
  }
}

// Walks two questions through the dialog queue: the later one interrupts the earlier, each is
// answered in turn, and the effect on friendship appears only when its own question is closed.
TEST_F(MapPanelTest, ALaterQuestionWaitsForNoAnswerAndTheNoHandlerActs) {
  SetVariantFlag(EGameVariant::Brask);
  CDDModeWrld& w = Start();
  CNation* velmar = w.FindNation(12);
  CNation* quelm = w.FindNation(10);
  CNation* teleth = w.FindNation(11);
  ASSERT_TRUE(velmar && quelm && teleth);
  // Remembered so that each step can show whether the alliance handler has run yet; the number
  // must not move before that question is answered.
  const int before = quelm->GetFriendshipByID(12);

  const char* kAlliance = "LOCALTEXT_STD_EVENTS_VELMAR_QUESTION_THREE_KINGDOM_ALLIANCE";
  const char* kWarning = "LOCALTEXT_STD_EVENTS_VAREK_QUESTION_WARNIING_OF_QUELM_ARMY";
  CDDDialog* first = w.RaiseEventQuestion(kAlliance, 10035, WRLD_EVENT_VELMAR);
  EXPECT_EQ(w.m_pCurrentDialog, first);
  EXPECT_EQ(first->m_nType, DIALOG_TYPE_CONFIRM);
  // The dialog's id is the id of its question text, so the later handling can tell from the dialog
  // which question was asked. An id of 0 would mean that the key was not found.
  EXPECT_EQ(first->m_nID, g_pLocalTextManager->FindByTag(kAlliance));
  EXPECT_NE(first->m_nID, 0);
  // The category selects the handler that receives the answer. It is stored in the dialog itself,
  // so it is still there when a question has waited behind another.
  EXPECT_EQ(first->m_anOwnerData[WRLD_DLG_CATEGORY], WRLD_EVENT_VELMAR);
  EXPECT_TRUE(first->m_bOwnerFlag);

  // The later question is shown; the earlier waits unanswered, no handler having run for it.
  CDDDialog* second = w.RaiseEventQuestion(kWarning, 10030, WRLD_EVENT_VAREK);
  EXPECT_EQ(w.m_pCurrentDialog, second);
  EXPECT_EQ(w.m_pendingDialogs.GetFirst(), first);
  EXPECT_EQ(quelm->GetFriendshipByID(12), before);

  // No to the warning: its answer picture; then the alliance comes back and No breaks it off.
  static_cast<CDDDlgConfirm*>(second)->m_bYes = false;
  w.CloseDialog();
  ASSERT_NE(w.m_pCurrentDialog, nullptr);
  EXPECT_EQ(w.m_pCurrentDialog->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
  EXPECT_EQ(DialogBlock(w.m_pCurrentDialog, 0),
            KeyText("LOCALTEXT_STD_EVENTS_VAREK_ANSWER_WARNIING_OF_QUELM_ARMY_NO"));
  EXPECT_EQ(quelm->GetFriendshipByID(12), before);
  w.CloseDialog();
  // Closing the picture leaves the first question in the queue. It is the screen's regular step
  // that takes it out and shows it again, as the same object.
  w.SpecificAction();
  ASSERT_EQ(w.m_pCurrentDialog, first);
  static_cast<CDDDlgConfirm*>(first)->m_bYes = false;
  w.CloseDialog();
  // Each pair is named from both sides, but a pair's friendship is one number: it falls by 30 once.
  EXPECT_EQ(quelm->GetFriendshipByID(12), std::max(0, before - 30));
  EXPECT_EQ(velmar->GetFriendshipByID(10), quelm->GetFriendshipByID(12));
  EXPECT_EQ(DialogBlock(w.m_pCurrentDialog, 0),
            KeyText("LOCALTEXT_STD_EVENTS_ANSWER_THREE_KINGDOMS_ALLIANCE_NO"));
  w.CloseDialog();

  // A question whose handler knows no such key does nothing.
  CDDDialog* other = w.RaiseEventQuestion(kWarning, 10030, WRLD_EVENT_VELMAR);
  static_cast<CDDDlgConfirm*>(other)->m_bYes = false;
  w.CloseDialog();
  EXPECT_EQ(w.m_pCurrentDialog, nullptr);
}

// The same Yes is given in both variants. In Brask it has to change the ruler, the event flags and
// two persons; in Irda it has to leave them alone.
TEST_F(MapPanelTest, TheRefugeYesActsInBraskAndNotInIrda) {
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Brask}) {
    SCOPED_TRACE(VariantName(v));
    SetVariantFlag(EGameVariant::Brask);  // the sample set is Brask's
    CDDModeWrld& w = Start();
    // The variant changes only after the campaign has been loaded as Brask's, and before the
    // question's key is asked for, so key and handler both see the variant under test.
    SetVariantFlag(v);
    CPerson* ruler = w.FindNation(sampledata::kSamplePlayerNationID)->GetRuler(false);
    ASSERT_NE(ruler, nullptr);
    const int virtue = ruler->m_nVirtue;
    CDDDialog* q = w.RaiseEventQuestion(w.GetRefugeQuestionKey().c_str(), 10035, WRLD_EVENT_DORRIM);
    static_cast<CDDDlgConfirm*>(q)->m_bYes = true;
    w.CloseDialog();
    if (v == EGameVariant::Irda) {
      EXPECT_EQ(w.m_pCurrentDialog, nullptr);
      EXPECT_EQ(ruler->m_nVirtue, virtue);
      EXPECT_EQ(w.m_pCampaignData->m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & 1u, 0u);
    } else {
      ASSERT_NE(w.m_pCurrentDialog, nullptr);
      EXPECT_EQ(w.m_pCurrentDialog->m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
      // Virtue rises by 15 but stops at 99: from 60 it becomes 75, from 90 it becomes 99.
      EXPECT_EQ(ruler->m_nVirtue, std::min(99, virtue + 15));
      // The lowest bit of this flag word records that the refuge was granted; in Irda it stays
      // clear.
      EXPECT_EQ(w.m_pCampaignData->m_dwEventFlags[WRLD_EVENT_WORD_CLAN2] & 1u, 1u);
      // The lord goes to the Dorrim capital and adopts the heir.
      const CNation* dorrim = w.FindNation(22);
      ASSERT_NE(dorrim, nullptr);
      EXPECT_EQ(Person(387)->m_nBaseCastleID, dorrim->GetCapital()->m_nID);
      ASSERT_NE(Person(495), nullptr);
      EXPECT_EQ(Person(495)->m_nFatherID, 387);
    }
  }
}

// The reports do not open at once: they are put into the queue, or are parked with a castle's id.
// The test takes each one out again, so the counts always speak of the last call.
TEST_F(MapPanelTest, ReportsOfBirthDeathAndCaptureAreQueued) {
  CDDModeWrld& w = Start();
  CNation* player = w.FindNation(sampledata::kSamplePlayerNationID);
  CPerson* ruler = player->GetRuler(false);
  CPerson* general = Person(387);
  ASSERT_TRUE(ruler && general);

  // A birth is reported only for a child of the player's ruler.
  w.ShowBabyBornDialog(general);
  EXPECT_EQ(w.m_pendingDialogs.GetCount(), 0);
  // The general is made the ruler's child, which is the only thing that changes between the call
  // that reports nothing and the one that does.
  general->m_nFatherID = ruler->m_nID;
  w.ShowBabyBornDialog(general);
  ASSERT_EQ(w.m_pendingDialogs.GetCount(), 1);
  EXPECT_EQ(static_cast<CDDDlgClickableImage*>(w.m_pendingDialogs.GetFirst())->m_pPerson, general);
  // A dialog taken from the queue belongs to the caller, so the test deletes each one it pops.
  delete w.m_pendingDialogs.PopFront();

  // The three known causes have texts of their own. Both 0 and 12 are outside them and end in the
  // text for an unknown cause.
  const struct {
    int32_t cause;
    const char* key;
  } causes[] = {{9, "LOCALTEXT_STD_WRLD_DEATH_DLG_BATTLE"},
                {7, "LOCALTEXT_STD_WRLD_DEATH_DLG_DIED_NATURAL"},
                {2, "LOCALTEXT_STD_WRLD_DEATH_DLG_ASSASSIN"},
                {0, "LOCALTEXT_STD_WRLD_DEATH_DLG_UNKNOWN"},
                {12, "LOCALTEXT_STD_WRLD_DEATH_DLG_UNKNOWN"}};
  for (const auto& c : causes) {
    w.ShowPersonDiedDialog(general, c.cause, false);
    ASSERT_EQ(w.m_pendingDialogs.GetCount(), 1);
    CDDDialog* d = w.m_pendingDialogs.PopFront();
    EXPECT_EQ(DialogBlock(d, 23), KeyText(c.key)) << c.cause;
    EXPECT_EQ(DialogBlock(d, 10), KeyText("LOCALTEXT_STD_WRLD_DEATH_DLG_NAME"));
    EXPECT_EQ(DialogBlock(d, 14), W(std::to_string(general->GetAge(PERSON_CURRENT_YEAR))));
    EXPECT_NE(d->GetSprite(13), nullptr);  // the nation's flag
    delete d;
  }
  // Waiting at the castle: parked with the castle's id.
  w.ShowPersonDiedDialog(general, 9, true);
  EXPECT_EQ(w.m_pendingDialogs.GetCount(), 0);
  ASSERT_EQ(w.m_parkedDialogs.GetCount(), 1);
  EXPECT_EQ(w.m_parkedDialogs.GetFirst()->m_anOwnerData[WRLD_DLG_CATEGORY],
            general->m_nBaseCastleID);

  // The Irda text layout: one line per fact.
  SetVariantFlag(EGameVariant::Irda);
  // In Irda the cause is in block 17 and not 23, so checks written for the other layout do not
  // carry over.
  w.ShowPersonDiedDialog(general, 7, false);
  ASSERT_EQ(w.m_pendingDialogs.GetCount(), 1);
  CDDDialog* irda = w.m_pendingDialogs.PopFront();
  EXPECT_EQ(DialogBlock(irda, 17), KeyText("LOCALTEXT_Irda_WRLD_DEATH_DLG_DIED_NATURAL"));
  EXPECT_EQ(DialogBlock(irda, 16), KeyText("LOCALTEXT_Irda_WRLD_DEATH_DLG_CHILDRULER"));
  for (int32_t id : {10, 15, 16}) EXPECT_EQ(irda->GetTextBlock(id)->m_nWidth, 400) << id;
  // Under the cause: the faded status icons and, beside them, the nation's banner.
  const CDDSprite* icons = irda->GetSprite(0);
  ASSERT_NE(icons, nullptr);
  EXPECT_FLOAT_EQ(icons->GetAlpha(), 0.5f);
  const CDDSprite* flag = irda->GetSprite(13);
  ASSERT_NE(flag, nullptr);
  // Equal tops show that banner and icons stand in one line, though they are two separate sprites.
  EXPECT_EQ(flag->GetBounds().GetTop(), icons->GetBounds().GetTop());
  EXPECT_NE(irda->GetSprite(12), nullptr);
  delete irda;
  SetVariantFlag(EGameVariant::Brask);

  w.ShowPersonCapturedDialog(general);
  ASSERT_EQ(w.m_pendingDialogs.GetCount(), 1);
  CDDDialog* captured = w.m_pendingDialogs.PopFront();
  EXPECT_EQ(DialogBlock(captured, 10), KeyText("LOCALTEXT_STD_WRLD_CAPTURED_DLG_NAME"));
  // The capture report is built like the death report but has no cause, so block 23 is absent.
  EXPECT_EQ(DialogBlock(captured, 23), u"<none>");
  delete captured;
  w.ShowPersonCapturedDialog(nullptr);
  EXPECT_EQ(w.m_pendingDialogs.GetCount(), 0);

  // Nobody reports on a person the campaign no longer holds.
  CPerson stray;
  stray.m_nID = 99999;
  stray.m_pCampaignData = w.m_pCampaignData;
  stray.m_nFatherID = ruler->m_nID;
  w.ShowBabyBornDialog(&stray);
  w.ShowPersonDiedDialog(&stray, 7, false);
  w.ShowPersonDiedDialog(&stray, 7, true);
  w.ShowPersonCapturedDialog(&stray);
  EXPECT_EQ(w.m_pendingDialogs.GetCount(), 0);
  // The one parked dialog is the general's from above; none has been added for the stray person.
  EXPECT_EQ(w.m_parkedDialogs.GetCount(), 1);
}

// Beyond the picture shown, a talk leaves traces: the general remembers what he has said, and the
// options file is written. Both are checked after one talk and one complaint.
TEST_F(MapPanelTest, AdvisorTalkAndComplaintsSpeakThePersonsLines) {
  SetVariantFlag(EGameVariant::Brask);
  CDDModeWrld& w = Start();
  CPerson* general = Person(387);
  ASSERT_NE(general, nullptr);
  // The file is removed first, so that finding it after the talk proves that the talk wrote it.
  std::filesystem::remove(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));

  w.ShowAdvisorTalkDialog(general, CPoint2i(212, 170), 0x800, -1, 0x20000000);
  ASSERT_NE(w.m_pCurrentDialog, nullptr);
  EXPECT_EQ(w.m_pCurrentDialog->m_nID, WRLD_TALK_MESSAGE_ID);
  EXPECT_EQ(w.m_pCurrentDialog->m_anOwnerData[WRLD_DLG_CATEGORY], -1);
  EXPECT_TRUE(general->m_memory.m_listSpokenTextIDs.Contains(
      g_pLocalTextManager->FindByTag("LOCALTEXT_STD_TALK_A_NATION_SITUATION_CAPITAL_IN_DANGER")));
  EXPECT_TRUE(std::filesystem::exists(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str())));
  w.CloseDialog();  // a talk picture's closing does nothing more
  EXPECT_EQ(w.m_pCurrentDialog, nullptr);

  EXPECT_TRUE(w.ShowComplaintDialog(general, CPoint2i(213, 171), 0x800 | 0x20, 13));
  ASSERT_NE(w.m_pCurrentDialog, nullptr);
  EXPECT_EQ(w.m_pCurrentDialog->m_anOwnerData[WRLD_DLG_CATEGORY], WRLD_EVENT_GENERAL);
  EXPECT_TRUE(w.m_pCurrentDialog->m_bOwnerFlag);
  // The complaint was raised with two bits, 0x800 and 0x20. The general notes 0x800 as told, so
  // that this event can be recognised later.
  EXPECT_TRUE(general->m_memory.m_listToldEventBits.Contains(0x800));
}

// The talk picture of the sample's general: his line as the list's block 0, his advice as block 1,
// chosen by the situation, the talk mode and the variant; the queue of strategy topics and the
// options' list of shown texts carry over from one talk to the next.
TEST_F(MapPanelTest, AdvisorTalkWalksTopicsAndModesOnTheSampleGeneral) {
  SetVariantFlag(EGameVariant::Brask);
  CDDModeWrld& w = Start();
  CPerson* general = Person(387);
  ASSERT_NE(general, nullptr);
  general->m_nIntelligence = 60;
  general->m_nSpouseID = -1;
  CIntList& topics = w.m_pCampaignData->m_listStrategyTopics;
  // Exactly one topic is queued, so that the first Irda talk without a situation uses it up and
  // the next finds the queue empty.
  topics.RemoveAll();
  topics.AddTail(3);
  // The list of advice already given is global and would otherwise carry over from other tests,
  // which would change the text the marriage page starts with.
  if (g_pOptions) g_pOptions->ClearGivenAdvice();
  const char* kNone = nullptr;  // nothing said there
  // The order of the rows matters, because each talk changes what the next one finds. Rows 2 and 3
  // have the same input but give different advice, as do the last two.
  const struct {
    EGameVariant v;
    uint32_t dwSituation, dwMode;
    const char* pszLine;
    const char* pszAdvice;
  } cases[] = {
      {EGameVariant::Brask, 0x800, 0x20000000, "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY",
       "LOCALTEXT_STD_TALK_A_NATION_SITUATION_CAPITAL_IN_DANGER"},
      // The marriage page's texts are each shown once, in their order.
      {EGameVariant::Brask, 0, 0x4000, "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY",
       "LOCALTEXT_STD_TALK_A_MARRIAGE_INCRASE_FRIENDSHIP"},
      {EGameVariant::Brask, 0, 0x4000, "LOCALTEXT_CMN_TALK_Q_PERSONAL_GOOD_DAY",
       "LOCALTEXT_STD_TALK_A_DIPLOMACY_TREATY_MAKING_ALLIANCE"},
      {EGameVariant::Irda, 0x1000 | 0x800, 0x2, "LOCALTEXT_CMN_TALK_Q_CAPITAL_IN_DANGER",
       "LOCALTEXT_CMN_TALK_A_CALL_LOCAL_ARMIES_TO_HELP_CAPITAL"},
      {EGameVariant::Irda, 0x2000, 0x2 | 0x80, "LOCALTEXT_CMN_TALK_Q_ARMY_LOW_SUPPLY",
       "LOCALTEXT_CMN_TALK_A_INCREASE_ARMY_SUPPLIES"},
      {EGameVariant::Irda, 0x400000, 0x2 | 0x800, "LOCALTEXT_CMN_TALK_Q_RULER_SURROUNDED_BY_TRAITOR",
       "LOCALTEXT_CMN_TALK_A_EXECUTE_UNLOYAL_PALACE_PERSONNEL"},
      // Nothing of the income to ask about and no topic to counsel on: the queued strategy topic
      // is spoken of and used up, then the generic counsel.
      {EGameVariant::Irda, 0, 0x2 | 0x40, kNone, "LOCALTEXT_CMN_TALK_STRATEGY_REBELS_SELF_GOVERNING"},
      {EGameVariant::Irda, 0, 0x2 | 0x40, kNone, "LOCALTEXT_CMN_TALK_A_GENETIC"},
  };
  // Fitting a text to its box may break its lines.
  auto squeezed = [](std::u16string s) {
    std::erase_if(s, [](char16_t ch) { return ch == u' ' || ch == u'\n' || ch == u'\r'; });
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(VariantName(c.v)) + " mode " + std::to_string(c.dwMode));
    SetVariantFlag(c.v);
    w.ShowAdvisorTalkDialog(general, CPoint2i(212, 170), c.dwSituation, 13, c.dwMode);
    ASSERT_NE(w.m_pCurrentDialog, nullptr);
    EXPECT_EQ(squeezed(DialogBlock(w.m_pCurrentDialog, 0)), c.pszLine ? squeezed(KeyText(c.pszLine)) : u"<none>");
    EXPECT_EQ(squeezed(DialogBlock(w.m_pCurrentDialog, 1)), squeezed(KeyText(c.pszAdvice)));
    EXPECT_EQ(w.m_pCurrentDialog->m_anOwnerData[WRLD_DLG_CATEGORY], 13);
    w.CloseDialog();
  }
  EXPECT_TRUE(topics.IsEmpty());
  EXPECT_TRUE(g_pOptions->HasGivenAdvice(g_pLocalTextManager->FindByTag("LOCALTEXT_STD_TALK_A_MARRIAGE_INCRASE_FRIENDSHIP")));
  // A person with no nation gives no counsel in Irda: the advice stays empty.
  general->m_nNationID = 777;
  w.ShowAdvisorTalkDialog(general, CPoint2i(212, 170), 0x2000, 13, 0x2);
  ASSERT_NE(w.m_pCurrentDialog, nullptr);
  EXPECT_EQ(DialogBlock(w.m_pCurrentDialog, 1), u"<none>");
  w.CloseDialog();
  general->m_nNationID = sampledata::kSamplePlayerNationID;
}

// Covers two things about the person list: which rows' texts show for a given scroll position, and
// which of the three status markers a person gets from age, busy turns and army.
TEST_F(MapPanelTest, TabColumnsShowOnlyInsideTheWindowAndStatusMarkersFollowTheArmy) {
  CDDModeWrld& w = Start();
  std::vector<CPerson*> persons;
  for (CPerson* p : w.m_pCampaignData->m_personList.m_lstPersons)
    if (p && persons.size() < 14) persons.push_back(p);
  ASSERT_EQ(persons.size(), 14u);
  w.m_castlePersons = persons;
  for (int32_t h : {104278, 104288, 104296, 104304, 104311}) Parent(h, 500 + h % 7, 180);
  for (CPerson* p : persons) {
    Parent(WRLD_SPRITE_PERSON_ROW + p->m_nID, 20, 200);
    // The tab's blocks lie 50001 apart, from 196 for n = 0 to 450205 for n = 9, each plus the
    // person's id. The next in the series, 500206, is the status value read further down.
    for (int n = 0; n < 10; ++n)
      Scene().NewTextBlock(196 + n * 50001 + p->m_nID, 0, u"v", CPoint2i(0, 0));
    w.InitPersonRowCommon(1, p);
  }
  // Rows 2..13 are in the window: the first two rows show none of the tab's blocks.
  w.m_nPersonListScroll = 2;
  w.ShowPersonRowTexts(1, true);
  for (size_t r = 0; r < persons.size(); ++r) {
    const int32_t id = persons[r]->m_nID;
    // Block n = 1 has the base 50197. Rows 0 and 1 lie above the window and must be hidden; rows 2
    // to 13 must show.
    for (int n = 1; n < 10; ++n)
      EXPECT_EQ(Scene().GetTextBlockState(196 + n * 50001 + id).bHidden, r < 2) << r << " " << n;
  }
  w.ShowPersonRowTexts(1, false);
  for (CPerson* p : persons) EXPECT_TRUE(Scene().GetTextBlockState(50197 + p->m_nID).bHidden);

  // Status: a busy child is idle; a person whose army no longer lists him is busy, even at 0.
  CPerson* p = persons[3];
  const int32_t id = p->m_nID;
  w.m_nPersonListPage = 1;
  p->m_nWorldArmyID = -1;
  p->m_nBusyTurns = 2;
  // Ten years old: the two busy turns are set, yet the person counts as idle. Below, the same
  // turns at thirty make him busy.
  p->m_nBirthYear = w.m_pCampaignData->m_date.m_nYear - 10;
  w.UpdatePersonStatusColumn(p, true);
  EXPECT_FALSE(Scene().GetSprite(WRLD_SPRITE_ROW_BUSY + id)->IsVisible());
  EXPECT_TRUE(Scene().GetSprite(WRLD_SPRITE_ROW_IDLE + id)->IsVisible());
  p->m_nBirthYear = w.m_pCampaignData->m_date.m_nYear - 30;
  w.UpdatePersonStatusColumn(p, true);
  EXPECT_TRUE(Scene().GetSprite(WRLD_SPRITE_ROW_BUSY + id)->IsVisible());
  // The marker takes its x from the status heading of this tab, 104278, which stands at 500 +
  // 104278 % 7 = 506.
  EXPECT_EQ(Scene().GetSprite(WRLD_SPRITE_ROW_BUSY + id)->m_nX,
            Scene().GetSprite(104278)->m_nX);
  EXPECT_EQ(Block(500206 + id), u"2");
  EXPECT_FALSE(Scene().GetTextBlockState(500206 + id).bHidden);

  CWorldArmy* army = w.m_pCampaignData->m_worldArmyList.m_lstArmies.front();
  ASSERT_NE(army, nullptr);
  ASSERT_FALSE(army->m_listPersons.Contains(p));
  // The person names an army that does not list him. This contradiction makes him busy even with 0
  // turns left, in contrast to the real member at the end of the test.
  p->m_nWorldArmyID = army->m_nID;
  p->m_nBusyTurns = 0;
  w.m_nPersonListPage = 3;
  w.InitPersonRowCommon(3, p);  // the record page's row brings its status value
  // With false the text is still written, as "0", but stays hidden. Text and visibility are thus
  // two separate results of this call.
  w.UpdatePersonStatusColumn(p, false);
  EXPECT_TRUE(Scene().GetSprite(WRLD_SPRITE_ROW_BUSY + id)->IsVisible());
  EXPECT_EQ(Block(1300224 + id), u"0");
  EXPECT_TRUE(Scene().GetTextBlockState(1300224 + id).bHidden);  // not visible as asked
  EXPECT_TRUE(Scene().GetTextBlockState(500206 + id).bHidden);   // the other tabs' values hide

  // A member of an army is shown in it.
  CPerson* member = army->m_listPersons.m_lstPersons.front();
  ASSERT_NE(member, nullptr);
  member->m_nBusyTurns = 0;
  Parent(WRLD_SPRITE_PERSON_ROW + member->m_nID, 20, 200);
  w.InitPersonRowCommon(1, member);
  w.UpdatePersonStatusColumn(member, true);
  EXPECT_TRUE(Scene().GetSprite(WRLD_SPRITE_ROW_IN_ARMY + member->m_nID)->IsVisible());
}

// Each group of ids in an event has its own run of text parameters, filled by position. Where an
// entry gives no name or number, the parameter keeps the text it had.
TEST_F(MapPanelTest, EventTextParametersTakeTheNamesOfTheEventsObjects) {
  CDDModeWrld& w = Start();
  CEventTextParams& params = w.m_pCampaignData->m_eventRecord.m_textParams;
  w.FillEventTextParams();  // no event: nothing
  EXPECT_EQ(params.m_aParams[12].GetLength(), 0);

  CWorldArmy* army = nullptr;
  // There is no break, so the last army whose commander is really among its persons is taken.
  // Without such a commander there would be no name to expect.
  for (CWorldArmy* a : w.m_pCampaignData->m_worldArmyList.m_lstArmies)
    if (a && a->m_listPersons.FindById(a->m_nCommanderID)) army = a;
  ASSERT_NE(army, nullptr);
  CPerson* commander = army->m_listPersons.FindById(army->m_nCommanderID);
  // A text from an earlier event. The event below sets no first army, so parameter 12 must still
  // hold it afterwards.
  params.m_aParams[12] = u"earlier";
  w.m_pCurrentEvent = std::make_unique<CEventQueueEntry>();
  // Armies begin at parameter 12, so the second one fills parameter 13, and with the name of its
  // commander, not of the army.
  w.m_pCurrentEvent->m_anArmyIDs[1] = army->m_nID;
  w.m_pCurrentEvent->m_anTerritoryIDs[0] = 7;
  w.m_pCurrentEvent->m_anPersonIDs[1] = 987654;  // not in the campaign
  // Numbers begin at parameter 10. The first gives "42"; the second is -1, which counts as no
  // value and leaves parameter 11 alone.
  w.m_pCurrentEvent->m_anInts[0] = 42;
  w.m_pCurrentEvent->m_anInts[1] = -1;
  params.m_aParams[11] = u"kept";
  params.m_aParams[3] = u"kept";
  w.FillEventTextParams();
  EXPECT_EQ(std::u16string(params.m_aParams[13].GetString()),
            std::u16string(commander->GetDisplayName()));
  EXPECT_EQ(std::u16string(params.m_aParams[12].GetString()), u"earlier");
  EXPECT_EQ(std::u16string(params.m_aParams[6].GetString()), u"7");
  EXPECT_EQ(std::u16string(params.m_aParams[10].GetString()), u"42");
  EXPECT_EQ(std::u16string(params.m_aParams[11].GetString()), u"kept");
  // Parameter 3 belongs to the person id that the campaign does not hold. A failed lookup leaves
  // the text as it was and does not empty it.
  EXPECT_EQ(std::u16string(params.m_aParams[3].GetString()), u"kept");
}
