// The same battle fought once per seed of a range, each to its end, with one line per seed and a
// summary: who won, when, what each army lost, how many shots each army fired before the first
// blow of melee, and whether an army stalled. Its watch also serves the battle tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battlesim/HeadlessBattle.h"
#include "foundation/geometry/Rect2i.h"
#include "battlesim/StuckWatch.h"

class CBattlefield;

namespace battlesim {

constexpr int kSeedArmies = 4;

// The values of the armies present, joined by "/".
template <typename T>
std::string PerArmy(const bool (&bPresent)[kSeedArmies], const T (&values)[kSeedArmies]) {
  std::string s;
  for (int a = 0; a < kSeedArmies; ++a) {
    if (!bPresent[a]) continue;
    if (!s.empty()) s += "/";
    s += std::to_string(values[a]);
  }
  return s;
}

// Watches a battle frame by frame: the first melee contact between units, the shots each army
// fired before it, and stalls: an army that took no order, fired no shot and none of whose units
// moved for nStallFrames frames while it could still fight an enemy in a battle that was not
// over.
class CBattleWatch {
 public:
  explicit CBattleWatch(int nStallFrames = 1000) : m_nStallFrames(nStallFrames) {}
  // The state after frame nFrame.
  void Observe(const CBattlefield& field, int nFrame, bool bOver);
  // The first frame after which some unit was in melee contact; -1 while none was.
  int GetContactFrame() const { return m_nContactFrame; }
  // Shots of the army before the first contact (all its shots while there was none).
  int64_t GetShotsBeforeContact(int nArmy) const;
  // The first army found stalled, or -1, and the last frame it took an order or moved.
  int GetStalledArmy() const { return m_nStalledArmy; }
  int GetStallFrom() const { return m_nStallFrom; }
  // On a castle field: its posts, and how many of them had a defender standing at them (within
  // 120 of the spot 100 behind the post, inside the walls) in the last frame before the first
  // contact, or in the last frame watched when there was none. 0 and 0 on other fields.
  int GetPosts() const { return m_nPosts; }
  int GetPostsManned() const { return m_nPostsManned; }
  // The first unit found standing or walking outside the field's bounds for more than
  // kOutsideFrames frames in a row while it was not leaving the field (withdrawing, or its
  // division retreating): its army and the frame it stepped out; -1 while none was.
  int GetOutsideArmy() const { return m_nOutsideArmy; }
  int GetOutsideFrom() const { return m_nOutsideFrom; }
  static constexpr int kOutsideFrames = 100;
  // On a castle field: the first frame after which a unit of an army that does not hold the
  // castle stood on the walls (the wall-top layer) or inside the castle square (the box around
  // the castle's walls and gates; a tower standing before them is no part of it); -1 while none did.
  int GetWallsFrame() const { return m_nWallsFrame; }
  // On a castle field, what the assault did there (all zero elsewhere): the ladders that stood
  // against a wall in some frame; the attackers (units of armies that do not hold the castle)
  // seen on the wall-top layer, placing a ladder and climbing one; the hit points the gates, the
  // wall pieces and the towers lost; the attackers' entries into the castle square, through a
  // gate (the crossing point within a gate's span) or elsewhere; and the attacker-frames spent
  // inside the blocked rectangle of a gate that was still intact.
  struct SSiege {
    int nLaddersRaised = 0;
    int nOnWall = 0;
    int nPlacing = 0;
    int nClimbing = 0;
    int nGateHpLost = 0;
    int nWallHpLost = 0;
    int nTowerHpLost = 0;
    int nGateCrossings = 0;
    int nWallCrossings = 0;
    int nInIntactGate = 0;
  };
  SSiege GetSiege(const CBattlefield& field) const;

 private:
  void CountMannedPosts(const CBattlefield& field);
  void WatchOutside(const CBattlefield& field, int nFrame);
  void WatchWalls(const CBattlefield& field, int nFrame);
  void WatchSiege(const CBattlefield& field);

