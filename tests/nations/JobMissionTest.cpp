#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/Castle.h"
#include "foundation/math/RandStream.h"
#include "nations/HistoryList.h"
#include "nations/Job.h"
#include "nations/JobList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/Variants.h"

namespace {

constexpr int32_t kAgent = 500;
constexpr int32_t kCommander = 700;
constexpr int32_t kGovernor = 800;

// Nation 1 sends its agent from its capital (castle 1); nation 2 holds its capital (castle 2,
// ruler 202) and castle 3 with a historical governor; nation 2's army stands at castle 2. A
// strong agent carries a record of earlier missions that outweighs every defence; a weak one
// meets a clever governor, ruler and commander.
struct MissionWorld {
  SmallCampaign c;
  CNation* own = c.AddNation(1);
  CNation* target = c.AddNation(2);
  CCastle* home = Castle(1, own, CPoint2i(0, 0));
  CCastle* capital = Castle(2, target, CPoint2i(4200, 0));
  CCastle* town = Castle(3, target, CPoint2i(8400, 0));
  CPerson* ruler = c.AddPerson(202, capital, PERSON_JOB_RULER);
  CPerson* governor = c.AddPerson(kGovernor, town, PERSON_JOB_GOVERNOR);
  CWorldArmy* army = c.AddArmy(capital, kCommander, 40);
  CPerson* agent = nullptr;
  int32_t nAgent;
  CJob earlier{kAgent, 0x1, 2};

