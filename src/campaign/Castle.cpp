/*
 * Stores, restores and links one castle's record. Write, Read and Describe all run the one
 * Transfer, whose order of items is the record format, so an item added or moved there changes all
 * three at once. The record holds ids where the castle holds pointers: Read leaves the ids
 * waiting, and ConvertLinkIDsToRealPointers looks them up once persons, nations and territories
 * are in the maps. Until then a fresh castle has no owner or governor and GetNationID gives -1.
 * Read keeps the version in m_nVersion, by which CleanUpAfterRead picks its clamps.
 */
#include "campaign/Castle.h"

#include <algorithm>
#include <climits>

#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// Bounds of the legacy building entries.
constexpr int32_t kLegacyLimit = 1000000;

// The owner or governor id a record stores: the linked object's, else the id still waiting.
template <class T>
int32_t StoredLinkID(const T* p, int32_t nWaiting) {
  return p ? p->m_nID : nWaiting;
}
}  // namespace

CCastle::CCastle(int32_t nID) : m_nID(nID) {}

CCastle::~CCastle() {
  m_listFacilities.Clear(false);
  m_listReserveGenerals.Clear(false);
  m_personList.Clear(false);
}

// The version gates decide which items exist; an item a version lacks keeps its present value. A
// new item needs a new version and a gate, or older records would be read out of step. The
// template is defined here, so its instances come from the uses in this file.
template <class Io>
void CCastle::Transfer(Io& io, int32_t v) {
  if (v >= CASTLE_V51_TERRITORY_PART) io.Record(static_cast<CTerritory&>(*this), "territory part");
  io.Value(m_dwWorldArmyMissionExecutedByGovernor, "governor's mission");
  io.Value(m_dwWorldArmyMissionAssignedByNation, "nation's mission");
  io.Value(m_nTargetCastleID, "target castle id");
  io.Value(m_nReservedV, "reserved V");
  io.Value(m_dwFlags, "flags");
  io.Value(m_dwPolicyFlags, "policy flags");
  io.Record(m_ptPosition, "position");
  io.Value(m_nID, "id");
  io.Value(m_nReservedB, "reserved B");
  // Goes through a local because the record needs an id, not the pointer. A castle written before
  // its link pass still stores the waiting id this way instead of losing its owner.
  int32_t nNationID = StoredLinkID(m_pNation, m_nStoredNationID);
  io.Value(nNationID, "nation id");
  io.Value(m_nReservedA, "reserved A");
  int32_t nGovernorID = StoredLinkID(m_pGovernor, m_nStoredGovernorID);
  io.Value(nGovernorID, "governor id");
  // A read only parks the ids; the pointers stay untouched until the link pass.
  if constexpr (!Io::kWriting) {
    m_nStoredNationID = nNationID;
    m_nStoredGovernorID = nGovernorID;
  }
  io.Value(m_dReservedK, "reserved K");
  io.Value(m_byReservedL, "reserved L");
  io.Value(m_byReservedM, "reserved M");
  io.Value(m_nUnrest, "unrest");
  io.String(m_strTextB, "text B");
  io.String(m_strTextA, "text A");
  io.String(m_strName, "name");
  io.Record(m_listStoredIDs, "stored ids");
  io.Record(m_listReserveGenerals, true, "reserve generals");
  io.Record(m_table, "ratings table");
  io.Record(m_resource, "resource block");
  io.Value(m_nReservedJ, "reserved J");
  io.Value(m_dLocalTax, "tax rate");
  io.Values(m_anReservedZ, 3, "reserved Z");
  io.Value(m_nPublicOrder, "public order");
  io.Value(m_nPublicOrderChange, "public order change");
  io.Value(m_nGoldIncome, "gold income");
  io.Value(m_nReservedBlockTail, "reserved block tail");
  io.Value(m_dwAIDesiredArmyComposition, "army composition");
  // The reserved block's first element is never stored; its tail follows it a second time.
  io.Values(m_anReservedBlock + 1, 13, "reserved block");
  // On a read this second copy overwrites the tail read before the block, so both places must stay
  // in step.
  io.Value(m_nReservedBlockTail, "reserved block tail");
  io.Flag(m_bFlagR, "flag R");
  io.Flag(m_bFlagS, "flag S");
  io.Value(m_nCulture, "culture");
  io.Values(m_adPolicyWeight, 4, "policy weights");
  io.Value(m_dReservedC, "reserved C");
  io.Value(m_nReservedD, "reserved D");
  io.Value(m_dReservedG, "reserved G");
  io.Value(m_dReservedH, "reserved H");
  io.Value(m_dReservedI, "reserved I");
  io.Value(m_dReservedE, "reserved E");
  io.Value(m_dReservedF, "reserved F");
  io.Value(m_nPhilosophy, "religion");
  io.Values(m_adPhilosophyWeights, 3, "religion shares");
  if (v <= CASTLE_V48_LAST_FORMER_RELIGION) {
    // Older records store the religion once more as an 8-byte value; the one read above stays.
    io.Skip(8, "former religion value");
    // Version 45 alone gets here. These values were already read once above, and the ones read
    // here replace them, except reserved D, which keeps the first.
    if (v < CASTLE_V46_POLICY_VALUES_IN_PLACE) {
      // The oldest records keep the policy values here, in their own order (the integer among
      // them was stored as 8 bytes and is dropped).
      io.Value(m_dReservedC, "reserved C");
      io.Skip(8, "former reserved D");
      io.Value(m_dReservedE, "reserved E");
      io.Value(m_dReservedF, "reserved F");
      io.Value(m_dReservedG, "reserved G");
      io.Value(m_dReservedH, "reserved H");
      io.Value(m_dReservedI, "reserved I");
    }
  }
  if (v <= CASTLE_V56_LAST_LEGACY_BUILDINGS) {
    // The building entries of old records: their own layout, shorter in older versions.
    const int nEntries = v < CASTLE_V54_ELEVEN_LEGACY_BUILDINGS    ? 7
                         : v < CASTLE_V55_LEGACY_KINDS_AND_POINTS ? 11
                                                                  : CASTLE_LEGACY_BUILDINGS;
    for (int i = 0; i < nEntries; ++i) {
      SLegacyBuilding dropped;
      // Only the eleventh entry of version 54 (i = 10) has no place in memory. It is still read,
      // into locals, so that the items after it are found at the right position.
      const bool bKept = i < CASTLE_LEGACY_BUILDINGS;
      SLegacyBuilding& e = bKept ? m_aLegacyBuilding[i] : dropped;
      double dDroppedValue = 0.0;
      double& dValue = bKept ? m_adLegacyBuildingValue[i] : dDroppedValue;
      if (v >= CASTLE_V55_LEGACY_KINDS_AND_POINTS) io.Value(e.nKind, "legacy kind");
      io.Value(e.nCurrent, "legacy current");
      io.Flag(e.bBusy, "legacy busy flag");
      io.Record(e.date, "legacy date");
      io.Values(e.anValues, 2, "legacy values");
      io.Value(e.nValue, "legacy value");
      io.Value(e.nMaximum, "legacy maximum");
      io.Value(e.nPreviousCurrent, "legacy previous current");
      io.Value(e.nPreviousMaximum, "legacy previous maximum");
      io.Value(dValue, "legacy building value");
      if (v >= CASTLE_V55_LEGACY_KINDS_AND_POINTS) {
        io.Record(e.apt[0], "legacy point");
        io.Record(e.apt[1], "legacy point");
      }
      if (v >= CASTLE_V56_LEGACY_FURTHER_VALUE) io.Value(e.nFurther, "legacy further value");
    }
  }
  io.Value(m_nReservedY, "reserved Y");
  io.Value(m_dTaxContentment, "order economy");
  io.Value(m_dOrderSafety, "order safety");
  io.Value(m_dOrderFaith, "order faith");
  io.Flag(m_bRevolt, "revolt");
  io.Value(m_nReservedQ, "reserved Q");
  for (auto& group : m_aReservedTextSet)
    for (CMyString& str : group) io.String(str, "reserved texts");
  io.Values(m_adReservedValues, 14, "reserved values");
  io.Value(m_dPersonnelCostFactor, "personnel cost factor");
  if (v >= CASTLE_V47_SWITCHES)
    for (bool& b : m_abSwitches) io.Flag(b, "switches");
  if (v >= CASTLE_V48_STATUS_FLAGS) io.Value(m_dwFlags2, "status flags");
  if (v >= CASTLE_V50_BLOCKS) io.Record(m_listFacilities, true, "blocks");
  if (v >= CASTLE_V52_RESERVED_T) io.Value(m_nReservedT, "reserved T");
  if (v >= CASTLE_V53_SUSPENDED_TURNS) io.Value(m_nSuspendedTurns, "suspended turns");
  // Version 57 has neither the legacy buildings nor these countdowns, so the countdowns keep their
  // values.
  if (v >= CASTLE_V58_DAMAGE_COUNTDOWNS) {
    io.Values(m_anCountdowns, 6, "damage turns");
    io.Value(m_nCountdownValue, "damage mission bits");
    io.Value(m_nCountdownSourceID, "damage source id");
  }
  if (v >= CASTLE_V59_THREAT_RATIO) io.Value(m_dThreatRatio, "last threat ratio");
}

