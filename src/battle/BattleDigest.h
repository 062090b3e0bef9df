// A text digest of the whole simulation state of a battle, one "frame=<n> <field>=<value>" line
// per value, so that two runs of one battle (two builds, two machines, a replay) can be compared
// line by line and the first difference names its frame and field. Floating-point values are
// written exactly (hexadecimal). Every part of the simulation adds its fields here.
#pragma once

#include <cstdint>
#include <string>

class CArmy;
class CBattleResultsArmy;
class CBattlefield;
class CDivision;
class CProjectileList;
class CUnit;
class CWeatherParams;

class CBattleDigest {
 public:
  explicit CBattleDigest(int nFrame) : m_nFrame(nFrame) {}

  // The random streams, the frame counter and the battle clock, every army and every unit.
  void AddBattle(const CBattlefield& battlefield);
  void AddRandomStreams();
  void AddArmy(const CArmy& army);
  void AddDivision(const CArmy& army, const CDivision& division);
  void AddUnit(int nIndex, const CUnit& unit);
  // The weather's current state and transition, and the projectiles in flight.
  void AddWeather(const CWeatherParams& weather);
  void AddProjectiles(const CProjectileList& projectiles);
  // Terrain objects: every object's states, hit points, burning and turned angles.
  void AddTerrain(const CBattlefield& battlefield);
  // The army's end-of-battle state and counts (the tool's closing block).
  void AddArmyResults(const CArmy& army);
  // The army's filled results record: its totals, and every division's with its commander's
  // troops and life as they stand (after the results were applied: what he kept).
  void AddResultsRecord(int nArmyID, const CBattleResultsArmy& results);

  const std::string& GetText() const { return m_strText; }

  // A 32-bit hash of the battle's moving state (the battle's random streams, every unit's place,
  // exact position, heading and strength): cheap enough for every few frames of a network battle,
  // where the two peers compare it.
  static uint32_t GetStateHash(const CBattlefield& battlefield);

 private:
  void Field(const char* pszName, const char* pszFormat, ...)
      __attribute__((format(printf, 3, 4)));
  // Prefix of the fields that follow ("army[1].").
  std::string m_strPrefix;
  std::string m_strText;
  int m_nFrame;
};