  MissionWorld(bool bStrong, int32_t nAgentID = kAgent) : nAgent(nAgentID) {
    own->m_nCapitalID = 1;
    target->m_nCapitalID = 2;
    own->InitFriendships();
    target->InitFriendships();
    town->m_pGovernor = governor;
    governor->m_bHistorical = true;
    army->m_nSupplies = 500;
    army->m_nMorale = 50;
    army->m_ptLocation = CPoint2i(4200, 100);
    town->m_resource.m_nGold = 1000;
    agent = c.AddPerson(nAgentID, home, PERSON_JOB_NINJA);
    agent->m_nIntelligence = bStrong ? 99 : 1;
    if (!bStrong) agent->m_nBirthYear = c.m_campaign.m_date.m_nYear - 70;  // no corruptor either
    agent->m_nCombatSkill = bStrong ? 99 : 1;
    for (CPerson* p : {ruler, governor, army->GetCommander()}) {
      p->m_nIntelligence = bStrong ? 1 : 99;
      p->m_nCombatSkill = bStrong ? 1 : 99;
    }
    if (bStrong) {
      earlier.m_nID = 77;
      earlier.m_nExperience = 100000;
      agent->m_listMissions.AddTail(&earlier);
    }
  }
  CCastle* Castle(int32_t nID, CNation* n, CPoint2i pt) {
    CCastle* p = c.AddCastle(nID, n);
    p->m_ptPosition = pt;
    p->m_pCampaignData = &c.m_campaign;
    return p;
  }
  CJob* Run(uint32_t dwKind, int32_t nTarget) {
    CJob* pJob = c.m_campaign.CreateJob(agent, dwKind, nTarget, -1);
    agent->m_listMissions.AddTail(pJob);
    pJob->ExecuteMission(0, -1);
    return pJob;
  }
  // The agent may be gone (and deleted) after his mission: asked by his id.
  bool AgentAlive() const { return c.m_campaign.m_personList.FindById(nAgent) != nullptr; }
};

struct KindCase {
  uint32_t dwKind;
  int32_t nAgentID;  // the agent who brings the bonus the kind needs for a great success
};

// Every kind of mission, against the castle or the army it aims at; run once strong and once
// weak in Brask.
TEST(JobMissionTest, EveryKindSucceedsStrongAndFailsWeak) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  const KindCase kCases[] = {{0x1, kAgent},    {0x2, kAgent},     {0x4, kAgent},    {0x8, kAgent},
                             {0x10, 10022},    {0x20, kAgent},    {0x40, kAgent},   {0x80, kAgent},
                             {0x100, kAgent},  {0x200, 10022},    {0x400, kAgent},  {0x800, kAgent},
                             {0x1000, 10020}};
  for (const KindCase& k : kCases) {
    SCOPED_TRACE(k.dwKind);
    for (bool bStrong : {true, false}) {
      SCOPED_TRACE(bStrong ? "strong" : "weak");
      SeedRandomStream(0, 4711);
      const int32_t nAgentID = bStrong ? k.nAgentID : kAgent;
      MissionWorld w(bStrong, nAgentID);
      // The agent's ruler and his reign, which counts the killings.
      CHistoryRecord reign;
      reign.m_nNationID = 1;
      w.c.AddPerson(101, w.home, PERSON_JOB_RULER)->m_listHistoryIDs.AddTail(&reign);
      int32_t nTarget = w.town->m_nID;
      if (k.dwKind & NINJA_ACTION_ARMY_MISSION) nTarget = w.army->m_nID;
      if (k.dwKind == 0x400) {
        CTerritory* t = w.c.m_campaign.CreateTerritory(-1);
        t->m_nNationID = 2;
        nTarget = t->m_nID;
      }
      const int nLoyalty = w.governor->m_nLoyalty;
      CJob* pJob = w.Run(k.dwKind, nTarget);
      EXPECT_EQ(pJob->m_listAttackerIDs.GetFirst(), nAgentID);
      EXPECT_EQ(pJob->m_date.m_nYear, 1548);
      const uint32_t r = pJob->m_dwResultType;
      // A territory has no guardian to measure: its missions always fail.
      if (!bStrong || k.dwKind == 0x400) {
        EXPECT_NE(r & (JOB_RESULTS_FAILURE | JOB_RESULTS_CAUGHT_BEFORE_COMPLETION), 0u) << r;
        // Nothing happened to the target.
        EXPECT_EQ(w.town->m_dwDamageState, 0u);
        EXPECT_EQ(w.town->m_nSuspendedTurns, 0);
        EXPECT_EQ(w.army->m_nDelayTurns + w.army->m_nFalseNewsTurns + w.army->m_nBurnedSuppliesTurns, 0);
        EXPECT_EQ(w.army->m_nSupplies, 500);
        EXPECT_EQ(w.governor->m_nLoyalty, nLoyalty);
        EXPECT_NE(w.c.m_campaign.m_personList.FindById(kCommander), nullptr);
        EXPECT_LE(pJob->m_nExperience, 0);
        EXPECT_EQ(reign.m_anFigures[HISTORY_ASSASSINATIONS], 0);
        continue;
      }
      EXPECT_NE(r & JOB_MISSION_SUCCEEDED, 0u) << r;
      switch (k.dwKind) {
        case 0x2:
          EXPECT_NE(w.town->m_dwDamageState & 0xFC0, 0u);
          EXPECT_EQ(w.town->GetMaxDamageTurns(), 3);
          EXPECT_EQ(w.town->m_nCountdownSourceID, kAgent);
          break;
        case 0x8:
          EXPECT_LT(w.governor->m_nLoyalty, nLoyalty);
          break;
        case 0x10:
          // The governor of a castle that is no capital dies; his nation turns on the agent's.
          EXPECT_EQ(r, JOB_RESULTS_GREAT_SUCCESS | 0x200000u);
          EXPECT_EQ(w.c.m_campaign.m_personList.FindById(kGovernor), nullptr);
          EXPECT_EQ(w.target->GetFriendship(w.own), 0);
          // The master assassin of Brask does not come back from a killing.
          EXPECT_FALSE(w.AgentAlive());
          break;
        case 0x20:
          EXPECT_EQ(w.army->m_nDelayTurns, 3);
          EXPECT_EQ(w.army->m_dMovePointsLeft, 0.0);
          break;
        case 0x40:
          EXPECT_EQ(w.army->m_nFalseNewsTurns, 3);
          EXPECT_EQ(w.army->m_nMorale, 40);
          break;
        case 0x100:
          EXPECT_EQ(w.army->m_nSupplies, 0);
          EXPECT_EQ(w.army->m_nBurnedSuppliesTurns, 2);
          EXPECT_EQ(w.army->m_nMorale, 0);
          break;
        case 0x200:
          // The commander dies; his troops but one go back to his castle (type 0 to kind 1).
          EXPECT_EQ(r, JOB_RESULTS_GREAT_SUCCESS);
          EXPECT_EQ(w.c.m_campaign.m_personList.FindById(kCommander), nullptr);
          EXPECT_EQ(w.capital->GetResourceAmount(1), 39);
          break;
        case 0x800:
          EXPECT_GE(w.town->m_nSuspendedTurns, 1);
          EXPECT_LE(w.town->m_nSuspendedTurns, 3);
          break;
        case 0x1000:
          EXPECT_EQ(r, JOB_RESULTS_SUCCESS);
          EXPECT_EQ(w.governor->m_nLoyalty, 1);
          break;
        default:
          break;
      }
      EXPECT_EQ(reign.m_anFigures[HISTORY_ASSASSINATIONS], k.dwKind == 0x10 || k.dwKind == 0x200 ? 1 : 0);
      // Experience for an agent who lives (Brask: ten times the base).
      if (w.AgentAlive() && (r & JOB_MISSION_SUCCEEDED) && k.dwKind != 0x4 && k.dwKind != 0x80 &&
          k.dwKind != 0x800) {
        EXPECT_GT(pJob->m_nExperience, 0);
      }
    }
  }
}

