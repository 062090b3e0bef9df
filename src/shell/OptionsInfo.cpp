/*
 * Saves and loads the settings as an untagged run of fields behind a version number. Read takes
 * the fields that the file's version has, so an older file leaves the newer settings as they are
 * in memory, while Write puts out the full set under kFileVersion. Both must keep the same field
 * order. CFieldReader and CFieldWriter remember a failure, so the long field lists need no checks
 * in between. The GAME_ functions choose the file: the player's copy before the shipped one for
 * reading, and the copy for writing.
 */
#include "shell/OptionsInfo.h"

#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"

COptionsInfo* g_pOptions = nullptr;

namespace {

// Reads the fields of a record in order until the first one whose bytes are missing; that one
// and all later ones keep their values.
class CFieldReader {
 public:
  explicit CFieldReader(CFileStream& fs) : m_fs(fs) {}
  bool Broken() const { return m_bBroken; }

  void Bool(bool& b) {
    uint8_t v = 0;
    if (Continue(m_fs.ReadValue(v))) b = v != 0;  // any non-zero byte is true
  }
  void Int(int32_t& n) {
    int32_t v = 0;
    if (Continue(m_fs.ReadInt(v))) n = v;
  }
  void Text(CMyWideString& str) {
    std::u16string text;
    if (Continue(m_fs.ReadWideString(text))) str.m_strText = text;
  }
  void List(CIntList& list) {
    // Read into a temporary, so a list that breaks off midway leaves the old one whole.
    CIntList read;
    if (Continue(read.Read(m_fs))) list = read;
  }

 private:
  // The read has already been tried when this runs. After a failure, later values are dropped even
  // if their bytes arrive: with two bytes left an Int fails, and a Bool after it might still find
  // one.
  bool Continue(bool bReadWhole) {
    if (m_bBroken) return false;
    if (!bReadWhole) m_bBroken = true;
    return bReadWhole;
  }

  CFileStream& m_fs;
  bool m_bBroken = false;
};

class CFieldWriter {
 public:
  explicit CFieldWriter(CFileStream& fs) : m_fs(fs) {}
  bool Ok() const { return m_bOk; }
  void Bool(bool b) { Track(m_fs.WriteValue(static_cast<uint8_t>(b ? 1 : 0))); }
  void Int(int32_t n) { Track(m_fs.WriteInt(n)); }
  void Text(CMyWideString& str) { Track(str.Write(m_fs)); }
  void List(CIntList& list) { Track(list.Write(m_fs)); }

 private:
  // The write is done before this call, so later fields are still attempted after a failure.
  void Track(bool ok) { m_bOk = m_bOk && ok; }
  CFileStream& m_fs;
  bool m_bOk = true;
};

}  // namespace

// Stays in place after reading a file older than version 4, which has no version text.
COptionsInfo::COptionsInfo() { m_strVersionText.Assign(u"0.0"); }

COptionsInfo::~COptionsInfo() = default;

void COptionsInfo::AddGivenAdvice(int32_t nTextIndex) {
  if (!m_lstGivenAdvice.Contains(nTextIndex)) m_lstGivenAdvice.AddTail(nTextIndex);
}

bool COptionsInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version < 1 || version > kFileVersion) {
    // Only the version member changes on refusal; -1 marks it.
    m_nVersion = -1;
    LogMessage(LOG_ERROR,
               "COptionsInfo::Read - options file of unknown version %d refused; the settings stay "
               "as they are\n",
               version);
    return false;
  }
  m_nVersion = version;
  CFieldReader r(fs);
  r.Bool(m_bSpare3);
  r.Bool(m_bSpare4);
  r.Bool(m_bAnisotropicFiltering);
  r.Bool(m_bFog);
  r.Bool(m_bSortBillboards);
  r.Bool(m_bHighDetailTextures);
  r.Bool(m_bTextureCompression);
  r.Int(m_nSpare3);
  r.Int(m_nScrollSpeed);
  r.Int(m_nGameSpeed);
  r.Bool(m_bMusicOn);
  r.Bool(m_bSoundEffectsOn);
  r.Int(m_nMusicVolume);
  r.Int(m_nSoundEffectsVolume);
  if (version >= 2) {
    r.Bool(m_bSpare1);
    r.Bool(m_bSpare2);
  }
  if (version >= 3) {
    r.Int(m_nSpare1);
    r.Int(m_nSpare2);
  }
  if (version >= 4) {
    // Version 4 has help pages 0-3 before the version text, version 5 on pages 0-5.
    int pages = version >= 5 ? 6 : 4;
    // A version 4 file thus leaves pages 4 and 5 as they were; page 6 and the rest come later,
    // from versions 12 and 13.
    for (int i = 0; i < pages; ++i) r.Bool(m_abHelpShown[i]);
    r.Text(m_strVersionText);
  }
  if (version >= 6) {
    r.Bool(m_bFireEffects);
    r.Bool(m_bDustEffects);
    r.Bool(m_bPrecipitationEffects);
  }
  if (version >= 7) {
    r.Bool(m_bHighDetailUnits);
    r.Bool(m_bHighQualityMusic);
  }
  if (version >= 8) r.Int(m_nScreenModeIndex);
  if (version >= 9) r.Bool(m_bHighDetailBaseTexture);
  if (version >= 10) r.List(m_lstGivenAdvice);
  if (version >= 11) r.Bool(m_bScrollArmyToArmy);
  if (version >= 12) r.Bool(m_abHelpShown[6]);
  if (version >= 13)
    for (int i = 7; i < kHelpPages; ++i) r.Bool(m_abHelpShown[i]);
  if (version >= 14) r.Bool(m_bAutoSave);
  if (r.Broken())
    LogMessage(LOG_WARNING,
               "COptionsInfo::Read - the options file (version %d) breaks off early; the settings "
               "after that keep their values\n",
               version);
  // A file cut short after its version still counts as read; false means the version was
  // unreadable or unknown.
  return true;
}

