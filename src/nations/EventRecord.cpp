/*
 * Loads and saves the event database and fills the tags in event texts. CEventRecord reads two
 * owned lists and then two registries from one stream, and a failure in one of them empties the
 * whole database. Each definition and data record starts with its own version word, which decides
 * how its texts are stored; writing uses the newest form. Substitute works apart from the stream,
 * on the parameters held in memory.
 */
#include "nations/EventRecord.h"

#include <cstring>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/RecordIO.h"

namespace {

constexpr size_t kOldEventTextWidth = 257;

// A tag's position here is its index in m_aParams, so the two orders must agree. A name too few
// would leave a null entry that FindTag passes to UnitLength.
const char16_t* const kTags[EVENT_TEXT_PARAM_COUNT] = {
    u"C1",   u"C2",   u"P1",   u"P2", u"N1", u"N2",    u"T1",    u"T2",    u"DBL1",
    u"DBL2", u"INT1", u"INT2", u"A1", u"A2", u"WSTR1", u"WSTR2", u"WSTR3",
};

size_t UnitLength(const char16_t* p) {
  size_t n = 0;
  while (p[n]) ++n;
  return n;
}

// A stored text: terminated from version 2 on, a fixed block before.
bool ReadEventText(CFileStream& fs, int32_t version, CMyString& str) {
  return version >= 2 ? ReadText(fs, str) : ReadBlockText(fs, kOldEventTextWidth, str);
}

// Both callers pass a local and copy it to m_nVersion only on success, so a refused version never
// reaches the record.
bool ReadVersion(CFileStream& fs, int32_t& nVersion, const char* pszOwner) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  nVersion = version;
  if (version == 1 || version == 2) return true;
  LogMessage(LOG_ERROR, "%s::Read - unknown version (%d)\n", pszOwner, version);
  return false;
}

}  // namespace

void CEventTextParams::Clear() {
  for (CMyWideString& s : m_aParams) s.Assign(u"");
}

// Comparing lengths first keeps memcmp inside both strings and stops a prefix from matching: "C"
// does not find "C1". Case counts, and the empty tag of "[]" gives -1.
int CEventTextParams::FindTag(const char16_t* pTag, size_t nLength) {
  for (int i = 0; i < EVENT_TEXT_PARAM_COUNT; ++i)
    if (UnitLength(kTags[i]) == nLength &&
        std::memcmp(kTags[i], pTag, nLength * sizeof(char16_t)) == 0)
      return i;
  return -1;
}

// With "a[T1]b", T1 set to "xyz" and nOutUnits 4, last is 3: "a", "x" and "y" are stored, the rest
// is dropped and the terminator goes to index 3. A null source gives an empty text.
void CEventTextParams::Substitute(const char16_t* pszSource, char16_t* pOut,
                                  size_t nOutUnits) const {
  if (!pOut || nOutUnits == 0) return;
  size_t out = 0;
  const size_t last = nOutUnits - 1;  // the place of the terminator when the buffer is full
  auto append = [&](const char16_t* p, size_t n) {
    for (size_t i = 0; i < n && out < last; ++i) pOut[out++] = p[i];
  };
  if (pszSource) {
    const char16_t* p = pszSource;
    while (*p) {
      if (*p != u'[') {
        append(p, 1);
        ++p;
        continue;
      }
      // The tag runs to the nearest "]", even across another "[": "[[C1]" yields the unknown tag
      // "[C1", and all of it disappears from the output.
      const char16_t* tag = p + 1;
      const char16_t* close = tag;
      while (*close && *close != u']') ++close;
      const size_t length = static_cast<size_t>(close - tag);
      if (!*close || length > static_cast<size_t>(EVENT_TEXT_TAG_MAX)) {
        // Not a tag: the "[" stands as written and the walk goes on behind it.
        append(p, 1);
        ++p;
        continue;
      }
      const int index = FindTag(tag, length);
      // Inserted text is not scanned again, so brackets inside a parameter appear as written.
      if (index >= 0) append(m_aParams[index].GetString(), m_aParams[index].m_strText.size());
      p = close + 1;
    }
  }
  pOut[out] = 0;
}

