#include <gtest/gtest.h>

#include <list>
#include <map>
#include <set>
#include <utility>

#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "command/BattFormation.h"
#include "command/CommandTestSupport.h"
#include "command/DivFormation.h"
#include "command/FormationSet.h"
#include "sampledata/BattleFiles.h"
#include "sampledata/DeploymentFiles.h"
#include "shell/FileDefs.h"

namespace {
// The id of the root reached by following the base links (-1 ends the walk).
int32_t PlanRootOf(const CArmyFormationList& list, const CFormation* f) {
  std::set<int32_t> seen;
  while (f && f->m_nLinkedFromID != -1) {
    if (!seen.insert(f->m_nFormationID).second) return 0;  // a cycle
    f = list.FindByID(f->m_nLinkedFromID);
  }
  return f ? f->m_nFormationID : 0;
}
}  // namespace

class SampleFormationFileTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    std::string error;
    ASSERT_TRUE(sampledata::WriteBattleFiles(m_dir.Path(), &error)) << error;
    LogAll();
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3726, "rb")) << "the game's default formation file";
    ASSERT_TRUE(m_set.Read(fs));
    EXPECT_EQ(fs.GetRemaining(), 0u) << "the file holds the set and nothing else";
  }

  CFormationSet m_set;
};

TEST_F(SampleFormationFileTest, ReadsBackWholeWithoutALogLine) {
  EXPECT_EQ(Log().find("Error"), std::string::npos);
  std::string file;
  {
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3726, "rb"));
    file.resize(fs.GetSize());
    ASSERT_TRUE(fs.Read(file.data(), file.size()));
  }
  EXPECT_FALSE(file.empty());
  EXPECT_TRUE(BytesOf(m_set) == file) << "written again, the set gives the file's bytes";
}

TEST_F(SampleFormationFileTest, BattalionAndDivisionFormations) {
  for (int id : {1, 2, 3, 4}) {
    auto* f = m_set.m_BattFormations.FindBattFormation(id);
    ASSERT_NE(f, nullptr) << id;
    EXPECT_EQ(f->m_nWidth, f->ComputeExtent(false));
    EXPECT_EQ(f->m_nDepth, f->ComputeExtent(true));
    EXPECT_NE(f->m_dwOrderTypes, 0u);
  }
  EXPECT_EQ(m_set.m_DivFormations.GetDefaultID(), 8);
  for (int id : {1, 8, 15, 16, 17}) {
    auto* f = m_set.m_DivFormations.FindDivFormation(id);
    ASSERT_NE(f, nullptr) << id;
    EXPECT_TRUE(f->IsAvailable()) << id;
    for (int slot = 0; slot < DIV_FORMATION_SLOTS; ++slot)
      EXPECT_NE(m_set.m_BattFormations.FindByID(f->m_anBattFormationIDs[slot]), nullptr)
          << "division formation " << id << " names a battalion formation the set holds";
  }
  // Every order type a division is given finds a formation made for it.
  for (uint32_t type : {1u, 2u, 16u, 64u, 128u, 256u, 512u})
    EXPECT_TRUE(m_set.m_DivFormations.GetRandomForOrderType(type)->HasOrderType(type)) << type;
}

TEST_F(SampleFormationFileTest, ArmyFormationsThePlansLookUp) {
  const CArmyFormationList& list = m_set.m_ArmyFormations;
  for (int id = 1; id <= 23; ++id) {
    const CFormation* f = list.FindByID(id);
    ASSERT_NE(f, nullptr) << id;
    EXPECT_EQ(f->m_bCustom, 0) << "stage 0";
    EXPECT_TRUE(f->IsAvailable()) << id;
    EXPECT_EQ(f->m_nLinkedFromID, -1);
  }
  std::vector<int32_t> reserved = {40, 41, 42, 46, 47, 184, 185};
  for (int id = 24; id <= 39; ++id) reserved.push_back(id);
  for (int id = 73; id <= 93; ++id) reserved.push_back(id);
  for (int32_t id : reserved) EXPECT_NE(list.FindByID(id), nullptr) << id;

  std::vector<int32_t> roots = {102, 103};
  for (int id = -999; id <= -984; ++id)
    if (id != -990) roots.push_back(id);
  for (int id = -801; id >= -826; --id) roots.push_back(id);
  EXPECT_EQ(list.FindByID(-990), nullptr);
  std::map<int32_t, std::map<uint32_t, std::set<int>>> stagesByRoot;
  for (const CFormation* f : list.m_lstFormations) {
    const int32_t root = PlanRootOf(list, f);
    ASSERT_NE(root, 0) << "formation " << f->m_nFormationID << " links to a root";
    for (uint32_t bit : {0x1000u, 0x10000u, 0x20000u})
      if (f->m_dwOrderTypes & bit) stagesByRoot[root][bit].insert(f->m_bCustom);
  }
  for (int32_t root : roots) {
    const CFormation* f = list.FindByID(root);
    ASSERT_NE(f, nullptr) << root;
    EXPECT_EQ(f->m_nLinkedFromID, -1);
    for (uint32_t bit : {0x1000u, 0x10000u, 0x20000u})
      EXPECT_EQ(stagesByRoot[root][bit], (std::set<int>{1, 2, 3, 4}))
          << "plan " << root << " has every stage for kind bit " << bit;
  }
  // Every division formation an army slot names is in the set.
  for (const CFormation* f : list.m_lstFormations)
    for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s)
      ASSERT_NE(m_set.m_DivFormations.FindByID(
                    static_cast<const CArmyFormation*>(f)->m_aSlotDivFormationID[s]),
                nullptr);

  // The two battle-condition entries lead formations 1 and 2 into the first stage of a plan.
  int entries = 0;
  for (const CFormation* f : list.m_lstFormations) entries += f->m_lstConditions.GetCount();
  EXPECT_EQ(entries, 2);
  for (auto [id, plan] : {std::pair{1, -999}, std::pair{2, -998}}) {
    const CBattleConditionFormation* entry =
        list.FindByID(id)->m_lstConditions.m_lstRecords.front();
    const CFormation* target = list.FindByID(entry->m_nTargetFormationID);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_bCustom, 1);
    EXPECT_EQ(PlanRootOf(list, target), plan);
  }
}

