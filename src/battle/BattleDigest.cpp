/*
 * Writes the state of a battle as text, one labelled line per field or object, and can also boil
 * the deciding part of it down to a 32-bit hash. AddBattle walks the whole field and hands each
 * part to a method of its own; results are added by separate calls. All text goes through Field,
 * which puts the frame number and the shared prefix before each name, so a method sets the prefix
 * first and clears it when done. Values that only concern what is drawn are left out, so that
 * battles with and without a screen can be compared.
 */
#include "battle/BattleDigest.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleResults.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/ArmyFormation.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "units/Unit.h"
#include "units/WaterWaveObj.h"
#include "units/WeatherObj.h"

// With frame 12, prefix "weather." and name "wind", the values 3 and -1 give "frame=12
// weather.wind=3,-1". The value is cut at 1023 characters and the whole line at 1199. The
// arguments are variadic, so their types must match the format exactly.
void CBattleDigest::Field(const char* pszName, const char* pszFormat, ...) {
  char value[1024];
  va_list args;
  va_start(args, pszFormat);
  std::vsnprintf(value, sizeof value, pszFormat, args);
  va_end(args);
  char line[1200];
  std::snprintf(line, sizeof line, "frame=%d %s%s=%s\n", m_nFrame, m_strPrefix.c_str(), pszName,
                value);
  m_strText += line;
}

// The generator states are only read here, so writing a digest draws nothing and does not alter
// the battle it describes.
void CBattleDigest::AddRandomStreams() {
  m_strPrefix = "random.";
  for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) {
    // Stream 1 is the looks' stream: what is drawn (dust, splashes, rain drops) and how often
    // draws on it, so it is no part of the battle.
    if (i == 1) continue;
    char name[32];
    std::snprintf(name, sizeof name, "stream[%d]", i);
    Field(name, "%u", GetRandomStream(i).GetState());
  }
  Field("draws", "%d", GetRandomDrawCount());
  m_strPrefix.clear();
}

namespace {
// FNV-1a over the bytes of each value.
class CStateHash {
 public:
  // Takes the raw bytes of the value, so its width and byte order are part of the result and two
  // doubles differing in the last bit hash differently. Pass plain numbers only: padding bytes
  // inside a struct have no fixed content.
  template <class T>
  void Add(const T& value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    // The exclusive-or comes before the multiplication, as FNV-1a requires; the unsigned product
    // wraps at 32 bits by definition.
    for (unsigned char b : bytes) m_dwHash = (m_dwHash ^ b) * 16777619u;
  }
  uint32_t Get() const { return m_dwHash; }

 private:
  // The standard 32-bit FNV starting value, which is also the result when nothing has been added.
  uint32_t m_dwHash = 2166136261u;
};
}  // namespace

// The values go in without labels, so their order is part of the hash: adding, dropping or moving
// one changes every result, and both sides of a comparison must use the same sequence. A differing
// hash says only that something differs; the text of AddBattle shows where.
uint32_t CBattleDigest::GetStateHash(const CBattlefield& battlefield) {
  CStateHash hash;
  // Stream 1 serves the looks only (see AddRandomStreams).
  hash.Add(GetRandomStream(0).GetState());
  hash.Add(GetRandomStream(2).GetState());
  // The count covers null entries too, although the loop below skips them.
  hash.Add(battlefield.m_Units.m_lstUnits.size());
  for (const CUnit* u : battlefield.m_Units.m_lstUnits) {
    if (!u) continue;
    // The braced list accepts no narrowing conversion, so a field of a wider or floating type
    // fails to compile here instead of being cut silently.
    for (int32_t n : {u->m_nArmyID, u->m_nDivID, u->m_nBattID, u->m_nUnitNum, u->m_ptPosition.m_nX,
                      u->m_ptPosition.m_nY, u->m_nStrength})
      hash.Add(n);
    // The exact position is hashed beside the whole-number one, so a drift too small to move the
    // unit by a full step already shows.
    hash.Add(u->m_vPosition.m_dX);
    hash.Add(u->m_vPosition.m_dY);
    hash.Add(u->m_hHeading.GetHeading());
    // What decides how the battle goes on and how it is credited: morale and fatigue, and the
    // statistics the unit took from its data set (two peers with different data part here from
    // the first frame, before any blow shows it).
    for (int32_t n : {u->m_nFatigue, u->m_nAttack, u->m_nMissileDamage, u->m_nDefence, u->m_nRange, u->m_nReloadFrames,
                      u->m_nMaxStrength, u->m_nLevel, static_cast<int32_t>(u->m_nReach)})
      hash.Add(n);
    for (double d : {u->m_dMorale, u->m_dFrontArmour, u->m_dRearArmour, u->m_dFlankArmour, u->m_dBaseSpeed,
                     u->m_dSpeedScale, u->m_dSkillFactor})
      hash.Add(d);
  }
  for (const CArmy* a : battlefield.m_Armies.m_lstArmies)
    if (a) hash.Add(a->m_nInitialStrength);
  return hash.Get();
}

