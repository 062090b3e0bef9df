#include "battlesim/PlanRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "army/Army.h"
#include "army/ArmyAITypes.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "battlesim/HeadlessBattle.h"
#include "battlesim/StuckWatch.h"
#include "command/Division.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "sampledata/BattleSetupFile.h"
#include "units/Unit.h"

namespace battlesim {

namespace {

constexpr int32_t kFirstScriptedPlan = -801;
constexpr int32_t kLastScriptedPlan = -826;
// The two armies' start points are moved toward each other until they lie this far apart, so
// that the fronts meet and the plans' close-range rules and bodies come into play early.
constexpr int kPlanStartGap = 1600;
// The Ulvo/Pemra plans of types 10, 11 and 12 act only while the two fronts overlap, that of
// type 5 only once its main target lies within 800 of its front. Started 1600 apart, the other
// army often breaks under the plan army's missiles before that, so these plans start with the
// fronts already across each other.
constexpr int kPlanOverlapStartGap = 400;
// The dispatcher takes a plan step on every fourth AI tick of the army.
constexpr int kPlanStepTicks = 4;

// The Ulvo/Pemra plans by the formation type that selects them.
constexpr int32_t kUlvoPemraTypes[] = {1, 4, 5, 10, 11, 12, 32};
constexpr int32_t kIrdaTypes[] = {3, 7, 10};

uint32_t VariantBits(EGameVariant v) {
  switch (v) {
    case EGameVariant::Ulvo:
      return GAMEFLAG_ULVO;
    case EGameVariant::Brask:
      return GAMEFLAG_BRASK;
    case EGameVariant::Pemra:
      return GAMEFLAG_PEMRA;
    case EGameVariant::Ozul:
      return GAMEFLAG_OZUL;
    case EGameVariant::Irda:
      break;
  }
  return 0;
}

uint64_t PlanHash(uint64_t h, const std::string& text) {
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  return h;
}

// How far apart the plan's two armies start.
int PlanStartGap(const SPlan& plan) {
  const bool bOverlapGate = plan.eKind == EPlanKind::UlvoPemraType &&
                            (plan.nID == 5 || plan.nID == 10 || plan.nID == 11 || plan.nID == 12);
  return bOverlapGate ? kPlanOverlapStartGap : kPlanStartGap;
}

// One plan step of the plan on the army.
void PlanStep(const SPlan& plan, CArmy& army) {
  switch (plan.eKind) {
    case EPlanKind::Scripted:
      army.RunPlanStepOfPlan(plan.nID);
      return;
    case EPlanKind::IrdaOther:
      army.ExecuteIrdaPlanOther();
      return;
    case EPlanKind::IrdaType:
      if (plan.nID == 3)
        army.ExecuteIrdaPlanType3();
      else if (plan.nID == 7)
        army.ExecuteIrdaPlanType7();
      else
        army.ExecuteIrdaPlanType10();
      return;
    case EPlanKind::UlvoPemraType:
      switch (plan.nID) {
        case 1:
          army.ExecuteUlvoPemraPlanType1();
          return;
        case 4:
          army.ExecuteUlvoPemraPlanType4();
          return;
        case 5:
          army.ExecuteUlvoPemraPlanType5();
          return;
        case 10:
          army.ExecuteUlvoPemraPlanType10();
          return;
        case 11:
          army.ExecuteUlvoPemraPlanType11();
          return;
        case 12:
          army.ExecuteUlvoPemraPlanType12();
          return;
        default:
          army.ExecuteUlvoPemraPlanType32();
          return;
      }
  }
}

}  // namespace

std::vector<SPlan> CPlanRun::GetAllPlans() {
  std::vector<SPlan> plans;
  for (int32_t id = kFirstScriptedPlan; id >= kLastScriptedPlan; --id)
    plans.push_back({std::to_string(id), EPlanKind::Scripted, id, EGameVariant::Brask});
  for (int32_t t : kIrdaTypes)
    plans.push_back({"irda-" + std::to_string(t), EPlanKind::IrdaType, t, EGameVariant::Irda});
  plans.push_back({"irda-other", EPlanKind::IrdaOther, -1, EGameVariant::Irda});
  for (int32_t t : kUlvoPemraTypes)
    plans.push_back(
        {"ulvo-" + std::to_string(t), EPlanKind::UlvoPemraType, t, EGameVariant::Ulvo});
  // Pemra shares the Ulvo plans; one of them under its own flag shows the shared selector's
  // plans run there too.
  plans.push_back({"pemra-10", EPlanKind::UlvoPemraType, 10, EGameVariant::Pemra});
  return plans;
}

bool CPlanRun::FindPlan(const std::string& strName, SPlan* pPlan) {
  for (const SPlan& p : GetAllPlans()) {
    if (p.strName != strName) continue;
    if (pPlan) *pPlan = p;
    return true;
  }
  return false;
}

bool SPlanRunResult::BodyRan() const {
  return bScripted ? nBodyPasses > 0 : nPlanOrders > 0;
}

bool SPlanRunResult::Passed() const {
  return strError.empty() && nStuckArmy < 0 && BodyRan();
}

std::string SPlanRunResult::GetLine() const {
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(qwDigest));
  std::string line = "plan=" + strPlan + " army=" + std::to_string(nArmy) + " setup=" + strSetup;
  if (!strError.empty()) return line + " result=failed error=\"" + strError + "\"\n";
  line += " steps=" + std::to_string(nPlanSteps) + " bodyPasses=" + std::to_string(nBodyPasses) +
          " orders=" + std::to_string(nPlanOrders) +
          " allOutReplaced=" + std::to_string(nStanceChanges) + " " + strOutcome + " stuck=" +
          (nStuckArmy < 0 ? std::string("none")
                          : std::to_string(nStuckArmy) + "@" + std::to_string(nStuckFrom)) +
          " digest=" + digest + " result=";
  if (Passed()) return line + "ok\n";
  if (nStuckArmy >= 0) return line + "failed:stuck\n";
  return line + "failed:body-not-run\n";
}

