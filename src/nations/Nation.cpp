/*
 * Saves and loads a nation's record and answers a few questions about its capital, ruler and
 * status. One template, Transfer, lists the record's items once, and Write, Read and Describe each
 * run it with their own Io type, so the three cannot drift apart. Loading takes two passes: Read
 * leaves the key posts as person ids in m_anKeyPostLinkIDs, and ConvertLinkIDsToRealPointers turns
 * them into pointers once armies and persons can be looked up. Until that second pass has run,
 * GetKeyPost does not reflect the loaded record.
 */
#include "nations/Nation.h"

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/PersonIDRecord.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/GameFlags.h"

// Indexed by ENationKeyPost, so the order must follow that enum: 256, 512 and 1024 belong to the
// economic, military and culture ministers. The link pass forces these values onto the holders, so
// a swapped entry would change people's jobs on loading.
const uint32_t g_adwNationKeyPostJobFlags[NATION_KEY_POST_COUNT] = {
    PERSON_JOB_RULER, PERSON_JOB_HIGH_OFFICER, PERSON_JOB_PRIME_MINISTER, 256, 512, 1024};

namespace {

// The special nation of the Brask variant.
constexpr int32_t kBraskSpecialNationID = 24;
// A date map entry holds at least a nation id and the oldest date record.
constexpr uint32_t kMinTreatyDateBytes = 4 + 12;

// A treaty-date map: the count, then (nation id, date) in ascending id order.
template <class Io>
void TransferTreatyDateMap(Io& io, CNationTreatyDates& map, const char* pszWhat) {
  int32_t nCount = static_cast<int32_t>(map.size());
  io.Count(nCount, kMinTreatyDateBytes, pszWhat);
  if constexpr (Io::kWriting) {
    for (auto& [id, date] : map) {
      // The key of a map entry is const, while Value also serves reading and needs a variable it
      // may store into; hence the copy.
      int32_t nID = id;
      io.Value(nID, pszWhat);
      io.Record(date, pszWhat);
    }
  } else {
    for (int32_t i = 0; i < nCount && io.Ok(); ++i) {
      int32_t nID = 0;
      CDate date;
      io.Value(nID, pszWhat);
      io.Record(date, pszWhat);
      // An entry enters the map only when both its id and its date were read whole, so a record
      // cut short leaves no half-read date. A repeated id keeps the later date.
      if (io.Ok()) map[nID] = date;
    }
  }
}

}  // namespace

CNation::CNation(int32_t nID) : m_nID(nID) {}

// Only the treaties are owned and go with the nation; armies, castles and key-post holders are
// merely referred to.
CNation::~CNation() { m_listTreaties.Clear(true); }

CCastle* CNation::GetCapital() const { return m_castleList.FindByID(m_nCapitalID); }

// Searches the campaign's persons, not the ruler's key post, so it does not depend on the link
// pass. The first living match decides: with bAvailableOnly an unavailable ruler gives null and
// the search does not go on. The job flag must equal the ruler's exactly.
CPerson* CNation::GetRuler(bool bAvailableOnly) const {
  if (!m_pCampaignData) return nullptr;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_dwJobFlag == PERSON_JOB_RULER && p->m_nNationID == m_nID)
      return bAvailableOnly && !p->IsAvailable() ? nullptr : p;
  return nullptr;
}

// Kinship is asked from both sides, so a tie that only one of the two persons reports still
// counts. An unavailable ruler still has his family listed; without a ruler the list stays as it
// was.
void CNation::GetRulersFamily(CPersonList& listOut) const {
  const CPerson* pRuler = GetRuler(false);
  if (!pRuler || !m_pCampaignData) return;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p != pRuler && p->m_bAlive && p->m_nNationID == m_nID &&
        (p->IsCloseRelativeOf(*pRuler) || pRuler->IsCloseRelativeOf(*p)))
      listOut.AddTail(p);
}

// A nation built with the default id of -1 counts as special too.
bool CNation::IsSpecialNation() const {
  return m_nID < 0 || (m_nID == kBraskSpecialNationID && GAME_GetVariant() == EGameVariant::Brask);
}

