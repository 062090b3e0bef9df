#include "nations/Nation.h"

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/GameFlags.h"

const uint32_t g_adwNationKeyPostJobFlags[NATION_KEY_POST_COUNT] = {
    PERSON_JOB_RULER, PERSON_JOB_HIGH_OFFICER, PERSON_JOB_PRIME_MINISTER, 256, 512, 1024};

namespace {

// The special nation of the Brask variant.
constexpr int32_t kBraskSpecialNationID = 24;
// A date map entry holds at least a nation id and the oldest date record.
constexpr uint32_t kMinTreatyDateBytes = 4 + 12;

bool WriteDateMap(CFileStream& fs, CNationTreatyDates& map) {
  fs.WriteInt(static_cast<int32_t>(map.size()));
  for (auto& [id, date] : map) {
    fs.WriteInt(id);
    date.Write(fs);
  }
  return true;
}

bool ReadDateMap(CFileStream& fs, CNationTreatyDates& map) {
  int32_t count = 0;
  if (!fs.ReadInt(count)) return false;
  if (count < 0 || static_cast<uint32_t>(count) > fs.GetRemaining() / kMinTreatyDateBytes) {
    LogMessage(LOG_ERROR, "CNation::ReadTreatyDates - count %d beyond the bytes left\n", count);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    CDate date;
    if (!fs.ReadInt(id) || !date.Read(fs)) return false;
    map[id] = date;
  }
  return true;
}

bool SkipInts(CFileStream& fs, int n) {
  for (int i = 0; i < n; ++i) {
    int32_t skipped = 0;
    if (!fs.ReadInt(skipped)) return false;
  }
  return true;
}

}  // namespace

CNation::CNation(int32_t nID) : m_nID(nID) {}

CNation::~CNation() { m_listTreaties.Clear(true); }

CCastle* CNation::GetCapital() const { return m_castleList.FindByID(m_nCapitalID); }

CPerson* CNation::GetRuler(bool bAvailableOnly) const {
  if (!m_pCampaignData) return nullptr;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_dwJobFlag == PERSON_JOB_RULER && p->m_nNationID == m_nID)
      return bAvailableOnly && !p->IsAvailable() ? nullptr : p;
  return nullptr;
}

void CNation::GetRulersFamily(CPersonList& listOut) const {
  const CPerson* pRuler = GetRuler(false);
  if (!pRuler || !m_pCampaignData) return;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p != pRuler && p->m_bAlive && p->m_nNationID == m_nID &&
        (p->IsCloseRelativeOf(*pRuler) || pRuler->IsCloseRelativeOf(*p)))
      listOut.AddTail(p);
}

bool CNation::IsSpecialNation() const {
  return m_nID < 0 || (m_nID == kBraskSpecialNationID && GAME_GetVariant() == EGameVariant::Brask);
}

bool CNation::WriteTreatyDates(CFileStream& fs) {
  WriteDateMap(fs, m_mapMilitaryTreatyDates);
  WriteDateMap(fs, m_mapPoliticalTreatyDates);
  return WriteDateMap(fs, m_mapTradeTreatyDates);
}

bool CNation::ReadTreatyDates(CFileStream& fs) {
  return ReadDateMap(fs, m_mapMilitaryTreatyDates) && ReadDateMap(fs, m_mapPoliticalTreatyDates) &&
         ReadDateMap(fs, m_mapTradeTreatyDates);
}

