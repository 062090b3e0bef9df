/*
 * Loads the battle's set-up for each seed but runs none of its frames: the armies are regrouped
 * into two campaign sides, even ids against odd, and a single call decides the winner and the
 * survivors. ResolveSeed does this for one seed and hands back plain values, so its result does
 * not depend on the battle object living on. RunResolvedSeeds calls it over the range, prints a
 * line per seed and keeps the sums for the closing line. A seed whose battle cannot be loaded is
 * reported and counted, and the sweep goes on.
 */
#include "battlesim/ResolvedSeeds.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "battlesim/SeedTable.h"
#include "campaign/Castle.h"
#include "campaignturn/CampaignEngagements.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "shell/BattleAutoResolve.h"

namespace battlesim {

namespace {

// What one seed gave. Arrays of kSeedArmies go by army id, those of two by side: side 0 is the
// even ids, side 1 the odd ones. When strError is set, the rest still has its defaults.
struct SResolvedSeed {
  std::string strError;
  bool bPresent[kSeedArmies] = {false, false, false, false};
  int64_t nSoldiers[kSeedArmies] = {0, 0, 0, 0};
  int64_t nLosses[kSeedArmies] = {0, 0, 0, 0};
  int nStrength[2] = {0, 0};
  double dQuality[2] = {0.0, 0.0};
  bool bAttackersWon = false;
};

SResolvedSeed ResolveSeed(const SOptions& options, bool bCastle, uint32_t dwSeed) {
  SResolvedSeed r;
  SOptions opts = options;
  opts.nSeed = dwSeed;
  CHeadlessBattle battle;
  if (!battle.Load(opts, &r.strError)) return r;
  // Every army of the battle as a campaign army: the generals of its divisions, with the troops
  // the battle gave them, under its lord, at the set-up's morale.
  std::vector<std::unique_ptr<CWorldArmy>> armies;
  // The sides are given bare pointers to objects that the vector above owns, so that vector has to
  // outlive every question put to the sides.
  CWorldArmyList sides[2];
  for (CArmy* pArmy : battle.m_pBattlefield->m_Armies.m_lstArmies) {
    if (!pArmy || pArmy->m_nArmyID < 0 || pArmy->m_nArmyID >= kSeedArmies) continue;
    const int a = pArmy->m_nArmyID;
    auto pWorld = std::make_unique<CWorldArmy>();
    pWorld->m_nID = a;
    pWorld->m_nMorale = battle.m_Info.m_aArmyInfo[a].m_nMorale;
    for (CDivision* pDiv : pArmy->m_listDivisions.m_lstDivisions) {
      CPerson* p = pDiv ? pDiv->m_pGeneral : nullptr;
      // A general who leads several divisions joins once; otherwise his troops would be added to
      // the army's soldiers again for each of them.
      if (!p || pWorld->m_listPersons.Contains(p)) continue;
      pWorld->AddPerson(p, p == pArmy->m_pCommander, false);
      r.nSoldiers[a] += std::max(0, p->m_nTroopCount);
    }
    r.bPresent[a] = true;
    sides[a % 2].Add(pWorld.get());
    armies.push_back(std::move(pWorld));
  }
  // The holders of a castle fight with its castle factor.
  const CCastle castle;
  const double dCastleFactor = bCastle ? CCampaignEngagements::CastleFactor(&castle) : 1.0;
  for (int s = 0; s < 2; ++s) {
    r.nStrength[s] = sides[s].GetTotalStrength(true, false);
    r.dQuality[s] = CCampaignEngagements::Efficiency(sides[s].GetTopCommander(), s == 1 ? dCastleFactor : 1.0);
  }
  // The engagement draws from stream 0, seeded as the battle was.
  SeedRandomStream(0, dwSeed);
  int nSurvivors[2] = {0, 0};
  double dRatio = 1.0, dInverse = 1.0;
  // Strengths go in as at least 1, so an empty side does not hand the rule a zero; the loss shares
  // below still start from the unraised strength.
  GAME_ResolveBattleLosses(std::max(r.nStrength[0], 1), std::max(r.nStrength[1], 1), r.dQuality[0], r.dQuality[1],
                           false, nSurvivors[0], nSurvivors[1], dRatio, dInverse, r.bAttackersWon);
  for (int a = 0; a < kSeedArmies; ++a) {
    const int s = a % 2;
    const int nStart = r.nStrength[s];
    // Survivors are held between 0 and the starting strength, so the share stays within 0 and 1.
    // With a strength of 1000 and 750 left the share is 0.25, and an army of 1001 soldiers on that
    // side loses 250, rounded down. A side without strength loses nothing.
    const int nLeft = std::clamp(nSurvivors[s], 0, nStart);
    const double dShare = nStart > 0 ? static_cast<double>(nStart - nLeft) / nStart : 0.0;
    r.nLosses[a] = static_cast<int64_t>(std::floor(static_cast<double>(r.nSoldiers[a]) * dShare));
  }
  return r;
}

}  // namespace

// The counter is 64 bits wide, so a range may end at the highest 32-bit seed without wrapping
// round. An empty range prints only the closing line, with zero counts, and returns true.
bool RunResolvedSeeds(const SOptions& options, bool bCastle, int64_t nFirst, int64_t nLast, std::FILE* pOut) {
  SOptions opts = options;
  std::error_code ec;
  // Made absolute once, before the first battle: loading enters the data folder, and a relative
  // path would then be looked up from inside it for the next seed.
  const std::filesystem::path dir = std::filesystem::absolute(options.strDataDir, ec);
  if (!ec) opts.strDataDir = dir.string();
  int nSeeds = 0, nErrors = 0;
  int nWins[kSeedArmies] = {0, 0, 0, 0};
  int64_t nLosses[kSeedArmies] = {0, 0, 0, 0};
  bool bPresent[kSeedArmies] = {false, false, false, false};
  for (int64_t seed = nFirst; seed <= nLast; ++seed) {
    const SResolvedSeed r = ResolveSeed(opts, bCastle, static_cast<uint32_t>(seed));
    ++nSeeds;
    if (!r.strError.empty()) {
      ++nErrors;
      std::fprintf(pOut, "seed=%lld error=\"%s\"\n", static_cast<long long>(seed), r.strError.c_str());
      continue;
    }
    std::string winners;
    for (int a = 0; a < kSeedArmies; ++a) {
      // Present armies of the winning side only: with the attackers victorious the even ids are
      // listed. Allies each score a win, so the wins may add up to more than the seeds.
      if (!r.bPresent[a] || (a % 2 == 0) != r.bAttackersWon) continue;
      if (!winners.empty()) winners += ",";
      winners += std::to_string(a);
      ++nWins[a];
    }
    for (int a = 0; a < kSeedArmies; ++a) {
      bPresent[a] = bPresent[a] || r.bPresent[a];
      nLosses[a] += r.nLosses[a];
    }
    std::fprintf(pOut, "seed=%lld winners=%s losses=%s soldiers=%s strength=%d/%d quality=%.4f/%.4f\n",
                 static_cast<long long>(seed), winners.empty() ? "none" : winners.c_str(),
                 PerArmy(r.bPresent, r.nLosses).c_str(), PerArmy(r.bPresent, r.nSoldiers).c_str(),
                 r.nStrength[0], r.nStrength[1], r.dQuality[0], r.dQuality[1]);
    std::fflush(pOut);
  }
  const int nResolved = nSeeds - nErrors;
  int64_t meanLosses[kSeedArmies] = {0, 0, 0, 0};
  // Whole-number mean over all resolved seeds, including those where the army was absent and added
  // 0.
  for (int a = 0; a < kSeedArmies; ++a) meanLosses[a] = nResolved ? nLosses[a] / nResolved : 0;
  std::string wins;
  for (int a = 0; a < kSeedArmies; ++a) {
    if (!bPresent[a]) continue;
    if (!wins.empty()) wins += ",";
    wins += std::to_string(a) + ":" + std::to_string(nWins[a]);
  }
  std::fprintf(pOut, "seeds=%d errors=%d wins=%s meanLosses=%s\n", nSeeds, nErrors, wins.empty() ? "none" : wins.c_str(),
               PerArmy(bPresent, meanLosses).c_str());
  return nErrors == 0;
}

}  // namespace battlesim
