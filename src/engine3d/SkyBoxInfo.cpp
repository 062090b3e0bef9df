/*
 * Loads and saves the sky box record: a version word, six face names, the colour and, in version
 * 2, the two size factors. Read gathers every field in locals and stores them only after the last
 * one has arrived, so a failure never leaves a mix of old and new values, just the defaults that
 * Reset sets.
 */
#include "engine3d/SkyBoxInfo.h"

#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

void CSkyBoxInfo::Reset() {
  for (CMyString& s : m_astrFaceImage) s.AssignText("");
  m_dwColor = 0xEBD282;
  m_nSizeFactor = 1;
  m_dHeightFactor = 0.5;
}

bool CSkyBoxInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CSkyBoxInfo::Read - the record is cut short\n");
    Reset();
    return false;
  }
  if (version != 1 && version != 2) return true;
  std::string names[6];
  for (std::string& name : names) {
    char buffer[SKYBOX_MAX_NAME + 1] = {};
    if (!fs.ReadString(buffer, sizeof buffer)) {
      LogMessage(LOG_WARNING,
                 "CSkyBoxInfo::Read - a face name is cut short or longer than %d characters\n",
                 SKYBOX_MAX_NAME);
      Reset();
      return false;
    }
    name = buffer;
  }
  uint32_t color = 0;
  // A version 1 record carries no factors, so the object keeps those it has: 1 and 0.5 when newly
  // constructed.
  int32_t size = m_nSizeFactor;
  double height = m_dHeightFactor;
  bool ok = fs.ReadValue(color);
  if (ok && version == 2) ok = fs.ReadInt(size) && fs.ReadValue(height);
  if (!ok) {
    LogMessage(LOG_WARNING, "CSkyBoxInfo::Read - the record is cut short\n");
    Reset();
    return false;
  }
  for (int i = 0; i < 6; ++i) m_astrFaceImage[i].AssignText(names[i].c_str());
  m_dwColor = color;
  m_nSizeFactor = size;
  m_dHeightFactor = height;
  return true;
}

bool CSkyBoxInfo::Write(CFileStream& fs) {
  bool ok = fs.WriteInt(2);
  // The write stands before "&& ok" so that it still runs after an earlier one has failed.
  for (CMyString& s : m_astrFaceImage) ok = fs.WriteString(s.GetString()) && ok;
  ok = fs.WriteValue(m_dwColor) && ok;
  ok = fs.WriteInt(m_nSizeFactor) && ok;
  ok = fs.WriteValue(m_dHeightFactor) && ok;
  return ok;
}
