/*
 * Keeps, stores and restores what one person remembers of past turns. A single template lists the
 * stored items in order, and writing, reading and the digest all run through it, so the three
 * cannot drift apart. During a turn, changes by cause are added to the last entry of each cause's
 * list. Remember then closes the turn by appending the person's present state and opening fresh
 * entries of 0. The job and event-bit queries walk these lists from the newest end, so new entries
 * must go to the tail and old ones must leave from the head.
 */
#include "persons/PersonMemory.h"

#include <algorithm>
#include <climits>

#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
// Causes whose histories and totals are stored; the last of each array never is.
constexpr int kStoredSatisfactionCauses = 15;
constexpr int kMaxDisliked = 5;
constexpr int kHistoryTurns = 12;

// Appends the value and drops the oldest entries beyond the remembered turns.
void AppendToHistory(CIntList& list, int32_t nValue) {
  list.AddTail(nValue);
  while (list.GetCount() > kHistoryTurns) list.m_lstValues.pop_front();
}

void DropOldest(CIntList& list) {
  if (!list.m_lstValues.empty()) list.m_lstValues.pop_front();
}
}  // namespace

CPersonMemory::CPersonMemory() = default;

// The order of the calls is the record layout: moving, inserting or removing one breaks the
// reading of records already written. A new item needs a higher MEMORY_RECORD_VERSION and a gate
// of its own, as the ones below have. The early returns work because versions 1 to 3 end exactly
// there.
template <class Io>
void CPersonMemory::Transfer(Io& io, int32_t v) {
  io.Value(m_nSpareValue, "spare value");
  io.Record(m_listJobHistory, "job history");
  io.Record(m_listPopularityHistory, "popularity history");
  io.Record(m_listFavouredIDs, "favoured ids");
  io.Record(m_listDislikedIDs, "disliked ids");
  io.Record(m_listToldEventBits, "told event bits");
  io.Record(m_listBaseCastleHistory, "base castle history");
  io.Record(m_listFavouredGeneralsHistory, "favoured generals history");
  io.Record(m_listSpareB, "spare list B");
  io.Record(m_listCastleTroopsHistory, "castle troops history");
  io.Record(m_listSpareC, "spare list C");
  io.Record(m_listSpareD, "spare list D");
  io.Record(m_listSpareE, "spare list E");
  io.Record(m_listPopularityRatioHistory, "popularity ratio history");
  io.Record(m_listSpareF, "spare list F");
  io.Record(m_listSpareG, "spare list G");
  io.Record(m_listSpareH, "spare list H");
  if (v < MEMORY_V2_EVENT_BITS) return;
  io.Value(m_dwEventBits, "event bits");
  if (v < MEMORY_V3_EVENT_BITS_HISTORY) return;
  io.Value(m_nSpareValue2, "spare value 2");
  io.Record(m_listEventBitsHistory, "event bits history");
  if (v < MEMORY_V4_CAUSES) return;

  // The satisfaction causes and popularity causes each version stored.
  const int nPairs = v < MEMORY_V8_TEN_SATISFACTION_CAUSES ? 9
                     : v < MEMORY_V10_ALL_CAUSES           ? 10
                                                           : kStoredSatisfactionCauses;
  const int nPopularity = v < MEMORY_V5_POPULARITY_CAUSES ? 0
                          : v < MEMORY_V10_ALL_CAUSES     ? 8
                                                          : PERSON_POPULARITY_CAUSES;
  // Versions 4 to 7 hold 9 pairs, 8 and 9 hold 10, and later ones 15. Popularity lists number 0 in
  // version 4, 8 in versions 5 to 9 and 9 from version 10. A version 6 record is thus taken as 9
  // pairs, the dropped pair, then 8 popularity lists.
  for (int k = 0; k < nPairs; ++k) {
    io.Record(m_alistSatisfactionByCause[k], "satisfaction by cause");
    io.Value(m_anSatisfactionTotalByCause[k], "satisfaction total by cause");
  }
  if (v <= MEMORY_V6_LAST_FORMER_TENTH_CAUSE) {
    // A tenth cause these versions kept and later versions numbered anew.
    CIntList dropped;
    int32_t nDropped = 0;
    // The pair has to be consumed although its values are thrown away, or the popularity lists
    // after it would be read from the wrong place.
    io.Record(dropped, "former tenth cause");
    io.Value(nDropped, "former tenth cause total");
  }
  for (int k = 0; k < nPopularity; ++k)
    io.Record(m_alistPopularityByCause[k], "popularity by cause");
  if (v >= MEMORY_V9_FORMER_NATIONS) io.Record(m_listFormerNations, "former nations");
  if (v >= MEMORY_V11_SPOKEN_TEXTS) {
    io.Record(m_listSpokenTextIDs, "spoken text ids");
    io.Record(m_listSpareA, "spare list A");
  }
  if (v >= MEMORY_V12_MARK_FLAGS) io.Value(m_dwMarkFlags, "mark flags");
}