// An army in a plan walks from its first stage to the last one of the stance it keeps, where the
// plan's entry runs: a first stage under a negative root leads on to a second stage by its link,
// and from there each attacking or pressing stance finds its next stage up to stage 4.
TEST_F(SampleFormationFileTest, EveryPlanLeadsFromItsFirstStageToItsLast) {
  CArmyFormationList& list = m_set.m_ArmyFormations;
  const CBattleConditionFormation state;
  for (const CFormation* root : list.m_lstFormations) {
    const int32_t plan = root->m_nFormationID;
    if (root->m_nLinkedFromID != -1 || !((plan >= -999 && plan <= -984) || plan <= -801 ||
                                         plan == 102 || plan == 103))
      continue;
    CArmyFormation* stage1 = nullptr;
    for (CFormation* f : list.m_lstFormations)
      if (f->m_nLinkedFromID == plan && f->m_bCustom == 1) stage1 = static_cast<CArmyFormation*>(f);
    ASSERT_NE(stage1, nullptr) << plan;
    CArmyFormation* stage2 = stage1;
    if (plan < 0) {
      // Base link of 0 or less: the army leaves the stage by the battle-condition pick.
      stage2 = list.PickByBattleConditions(stage1, state);
      ASSERT_NE(stage2, nullptr) << plan;
      EXPECT_EQ(stage2->GetStage(), 2) << plan;
      EXPECT_EQ(list.GetAIPlanID(stage2), plan);
    }
    for (uint32_t mask : {0x1000u, 0x10000u, 0x20000u, 0x40000u, 0x80000u}) {
      CArmyFormation* f = stage2;
      for (int step = 0; step < 4 && f->GetStage() < 4; ++step) {
        CArmyFormation* next = list.FindFormationForStance(f, mask);
        ASSERT_NE(next, nullptr) << "plan " << plan << " mask " << mask << " stage "
                                 << static_cast<int>(f->GetStage());
        if (next == f) break;
        f = next;
      }
      EXPECT_EQ(f->GetStage(), 4) << "plan " << plan << " mask " << mask;
      EXPECT_EQ(list.GetAIPlanID(f), plan);
      EXPECT_NE(f->GetKindBits() & mask, 0u);
    }
  }
}

// Lists find their formations by id: every list of the default set and of the learned database
// the sample ships names each id once.
TEST_F(SampleFormationFileTest, IdsAreUniqueWithinEveryList) {
  CFormationSet database;
  sampledata::BuildSampleFormationDatabase(database);
  for (const CFormationSet* pSet : {&m_set, &database}) {
    const std::list<CFormation*>* lists[] = {&pSet->m_ArmyFormations.m_lstFormations,
                                             &pSet->m_DivFormations.m_lstFormations,
                                             &pSet->m_BattFormations.m_lstFormations};
    for (const std::list<CFormation*>* pList : lists) {
      std::set<int32_t> ids;
      for (const CFormation* f : *pList)
        EXPECT_TRUE(ids.insert(f->m_nFormationID).second)
            << "id " << f->m_nFormationID << (pSet == &database ? " in the database" : "");
    }
  }
  EXPECT_EQ(database.m_ArmyFormations.GetCount(), 23);
}