bool CCastle::Write(CFileStream& fs) {
  // Set first, because the same number is written and then steers the gates: at 59 every "from
  // version" gate is open and the blocks for old records are skipped.
  m_nVersion = CASTLE_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

bool CCastle::Read(CFileStream& fs) {
  // The link pass merges the waiting ids with the persons already listed, so both are emptied
  // here; leftovers would otherwise mix with the generals of this record.
  m_listReserveGenerals.Clear(false);
  m_listReserveGenerals.m_lstIDs.clear();
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_ERROR, "CCastle::Read() - castle record cut short\n");
    return false;
  }
  // Must be set before the cleanup, which chooses its clamps by it, even for a version that is
  // refused below.
  m_nVersion = nVersion;
  bool bOk = false;
  if (nVersion < CASTLE_OLDEST_RECORD_VERSION || nVersion > CASTLE_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CCastle::Read() - Unknown version of castle read in\n");
  } else {
    CRecordReader io(fs);
    Transfer(io, nVersion);
    // Asked once after the whole transfer; items read before a failure are not rolled back, so a
    // false result can leave the castle partly changed.
    bOk = io.Ok();
    if (!bOk)
      LogMessage(LOG_ERROR, "CCastle::Read() - castle %d (version %d): cannot read the %s\n", m_nID,
                 nVersion, io.Failed());
  }
  CleanUpAfterRead();
  return bOk;
}

