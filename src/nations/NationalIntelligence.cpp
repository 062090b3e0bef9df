/*
 * Stores, reads back and evaluates what a nation's computer player knows and what happened in the
 * current reign. In both classes one Transfer template walks the stored items in file order for
 * writer, reader and digest, and its version argument picks the items an older record holds, so
 * Read checks the version word first. Army lists read as ids hold armies only after
 * ConvertLinkIDsToRealPointers. The figures must be filled in before BlendStrengthRows derives the
 * last row and SetWarPosture derives the problem flags from the first.
 */
#include "nations/NationalIntelligence.h"

#include <algorithm>
#include <cstdint>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

CNationalIntelligence::CNationalIntelligence() { Reset(); }

void CNationalIntelligence::Reset() {
  m_nValueA = 0;
  m_nValueB = m_nValueC = m_nValueD = m_nValueE = 0;
  m_nStrongestFigure = 0;
  // While no weakest nation is known, its figure and its id both hold 9999999, whereas the target
  // nation uses -1 for none.
  m_nWeakestFigure = INTELLIGENCE_NO_FIGURE;
  m_nStrongestNationID = 0;
  m_nWeakestNationID = INTELLIGENCE_NO_FIGURE;
  m_nValueF = 0;
  m_nTargetNationID = -1;
  m_nValueG = -1;
  m_nValueH = 0;
  m_nValueI = -1;
  m_nValueJ = m_nValueK = m_nValueL = m_nValueM = m_nValueN = 0;
  m_dwProblemFlags = 0;
  for (auto& row : m_aanFigures)
    for (int32_t& v : row) v = 0;
  m_listAllArmies.Clear(false);
  m_listEnemyArmies.Clear(false);
  m_listAlliedArmies.Clear(false);
}

void CNationalIntelligence::ConvertLinkIDsToRealPointers(const CWorldArmyIDMap& map) {
  m_listEnemyArmies.ConvertLinkIDsToRealPointers(map);
  m_listAlliedArmies.ConvertLinkIDsToRealPointers(map);
  m_listAllArmies.ConvertLinkIDsToRealPointers(map);
}

// The order of these calls is the file format: moving one makes stored records unreadable.
template <class Io>
void CNationalIntelligence::Transfer(Io& io, int32_t v) {
  io.Value(m_nValueA, "value A");
  io.Value(m_nValueB, "value B");
  io.Value(m_nValueC, "value C");
  io.Value(m_nValueD, "value D");
  io.Value(m_nValueE, "value E");
  io.Value(m_nStrongestFigure, "strongest figure");
  io.Value(m_nWeakestFigure, "weakest figure");
  io.Value(m_nStrongestNationID, "strongest nation");
  io.Value(m_nWeakestNationID, "weakest nation");
  io.Value(m_nValueF, "value F");
  // Values O and E stand twice; the later copy holds.
  io.Value(m_nValueO, "value O");
  io.Value(m_nValueE, "value E");
  io.Value(m_nTargetNationID, "target");
  io.Value(m_nValueP, "value P");
  io.Value(m_nValueG, "value G");
  io.Value(m_nValueI, "value I");
  io.Value(m_nValueH, "value H");
  io.Value(m_nValueO, "value O");
  io.Value(m_nValueK, "value K");
  io.Value(m_nValueJ, "value J");
  io.Value(m_nValueL, "value L");
  io.Value(m_nValueM, "value M");
  io.Value(m_nValueN, "value N");
  io.Value(m_dwProblemFlags, "problems");
  // The figures are stored column by column.
  for (int col = 0; col < INTELLIGENCE_FIGURE_COLUMNS; ++col) {
    // A column is not contiguous in the array, so it is gathered in a buffer and, when reading,
    // spread back over the rows.
    int32_t anColumn[INTELLIGENCE_FIGURE_ROWS];
    for (int row = 0; row < INTELLIGENCE_FIGURE_ROWS; ++row) anColumn[row] = m_aanFigures[row][col];
    io.Values(anColumn, INTELLIGENCE_FIGURE_ROWS, "figures");
    if constexpr (!Io::kWriting)
      for (int row = 0; row < INTELLIGENCE_FIGURE_ROWS; ++row) m_aanFigures[row][col] = anColumn[row];
  }
  if (v >= INTELLIGENCE_V2_ARMY_IDS) {
    io.Record(m_listEnemyArmies, true, "enemy armies");
    io.Record(m_listAlliedArmies, true, "allied armies");
    io.Record(m_listAllArmies, true, "all armies");
    return;
  }
  // Version 1 ends in three lists of full armies, which must be read through to reach the end of
  // the record. Clear(true) deletes the copies, and the member lists stay as they were.
  if constexpr (!Io::kWriting)
    for (int i = 0; i < 3; ++i) {
      // The oldest records carried copies of the armies, which the campaign's own list holds.
      CWorldArmyList copies;
      io.Record(copies, false, "army copies");
      copies.Clear(true);
    }
}

bool CNationalIntelligence::Write(CFileStream& fs) {
  m_nVersion = INTELLIGENCE_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

// Items go straight into the members, so after false the object may be partly overwritten.
bool CNationalIntelligence::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version < INTELLIGENCE_OLDEST_RECORD_VERSION || version > INTELLIGENCE_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CNationalIntelligence::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, version);
  return io.Ok();
}