// The order of these calls is the stored layout: moving one makes existing saves unreadable, and a
// new item needs a new version and its own gate. Example: a version 22 record skips 28 and 12
// bytes of former values, reads lists D and E, and ends before the treaty dates, which need 24.
// Writing uses version 37, so none of the skips applies there.
template <class Io>
void CNation::Transfer(Io& io, int32_t v) {
  // Comes first so that the log line of a failed Read can name the nation.
  io.Value(m_nID, "id");
  io.Record(m_listIntA, "list A");
  io.Record(m_listIntB, "list B");
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i) {
    // A linked holder goes before the stored id. Before the link pass the pointers are null and
    // the ids stand in, so a nation saved at that point keeps its posts; an empty post is stored
    // as -1.
    int32_t nHolderID = m_apKeyPosts[i] ? m_apKeyPosts[i]->m_nID : m_anKeyPostLinkIDs[i];
    io.Value(nHolderID, "key posts");
    if constexpr (!Io::kWriting) m_anKeyPostLinkIDs[i] = nHolderID;
    // A seventh person id of old records, dropped.
    if (i == NATION_POST_HIGH_OFFICER && v <= NATION_V21_LAST_SEVENTH_POST) io.Skip(4, "key posts");
  }
  io.Value(m_nColourID, "colour");
  io.String(m_strName, "name");
  io.String(m_strPeopleName, "people name");
  io.String(m_strAdjective, "adjective");
  io.String(m_strFurtherText, "further text");
  // All three sets have the same type, so the compiler would not notice a swap. The order here is
  // trade, military, political, whereas the dates and broken treaties further down go military,
  // political, trade.
  io.Record(m_setTradeTreaties, "trade treaties");
  io.Record(m_setMilitaryTreaties, "military treaties");
  io.Record(m_setPoliticalTreaties, "political treaties");
  io.Value(m_dwPolicyFlags, "policy flags");
  io.Value(m_nAIValue, "AI value");
  io.Value(m_dLevyRate, "levy rate");
  // A late addition placed in mid-record: the gates do not rise steadily from top to bottom.
  if (v >= NATION_V36_RESERVED_COUNTER) io.Value(m_nReservedCounter, "reserved counter");
  if (v <= NATION_V22_LAST_FORMER_INTS) io.Skip(7 * 4, "former policy values");
  io.Value(m_dwEventFlags, "event flags");
  io.Value(m_nDesiredArmyComposition, "army composition");
  io.Value(m_nAICounter, "AI counter");
  io.Values(m_anReservedTable, NATION_RESERVED_TABLE_SIZE, "reserved table");
  // The capital and the preferred colour are stored three times; the last pair read stands.
  for (int i = 0; i < 3; ++i) {
    io.Value(m_nPreferredColour, "preferred colour");
    io.Value(m_nCapitalID, "capital");
  }
  io.Record(m_intelligence, "intelligence");
  io.Record(m_setAtWar, "wars");
  io.Record(m_listIntC, "list C");
  io.Record(m_listTreaties, "treaties");
  io.Record(m_mapFriendship, "friendship");
  io.Record(m_mapSecond, "second map");
  io.Value(m_nFlagID, "flag");
  io.Value(m_nFallbackFlagID, "fallback flag");
  if (v <= NATION_V22_LAST_FORMER_INTS) io.Skip(3 * 4, "former flag values");
  io.Value(m_nCastlePolicyMode, "castle policy mode");
  io.Record(m_listWorldArmies, true, "world armies");
  if (v >= NATION_V17_PERSONS) {
    // The persons read here do not outlive the link pass, which empties both lists.
    CPersonIDRecord persons(m_personList, m_listPersonLinkIDs);
    io.Record(persons, "persons");
  }
  if (v >= NATION_V18_AI_VALUES) {
    io.Values(m_anAIValues, 4, "AI values");
    io.Values(m_anReservedValues, 3, "reserved values");
    io.Value(m_nJointAttackCountdown, "joint attack countdown");
    io.Value(m_nReservedValue2, "reserved value 2");
  }
  if (v >= NATION_V19_FORMER_LISTS)
    for (int i = 0; i < 6; ++i) {
      CIntList empty;  // lists no longer kept: written empty, read and dropped
      io.Record(empty, "former lists");
    }
  if (v >= NATION_V20_HISTORY) {
    io.Record(m_history, "history");
    io.Value(m_nCivilRewardFund, "civil reward fund");
  }
  if (v >= NATION_V21_LISTS_D_E) {
    io.Record(m_listIntD, "list D");
    io.Record(m_listIntE, "list E");
  }
  if (v >= NATION_V24_TREATY_DATES) {
    TransferTreatyDateMap(io, m_mapMilitaryTreatyDates, "military treaty dates");
    TransferTreatyDateMap(io, m_mapPoliticalTreatyDates, "political treaty dates");
    TransferTreatyDateMap(io, m_mapTradeTreatyDates, "trade treaty dates");
  }
  if (v >= NATION_V25_BROKEN_TREATIES) {
    io.Record(m_setBrokenMilitaryTreaties, "broken military treaties");
    io.Record(m_setBrokenPoliticalTreaties, "broken political treaties");
    io.Record(m_setBrokenTradeTreaties, "broken trade treaties");
  }
  if (v >= NATION_V26_EMPEROR) {
    io.Flag(m_bVisitingEmperor, "visiting emperor");
    io.Value(m_nEmperorFavour, "emperor favour");
  }
  if (v >= NATION_V27_TREASURY) io.Value(m_nTreasury, "treasury");
  if (v >= NATION_V28_FOREIGN_POLICY) io.Flag(m_bForeignPolicySwitch, "foreign policy switch");
  if (v >= NATION_V29_VALUE_PAIRS) {
    // From version 29 on the table is stored a second time, and on reading this later copy stands.
    io.Values(m_anReservedTable, NATION_RESERVED_TABLE_SIZE, "reserved table");
    for (auto& pair : m_aadValuePairs) io.Values(pair, 2, "value pairs");
  }
  if (v >= NATION_V30_CASTLE_POLICY) io.Values(m_anCastlePolicyValues, 2, "castle policy values");
  if (v >= NATION_V31_RESERVED) io.Value(m_nReserved31, "reserved 31");
  if (v >= NATION_V32_ABILITIES) io.Value(m_nAbilityFlags, "abilities");
  if (v >= NATION_V33_VARIANT_BITS) io.Value(m_dwVariantBits, "variant bits");
  if (v >= NATION_V34_VARIANT_WORD) io.Value(m_dwVariantWord2, "variant word");
  if (v >= NATION_V35_CASTLE_MEAN_GOLD) io.Value(m_nCastleMeanGold, "castle mean gold");
  if (v >= NATION_V37_GOVERNMENT) {
    io.Value(m_nMirrorNationID, "mirror nation");
    io.Record(m_government, "government");
  }
}

