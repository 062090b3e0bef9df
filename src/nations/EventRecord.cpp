/*
 * Loads, stores and digests the event database, and fills the bracketed tags of event texts from a
 * set of parameters. CEventRecord::Read empties everything, then reads the two lists and the two
 * registries in a fixed order; a failure in any of them empties the database again. Each type
 * lists its fields once in a Transfer template shared by reading, writing and digesting. Records
 * of the older version are accepted on reading, while writing produces the current one. Substitute
 * works apart from the storage code and needs only the parameter texts.
 */
#include "nations/EventRecord.h"

#include <cstring>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/RecordIO.h"

namespace {

// Bytes each text takes in a version 1 record, whatever its length; another width would shift all
// the fields behind the first text.
constexpr size_t kOldEventTextWidth = 257;
// Every record holds at least its version word.
constexpr uint32_t kMinEventRecordBytes = 4;

// The position of a tag here is the index of its text in m_aParams, so both must keep the same
// order: "P2" is entry 3 and takes m_aParams[3].
const char16_t* const kTags[EVENT_TEXT_PARAM_COUNT] = {
    u"C1",   u"C2",   u"P1",   u"P2", u"N1", u"N2",    u"T1",    u"T2",    u"DBL1",
    u"DBL2", u"INT1", u"INT2", u"A1", u"A2", u"WSTR1", u"WSTR2", u"WSTR3",
};

// Counts the units before the terminator; the pointer must not be null.
size_t UnitLength(const char16_t* p) {
  size_t n = 0;
  while (p[n]) ++n;
  return n;
}

}  // namespace

void CEventTextParams::Clear() {
  for (CMyWideString& s : m_aParams) s.Assign(u"");
}

// The lengths are compared first, so memcmp stays within both names and "C1" does not match the
// start of "C12". The match is exact, including upper and lower case.
int CEventTextParams::FindTag(const char16_t* pTag, size_t nLength) {
  for (int i = 0; i < EVENT_TEXT_PARAM_COUNT; ++i)
    if (UnitLength(kTags[i]) == nLength &&
        std::memcmp(kTags[i], pTag, nLength * sizeof(char16_t)) == 0)
      return i;
  return -1;
}

void CEventTextParams::Substitute(const char16_t* pszSource, char16_t* pOut,
                                  size_t nOutUnits) const {
  // With no room even for the terminator nothing is written; a size of 0 would also wrap round in
  // the subtraction below.
  if (!pOut || nOutUnits == 0) return;
  size_t out = 0;
  const size_t last = nOutUnits - 1;  // the place of the terminator when the buffer is full
  // Copies until the text ends or only the terminator's place is left: a buffer of 4 units takes 3
  // units of text.
  auto append = [&](const char16_t* p, size_t n) {
    for (size_t i = 0; i < n && out < last; ++i) pOut[out++] = p[i];
  };
  // A null source gives an empty text, as the terminator is still written at the end.
  if (pszSource) {
    const char16_t* p = pszSource;
    while (*p) {
      if (*p != u'[') {
        append(p, 1);
        ++p;
        continue;
      }
      // With "Hi [P1]!" and P1 set to "Bo", the tag starts at unit 4 and closes at unit 6. The
      // length 2 finds index 2, "Bo" is appended and the walk resumes at the "!", giving "Hi Bo!".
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
      // The inserted text is not scanned again, so a parameter that itself contains "[N1]" shows
      // those characters. An empty tag "[]" matches no name and disappears from the output.
      if (index >= 0) append(m_aParams[index].GetString(), m_aParams[index].m_strText.size());
      p = close + 1;
    }
  }
  pOut[out] = 0;
}

namespace {

// Reads a record's version word: one this reader knows, else false with the version logged.
bool ReadEventVersion(CFileStream& fs, int32_t& nVersion, const char* pszOwner) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  // Set even for a version that is then refused; the callers pass a local and copy it into the
  // record only after a true answer.
  nVersion = version;
  if (version >= EVENT_OLDEST_RECORD_VERSION && version <= EVENT_RECORD_VERSION) return true;
  LogMessage(LOG_ERROR, "%s::Read - unknown version (%d)\n", pszOwner, version);
  return false;
}