void CPersonMemory::Write(CFileStream& fs) {
  // The version stands outside Transfer because Read must know it before it can choose the gates.
  fs.WriteInt(MEMORY_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, MEMORY_RECORD_VERSION);
}

bool CPersonMemory::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_ERROR, "CPersonMemory::Read - the memory ends before its version\n");
    return false;
  }
  // Rejected before any item is read, since the layout of an unknown version cannot be followed.
  if (nVersion < MEMORY_OLDEST_RECORD_VERSION || nVersion > MEMORY_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CPersonMemory::Read - unknown memory version %d\n", nVersion);
    return false;
  }
  // Read into a copy so that a record cut short or with a bad list changes nothing.
  CPersonMemory m(*this);
  CRecordReader io(fs);
  m.Transfer(io, nVersion);
  if (!io.Ok()) {
    LogMessage(LOG_ERROR,
               "CPersonMemory::Read - the memory (version %d) ends or is damaged in its %s\n",
               nVersion, io.Failed());
    return false;
  }
  *this = m;
  return true;
}

void CPersonMemory::Describe(CRecordDigest& io) { Transfer(io, MEMORY_RECORD_VERSION); }

void CPersonMemory::Reset() {
  // A list missing here survives the change of nation, so a newly added history needs a decision
  // whether it belongs in this set.
  for (CIntList* p :
       {&m_listJobHistory, &m_listPopularityHistory, &m_listToldEventBits, &m_listSpokenTextIDs,
        &m_listSpareA, &m_listBaseCastleHistory, &m_listFavouredGeneralsHistory, &m_listSpareB,
        &m_listCastleTroopsHistory, &m_listSpareC, &m_listSpareD, &m_listSpareE,
        &m_listPopularityRatioHistory, &m_listSpareF, &m_listSpareG})
    p->RemoveAll();
  m_dwEventBits = 0;
  m_dwMarkFlags = 0;
}

void CPersonMemory::AddDislikedPerson(int32_t nPersonID) {
  // A repeated id keeps its old place and is not renewed as the newest. With 1, 2, 3, 4, 5 held,
  // adding 6 leaves 2 to 6, while adding 1 changes nothing.
  if (!m_listDislikedIDs.Contains(nPersonID)) m_listDislikedIDs.AddTail(nPersonID);
  while (m_listDislikedIDs.GetCount() > kMaxDisliked) m_listDislikedIDs.PopFront();
}

uint32_t CPersonMemory::GetUntoldEventBits(int nTurns) const {
  // Joins the words of the newest talks and masks them out: with 0xC set this turn and 0x4 told,
  // 0x8 remains. With nTurns at 0 nothing counts as told.
  uint32_t dwTold = 0;
  int n = 0;
  for (auto it = m_listToldEventBits.m_lstValues.rbegin();
       it != m_listToldEventBits.m_lstValues.rend() && n < nTurns; ++it, ++n)
    dwTold |= static_cast<uint32_t>(*it);
  return m_dwEventBits & ~dwTold;
}

uint32_t CPersonMemory::GetBestRecentJob(int nTurns) const {
  const uint32_t dwCurrent = m_pPerson ? m_pPerson->m_dwJobFlag : 0;
  if (m_listJobHistory.IsEmpty()) return dwCurrent;
  // Without an owner every rank is 0, so a history with entries yields 0.
  const int nCurrentRank = m_pPerson ? m_pPerson->GetJobRank(dwCurrent) : 0;
  uint32_t dwBest = 0;
  int nBestRank = 0;
  int n = 0;
  for (auto it = m_listJobHistory.m_lstValues.rbegin();
       it != m_listJobHistory.m_lstValues.rend() && n < nTurns; ++it, ++n) {
    const uint32_t dwJob = static_cast<uint32_t>(*it);
    const int nRank = m_pPerson ? m_pPerson->GetJobRank(dwJob) : 0;
    // The result may rank below the current job: with a current rank of 300 and remembered ranks
    // of 300 and 200, the job of rank 200 is returned. The strict comparison of ranks keeps the
    // newer of two equals.
    if (nRank > 0 && nRank != nCurrentRank && nRank > nBestRank) {
      dwBest = dwJob;
      nBestRank = nRank;
    }
  }
  return dwBest;
}