TEST(JobMissionTest, MissingAgentOrUnknownKindFailsWithoutTouchingAnything) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  MissionWorld w(true);
  CJob ghost(99999, 0x2, 3);
  ghost.m_pCampaignData = &w.c.m_campaign;
  ghost.ExecuteMission(0x2, 3);
  EXPECT_EQ(ghost.m_dwResultType, 0x30u);
  EXPECT_TRUE(ghost.m_listAttackerIDs.IsEmpty());
  for (uint32_t dwKind : {0u, 0x3u, 0x2000u}) {
    CJob* pJob = w.c.m_campaign.CreateJob(w.agent, dwKind, 3, -1);
    pJob->ExecuteMission(dwKind, 3);
    EXPECT_EQ(pJob->m_dwResultType, 0x30u) << dwKind;
  }
  EXPECT_EQ(w.town->m_dwDamageState, 0u);
  // A missing target leaves the job unexecuted.
  CJob* pJob = w.Run(0x2, 55);
  EXPECT_EQ(pJob->m_dwResultType, JOB_RESULTS_NONE);
}

TEST(JobMissionTest, StrengthRatioAndExperienceRules) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  MissionWorld w(false);
  // Sa, Sg and Sd all 0: the ratio is 0 (D becomes 25).
  w.agent->m_nIntelligence = 0;
  w.governor->m_nIntelligence = 0;
  CJob job(kAgent, 0x1, 3);
  job.m_pCampaignData = &w.c.m_campaign;
  CIntList attackers;
  attackers.AddTail(kAgent);
  EXPECT_EQ(job.GetStrengthRatio(attackers, CIntList()), 0.0);
  // Intelligence 50 against a governor of 25: 50 / (50 + 25).
  w.agent->m_nIntelligence = 50;
  w.governor->m_nIntelligence = 25;
  EXPECT_DOUBLE_EQ(job.GetStrengthRatio(attackers, CIntList()), 50.0 / 75.0);
  // Classification bounds and the castle-mission bonus.
  EXPECT_EQ(job.ClassifyResult(0.1), JOB_RESULTS_CAUGHT_BEFORE_COMPLETION);
  EXPECT_EQ(job.ClassifyResult(0.3), JOB_RESULTS_FAILURE);
  EXPECT_EQ(job.ClassifyResult(0.5), JOB_RESULTS_CAUGHT_AFTER_COMPLETION);
  EXPECT_EQ(job.ClassifyResult(0.9), JOB_RESULTS_SUCCESS);
  EXPECT_EQ(job.ClassifyResult(0.97), JOB_RESULTS_GREAT_SUCCESS);
  w.agent->m_dwSpecialAbilities = 0x2000;
  EXPECT_EQ(job.ClassifyResult(0.5), JOB_RESULTS_SUCCESS);
  // Experience of a damage mission by its result.
  job.m_dwMissionType = 0x2;
  job.m_dSuccess = 0.8;
  job.m_dwResultType = JOB_RESULTS_GREAT_SUCCESS;
  EXPECT_EQ(job.GetExperience(), 20);
  job.m_dwResultType = JOB_RESULTS_SUCCESS;
  EXPECT_EQ(job.GetExperience(), 10);
  job.m_dwResultType = JOB_RESULTS_CAUGHT_AFTER_COMPLETION;
  EXPECT_EQ(job.GetExperience(), -1);
}