// The current version is passed whatever m_nVersion says, so a record read as version 1 shows the
// same items as a new one.
void CNationalIntelligence::Describe(CRecordDigest& io) { Transfer(io, INTELLIGENCE_RECORD_VERSION); }

template <class Io>
void CNationHistoryRecord::Transfer(Io& io, int32_t v) {
  io.Record(m_listA, "list A");
  // Version 2 brought two lists. A version 4 record thus holds list A, offers, list B, peace and
  // broken treaties, but not the last three items.
  if (v >= NATION_HISTORY_V2_OFFERS) {
    io.Record(m_listOffers, "offers");
    io.Record(m_listB, "list B");
  }
  if (v >= NATION_HISTORY_V3_PEACE) io.Record(m_listPeace, "peace");
  if (v >= NATION_HISTORY_V4_BROKEN_TREATIES) io.Record(m_listBrokenMilitaryTreaties, "broken military treaties");
  if (v >= NATION_HISTORY_V5_COUNTERS) io.Values(m_anCounters, 4, "counters");
  if (v >= NATION_HISTORY_V6_CAUSE_EFFECTS) io.Record(m_listCauseEffects, "cause effects");
  if (v >= NATION_HISTORY_V7_WAR_DECLARATIONS) io.Record(m_listWarDeclarations, "war declarations");
}

// The reign record stands before the version word.
bool CNationHistoryRecord::Write(CFileStream& fs) {
  m_reign.Write(fs);
  m_nVersion = NATION_HISTORY_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

bool CNationHistoryRecord::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!m_reign.Read(fs) || !fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version < NATION_HISTORY_OLDEST_RECORD_VERSION || version > NATION_HISTORY_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CNationHistoryRecord::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, version);
  return io.Ok();
}

void CNationHistoryRecord::Describe(CRecordDigest& io) {
  io.Record(m_reign, "reign");
  Transfer(io, NATION_HISTORY_RECORD_VERSION);
}

int32_t CNationHistoryRecord::SumFriendshipChanges(uint32_t dwCauseMask, int32_t nNationID) const {
  // Summed in 64 bits, then held to the int32_t range: two deltas of 2000000000 give 2147483647
  // instead of overflowing. A mask of 0 matches nothing and gives 0.
  int64_t sum = 0;
  for (const CCauseEffect* p : m_listCauseEffects.m_lstRecords)
    if ((static_cast<uint32_t>(p->m_nCause) & dwCauseMask) && p->m_nOtherNationID == nNationID)
      sum += p->m_nDelta;
  if (sum > INT32_MAX) return INT32_MAX;
  if (sum < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(sum);
}

void CNationalIntelligence::BlendStrengthRows(double w1, double w2, double w3) {
  const double dSum = w1 + w2 + w3;
  // The last column is left alone. Weights 1, 1 and 2 on figures 10, 20 and 31 give 92 / 4 = 23;
  // weights adding up to 0 give 0.
  for (int i = 0; i < INTELLIGENCE_FIGURE_COLUMNS - 1; ++i) {
    const double d = dSum != 0.0 ? (w1 * m_aanFigures[0][i] + w2 * m_aanFigures[2][i] + w3 * m_aanFigures[3][i]) / dSum : 0.0;
    // The clamp must precede the cast, since converting a double outside the int32_t range is
    // undefined.
    m_aanFigures[4][i] = static_cast<int32_t>(std::clamp(d, -2147483648.0, 2147483647.0));
  }
}

void CNationalIntelligence::SetWarPosture(int a, double x) {
  struct SBand {
    double dG;  // the band holds when g is above it
    uint32_t dwFixed;
    double adF[4];
  };
  // Bands run from the highest g down and the first match wins. adF holds the limits f must exceed
  // for postures 1, 2, 4 and 8 in turn.
  static constexpr SBand kBands[] = {{3.0, 1, {3.0, 1.5, 0.85, 0.5}},
                                     {2.0, 2, {4.0, 2.0, 0.8, 0.5}},
                                     {0.85, 4, {6.0, 3.0, 0.8, 0.6}},
                                     {0.6, 8, {6.0, 3.0, 0.8, 0.6}},
                                     {-1e300, 8, {8.0, 4.0, 1.5, 0.85}}};
  const double o = m_aanFigures[0][5];
  const double e = m_aanFigures[0][0];
  const double fe = m_aanFigures[0][1];
  const double fr = m_aanFigures[0][3];
  m_dwProblemFlags = 0;
  if (o <= 0 || e <= 0) {
    m_dwProblemFlags = o <= 1000 ? 8 : 4;
    return;
  }
  // With x 1, o 2500, e 999, fr 2500 and fe 0, g is 2.5 and picks the second band. There f is 5.0,
  // above 4.0, so the posture is 1, where a detail of 1 would give the fixed 2.
  const double g = x * o / (e + 1);
  const double f = x * (o + fr) / (fe + e + 1);
  for (const SBand& band : kBands) {
    // The second test lets the last band hold for every g, even NaN, so the loop always ends with
    // a posture set.
    if (!(g > band.dG) && band.dG > -1e299) continue;
    if (a <= 1) {
      m_dwProblemFlags = band.dwFixed;
      return;
    }
    static constexpr uint32_t kPostures[4] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i)
      if (f > band.adF[i]) {
        m_dwProblemFlags = kPostures[i];
        return;
      }
    m_dwProblemFlags = 16;
    return;
  }
}