// The order of the calls fixes the order of the lines, which a line-by-line comparison relies on:
// random streams, clock and counts, weather, projectiles, terrain, each army followed by its
// divisions, and the units last.
void CBattleDigest::AddBattle(const CBattlefield& battlefield) {
  AddRandomStreams();
  m_strPrefix = "battle.";
  // This is the global battle counter, written as a value of its own; the "frame=" at the start of
  // the line comes from the digest's m_nFrame.
  Field("frameCounter", "%d", g_nBattleFrameCounter);
  const CDate& clock = battlefield.m_DateA;
  Field("clock", "%d-%d-%d %d:%d", clock.m_nYear, clock.m_nMonth, clock.m_nDay, clock.m_nHour,
        clock.m_nSubHour);
  Field("armies", "%d", battlefield.m_Armies.GetCount());
  Field("units", "%d", static_cast<int>(battlefield.m_Units.m_lstUnits.size()));
  // Floating-point values are written in hexadecimal form (%a), which keeps every bit. A rounded
  // decimal could print two different levels alike and hide the first sign of a divergence.
  Field("waterLevel", "%a", battlefield.m_dWaterLevel);
  m_strPrefix.clear();
  AddWeather(battlefield.m_Weather);
  AddProjectiles(battlefield.m_Projectiles);
  // AddProjectiles has cleared the prefix by now, so the name spells it out in full. Only the
  // number of free ids is written, not their order.
  Field("projectiles.freeIDs", "%zu", battlefield.m_aFreeProjectileIDs.size());
  std::string shooting;
  for (const CUnit* u : battlefield.m_ShootingUnits.m_lstUnits) {
    char entry[96];
    // Each entry is army/division/battalion/unit:aim counter, with a space before all but the
    // first, as in "1/2/3/4:10 1/2/3/5:0". The list order is kept, so the same units in another
    // order give another line.
    std::snprintf(entry, sizeof entry, "%s%d/%d/%d/%d:%d", shooting.empty() ? "" : " ",
                  u->m_nArmyID, u->m_nDivID, u->m_nBattID, u->m_nUnitNum, u->m_nAimCounter);
    shooting += entry;
  }
  Field("projectiles.shootingUnits", "%s", shooting.c_str());
  AddTerrain(battlefield);
  for (const CArmy* army : battlefield.m_Armies.m_lstArmies) {
    if (!army) continue;
    AddArmy(*army);
    // The army goes along because the division's prefix is built from both ids.
    for (const CDivision* d : army->m_listDivisions.m_lstDivisions) AddDivision(*army, *d);
  }
  // The index is the unit's place in the list, not an id. When a unit leaves the list, those
  // behind it move up one, so follow a unit across frames by its "id" line.
  int i = 0;
  for (const CUnit* unit : battlefield.m_Units.m_lstUnits) AddUnit(i++, *unit);
}

