/*
 * Stores one covert mission field by field and reads back the layouts of versions 1 to 11. Write
 * emits the newest order, while Read picks the order from the version word it takes first. A new
 * field therefore needs a higher JOB_RECORD_VERSION, a line in Write and a branch in Read at the
 * same position.
 */
#include "nations/Job.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/strings/StringList.h"

CJob::CJob(int32_t nAgentID, uint32_t dwMissionType, int32_t nTargetID)
    : m_nTargetID(nTargetID), m_dwMissionType(dwMissionType), m_nAgentID(nAgentID) {}

bool CJob::Write(CFileStream& fs) {
  fs.WriteInt(JOB_RECORD_VERSION);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nTargetID);
  fs.WriteValue(m_dSuccess);
  fs.WriteValue(m_dwMissionType);
  m_listAttackerIDs.Write(fs);
  m_listDefenderIDs.Write(fs);
  fs.WriteInt(m_nAgentID);
  m_listDialogues.Write(fs);
  m_date.Write(fs);
  fs.WriteValue(m_dwDamageDone);
  fs.WriteInt(m_nDefendersKilled);
  fs.WriteInt(m_nExperience);
  fs.WriteValue(m_dwResultType);
  fs.WriteInt(m_nHandlerWord);
  return true;
}

bool CJob::Read(CFileStream& fs) {
  int32_t v = 0;
  if (!fs.ReadInt(v)) return false;
  if (v < 1 || v > JOB_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CJob::Read - unknown version (%d)\n", v);
    return false;
  }
  if (!fs.ReadInt(m_nID) || !fs.ReadInt(m_nTargetID) || !fs.ReadValue(m_dSuccess) ||
      !fs.ReadValue(m_dwMissionType))
    return false;
  // Versions 3 to 7 hold a string list that the job has no field for. It is read into a temporary
  // so that the stream stands at the next field.
  auto readDropped = [&fs] {
    CStringList dropped;
    return dropped.Read(fs);
  };
  if (v <= 6) {
    if (!m_listOldAttackers.Read(fs) || !m_listOldDefenders.Read(fs)) return false;
    if (v >= 3 && (!readDropped() || !m_date.Read(fs))) return false;
    if (v >= 4 && !fs.ReadValue(m_dwDamageDone)) return false;
    if (v >= 5 && !fs.ReadInt(m_nDefendersKilled)) return false;
    return v < 6 || fs.ReadInt(m_nExperience);
  }
  if (!m_listAttackerIDs.Read(fs) || !m_listDefenderIDs.Read(fs)) return false;
  if (v >= 9 && !fs.ReadInt(m_nAgentID)) return false;
  if (!(v == 7 ? readDropped() : m_listDialogues.Read(fs))) return false;
  if (v <= 10) {
    if (!m_date.Read(fs) || !fs.ReadValue(m_dwDamageDone) || !fs.ReadInt(m_nDefendersKilled) ||
        !fs.ReadInt(m_nExperience))
      return false;
    // Versions 7 to 9 end with the experience; version 10 adds the result type after it.
    return v < 10 || fs.ReadValue(m_dwResultType);
  }
  return m_date.Read(fs) && fs.ReadValue(m_dwDamageDone) && fs.ReadInt(m_nDefendersKilled) &&
         fs.ReadInt(m_nExperience) && fs.ReadValue(m_dwResultType) && fs.ReadInt(m_nHandlerWord);
}
