// The campaign's event database: the scripted events of the world map with their texts, options
// and action ids, further data records and the two function registries, read from the event
// database file and stored with every saved campaign; and the 17 text parameters that an event's
// texts take when the event is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"
#include "nations/EventRegistry.h"

class CFileStream;
class CRecordDigest;

constexpr int EVENT_TEXT_PARAM_COUNT = 17;
// Units of the buffer every shown event text is substituted into.
constexpr int EVENT_TEXT_BUFFER_UNITS = 3075;
// Longest tag name between the brackets of an event text.
constexpr int EVENT_TEXT_TAG_MAX = 1023;
constexpr int32_t EVENT_RECORD_VERSION = 2;
constexpr int32_t EVENT_OLDEST_RECORD_VERSION = 1;
// The version from which the texts are stored terminated, not in fixed blocks.
constexpr int32_t EVENT_V2_TERMINATED_TEXTS = 2;
static_assert(EVENT_OLDEST_RECORD_VERSION < EVENT_V2_TERMINATED_TEXTS);
// The version of the database record around the lists and registries.
constexpr int32_t EVENT_DATABASE_VERSION = 1;
constexpr const char* EVENT_DATABASE_FILE = "data\\wrld\\event\\wrld_event_db.edb";

// The texts that fill the tags of an event's texts, in the order of their tags:
// C1 C2 P1 P2 N1 N2 T1 T2 DBL1 DBL2 INT1 INT2 A1 A2 WSTR1 WSTR2 WSTR3.
class CEventTextParams {
 public:
  void Clear();
  // Copies the 0-terminated source into the output buffer of nOutUnits units, putting the text
  // of its parameter in place of every "[tag]". An unknown tag inserts nothing and the text goes
  // on after its "]"; a "[" without a closing "]", and a tag longer than EVENT_TEXT_TAG_MAX
  // units, are copied as they stand. The output never runs past the buffer and always ends in a
  // 0 unit (what does not fit is cut).
  void Substitute(const char16_t* pszSource, char16_t* pOut, size_t nOutUnits) const;
  // The index of a tag name of nLength units, -1 for none.
  static int FindTag(const char16_t* pTag, size_t nLength);

  CMyWideString m_aParams[EVENT_TEXT_PARAM_COUNT];
};

// One scripted event. The texts shown are looked up by the event id; the stored texts only say
// whether a result or mandatory-action message exists.
class CEventDefinition {
 public:
  // Version 2, or version 1 with its texts in fixed blocks of 257 bytes. Another version is
  // refused after its version word, and so is a record cut short.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Version 2; sets the version word.
  bool Write(CFileStream& fs);
  void Describe(CRecordDigest& io);

  int32_t m_nVersion = -1;
  int32_t m_nID = -1;
  int32_t m_nSecondWord = -1;
  CMyString m_strName;
  int32_t m_anWords[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t m_anTriggerActions[3] = {-1, -1, -1};  // ends at the first -1
  int32_t m_nOptionCount = 0;                    // 0..3
  int32_t m_aanOptionActions[3][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
  CMyString m_strMainMessage;
  CMyString m_strMandatoryMessage;  // not empty: an event without options shows kind 7
  CMyString m_astrOptionTexts[3];
  CMyString m_astrOptionResults[3];                 // not empty: choosing option n shows kind 3 + n
  int32_t m_anMoreWords[5] = {-1, -1, -1, -1, -1};  // the second decides whether it is shown
  CMyString m_astrMoreTexts[5];
  bool m_bHasOptions = false;

 private:
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};

// Carried data: read, written and emptied with the database; nothing reads its fields.
class CEventDataRecord {
 public:
  [[nodiscard]] bool Read(CFileStream& fs);
  bool Write(CFileStream& fs);
  void Describe(CRecordDigest& io);

  int32_t m_nVersion = -1;
  int32_t m_nID = -1;
  int32_t m_nSecondWord = -1;
  CMyString m_strFirstText;
  double m_dFirstReal = 0.0;
  int32_t m_anWords[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  double m_dSecondReal = 0.0;
  double m_dThirdReal = 0.0;
  int32_t m_anMoreWords[4] = {-1, -1, -1, -1};  // words 1..4
  CMyString m_strSecondText;
  int32_t m_nWord5 = -1;
  int32_t m_nWord6 = 0;

 private:
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};

// An owning list of records in file order, with the list's version and list word.
template <class TRecord>
class CEventOwnedList {
 public:
  CEventOwnedList() = default;
  CEventOwnedList(const CEventOwnedList&) = delete;
  CEventOwnedList& operator=(const CEventOwnedList&) = delete;
  virtual ~CEventOwnedList() { Clear(true); }

  // Removes every record (deleting them when asked); the list word becomes -1.
  void Clear(bool bDelete);
  bool Write(CFileStream& fs);
  // Appends the records of the list record. A list of another version, a count beyond the bytes
  // left or a damaged record is refused (false) and appends nothing.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The list word and the records, each by its place in the list.
  void Describe(CRecordDigest& io);
  void AddTail(TRecord* pRecord) { m_lstRecords.push_back(pRecord); }
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  int32_t m_nVersion = 1;
  int32_t m_nListWord = -1;
  std::list<TRecord*> m_lstRecords;  // owned

 private:
  template <class Io>
  void Transfer(Io& io);
};

class CEventDefinitionList : public CEventOwnedList<CEventDefinition> {
 public:
  // The first definition with the id, or null.
  CEventDefinition* FindByID(int32_t nID) const;
};

class CEventDataRecordList : public CEventOwnedList<CEventDataRecord> {};

class CEventRecord {
 public:
  // Empties the lists (deleting their records when asked), the registries and the parameters.
  void Clear(bool bDelete);
  // Version 1, definitions, data records, precondition registry, action registry.
  bool Write(CFileStream& fs);
  // Replaces the database by the record. Another version or a damaged part leaves it empty and
  // answers false with the reason logged.
  bool Read(CFileStream& fs);
  // Reads the event database file (the campaign screen's load); a missing or unreadable file
  // leaves the database empty and is logged.
  bool ReadDatabaseFile(const char* pszPath = EVENT_DATABASE_FILE);
  void Describe(CRecordDigest& io);

  CEventTextParams m_textParams;
  CEventDefinitionList m_listDefinitions;
  CEventDataRecordList m_listDataRecords;
  CEventActionSet m_actionSet;
  CEventPrecondSet m_precondSet;

 private:
  template <class Io>
  void Transfer(Io& io);
};
