// The stored person record: version 67 written, versions 27..67 read, and the version 68 that
// earlier builds of this game wrote. One walk over the items
// serves both directions, so the order of the items is written down once.
#include <cmath>
#include <cstring>
#include <string>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "persons/Person.h"

namespace {
// Bound of the texts kept in a CMyString and of the reserved texts, terminator included: the
// widest narrow field of the record.
constexpr size_t kStringBound = PERSON_NOTES_FIELD;
// UTF-16 units of the display name, terminator included.
constexpr size_t kDisplayNameBound = 771;

// The person's record adds a few item kinds to the shared record reader and writer.
class CPersonWriter : public CRecordWriter {
 public:
  explicit CPersonWriter(CFileStream& fs) : CRecordWriter(fs) {}

  // The two overloads let PERSON_BYTE serve both bool and int8_t members; the member's type
  // selects the right one.
  void Byte(bool& b, const char* pszWhat) { Flag(b, pszWhat); }
  void Byte(int8_t& n, const char* pszWhat) { Value(n, pszWhat); }
  // A flag in the low byte of a 32-bit slot.
  void FlagSlot(bool& b, const char*) { Stream().WriteInt(b ? 1 : 0); }
  void WideString(CMyWideString& str, const char*) { Stream().WriteWideString(str.GetString()); }
  // An empty text consists of just its terminator, so one zero byte fills a slot that the reader
  // takes in as a string.
  void ReservedText(const char*) { Stream().WriteValue(static_cast<char>(0)); }
  // An int32 0 or the double 0.0.
  void ReservedBytes(size_t n, const char* pszWhat) { Skip(n, pszWhat); }
  void IntList(CIntList& list, const char*) { list.Write(Stream()); }
  // Nothing is written, because this slot exists only in versions up to 45 and the writer always
  // walks the current version.
  void DroppedIntList(const char*) {}
  // A history or mission list, ids only or in full.
  template <class L>
  void LinkedList(L& list, bool bIdsOnly, const char* pszWhat) {
    Record(list, bIdsOnly, pszWhat);
  }
};

// Mirrors CPersonWriter call for call, so that one walk can drive either. After a failure the text
// items return at once; the walk still runs to its end, and CPerson::Read asks for the outcome a
// single time.
class CPersonReader : public CRecordReader {
 public:
  explicit CPersonReader(CFileStream& fs) : CRecordReader(fs) {}

  void Byte(bool& b, const char* pszWhat) { Flag(b, pszWhat); }
  void Byte(int8_t& n, const char* pszWhat) { Value(n, pszWhat); }
  void FlagSlot(bool& b, const char* pszWhat) {
    // Records of earlier builds carry other values in the upper bytes: the low byte decides.
    uint32_t dw = b ? 1 : 0;
    Value(dw, pszWhat);
    b = (dw & 0xff) != 0;
  }
  // The texts of a person's CMyString fields are bounded by the widest narrow field.
  void String(CMyString& str, const char* pszWhat) {
    if (!Ok()) return;
    // The text goes to a buffer first and reaches the field only after a complete read, so a text
    // that is too long or cut short leaves the old value in place.
    std::string buffer(kStringBound, '\0');
    if (Stream().ReadString(buffer.data(), kStringBound))
      str.AssignText(buffer.c_str());
    else
      Fail(pszWhat);
  }
  void WideString(CMyWideString& str, const char* pszWhat) {
    if (!Ok()) return;
    // The bound counts UTF-16 units and not bytes, as does the size handed to ReadWideString.
    std::u16string buffer(kDisplayNameBound, u'\0');
    if (Stream().ReadWideString(buffer.data(), kDisplayNameBound))
      str.Assign(buffer.c_str());
    else
      Fail(pszWhat);
  }
  void ReservedText(const char* pszWhat) {
    // The length of a stored text varies, so it cannot be skipped by a fixed count. It is read
    // like any other, with the same bound and failure handling, and then discarded.
    CMyString dropped;
    String(dropped, pszWhat);
  }
  void ReservedBytes(size_t n, const char* pszWhat) { Skip(n, pszWhat); }
  void IntList(CIntList& list, const char* pszWhat) { Record(list, pszWhat); }
  void DroppedIntList(const char* pszWhat) {
    // The list has to be parsed to find its end, because its size depends on its contents.
    CIntList dropped;
    IntList(dropped, pszWhat);
  }
  template <class L>
  void LinkedList(L& list, bool bIdsOnly, const char* pszWhat) {
    Record(list, bIdsOnly, pszWhat);
  }
};

// The digest of a person: the shared digest with the person's own item kinds. Reserved and dropped
// slots hold nothing and give no line.
class CPersonDigest {
 public:
  // Keeps a reference, so the shared digest must outlive this object.
  explicit CPersonDigest(CRecordDigest& io) : m_io(io) {}
  // Makes the walk treat the digest as a writer: the corrections meant for values just read stay
  // out, but the version word is cleared, which CPerson::Describe has to undo.
  static constexpr bool kWriting = true;

