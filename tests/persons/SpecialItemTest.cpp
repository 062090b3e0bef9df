/*
 * Exercises special items and the list that holds them: the binary record with its older versions,
 * the bonuses that follow from id, value and effect bits, the rules for handing an item to a
 * person, nation or castle, and random choice and name order. The record tests turn objects into
 * bytes through a work directory and read them back. The campaign's lists hold plain pointers to
 * objects the test owns, so the giving test has to empty those lists before the objects go out of
 * scope.
 */
#include <gtest/gtest.h>

#include <memory>

#include "campaign/CampaignData.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/FileDefs.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"

class SpecialItemTest : public WorkDirTest {};

TEST_F(SpecialItemTest, RecordRoundTripsAndOldVersions) {
  CSpecialItem item;
  item.m_nID = 12;
  item.m_dwEffects = SPECIAL_ITEM_LEADERSHIP | SPECIAL_ITEM_UNIT_SKILL_2;
  item.m_nClass = 15;
  item.m_strName.AssignText("Sword");
  std::snprintf(item.m_szText, sizeof item.m_szText, "old text");
  std::snprintf(item.m_szImageFile, sizeof item.m_szImageFile, "images\\sword.bmp");
  item.m_nValue = 4000;
  item.m_bClaimed = true;
  item.m_dwAbilities = 0x44;
  CSpecialItemList list;
  list.m_lstItems.push_back(&item);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs, false); });
  CSpecialItemList read;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs, false); }));
  ASSERT_EQ(read.GetCount(), 1);
  EXPECT_EQ(read.FindById(12)->m_dwAbilities, 0x44u);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { read.Write(fs, false); }), bytes);
  // The reader allocated its items, so true releases them; the other list holds the address of a
  // stack item and must be cleared with false.
  read.Clear(true);
  list.Clear(false);

  // Version 4: id, effects, class, castle and name; the owner stays -1 and the value 0.
  ByteBuilder b;
  b.I32(4).I32(3).U32(0x20000).I32(14).I32(6).Text("Cup");
  CSpecialItem v4;
  // Starts at 1 so that the 0 expected below has to come from the read.
  uint32_t left = 1;
  EXPECT_TRUE(ReadFromBytes(m_dir, b.Str(), [&](CFileStream& fs) { return v4.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(v4.m_nCastleID, 6);
  EXPECT_STREQ(v4.GetName().GetString(), "Cup");
  EXPECT_EQ(v4.m_nOwnerID, -1);
  EXPECT_EQ(v4.m_nValue, 0);
  EXPECT_EQ(v4.GetCombatSkillBonus(), 10);
  EXPECT_EQ(v4.GetLeadershipBonus(), 0);

  // A text longer than its field, an unknown version or a cut record fail.
  ByteBuilder longText;
  // The version 5 text has 1100 characters. Version 6 adds the image name, here 600 long. Of the
  // two integer records, 11 is the unknown version, while 10 is known but ends after one value.
  longText.I32(5).I32(3).U32(0).I32(0).I32(0).Text("x").I32(-1).Text(std::string(1100, 'a').c_str());
  ByteBuilder longImage;
  longImage.I32(6).I32(3).U32(0).I32(0).I32(0).Text("x").I32(-1).Text("t").Text(std::string(600, 'b').c_str());
  for (const std::string& bad : {longText.Str(), longImage.Str(), Ints({11, 1, 2}), Ints({10, 1})}) {
    CSpecialItem s;
    EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) { return s.Read(fs); })) << bad.size();
  }
  CSpecialItemList badList;
  // The new header replaces the first eight bytes, version and count, and promises two items where
  // one record follows. The first item reads well, yet the list must stay empty.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1, 2}) + bytes.substr(8), [&](CFileStream& fs) { return badList.Read(fs, false); }));
  EXPECT_EQ(badList.GetCount(), 0);
}

TEST(SpecialItem, ValuesEffectsAndImage) {
  CSpecialItem item;
  // The limits lie between 3333 and 3334 and between 6666 and 6667, with class 0 for the highest
  // values. A value of -1 lands in class 0 too, not beside 0 in class 2.
  for (auto [value, cls] : {std::pair{3333, 2}, {3334, 1}, {6666, 1}, {6667, 0}, {-1, 0}, {0, 2}}) {
    item.m_nValue = value;
    EXPECT_EQ(item.GetValueClass(), cls) << value;
  }
  EXPECT_EQ(GetSpecialItemEffectBonus(SPECIAL_ITEM_INTELLIGENCE), 10);
  EXPECT_EQ(GetSpecialItemEffectBonus(0x20), 0);
  item.m_nID = 4;
  EXPECT_EQ(item.GetSurvivalBonus(), 100);
  EXPECT_EQ(item.GetBattleValueD(), -100);
  item.m_nID = 7;
  EXPECT_EQ(item.GetSurvivalBonus(), -25);
  EXPECT_EQ(item.GetBattleValueB(true), 300);
  EXPECT_EQ(item.GetBattleValueB(false), 0);
  const std::string dummy =
      FILE_AddVariantFolder("images\\cmn\\specialitems\\cmn_specialitems_Dummy001.bmp");
  // An item without an image gets the dummy, and the getter also stores that path in the item.
  EXPECT_EQ(item.GetImageFileName(), dummy);
  EXPECT_STREQ(item.m_szImageFile, dummy.c_str());
}