SPlanRunResult CPlanRun::Run(const SPlan& plan, const SPlanRunOptions& options,
                             std::FILE* pDigests) {
  SPlanRunResult r;
  r.strPlan = plan.strName;
  r.strSetup = sampledata::kSampleBattleSetupFile;
  r.bScripted = plan.eKind == EPlanKind::Scripted;
  if (r.bScripted) {
    // The scripted battles start army 0 in plan -(801 + n) and army 1 in -(814 + n).
    const int idx = kFirstScriptedPlan - plan.nID;
    r.nArmy = idx / sampledata::kScriptedBattles;
    char name[128];
    std::snprintf(name, sizeof name, sampledata::kScriptedBattleSetupFormat,
                  idx % sampledata::kScriptedBattles);
    r.strSetup = name;
  }

  CHeadlessBattle battle;
  std::error_code ec;
  std::filesystem::current_path(options.strDataDir, ec);
  if (ec) {
    r.strError = "cannot enter the data folder " + options.strDataDir;
  } else {
    CFileStream fs;
    if (!fs.Open(r.strSetup.c_str(), "rb") || !battle.m_Info.Read(fs))
      r.strError = "cannot read the set-up record " + r.strSetup;
  }
  if (r.strError.empty()) {
    // The two armies toward their middle, each keeping its side and facing.
    CArmyInfo& a = battle.m_Info.m_aArmyInfo[0];
    CArmyInfo& b = battle.m_Info.m_aArmyInfo[1];
    const CPoint2i pa = a.m_ptStartPosition;
    const CPoint2i pb = b.m_ptStartPosition;
    // In doubles: a record's points may lie anywhere in the 32-bit range.
    const double dx = static_cast<double>(pb.m_nX) - pa.m_nX;
    const double dy = static_cast<double>(pb.m_nY) - pa.m_nY;
    const double d = std::hypot(dx, dy);
    const int nGap = PlanStartGap(plan);
    if (d > nGap) {
      const double k = (d - nGap) / (2.0 * d);
      const CPoint2i shift(static_cast<int>(dx * k), static_cast<int>(dy * k));
      a.m_ptStartPosition = pa + shift;
      b.m_ptStartPosition = pb - shift;
    }
    const uint32_t dwSeed = static_cast<uint32_t>(
        options.nSeed >= 0 ? options.nSeed : battle.m_Info.m_nRandomSeed);
    if (!battle.Build(dwSeed, &r.strError) && r.strError.empty()) r.strError = "cannot build";
  }
  CArmy* pArmy = nullptr;
  if (r.strError.empty()) {
    for (CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies)
      if (army && army->m_nArmyID == r.nArmy) pArmy = army;
    if (!pArmy) r.strError = "the set-up record has no army " + std::to_string(r.nArmy);
  }
  if (!r.strError.empty()) return r;

  // The battle is fought under the plan's variant; its files are the sample set's, which are
  // read under the build's.
  const uint32_t dwOldFlags = g_dwGameFlags;
  if (plan.eKind != EPlanKind::Scripted)
    g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | VariantBits(plan.eVariant);

  uint64_t h = 0xcbf29ce484222325ULL;
  auto takeDigest = [&]() {
    const std::string text = battle.GetDigest();
    h = PlanHash(h, text);
    if (pDigests) std::fputs(text.c_str(), pDigests);
  };
  takeDigest();
  const int nBodyPasses0 = pArmy->m_nScriptedBodyPasses;
  CStuckWatch watch[ARMY_MAX_ARMIES];
  int f = 1;
  for (; f <= options.nFrames; ++f) {
    const int32_t nTicks = pArmy->m_nAITickCount;
    battle.RunFrame();
    const int32_t T = pArmy->m_nAITickCount;
    if (T != nTicks && T > 1 && T % kPlanStepTicks == 0 && pArmy->m_bActive) {
      // The dispatcher runs no plan in the all-out stance (it hands the step to the stance
      // logic); an army whose stance decision chose it is sent against the enemy's centre.
      if (pArmy->m_dwStance == ARMY_STANCE_ATTACK_ALL) {
        pArmy->m_dwStance = ARMY_STANCE_ATTACK_CENTRE;
        ++r.nStanceChanges;
      }
      const int64_t n0 = pArmy->GetOrdersTaken();
      PlanStep(plan, *pArmy);
      r.nPlanOrders += pArmy->GetOrdersTaken() - n0;
      ++r.nPlanSteps;
    }
    const bool bOver = battle.IsOver();
    for (CArmy* army : battle.m_pBattlefield->m_Armies.m_lstArmies) {
      if (!army || army->m_nArmyID < 0 || army->m_nArmyID >= ARMY_MAX_ARMIES) continue;
      CStuckWatch& w = watch[army->m_nArmyID];
      const bool bMayFight = !bOver && army->m_bActive && !army->m_bNoActiveDivisions;
      if (w.Observe(f, army->GetOrdersTaken(), CStuckWatch::GetPlaces(*battle.m_pBattlefield, army->m_nArmyID),
                    bMayFight, options.nStuckFrames) &&
          r.nStuckArmy < 0) {
        r.nStuckArmy = army->m_nArmyID;
        r.nStuckFrom = w.GetLastActive();
      }
    }
    if (f % options.nEvery == 0 || bOver) takeDigest();
    if (bOver) break;
  }
  r.nBodyPasses = pArmy->m_nScriptedBodyPasses - nBodyPasses0;
  r.qwDigest = h;
  r.strOutcome = battle.GetOutcome();
  if (!r.strOutcome.empty() && r.strOutcome.back() == '\n') r.strOutcome.pop_back();
  g_dwGameFlags = dwOldFlags;
  return r;
}

