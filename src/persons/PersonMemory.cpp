/*
 * Keeps what one person remembers from turn to turn and saves or loads it as a versioned record.
 * During a turn RecordSatisfaction and RecordPopularity add to the last entry of a cause's list;
 * Remember then closes the turn by appending a snapshot of the person and fresh zeros, so later
 * changes land in a new entry. The queries walk the same lists from the back, newest first, and
 * rank jobs through the owner pointer. Write and Read must name the fields in the same order, as
 * nothing between them tells one from the next.
 */
#include "persons/PersonMemory.h"

#include <algorithm>
#include <climits>

#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {
constexpr int32_t kMemoryVersion = 12;
// Causes whose histories and totals are stored; the last of each array never is.
constexpr int kStoredSatisfactionCauses = 15;
constexpr int kMaxDisliked = 5;
constexpr int kHistoryTurns = 12;

// Appends the value and drops the oldest entries beyond the remembered turns.
void AppendToHistory(CIntList& list, int32_t nValue) {
  list.AddTail(nValue);
  while (list.GetCount() > kHistoryTurns) list.m_lstValues.pop_front();
}

// The test for empty is needed: Remember calls this on the talk lists, which Reset clears while
// the event-bit history keeps its entries, and pop_front on an empty list is undefined.
void DropOldest(CIntList& list) {
  if (!list.m_lstValues.empty()) list.m_lstValues.pop_front();
}
}  // namespace

CPersonMemory::CPersonMemory() = default;

// The order of these calls is the file format. A new field needs a higher kMemoryVersion and a
// branch in Read, or older records would be read out of step.
void CPersonMemory::Write(CFileStream& fs) {
  fs.WriteInt(kMemoryVersion);
  fs.WriteInt(m_nSpareValue);
  for (CIntList* p :
       {&m_listJobHistory, &m_listPopularityHistory, &m_listFavouredIDs, &m_listDislikedIDs,
        &m_listToldEventBits, &m_listBaseCastleHistory, &m_listFavouredGeneralsHistory,
        &m_listSpareB, &m_listCastleTroopsHistory, &m_listSpareC, &m_listSpareD, &m_listSpareE,
        &m_listPopularityRatioHistory, &m_listSpareF, &m_listSpareG, &m_listSpareH})
    p->Write(fs);
  fs.WriteValue(m_dwEventBits);
  fs.WriteInt(m_nSpareValue2);
  m_listEventBitsHistory.Write(fs);
  for (int k = 0; k < kStoredSatisfactionCauses; ++k) {
    m_alistSatisfactionByCause[k].Write(fs);
    fs.WriteInt(m_anSatisfactionTotalByCause[k]);
  }
  for (CIntList& list : m_alistPopularityByCause) list.Write(fs);
  m_listFormerNations.Write(fs);
  m_listSpokenTextIDs.Write(fs);
  m_listSpareA.Write(fs);
  fs.WriteValue(m_dwMarkFlags);
}

bool CPersonMemory::Read(CFileStream& fs) {
  int32_t v = 0;
  if (!fs.ReadInt(v) || v < 1 || v > kMemoryVersion) return false;
  bool ok = fs.ReadInt(m_nSpareValue);
  // Once ok is false, the && skips the later reads, so the stream stays where it failed and the
  // remaining members keep their old values.
  auto list = [&](CIntList& l) { ok = ok && l.Read(fs); };
  for (CIntList* p :
       {&m_listJobHistory, &m_listPopularityHistory, &m_listFavouredIDs, &m_listDislikedIDs,
        &m_listToldEventBits, &m_listBaseCastleHistory, &m_listFavouredGeneralsHistory,
        &m_listSpareB, &m_listCastleTroopsHistory, &m_listSpareC, &m_listSpareD, &m_listSpareE,
        &m_listPopularityRatioHistory, &m_listSpareF, &m_listSpareG, &m_listSpareH})
    list(*p);
  // An older record ends here; reading on would eat into whatever follows it in the stream.
  if (v == 1) return ok;
  ok = ok && fs.ReadValue(m_dwEventBits);
  if (v == 2) return ok;
  ok = ok && fs.ReadInt(m_nSpareValue2);
  list(m_listEventBitsHistory);
  if (v == 3) return ok;

  // The satisfaction causes and popularity causes each version stored.
  int nPairs = kStoredSatisfactionCauses;
  int nPopularity = PERSON_POPULARITY_CAUSES;
  // Version 4 stored 9 satisfaction pairs and no popularity lists, 5 to 7 stored 9 and 8, 8 and 9
  // stored 10 and 8, and 10 onwards 15 and 9.
  if (v <= 7) {
    nPairs = 9;
    nPopularity = v == 4 ? 0 : 8;
  } else if (v <= 9) {
    nPairs = 10;
    nPopularity = 8;
  }
  for (int k = 0; k < nPairs; ++k) {
    list(m_alistSatisfactionByCause[k]);
    ok = ok && fs.ReadInt(m_anSatisfactionTotalByCause[k]);
  }
  if (v >= 4 && v <= 6) {
    // A tenth cause these versions kept and later versions numbered anew.
    CIntList dropped;
    int32_t nDropped = 0;
    // The values go into locals just to move the stream past them, so that the popularity lists
    // start at the right place.
    list(dropped);
    ok = ok && fs.ReadInt(nDropped);
  }
  for (int k = 0; k < nPopularity; ++k) list(m_alistPopularityByCause[k]);
  if (v >= 9) list(m_listFormerNations);
  if (v >= 11) {
    list(m_listSpokenTextIDs);
    list(m_listSpareA);
  }
  if (v >= 12) ok = ok && fs.ReadValue(m_dwMarkFlags);
  return ok;
}