bool CEventDefinition::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!ReadVersion(fs, version, "CEventDefinition")) return false;
  m_nVersion = version;
  // The order of the fields here is the stored layout and must match Write. After a failure the
  // fields already read keep their new values, so the caller has to discard the record.
  bool ok = fs.ReadInt(m_nID) && fs.ReadInt(m_nSecondWord) &&
            ReadEventText(fs, version, m_strName) && ReadInts(fs, m_anWords, 10) &&
            ReadInts(fs, m_anTriggerActions, 3) && fs.ReadInt(m_nOptionCount) &&
            ReadInts(fs, &m_aanOptionActions[0][0], 9) &&
            ReadEventText(fs, version, m_strMainMessage);
  // The loops run to their end after a failure, but a false ok keeps them from reading further.
  for (CMyString& s : m_astrOptionTexts) ok = ok && ReadEventText(fs, version, s);
  for (CMyString& s : m_astrOptionResults) ok = ok && ReadEventText(fs, version, s);
  ok = ok && ReadInts(fs, m_anMoreWords, 5);
  for (CMyString& s : m_astrMoreTexts) ok = ok && ReadEventText(fs, version, s);
  return ok && ReadByteFlag(fs, m_bHasOptions) && ReadEventText(fs, version, m_strMandatoryMessage);
}

bool CEventDefinition::Write(CFileStream& fs) {
  // A record loaded as version 1 is saved as version 2, because WriteText takes the place of the
  // fixed blocks and ReadEventText chooses the form by this word.
  m_nVersion = EVENT_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nSecondWord);
  WriteText(fs, m_strName);
  WriteInts(fs, m_anWords, 10);
  WriteInts(fs, m_anTriggerActions, 3);
  fs.WriteInt(m_nOptionCount);
  // The 3 by 3 table is stored row by row as nine ints; element [1][2] is the sixth.
  WriteInts(fs, &m_aanOptionActions[0][0], 9);
  WriteText(fs, m_strMainMessage);
  for (const CMyString& s : m_astrOptionTexts) WriteText(fs, s);
  for (const CMyString& s : m_astrOptionResults) WriteText(fs, s);
  WriteInts(fs, m_anMoreWords, 5);
  for (const CMyString& s : m_astrMoreTexts) WriteText(fs, s);
  WriteByteFlag(fs, m_bHasOptions);
  WriteText(fs, m_strMandatoryMessage);
  return true;
}

bool CEventDataRecord::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!ReadVersion(fs, version, "CEventDataRecord")) return false;
  m_nVersion = version;
  // m_nWord6 lies between the second and third of m_anMoreWords in the stream, which is why those
  // four are not read as one array.
  return fs.ReadInt(m_nID) && fs.ReadInt(m_nSecondWord) &&
         ReadEventText(fs, version, m_strFirstText) && fs.ReadValue(m_dFirstReal) &&
         ReadInts(fs, m_anWords, 10) && ReadEventText(fs, version, m_strSecondText) &&
         fs.ReadInt(m_nWord5) && fs.ReadValue(m_dSecondReal) && fs.ReadValue(m_dThirdReal) &&
         fs.ReadInt(m_anMoreWords[0]) && fs.ReadInt(m_anMoreWords[1]) && fs.ReadInt(m_nWord6) &&
         fs.ReadInt(m_anMoreWords[2]) && fs.ReadInt(m_anMoreWords[3]);
}

bool CEventDataRecord::Write(CFileStream& fs) {
  m_nVersion = EVENT_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nID);
  fs.WriteInt(m_nSecondWord);
  WriteText(fs, m_strFirstText);
  fs.WriteValue(m_dFirstReal);
  WriteInts(fs, m_anWords, 10);
  WriteText(fs, m_strSecondText);
  fs.WriteInt(m_nWord5);
  fs.WriteValue(m_dSecondReal);
  fs.WriteValue(m_dThirdReal);
  fs.WriteInt(m_anMoreWords[0]);
  fs.WriteInt(m_anMoreWords[1]);
  fs.WriteInt(m_nWord6);
  fs.WriteInt(m_anMoreWords[2]);
  fs.WriteInt(m_anMoreWords[3]);
  return true;
}