TEST(JobMissionTest, PemraDamageWithEveryGateDownChangesNothing) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  SeedRandomStream(0, 4711);
  MissionWorld w(true);
  w.town->m_dwDamageState = 0xE00;
  CJob* pJob = w.Run(0x2, 3);
  EXPECT_NE(pJob->m_dwResultType & JOB_MISSION_SUCCEEDED, 0u);
  EXPECT_EQ(pJob->m_dwDamageDone, 0u);
  EXPECT_EQ(w.town->GetMaxDamageTurns(), 0);
  EXPECT_FALSE(pJob->m_bAttackingNinjaKilled);
  EXPECT_TRUE(w.AgentAlive());
}

TEST(JobMissionTest, IrdaDamageTakesStockAndPemraSparesEveryone) {
  {
    ScopedGameFlags flags(0);  // Irda
    SeedRandomStream(0, 4711);
    MissionWorld w(true);
    int anBefore[6];
    for (int k = 0; k < 6; ++k) anBefore[k] = w.town->AddResource(300, k, false);
    CJob* pJob = w.Run(0x2, 3);
    ASSERT_NE(pJob->m_dwResultType & JOB_MISSION_SUCCEEDED, 0u);
    EXPECT_NE(pJob->m_dwDamageDone & 0x7E000, 0u);
    int nLost = 0;
    for (int k = 0; k < 6; ++k) nLost += anBefore[k] - w.town->GetResourceAmount(k);
    EXPECT_GT(nLost, 0);
    EXPECT_EQ(w.town->m_dwDamageState, 0u);  // no gate or tower
  }
  {
    // A caught agent lives in Pemra.
    ScopedGameFlags flags(GAMEFLAG_PEMRA);
    SeedRandomStream(0, 4711);
    MissionWorld w(false);
    CJob* pJob = w.Run(0x20, w.army->m_nID);
    EXPECT_NE(pJob->m_dwResultType & 0x30, 0u);
    EXPECT_FALSE(pJob->m_bAttackingNinjaKilled);
    EXPECT_TRUE(w.AgentAlive());
  }
}

