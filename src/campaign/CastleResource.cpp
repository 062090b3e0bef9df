/*
 * Moves a castle's troops, goods and facility counters to and from its record, and answers count
 * and strength questions about them. One template walks the fields piece by piece for the reader,
 * the writer and the digest alike, so the stored order is laid down in a single place. Reading
 * takes the version number first and lets it choose which pieces follow and which bytes to pass
 * over, while writing and describing go through the full set. The remaining methods work directly
 * on the same fields, without regard to the version.
 */
#include "campaign/CastleResource.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "foundation/io/FileStream.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/math/MathLib.h"
#include "units/records/UnitsDefine.h"

namespace {
// The pieces of the version-22 order: 0 the core, then 1..17 for the pieces B..R.
constexpr int kPieceCount = 18;
// These values are used as numbers as well as labels: Read counts on from kH, and a negative step
// means a skip, so they must stay consecutive and not negative.
constexpr int kCore = 0, kB = 1, kC = 2, kD = 3, kE = 4, kF = 5, kG = 6, kH = 7;

// What versions 1..11 store after the version number: pieces (0..17) and skips (-n: n bytes).
const std::initializer_list<int>& LayoutOf(int nVersion) {
  // Row i belongs to version i + 1. Version 3, for example, reads the core, passes over 4 bytes,
  // reads B and C, passes over 20 bytes and reads D.
  static const std::initializer_list<int> kOld[] = {
      {kCore},                                                                        // 1
      {kCore, -4, kB},                                                                // 2
      {kCore, -4, kB, kC, -20, kD},                                                   // 3
      {kCore, -4, kB, kC, -20, kD, -4, kE},                                           // 4
      {kCore, -4, kB, kC, -20, kD, -4, kE, -4},                                       // 5
      {kCore, -4, kB, kC, -20, kD, -4, kE, -4, kF},                                   // 6
      {kCore, -4, kB, kC, -40, kD, -8, kE, -4, kF},                                   // 7
      {kCore, -4, kB, kC, -40, kD, -8, kE, -4, kF, kG},                               // 8
      {kCore, -4, kB, kC, -40, kD, -8, kE, -4, kF, kG, kH},                           // 9
      {kCore, kB, kC, -40, kD, -8, kE, -4, kF, kG, kH},                               // 10
      {kCore, kB, kC, kD, kE, -4, kF, kG, kH},                                        // 11
  };
  static const std::initializer_list<int> kEmpty = {};
  // Ties the table to the version range: 12 - 1 = 11 rows, so the index below cannot run past the
  // end.
  static_assert(std::size(kOld) == CASTLE_RESOURCE_V12_PIECE_ORDER - CASTLE_RESOURCE_OLDEST_VERSION);
  if (nVersion >= CASTLE_RESOURCE_OLDEST_VERSION && nVersion < CASTLE_RESOURCE_V12_PIECE_ORDER)
    return kOld[nVersion - CASTLE_RESOURCE_OLDEST_VERSION];
  return kEmpty;
}
}  // namespace

// A version 1 record has no piece B, where slot 7 is stored, so a fresh object keeps this 1 after
// reading such a record.
CCastleResource::CCastleResource() { m_anBuiltFacilities[7] = 1; }