TEST(SpecialItem, GivingPlacingAndLimits) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  CCampaignData campaign(1);
  CNation nation(3);
  nation.m_nCapitalID = 30;
  campaign.m_nationList.Add(&nation);
  CPerson person;
  person.m_nID = 9;
  person.m_nNationID = 3;
  person.m_nBaseCastleID = 31;
  person.m_pCampaignData = &campaign;
  person.m_nSatisfaction = 50;
  campaign.m_personList.AddTail(&person);
  // The list keeps raw pointers, so items sit behind unique_ptr: their addresses hold while the
  // vector grows.
  std::vector<std::unique_ptr<CSpecialItem>> items;
  auto make = [&](int32_t id, int32_t cls) {
    items.push_back(std::make_unique<CSpecialItem>());
    CSpecialItem* p = items.back().get();
    p->m_nID = id;
    p->m_nClass = cls;
    p->m_pCampaignData = &campaign;
    campaign.m_specialItemList.AddUnique(p);
    return p;
  };
  CSpecialItem* first = make(1, 15);
  first->m_nValue = 2500;
  // The item takes the person's id as owner and his base castle 31 as its place; with true,
  // satisfaction rises from 50 to 75.
  EXPECT_TRUE(first->GiveToPerson(&person, true));
  EXPECT_EQ(first->m_nOwnerID, 9);
  EXPECT_EQ(first->m_nCastleID, 31);
  EXPECT_EQ(person.m_nSatisfaction, 75);
  EXPECT_TRUE(first->IsOwnedByNation(3));
  EXPECT_FALSE(first->GiveToPerson(&person, false));  // already owned
  EXPECT_FALSE(make(2, 15)->GiveToPerson(&person, false));  // one of class 15 at most
  EXPECT_FALSE(make(3, 4)->GiveToPerson(&person, false));   // Pemra: no other classes
  // Items 2 and 3 were refused and don't count: item 1 and these four make five.
  for (int32_t id = 4; id <= 7; ++id) EXPECT_TRUE(make(id, -1)->GiveToPerson(&person, false)) << id;
  EXPECT_FALSE(make(8, -1)->GiveToPerson(&person, false));  // five items in all
  EXPECT_FALSE(make(9, -1)->GiveToPerson(nullptr, false));

  CSpecialItem* stored = make(10, 0);
  // A nation's item goes to its capital, castle 30; the unknown nation 99 leaves it without a
  // castle.
  stored->GiveToNation(3);
  EXPECT_EQ(stored->m_nCastleID, 30);
  EXPECT_EQ(campaign.m_specialItemList.CountStoredByNation(3), 1);
  stored->GiveToNation(99);
  EXPECT_EQ(stored->m_nCastleID, -1);
  stored->PlaceInCastle(30);
  EXPECT_TRUE(stored->IsFree());
  EXPECT_TRUE(first->ReleaseFromOwner());
  EXPECT_FALSE(first->HasOwner());
  EXPECT_FALSE(first->ReleaseFromOwner());

  campaign.m_personList.Clear(false);
  campaign.m_nationList.m_lstNations.clear();
  campaign.m_specialItemList.Clear(false);
}

TEST(SpecialItemList, RandomItemAndNameOrder) {
  CSpecialItem a, b, c;
  a.m_nID = b.m_nID = -1;
  CSpecialItemList list;
  EXPECT_EQ(list.GetRandomItem(), nullptr);
  list.AddUnique(&a);
  EXPECT_EQ(list.GetRandomItem(), &a);  // one item: whatever its id
  list.AddUnique(&b);
  EXPECT_EQ(list.GetRandomItem(), nullptr);  // no item with an id: no endless draw
  c.m_nID = 5;
  list.AddUnique(&c);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(list.GetRandomItem(), &c);

  a.m_strName.AssignText("b");
  b.m_strName.AssignText("\xe9");  // above every ASCII byte
  c.m_strName.AssignText("b");
  CSpecialItem d;
  d.m_strName.AssignText("a");
  list.AddUnique(&d);
  list.SortByName();
  // Both a and c are named "b" and keep their order of insertion, in the descending sort as well,
  // so that one is no plain reversal.
  EXPECT_EQ(list.m_lstItems, (std::list<CSpecialItem*>{&d, &a, &c, &b}));
  list.SortByNameDescending();
  EXPECT_EQ(list.m_lstItems, (std::list<CSpecialItem*>{&b, &a, &c, &d}));
}