TEST(JobMissionTest, DefendersDieInListOrderPassingTheDead) {
  ScopedGameFlags flags(0);  // Irda
  SeedRandomStream(0, 4711);
  MissionWorld w(true);
  CPerson* d[3];
  for (int k = 0; k < 3; ++k) d[k] = w.c.AddPerson(900 + k, w.capital, PERSON_JOB_NINJA);
  d[0]->m_bAlive = false;
  CJob job(kAgent, 0x1, 3);
  job.m_pCampaignData = &w.c.m_campaign;
  for (int k = 0; k < 3; ++k) job.m_listDefenderIDs.AddTail(900 + k);
  job.m_dSuccess = 0.0;  // a chance of 0: nobody dies
  job.KillDefendingNinjas();
  EXPECT_EQ(job.m_nDefendersKilled, 0);
  job.m_dSuccess = 2.0;  // a first chance of 100 in 100, then halved
  job.KillDefendingNinjas();
  ASSERT_GE(job.m_nDefendersKilled, 1);
  EXPECT_NE(w.c.m_campaign.m_personList.FindById(900), nullptr);  // the dead one is passed over
  EXPECT_EQ(w.c.m_campaign.m_personList.FindById(901), nullptr);
  EXPECT_EQ(w.c.m_campaign.m_personList.FindById(902) == nullptr, job.m_nDefendersKilled == 2);
}

TEST(JobMissionTest, ProgressAbove100RaisesSkills) {
  ScopedGameFlags flags(GAMEFLAG_PEMRA);
  SeedRandomStream(0, 4711);
  MissionWorld w(true);
  w.agent->m_nSpareValueI = 95;
  w.agent->m_nCombatSkill = 99;
  w.agent->m_nIntelligence = 60;
  CJob* pJob = w.Run(0x1, 3);
  ASSERT_NE(pJob->m_dwResultType & JOB_MISSION_SUCCEEDED, 0u);
  const int nEarned = pJob->m_nExperience;
  ASSERT_GT(nEarned, 5);
  // Every full hundred above 100 is a point of combat skill (capped at 99) and intelligence.
  const int nRises = (95 + nEarned - 1) / 100;
  EXPECT_EQ(w.agent->m_nSpareValueI, 95 + nEarned - 100 * nRises);
  EXPECT_GE(w.agent->m_nSpareValueI, 1);
  EXPECT_LE(w.agent->m_nSpareValueI, 100);
  EXPECT_EQ(w.agent->m_nCombatSkill, 99);
  EXPECT_EQ(w.agent->m_nIntelligence, 60 + nRises);
}

// The result texts by variant family, as key lists.
TEST(JobMissionTest, DialogueKeys) {
  struct Case {
    uint32_t dwFlags;
    uint32_t dwKind, dwResult, dwDamage;
    int nKilled;
    bool bMaleAgent;
    std::vector<std::string> expected;  // the remark draw is not counted
  };
  const std::string M = "LOCALTEXT_MESSENGER_MISSION_RESULT_", N = "LOCALTEXT_Irda_NINJA_MISSION_RESULT_";
  const Case kCases[] = {
      {GAMEFLAG_PEMRA, 0x1, JOB_RESULTS_SUCCESS, 0, 0, true, {M + "CASTLE_SPY_SUCCESS"}},
      {0, 0x2, JOB_RESULTS_SUCCESS, 0x240, 0, true, {N + "CASTLE_DAMAGE_ONE_GATE"}},
      {GAMEFLAG_OZUL, 0x8, JOB_RESULTS_FAILURE, 0, 3, true,
       {M + "CASTLE_RUMOUR_FAILURE", M + "DEFENDING_GENERAL_KILLED_MULTIPLE"}},
      {GAMEFLAG_BRASK, 0x20, JOB_RESULTS_CAUGHT_AFTER_COMPLETION, 0, 1, true,
       {M + "ARMY_ARMY_DELAY_SUCCESS", M + "DEFENDING_GENERAL_KILLED_ONE",
        M + "ATTACKER_MALE_CAUGHT_AFTER_COMPLETION_OF_MISSION"}},
      {0, 0x10, JOB_RESULTS_GREAT_SUCCESS | 0x100000, 0, 0, false, {N + "CASTLE_ASSASSINATION_KILLED_RULER"}},
      {0, 0x1000, JOB_RESULTS_GREAT_SUCCESS, 0, 0, true, {}},
      {GAMEFLAG_BRASK, 0x1000, JOB_RESULTS_GREAT_SUCCESS, 0, 0, true, {M + "CASTLE_CORRUPTION_RULER"}},
      {0, 0x200, JOB_RESULTS_CAUGHT_BEFORE_COMPLETION, 0, 0, false,
       {N + "ARMY_ASSASSINATION_FAILURE", N + "ATTACKER_FEMALE_CAUGHT_BEFORE_COMPLETION_OF_MISSION"}},
  };
  for (const Case& k : kCases) {
    ScopedGameFlags flags(k.dwFlags);
    MissionWorld w(true);
    w.agent->m_bMale = k.bMaleAgent;
    CJob job(kAgent, k.dwKind, 3);
    job.m_pCampaignData = &w.c.m_campaign;
    job.m_dwResultType = k.dwResult;
    job.m_dwDamageDone = k.dwDamage;
    job.m_nDefendersKilled = k.nKilled;
    std::vector<std::string> keys;
    job.CollectDialogueKeys(keys);
    ASSERT_GE(keys.size(), k.expected.size()) << k.dwKind;
    // A female agent without a female defender may add her remark at the end.
    const bool bRemark = keys.size() == k.expected.size() + 1;
    EXPECT_TRUE(keys.size() == k.expected.size() || (bRemark && !k.bMaleAgent && k.dwFlags != GAMEFLAG_PEMRA &&
                                                      k.dwFlags != GAMEFLAG_OZUL))
        << k.dwKind;
    for (size_t i = 0; i < k.expected.size(); ++i) EXPECT_EQ(keys[i], k.expected[i]);
    if (bRemark) {
      EXPECT_EQ(keys.back().rfind(N + "ATTACKER_FEMALE_DEFENDER_MALE_", 0), 0u);
    }
  }
}

}  // namespace

