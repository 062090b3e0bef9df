/*
 * Reads a party record past in a campaign stream and keeps its items in the object. Read resets
 * the fields, checks the version word and hands the rest to Transfer, which takes as many items as
 * that version stores.
 */
#include "persons/PoliticalParty.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"

CPoliticalParty::CPoliticalParty(int32_t nPartyID) {
  Reset();
  m_nPartyID = nPartyID;
}

void CPoliticalParty::Reset() {
  m_nPartyValueA = 1;
  m_dPartyValue = 0.01;
  m_platform = CPoliticalPlatform();
  m_listMemberIDs.RemoveAll();
  m_nPartyValueB = -1;
  m_nPartyID = -1;
  m_nSecondID = -1;
  m_nPartyValueC = -1;
}

// The gates add up: version 1 ends after the platform, version 2 adds values B, C and the member
// ids. Items behind a gate keep what Reset gave them, so Reset must run first.
template <class Io>
void CPoliticalParty::Transfer(Io& io, int32_t v) {
  static_assert(!Io::kWriting, "parties are only read");
  io.Value(m_nPartyID, "party id");
  io.Value(m_nSecondID, "second id");
  io.Record(m_platform, "platform");
  if (v < PARTY_V2_MEMBERS) return;
  io.Value(m_nPartyValueB, "party value B");
  io.Value(m_nPartyValueC, "party value C");
  io.Record(m_listMemberIDs, "member ids");
  if (v < PARTY_V3_PARTY_VALUES) return;
  io.Value(m_nPartyValueA, "party value A");
  io.Value(m_dPartyValue, "party value");
}

bool CPoliticalParty::Read(CFileStream& fs) {
  Reset();
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion < PARTY_OLDEST_RECORD_VERSION ||
      nVersion > PARTY_RECORD_VERSION)
    return false;
  CRecordReader io(fs);
  Transfer(io, nVersion);
  if (!io.Ok())
    LogMessage(LOG_ERROR, "CPoliticalParty::Read - the party (version %d) ends in its %s\n",
               nVersion, io.Failed());
  return io.Ok();
}