void CCastle::CleanUpAfterRead() {
  for (int i : {0, 2, 1, 3}) m_adPolicyWeight[i] = std::clamp(m_adPolicyWeight[i], 0.0, 1.0);
  // Older records store the religion twice; whichever it is, it names one of the three.
  if (m_nVersion <= CASTLE_V48_LAST_FORMER_RELIGION)
    m_nPhilosophy = std::clamp(m_nPhilosophy, 0, 2);
  // Entries 7 to 9 do not occur in records before version 54 and are left alone.
  const int nEntries =
      m_nVersion < CASTLE_V54_ELEVEN_LEGACY_BUILDINGS ? 7 : CASTLE_LEGACY_BUILDINGS;
  for (int i = 0; i < nEntries; ++i) {
    SLegacyBuilding& e = m_aLegacyBuilding[i];
    // Records before version 55 carry no kind, so in a freshly made castle their entries still
    // have kind 0 and are passed over.
    if (e.nKind == 0) continue;
    e.nCurrent = std::clamp(e.nCurrent, 0, kLegacyLimit);
    // Needs the clamped count from the line above. The maximum ends up at least 1 and never below
    // the count: count 5 with maximum 3 gives 5, count -4 with maximum 0 gives count 0 and maximum
    // 1.
    e.nMaximum = std::min(std::max(e.nMaximum, std::max(e.nCurrent, 1)), kLegacyLimit);
    e.nPreviousCurrent = e.nCurrent;
    e.nPreviousMaximum = e.nMaximum;
  }
}