  template <class T>
  void Value(T& v, const char* pszWhat) {
    m_io.Value(v, pszWhat);
  }
  void Text(char* psz, size_t nCapacity, const char* pszWhat) { m_io.Text(psz, nCapacity, pszWhat); }
  void String(CMyString& str, const char* pszWhat) { m_io.String(str, pszWhat); }
  template <class R>
  void Record(R& r, const char* pszWhat) {
    m_io.Record(r, pszWhat);
  }
  template <class R, class A>
  void Record(R& r, A arg, const char* pszWhat) {
    m_io.Record(r, arg, pszWhat);
  }
  void Byte(bool& b, const char* pszWhat) { m_io.Flag(b, pszWhat); }
  void Byte(int8_t& n, const char* pszWhat) { m_io.Value(n, pszWhat); }
  // Records the flag itself and not the 32-bit slot, so stray upper bytes of a stored slot have no
  // part in the digest.
  void FlagSlot(bool& b, const char* pszWhat) { m_io.Flag(b, pszWhat); }
  void WideString(CMyWideString& str, const char* pszWhat) { m_io.WideString(str, pszWhat); }
  void ReservedText(const char*) {}
  void ReservedBytes(size_t, const char*) {}
  void IntList(CIntList& list, const char* pszWhat) { m_io.Record(list, pszWhat); }
  void DroppedIntList(const char*) {}
  template <class L>
  void LinkedList(L& list, bool bIdsOnly, const char* pszWhat) {
    m_io.Record(list, bIdsOnly, pszWhat);
  }