bool CNation::Write(CFileStream& fs) {
  m_nVersion = NATION_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nID);
  m_listIntA.Write(fs);
  m_listIntB.Write(fs);
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i)
    fs.WriteInt(m_apKeyPosts[i] ? m_apKeyPosts[i]->m_nID : m_anKeyPostLinkIDs[i]);
  fs.WriteInt(m_nColourID);
  WriteText(fs, m_strName);
  WriteText(fs, m_strPeopleName);
  WriteText(fs, m_strAdjective);
  WriteText(fs, m_strFurtherText);
  m_setTradeTreaties.Write(fs);
  m_setMilitaryTreaties.Write(fs);
  m_setPoliticalTreaties.Write(fs);
  fs.WriteValue(m_dwPolicyFlags);
  fs.WriteInt(m_nAIValue);
  fs.WriteValue(m_dLevyRate);
  fs.WriteInt(m_nReservedCounter);
  fs.WriteValue(m_dwEventFlags);
  fs.WriteInt(m_nDesiredArmyComposition);
  fs.WriteInt(m_nAICounter);
  WriteInts(fs, m_anReservedTable, NATION_RESERVED_TABLE_SIZE);
  for (int i = 0; i < 3; ++i) {
    fs.WriteInt(m_nPreferredColour);
    fs.WriteInt(m_nCapitalID);
  }
  m_intelligence.Write(fs);
  m_setAtWar.Write(fs);
  m_listIntC.Write(fs);
  m_listTreaties.Write(fs);
  m_mapFriendship.Write(fs);
  m_mapSecond.Write(fs);
  fs.WriteInt(m_nFlagID);
  fs.WriteInt(m_nFallbackFlagID);
  fs.WriteInt(m_nCastlePolicyMode);
  m_listWorldArmies.Write(fs, true);
  WritePersonIDs(fs, m_personList, m_listPersonLinkIDs);
  WriteInts(fs, m_anAIValues, 4);
  WriteInts(fs, m_anReservedValues, 3);
  fs.WriteInt(m_nJointAttackCountdown);
  fs.WriteInt(m_nReservedValue2);
  CIntList empty;
  for (int i = 0; i < 6; ++i) empty.Write(fs);
  m_history.Write(fs);
  fs.WriteInt(m_nCivilRewardFund);
  m_listIntD.Write(fs);
  m_listIntE.Write(fs);
  WriteTreatyDates(fs);
  m_setBrokenMilitaryTreaties.Write(fs);
  m_setBrokenPoliticalTreaties.Write(fs);
  m_setBrokenTradeTreaties.Write(fs);
  WriteByteFlag(fs, m_bVisitingEmperor);
  fs.WriteInt(m_nEmperorFavour);
  fs.WriteInt(m_nTreasury);
  WriteByteFlag(fs, m_bForeignPolicySwitch);
  WriteInts(fs, m_anReservedTable, NATION_RESERVED_TABLE_SIZE);
  fs.Write(m_aadValuePairs, sizeof m_aadValuePairs);
  WriteInts(fs, m_anCastlePolicyValues, 2);
  fs.WriteInt(m_nReserved31);
  fs.WriteInt(m_nAbilityFlags);
  fs.WriteValue(m_dwVariantBits);
  fs.WriteValue(m_dwVariantWord2);
  fs.WriteInt(m_nCastleMeanGold);
  fs.WriteInt(m_nMirrorNationID);
  m_government.Write(fs);
  return true;
}