template <class TRecord>
void CEventOwnedList<TRecord>::Clear(bool bDelete) {
  if (bDelete)
    for (TRecord* p : m_lstRecords) delete p;
  m_lstRecords.clear();
  m_nListWord = -1;
}

template <class TRecord>
bool CEventOwnedList<TRecord>::Write(CFileStream& fs) {
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nListWord);
  fs.WriteInt(GetCount());
  for (TRecord* p : m_lstRecords) {
    if (p) {
      p->Write(fs);
    } else {
      // The count already written includes null entries, so each needs a record in the stream. It
      // comes back on loading as a record with default fields and id -1, no longer as null.
      TRecord blank;
      blank.Write(fs);
    }
  }
  return true;
}

template <class TRecord>
bool CEventOwnedList<TRecord>::Read(CFileStream& fs) {
  int32_t version = 0;
  int32_t listWord = 0;
  int32_t count = 0;
  if (!fs.ReadInt(version)) return false;
  // The version word is written back unchanged: a refused one is not kept.
  if (version != 1) {
    LogMessage(LOG_ERROR, "CEventOwnedList::Read - unknown list version (%d)\n", version);
    return false;
  }
  if (!fs.ReadInt(listWord) || !fs.ReadInt(count)) return false;
  // Every record holds at least its version word.
  if (count < 0 || static_cast<uint32_t>(count) > fs.GetRemaining() / 4) {
    LogMessage(LOG_ERROR, "CEventOwnedList::Read - count %d beyond the bytes left\n", count);
    return false;
  }
  m_nListWord = listWord;
  return ReadOwnedRecords(
      fs, count, m_lstRecords, [] { return new TRecord; }, "CEventOwnedList");
}

// The member bodies are visible only in this source file, so a list of another record type needs
// its own line here to link.
template class CEventOwnedList<CEventDefinition>;
template class CEventOwnedList<CEventDataRecord>;

CEventDefinition* CEventDefinitionList::FindByID(int32_t nID) const {
  for (CEventDefinition* p : m_lstRecords)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

void CEventRecord::Clear(bool bDelete) {
  m_listDefinitions.Clear(bDelete);
  m_listDataRecords.Clear(bDelete);
  m_actionSet.Clear(bDelete);
  m_precondSet.Clear(bDelete);
  m_textParams.Clear();
}

bool CEventRecord::Write(CFileStream& fs) {
  fs.WriteInt(1);
  // The parts carry no marks to find them by, so this order, preconditions before actions, must be
  // the one Read follows. The text parameters are not stored.
  m_listDefinitions.Write(fs);
  m_listDataRecords.Write(fs);
  m_precondSet.Write(fs);
  return m_actionSet.Write(fs);
}

bool CEventRecord::Read(CFileStream& fs) {
  // The list readers append, so without this a second load would add to the old events.
  Clear(true);
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_ERROR, "CEventRecord::Read - no record\n");
    return false;
  }
  if (version != 1) {
    LogMessage(LOG_ERROR, "CEventRecord::Read - unknown version (%d)\n", version);
    return false;
  }
  // The first failing part ends the reading, since the start of the next one is then unknown.
  if (!m_listDefinitions.Read(fs) || !m_listDataRecords.Read(fs) || !m_precondSet.Read(fs) ||
      !m_actionSet.Read(fs)) {
    // Half a database would show events whose actions or data are missing.
    LogMessage(LOG_ERROR, "CEventRecord::Read - event database damaged; left empty\n");
    Clear(true);
    return false;
  }
  return true;
}

bool CEventRecord::ReadDatabaseFile(const char* pszPath) {
  CFileStream fs;
  if (!fs.Open(pszPath, "rb")) {
    // Read empties the database itself, but it is not reached when the file does not open; without
    // this the previous events would remain.
    Clear(true);
    LogMessage(LOG_WARNING, "Could not read the event database %s\n", pszPath);
    return false;
  }
  if (!Read(fs)) {
    LogMessage(LOG_WARNING, "Could not read the event database %s\n", pszPath);
    return false;
  }
  return true;
}