bool COptionsInfo::Write(CFileStream& fs) {
  // Settings read from an older file carry the current version from here on, even if a write
  // fails.
  m_nVersion = kFileVersion;
  CFieldWriter w(fs);
  w.Int(kFileVersion);
  w.Bool(m_bSpare3);
  w.Bool(m_bSpare4);
  w.Bool(m_bAnisotropicFiltering);
  w.Bool(m_bFog);
  w.Bool(m_bSortBillboards);
  w.Bool(m_bHighDetailTextures);
  w.Bool(m_bTextureCompression);
  w.Int(m_nSpare3);
  w.Int(m_nScrollSpeed);
  w.Int(m_nGameSpeed);
  w.Bool(m_bMusicOn);
  w.Bool(m_bSoundEffectsOn);
  w.Int(m_nMusicVolume);
  w.Int(m_nSoundEffectsVolume);
  w.Bool(m_bSpare1);
  w.Bool(m_bSpare2);
  w.Int(m_nSpare1);
  w.Int(m_nSpare2);
  for (int i = 0; i < 6; ++i) w.Bool(m_abHelpShown[i]);
  w.Text(m_strVersionText);
  w.Bool(m_bFireEffects);
  w.Bool(m_bDustEffects);
  w.Bool(m_bPrecipitationEffects);
  w.Bool(m_bHighDetailUnits);
  w.Bool(m_bHighQualityMusic);
  w.Int(m_nScreenModeIndex);
  w.Bool(m_bHighDetailBaseTexture);
  w.List(m_lstGivenAdvice);
  w.Bool(m_bScrollArmyToArmy);
  // The same bytes that Read takes in two steps, page 6 under version 12 and the rest under 13.
  for (int i = 6; i < kHelpPages; ++i) w.Bool(m_abHelpShown[i]);
  w.Bool(m_bAutoSave);
  return w.Ok();
}

bool GAME_ReadOptionsFile(COptionsInfo& options) {
  CFileStream fs;
  if (!FILE_OpenPlayerCopyFirst(fs, FILE_GetOptionsFileName())) return false;
  bool ok = options.Read(fs);
  fs.Close();
  return ok;
}

bool GAME_WriteOptionsFile(COptionsInfo& options) {
  const std::string strCopy = FILE_GetPlayerOptionsFileName();
  {
    // The settings the player has now, the copy's or else the shipped ones, are the ones the
    // copy replaces.
    const std::string strRead = FILE_GetPlayerCopyFirst(FILE_GetOptionsFileName());
    // Opened only to log what is about to be replaced; an unknown version does not stop the write.
    // The block ends its life before the copy, which may be the same file, is written.
    CFileStream existing;
    int32_t version = 0;
    if (existing.Open(strRead.c_str(), "rb") && existing.ReadInt(version) &&
        (version < 1 || version > COptionsInfo::kFileVersion))
      LogMessage(LOG_ERROR,
                 "The options file %s holds version %d, which this game does not know; it is "
                 "replaced by version %d in %s\n",
                 strRead.c_str(), version, COptionsInfo::kFileVersion, strCopy.c_str());
  }
  if (!FILE_WritePlayerCopy(FILE_GetOptionsFileName(),
                            [&options](CFileStream& fs) { return options.Write(fs); })) {
    LogMessage(LOG_WARNING, "Could not write the options file %s\n", strCopy.c_str());
    return false;
  }
  return true;
}