void CBattleDigest::AddWeather(const CWeatherParams& w) {
  // The state the battle reads (wind, visibility, the transition); the rain, snow and fog
  // objects are looks and stay out.
  m_strPrefix = "weather.";
  const CWeatherState& c = w.m_Current;
  Field("wind", "%d,%d", c.m_ptWind.m_nX, c.m_ptWind.m_nY);
  Field("gust", "%d,%d", c.m_ptGust.m_nX, c.m_ptGust.m_nY);
  // The floats are widened to double, which is exact, so %a shows the stored value. With %#x a
  // zero light colour prints as plain 0, without the 0x.
  Field("state", "precip=%a fog=%a density=%a visibility=%a light=%#x",
        static_cast<double>(c.m_fPrecipAmount), static_cast<double>(c.m_fFogAmount),
        static_cast<double>(c.m_fFogDensity), static_cast<double>(c.m_fVisibility),
        c.m_dwLightColour);
  Field("transition", "%d..%d upcoming=%d", w.m_Start.m_nFrame, w.m_Destination.m_nFrame,
        static_cast<int>(w.m_lstUpcomingStates.m_lstStates.size()));
  // The effects the battle steps (fires, falling objects, waves running along their path);
  // dust, smoke, splashes and the waves lapping in place (kinds 2 and 3) only show, and exist
  // only where the battle is drawn.
  int nEffects = 0;
  // The type test must stand before the cast: only an object of the wave type may be read as a
  // CWaterWaveObj. A wave counts when its value is 1, so one fire, one such wave and one wave of
  // kind 2 give 2 effects.
  for (const auto& o : w.m_lstFadeObjs)
    if (o->m_nType == WEATHEROBJ_FIRE || o->m_nType == WEATHEROBJ_FALLING ||
        (o->m_nType == WEATHEROBJ_WAVE &&
         static_cast<const CWaterWaveObj&>(*o).m_nWaveValue == 1))
      ++nEffects;
  Field("effects", "%d", nEffects);
  m_strPrefix.clear();
}

// Each object fills one line, named by its place in the terrain list, with its own id inside. A
// change in list order therefore shows even when no object has changed.
void CBattleDigest::AddTerrain(const CBattlefield& battlefield) {
  m_strPrefix = "terrain.";
  int i = 0;
  for (const CTerrain* t : battlefield.m_Terrain.m_lstObjects) {
    char name[32];
    std::snprintf(name, sizeof name, "[%d]", i++);
    // The state pair reads as current state, then damage state. The format is split over two
    // literals that join into one, so a new field needs its argument at the matching place in the
    // list below.
    Field(name,
          "id=%d kind=%#x state=%d->%d frame=%d hp=%d burn=%d burning=%d fires=%d angles=%a,%a,%a "
          "target=%d",
          t->m_nObjectID, t->m_dwType, t->m_nState, t->m_nDamageState, t->m_nFrame,
          t->m_nHitPoints, t->m_nBurnTimer, t->m_bBurning ? 1 : 0, t->m_nFireSpreadsLeft,
          static_cast<double>(t->m_fRotX), static_cast<double>(t->m_fRotY),
          static_cast<double>(t->m_fRotZ), t->m_nNextTarget);
  }
  m_strPrefix.clear();
}

// The count comes first, so a missing or extra projectile is seen before the lines that shift
// because of it.
void CBattleDigest::AddProjectiles(const CProjectileList& list) {
  m_strPrefix = "projectiles.";
  Field("count", "%d", list.GetCount());
  int i = 0;
  for (const auto& p : list.m_lstProjectiles) {
    char name[32];
    std::snprintf(name, sizeof name, "[%d]", i++);
    // The height and vertical speed are exact, while position and step are whole numbers. The id
    // at the end stays with the projectile; the index in the name changes when an earlier one
    // leaves the list.
    Field(name, "kind=%d at=%d,%d height=%a vz=%a step=%d,%d damage=%d active=%d id=%d", p->m_nKind,
          p->m_ptPosition.m_nX, p->m_ptPosition.m_nY, p->m_dHeight, p->m_dVerticalSpeed,
          p->m_ptStep.m_nX, p->m_ptStep.m_nY, p->m_nDamage, p->m_bActive ? 1 : 0,
          p->m_nVisualID);
  }
  m_strPrefix.clear();
}

