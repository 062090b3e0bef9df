#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battlefield/BattleInfo.h"
#include "battlefield/BattlefieldInfo.h"
#include "command/ArmyFormation.h"
#include "command/DivFormation.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "shell/GameFlags.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"

namespace {

// Every file of the sample set's Brask data with the extension, in name order.
std::vector<std::string> SampleFiles(const char* pszExtension) {
  std::vector<std::string> files;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(SharedSampleSetDir() + "/Brask/data"))
    if (e.is_regular_file() && e.path().extension() == pszExtension) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// A set-up record carries the number the battlefield table gives the field it names: the battle
// decides by that number whether it is fought at a castle.
TEST(SampleSetupRecordsTest, EveryRecordCarriesTheNumberOfTheBattlefieldItNames) {
  ScopedGameFlags flags{GAMEFLAG_BRASK};
  const std::vector<std::string> files = SampleFiles(".bsr");
  // The open-field, four-army and castle records and the thirteen scripted battles.
  ASSERT_GE(files.size(), 16u);
  bool bCastle = false;
  for (const std::string& file : files) {
    CBattleInfo info;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(file.c_str(), "rb")) << file;
    ASSERT_TRUE(info.Read(fs)) << file;
    CBattlefieldInfo field;
    field.SetTerrainNumber(-1, info.m_strBattlefieldName.GetString());
    EXPECT_EQ(info.m_nBattlefieldNumber, field.m_nBattlefieldNumber)
        << file << " names " << info.m_strBattlefieldName.GetString();
    bCastle = bCastle || info.m_nBattlefieldNumber == 1;
  }
  EXPECT_TRUE(bCastle) << "the castle record names the first castle field";
}

// Every formation a formation list names (a division slot's battalion formation, an army slot's
// division formation) is in that list.
TEST(SampleSetupRecordsTest, EveryFormationAListNamesIsInIt) {
  const std::vector<std::string> files = SampleFiles(".fed");
  ASSERT_GE(files.size(), 2u);
  for (const std::string& file : files) {
    CFormationSet set;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(file.c_str(), "rb")) << file;
    ASSERT_TRUE(set.Read(fs)) << file;
    EXPECT_FALSE(set.m_ArmyFormations.m_lstFormations.empty()) << file;
    for (const CFormation* f : set.m_DivFormations.m_lstFormations)
      for (int32_t id : static_cast<const CDivFormation*>(f)->m_anBattFormationIDs)
        EXPECT_NE(set.m_BattFormations.FindByID(id), nullptr)
            << file << ": division formation " << f->m_nFormationID << " names " << id;
    for (const CFormation* f : set.m_ArmyFormations.m_lstFormations)
      for (int32_t id : static_cast<const CArmyFormation*>(f)->m_aSlotDivFormationID)
        EXPECT_NE(set.m_DivFormations.FindByID(id), nullptr)
            << file << ": army formation " << f->m_nFormationID << " names " << id;
  }
}

}  // namespace
