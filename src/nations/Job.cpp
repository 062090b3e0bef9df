/*
 * Reads and writes job records, with one Transfer serving writer, reader and digest. Writing uses
 * the current version, while reading also takes older ones, whose absent fields keep the values
 * the object already had.
 */
#include "nations/Job.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/strings/StringList.h"

CJob::CJob(int32_t nAgentID, uint32_t dwMissionType, int32_t nTargetID)
    : m_nTargetID(nTargetID), m_dwMissionType(dwMissionType), m_nAgentID(nAgentID) {}

template <class Io>
void CJob::Transfer(Io& io, int32_t v) {
  io.Value(m_nID, "id");
  io.Value(m_nTargetID, "target");
  io.Value(m_dSuccess, "success");
  io.Value(m_dwMissionType, "kind");
  // Within this layout the later items were added one version at a time, so each check lets
  // through its own version and those after it up to the change of layout.
  if (v < JOB_V7_ID_LISTS) {
    // The oldest layout, only read.
    io.Record(m_listOldAttackers, "old attackers");
    io.Record(m_listOldDefenders, "old defenders");
    if (v >= JOB_V3_DATE) {
      // The texts have to be read to reach the date behind them; the local list then discards
      // them.
      CStringList dropped;
      io.Record(dropped, "dropped texts");
      io.Record(m_date, "date");
    }
    if (v >= JOB_V4_DAMAGE) io.Value(m_dwDamageDone, "damage done");
    if (v >= JOB_V5_DEFENDERS_KILLED) io.Value(m_nDefendersKilled, "defenders killed");
    if (v >= JOB_V6_EXPERIENCE) io.Value(m_nExperience, "experience");
    return;
  }
  io.Record(m_listAttackerIDs, "attacker ids");
  io.Record(m_listDefenderIDs, "defender ids");
  if (v >= JOB_V9_AGENT) io.Value(m_nAgentID, "agent");
  // Up to this version the texts are read and thrown away, and later versions keep them in
  // m_listDialogues.
  if (v <= JOB_V7_LAST_DROPPED_TEXTS) {
    CStringList dropped;
    io.Record(dropped, "dropped texts");
  } else {
    io.Record(m_listDialogues, "texts");
  }
  io.Record(m_date, "date");
  io.Value(m_dwDamageDone, "damage done");
  io.Value(m_nDefendersKilled, "defenders killed");
  io.Value(m_nExperience, "experience");
  if (v >= JOB_V10_RESULT) io.Value(m_dwResultType, "result");
  if (v >= JOB_V11_HANDLER_WORD) io.Value(m_nHandlerWord, "handler word");
}

bool CJob::Write(CFileStream& fs) {
  fs.WriteInt(JOB_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, JOB_RECORD_VERSION);
  return true;
}

bool CJob::Read(CFileStream& fs) {
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  if (v < JOB_OLDEST_RECORD_VERSION || v > JOB_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CJob::Read - unknown version (%d)\n", v);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io, v);
  // On false the job may be partly filled, because Transfer reads straight into the members.
  return io.Ok();
}

void CJob::Describe(CRecordDigest& io) { Transfer(io, JOB_RECORD_VERSION); }
