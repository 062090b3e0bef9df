/*
 * Builds one sample army record in memory, with its nation, gold and generals, then writes it into
 * the data folder and frees the generals again.
 */
#include "sampledata/MultiArmyFile.h"

#include <cstdio>

#include "foundation/io/FileStream.h"
#include "multiplayer/MultiArmyRecord.h"
#include "persons/Person.h"
#include "sampledata/SampleData.h"

namespace sampledata {

const char* const kSampleMultiArmyFile = "Brask/data/cmn/cmn_saved_multisetup_player_profile.spp";

bool WriteMultiArmyFile(const std::string& dir, std::string* error) {
  CMultiArmyRecord record;
  record.m_nNationID = 2;
  record.m_nTeam = 0;
  record.m_nColour = 5;
  record.m_nGold = 1500;
  record.m_nBonusGold = 250;
  record.m_bBonusGoldPending = true;
  record.m_nWins = 1;
  record.m_nLeaderID = 101;
  // The listed ID is the leader's and also that of the first general made below, 101 + 0.
  record.m_listIDs.AddTail(101);
  for (int i = 0; i < kSampleMultiArmyGenerals; ++i) {
    auto* general = new CPerson();
    general->m_nID = 101 + i;
    general->m_nNationID = record.m_nNationID;
    general->m_nInitialIntegrity = 50;
    std::snprintf(general->m_szFullName, sizeof general->m_szFullName, "General %d", i + 1);
    record.AddTail(general);
  }
  CFileStream fs;
  bool ok = OpenInDir(fs, dir, kSampleMultiArmyFile, error);
  if (ok) {
    record.Write(fs);
    // The stream's error state is read after the write, and the file's path becomes the error
    // text.
    ok = !fs.HasError();
    if (!ok && error) *error = dir + "/" + kSampleMultiArmyFile;
  }
  // The record refers to its generals; here they are the writer's own.
  record.Clear(true);
  return ok;
}

}  // namespace sampledata
