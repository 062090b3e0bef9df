/*
 * Checks how a person's state is turned into icons, text IDs, names and portrait paths, and how
 * these are put together in a dialog. The first tests feed tables of values to the functions that
 * choose cells and frames, then come the person queries and names those choices depend on. The
 * last tests build real dialogs, where one base ID numbers the image sets and another the sprites,
 * and check positions, cells and which icons exist. Game variant, game flags and text manager are
 * global state, so each test sets what it needs before it asks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "support/CampaignLending.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "platform/FileSystem.h"
#include "support/ScopedGlobals.h"
#include "support/ShellTestSupport.h"

namespace {

class PersonIconsTest : public ShellTest {
 protected:
  // A 6 x 6 picture at the path (folders made as needed).
  bool WriteAll32(const std::string& path) {
    CMyImage img;
    if (!img.Create(6, 6, 24, IMGFMT_BGRA32)) return false;
    // The folder is the part before the last '/', so the path passed in must contain one.
    if (!plat::CreateDirectories(
            plat::ResolvePath(path.substr(0, path.rfind('/')).c_str()).c_str()))
      return false;
    return img.Save(path.c_str()) == S_OK;
  }
  // A 10 x 10 set of one cell that the test hands to a dialog (which then owns it).
  static CDDImageSet* MakeSet() {
    return new CDDImageSet(99, 1, 1, 10, 10, false, false, new CMyImage, nullptr);
  }
};

// A sprite over a set of the given grid (cells 1 x 1).
struct GridSprite {
  GridSprite(int rows, int cols)
      : set(1, rows, cols, 1, 1, false, false, new CMyImage, nullptr), sprite(1, 0, 0, 0, &set) {}
  // Must be declared before the sprite: members are built in this order, and the sprite's
  // constructor is given the address of the set.
  CDDImageSet set;
  CDDSprite sprite;
};

// A person with no statistic above 90 unless told so.
struct PlainPerson : CPerson {
  // Popularity has its own limit of 450 in the check for notable persons, and 100 stays well below
  // it.
  PlainPerson() { m_nPopularity = 100; }
};

}  // namespace

TEST_F(PersonIconsTest, JobIconsAndAbilityCells) {
  const struct {
    uint32_t flag;
    int column;
  } jobs[] = {{1, 0},   {2, 1},   {4, 2},    {8, 3},       {16, 4},   {32, 5}, {64, 6},
              {256, 7}, {512, 8}, {1024, 9}, {0x4000, 13}, {128, 14}, {0, 14}, {3, 14}};
  for (const auto& c : jobs) EXPECT_EQ(GAME_GetJobIconIndex(c.flag), c.column) << c.flag;

  const struct {
    int type, value;
    CPoint2i cell;
  } cells[] = {{3, 85, {4, 1}}, {0, 59, {2, 4}},  {1, 60, {1, 3}}, {2, 79, {0, 2}},
               {4, 90, {3, 0}}, {9, 100, {0, 0}}, {-1, 70, {0, 2}}};
  for (const auto& c : cells)
    EXPECT_EQ(GAME_GetAbilityIconCell(c.type, c.value), c.cell) << c.type << " " << c.value;
}

TEST_F(PersonIconsTest, ConditionFramesFromSatisfactionAndPopularity) {
  const struct {
    int satisfaction;
    int column;
  } columns[] = {{100, 4}, {81, 4}, {80, 3}, {61, 3}, {60, 2},
                 {41, 2},  {40, 1}, {21, 1}, {20, 0}, {1, 0}};
  GridSprite grid20(20, 5);
  PlainPerson p;
  for (const auto& c : columns) {
    p.m_nSatisfaction = c.satisfaction;
    GAME_SetPersonConditionFrames(&p, &grid20.sprite);
    EXPECT_EQ(grid20.sprite.GetColumn(), c.column) << c.satisfaction;
  }

  const struct {
    int popularity, row20, row10;
  } rows[] = {{9600, 0, 0}, {9599, 1, 0},  {9500, 1, 0},  {9100, 1, 0}, {9000, 2, 1},
              {8100, 3, 1}, {1099, 18, 9}, {1100, 17, 8}, {600, 18, 9}, {599, 19, 9},
              {500, 19, 9}, {0, 19, 9},    {10000, 0, 0}};
  GridSprite grid10(10, 5);
  GridSprite grid7(7, 5);
  for (const auto& r : rows) {
    p.m_nPopularity = r.popularity;
    GAME_SetPersonConditionFrames(&p, &grid20.sprite);
    GAME_SetPersonConditionFrames(&p, &grid10.sprite);
    EXPECT_EQ(grid20.sprite.GetRow(), r.row20) << r.popularity;
    EXPECT_EQ(grid10.sprite.GetRow(), r.row10) << r.popularity;
  }
  // The last case left popularity at 10000, which means row 0 in the other grids. Row 3 can remain
  // only if the call leaves the row alone.
  grid7.sprite.SetRow(3);
  GAME_SetPersonConditionFrames(&p, &grid7.sprite);
  EXPECT_EQ(grid7.sprite.GetRow(), 3);  // another row count keeps the row
}

TEST_F(PersonIconsTest, FractionFrames) {
  // Frame 0 stands for full and the last frame for empty. Half of 100 in ten frames gives 4.
  EXPECT_EQ(GAME_GetFractionFrame(0, 100, 10), 9);
  EXPECT_EQ(GAME_GetFractionFrame(100, 100, 10), 0);
  // A maximum of 0 or less gives the last frame, so callers may pass an unset maximum.
  EXPECT_EQ(GAME_GetFractionFrame(0, 0, 10), 9);
  EXPECT_EQ(GAME_GetFractionFrame(5, -3, 29), 28);
  EXPECT_EQ(GAME_GetFractionFrame(50, 100, 10), 4);
  EXPECT_EQ(GAME_GetFractionFrame(96, 100, 10), 0);   // 0.4 rounds to 0: not below 0
  EXPECT_EQ(GAME_GetFractionFrame(-50, 100, 10), 9);  // more than whole is limited to whole
  EXPECT_EQ(GAME_GetFractionFrame(150, 100, 10), 0);
}

TEST_F(PersonIconsTest, StatusTextIds) {
  CCampaignData campaign(1);
  // Declared right after the campaign it refers to, so it is destroyed before the campaign is.
  CLentToCampaign lent(campaign);
  CCastle castle(40);
  campaign.m_castleList.Add(&castle);

  PlainPerson guest;
  guest.m_dwStatusFlags = PERSON_STATUS_GUEST;
  guest.m_dwJobFlag = PERSON_JOB_NINJA;
  EXPECT_EQ(GAME_GetPersonStatusTextId(&guest, &campaign), 8123);

  PlainPerson plain;
  EXPECT_EQ(GAME_GetPersonStatusTextId(&plain, &campaign), 7981);

  PlainPerson notable;
  notable.m_nID = 9;
  // One statistic above 90 is enough to leave the plain text 7981 behind.
  notable.m_nLeadership = 91;
  notable.m_nBaseCastleID = 40;
  EXPECT_EQ(GAME_GetPersonStatusTextId(&notable, &campaign), 7530);  // not in its castle's list
  // The base castle ID alone does not change the text; the castle must also list the person.
  castle.m_personList.AddTail(&notable);
  EXPECT_EQ(GAME_GetPersonStatusTextId(&notable, &campaign), 7533);
  // Without a campaign the castle cannot be looked up from its ID, so the answer is the same as
  // for a person not listed there.
  EXPECT_EQ(GAME_GetPersonStatusTextId(&notable, nullptr), 7530);
  const struct {
    uint32_t job;
    int id;
  } jobs[] = {{2, 7536}, {4, 7537}, {8, 7532}, {16, 7535}, {32, 7531}, {64, 7534}, {128, 7534}};
  for (const auto& j : jobs) {
    notable.m_dwJobFlag = j.job;
    EXPECT_EQ(GAME_GetPersonStatusTextId(&notable, &campaign), j.id) << j.job;
  }
}

TEST_F(PersonIconsTest, PersonTestsTheIconsRelyOn) {
  PlainPerson p;
  EXPECT_FALSE(p.HasAnyStatAbove(90));
  const struct {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so each row can carry its own
    // change.
    void (*set)(CPerson&);
  } notables[] = {
      {"historical", [](CPerson& q) { q.m_bHistorical = true; }},
      {"ruler", [](CPerson& q) { q.m_dwJobFlag = PERSON_JOB_RULER; }},
      {"political", [](CPerson& q) { q.m_nPoliticalSkill = 91; }},
      {"combat", [](CPerson& q) { q.m_nCombatSkill = 91; }},
      {"intelligence", [](CPerson& q) { q.m_nIntelligence = 91; }},
      {"leadership", [](CPerson& q) { q.m_nLeadership = 91; }},
      {"popularity", [](CPerson& q) { q.m_nPopularity = 451; }},
      {"riflemen", [](CPerson& q) { q.m_tableSkills.m_nUnitSkill6 = 91; }},
      {"archers", [](CPerson& q) { q.m_tableSkills.m_nUnitSkill3 = 91; }},
  };
  for (const auto& n : notables) {
    // A new person for each row, so that one high value cannot make the following rows pass.
    PlainPerson q;
    n.set(q);
    EXPECT_TRUE(q.HasAnyStatAbove(90)) << n.what;
  }
  p.m_nPopularity = 450;
  p.m_tableSkills.m_nUnitSkill4 = 99;  // no troop type reads it
  EXPECT_FALSE(p.HasAnyStatAbove(90));

  p.m_tableSkills.m_nUnitSkill6 = 33;
  p.m_tableSkills.m_nUnitSkill3 = 44;
  // The argument is a troop type, not the number in the field's name: type 3 reads m_nUnitSkill6
  // and type 4 reads m_nUnitSkill3. Type 5 has no skill and gives -1.
  EXPECT_EQ(p.GetUnitSkill(3), 33);
  EXPECT_EQ(p.GetUnitSkill(4), 44);
  EXPECT_EQ(p.GetUnitSkill(5), -1);

  // Own troops: a troop type and a command rating above 200; guests only under the guest rules.
  EXPECT_TRUE(p.HasOwnTroops());
  p.m_nCommandRating = 200;
  EXPECT_FALSE(p.HasOwnTroops());
  p.m_nCommandRating = 201;
  p.m_nTroopType = -1;
  EXPECT_FALSE(p.HasOwnTroops());
  p.m_nTroopType = 2;
  p.m_dwStatusFlags = PERSON_STATUS_GUEST;
  EXPECT_TRUE(p.HasOwnTroops());  // the build sets the guest rules
  p.m_dwJobFlag = PERSON_JOB_FREE;
  EXPECT_TRUE(p.IsGuestCharacter());
  // With the guest rules off, the guest status does not make a free person a guest character, but
  // the ninja job still does.
  g_dwGameFlags &= ~GAMEFLAG_GUEST_RULES;
  EXPECT_FALSE(p.HasOwnTroops());
  EXPECT_FALSE(p.IsGuestCharacter());
  p.m_dwJobFlag = PERSON_JOB_NINJA;
  EXPECT_TRUE(p.IsGuestCharacter());

  CPerson father, son, daughter, wife;
  father.m_nID = 1;
  son.m_nID = 2;
  daughter.m_nID = 3;
  wife.m_nID = 4;
  son.m_nFatherID = daughter.m_nFatherID = 1;
  father.m_nSpouseID = 4;
  EXPECT_TRUE(son.IsChildOf(1));
  EXPECT_FALSE(son.IsChildOf(0));
  // The ID -1 names nobody, so asking for a child of -1 must be false even for a person whose
  // father was never set.
  EXPECT_FALSE(father.IsChildOf(-1));
  EXPECT_TRUE(son.IsSiblingOf(daughter));
  EXPECT_FALSE(son.IsSiblingOf(wife));
  EXPECT_TRUE(father.IsCloseRelativeOf(son));
  EXPECT_TRUE(son.IsCloseRelativeOf(father));
  EXPECT_TRUE(son.IsCloseRelativeOf(daughter));
  EXPECT_TRUE(father.IsCloseRelativeOf(wife));
  // The son holds only his father's ID, and marriage links just the father and the wife, so no tie
  // runs between son and wife.
  EXPECT_FALSE(son.IsCloseRelativeOf(wife));
}

TEST_F(PersonIconsTest, PortraitPathsAreNormalised) {
  CPerson p;
  EXPECT_STREQ(p.GetPortraitFileName(), "Brask\\images\\cmn\\portraits\\cmn_icon_Portrait0.bmp");
  std::strcpy(p.m_szPortrait, "images\\cmn\\portraits\\varo\\male\\happyFriendly\\AldoMini.bmp");
  // The "Mini" ending is dropped from the file name and the variant's folder is put in front.
  EXPECT_STREQ(p.GetPortraitFileName(),
               "Brask\\images\\cmn\\portraits\\varo\\male\\happyFriendly\\Aldo.bmp");
  EXPECT_STREQ(p.GetPortraitFileName(),  // the folder is not put in front twice
               "Brask\\images\\cmn\\portraits\\varo\\male\\happyFriendly\\Aldo.bmp");
  // Under this variant no folder is added, while the "Bttl" ending is still dropped.
  SetVariant(EGameVariant::Irda);
  std::strcpy(p.m_szPortrait, "images\\cmn\\portraits\\BertBttl.bmp");
  EXPECT_STREQ(p.GetPortraitFileName(), "images\\cmn\\portraits\\Bert.bmp");
}

TEST_F(PersonIconsTest, ShortDisplayNames) {
  CLocalTextManager manager(16);
  CStrToIntMap defs, persons;
  manager.SetTextDefsMap(&defs);
  manager.SetPersonNameMap(&persons);
  // The names are looked up through the global text manager, which points at this test's local one
  // for the length of the scope. A name key leads to a block number, and the block holds the text.
  ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
  manager.GetTextBlock(2)->SetText(u"Unknown");
  defs.SetAt("LOCALTEXT_Irda_UNKNOWN_NAME", 2);
  manager.GetTextBlock(3)->SetText(u"Aldoric");
  manager.GetTextBlock(4)->SetText(u"Bertrandus");
  manager.GetTextBlock(5)->SetText(u"Cai Wen Ji");
  CCampaignData campaign(0);
  CLentToCampaign lent(campaign);

  // A historical person of the Brask build: the short-name text key.
  CPerson hist;
  hist.m_bHistorical = true;
  hist.m_nID = 70;
  hist.m_pCampaignData = &campaign;
  hist.m_strShortName = "Aldo";
  // The short name "Aldo" has no entry in the map, so the text can be found only through this key
  // made for ID 70.
  persons.SetAt("70050", 3);
  EXPECT_EQ(std::u16string(hist.GetShortDisplayName()), u"Aldoric");
  // Changing the text after the first call tells a stored name from a fresh lookup.
  manager.GetTextBlock(3)->SetText(u"Changed");
  EXPECT_EQ(std::u16string(hist.GetShortDisplayName()), u"Aldoric");  // cached

  // A generated person whose short name has no text: the common name, shortened with a dot.
  CPerson second;
  second.m_nID = 71;
  second.m_strShortName = "Bert";
  std::strcpy(second.m_szCommonName, "C_Bert");
  persons.SetAt("C_Bert", 4);
  // "Bertrandus" is cut to its first six letters plus a dot, seven characters in all. "Aldoric"
  // has seven and was left whole.
  EXPECT_EQ(std::u16string(second.GetShortDisplayName()), u"Bertra.");

  // A blank at position 5 ends the name there.
  CPerson third;
  third.m_nID = 72;
  std::strcpy(third.m_szCommonName, "C_Cai");
  manager.GetTextBlock(5)->SetText(u"Caius Wen");
  persons.SetAt("C_Cai", 5);
  EXPECT_EQ(std::u16string(third.GetShortDisplayName()), u"Caius");
  // Texts cut at any character: the blank goes instead.
  third.m_wstrDisplayName.Assign(u"");
  g_dwGameFlags |= GAMEFLAG_CHAR_WRAP;
  // Without its blank the text is "CaiusWen", eight characters, so six are kept and the dot is
  // added.
  EXPECT_EQ(std::u16string(third.GetShortDisplayName()), u"CaiusW.");
  g_dwGameFlags &= ~GAMEFLAG_CHAR_WRAP;

  // Nothing found: "Unknown" is not served from the cache, so a later call tries again.
  CPerson lost;
  lost.m_nID = 73;
  lost.m_strShortName = "Dor";
  std::strcpy(lost.m_szCommonName, "C_Dor");
  EXPECT_EQ(std::u16string(lost.GetShortDisplayName()), u"Unknown");
  manager.GetTextBlock(6)->SetText(u"Dora");
  persons.SetAt("Dor", 6);
  EXPECT_EQ(std::u16string(lost.GetShortDisplayName()), u"Dora");
}

TEST_F(PersonIconsTest, PortraitWithItsIconsInADialog) {
  CLocalTextManager manager(16);
  CStrToIntMap defs, persons;
  manager.SetTextDefsMap(&defs);
  manager.SetPersonNameMap(&persons);
  ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
  manager.GetTextBlock(3)->SetText(u"Aldo");
  persons.SetAt("Aldo", 3);

  CCampaignData campaign(0);
  CLentToCampaign lent(campaign);
  CPerson ruler, wife, son, cousin, stranger;
  ruler.m_nID = 1;
  ruler.m_dwJobFlag = PERSON_JOB_RULER;
  ruler.m_nSpouseID = 2;
  wife.m_nID = 2;
  son.m_nID = 3;
  son.m_nFatherID = 1;
  cousin.m_nID = 4;
  cousin.m_nFatherID = 9;
  ruler.m_nFatherID = 9;  // brothers by their father
  stranger.m_nID = 5;
  // Everyone is in the same nation and in the campaign's person list, so family ties to the ruler
  // can be found by ID.
  for (CPerson* p : {&ruler, &wife, &son, &cousin, &stranger}) {
    p->m_pCampaignData = &campaign;
    p->m_nNationID = 7;
    campaign.m_personList.AddTail(p);
  }
  son.m_strShortName = "Aldo";
  son.m_reward.m_nRewardLevel = 7;
  son.m_nTroopType = 3;
  son.m_tableSkills.m_nUnitSkill6 = 85;
  std::strcpy(son.m_szPortrait, "images\\cmn\\portraits\\son.bmp");

  CDDDialog dlg(CPoint2i(100, 50), 37, false);
  // The son goes at offset (10, 20) in a dialog at (100, 50), hence position (110, 70). 500 is the
  // portrait's ID, 600 the first image set and 700 the first icon sprite.
  CDDSprite* portrait = GAME_AddPersonStatusIcons(&dlg, &son, {10, 20}, 500, nullptr, 600, 700);
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->m_nID, 500);
  EXPECT_EQ(portrait->GetPosition(), CPoint2i(110, 70));
  for (int id = 600; id < 608; ++id) EXPECT_NE(dlg.GetImageSet(id), nullptr) << id;
  EXPECT_EQ(dlg.GetImageSet(602)->m_nRows, 5);  // the division types of the Brask build
  ASSERT_NE(portrait->GetCaption(), nullptr);
  EXPECT_EQ(std::u16string(portrait->GetCaption()->GetText()), u"Aldo");
  EXPECT_EQ(portrait->GetCaption()->m_nX, 4);
  EXPECT_EQ(portrait->GetCaption()->m_nY, 83);

  const CSpriteState star = dlg.GetSpriteState(700);
  // Icon positions follow the portrait: the star lies at (110 + 5, 70 + 53), and the child icon
  // below at an offset of (2, 2).
  EXPECT_EQ(CPoint2i(star.nX, star.nY), CPoint2i(115, 123));
  EXPECT_EQ(star.nColumn, 4);  // seven rewards show five stars
  const CSpriteState child = dlg.GetSpriteState(706);
  EXPECT_EQ(CPoint2i(child.nX, child.nY), CPoint2i(112, 72));
  EXPECT_EQ(dlg.GetSprite(706)->m_pImageSet, dlg.GetImageSet(606));
  const CSpriteState troop = dlg.GetSpriteState(702);
  EXPECT_EQ(CPoint2i(troop.nX, troop.nY), CPoint2i(111, 175));
  // The same cell as the ability icon for type 3 and value 85: the son has troop type 3, and the
  // skill read for it is m_nUnitSkill6, set to 85 above.
  EXPECT_EQ(CPoint2i(troop.nColumn, troop.nRow), CPoint2i(4, 1));

  // A second call finds the portrait and its icons and only refreshes the cells.
  son.m_reward.m_nRewardLevel = 2;
  const int sprites = dlg.m_mapSprites.GetCount();
  EXPECT_EQ(GAME_AddPersonStatusIcons(&dlg, &son, {0, 0}, 500, nullptr, 600, 700), portrait);
  EXPECT_EQ(dlg.m_mapSprites.GetCount(), sprites);
  // The column is the reward level less one, so level 2 gives 1, and it stops at 4.
  EXPECT_EQ(dlg.GetSpriteState(700).nColumn, 1);

  // The family icons and their absence, as children of a parent sprite.
  const struct {
    CPerson* person;
    // The icon shows the tie to the ruler, counted from sprite 700: 4 for himself, 5 for his wife,
    // 6 for a child, 7 for a brother. The child was checked above, so 6 must be missing in every
    // case here.
    int icon;  // set offset, -1 none
  } family[] = {{&ruler, 4}, {&wife, 5}, {&cousin, 7}, {&stranger, -1}};
  int portraitID = 510;
  for (const auto& f : family) {
    CDDDialog d(CPoint2i(0, 0), 37, false);
    CDDImageSet* set = MakeSet();
    d.m_listImageSets.m_lstSets.push_back(set);
    // The parent stands at (30, 40), so an offset of (5, 5) puts the portrait at (35, 45).
    CDDSprite* parent = d.NewSprite2(set, 1, 30, 40, 0);
    // Rewards and troops are switched off so that only the family icon can appear.
    f.person->m_reward.m_nRewardLevel = 0;
    f.person->m_nTroopType = -1;
    CDDSprite* p = GAME_AddPersonStatusIcons(&d, f.person, {5, 5}, portraitID, parent, 600, 700);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetParent(), parent);
    EXPECT_EQ(p->GetPosition(), CPoint2i(35, 45));
    EXPECT_FALSE(d.GetSpriteState(700).bExists);  // no rewards
    EXPECT_FALSE(d.GetSpriteState(702).bExists);  // no troops
    for (int k = 4; k <= 7; ++k)
      EXPECT_EQ(d.GetSpriteState(700 + k).bExists, k == f.icon) << f.person->m_nID << " " << k;
    ++portraitID;
  }
}

TEST_F(PersonIconsTest, TroopIconAndPortraitByVariant) {
  const struct {
    EGameVariant variant;
    CPoint2i troop;
    int unitRows;
  } cases[] = {{EGameVariant::Ulvo, {54, 92}, 4},
               {EGameVariant::Brask, {1, 105}, 5},
               {EGameVariant::Pemra, {-4, 104}, 4},
               {EGameVariant::Ozul, {-4, 104}, 5},
               {EGameVariant::Irda, {-10, -23}, 5}};
  for (const auto& c : cases) {
    SetVariant(c.variant);
    CPerson p;
    p.m_nTroopType = 0;
    std::strcpy(p.m_szPortrait, "Pics\\aldo.bmp");
    CDDDialog d(CPoint2i(0, 0), 37, false);
    ASSERT_NE(GAME_AddPersonStatusIcons(&d, &p, {0, 0}, 1, nullptr, 10, 20), nullptr);
    // Sprite 22 and image set 12 are the bases 20 and 10 plus 2, the place of the troop icon.
    const CSpriteState troop = d.GetSpriteState(22);
    EXPECT_EQ(CPoint2i(troop.nX, troop.nY), c.troop);
    EXPECT_EQ(d.GetImageSet(12)->m_nRows, c.unitRows);
  }
  // The Irda battle portrait is the stored picture's "Bttl" sibling.
  ASSERT_TRUE(WriteAll32("Pics/aldoBttl.bmp"));
  CPerson p;
  std::strcpy(p.m_szPortrait, "Pics\\aldo.bmp");
  CDDDialog d(CPoint2i(0, 0), 37, false);
  GAME_AddPersonStatusIcons(&d, &p, {0, 0}, 1, nullptr, 10, 20);
  // The written picture is 6 x 6, so a cell width of 6 shows that this file was used.
  EXPECT_EQ(d.GetImageSet(1)->m_nCellWidth, 6);  // loaded, not the blank picture
}