void CPersonMemory::Reset() {
  for (CIntList* p :
       {&m_listJobHistory, &m_listPopularityHistory, &m_listToldEventBits, &m_listSpokenTextIDs,
        &m_listSpareA, &m_listBaseCastleHistory, &m_listFavouredGeneralsHistory, &m_listSpareB,
        &m_listCastleTroopsHistory, &m_listSpareC, &m_listSpareD, &m_listSpareE,
        &m_listPopularityRatioHistory, &m_listSpareF, &m_listSpareG})
    p->RemoveAll();
  m_dwEventBits = 0;
  m_dwMarkFlags = 0;
}

// A known id keeps its place and does not become the newest. With 1, 2, 3, 4, 5 stored, adding 3
// changes nothing, while adding 6 leaves 2, 3, 4, 5, 6.
void CPersonMemory::AddDislikedPerson(int32_t nPersonID) {
  if (!m_listDislikedIDs.Contains(nPersonID)) m_listDislikedIDs.AddTail(nPersonID);
  while (m_listDislikedIDs.GetCount() > kMaxDisliked) m_listDislikedIDs.PopFront();
}

uint32_t CPersonMemory::GetUntoldEventBits(int nTurns) const {
  uint32_t dwTold = 0;
  int n = 0;
  // The count runs over talks, not calendar turns, since each talk appends one word. With event
  // bits 1011 and 0010 told in the newest talks, 1001 is left.
  for (auto it = m_listToldEventBits.m_lstValues.rbegin();
       it != m_listToldEventBits.m_lstValues.rend() && n < nTurns; ++it, ++n)
    dwTold |= static_cast<uint32_t>(*it);
  return m_dwEventBits & ~dwTold;
}

uint32_t CPersonMemory::GetBestRecentJob(int nTurns) const {
  const uint32_t dwCurrent = m_pPerson ? m_pPerson->m_dwJobFlag : 0;
  if (m_listJobHistory.IsEmpty()) return dwCurrent;
  const int nCurrentRank = m_pPerson ? m_pPerson->GetJobRank(dwCurrent) : 0;
  uint32_t dwBest = 0;
  int nBestRank = 0;
  int n = 0;
  for (auto it = m_listJobHistory.m_lstValues.rbegin();
       it != m_listJobHistory.m_lstValues.rend() && n < nTurns; ++it, ++n) {
    const uint32_t dwJob = static_cast<uint32_t>(*it);
    const int nRank = m_pPerson ? m_pPerson->GetJobRank(dwJob) : 0;
    // Walking from the newest entry with a strict comparison lets the newer job win a tie. The
    // result may rank below the current job: at rank 500 with remembered ranks 300 and 400 it is
    // the job of rank 400.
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
  // Starting from the current rank lets only higher ranks through. With ranks 300, 500, 200 from
  // oldest to newest and a current rank of 200, the first pass finds 500 and the second counts
  // back two entries, giving 2.
  int nBestRank = nCurrentRank;
  for (int32_t nJob : m_listJobHistory.m_lstValues) {
    const int nRank = m_pPerson->GetJobRank(static_cast<uint32_t>(nJob));
    if (nRank > 0 && nRank != nCurrentRank && nRank > nBestRank) nBestRank = nRank;
  }
  if (nBestRank == nCurrentRank) return 0;
  int nCount = 0;
  for (auto it = m_listJobHistory.m_lstValues.rbegin(); it != m_listJobHistory.m_lstValues.rend();
       ++it) {
    ++nCount;
    if (m_pPerson->GetJobRank(static_cast<uint32_t>(*it)) == nBestRank) break;
  }
  return nCount;
}

namespace {
// The sum is made in 64 bits because signed 32-bit overflow is undefined; INT32_MAX plus 1 stays
// INT32_MAX.
int32_t SaturatedSum(int32_t a, int b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

void AddToLastEntry(CIntList& list, int nAmount) {
  if (list.IsEmpty())
    list.AddTail(nAmount);
  else
    list.m_lstValues.back() = SaturatedSum(list.m_lstValues.back(), nAmount);
}
}  // namespace

void CPersonMemory::RecordSatisfaction(int nCause, int nAmount) {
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
  AppendToHistory(m_listJobHistory, static_cast<int32_t>(person.m_dwJobFlag));
  const int nPopularity = person.GetPopularity(false);
  AppendToHistory(m_listPopularityHistory, nPopularity);
  AppendToHistory(m_listBaseCastleHistory, person.m_nBaseCastleID);
  int nRatio = 100;
  // Below 250 the ratio is a flat 100. Popularity 300 with reputation 599 gives 300 * 100 / 600 =
  // 50; the added 1 prevents a division by zero.
  if (nPopularity >= 250)
    nRatio = static_cast<int>(std::clamp(nPopularity * 100.0 / (person.m_nReputation + 1.0), -100.0, 100.0));
  AppendToHistory(m_listPopularityRatioHistory, nRatio);
  // This call may itself change the person's job, after the job history has taken this turn's
  // entry. It returns true only for the governor of an existing base castle, which is why pCastle
  // is not tested. The two histories below grow only on such turns, so their entries do not line
  // up with the job history.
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
  // Causes not opened here keep adding to one single entry of their list.
  for (int k = 0; k < nCauses; ++k) AppendToHistory(m_alistSatisfactionByCause[k], 0);
  for (CIntList& list : m_alistPopularityByCause) AppendToHistory(list, 0);
  m_listEventBitsHistory.AddTail(static_cast<int32_t>(m_dwEventBits));
  while (m_listEventBitsHistory.GetCount() > kHistoryTurns) {
    DropOldest(m_listEventBitsHistory);
    DropOldest(m_listSpokenTextIDs);
    DropOldest(m_listSpareA);
  }
}