// The prefix uses the army's id, not its place in the list, so lines of the same army keep their
// names when the list is reordered.
void CBattleDigest::AddArmy(const CArmy& a) {
  m_strPrefix = "army[" + std::to_string(a.m_nArmyID) + "].";
  Field("active", "%d", a.m_bActive ? 1 : 0);
  Field("noActiveDivisions", "%d", a.m_bNoActiveDivisions ? 1 : 0);
  Field("flags", "%#x", a.m_dwFlags);
  Field("position", "%d,%d", a.m_ptPosition.m_nX, a.m_ptPosition.m_nY);
  Field("start", "%d,%d", a.m_ptStart.m_nX, a.m_ptStart.m_nY);
  Field("advanceOffset", "%d,%d", a.m_ptAdvanceOffset.m_nX, a.m_ptAdvanceOffset.m_nY);
  Field("facing", "%a", static_cast<double>(a.m_Facing.GetHeading()));
  Field("engagementLevel", "%a", a.m_dEngagementLevel);
  Field("engaged", "%d", a.m_bEngaged ? 1 : 0);
  Field("frontsInReach", "%d", a.m_bFrontsInReach ? 1 : 0);
  Field("visibility", "%a", a.m_dVisibility);
  Field("aiTicks", "%d", a.m_nAITickCount);
  Field("aiLevel", "%d", a.m_nAILevel);
  Field("temperament", "%d", a.m_nTemperament);
  Field("decisionMode", "%d", a.m_nDecisionMode);
  Field("stance", "%#x", a.m_dwStance);
  // An army without a formation writes -1, which keeps the line present in every digest.
  Field("formation", "%d", a.m_pArmyFormation ? a.m_pArmyFormation->m_nFormationID : -1);
  Field("aiPlan", "%d", a.m_nAIPlanID);
  Field("liveDivisions", "%d", a.m_nLiveDivisionCount);
  Field("divisions", "%d", a.m_listDivisions.GetCount(false, 0.0));
  Field("initialStrength", "%d", a.m_nInitialStrength);
  Field("moraleBonus", "%a", a.m_dMoraleBonus);
  Field("nationMoraleFactor", "%a", a.m_dNationMoraleFactor);
  Field("friendlyTotal", "%d", a.m_nFriendlyTotal);
  Field("hostileTotal", "%d", a.m_nHostileTotal);
  Field("strongestRow", "%d", a.m_nStrongestRow);
  Field("weakestRow", "%d", a.m_nWeakestRow);
  // Each row of the sector grid gives three lines, one per table, with the columns joined by
  // commas. Three columns holding 3, 0 and 5 would read "3,0,5", as the separator is empty for
  // column 0.
  for (int r = 0; r < ARMY_SECTOR_ROWS; ++r) {
    // Declared inside the row loop so that each row starts with empty strings.
    std::string friendly, hostile, share;
    for (int c = 0; c < ARMY_SECTOR_COLUMNS; ++c) {
      char buf[64];
      const char* sep = c ? "," : "";
      std::snprintf(buf, sizeof buf, "%s%d", sep, a.m_anSectorFriendly[r][c]);
      friendly += buf;
      std::snprintf(buf, sizeof buf, "%s%d", sep, a.m_anSectorHostile[r][c]);
      hostile += buf;
      std::snprintf(buf, sizeof buf, "%s%a", sep, static_cast<double>(a.m_afSectorFriendlyShare[r][c]));
      share += buf;
    }
    char name[64];
    std::snprintf(name, sizeof name, "sectorFriendly[%d]", r);
    // The joined text is passed as an argument to "%s", never as the format itself.
    Field(name, "%s", friendly.c_str());
    std::snprintf(name, sizeof name, "sectorHostile[%d]", r);
    Field(name, "%s", hostile.c_str());
    std::snprintf(name, sizeof name, "sectorShare[%d]", r);
    Field(name, "%s", share.c_str());
  }
  m_strPrefix.clear();
}

