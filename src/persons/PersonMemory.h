// The memory of one person: the persons he favours and dislikes, and the histories of the last
// twelve turns (job, popularity, castles, satisfaction and popularity changes by cause, event
// bits) that the advisor talk and the satisfaction rules read. Every person owns one.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"

class CFileStream;
class CPerson;
class CRecordDigest;

// Satisfaction causes and popularity causes a memory keeps histories of.
constexpr int PERSON_SATISFACTION_CAUSES = 16;
constexpr int PERSON_POPULARITY_CAUSES = 9;

// The record version written, and the oldest read.
constexpr int32_t MEMORY_RECORD_VERSION = 12;
constexpr int32_t MEMORY_OLDEST_RECORD_VERSION = 1;
// What each version of the memory record brought (or, for a last version, still kept).
constexpr int32_t MEMORY_V2_EVENT_BITS = 2;
constexpr int32_t MEMORY_V3_EVENT_BITS_HISTORY = 3;
constexpr int32_t MEMORY_V4_CAUSES = 4;
constexpr int32_t MEMORY_V5_POPULARITY_CAUSES = 5;
constexpr int32_t MEMORY_V6_LAST_FORMER_TENTH_CAUSE = 6;
constexpr int32_t MEMORY_V8_TEN_SATISFACTION_CAUSES = 8;
constexpr int32_t MEMORY_V9_FORMER_NATIONS = 9;
constexpr int32_t MEMORY_V10_ALL_CAUSES = 10;
constexpr int32_t MEMORY_V11_SPOKEN_TEXTS = 11;
constexpr int32_t MEMORY_V12_MARK_FLAGS = 12;
static_assert(MEMORY_OLDEST_RECORD_VERSION < MEMORY_V2_EVENT_BITS &&
                  MEMORY_V12_MARK_FLAGS <= MEMORY_RECORD_VERSION,
              "every gate of the memory record lies within the versions read");

class CPersonMemory {
 public:
  CPersonMemory();

  // Version 12.
  void Write(CFileStream& fs);
  // Versions 1..12, appending to the lists; members a version does not store keep their values.
  // False for another version (nothing past the version word is read) and for a stream that ends
  // or holds a bad list inside the record (logged with the item, and the memory keeps what it
  // held): the enclosing record cannot go on in step.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // The record's items after the version word, for one version, in either direction.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  // On a change of nation: forgets the job, popularity, castle and talk histories and this
  // turn's event bits; keeps the favoured and disliked persons, the per-cause histories, the
  // event-bit history and the former nations.
  void Reset();
  // Appends the id unless it is there; then keeps the newest five.
  void AddDislikedPerson(int32_t nPersonID);
  // Closes the turn of a person who serves a nation: his job, popularity, base castle and
  // popularity over reputation go into their histories (a governor's also his castle's troops and
  // the generals there he favours), each cause history opens a new turn with 0 (15 satisfaction
  // causes in Pemra, Brask and Ozul, 9 elsewhere), and the turn's event bits join their history.
  // Every history keeps its newest 12 entries; the talk lists lose their oldest with the
  // event-bit history.
  void Remember(CPerson& person);
  // Appends an event-bit word the person has spoken about (no limit).
  void AddToldEventBits(uint32_t dwBits) {
    m_listToldEventBits.AddTail(static_cast<int32_t>(dwBits));
  }
  // The remembered job of the highest rank among the newest n turns, counting only ranks above
  // 0 that differ from the current job's (the newer on equal ranks); 0 without one, the current
  // job with an empty history.
  uint32_t GetBestRecentJob(int nTurns) const;
  // Turns since the person held a job above his current one (the newest turn is 1), over the
  // whole history; 0 when he held none.
  int GetTurnsSinceBestJob(int nTurns) const;
  // A change by cause: added to the cause's running total (satisfaction only) and to the last
  // entry of its history (an empty history starts with it). Causes outside the ranges are ignored.
  void RecordSatisfaction(int nCause, int nAmount);
  void RecordPopularity(int nCause, int nAmount);
  // This turn's event bits without those told in the newest n talks.
  uint32_t GetUntoldEventBits(int nTurns) const;

  int32_t m_nSpareValue = 0;  // only stored
  CIntList m_listJobHistory;
  CIntList m_listPopularityHistory;
  CIntList m_listFavouredIDs;
  CIntList m_listDislikedIDs;    // at most 5 through AddDislikedPerson
  CIntList m_listToldEventBits;  // one word per talk
  CIntList m_listSpokenTextIDs;  // talk lines already said
  CIntList m_listSpareA;         // trimmed with the event-bit history
  CIntList m_listEventBitsHistory;
  CIntList m_listBaseCastleHistory;
  CIntList m_listFavouredGeneralsHistory;
  CIntList m_listSpareB;
  CIntList m_listCastleTroopsHistory;
  CIntList m_listSpareC;
  CIntList m_listSpareD;
  CIntList m_listSpareE;
  CIntList m_listPopularityRatioHistory;
  CIntList m_alistSatisfactionByCause[PERSON_SATISFACTION_CAUSES];
  int32_t m_anSatisfactionTotalByCause[PERSON_SATISFACTION_CAUSES] = {};
  CIntList m_alistPopularityByCause[PERSON_POPULARITY_CAUSES];
  CIntList m_listSpareF;
  CIntList m_listSpareG;
  CIntList m_listSpareH;
  uint32_t m_dwEventBits = 0;    // event bits of the current turn
  int32_t m_nSpareValue2 = 0;    // only stored
  uint32_t m_dwMarkFlags = 0;    // bit 0: named by another person's linked-person id
  CPerson* m_pPerson = nullptr;  // the owner; not stored
  CIntList m_listFormerNations;  // first entry: the nation of origin
};