// Answers false so that a Read can end with it. The id is the first field after the version word,
// so a record cut later on can be named by it.
bool LogEventFailure(const char* pszOwner, int32_t nID, const char* pszWhat) {
  LogMessage(LOG_ERROR, "%s::Read - record %d cut short at the %s\n", pszOwner, nID, pszWhat);
  return false;
}

// A stored text: terminated from version 2 on, a fixed block before.
template <class Io>
void TransferEventText(Io& io, int32_t v, CMyString& str, const char* pszWhat) {
  if (v >= EVENT_V2_TERMINATED_TEXTS)
    io.String(str, pszWhat);
  else
    TransferBlockText(io, str, kOldEventTextWidth, pszWhat);
}

}  // namespace

// The calls follow the stored order, which differs from the order of the members: the mandatory
// message comes last. The version v changes only how the texts are stored, not which fields there
// are.
template <class Io>
void CEventDefinition::Transfer(Io& io, int32_t v) {
  io.Value(m_nID, "id");
  io.Value(m_nSecondWord, "second word");
  TransferEventText(io, v, m_strName, "name");
  io.Values(m_anWords, 10, "words");
  io.Values(m_anTriggerActions, 3, "trigger actions");
  io.Value(m_nOptionCount, "option count");
  // The 3 by 3 table is passed as nine values in a row, option by option, so the fourth value is
  // the first action of the second option.
  io.Values(&m_aanOptionActions[0][0], 9, "option actions");
  TransferEventText(io, v, m_strMainMessage, "main message");
  for (CMyString& s : m_astrOptionTexts) TransferEventText(io, v, s, "option text");
  for (CMyString& s : m_astrOptionResults) TransferEventText(io, v, s, "option result");
  io.Values(m_anMoreWords, 5, "more words");
  for (CMyString& s : m_astrMoreTexts) TransferEventText(io, v, s, "more text");
  io.Flag(m_bHasOptions, "has options");
  TransferEventText(io, v, m_strMandatoryMessage, "mandatory message");
}

bool CEventDefinition::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!ReadEventVersion(fs, version, "CEventDefinition")) return false;
  m_nVersion = version;
  CRecordReader io(fs);
  // Takes the version just read, not the current one, so that version 1 texts are read as blocks.
  Transfer(io, version);
  return io.Ok() || LogEventFailure("CEventDefinition", m_nID, io.Failed());
}

// A record read as version 1 is stored as version 2 from here on, and m_nVersion changes with it.
bool CEventDefinition::Write(CFileStream& fs) {
  m_nVersion = EVENT_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

// Uses the current layout whatever version the record was read from, so the digest does not depend
// on the old text blocks.
void CEventDefinition::Describe(CRecordDigest& io) { Transfer(io, EVENT_RECORD_VERSION); }

// Words 5 and 6 are stored among the numbered words 1 to 4 and the reals; grouping the calls by
// member would break the reading of existing records.
template <class Io>
void CEventDataRecord::Transfer(Io& io, int32_t v) {
  io.Value(m_nID, "id");
  io.Value(m_nSecondWord, "second word");
  TransferEventText(io, v, m_strFirstText, "first text");
  io.Value(m_dFirstReal, "first real");
  io.Values(m_anWords, 10, "words");
  TransferEventText(io, v, m_strSecondText, "second text");
  io.Value(m_nWord5, "word 5");
  io.Value(m_dSecondReal, "second real");
  io.Value(m_dThirdReal, "third real");
  io.Value(m_anMoreWords[0], "word 1");
  io.Value(m_anMoreWords[1], "word 2");
  io.Value(m_nWord6, "word 6");
  io.Value(m_anMoreWords[2], "word 3");
  io.Value(m_anMoreWords[3], "word 4");
}

bool CEventDataRecord::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!ReadEventVersion(fs, version, "CEventDataRecord")) return false;
  m_nVersion = version;
  CRecordReader io(fs);
  Transfer(io, version);
  return io.Ok() || LogEventFailure("CEventDataRecord", m_nID, io.Failed());
}

bool CEventDataRecord::Write(CFileStream& fs) {
  m_nVersion = EVENT_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io, m_nVersion);
  return true;
}

void CEventDataRecord::Describe(CRecordDigest& io) { Transfer(io, EVENT_RECORD_VERSION); }