 private:
  CRecordDigest& m_io;
};

// The items of a record of version v in their stored order, with the slots older versions held.
template <class Io>
void TransferPersonRecord(CPerson& p, Io& io, int32_t v) {
// The member's name becomes the text that a failure message shows. PERSON_TEXT takes sizeof of the
// member, so it fits character arrays only; for a pointer it would give the size of the pointer.
#define PERSON_VALUE(m) io.Value(p.m, #m)
#define PERSON_BYTE(m) io.Byte(p.m, #m)
#define PERSON_TEXT(m) io.Text(p.m, sizeof p.m, #m)
  // The items carry no tags and are recognised by position alone. Moving, adding or removing a
  // line without a version condition makes every existing record unreadable from that point on.
  // The writer, reader and digest all instantiate this walk and follow a change together.
  PERSON_VALUE(m_nID);
  PERSON_VALUE(m_nNationID);
  PERSON_VALUE(m_nSpareValueD);
  PERSON_VALUE(m_nBirthCastleID);
  PERSON_VALUE(m_dwPersonality);
  PERSON_TEXT(m_szFamilyName);
  PERSON_TEXT(m_szPersonalName);
  PERSON_TEXT(m_szCommonName);
  PERSON_TEXT(m_szOtherName);
  PERSON_TEXT(m_szFullName);
  PERSON_TEXT(m_szSpareName3);
  PERSON_TEXT(m_szSpareName4);
  PERSON_TEXT(m_szSpareName5);
  io.ReservedText("reserved text 1");
  io.ReservedText("reserved text 2");
  // The slot holds a text in every version. Before the banner texture it had another use, so the
  // old text is read and dropped instead of landing in m_szBannerTexture.
  if (v >= PERSON_V58_BANNER_TEXTURE)
    PERSON_TEXT(m_szBannerTexture);
  else
    io.ReservedText("former banner text");
  io.ReservedText("reserved text 3");
  PERSON_VALUE(m_nCommandRating);
  PERSON_VALUE(m_dwJobFlag);
  PERSON_VALUE(m_nSpareRollE);
  PERSON_VALUE(m_nSurvivalRating);
  PERSON_VALUE(m_nTroopCount);
  PERSON_VALUE(m_nCavalryLimit);
  io.ReservedBytes(4, "reserved int");
  PERSON_VALUE(m_nTroopType);
  PERSON_BYTE(m_nLeadership);
  PERSON_VALUE(m_nBirthYear);
  PERSON_VALUE(m_bMale);
  PERSON_BYTE(m_bAlive);
  // Conditions with <= mark slots that later versions gave up, those with >= items that were
  // added. An old record still contains the former slot, and skipping it keeps the following items
  // aligned.
  if (v <= PERSON_V41_LAST_FORMER_BYTE) io.ReservedBytes(1, "former byte after m_bAlive");
  PERSON_VALUE(m_nSuperiorID);
  PERSON_VALUE(m_nFatherID);
  PERSON_VALUE(m_nMotherID);
  PERSON_VALUE(m_nSpareRollG);
  PERSON_VALUE(m_nSpareValueE);
  PERSON_VALUE(m_nSpareValueF);
  PERSON_VALUE(m_nSpareValueG);
  PERSON_VALUE(m_nMissionExperience);
  PERSON_VALUE(m_nSpareRollF);
  PERSON_VALUE(m_fBoldnessFactor);
  PERSON_VALUE(m_nSpareValueH);
  PERSON_VALUE(m_nSpareValueI);
  PERSON_VALUE(m_dwInitialPersonality);
  PERSON_VALUE(m_nDeathYear);
  if (v <= PERSON_V45_LAST_FORMER_LIST) io.DroppedIntList("former list after m_nDeathYear");
  io.IntList(p.m_listSpareIDs, "m_listSpareIDs");
  io.Record(p.m_tableRatings, "m_tableRatings");
  // Each of these flags takes four bytes in the record, while one stored through PERSON_BYTE takes
  // a single byte.
  for (bool& b : p.m_abSpareFlags) io.FlagSlot(b, "m_abSpareFlags");
  PERSON_BYTE(m_bSpareFlagC);
  io.Record(p.m_tableSkills, "m_tableSkills");
  io.Record(p.m_tableRatingsSaved, "m_tableRatingsSaved");
  io.Record(p.m_tableSkillsSaved, "m_tableSkillsSaved");
  io.Record(p.m_reward, "m_reward");
  // Leaves the person with version 0 after writing. When reading, the member keeps the version
  // just read, which Read still needs for its message.
  if constexpr (Io::kWriting) p.m_nRecordVersion = 0;
  PERSON_VALUE(m_nInitialIntegrity);
  PERSON_BYTE(m_bHistorical);
  PERSON_VALUE(m_nBaseCastleID);
  PERSON_VALUE(m_nCulture);
  PERSON_BYTE(m_bRareFlag);
  PERSON_TEXT(m_szPortrait);
  PERSON_VALUE(m_nSpouseID);
  PERSON_VALUE(m_nEntryYear);
  PERSON_VALUE(m_nEntryMark);
  PERSON_VALUE(m_nSpareRollD);
  PERSON_TEXT(m_szNotes);
  PERSON_VALUE(m_nArchetype);
  PERSON_VALUE(m_nAmbition);
  PERSON_VALUE(m_nBoldness);
  PERSON_VALUE(m_nCharisma);
  // m_nTraitA changed its place with version 50: from then on it stands before m_nIntegrity,
  // earlier after m_nIntelligence. The two conditions exclude each other, so it is transferred
  // exactly once.
  if (v >= PERSON_V50_BACKGROUND) PERSON_VALUE(m_nTraitA);
  PERSON_VALUE(m_nIntegrity);
  PERSON_VALUE(m_nIntelligence);
  if (v < PERSON_V50_BACKGROUND) PERSON_VALUE(m_nTraitA);
  PERSON_TEXT(m_szSpareTextA);
  PERSON_VALUE(m_nSpareRollA);
  PERSON_VALUE(m_nSpareRollB);
  PERSON_VALUE(m_nSpareRollC);
  PERSON_VALUE(m_nSatisfaction);
  PERSON_VALUE(m_nLoyalty);
  PERSON_VALUE(m_nSpareValueA);
  PERSON_VALUE(m_nPopularity);
  for (int32_t& n : p.m_anSpareValues) io.Value(n, "m_anSpareValues");
  PERSON_VALUE(m_nCombatSkill);
  PERSON_VALUE(m_nSkillA);
  PERSON_VALUE(m_nSkillB);
  PERSON_VALUE(m_nPoliticalSkill);
  PERSON_VALUE(m_nSkillC);
  PERSON_VALUE(m_nSpecialUnitSkill);
  PERSON_VALUE(m_nSkillD);
  PERSON_VALUE(m_dwSpecialSkills);
  if (v <= PERSON_V28_LAST_FORMER_SKILL_INT) io.ReservedBytes(4, "former int after m_dwSpecialSkills");
  PERSON_VALUE(m_dwTraits);
  PERSON_VALUE(m_nRegion);
  for (int32_t& n : p.m_anSpareIDs) io.Value(n, "m_anSpareIDs");
  if (v <= PERSON_V46_LAST_FORMER_ID_INT) io.ReservedBytes(4, "former int after m_anSpareIDs");
  PERSON_VALUE(m_nReligion);
  PERSON_VALUE(m_nReputation);
  // The unused value grew from 4 to 8 bytes with version 39; a wrong width here would shift
  // everything that follows.
  io.ReservedBytes(v >= PERSON_V39_WIDE_RESERVED_VALUE ? 8 : 4, "reserved value after m_nReputation");
  for (int32_t& n : p.m_anArchetypeCode) io.Value(n, "m_anArchetypeCode");
  PERSON_TEXT(m_szSpareTextB);
  io.String(p.m_strSpareB, "m_strSpareB");
  PERSON_VALUE(m_dwStatusFlags);
  PERSON_VALUE(m_dwTurnFlags);
  PERSON_VALUE(m_nNameList);
  if (v >= PERSON_V28_SHORT_NAME) io.String(p.m_strShortName, "m_strShortName");
  // Held by versions 30..34 only. A version 31 record thus has four unused bytes, the origin
  // castle and then the extra byte skipped below; version 35 has the castle alone.
  if (v >= PERSON_V30_ORIGIN_CASTLE && v <= PERSON_V34_LAST_FORMER_NAME_INT) io.ReservedBytes(4, "former int after m_strShortName");
  if (v >= PERSON_V30_ORIGIN_CASTLE) PERSON_VALUE(m_nOriginCastleID);
  if (v == PERSON_V31_ONLY_FORMER_CASTLE_BYTE) io.ReservedBytes(1, "former byte after m_nOriginCastleID");
  if (v >= PERSON_V32_BUSY_TURNS) PERSON_VALUE(m_nBusyTurns);
  if (v >= PERSON_V33_VALUE_O) PERSON_VALUE(m_nSpareValueO);
  // The true argument stores ids alone. m_listHeadsTaken further down passes false, as its entries
  // are held in full.
  if (v >= PERSON_V34_HISTORY) io.LinkedList(p.m_listHistoryIDs, true, "m_listHistoryIDs");
  if (v >= PERSON_V36_BONDED_PERSON) {
    PERSON_VALUE(m_nBondedPersonID);
    PERSON_VALUE(m_nSpareValueK);
  }
  if (v >= PERSON_V37_MEMORY) {
    io.Record(p.m_memory, "m_memory");
    PERSON_VALUE(m_nSpareValueL);
    PERSON_VALUE(m_nSpareValueM);
  }
  if (v >= PERSON_V38_DATE_JOINED) io.Record(p.m_dateJoined, "m_dateJoined");
  if (v >= PERSON_V40_DATE_MARRIED) io.Record(p.m_dateMarried, "m_dateMarried");
  if (v >= PERSON_V41_SPECIAL_ITEMS) io.IntList(p.m_listSpecialItems, "m_listSpecialItems");
  if (v >= PERSON_V43_DISPLAY_NAME) io.WideString(p.m_wstrDisplayName, "m_wstrDisplayName");
  if (v >= PERSON_V44_WORLD_ARMY) PERSON_VALUE(m_nWorldArmyID);
  if (v >= PERSON_V45_REMOVAL_CAUSE) PERSON_VALUE(m_nRemovalCause);
  if (v >= PERSON_V48_SPARE_A) io.String(p.m_strSpareA, "m_strSpareA");
  if (v >= PERSON_V49_FLAG_B) PERSON_BYTE(m_bSpareFlagB);
  if (v >= PERSON_V50_BACKGROUND) {
    PERSON_VALUE(m_nBackground);
    PERSON_VALUE(m_nSpareValueJ);
    PERSON_VALUE(m_nVirtue);
    PERSON_VALUE(m_nTraitB);
    PERSON_TEXT(m_szSpareNotes);
  }
  if (v >= PERSON_V51_MISSIONS) io.LinkedList(p.m_listMissions, true, "m_listMissions");
  if (v >= PERSON_V52_COUNTER) PERSON_VALUE(m_nSpareCounter);
  if (v >= PERSON_V53_FLAG_A) PERSON_BYTE(m_bSpareFlagA);
  if (v >= PERSON_V54_TITLE) PERSON_VALUE(m_nTitle);
  if (v >= PERSON_V55_ALT_NAMES) {
    PERSON_TEXT(m_szAltFamilyName);
    PERSON_TEXT(m_szAltPersonalName);
  }
  if (v >= PERSON_V56_ALT_SHORT_NAME) io.String(p.m_strAltShortName, "m_strAltShortName");
  // The correction below needs m_nInitialIntegrity and m_nIntegrity, which are both read far
  // above, so it cannot stand next to the first of them. It applies to records from version 57 on;
  // older ones keep the stored number.
  if (v >= PERSON_V57_HEADS_TAKEN) {
    io.LinkedList(p.m_listHeadsTaken, false, "m_listHeadsTaken");
    // A stored starting integrity outside 0..100 is the current one.
    if (!Io::kWriting && (p.m_nInitialIntegrity < 0 || p.m_nInitialIntegrity > 100))
      p.m_nInitialIntegrity = p.m_nIntegrity;
  }
  if (v >= PERSON_V59_TEXT_ID) {
    PERSON_VALUE(m_nTextID);
    PERSON_VALUE(m_nGeneralValue);
  }
  if (v >= PERSON_V60_SPECIAL_ABILITIES) PERSON_VALUE(m_dwSpecialAbilities);
  if (v >= PERSON_V61_LEVEL_POINTS) PERSON_VALUE(m_nLevelPoints);
  if (v >= PERSON_V62_LEVEL) PERSON_VALUE(m_nLevel);
  if (v >= PERSON_V63_LEVEL_UP) PERSON_BYTE(m_bLevelUpPending);
  if (v >= PERSON_V64_VALUE_B) PERSON_VALUE(m_nSpareValueB);
  if (v >= PERSON_V65_VALUE_C) PERSON_VALUE(m_nSpareValueC);
  if (v >= PERSON_V66_RIFLEMAN_LIMIT) {
    PERSON_VALUE(m_nRiflemanLimit);
    PERSON_VALUE(m_nSpareTroopCounter);
    if constexpr (!Io::kWriting) {
      // Negative limits and counters become 0 before FindValueOutOfRange sees them. A stored -5 is
      // therefore read as 0, and even a negative number beyond the bound does not cause the record
      // to be refused.
      if (p.m_nRiflemanLimit < 0) p.m_nRiflemanLimit = 0;
      if (p.m_nSpareTroopCounter < 0) p.m_nSpareTroopCounter = 0;
    }
  }
  if (v >= PERSON_V67_LINKED_PERSON) PERSON_VALUE(m_nLinkedPersonID);
  // Reached only when reading a version 68 record, since writer and digest walk the lower current
  // version. Skipping the four bytes leaves the stream at the start of whatever follows the
  // record.
  if (v >= PERSON_EARLIER_BUILD_RECORD_VERSION) io.ReservedBytes(4, "earlier builds' report word");
#undef PERSON_VALUE
#undef PERSON_BYTE
#undef PERSON_TEXT
}
}  // namespace

