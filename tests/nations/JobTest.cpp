/*
 * Writes jobs and job lists to files in a temporary directory and reads them back, comparing bytes
 * rather than fields where it can, so that a field lost in either direction shows up. Hand-built
 * records of versions 6, 8 and 10 pin the older layouts. The list test runs in sequence on one
 * campaign list that owns its jobs: a second list borrows two of them, is written as ids and is
 * then linked back through a map, and the owner is cleared last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/Job.h"
#include "nations/JobList.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

class JobTest : public LogFileTest {
 protected:
  // The list test searches the log for an unresolved id, so the threshold must let errors through.
  void SetUp() override { g_nLogThreshold = LOG_ERROR; }
};

// Fills the job with recognisable values and hands ownership to the caller: a unique_ptr in the
// first test, the campaign list in the second.
CJob* NewJob(int32_t id) {
  auto* p = new CJob(501, 0x10, 30);
  p->m_nID = id;
  p->m_dSuccess = 0.75;
  p->m_listAttackerIDs.AddTail(501);
  p->m_listDefenderIDs.AddTail(640);
  p->m_listDialogues.AddTail(12);
  p->m_date = CDate(1560, 4, 1, 0, 0);
  p->m_dwDamageDone = 0x2000;
  p->m_nDefendersKilled = 1;
  p->m_nExperience = 40;
  p->m_dwResultType = JOB_RESULTS_SUCCESS | 0x100000;
  p->m_nHandlerWord = 3;
  return p;
}

TEST_F(JobTest, RecordRoundTripsAndOldVersionsReadTheirFields) {
  std::unique_ptr<CJob> job(NewJob(4));
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { job->Write(fs); });
  // Starting from -1 everywhere means that a matching rewrite must come from the bytes read, not
  // from equal constructor arguments.
  CJob read(-1, static_cast<uint32_t>(-1), -1);
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { read.Write(fs); }), bytes);
  EXPECT_EQ(read.m_nAgentID, 501);
  EXPECT_EQ(read.m_dwResultType, JOB_RESULTS_SUCCESS | 0x100000u);

  // Shared start of the old records: version, id 6, target 31, success 0.5 and type 0x20.
  auto head = [](int32_t v) {
    ByteBuilder b;
    b.I32(v).I32(6).I32(31).F64(0.5).U32(0x20);
    return b;
  };
  auto date = [](ByteBuilder& b) { b.I32(2).I32(1559).I32(2).I32(1).I32(0).I32(0); };
  ByteBuilder v6 = head(6);
  // Each list is a 1, a count and its entries, so 1, 1, 501 holds one attacker and 1, 0 is empty.
  v6.I32(1).I32(1).I32(501).I32(1).I32(0);  // old attackers, old defenders
  v6.I32(1).I32(1).Text("dropped");
  date(v6);
  v6.U32(0x200).I32(2).I32(25);
  ByteBuilder v8 = head(8);
  // From here the attackers land in the current list, not the old one, and a dialogue list holding
  // 9 replaces the text.
  v8.I32(1).I32(1).I32(501).I32(1).I32(0).I32(1).I32(1).I32(9);
  date(v8);
  v8.U32(0x200).I32(2).I32(25);
  ByteBuilder v10 = head(10);
  // Agent 502 sits between the defenders and the dialogues; the two older records carry none, so
  // their agent stays -1.
  v10.I32(1).I32(0).I32(1).I32(0).I32(502).I32(1).I32(0);
  date(v10);
  v10.U32(0).I32(0).I32(5).U32(JOB_RESULTS_FAILURE);
  struct Case {
    std::string bytes;
    int32_t agent, experience, oldAttackers, attackers, dialogues;
    uint32_t result;
  } cases[] = {
      {v6.Str(), -1, 25, 1, 0, 0, JOB_RESULTS_NONE},
      {v8.Str(), -1, 25, 0, 1, 1, JOB_RESULTS_NONE},
      {v10.Str(), 502, 5, 0, 0, 0, JOB_RESULTS_FAILURE},
  };
  for (const Case& c : cases) {
    CJob j(-1, static_cast<uint32_t>(-1), -1);
    // Begins at 1 so that the zero check below cannot pass on an untouched variable.
    uint32_t left = 1;
    ASSERT_TRUE(ReadFromBytes(
        m_dir, c.bytes, [&](CFileStream& fs) { return j.Read(fs); }, &left));
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(j.m_nTargetID, 31);
    EXPECT_EQ(j.m_nAgentID, c.agent);
    EXPECT_EQ(j.m_nExperience, c.experience);
    EXPECT_EQ(j.m_listOldAttackers.GetCount(), c.oldAttackers);
    EXPECT_EQ(j.m_listAttackerIDs.GetCount(), c.attackers);
    EXPECT_EQ(j.m_listDialogues.GetCount(), c.dialogues);
    EXPECT_EQ(j.m_dwResultType, c.result);
    EXPECT_EQ(j.m_date.m_nYear, 1559);
  }
}

TEST_F(JobTest, ListsOfRecordsAndIds) {
  CJobList campaign;
  EXPECT_EQ(campaign.GetMaxID(), -1);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { campaign.Write(fs, false); }), Ints({1, 0}));
  for (int32_t id : {0, 5, 2, 3, 7}) campaign.AddTail(NewJob(id));
  EXPECT_EQ(campaign.GetMaxID(), 7);

  const std::string full = WrittenBytes(m_dir, [&](CFileStream& fs) { campaign.Write(fs, false); });
  CJobList copy;
  ASSERT_TRUE(ReadFromBytes(m_dir, full, [&](CFileStream& fs) { return copy.Read(fs, false); }));
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { copy.Write(fs, false); }), full);
  copy.Clear(true);

  // A person's list of jobs 3 and 7 as ids, linked through the campaign's jobs.
  CJobList person;
  person.AddTail(*std::next(campaign.m_lstJobs.begin(), 3));
  person.AddTail(campaign.m_lstJobs.back());
  const std::string ids = WrittenBytes(m_dir, [&](CFileStream& fs) { person.Write(fs, true); });
  EXPECT_EQ(ids, Ints({1, 2, 3, 7}));
  CJobList linked;
  ASSERT_TRUE(ReadFromBytes(m_dir, ids, [&](CFileStream& fs) { return linked.Read(fs, true); }));
  CJobIDMap map;
  for (CJob* p : campaign.m_lstJobs) map[p->m_nID] = p;
  // Id 99 has no entry in the map: linking logs it and skips it, so the count stays at 2 instead
  // of gaining a null job.
  linked.m_listLinkIDs.AddTail(99);
  linked.ConvertLinkIDsToRealPointers(map);
  ASSERT_EQ(linked.GetCount(), 2);
  EXPECT_EQ(linked.m_lstJobs.front()->m_nID, 3);
  EXPECT_EQ(linked.m_lstJobs.back()->m_nID, 7);
  EXPECT_NE(Log().find("job id 99 not found"), std::string::npos);

  // A job of an unknown version fails the list, which keeps nothing of the read.
  std::string bad = full;
  // The list's own version and count take bytes 0 to 7, so byte 8 begins the first job's version.
  bad[8] = 12;
  CJobList refused;
  EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) { return refused.Read(fs, false); }));
  EXPECT_EQ(refused.GetCount(), 0);
  // The cuts fall after the list version, after the first job's version, mid-data and one byte
  // short of the end.
  for (size_t cut : {size_t{4}, size_t{12}, full.size() / 2, full.size() - 1}) {
    CJobList cutList;
    EXPECT_FALSE(ReadFromBytes(m_dir, full.substr(0, cut),
                               [&](CFileStream& fs) { return cutList.Read(fs, false); }));
    EXPECT_EQ(cutList.GetCount(), 0);
  }

  // Clearing without deletion leaves the jobs to their owner.
  person.Clear(false);
  EXPECT_EQ(campaign.m_lstJobs.back()->m_nID, 7);
  campaign.Clear(true);
}

}  // namespace
