/*
 * Reads the lookup file strictly forward: Open sets up the stream and its reader and checks the
 * version, then a walk consumes the lines through the shared buffer m_szLine. A walk starts where
 * the last one stopped, so another search from the top needs a new Open. Both walks find a begin
 * line, take pairs of a text line and a number line until the end line, and then look for a
 * further section of the same kind.
 */
#include "shell/NameLookupFile.h"

#include <cstring>

#include "foundation/io/Log.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"

// The section lines are the data set's own, spelling included.
const char* const NAMELOOKUP_SECTION_BEGINS[4] = {
    "---- NATION NAME SECTION BEGINS ----\n",
    "---- PERSON NAME SECTION BEGINS ----\n",
    "---- CITY NAME SECTION BEGINS ----\n",
    "---- SPECIALITEM NAME SECTION BEGINS ----\n",
};
// Both arrays follow the order of ENameSection, whose value is the index.
const char* const NAMELOOKUP_SECTION_ENDS[4] = {
    "---- NATION NAME SECTION ENDS ----\n",
    "---- PERSON NAME SECTION ENDS ----\n",
    "---- CITY NAME SECTION ENDS ----\n",
    "---- SPECIALITEM NAME SECTION ENDS ----\n",
};
const char* const NAMELOOKUP_EVENT_BEGINS = "---- EVENT MESSAGE SECTION BEGINS ----\n";
const char* const NAMELOOKUP_EVENT_KIND_BEGINS[NAMELOOKUP_EVENT_KINDS] = {
    "---- MAIN MESSSAGE SECTION BEGINS ----\n",
    "---- OPT1 TEXT SECTION BEGINS ----\n",
    "---- OPT2 TEXT SECTION BEGINS ----\n",
    "---- OPT3 TEXT SECTION BEGINS ----\n",
    "---- OPT1 RESULT MESS SECTION BEGINS ----\n",
    "---- OPT2 RESULT MESS SECTION BEGINS ----\n",
    "---- OPT3 RESULT MESS SECTION BEGINS ----\n",
    "---- MANATORY ACTION MESSSAGE SECTION BEGINS ----\n",
};
// The three result kinds end without the word SECTION, unlike their begin lines. An end line that
// did not match would let the walk read on into the next sub-section.
const char* const NAMELOOKUP_EVENT_KIND_ENDS[NAMELOOKUP_EVENT_KINDS] = {
    "---- MAIN MESSSAGE SECTION ENDS ----\n", "---- OPT1 TEXT SECTION ENDS ----\n",
    "---- OPT2 TEXT SECTION ENDS ----\n",     "---- OPT3 TEXT SECTION ENDS ----\n",
    "---- OPT1 RESULT MESS ENDS ----\n",      "---- OPT2 RESULT MESS ENDS ----\n",
    "---- OPT3 RESULT MESS ENDS ----\n",      "---- MANATORY ACTION MESSSAGE SECTION ENDS ----\n",
};

// Only A to Z are folded; other bytes must match exactly. A shorter string's final zero differs
// from the other's byte, so neither is read past its end.
bool CNameLookupFile::EqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + ('a' - 'A'));
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + ('a' - 'A'));
    if (ca != cb) return false;
    if (!ca) return true;
  }
}

CNameLookupFile::EOpen CNameLookupFile::Open(const char* pszVersionMessage) {
  // The reader works on m_fs, so it goes before the stream is closed and opened again.
  m_pIn.reset();
  m_fs.Close();
  if (!m_fs.Open(FILE_GetFileName(NAME_LOOKUP_FILE_ID).c_str(), "rb")) return EOpen::NoFile;
  m_pIn = std::make_unique<CTextReader>(m_fs);
  int32_t nVersion = 1;
  (void)m_pIn->ReadNumberLine(nVersion);  // no number: the version stays 1
  if (nVersion != 1) {
    LogMessage(LOG_WARNING, "%s", pszVersionMessage);
    m_pIn.reset();
    m_fs.Close();
    return EOpen::BadVersion;
  }
  return EOpen::Ok;
}

bool CNameLookupFile::ReadLine() { return m_pIn && m_pIn->ReadLine(m_szLine, sizeof m_szLine); }

bool CNameLookupFile::ForEachEntry(ENameSection eSection,
                                   const std::function<bool(const char*, int32_t)>& fn) {
  const char* begins = NAMELOOKUP_SECTION_BEGINS[static_cast<int>(eSection)];
  const char* ends = NAMELOOKUP_SECTION_ENDS[static_cast<int>(eSection)];
  while (ReadLine()) {
    if (!EqualNoCase(m_szLine, begins)) continue;
    bool bHaveLine = ReadLine();
    while (bHaveLine && !EqualNoCase(m_szLine, ends)) {
      int32_t nIndex = 0;
      // An index line that is no number would leave no index to store: the entry is skipped
      // and that line is read as the next key.
      bool bIndex = m_pIn->ReadNumberLine(nIndex);
      size_t n = std::strlen(m_szLine);
      // The newline goes only after the comparison with the end line, which includes it. A key of
      // four letters has length 5 with its newline, so position 4 becomes 0; a last line without a
      // newline stays whole.
      if (n > 0 && m_szLine[n - 1] == '\n') m_szLine[n - 1] = 0;
      if (bIndex && fn(m_szLine, nIndex)) return true;
      bHaveLine = ReadLine();
    }
  }
  return false;
}

bool CNameLookupFile::FindEventMessage(int nKind, int32_t nEventNumber, int32_t& nIndex) {
  if (nKind < 0 || nKind >= NAMELOOKUP_EVENT_KINDS) return false;
  bool bInSection = false;
  while (!bInSection && ReadLine()) bInSection = EqualNoCase(m_szLine, NAMELOOKUP_EVENT_BEGINS);
  if (!bInSection) return false;
  // Goes on after an end line, so a kind may have several sub-sections.
  while (ReadLine()) {
    if (!EqualNoCase(m_szLine, NAMELOOKUP_EVENT_KIND_BEGINS[nKind])) continue;
    while (ReadLine() && !EqualNoCase(m_szLine, NAMELOOKUP_EVENT_KIND_ENDS[nKind])) {
      // Entries are pairs: an index line is never taken for an event number. A blank line holds
      // no event number and would put the pairs out of step.
      const char* p = m_szLine;
      while (IsScanSpace(static_cast<unsigned char>(*p))) ++p;
      if (!*p) continue;
      int32_t nValue = 0;
      // The line that was no number is then read as the next event number.
      if (!m_pIn->ReadNumberLine(nValue)) continue;
      if (ParseLeadingInt(m_szLine) == nEventNumber) {
        nIndex = nValue;
        return true;
      }
    }
  }
  return false;
}
