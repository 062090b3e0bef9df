/*
 * Stores, reads back and locates the short record that describes a saved game. Write and
 * ReadFields walk the same fields in the same order, first the version, then the strings, then the
 * numbers, so a change to one needs the same change in the other and a new version.
 * SAVEDSLOT_ReadSlot turns a slot number into a path, opens it and hands the stream to Read, which
 * clears the record around ReadFields because that one may stop halfway.
 */
#include "campaign/SavedGameSlotInfo.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"

void CSavedGameSlotInfo::Clear() {
  for (CMyString* p : {&m_strSlotName, &m_strSaveDate, &m_strSaveTime, &m_strNationFlagImage,
                       &m_strRulerPortraitImage})
    p->AssignText("");
  for (CMyWideString* p : {&m_wstrCampaignDate, &m_wstrNationName, &m_wstrRulerName})
    p->Assign(u"");
  m_nNationColor = -1;
  m_nNationID = -1;
  m_nRulerID = -1;
  m_nMissionNumber = -1;
  m_nVersion = -1;
}

bool CSavedGameSlotInfo::Write(CFileStream& fs) {
  // A record that was read as version 1 goes out as version 2, and the member follows what was
  // written.
  m_nVersion = SAVEDSLOT_RECORD_VERSION;
  bool ok = fs.WriteInt(m_nVersion);
  // The write stands before "&& ok", so later fields are still written after one has failed; the
  // failure is only remembered for the result.
  for (CMyString* p : {&m_strSlotName, &m_strSaveDate, &m_strSaveTime, &m_strNationFlagImage,
                       &m_strRulerPortraitImage})
    ok = p->Write(fs) && ok;
  for (CMyWideString* p : {&m_wstrCampaignDate, &m_wstrNationName, &m_wstrRulerName})
    ok = p->Write(fs) && ok;
  for (int32_t n : {m_nNationColor, m_nNationID, m_nRulerID, m_nMissionNumber})
    ok = fs.WriteInt(n) && ok;
  return ok;
}

bool CSavedGameSlotInfo::ReadFields(CFileStream& fs) {
  if (!fs.ReadInt(m_nVersion) || m_nVersion < SAVEDSLOT_OLDEST_RECORD_VERSION ||
      m_nVersion > SAVEDSLOT_RECORD_VERSION)
    return false;
  char szNarrow[SAVEDSLOT_MAX_NARROW];
  for (CMyString* p : {&m_strSlotName, &m_strSaveDate, &m_strSaveTime, &m_strNationFlagImage,
                       &m_strRulerPortraitImage}) {
    if (!fs.ReadString(szNarrow, sizeof szNarrow)) return false;
    p->AssignText(szNarrow);
  }
  char16_t szWide[SAVEDSLOT_MAX_WIDE];
  for (CMyWideString* p : {&m_wstrCampaignDate, &m_wstrNationName, &m_wstrRulerName}) {
    // The limit counts char16_t units, not bytes as for the narrow strings: sizeof would let a
    // longer string run past the buffer.
    if (!fs.ReadWideString(szWide, SAVEDSLOT_MAX_WIDE)) return false;
    p->Assign(szWide);
  }
  if (!fs.ReadInt(m_nNationColor) || !fs.ReadInt(m_nNationID) || !fs.ReadInt(m_nRulerID))
    return false;
  // A version 1 record ends before this number, so the member keeps the -1 that Clear gave it in
  // Read.
  if (m_nVersion >= SAVEDSLOT_V2_MISSION_NUMBER && !fs.ReadInt(m_nMissionNumber)) return false;
  // The numbers key image sets and tables: only "none" (-1) and real values are taken.
  if (m_nNationColor < -1 || m_nNationColor >= SAVEDSLOT_COLOUR_COUNT) return false;
  if (m_nNationID < -1 || m_nRulerID < -1 || m_nMissionNumber < -1) return false;
  return fs.GetRemaining() == 0;
}

bool CSavedGameSlotInfo::Read(CFileStream& fs) {
  Clear();
  if (ReadFields(fs)) return true;
  Clear();
  return false;
}

namespace {
std::string SlotPath(int32_t nFirstId, int nSlot) {
  // Descriptor ids run from 3890 for slot 0 to 3894 for slot 4; slot 5 or -1 gives the empty path,
  // which SAVEDSLOT_ReadSlot takes as no descriptor.
  if (nSlot < 0 || nSlot >= SAVEDSLOT_COUNT) return "";
  return FILE_GetFileName(nFirstId + nSlot);
}
}  // namespace

std::string SAVEDSLOT_GetDescriptorPath(int nSlot) {
  return SlotPath(SAVEDSLOT_DESCRIPTOR_FILE_ID, nSlot);
}

std::string SAVEDSLOT_GetCampaignPath(int nSlot) {
  return SlotPath(SAVEDSLOT_CAMPAIGN_FILE_ID, nSlot);
}

bool SAVEDSLOT_ReadSlot(int nSlot, CSavedGameSlotInfo* pInfo, bool* pbFound) {
  pInfo->Clear();
  *pbFound = false;
  const std::string strPath = SAVEDSLOT_GetDescriptorPath(nSlot);
  CFileStream fs;
  if (strPath.empty() || !fs.Open(strPath.c_str(), "rb")) return false;
  *pbFound = true;
  if (pInfo->Read(fs)) return true;
  LogMessage(LOG_WARNING, "CSavedGameSlotInfo::Read - damaged descriptor \"%s\" refused\n",
             strPath.c_str());
  return false;
}