// The version goes out ahead of the walk because a reader must know it before it can choose the
// items. Once the walk is done m_nRecordVersion is 0, so the person differs from before the call
// in that field.
bool CPerson::Write(CFileStream& fs) {
  m_nRecordVersion = PERSON_RECORD_VERSION;
  fs.WriteInt(m_nRecordVersion);
  CPersonWriter writer(fs);
  TransferPersonRecord(*this, writer, PERSON_RECORD_VERSION);
  return true;
}

void CPerson::Describe(CRecordDigest& io) {
  // The writing walk marks the version word; a digest leaves the person as it was.
  const int32_t nRecordVersion = m_nRecordVersion;
  CPersonDigest digest(io);
  // Walks the items of the current version, so a person read from an old record is described in
  // the same layout as a new one. The version word is not part of the walk and gives no line.
  TransferPersonRecord(*this, digest, PERSON_RECORD_VERSION);
  m_nRecordVersion = nRecordVersion;
}

// On false the person may be partly filled and should not be used. Items that an old version lacks
// are not touched by the walk, so they keep what the object held before; the two short names are
// the exception and are emptied first.
bool CPerson::Read(CFileStream& fs) {
  m_strShortName.AssignText("");
  m_strAltShortName.AssignText("");
  if (!fs.ReadInt(m_nRecordVersion)) {
    LogMessage(LOG_ERROR, "CPerson::Read - the record ends before its version\n");
    return false;
  }
  // A version outside the supported range is refused without a message, and nothing after the
  // version word has been read.
  if (m_nRecordVersion < PERSON_OLDEST_RECORD_VERSION ||
      m_nRecordVersion > PERSON_EARLIER_BUILD_RECORD_VERSION)
    return false;
  CPersonReader reader(fs);
  TransferPersonRecord(*this, reader, m_nRecordVersion);
  // Tested once after the whole walk. The message names the field where reading failed, and m_nID
  // in it is the stored id only if the record reached that far.
  if (!reader.Ok()) {
    LogMessage(LOG_ERROR,
               "CPerson::Read - the record of person %d (version %d) is cut short or damaged at "
               "%s\n",
               m_nID, m_nRecordVersion, reader.Failed());
    return false;
  }
  // A record of the right length can still hold nonsense, so the values are tested after the walk,
  // when its corrections have been made.
  if (const char* pszField = FindValueOutOfRange()) {
    LogMessage(LOG_ERROR, "CPerson::Read - the record of person %d holds an impossible %s\n", m_nID,
               pszField);
    return false;
  }
  return true;
}