bool CPlanRun::RunAll(const SPlanRunOptions& options, std::FILE* pOut, int nJobs) {
  // The children change into the data folder; each starts from the same one.
  SPlanRunOptions opts = options;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(options.strDataDir, ec);
  if (!ec) opts.strDataDir = dir.string();
  if (nJobs < 1) nJobs = 1;
  const std::vector<SPlan> plans = GetAllPlans();
  // Up to nJobs children run at once. Each writes its line into a pipe of its own (a line is far
  // below a pipe's capacity, so a child never waits for its reader and is read once it ended); the
  // lines are printed in the plans' order as soon as every plan before has been printed, so the
  // output does not depend on which child ends first.
  struct SChild {
    pid_t pid = -1;
    int fd = -1;
    bool bDone = false;
    int status = -1;
    std::string strText;
  };
  std::vector<SChild> children(plans.size());
  size_t nNext = 0;     // the next plan to start
  size_t nPrinted = 0;  // plans printed so far
  int nRunning = 0;
  int nFailed = 0;
  const auto print = [&] {
    for (; nPrinted < plans.size() && children[nPrinted].bDone; ++nPrinted) {
      SChild& c = children[nPrinted];
      const char* name = plans[nPrinted].strName.c_str();
      std::fputs(c.strText.c_str(), pOut);
      const int status = c.status;
      if (c.pid < 0) {
        std::fprintf(pOut, "plan=%s result=failed error=\"cannot start its run\"\n", name);
      } else if (WIFSIGNALED(status)) {
        std::fprintf(pOut, "plan=%s result=failed:crashed signal=%d\n", name, WTERMSIG(status));
      } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1) {
        // The child ended before it could report (a sanitizer's exit code, an abort handler...).
        std::fprintf(pOut, "plan=%s result=failed:crashed exit=%d\n", name, WEXITSTATUS(status));
      }
      if (!(c.pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)) ++nFailed;
    }
    std::fflush(pOut);
  };
  while (nPrinted < plans.size()) {
    if (nNext < plans.size() && nRunning < nJobs) {
      SChild& c = children[nNext];
      const SPlan& plan = plans[nNext++];
      std::fflush(pOut);
      std::fflush(stderr);
      int fds[2] = {-1, -1};
      if (pipe(fds) == 0) {
        c.pid = fork();
        if (c.pid == 0) {
          close(fds[0]);
          const SPlanRunResult r = Run(plan, opts, nullptr);
          const std::string line = r.GetLine();
          for (size_t n = 0; n < line.size();) {
            const ssize_t w = write(fds[1], line.data() + n, line.size() - n);
            if (w <= 0) break;
            n += static_cast<size_t>(w);
          }
          close(fds[1]);
          CloseLogFile();
          std::exit(r.Passed() ? 0 : 1);
        }
        close(fds[1]);
        if (c.pid < 0) close(fds[0]);
      }
      if (c.pid < 0) {
        c.bDone = true;
        print();
        continue;
      }
      c.fd = fds[0];
      ++nRunning;
      continue;
    }
    // Every slot is busy (or every plan started): wait for one child, then read what it wrote.
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) break;  // no child left: cannot happen while one runs
    for (SChild& c : children) {
      if (c.pid != pid || c.bDone) continue;
      char buf[4096];
      for (ssize_t n; (n = read(c.fd, buf, sizeof buf)) != 0;) {
        if (n < 0) {
          if (errno == EINTR) continue;
          break;
        }
        c.strText.append(buf, static_cast<size_t>(n));
      }
      close(c.fd);
      c.status = status;
      c.bDone = true;
      --nRunning;
      break;
    }
    print();
  }
  std::fprintf(pOut, "plans run=%zu failed=%d\n", plans.size(), nFailed);
  std::fflush(pOut);
  return nFailed == 0 && nPrinted == plans.size();
}

}  // namespace battlesim