void CCastle::ConvertLinkIDsToRealPointers(const CPersonIDMap& persons,
                                           const CNationIDMap& nations,
                                           const CTerritoryIDMap& territories) {
  LogMessage(LOG_TRACE, "Entering CCastle::ConvertLinkIDsToRealPointers\n");
  // The owner comes first because the governor's check below compares with GetNationID. An owner
  // already linked is kept, and -1 means no owner, so it is not logged.
  if (!m_pNation) {
    auto it = nations.find(m_nStoredNationID);
    m_pNation = it == nations.end() ? nullptr : it->second;
    if (!m_pNation && m_nStoredNationID != -1) LogMissingLinkID("castle owner nation", m_nStoredNationID);
    m_nStoredNationID = -1;
  }

  if (!m_pGovernor && m_nStoredGovernorID != -1) {
    auto it = persons.find(m_nStoredGovernorID);
    CPerson* p = it == persons.end() ? nullptr : it->second;
    if (!p) LogMissingLinkID("castle governor", m_nStoredGovernorID);
    // A governor must be based here and serve the owner.
    if (p && p->m_nBaseCastleID == m_nID && p->m_nNationID == GetNationID()) m_pGovernor = p;
  }
  // Cleared whatever the outcome, so a governor who was refused is not written out again by
  // StoredLinkID.
  m_nStoredGovernorID = -1;

  std::list<CPerson*> generals;
  for (int32_t nPersonID : m_listReserveGenerals.m_lstIDs) {
    auto it = persons.find(nPersonID);
    CPerson* p = it == persons.end() ? nullptr : it->second;
    if (!p) {
      LogMissingLinkID("castle reserve general", nPersonID);
      continue;
    }
    // The flag must equal the general's job exactly. A ruler (16) lacks the governor bit 0x20 and
    // is dropped, while a person with that bit is turned into a general and kept.
    if (p->m_dwJobFlag != PERSON_JOB_GENERAL) {
      LogMessage(LOG_ERROR,
                 "Person found in general list who wasn't general (name:%s,id:%d,campaignid:%d)\n",
                 p->m_szFullName, p->m_nID, p->m_pCampaignData ? p->m_pCampaignData->m_nCampaignID
                                                               : -1);
      if (!(p->m_dwJobFlag & PERSON_JOB_GOVERNOR)) continue;
      p->m_dwJobFlag = PERSON_JOB_GENERAL;
    }
    generals.push_back(p);
  }
  m_listReserveGenerals.m_lstIDs.clear();
  // Persons linked earlier follow those just found by id, and null entries fall away. With the ids
  // cleared above, a further call does not add the same generals from them again.
  for (CPerson* p : m_listReserveGenerals.m_lstPersons)
    if (p) generals.push_back(p);
  m_listReserveGenerals.m_lstPersons = std::move(generals);

  if (m_pNation) m_pNation->m_castleList.Add(this);

  m_listFacilities.LinkIds(territories);
}

int32_t CCastle::GetNationID() const { return m_pNation ? m_pNation->m_nID : -1; }

bool CCastle::IsCapital() const { return m_pNation && m_pNation->m_nCapitalID == m_nID; }

// An id is special only together with its variant: 8 counts in Ozul, and in Brask without the
// classic world map, but not in Pemra.
bool CCastle::IsSpecialCastle() const {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
      return m_nID == 28;
    case EGameVariant::Brask:
      return m_nID == 38 || (m_nID == 8 && !g_bBuildClassicWorldMap);
    case EGameVariant::Ozul:
      return m_nID == 8;
    default:
      return false;
  }
}

// Uses the current version, not m_nVersion, so a castle loaded from an old record is described by
// the same items as one loaded from a new record.
void CCastle::Describe(CRecordDigest& io) { Transfer(io, CASTLE_RECORD_VERSION); }