// The Io type decides the direction: the reader fills the fields, the writer and the digest take
// their values. The order of calls within a case is the record format, so moving a line makes
// existing records unreadable.
template <class Io>
void CCastleResource::TransferPiece(Io& io, int nPiece) {
  int32_t* built = m_anBuiltFacilities;
  int32_t* progress = m_anFacilitiesInProgress;
  switch (nPiece) {
    case kCore:
      io.Value(m_dSpareValue, "spare value");
      for (bool& b : m_abFlags) io.Flag(b, "flags");
      io.Value(m_nRiflemen, "riflemen");
      io.Value(m_nRiflemenCapacity, "riflemen capacity");
      io.Value(m_dRiflemenRate, "riflemen rate");
      io.Value(m_nArchers, "archers");
      io.Value(m_nArchersCapacity, "archers capacity");
      io.Value(m_dArchersRate, "archers rate");
      // The built slots are scattered over the record: 1 and 2 here, 0 and 3..6 further down the
      // core, the others in later pieces.
      io.Values(built + 1, 2, "built 1, 2");
      io.Value(m_nCavalry, "cavalry");
      io.Value(m_nCavalryCapacity, "cavalry capacity");
      io.Value(m_dCavalryRate, "cavalry rate");
      io.Value(m_nUnitType5, "unit type 5");
      io.Value(m_nUnitType5Capacity, "unit type 5 capacity");
      io.Value(m_dUnitType5Rate, "unit type 5 rate");
      // Type 7 stores its capacity before its count, the reverse of its neighbours.
      io.Value(m_nUnitType7Capacity, "unit type 7 capacity");
      io.Value(m_nUnitType7, "unit type 7");
      io.Value(m_nUnitType6, "unit type 6");
      io.Value(m_nUnitType6Capacity, "unit type 6 capacity");
      io.Value(m_nGold, "gold");
      io.Value(m_dExtraRate, "extra rate");
      io.Value(m_nHeavyInfantry, "heavy infantry");
      io.Value(m_nHeavyInfantryCapacity, "heavy infantry capacity");
      io.Value(built[0], "built 0");
      io.Value(m_nLightInfantry, "light infantry");
      io.Value(m_nLightInfantryCapacity, "light infantry capacity");
      io.Value(m_nLegacyFacilityCount, "legacy facility count");
      io.Value(m_nPopulation, "population");
      io.Value(m_nExtraCount, "extra count");
      io.Values(built + 3, 4, "built 3..6");
      break;
    case kB:
      io.Value(built[7], "built 7");
      break;
    case kC:
      io.Value(m_nUnitType8, "unit type 8");
      break;
    case kD:
      io.Value(m_dUnitType6Rate, "unit type 6 rate");
      io.Value(m_dCavalryRate2, "second cavalry rate");
      break;
    case kE:
      io.Value(m_nUnitType8Capacity, "unit type 8 capacity");
      break;
    case kF:
      io.Value(built[8], "built 8");
      break;
    case kG:
      io.Value(m_nExtraAmount, "extra amount");
      break;
    case kH:
      io.Value(m_nSupplies, "supplies");
      break;
    case 8:  // I
      io.Value(m_nSuppliesCapacity, "supplies capacity");
      io.Value(m_dSuppliesRate, "supplies rate");
      break;
    case 9:  // J
      // The list fixes the stored order, which differs from the order of the members in the class.
      for (double* p : {&m_dRiflemenBaseRate, &m_dArchersBaseRate, &m_dCavalryBaseRate,
                        &m_dHeavyInfantryBaseRate, &m_dLightInfantryBaseRate, &m_dSuppliesBaseRate})
        io.Value(*p, "base rates");
      break;
    case 10:  // K
      io.Value(m_dHeavyInfantryRate, "heavy infantry rate");
      io.Value(m_dLightInfantryRate, "light infantry rate");
      break;
    case 11:  // L
      for (int32_t* p : {&m_nRiflemenGoal, &m_nArchersGoal, &m_nCavalryGoal, &m_nHeavyInfantryGoal,
                         &m_nLightInfantryGoal, &m_nSuppliesGoal})
        io.Value(*p, "capacity goals");
      break;
    case 12:  // M
      io.Values(built + 9, 5, "built 9..13");
      break;
    case 13:  // N
      io.Value(built[14], "built 14");
      break;
    case 14:  // O
      // Slots 0..14 only; the later slots follow in P and Q.
      io.Values(progress, 15, "in progress 0..14");
      break;
    case 15:  // P
      io.Values(built + 15, 4, "built 15..18");
      io.Value(progress[15], "in progress 15");
      // Slot 4's in-progress counter is stored a second time here; the later copy stands.
      io.Value(progress[4], "in progress 4");
      io.Values(progress + 16, 3, "in progress 16..18");
      break;
    case 16:  // Q
      io.Values(progress + 19, 5, "in progress 19..23");
      break;
    case 17:  // R
      io.Values(built + 19, 5, "built 19..23");
      break;
    default:
      break;
  }
}

bool CCastleResource::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) return false;
  // Set before the range check, so a rejected record still leaves its version number here.
  m_nVersion = nVersion;
  if (nVersion < CASTLE_RESOURCE_OLDEST_VERSION || nVersion > CASTLE_RESOURCE_VERSION) return false;
  CRecordReader io(fs);
  if (nVersion < CASTLE_RESOURCE_V12_PIECE_ORDER) {
    for (int nStep : LayoutOf(nVersion)) {
      // Piece 0 is the core, so only numbers below 0 are skips.
      if (nStep < 0)
        io.Skip(static_cast<size_t>(-nStep), "discarded values");
      else
        TransferPiece(io, nStep);
    }
  } else {
    // Versions 12..22 store the core and the pieces B..H, then one more piece per version.
    const int nLast = kH + (nVersion - CASTLE_RESOURCE_V12_PIECE_ORDER);
    // Version 12 stops at piece 7, version 13 at 8 and version 22 at 17, the last one.
    for (int nPiece = kCore; nPiece <= nLast && nPiece < kPieceCount; ++nPiece)
      TransferPiece(io, nPiece);
  }
  // Success is asked for once, after all the pieces, so a false result can leave some fields
  // already overwritten.
  return io.Ok();
}

