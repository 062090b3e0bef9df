// The numbers a castle carries for its garrison and economy: the troops of each unit type with
// their capacities, capacity goals and production rates, the supplies, the gold, the population
// and two counters per facility slot (built, under construction). Stored inside the castle's
// record (version 22 written, versions 1..22 read).
#pragma once

#include <cstdint>

class CFileStream;
class CRecordDigest;

// The record version written.
constexpr int32_t CASTLE_RESOURCE_VERSION = 22;
constexpr int32_t CASTLE_RESOURCE_OLDEST_VERSION = 1;
// From version 12 on the record keeps the core and the pieces in their present order, each later
// version one more piece; older versions have layouts of their own.
constexpr int32_t CASTLE_RESOURCE_V12_PIECE_ORDER = 12;
static_assert(CASTLE_RESOURCE_OLDEST_VERSION < CASTLE_RESOURCE_V12_PIECE_ORDER &&
              CASTLE_RESOURCE_V12_PIECE_ORDER <= CASTLE_RESOURCE_VERSION);
// Facility slots of the two counter arrays.
constexpr int CASTLE_FACILITY_SLOTS = 24;

class CCastleResource {
 public:
  CCastleResource();
  virtual ~CCastleResource() = default;

  // Versions 1..22; fields a version lacks keep their values. False, with nothing more read, for
  // another version, and false when the stream ends inside the record.
  bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  // Version 22 (470 bytes); the version field becomes 22.
  bool Write(CFileStream& fs);

  // Troops of a unit type (0 light infantry, 1 heavy infantry, 2 cavalry, 3 riflemen, 4 archers,
  // 5..8 the further types; -1 all). Plain: the count; -1 sums light and heavy infantry, type 6,
  // cavalry, archers and riflemen (and type 8 when asked); another type gives the light infantry.
  // Weighted: the strength multiplier x count x value of each type, summed in single precision
  // and rounded; -1 leaves riflemen out; types 5, 7, 8 and others give the light infantry's.
  int GetTroops(bool bWeighted, bool bWithUnitType8, int nCulture, int nUnitType) const;
  // Every troop count, the gold and the extra amount times the factor, truncated toward zero.
  void ScaleTroops(double dFactor);
  // Every built and in-progress counter to 0.
  void ResetFacilityCounts();

  template <class Io>
  void TransferPiece(Io& io, int nPiece);

  double m_dSpareValue = 0.0;
  bool m_abFlags[10] = {true, false, false, false, false, false, false, false, false, false};
  int32_t m_nRiflemen = 0;
  int32_t m_nRiflemenCapacity = 0;
  int32_t m_nRiflemenGoal = 0;
  double m_dRiflemenRate = 0.0;
  double m_dRiflemenBaseRate = 1.0;
  int32_t m_nArchers = 0;
  int32_t m_nArchersCapacity = 0;
  int32_t m_nArchersGoal = 0;
  double m_dArchersRate = 0.0;
  double m_dArchersBaseRate = 1.0;
  int32_t m_nCavalry = 0;
  int32_t m_nCavalryCapacity = 0;
  int32_t m_nCavalryGoal = 0;
  double m_dCavalryRate = 0.0;
  double m_dCavalryRate2 = 0.0;
  double m_dCavalryBaseRate = 1.0;
  int32_t m_nUnitType5 = 0;
  int32_t m_nUnitType5Capacity = 0;
  double m_dUnitType5Rate = 0.0;
  int32_t m_nUnitType7Capacity = 0;
  int32_t m_nUnitType7 = 0;
  int32_t m_nUnitType6 = 0;
  int32_t m_nUnitType6Capacity = 0;
  double m_dUnitType6Rate = 0.0;
  int32_t m_nGold = 0;
  int32_t m_nExtraAmount = 0;
  double m_dExtraRate = 0.0;
  int32_t m_nHeavyInfantry = 0;
  int32_t m_nHeavyInfantryCapacity = 0;
  int32_t m_nHeavyInfantryGoal = 0;
  double m_dHeavyInfantryRate = 0.0;
  double m_dHeavyInfantryBaseRate = 1.0;
  int32_t m_nLightInfantry = 0;
  int32_t m_nLightInfantryCapacity = 0;
  int32_t m_nLightInfantryGoal = 0;
  double m_dLightInfantryRate = 0.0;
  double m_dLightInfantryBaseRate = 1.0;
  int32_t m_nUnitType8 = 0;
  int32_t m_nUnitType8Capacity = 0;
  int32_t m_nSupplies = 70;
  int32_t m_nSuppliesCapacity = 0;
  int32_t m_nSuppliesGoal = 0;
  double m_dSuppliesRate = 0.0;
  double m_dSuppliesBaseRate = 1.0;
  int32_t m_nSuppliesDrawnThisTurn = 0;  // not stored
  int32_t m_nLegacyFacilityCount = 0;
  int32_t m_nPopulation = 0;
  int32_t m_nExtraCount = 0;
  int32_t m_anBuiltFacilities[CASTLE_FACILITY_SLOTS] = {};
  int32_t m_anFacilitiesInProgress[CASTLE_FACILITY_SLOTS] = {};
  int32_t m_nVersion = 0;  // the version last read, 22 after a write
};