  int m_nStallFrames;
  int m_nContactFrame = -1;
  int64_t m_anShots[kSeedArmies] = {0, 0, 0, 0};
  CStuckWatch m_aWatch[kSeedArmies];
  int m_nStalledArmy = -1;
  int m_nStallFrom = 0;
  int m_nPosts = 0;
  int m_nPostsManned = 0;
  // Per unit (by its place in the battle's unit list): the frame it was first seen outside
  // the field in its current stretch there, or -1.
  std::vector<int> m_anOutsideSince;
  int m_nOutsideArmy = -1;
  int m_nOutsideFrom = 0;
  bool m_bCastleSquareKnown = false;
  CRect2i m_rcCastle;  // empty on a field without a castle
  int m_nWallsFrame = -1;
  // Per unit (by its place in the unit list): bit 0 seen on the wall top, 1 placing a ladder, 2
  // climbing one, 3 inside the castle square in the last frame watched, 4 watched before.
  std::vector<uint8_t> m_anSiegeMarks;
  // Per terrain object (by its place in the list): its hit points when first watched, and
  // whether it stood (a ladder) in some frame.
  std::vector<int> m_anStartHp;
  std::vector<bool> m_abRaised;
  SSiege m_Siege;
};

struct SSeedResult {
  uint32_t dwSeed = 0;
  std::string strError;  // set when the battle could not be built
  bool bOver = false;
  int nFrames = 0;
  std::string strWinners;  // army ids joined by ",", or "none"
  bool bPresent[kSeedArmies] = {false, false, false, false};
  int nUnits[kSeedArmies] = {0, 0, 0, 0};
  int nLosses[kSeedArmies] = {0, 0, 0, 0};
  int64_t nShotsBeforeContact[kSeedArmies] = {0, 0, 0, 0};
  // The whole battle's shots, and the shots that struck a unit: fired by the army's units, and
  // apart by its terrain objects (towers).
  int64_t nShots[kSeedArmies] = {0, 0, 0, 0};
  int64_t nHits[kSeedArmies] = {0, 0, 0, 0};
  int64_t nObjectHits[kSeedArmies] = {0, 0, 0, 0};
  int nContactFrame = -1;
  int nStalledArmy = -1;
  int nStallFrom = 0;
  int nOutsideArmy = -1;
  int nOutsideFrom = 0;
  int nPosts = 0;  // castle fields only
  int nPostsManned = 0;
  int nWallsFrame = -1;
  CBattleWatch::SSiege siege;  // castle fields only

  // "seed=<s> over=<0|1> frames=<n> winners=<ids|none> losses=<a>/<b>[/..] units=...
  //  shotsBeforeContact=<a>/<b>[/..] contact=<frame|none> stall=<none|army@frame>
  //  outside=<none|army@frame> shots=<a>/<b>[/..] hits=<a>/<b>[/..] objectHits=<a>/<b>[/..]
  //  [manned=<posts manned before contact>/<posts> walls=<frame|none> ladders=<n> onWall=<n>
  //  placing=<n> climbing=<n> hpLost=<gates>/<walls>/<towers> crossings=<gate>/<elsewhere>
  //  inIntactGate=<n>]" (the last ones on castle fields)
  std::string GetLine() const;
};

// Fights the battle of the options (its set-up record and battlefield) with the seed, up to
// options.nFrames frames or its end.
SSeedResult RunSeed(const SOptions& options, uint32_t dwSeed, int nStallFrames = 1000);
// Runs the seeds nFirst..nLast in order, printing each line as it ends and then the summary
// "seeds=<n> ended=<n> stalls=<n> outside=<n> errors=<n> wins=<army>:<n>,... meanFrames=<n>
// meanLosses=<a>/<b>[/..] meanShots=<a>/<b>[/..] meanHits=<a>/<b>[/..]" (hits of units and
// objects together).
// False when a battle could not be built or stalled.
bool RunSeeds(const SOptions& options, int64_t nFirst, int64_t nLast, std::FILE* pOut);

}  // namespace battlesim