bool CCastleResource::Write(CFileStream& fs) {
  m_nVersion = CASTLE_RESOURCE_VERSION;
  // The number stands ahead of the pieces, where Read looks for it before it can choose a layout.
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  for (int nPiece = kCore; nPiece < kPieceCount; ++nPiece) TransferPiece(io, nPiece);
  return true;
}

int CCastleResource::GetTroops(bool bWeighted, bool bWithUnitType8, int nCulture,
                               int nUnitType) const {
  auto count = [this](int nType) -> int32_t {
    switch (nType) {
      case 0: return m_nLightInfantry;
      case 1: return m_nHeavyInfantry;
      case 2: return m_nCavalry;
      case 3: return m_nRiflemen;
      case 4: return m_nArchers;
      case 5: return m_nUnitType5;
      case 6: return m_nUnitType6;
      case 7: return m_nUnitType7;
      case 8: return m_nUnitType8;
      default: return m_nLightInfantry;
    }
  };
  if (!bWeighted) {
    // Type 8 is outside this range, so asking for it alone gives the light infantry. Its count
    // enters only through bWithUnitType8 in the sum.
    if (nUnitType >= 0 && nUnitType <= 7) return count(nUnitType);
    if (nUnitType != -1) return m_nLightInfantry;
    // Added in 64 bits so that large counts cannot overflow, then limited to the int range.
    int64_t nSum = static_cast<int64_t>(m_nLightInfantry) + m_nHeavyInfantry + m_nUnitType6 +
                   m_nCavalry + m_nArchers + m_nRiflemen;
    if (bWithUnitType8) nSum += m_nUnitType8;
    return static_cast<int>(std::clamp<int64_t>(nSum, INT32_MIN, INT32_MAX));
  }
  // The percentage 50 mapped through 0.01 x p + 0.5: a scale of 1.
  const float fScale = static_cast<float>(50 * 0.01 + 0.5);
  auto strength = [&](int nType) -> float {
    return GetUnitTypeMultiplier(nType, nCulture) * static_cast<float>(count(nType)) *
           GetUnitTypeValue(nType) * fScale;
  };
  float fSum = 0.0f;
  switch (nUnitType) {
    case 0: case 1: case 2: case 3: case 4: case 6:
      fSum = strength(nUnitType);
      break;
    case -1:
      // Single-precision addition rounds at each step, so changing this order can change the last
      // digits of the sum and, near a half, the rounded result.
      for (int nType : {1, 0, 2, 4, 6}) fSum += strength(nType);
      if (bWithUnitType8) fSum += strength(8);
      break;
    default:
      fSum = strength(0);
      break;
  }
  return RoundFloatToInt(fSum);
}

void CCastleResource::ScaleTroops(double dFactor) {
  // Capacities, goals, rates, supplies and population are not scaled.
  for (int32_t* p : {&m_nHeavyInfantry, &m_nLightInfantry, &m_nCavalry, &m_nArchers, &m_nUnitType6,
                     &m_nRiflemen, &m_nUnitType8, &m_nUnitType7, &m_nUnitType5, &m_nGold,
                     &m_nExtraAmount}) {
    // 7 x 0.5 = 3.5 gives 3, and -7 gives -3.
    double d = std::trunc(*p * dFactor);
    // Zero times an infinite factor is not a number. The clamp would let it through, and
    // converting it to an integer is undefined.
    if (std::isnan(d)) d = 0.0;
    *p = static_cast<int32_t>(std::clamp(d, static_cast<double>(INT32_MIN),
                                         static_cast<double>(INT32_MAX)));
  }
}

// Slot 7 becomes 0 as well, unlike in a newly constructed object.
void CCastleResource::ResetFacilityCounts() {
  for (int i = 0; i < CASTLE_FACILITY_SLOTS; ++i)
    m_anBuiltFacilities[i] = m_anFacilitiesInProgress[i] = 0;
}

void CCastleResource::Describe(CRecordDigest& io) {
  // The same walk as in Write, so the digest follows the stored order and shows slot 4's
  // in-progress counter twice.
  for (int nPiece = kCore; nPiece < kPieceCount; ++nPiece) TransferPiece(io, nPiece);
}