#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "platform/CodePage.h"
#include "sampledata/LocalTextFiles.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "support/TempWorkDir.h"

namespace {

class JobDialoguesSampleTextTest : public WorkDirTest {};

// The sample set's texts, read as the game reads them at start-up, give the job its report.
TEST_F(JobDialoguesSampleTextTest, TheReportReadsTheSampleTexts) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  std::string error;
  ASSERT_TRUE(sampledata::WriteLocalTextFiles(m_dir.Path(), &error)) << error;
  GAME_SetBuildGameFlags();
  CStrToIntMap defs;
  GAME_ReadTextDefs(&defs);
  CLocalTextManager manager(sampledata::kLocalTextBlocks);
  manager.m_FontNameMap.SetAt(u"Default", 0);
  manager.SetTextDefsMap(&defs);
  ScopedValue<CLocalTextManager*> textManager(g_pLocalTextManager, &manager);
  manager.Read(FILE_GetFileName(10009).c_str(), 0);
  const struct {
    EGameVariant variant;
    const char* text;
  } kCases[] = {{EGameVariant::Brask, "The army's supplies were burnt."},
                {EGameVariant::Irda, "The army's supplies were burnt."}};
  for (const auto& k : kCases) {
    SetVariantFlag(k.variant);
    MissionWorld w(true);
    CJob job(kAgent, 0x100, w.army->m_nID);
    job.m_pCampaignData = &w.c.m_campaign;
    job.m_dwResultType = JOB_RESULTS_SUCCESS;
    job.m_nDefendersKilled = 1;
    job.BuildListOfDialogues();
    ASSERT_GE(job.m_listDialogues.GetCount(), 2);
    int32_t nFirst = 0, nSecond = 0;
    job.m_listDialogues.GetAt(1, nFirst);
    job.m_listDialogues.GetAt(2, nSecond);
    EXPECT_EQ(std::u16string(manager.GetTextBlock(nFirst)->GetText()), plat::AnsiToWide(k.text));
    EXPECT_EQ(std::u16string(manager.GetTextBlock(nSecond)->GetText()),
              plat::AnsiToWide(k.variant == EGameVariant::Irda ? "A defending ninja was killed."
                                                               : "A defending general was killed."));
  }
}

}  // namespace