namespace {
// Builds one row from a member: the pointer to it, its name for the message and its bound, so the
// name cannot drift from the field.
#define PERSON_RANGE(m, bound) \
  { &CPerson::m, #m, bound }
// A row sets a limit on both sides, from minus the bound up to the bound. A new int32 rating or
// count needs a row here to be tested on reading; a field without one is accepted with any value.
constexpr SPersonValueRange kPersonValueRanges[] = {
    PERSON_RANGE(m_nAmbition, PERSON_MAX_RATING),
    PERSON_RANGE(m_nBoldness, PERSON_MAX_RATING),
    PERSON_RANGE(m_nCharisma, PERSON_MAX_RATING),
    PERSON_RANGE(m_nIntegrity, PERSON_MAX_RATING),
    PERSON_RANGE(m_nIntelligence, PERSON_MAX_RATING),
    PERSON_RANGE(m_nTraitA, PERSON_MAX_RATING),
    PERSON_RANGE(m_nTraitB, PERSON_MAX_RATING),
    PERSON_RANGE(m_nVirtue, PERSON_MAX_RATING),
    PERSON_RANGE(m_nSatisfaction, PERSON_MAX_RATING),
    PERSON_RANGE(m_nLoyalty, PERSON_MAX_RATING),
    PERSON_RANGE(m_nSurvivalRating, PERSON_MAX_RATING),
    PERSON_RANGE(m_nCombatSkill, PERSON_MAX_RATING),
    PERSON_RANGE(m_nPoliticalSkill, PERSON_MAX_RATING),
    PERSON_RANGE(m_nSpecialUnitSkill, PERSON_MAX_RATING),
    PERSON_RANGE(m_nSkillA, PERSON_MAX_RATING),
    PERSON_RANGE(m_nSkillB, PERSON_MAX_RATING),
    PERSON_RANGE(m_nSkillC, PERSON_MAX_RATING),
    PERSON_RANGE(m_nSkillD, PERSON_MAX_RATING),
    PERSON_RANGE(m_nLevel, PERSON_MAX_RATING),
    // The life expectancy: drawn 50..70, or an age where a rule sets it.
    PERSON_RANGE(m_nSpareRollF, PERSON_MAX_RATING),
    PERSON_RANGE(m_nPopularity, PERSON_MAX_STANDING),
    PERSON_RANGE(m_nReputation, PERSON_MAX_STANDING),
    PERSON_RANGE(m_nCommandRating, PERSON_MAX_STANDING),
    PERSON_RANGE(m_nMissionExperience, PERSON_MAX_STANDING),
    PERSON_RANGE(m_nLevelPoints, PERSON_MAX_STANDING),
    PERSON_RANGE(m_nGeneralValue, PERSON_MAX_STANDING),
    PERSON_RANGE(m_nBusyTurns, PERSON_MAX_STANDING),
    PERSON_RANGE(m_nTroopCount, PERSON_MAX_TROOPS),
    PERSON_RANGE(m_nCavalryLimit, PERSON_MAX_TROOPS),
    PERSON_RANGE(m_nRiflemanLimit, PERSON_MAX_TROOPS),
    PERSON_RANGE(m_nSpareTroopCounter, PERSON_MAX_TROOPS),
    PERSON_RANGE(m_nBirthYear, PERSON_MAX_YEAR),
    PERSON_RANGE(m_nDeathYear, PERSON_MAX_YEAR),
    PERSON_RANGE(m_nEntryYear, PERSON_MAX_YEAR),
};
#undef PERSON_RANGE
}  // namespace

// The span refers to a constant table that lives as long as the program, so callers may keep it.
// It is the same table that FindValueOutOfRange uses.
std::span<const SPersonValueRange> CPerson::GetValueRanges() { return kPersonValueRanges; }

const char* CPerson::FindValueOutOfRange() const {
  // Returns the name of the first offending field in table order, or null if all pass. The limits
  // themselves are allowed: with a bound of 100, both -100 and 100 pass and 101 does not.
  for (const SPersonValueRange& r : kPersonValueRanges) {
    const int32_t v = this->*r.pMember;
    if (v < -r.nBound || v > r.nBound) return r.pszName;
  }
  // The finite test is needed for NaN, which compares false with everything and would slip through
  // the bound alone. The factor is tested apart from the table because the table holds pointers to
  // int32 members.
  if (!std::isfinite(m_fBoldnessFactor) || std::fabs(m_fBoldnessFactor) > PERSON_MAX_BOLDNESS_FACTOR)
    return "m_fBoldnessFactor";
  return nullptr;
}
