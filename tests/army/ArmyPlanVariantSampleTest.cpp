#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "command/ArmyFormation.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "shell/FileDefs.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// The default formation set the battles read holds, for every formation type a variant plan
// selector acts on, a usable formation whose base links lead to that AI-plan id: so each of the
// variant plans and table rows can run in a battle on the sample data.
TEST(ArmyPlanVariantSampleTest, DefaultFormationsReachEveryVariantPlanType) {
  TempWorkDir dir;
  ScopedGameFlags flags{GAMEFLAG_BRASK};
  std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
  CFormationSet set;
  CFileStream fs;
  ASSERT_TRUE(fs.Open(FILE_GetFileName(3726).c_str(), "rb"));
  ASSERT_TRUE(set.Read(fs));
  const CArmyFormationList& list = set.m_ArmyFormations;
  std::set<int32_t> planIDs;
  for (int i = 0; i < list.GetCount(); ++i) {
    const CArmyFormation* f = list.GetAt(i);
    if (f && f->GetStage() == 0) planIDs.insert(list.GetAIPlanID(f));
  }
  // Types 1-23 hold every row of the Brask/Ozul table (1 and 13 take the row of the types
  // outside it), the Ulvo/Pemra plans but 32, the Irda plans 3, 7 and 10 and types without a
  // plan of their own (2: the common advance decision); 32 is a special formation.
  for (int type = 1; type <= 23; ++type) EXPECT_TRUE(planIDs.count(type)) << "type " << type;
  EXPECT_TRUE(planIDs.count(32));
}

}  // namespace
