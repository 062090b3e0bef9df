/*
 * Fights one battle per seed without a display and measures how it went. RunSeed loads the battle,
 * then alternates one frame of it with one CBattleWatch::Observe, and at the end joins what the
 * watch gathered to counts read straight from the field. The watch keeps its memory between frames
 * in arrays that run parallel to the field's unit and object lists, so it relies on those lists
 * keeping their order. RunSeeds prints each result as it comes and sums them into closing lines.
 */
#include "battlesim/SeedTable.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "units/Unit.h"

namespace battlesim {

namespace {
// The unit behaviour that leaves the field by its nearest edge.
constexpr int kWithdrawBehaviour = 5;
// A unit's state bit: it stands on the wall-top layer.
constexpr uint32_t kWallTopState = 0x10;
}  // namespace

// Call once after each frame, with rising frame numbers. WatchWalls must come before WatchSiege,
// since it works out the castle rectangle without which WatchSiege returns at once.
void CBattleWatch::Observe(const CBattlefield& field, int nFrame, bool bOver) {
  if (m_nContactFrame < 0) {
    // Overwritten every frame until the first melee contact, then left alone, so the figures
    // include the shots of the contact frame itself. Without any contact they end up as the shots
    // of the whole battle.
    for (int a = 0; a < kSeedArmies; ++a) m_anShots[a] = field.m_Projectiles.GetShotsOfArmy(a);
    for (const CUnit* u : field.m_Units.m_lstUnits)
      if (u->m_bAlive && u->m_nMeleeContactTimer > 0) {
        m_nContactFrame = nFrame;
        break;
      }
    // Skipped on the contact frame, so the post counts that stay are those of the last frame
    // before the fronts met.
    if (m_nContactFrame < 0) CountMannedPosts(field);
  }
  WatchOutside(field, nFrame);
  WatchWalls(field, nFrame);
  WatchSiege(field);
  for (const CArmy* army : field.m_Armies.m_lstArmies) {
    if (!army || army->m_nArmyID < 0 || army->m_nArmyID >= kSeedArmies) continue;
    const bool bMayFight = !bOver && army->m_bActive && !army->m_bNoActiveDivisions;
    CStuckWatch& w = m_aWatch[army->m_nArmyID];
    // An army that shoots is fighting, not stalled, though it takes no order and stands: the
    // shots it fired count with the orders it took.
    const int64_t nActions =
        army->GetOrdersTaken() + field.m_Projectiles.GetShotsOfArmy(army->m_nArmyID);
    // Observe stands first in the condition on purpose: each army's watch is fed on every frame,
    // even after a stalled army has been noted. Only the first stall is kept.
    if (w.Observe(nFrame, nActions, CStuckWatch::GetPlaces(field, army->m_nArmyID), bMayFight,
                  m_nStallFrames) &&
        m_nStalledArmy < 0) {
      m_nStalledArmy = army->m_nArmyID;
      m_nStallFrom = w.GetLastActive();
    }
  }
}

// Counts how many posts have a living unit of their own army at them. Both counts start afresh on
// each call, so the latest call stands and nothing adds up over the frames.
void CBattleWatch::CountMannedPosts(const CBattlefield& field) {
  m_nPosts = m_nPostsManned = 0;
  for (const CTerrain* post : field.m_Terrain.m_lstObjects) {
    if (!(post->m_dwType & TERRAIN_POST_FLAG)) continue;
    ++m_nPosts;
    // The place looked at lies 100 behind the post, against its orientation. For a post at (1000,
    // 1000) with the vector (100, 0) that is (900, 1000); a unit at (980, 1080) is about 113 away
    // and mans it, the limit being 120.
    CPoint2i back;
    back.SetFromPolar(post->GetOrientation(), 100, true);
    const CPoint2i spot = post->m_ptPosition - back;
    for (const CUnit* u : field.m_Units.m_lstUnits)
      if (u->m_bAlive && u->m_nArmyID == post->m_nArmyID &&
          GetPointDistance(u->GetPosition(false), spot) < 120) {
        ++m_nPostsManned;
        break;
      }
  }
}

// Finds the first unit that stays out of bounds for more than kOutsideFrames frames although
// nothing tells it to leave. Slot i of m_anOutsideSince belongs to the i-th unit of the list; -1
// means not outside, and units added later start with that.
void CBattleWatch::WatchOutside(const CBattlefield& field, int nFrame) {
  const CRect2i bounds = field.GetBoundsRect();
  m_anOutsideSince.resize(field.m_Units.m_lstUnits.size(), -1);
  size_t i = 0;
  for (const CUnit* u : field.m_Units.m_lstUnits) {
    int& since = m_anOutsideSince[i++];
    // Units withdrawing or in a retreating division are expected to cross the edge, so they never
    // count as strayed.
    const bool bLeaving = u->m_Action.GetType() == kWithdrawBehaviour ||
                          (u->m_pDivision && u->m_pDivision->GetOrderType() == ORDER_RETREAT);
    // One frame back inside clears the start, so separate short trips outside are not added
    // together.
    if (!u->m_bAlive || !u->m_bOnField || bLeaving || bounds.Contains(u->m_ptPosition)) {
      since = -1;
      continue;
    }
    if (since < 0) since = nFrame;
    // The frame noted is the one on which the unit went out, not the later one on which the limit
    // was passed.
    if (nFrame - since > kOutsideFrames && m_nOutsideArmy < 0) {
      m_nOutsideArmy = u->m_nArmyID;
      m_nOutsideFrom = since;
    }
  }
}

// Notes the first frame on which a unit of an army not defending the castle stands on the wall top
// or within the castle rectangle. The rectangle is worked out on the first call and kept, so
// structures lost later do not shrink it.
void CBattleWatch::WatchWalls(const CBattlefield& field, int nFrame) {
  // A flag of its own is needed because an empty rectangle is also the lasting answer for a field
  // without a castle.
  if (!m_bCastleSquareKnown) {
    m_bCastleSquareKnown = true;
    bool bAny = false;
    int l = 0, t = 0, r = 0, b = 0;
    for (const CTerrain* o : field.m_Terrain.m_lstObjects) {
      if (!(o->m_dwType & (TERRAIN_CASTLE_STRUCTURES | TERRAIN_GATE))) continue;
      const CPoint2i& p = o->m_ptPosition;
      // The first piece sets all four edges; starting from the zeros would stretch the rectangle
      // to the origin. Pieces at (300, 700) and (900, 200) give 300, 200 to 900, 700. Only the
      // pieces' positions count, not their extents.
      l = bAny ? std::min(l, p.m_nX) : p.m_nX;
      t = bAny ? std::min(t, p.m_nY) : p.m_nY;
      r = bAny ? std::max(r, p.m_nX) : p.m_nX;
      b = bAny ? std::max(b, p.m_nY) : p.m_nY;
      bAny = true;
    }
    m_rcCastle = CRect2i(l, t, r, b);
  }
  if (m_nWallsFrame >= 0 || m_rcCastle.IsEmpty()) return;
  for (const CUnit* u : field.m_Units.m_lstUnits) {
    if (!u->m_bAlive || !u->m_bOnField || !u->m_pArmy || u->m_pArmy->m_bIsCastleDefender) continue;
    if ((u->m_dwStateFlags & kWallTopState) || m_rcCastle.Contains(u->m_ptPosition)) {
      m_nWallsFrame = nFrame;
      return;
    }
  }
}

namespace {
constexpr int kPlaceLadderBehaviour = 18;
constexpr int kClimbLadderBehaviour = 19;
constexpr int kLadderStands = 1;
// How far beside a gate's blocked span an entry still counts as through the gate.
constexpr int32_t kGateSpanMargin = 100;
}  // namespace

// Follows the storming of the castle frame by frame: ladders raised, units on the walls or at
// ladders, and the way by which units come in. First it gathers the gates as they stand on this
// frame, then tests each unit of the armies not defending the castle against them.
void CBattleWatch::WatchSiege(const CBattlefield& field) {
  if (m_rcCastle.IsEmpty()) return;
  const auto& objects = field.m_Terrain.m_lstObjects;
  // Taken on the first call that has a castle. These hit points are the base from which GetSiege
  // measures the damage.
  if (m_anStartHp.empty()) {
    for (const CTerrain* o : objects) m_anStartHp.push_back(o->m_nHitPoints);
    m_abRaised.assign(objects.size(), false);
  }
  std::vector<CRect2i> intactGates, gateSpans;
  size_t i = 0;
  for (const CTerrain* o : objects) {
    // Each ladder counts once, however often it falls and is raised again. Objects added after the
    // first call have no slot and are passed over.
    if (i < m_abRaised.size() && (o->m_dwType & TERRAIN_LADDER) && o->m_nState == kLadderStands &&
        o->IsIntact() && !m_abRaised[i]) {
      m_abRaised[i] = true;
      ++m_Siege.nLaddersRaised;
    }
    ++i;
    if (!o->IsGate()) continue;
    CRect2iList rects;
    o->GetShownBlockedRects(&rects);
    if (rects.IsEmpty()) continue;
    CRect2i b = rects.GetBoundingRect();
    b.Normalize();
    // A gate part swung open blocks nothing: what counts is the gate as it stands now. A roof
    // over the gateway carries units on its top and blocks nobody on the ground below: those
    // under it stand in the gateway, in the gate's passage.
    const bool bCarries = (o->m_dwType & TERRAIN_BRIDGE) != 0;
    // A gate part that has begun to swing open (or shut) stops nobody any more, though its leaves
    // still show where they stood: only one standing still in its state counts as it stands.
    const bool bChanging = o->m_nDamageState != o->m_nState;
    // Keeps each blocked rectangle by itself and without margin, as these serve to find units
    // standing where a closed gate should stop them. The widened spans below only decide whether
    // an entry was made by the gate.
    if (o->IsIntact() && !bCarries && !bChanging) {
      CRect2iList standing;
      o->GetBlockedRects(&standing, -1, 1);
      for (const CRect2i& r : standing.m_lstRects) {
        CRect2i n = r;
        n.Normalize();
        intactGates.push_back(n);
      }
    }
    b.Inflate(kGateSpanMargin, kGateSpanMargin);
    gateSpans.push_back(b);
  }
  m_anSiegeMarks.resize(field.m_Units.m_lstUnits.size(), 0);
  size_t u = 0;
  for (const CUnit* unit : field.m_Units.m_lstUnits) {
    // Memory of one unit as bits: 1 has been on the wall top, 2 has placed a ladder, 4 has climbed
    // one, 8 was inside the castle when last looked at, 16 has been looked at before. The first
    // three are never cleared, so their counters count units and not frames.
    uint8_t& marks = m_anSiegeMarks[u++];
    if (!unit->m_bAlive || !unit->m_bOnField || !unit->m_pArmy ||
        unit->m_pArmy->m_bIsCastleDefender)
      continue;
    const CPoint2i& p = unit->m_ptPosition;
    if ((unit->m_dwStateFlags & kWallTopState) && !(marks & 1)) {
      marks |= 1;
      ++m_Siege.nOnWall;
    }
    const int b = unit->m_Action.GetType();
    if (b == kPlaceLadderBehaviour && !(marks & 2)) {
      marks |= 2;
      ++m_Siege.nPlacing;
    }
    if (b == kClimbLadderBehaviour && !(marks & 4)) {
      marks |= 4;
      ++m_Siege.nClimbing;
    }
    const bool bInside = m_rcCastle.Contains(p);
    // An entry needs an earlier look that found the unit outside. First seen outside, its marks
    // hold 16; on the frame it comes in the entry is counted and bit 8 is added; while it stays
    // nothing more is counted. If it leaves and returns, it counts again. A unit first seen inside
    // is no entry.
    if (bInside && (marks & 16) && !(marks & 8)) {
      bool bGate = false;
      for (const CRect2i& g : gateSpans) bGate = bGate || g.Contains(p);
      // Any entry outside the widened gate spans goes to the walls, whatever way the unit took.
      ++(bGate ? m_Siege.nGateCrossings : m_Siege.nWallCrossings);
    }
    marks = static_cast<uint8_t>((marks & ~8) | (bInside ? 8 : 0) | 16);
    // Units on the wall top are above the gate and do not block or pass it. The counter rises on
    // every frame and once per unit: three units standing there for ten frames give 30.
    if (!(unit->m_dwStateFlags & kWallTopState))
      for (const CRect2i& g : intactGates)
        if (g.Contains(p)) {
          ++m_Siege.nInIntactGate;
          break;
        }
  }
}

// Adds the hit points lost so far to a copy of the running counts, so it can be asked at any time
// without changing the watch. Without a castle no starting hit points were taken and the losses
// add nothing.
CBattleWatch::SSiege CBattleWatch::GetSiege(const CBattlefield& field) const {
  SSiege s = m_Siege;
  size_t i = 0;
  for (const CTerrain* o : field.m_Terrain.m_lstObjects) {
    if (i >= m_anStartHp.size()) break;
    // Hit points below zero count as zero, and a gain is no negative loss: from 500 to -40 is a
    // loss of 500, from 500 to 520 a loss of 0.
    const int lost = std::max(0, m_anStartHp[i++] - std::max(0, o->m_nHitPoints));
    // The order of the tests decides where an object counts: a gate goes to the gates even if it
    // is a castle structure too, so no loss is added twice.
    if (o->IsGate())
      s.nGateHpLost += lost;
    else if (o->IsCastleStructure())
      s.nWallHpLost += lost;
    else if (o->m_dwType & TERRAIN_TOWER)
      s.nTowerHpLost += lost;
  }
  return s;
}

// An id outside the table gives 0 rather than reading past the array.
int64_t CBattleWatch::GetShotsBeforeContact(int nArmy) const {
  return nArmy >= 0 && nArmy < kSeedArmies ? m_anShots[nArmy] : 0;
}


// A failed seed gives only its error. The siege fields follow only when posts were counted, so
// lines of open-field battles are shorter and a reader of the table must not expect those fields
// in each line.
std::string SSeedResult::GetLine() const {
  std::string line = "seed=" + std::to_string(dwSeed);
  if (!strError.empty()) return line + " error=\"" + strError + "\"\n";
  line += " over=" + std::string(bOver ? "1" : "0") + " frames=" + std::to_string(nFrames) +
          " winners=" + strWinners + " losses=" + PerArmy(bPresent, nLosses) +
          " units=" + PerArmy(bPresent, nUnits) +
          " shotsBeforeContact=" + PerArmy(bPresent, nShotsBeforeContact) + " contact=" +
          (nContactFrame < 0 ? std::string("none") : std::to_string(nContactFrame)) + " stall=" +
          (nStalledArmy < 0 ? std::string("none")
                            : std::to_string(nStalledArmy) + "@" + std::to_string(nStallFrom)) +
          " outside=" +
          (nOutsideArmy < 0 ? std::string("none")
                            : std::to_string(nOutsideArmy) + "@" + std::to_string(nOutsideFrom)) +
          " shots=" + PerArmy(bPresent, nShots) + " hits=" + PerArmy(bPresent, nHits) +
          " objectHits=" + PerArmy(bPresent, nObjectHits);
  if (nPosts > 0)
    line += " manned=" + std::to_string(nPostsManned) + "/" + std::to_string(nPosts) + " walls=" +
            (nWallsFrame < 0 ? std::string("none") : std::to_string(nWallsFrame)) +
            " ladders=" + std::to_string(siege.nLaddersRaised) +
            " onWall=" + std::to_string(siege.nOnWall) +
            " placing=" + std::to_string(siege.nPlacing) +
            " climbing=" + std::to_string(siege.nClimbing) +
            " hpLost=" + std::to_string(siege.nGateHpLost) + "/" +
            std::to_string(siege.nWallHpLost) + "/" + std::to_string(siege.nTowerHpLost) +
            " crossings=" + std::to_string(siege.nGateCrossings) + "/" +
            std::to_string(siege.nWallCrossings) +
            " inIntactGate=" + std::to_string(siege.nInIntactGate);
  return line + "\n";
}

// Fights one seed until the battle is over or options.nFrames frames have run. The seed passed in
// replaces the one in the options. On a failed load strError is never left empty, as callers tell
// failure by it alone.
SSeedResult RunSeed(const SOptions& options, uint32_t dwSeed, int nStallFrames) {
  SSeedResult r;
  r.dwSeed = dwSeed;
  CHeadlessBattle battle;
  SOptions opts = options;
  opts.nSeed = dwSeed;
  if (!battle.Load(opts, &r.strError)) {
    if (r.strError.empty()) r.strError = "cannot build the battle";
    return r;
  }
  const CBattlefield& field = *battle.m_pBattlefield;
  CBattleWatch watch(nStallFrames);
  int f = 1;
  for (; f <= options.nFrames; ++f) {
    battle.RunFrame();
    const bool bOver = battle.IsOver();
    // The last frame is observed too, with bOver set, so an army standing idle because the battle
    // has ended is not taken for stalled.
    watch.Observe(field, f, bOver);
    if (bOver) break;
  }
  r.bOver = battle.IsOver();
  // Read from the battle's own counter, since f ends one past the limit when the loop runs out:
  // 101 for a limit of 100.
  r.nFrames = g_nBattleFrameCounter;
  const std::string outcome = battle.GetOutcome();
  const size_t w = outcome.find("winners=");
  // The 8 is the length of "winners=". Everything after it is kept, less the trailing line breaks,
  // which would split the result line.
  r.strWinners = w == std::string::npos ? "none" : outcome.substr(w + 8);
  while (!r.strWinners.empty() && r.strWinners.back() == '\n') r.strWinners.pop_back();
  for (const CUnit* u : field.m_Units.m_lstUnits) {
    if (u->m_nArmyID < 0 || u->m_nArmyID >= kSeedArmies) continue;
    // Counts the fallen as well, so this is the number fielded and the losses are a part of it.
    ++r.nUnits[u->m_nArmyID];
    if (!u->m_bAlive) ++r.nLosses[u->m_nArmyID];
  }
  for (const CArmy* army : field.m_Armies.m_lstArmies)
    if (army && army->m_nArmyID >= 0 && army->m_nArmyID < kSeedArmies)
      r.bPresent[army->m_nArmyID] = true;
  for (int a = 0; a < kSeedArmies; ++a) {
    r.nShotsBeforeContact[a] = watch.GetShotsBeforeContact(a);
    r.nShots[a] = field.m_Projectiles.GetShotsOfArmy(a);
    r.nHits[a] = field.m_Projectiles.GetHitsOfArmy(a);
    r.nObjectHits[a] = field.m_Projectiles.GetObjectHitsOfArmy(a);
  }
  r.nContactFrame = watch.GetContactFrame();
  r.nStalledArmy = watch.GetStalledArmy();
  r.nStallFrom = watch.GetStallFrom();
  r.nOutsideArmy = watch.GetOutsideArmy();
  r.nOutsideFrom = watch.GetOutsideFrom();
  r.nPosts = watch.GetPosts();
  r.nPostsManned = watch.GetPostsManned();
  r.nWallsFrame = watch.GetWallsFrame();
  r.siege = watch.GetSiege(field);
  return r;
}

// Runs the seeds one after another and flushes after each, so a long sweep shows its progress. A
// failed seed is left out of all sums and means. The result is false on any error or stall; units
// found outside are reported but do not fail the sweep.
bool RunSeeds(const SOptions& options, int64_t nFirst, int64_t nLast, std::FILE* pOut) {
  // Every battle enters the data folder; each starts from the same one.
  SOptions opts = options;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(options.strDataDir, ec);
  if (!ec) opts.strDataDir = dir.string();
  int nSeeds = 0, nEnded = 0, nStalls = 0, nOutside = 0, nErrors = 0, nCastles = 0, nWalls = 0;
  int64_t nFrames = 0;
  int nWins[kSeedArmies] = {0, 0, 0, 0};
  int64_t nLosses[kSeedArmies] = {0, 0, 0, 0};
  int64_t nShots[kSeedArmies] = {0, 0, 0, 0};
  int64_t nHits[kSeedArmies] = {0, 0, 0, 0};
  bool bPresent[kSeedArmies] = {false, false, false, false};
  CBattleWatch::SSiege siege;  // sums over the battles
  int nWallBattles = 0, nPlacingBattles = 0, nClimbingBattles = 0;
  for (int64_t s = nFirst; s <= nLast; ++s) {
    const SSeedResult r = RunSeed(opts, static_cast<uint32_t>(s));
    std::fputs(r.GetLine().c_str(), pOut);
    std::fflush(pOut);
    ++nSeeds;
    if (!r.strError.empty()) {
      ++nErrors;
      continue;
    }
    nEnded += r.bOver ? 1 : 0;
    nStalls += r.nStalledArmy >= 0 ? 1 : 0;
    nOutside += r.nOutsideArmy >= 0 ? 1 : 0;
    nCastles += r.nPosts > 0 ? 1 : 0;
    nWalls += r.nWallsFrame >= 0 ? 1 : 0;
    nFrames += r.nFrames;
    siege.nLaddersRaised += r.siege.nLaddersRaised;
    siege.nOnWall += r.siege.nOnWall;
    siege.nPlacing += r.siege.nPlacing;
    siege.nClimbing += r.siege.nClimbing;
    siege.nGateHpLost += r.siege.nGateHpLost;
    siege.nWallHpLost += r.siege.nWallHpLost;
    siege.nTowerHpLost += r.siege.nTowerHpLost;
    siege.nGateCrossings += r.siege.nGateCrossings;
    siege.nWallCrossings += r.siege.nWallCrossings;
    siege.nInIntactGate += r.siege.nInIntactGate;
    // These three count battles in which it happened at least once, beside the sums of units
    // above: 12 units on the walls in one battle add 12 to onWall and 1 here.
    nWallBattles += r.siege.nOnWall > 0 ? 1 : 0;
    nPlacingBattles += r.siege.nPlacing > 0 ? 1 : 0;
    nClimbingBattles += r.siege.nClimbing > 0 ? 1 : 0;
    for (int a = 0; a < kSeedArmies; ++a) {
      bPresent[a] = bPresent[a] || r.bPresent[a];
      nLosses[a] += r.nLosses[a];
      nShots[a] += r.nShots[a];
      // The means count hits on objects together with hits on units, while the line of each seed
      // shows the two apart.
      nHits[a] += r.nHits[a] + r.nObjectHits[a];
    }
    // The winners' ids, one digit each.
    for (char c : r.strWinners)
      if (c >= '0' && c < '0' + kSeedArmies) ++nWins[c - '0'];
  }
  const int nFought = nSeeds - nErrors;
  int64_t meanLosses[kSeedArmies] = {0, 0, 0, 0};
  int64_t meanShots[kSeedArmies] = {0, 0, 0, 0};
  int64_t meanHits[kSeedArmies] = {0, 0, 0, 0};
  // Divided by the battles fought, not the seeds asked for, and rounded down; with none fought the
  // means are 0 instead of a division by zero.
  for (int a = 0; a < kSeedArmies; ++a) {
    meanLosses[a] = nFought ? nLosses[a] / nFought : 0;
    meanShots[a] = nFought ? nShots[a] / nFought : 0;
    meanHits[a] = nFought ? nHits[a] / nFought : 0;
  }
  std::string wins;
  for (int a = 0; a < kSeedArmies; ++a) {
    if (!bPresent[a]) continue;
    if (!wins.empty()) wins += ",";
    wins += std::to_string(a) + ":" + std::to_string(nWins[a]);
  }
  std::fprintf(pOut,
               "seeds=%d ended=%d stalls=%d outside=%d errors=%d wins=%s meanFrames=%lld "
               "meanLosses=%s meanShots=%s meanHits=%s\n",
               nSeeds, nEnded, nStalls, nOutside, nErrors, wins.empty() ? "none" : wins.c_str(),
               static_cast<long long>(nFought ? nFrames / nFought : 0),
               PerArmy(bPresent, meanLosses).c_str(), PerArmy(bPresent, meanShots).c_str(),
               PerArmy(bPresent, meanHits).c_str());
  // Printed only if at least one battle had posts; its figures are totals over the sweep, not
  // means.
  if (nCastles > 0)
    std::fprintf(pOut,
                 "castles=%d walls=%d onWallBattles=%d placingBattles=%d climbingBattles=%d "
                 "ladders=%d onWall=%d hpLost=%d/%d/%d crossings=%d/%d inIntactGate=%d\n",
                 nCastles, nWalls, nWallBattles, nPlacingBattles, nClimbingBattles,
                 siege.nLaddersRaised, siege.nOnWall, siege.nGateHpLost, siege.nWallHpLost,
                 siege.nTowerHpLost, siege.nGateCrossings, siege.nWallCrossings,
                 siege.nInIntactGate);
  std::fflush(pOut);
  return nErrors == 0 && nStalls == 0;
}

}  // namespace battlesim
