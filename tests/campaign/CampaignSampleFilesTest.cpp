#include <gtest/gtest.h>

#include <string>

#include "campaign/CampaignDataList.h"
#include "foundation/io/FileStream.h"
#include "dialogs/SavedGameSlotInfo.h"
#include "platform/FileSystem.h"
#include "sampledata/CampaignFiles.h"
#include "sampledata/MenuFiles.h"
#include "shell/FileDefs.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"

namespace {

// The sample set's campaign lists (master list and save slots) are read as empty lists.
TEST(CampaignSampleFilesTest, EveryCampaignListOfTheSampleSetReadsAsAnEmptyList) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  std::vector<std::string> files = {FILE_GetFileName(sampledata::kCampaignMasterListFileId)};
  for (int nSlot : sampledata::kSampleSavedSlots) files.push_back(SAVEDSLOT_GetCampaignPath(nSlot));
  for (const std::string& file : files) {
    const std::string path = plat::ResolvePath((SharedSampleSetDir() + "/" + file).c_str());
    CFileStream fs;
    ASSERT_TRUE(fs.Open(path.c_str(), "rb")) << path;
    CCampaignDataList list;
    EXPECT_TRUE(list.Read(fs)) << path;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(fs.GetRemaining(), 0u);
  }
}

}  // namespace