bool CNation::Read(CFileStream& fs) {
  m_nFlagID = -1;
  m_nFallbackFlagID = -1;
  m_listWorldArmies.Clear(false);
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  m_nVersion = v;
  if (v < NATION_OLDEST_RECORD_VERSION || v > NATION_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CNation::Read - unknown version (%d)\n", v);
    return false;
  }
  auto fail = [this](const char* pszWhat) {
    LogMessage(LOG_ERROR, "CNation::Read - nation %d: %s damaged or cut short\n", m_nID, pszWhat);
    return false;
  };
  if (!fs.ReadInt(m_nID) || !m_listIntA.Read(fs) || !m_listIntB.Read(fs)) return fail("header");
  // Up to version 21 a seventh person id stood after the first two; it is dropped.
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i) {
    if (!fs.ReadInt(m_anKeyPostLinkIDs[i])) return fail("key posts");
    if (i == NATION_POST_HIGH_OFFICER && v <= 21 && !SkipInts(fs, 1)) return fail("key posts");
  }
  if (!fs.ReadInt(m_nColourID) || !ReadText(fs, m_strName) || !ReadText(fs, m_strPeopleName) ||
      !ReadText(fs, m_strAdjective) || !ReadText(fs, m_strFurtherText))
    return fail("names");
  if (!m_setTradeTreaties.Read(fs) || !m_setMilitaryTreaties.Read(fs) ||
      !m_setPoliticalTreaties.Read(fs))
    return fail("treaty sets");
  if (!fs.ReadValue(m_dwPolicyFlags) || !fs.ReadInt(m_nAIValue) || !fs.ReadValue(m_dLevyRate))
    return fail("policy");
  if (v >= 36 && !fs.ReadInt(m_nReservedCounter)) return fail("policy");
  if (v <= 22 && !SkipInts(fs, 7)) return fail("policy");
  if (!fs.ReadValue(m_dwEventFlags) || !fs.ReadInt(m_nDesiredArmyComposition) ||
      !fs.ReadInt(m_nAICounter) || !ReadInts(fs, m_anReservedTable, NATION_RESERVED_TABLE_SIZE))
    return fail("policy");
  for (int i = 0; i < 3; ++i)
    if (!fs.ReadInt(m_nPreferredColour) || !fs.ReadInt(m_nCapitalID)) return fail("capital");
  if (!m_intelligence.Read(fs)) return fail("intelligence");
  if (!m_setAtWar.Read(fs) || !m_listIntC.Read(fs)) return fail("wars");
  if (!m_listTreaties.Read(fs)) return fail("treaties");
  if (!m_mapFriendship.Read(fs) || !m_mapSecond.Read(fs)) return fail("friendships");
  if (!fs.ReadInt(m_nFlagID) || !fs.ReadInt(m_nFallbackFlagID)) return fail("flags");
  if (v <= 22 && !SkipInts(fs, 3)) return fail("flags");
  if (!fs.ReadInt(m_nCastlePolicyMode) || !m_listWorldArmies.Read(fs, true))
    return fail("world armies");
  if (v >= 17 && !ReadPersonIDs(fs, m_listPersonLinkIDs)) return fail("persons");
  if (v >= 18 && (!ReadInts(fs, m_anAIValues, 4) || !ReadInts(fs, m_anReservedValues, 3) ||
                  !fs.ReadInt(m_nJointAttackCountdown) || !fs.ReadInt(m_nReservedValue2)))
    return fail("AI values");
  if (v >= 19)
    for (int i = 0; i < 6; ++i) {
      CIntList scratch;
      if (!scratch.Read(fs)) return fail("old lists");
    }
  if (v >= 20 && (!m_history.Read(fs) || !fs.ReadInt(m_nCivilRewardFund))) return fail("history");
  if (v >= 21 && (!m_listIntD.Read(fs) || !m_listIntE.Read(fs))) return fail("lists");
  if (v >= 24 && !ReadTreatyDates(fs)) return fail("treaty dates");
  if (v >= 25 && (!m_setBrokenMilitaryTreaties.Read(fs) || !m_setBrokenPoliticalTreaties.Read(fs) ||
                  !m_setBrokenTradeTreaties.Read(fs)))
    return fail("broken treaties");
  if (v >= 26 && (!ReadByteFlag(fs, m_bVisitingEmperor) || !fs.ReadInt(m_nEmperorFavour)))
    return fail("emperor");
  if (v >= 27 && !fs.ReadInt(m_nTreasury)) return fail("treasury");
  if (v >= 28 && !ReadByteFlag(fs, m_bForeignPolicySwitch)) return fail("foreign policy");
  if (v >= 29 && (!ReadInts(fs, m_anReservedTable, NATION_RESERVED_TABLE_SIZE) ||
                  !fs.Read(m_aadValuePairs, sizeof m_aadValuePairs)))
    return fail("reserved values");
  if (v >= 30 && !ReadInts(fs, m_anCastlePolicyValues, 2)) return fail("castle policy");
  if (v >= 31 && !fs.ReadInt(m_nReserved31)) return fail("reserved values");
  if (v >= 32 && !fs.ReadInt(m_nAbilityFlags)) return fail("abilities");
  if (v >= 33 && !fs.ReadValue(m_dwVariantBits)) return fail("variant bits");
  if (v >= 34 && !fs.ReadValue(m_dwVariantWord2)) return fail("variant bits");
  if (v >= 35 && !fs.ReadInt(m_nCastleMeanGold)) return fail("castle gold");
  if (v >= 37 && (!fs.ReadInt(m_nMirrorNationID) || !m_government.Read(fs)))
    return fail("government");
  return true;
}

void CNation::ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& armyMap,
                                           const CPersonIDMap& personMap) {
  m_listWorldArmies.ConvertLinkIDsToRealPointers(armyMap);
  m_intelligence.ConvertLinkIDsToRealPointers(armyMap);
  m_personList.Clear(false);
  m_listPersonLinkIDs.RemoveAll();
  static const char* const kMinisters[NATION_KEY_POST_COUNT] = {
      nullptr, nullptr, nullptr, "economic minister", "military minister", "culture minister"};
  const int32_t campaignID = m_pCampaignData ? m_pCampaignData->m_nCampaignID : -1;
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i) {
    const int32_t id = m_anKeyPostLinkIDs[i];
    m_anKeyPostLinkIDs[i] = -1;
    m_apKeyPosts[i] = nullptr;
    if (id == -1) continue;
    auto it = personMap.find(id);
    CPerson* p = it == personMap.end() ? nullptr : it->second;
    if (!p || p->m_nNationID != m_nID || p->m_nBaseCastleID != m_nCapitalID) {
      LogMessage(LOG_ERROR,
                 "CNation %d: holder %d of key post %d is not at the capital; post left empty\n",
                 m_nID, id, i);
      continue;
    }
    m_apKeyPosts[i] = p;
    if (p->m_dwJobFlag != g_adwNationKeyPostJobFlags[i]) {
      if (kMinisters[i])
        LogMessage(LOG_ERROR,
                   "Person(id:%d, campaignid:%d) %s is %s but has job flag set to something else\n",
                   p->m_nID, campaignID, p->GetPersonalName(), kMinisters[i]);
      p->SetJobFlag(g_adwNationKeyPostJobFlags[i]);
    }
  }
}