// Army id and division id together make the name unique, for example "army[1].division[2].", since
// the division id is written without relying on it being unique across armies.
void CBattleDigest::AddDivision(const CArmy& army, const CDivision& d) {
  m_strPrefix = "army[" + std::to_string(army.m_nArmyID) + "].division[" +
                std::to_string(d.m_nDivID) + "].";
  Field("position", "%d,%d", d.m_ptPosition.m_nX, d.m_ptPosition.m_nY);
  Field("heading", "%a", static_cast<double>(d.m_Orientation.GetHeading()));
  Field("state", "withdrawn=%d inField=%d active=%d arrival=%d band=%d", d.m_bWithdrawn ? 1 : 0,
        d.m_bInTheField ? 1 : 0, d.m_bHasActiveUnits ? 1 : 0, d.m_nArrivalFrame,
        static_cast<int>(d.m_nStrengthBand));
  Field("order", "%d %d,%d", d.GetOrderType(), d.m_Order.m_ptTarget.m_nX, d.m_Order.m_ptTarget.m_nY);
  Field("morale", "%d", d.m_nMorale);
  Field("initialStrength", "%d", d.m_nInitialStrength);
  // Battalions are numbered by their place in the division's list; the id inside the line tells
  // which one it is.
  int i = 0;
  for (const CBattalion* b : d.m_BattList.m_lstBattalions) {
    char name[64];
    std::snprintf(name, sizeof name, "battalion[%d]", i++);
    // Only the number of units is given here, as the units themselves are written by AddUnit from
    // the battlefield's list.
    Field(name, "id=%d type=%d pos=%d,%d destroyed=%d units=%d", b->m_nBattID, b->m_nBattType,
          b->m_ptPosition.m_nX, b->m_ptPosition.m_nY, b->m_bIsDestroyed ? 1 : 0,
          static_cast<int>(b->m_UnitList.m_lstUnits.size()));
  }
  m_strPrefix.clear();
}

// Covers movement, orders and animation counters besides the fighting values, far more than
// GetStateHash takes from a unit, so the text can show a cause where the hash shows only that
// units differ.
void CBattleDigest::AddUnit(int nIndex, const CUnit& u) {
  m_strPrefix = "unit[" + std::to_string(nIndex) + "].";
  Field("id", "%d/%d/%d/%d", u.m_nArmyID, u.m_nDivID, u.m_nBattID, u.m_nUnitNum);
  Field("position", "%d,%d", u.m_ptPosition.m_nX, u.m_ptPosition.m_nY);
  // Written beside the whole-number position because two units on the same point can still differ
  // in the fraction, which later steps carry on.
  Field("exactPosition", "%a,%a", u.m_vPosition.m_dX, u.m_vPosition.m_dY);
  Field("cells", "%d,%d,%d,%d", u.m_rcUnit.GetLeft(), u.m_rcUnit.GetTop(), u.m_rcUnit.GetRight(),
        u.m_rcUnit.GetBottom());
  Field("facing", "%a desired=%a", static_cast<double>(u.m_hHeading.GetHeading()),
        static_cast<double>(u.m_hDesiredHeading.GetHeading()));
  Field("speed", "%a", u.m_dSpeed);
  Field("altitude", "%a slope=%a hold=%d water=%d", u.m_dAltitude, u.m_dSlope,
        static_cast<int>(u.m_nSlopeHoldFrames), u.m_bInWater ? 1 : 0);
  Field("cellFlags", "%#x prev=%#x", u.m_dwCellFlags, u.m_dwPrevCellFlags);
  Field("blocked", "%d stuck=%d sincePlan=%d lastMove=%d", u.m_nBlockedSteps, u.m_nStuckCount,
        u.m_nStepsSincePlan, u.m_nLastMoveFrame);
  Field("moveBody", "%d,%d,%d,%d", u.m_rcMoveBody.GetLeft(), u.m_rcMoveBody.GetTop(),
        u.m_rcMoveBody.GetRight(), u.m_rcMoveBody.GetBottom());
  Field("arrivalTolerance", "%d", u.m_nArrivalTolerance);
  Field("sighted", "%a", static_cast<double>(u.m_fVisibility));
  Field("heading", "%a", static_cast<double>(u.m_Action.m_Orientation.GetHeading()));
  Field("behaviour", "%d target=%d,%d waypoint=%d,%d moving=%d reverse=%d", u.m_Action.GetType(),
        u.m_Action.m_ptTarget.m_nX, u.m_Action.m_ptTarget.m_nY, u.m_Action.m_ptWaypoint.m_nX,
        u.m_Action.m_ptWaypoint.m_nY, u.m_Action.m_bMoving ? 1 : 0, u.m_Action.m_bReverse ? 1 : 0);
  Field("order", "%d %d,%d waypoints=%d inPlace=%d pathInvalid=%d replan=%d", u.m_Order.m_nType,
        u.m_Order.m_ptTarget.m_nX, u.m_Order.m_ptTarget.m_nY, u.m_OrderList.GetCount(),
        u.m_bInPlace ? 1 : 0, u.m_bPathInvalid ? 1 : 0, u.m_bReplanRequested ? 1 : 0);
  Field("velocity", "%a,%a momentum=%d", u.m_vVelocity.m_dX, u.m_vVelocity.m_dY, u.m_nMomentum);
  // The guide is named by its unit number alone, -1 standing for none; the pointer itself would
  // differ from run to run.
  Field("misc", "%#x fighting=%d moveBehaviour=%d guide=%d", u.m_dwMiscFlags,
        u.m_bFighting ? 1 : 0, u.m_bMoveBehaviour ? 1 : 0,
        u.m_pGuideUnit ? u.m_pGuideUnit->m_nUnitNum : -1);
  Field("animation", "frame=%d hold=%d aim=%d", u.m_nAnimFrame, u.m_nAnimHold, u.m_nAimCounter);
  Field("strength", "%d", u.m_nStrength);
  Field("morale", "%a", u.m_dMorale);
  Field("state", "%#x alive=%d onField=%d", u.m_dwStateFlags, u.m_bAlive ? 1 : 0,
        u.m_bOnField ? 1 : 0);
  m_strPrefix.clear();
}