template <class TRecord>
void CEventOwnedList<TRecord>::Clear(bool bDelete) {
  if (bDelete)
    for (TRecord* p : m_lstRecords) delete p;
  m_lstRecords.clear();
  // Only the list word is reset; m_nVersion stays, because Write stores it as it is.
  m_nListWord = -1;
}

template <class TRecord>
template <class Io>
void CEventOwnedList<TRecord>::Transfer(Io& io) {
  int32_t nListWord = m_nListWord;
  io.Value(nListWord, "list word");
  TransferOwnedRecords(
      io, m_lstRecords, kMinEventRecordBytes, [] { return new TRecord; }, SRecordKeyByIndex{},
      "record");
  // The list word is taken only with the records: a refused list changes nothing.
  if (io.Ok()) m_nListWord = nListWord;
}

template <class TRecord>
bool CEventOwnedList<TRecord>::Write(CFileStream& fs) {
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

template <class TRecord>
bool CEventOwnedList<TRecord>::Read(CFileStream& fs) {
  // The version word is written back unchanged: a refused one is not kept.
  if (!ReadListVersion(fs, "CEventOwnedList")) return false;
  CRecordReader io(fs);
  Transfer(io);
  return io.Ok() || LogListFailure("CEventOwnedList", io.Failed());
}

template <class TRecord>
void CEventOwnedList<TRecord>::Describe(CRecordDigest& io) {
  Transfer(io);
}

// The template's members are defined in this source file, so a list of another record type needs
// its own line here or it will not link.
template class CEventOwnedList<CEventDefinition>;
template class CEventOwnedList<CEventDataRecord>;

CEventDefinition* CEventDefinitionList::FindByID(int32_t nID) const {
  for (CEventDefinition* p : m_lstRecords)
    if (p && p->m_nID == nID) return p;
  return nullptr;
}

// With bDelete false the lists drop their records without freeing them, while the registries keep
// their information maps. The parameters are emptied either way.
void CEventRecord::Clear(bool bDelete) {
  m_listDefinitions.Clear(bDelete);
  m_listDataRecords.Clear(bDelete);
  m_actionSet.Clear(bDelete);
  m_precondSet.Clear(bDelete);
  m_textParams.Clear();
}

// Preconditions are stored before actions, the reverse of the order in Clear; swapping them would
// read each registry from the other's data.
template <class Io>
void CEventRecord::Transfer(Io& io) {
  io.Record(m_listDefinitions, "definitions");
  io.Record(m_listDataRecords, "data records");
  io.Record(m_precondSet, "precondition registry");
  io.Record(m_actionSet, "action registry");
}

bool CEventRecord::Write(CFileStream& fs) {
  fs.WriteInt(EVENT_DATABASE_VERSION);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

bool CEventRecord::Read(CFileStream& fs) {
  // The lists append and the registries do not empty themselves on reading, so without this a
  // second load would add to the first. It comes before the version check, so a refused record
  // leaves the database empty too.
  Clear(true);
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_ERROR, "CEventRecord::Read - no record\n");
    return false;
  }
  if (version != EVENT_DATABASE_VERSION) {
    LogMessage(LOG_ERROR, "CEventRecord::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io);
  if (!io.Ok()) {
    // Half a database would show events whose actions or data are missing.
    LogMessage(LOG_ERROR, "CEventRecord::Read - event database damaged at the %s; left empty\n",
               io.Failed());
    // Parts read before the damaged one are already in place and have to go as well.
    Clear(true);
    return false;
  }
  return true;
}

void CEventRecord::Describe(CRecordDigest& io) { Transfer(io); }

bool CEventRecord::ReadDatabaseFile(const char* pszPath) {
  CFileStream fs;
  if (!fs.Open(pszPath, "rb")) {
    // Read empties the database itself, but it is not reached when the file does not open.
    Clear(true);
    LogMessage(LOG_WARNING, "Could not read the event database %s\n", pszPath);
    return false;
  }
  if (!Read(fs)) {
    // Read has logged the reason by now; this line adds the path, which Read does not know.
    LogMessage(LOG_WARNING, "Could not read the event database %s\n", pszPath);
    return false;
  }
  return true;
}