// The version goes ahead of the items because Read needs it to choose the gates. A nation loaded
// from an older record is saved as version 37.
bool CNation::Write(CFileStream& fs) {
  m_nVersion = NATION_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

bool CNation::Read(CFileStream& fs) {
  // Only these members are reset; the others keep what they held when the record lacks them, which
  // is why Read expects a freshly built nation.
  m_nFlagID = -1;
  m_nFallbackFlagID = -1;
  m_listWorldArmies.Clear(false);
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  m_nVersion = v;
  // Checked before any item is read, since the gates describe no layout outside 16 to 37.
  if (v < NATION_OLDEST_RECORD_VERSION || v > NATION_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CNation::Read - unknown version (%d)\n", v);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, v);
  // Failure is examined once, after all items, so on false the members may be partly overwritten
  // and the nation should not be used.
  if (!io.Ok()) {
    LogMessage(LOG_ERROR, "CNation::Read - nation %d: %s damaged or cut short\n", m_nID, io.Failed());
    return false;
  }
  return true;
}

// Needs every person's nation and base castle already loaded, as both are tested below. Works once
// per Read: the ids are used up, so a second call would empty all key posts.
void CNation::ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& armyMap,
                                           const CPersonIDMap& personMap) {
  m_listWorldArmies.ConvertLinkIDsToRealPointers(armyMap);
  m_intelligence.ConvertLinkIDsToRealPointers(armyMap);
  m_personList.Clear(false);
  m_listPersonLinkIDs.RemoveAll();
  // The first three posts have no name here, so a wrong job flag on a ruler, high officer or prime
  // minister is corrected without a log line.
  static const char* const kMinisters[NATION_KEY_POST_COUNT] = {
      nullptr, nullptr, nullptr, "economic minister", "military minister", "culture minister"};
  const int32_t campaignID = m_pCampaignData ? m_pCampaignData->m_nCampaignID : -1;
  for (int i = 0; i < NATION_KEY_POST_COUNT; ++i) {
    const int32_t id = m_anKeyPostLinkIDs[i];
    m_anKeyPostLinkIDs[i] = -1;
    m_apKeyPosts[i] = nullptr;
    // An id of -1 is a post that was stored empty, which is normal and not logged.
    if (id == -1) continue;
    auto it = personMap.find(id);
    CPerson* p = it == personMap.end() ? nullptr : it->second;
    // With the capital at castle 3, a minister based at castle 7 loses the post; his job flag is
    // left as it is, because the correction below is not reached.
    if (!p || p->m_nNationID != m_nID || p->m_nBaseCastleID != m_nCapitalID) {
      LogMessage(LOG_ERROR,
                 "CNation %d: holder %d of key post %d is not at the capital; post left empty\n",
                 m_nID, id, i);
      continue;
    }
    m_apKeyPosts[i] = p;
    // The post outweighs the person's own record: a holder of post 4 whose flag is 256 is logged
    // as military minister and set to 512.
    if (p->m_dwJobFlag != g_adwNationKeyPostJobFlags[i]) {
      if (kMinisters[i])
        LogMessage(LOG_ERROR,
                   "Person(id:%d, campaignid:%d) %s is %s but has job flag set to something else\n",
                   p->m_nID, campaignID, p->GetPersonalName(), kMinisters[i]);
      p->SetJobFlag(g_adwNationKeyPostJobFlags[i]);
    }
  }
}

// Uses the current layout whatever version was loaded, so the digest covers the same items as a
// save and gains any item added to Transfer.
void CNation::Describe(CRecordDigest& io) { Transfer(io, NATION_RECORD_VERSION); }