int CPersonMemory::GetTurnsSinceBestJob(int /*nTurns*/) const {
  // The whole history is searched: it never holds more than twelve turns.
  if (!m_pPerson) return 0;
  const int nCurrentRank = m_pPerson->GetJobRank(m_pPerson->m_dwJobFlag);
  // Starting from the current rank lets only higher jobs count, unlike GetBestRecentJob.
  int nBestRank = nCurrentRank;
  for (int32_t nJob : m_listJobHistory.m_lstValues) {
    const int nRank = m_pPerson->GetJobRank(static_cast<uint32_t>(nJob));
    if (nRank > 0 && nRank != nCurrentRank && nRank > nBestRank) nBestRank = nRank;
  }
  if (nBestRank == nCurrentRank) return 0;
  int nCount = 0;
  for (auto it = m_listJobHistory.m_lstValues.rbegin(); it != m_listJobHistory.m_lstValues.rend();
       ++it) {
    // Counts back to the latest turn in the best job. With a current rank of 100 and ranks 300,
    // 500, 100 from oldest to newest, the answer is 2.
    ++nCount;
    if (m_pPerson->GetJobRank(static_cast<uint32_t>(*it)) == nBestRank) break;
  }
  return nCount;
}

namespace {
int32_t SaturatedSum(int32_t a, int b) {
  // The sum is formed in 64 bits, so it stops at the int32 limits and cannot overflow.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

// The last entry is the turn still running; Remember closes it by appending a 0 behind it.
void AddToLastEntry(CIntList& list, int nAmount) {
  if (list.IsEmpty())
    list.AddTail(nAmount);
  else
    list.m_lstValues.back() = SaturatedSum(list.m_lstValues.back(), nAmount);
}
}  // namespace

void CPersonMemory::RecordSatisfaction(int nCause, int nAmount) {
  // Cause 15 passes this test although Transfer and Remember stop at 14, so its total and history
  // are not stored and Remember opens no new entry for it.
  if (nCause < 0 || nCause >= PERSON_SATISFACTION_CAUSES) return;
  m_anSatisfactionTotalByCause[nCause] = SaturatedSum(m_anSatisfactionTotalByCause[nCause], nAmount);
  AddToLastEntry(m_alistSatisfactionByCause[nCause], nAmount);
}

void CPersonMemory::RecordPopularity(int nCause, int nAmount) {
  if (nCause < 0 || nCause >= PERSON_POPULARITY_CAUSES) return;
  AddToLastEntry(m_alistPopularityByCause[nCause], nAmount);
}

void CPersonMemory::Remember(CPerson& person) {
  if (!person.GetNation()) return;
  // Taken before ConfirmGovernorJob below, which can change the job flag: a post confirmed there
  // first enters the history at the next call.
  AppendToHistory(m_listJobHistory, static_cast<int32_t>(person.m_dwJobFlag));
  const int nPopularity = person.GetPopularity(false);
  AppendToHistory(m_listPopularityHistory, nPopularity);
  AppendToHistory(m_listBaseCastleHistory, person.m_nBaseCastleID);
  // Popularity under 250 counts as a full 100. From there on it is a percentage of reputation:
  // popularity 300 with reputation 599 gives 30000 / 600 = 50.
  int nRatio = 100;
  if (nPopularity >= 250)
    nRatio = static_cast<int>(std::clamp(nPopularity * 100.0 / (person.m_nReputation + 1.0), -100.0, 100.0));
  AppendToHistory(m_listPopularityRatioHistory, nRatio);
  if (person.ConfirmGovernorJob()) {
    const CCastle* pCastle = person.GetBaseCastle();
    int64_t nTroops = pCastle->m_resource.GetTroops(false, true, pCastle->m_nCulture, -1);
    int nFavoured = 0;
    for (const CPerson* p : pCastle->m_personList.m_lstPersons) {
      if (!p) continue;
      nTroops += p->m_nTroopCount;
      if (p->m_dwJobFlag == PERSON_JOB_GENERAL && person.Favours(*p)) ++nFavoured;
    }
    AppendToHistory(m_listCastleTroopsHistory, static_cast<int32_t>(std::clamp<int64_t>(nTroops, INT_MIN, INT_MAX)));
    AppendToHistory(m_listFavouredGeneralsHistory, nFavoured);
  }
  const EGameVariant v = GAME_GetVariant();
  const bool bAllCauses = v == EGameVariant::Pemra || v == EGameVariant::Brask || v == EGameVariant::Ozul;
  const int nCauses = bAllCauses ? kStoredSatisfactionCauses : 9;
  for (int k = 0; k < nCauses; ++k) AppendToHistory(m_alistSatisfactionByCause[k], 0);
  for (CIntList& list : m_alistPopularityByCause) AppendToHistory(list, 0);
  // The word is copied and not cleared here.
  m_listEventBitsHistory.AddTail(static_cast<int32_t>(m_dwEventBits));
  while (m_listEventBitsHistory.GetCount() > kHistoryTurns) {
    DropOldest(m_listEventBitsHistory);
    // These two lists may be shorter than the event-bit history, which is why DropOldest accepts
    // an empty one.
    DropOldest(m_listSpokenTextIDs);
    DropOldest(m_listSpareA);
  }
}