// Not part of AddBattle: the caller adds it separately. The "result." prefix keeps these lines
// apart from those of AddArmy, which writes some of the same fields, such as the live divisions,
// under "army[".
void CBattleDigest::AddArmyResults(const CArmy& a) {
  m_strPrefix = "result.army[" + std::to_string(a.m_nArmyID) + "].";
  Field("active", "%d", a.m_bActive ? 1 : 0);
  Field("routed", "%d", a.m_bNoActiveDivisions ? 1 : 0);
  Field("defeated", "%d", a.m_bDefeated ? 1 : 0);
  Field("victor", "%d", a.m_nVictorArmyID);
  Field("liveDivisions", "%d", a.m_nLiveDivisionCount);
  Field("initialStrength", "%d", a.m_nInitialStrength);
  Field("divisionTally", "%d", a.m_nDivisionTally);
  m_strPrefix.clear();
}

// The army id is passed in and completes the prefix, so the record's lines sort with those of
// AddArmyResults for the same army.
void CBattleDigest::AddResultsRecord(int nArmyID, const CBattleResultsArmy& r) {
  m_strPrefix = "result.army[" + std::to_string(nArmyID) + "].record.";
  Field("totals", "merit=%d score=%d dead=%d lost=%d remaining=%d divisions=%d survived=%d routed=%d",
        r.m_nMerit, r.m_nScore, r.m_nDead, r.m_nLost, r.m_nRemaining, r.m_nDivisionCount,
        r.m_bFlag ? 1 : 0, r.m_bFlag2 ? 1 : 0);
  // Empty slots are skipped but still counted, so the number in the name is the slot: with slots 0
  // and 2 filled, the lines are division[0] and division[2].
  for (int i = 0; i < BATTLE_RESULTS_DIVISIONS; ++i) {
    const CBattleResultsDiv* d = r.m_apDivisions[i];
    if (!d) continue;
    char name[64];
    std::snprintf(name, sizeof name, "division[%d]", i);
    const CPerson* p = d->m_pCommander;
    // Without a commander both troops and alive are -1, which keeps that case apart from a dead
    // commander, whose alive value is 0.
    Field(name, "merit=%d dead=%d lost=%d remaining=%d commanderKilled=%d troops=%d alive=%d",
          d->m_nMerit, d->m_nDead, d->m_nLost, d->m_nRemaining, d->m_bCommanderKilled ? 1 : 0,
          p ? p->m_nTroopCount : -1, p ? (p->m_bAlive ? 1 : 0) : -1);
  }
  m_strPrefix.clear();
}
