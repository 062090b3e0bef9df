// A treasure of the campaign: id, name, image, description key, effect bits that raise its
// owner's values, a class that limits how many of a kind a person carries, and its place (owned
// by a person, given to a nation, or lying in a castle). Stored as version 10; 1..10 read.
#pragma once

#include <cstdint>

#include "foundation/strings/MyString.h"

class CCampaignData;
class CFileStream;
class CRecordDigest;
class CPerson;

constexpr int32_t SPECIAL_ITEM_RECORD_VERSION = 10;
constexpr int32_t SPECIAL_ITEM_OLDEST_RECORD_VERSION = 1;
// What each version of the record brought.
constexpr int32_t SPECIAL_ITEM_V2_CLASS = 2;
constexpr int32_t SPECIAL_ITEM_V3_CASTLE_AND_NAME = 3;
constexpr int32_t SPECIAL_ITEM_V5_OWNER_AND_TEXT = 5;
constexpr int32_t SPECIAL_ITEM_V6_IMAGE = 6;
constexpr int32_t SPECIAL_ITEM_V7_DESCRIPTION_AND_NATION = 7;
constexpr int32_t SPECIAL_ITEM_V8_VALUE = 8;
constexpr int32_t SPECIAL_ITEM_V9_CLAIMED = 9;
constexpr int32_t SPECIAL_ITEM_V10_ABILITIES = 10;
static_assert(SPECIAL_ITEM_OLDEST_RECORD_VERSION < SPECIAL_ITEM_V2_CLASS && SPECIAL_ITEM_V10_ABILITIES <= SPECIAL_ITEM_RECORD_VERSION);
// Bytes of the stored text and image path, terminator included.
constexpr int SPECIAL_ITEM_TEXT_FIELD = 1025;
constexpr int SPECIAL_ITEM_IMAGE_FIELD = 523;
// Items one person may carry in all.
constexpr int SPECIAL_ITEM_PERSON_LIMIT = 5;

// Effect bits: each raises one value of the owner by 10.
constexpr uint32_t SPECIAL_ITEM_UNIT_SKILL_2 = 0x10;
constexpr uint32_t SPECIAL_ITEM_UNIT_SKILL_4 = 0x40;
constexpr uint32_t SPECIAL_ITEM_POPULARITY = 0x1000;
constexpr uint32_t SPECIAL_ITEM_UNIT_SKILL_0 = 0x4000;
constexpr uint32_t SPECIAL_ITEM_UNIT_SKILL_1 = 0x8000;
constexpr uint32_t SPECIAL_ITEM_POLITICAL_SKILL = 0x10000;
constexpr uint32_t SPECIAL_ITEM_COMBAT_SKILL = 0x20000;
constexpr uint32_t SPECIAL_ITEM_UNIT_SKILL_3 = 0x40000;
constexpr uint32_t SPECIAL_ITEM_LEADERSHIP = 0x80000;
constexpr uint32_t SPECIAL_ITEM_INTELLIGENCE = 0x800000;

// 10 for one bit of the effect table, 0 for any other value.
int GetSpecialItemEffectBonus(uint32_t dwBit);

class CSpecialItem {
 public:
  CSpecialItem() = default;
  CSpecialItem(const CSpecialItem&) = delete;
  CSpecialItem& operator=(const CSpecialItem&) = delete;
  ~CSpecialItem() = default;

  bool Write(CFileStream& fs);
  // Versions 1..10; what a version lacks keeps its value. False, logged, for another version,
  // a record cut short, or a text longer than its field.
  bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);

  CMyString GetName() const { return m_strName; }
  // The image path; an item without one gets the variant's dummy image, kept from then on.
  const char* GetImageFileName();
  // 2 for a value in 0..3333, 1 in 3334..6666, 0 otherwise.
  int GetValueClass() const;
  void PlaceInCastle(int32_t nCastleID);
  // No owner and no nation (the castle stays); returns -1.
  int ClearPlace();
  // Given to the nation: kept in its capital (castle -1 when the nation is not found).
  void GiveToNation(int32_t nNationID);
  // True, and no owner any more, when the owner is a person of the campaign.
  bool ReleaseFromOwner();
  bool IsOwnedByNation(int32_t nNationID) const;
  bool IsFree() const { return m_nOwnerID == -1 && m_nNationID == -1; }
  bool HasOwner() const { return m_nOwnerID != -1; }
  // The person becomes the owner when he carries fewer than 5 items, fewer than his limit of
  // this class, and the item has no owner; with bSatisfy his satisfaction rises by value / 100.
  bool GiveToPerson(CPerson* pPerson, bool bSatisfy);
  // Unowned, given to the nation and lying in one of its castles that is not special; with -1
  // any nation that is not special.
  bool IsStoredInNationCastle(int32_t nNationID) const;

  // 10 when the item carries the bit, else 0.
  int GetLeadershipBonus() const { return Bonus(SPECIAL_ITEM_LEADERSHIP); }
  int GetCombatSkillBonus() const { return Bonus(SPECIAL_ITEM_COMBAT_SKILL); }
  int GetIntelligenceBonus() const { return Bonus(SPECIAL_ITEM_INTELLIGENCE); }
  int GetPoliticalSkillBonus() const { return Bonus(SPECIAL_ITEM_POLITICAL_SKILL); }
  int GetPopularityBonus() const { return Bonus(SPECIAL_ITEM_POPULARITY); }
  int GetUnitSkillBonus0() const { return Bonus(SPECIAL_ITEM_UNIT_SKILL_0); }
  int GetUnitSkillBonus1() const { return Bonus(SPECIAL_ITEM_UNIT_SKILL_1); }
  int GetUnitSkillBonus2() const { return Bonus(SPECIAL_ITEM_UNIT_SKILL_2); }
  int GetUnitSkillBonus3() const { return Bonus(SPECIAL_ITEM_UNIT_SKILL_3); }
  int GetUnitSkillBonus4() const { return Bonus(SPECIAL_ITEM_UNIT_SKILL_4); }
  // Effects of particular items.
  int GetSurvivalBonus() const { return m_nID == 4 ? 100 : m_nID == 7 ? -25 : 0; }
  int GetBattleValueA() const { return m_nID == 23 ? 1000 : 0; }
  int GetBattleValueB(bool bFirst) const;
  int GetBattleValueC() const { return m_nID == 16 ? -200 : 0; }
  int GetBattleValueD() const { return m_nID == 4 ? -100 : 0; }
  bool IsSpecialId() const { return m_nID >= 54 && m_nID <= 56; }

  uint32_t m_dwEffects = 0;
  uint32_t m_dwAbilities = 0;  // special-ability bits given to the owner
  CCampaignData* m_pCampaignData = nullptr;  // not owned, not stored
  char m_szText[SPECIAL_ITEM_TEXT_FIELD] = {};
  char m_szImageFile[SPECIAL_ITEM_IMAGE_FIELD] = {};
  CMyString m_strDescriptionKey;
  int32_t m_nID = -1;
  int32_t m_nClass = 0;
  int32_t m_nCastleID = -1;
  int32_t m_nNationID = -1;
  CMyString m_strName{"Unknown item"};
  int32_t m_nOwnerID = -1;
  int32_t m_nValue = 0;
  bool m_bClaimed = false;  // handed out by a scripted event

 private:
  int Bonus(uint32_t dwBit) const { return (m_dwEffects & dwBit) ? 10 : 0; }
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};
