/*
 * Keeps, copies and stores the hand-over record of a battle. A single template, Transfer, fixes
 * the order of the fields for both directions: Write runs it with a CRecordWriter, Read with a
 * CRecordReader. The version word stands outside it, because it decides which fields Transfer goes
 * through. Read fills a scratch record, then tests the reader's state and the value ranges, and
 * merges the result into the object only when both pass.
 */
#include "battlefield/TctcInfo.h"

#include <cstring>
#include <memory>

#include "battlefield/RecordReading.h"
#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
// The versions of the hand-over record: what each one added, and the oldest one read.
constexpr int32_t TCTC_OLDEST_VERSION = 1;
// Transfer tests these with >=, so each version keeps the trailing fields of those before it: a
// version 3 record has three trailing ids but no battle flags.
constexpr int32_t TCTC_V2_FIRST_TRAILING_IDS = 2;
constexpr int32_t TCTC_V3_THIRD_TRAILING_ID = 3;
constexpr int32_t TCTC_V4_BATTLE_FLAGS = 4;
// Version 5 says whether a campaign follows; in the older ones one always does.
constexpr int32_t TCTC_V5_CAMPAIGN_MARK = 5;
constexpr int32_t TCTC_VERSION = TCTC_V5_CAMPAIGN_MARK;
// A record that refers to a campaign is written in the newest version that needs no mark.
constexpr int32_t TCTC_VERSION_WITH_CAMPAIGN = TCTC_V4_BATTLE_FLAGS;
static_assert(TCTC_OLDEST_VERSION < TCTC_V2_FIRST_TRAILING_IDS &&
              TCTC_OLDEST_VERSION < TCTC_V3_THIRD_TRAILING_ID &&
              TCTC_OLDEST_VERSION < TCTC_V4_BATTLE_FLAGS &&
              TCTC_OLDEST_VERSION < TCTC_V5_CAMPAIGN_MARK);
// Bytes 0 to 3 stay zero, the three ids fill 4 to 15, the relations start at 16 and the name at
// 32. That leaves 28 bytes for the name, or 14 two-byte units.
constexpr int kTctcPlayerImageBytes = 60;

// One player as a fixed 60-byte image; the bytes without meaning are zero, and so are the name
// units after its terminator, so that a record always gives the same bytes.
void EncodePlayerImage(const CPlayer& p, uint8_t (&image)[kTctcPlayerImageBytes]) {
  std::memset(image, 0, sizeof image);
  const int32_t ids[3] = {p.m_nSlot, p.m_nControlType, p.m_nPlayerID};
  std::memcpy(image + 4, ids, sizeof ids);
  std::memcpy(image + 16, p.m_nRelations, sizeof p.m_nRelations);
  // The last unit is never copied, so the zeroed image supplies the terminator even when the name
  // fills its array.
  for (int i = 0; i < PLAYER_NAME_LENGTH - 1 && p.m_szName[i]; ++i)
    std::memcpy(image + 32 + 2 * i, &p.m_szName[i], 2);
}

void DecodePlayerImage(const uint8_t (&image)[kTctcPlayerImageBytes], CPlayer& p) {
  int32_t ids[3];
  std::memcpy(ids, image + 4, sizeof ids);
  p.m_nSlot = ids[0];
  p.m_nControlType = ids[1];
  p.m_nPlayerID = ids[2];
  std::memcpy(p.m_nRelations, image + 16, sizeof p.m_nRelations);
  char16_t name[PLAYER_NAME_LENGTH];
  std::memcpy(name, image + 32, sizeof name);
  int n = 0;
  while (n < PLAYER_NAME_LENGTH && name[n]) ++n;
  // No zero was found in the whole array. The last unit is given up to make room for a terminator,
  // and the record is still accepted.
  if (n == PLAYER_NAME_LENGTH) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - a player name without terminator is cut to %d\n",
               PLAYER_NAME_LENGTH - 1);
    n = PLAYER_NAME_LENGTH - 1;
  }
  // Clearing the whole name first both terminates it and removes what a longer earlier name would
  // leave behind.
  std::memset(p.m_szName, 0, sizeof p.m_szName);
  std::memcpy(p.m_szName, name, static_cast<size_t>(n) * sizeof(char16_t));
}

// The player's image in either direction.
template <class Io>
void TransferPlayerImage(Io& io, CPlayer& p) {
  uint8_t image[kTctcPlayerImageBytes] = {};
  if constexpr (Io::kWriting) EncodePlayerImage(p, image);
  io.Bytes(image, sizeof image, "player");
  // After a failed read the image may not hold a whole player, so p keeps its values.
  if constexpr (!Io::kWriting)
    if (io.Ok()) DecodePlayerImage(image, p);
}

// What a field of a read record holds that no record can, or null when every field is in range:
// the counts, kinds, directions, morales and colours the battle's set-up takes, the players'
// slots, control types and relations, and the two flags that are only ever 0 or 1.
const char* TctcValueOutOfRange(const CTctcInfo& s) {
  if (s.m_nNumArmies < 0 || s.m_nNumArmies > 4) return "number of armies";
  if (s.m_nBattleKind < TCTC_KIND_QUICK || s.m_nBattleKind > TCTC_KIND_TOURNAMENT)
    return "battle kind";
  // All four places are checked whatever the number of armies, so unused ones must be in range
  // too. The values Reset gives them (direction -1, morale 50, colour 0) pass.
  for (int i = 0; i < 4; ++i) {
    if (s.m_nStartDirections[i] < -1 || s.m_nStartDirections[i] > 7) return "start direction";
    if (s.m_nMorales[i] < 0 || s.m_nMorales[i] > 100) return "morale";
    if (s.m_nNationColors[i] < -1 || s.m_nNationColors[i] > 17) return "nation colour";
    const CPlayer& p = s.m_PlayerSet.m_aPlayers[i];
    if (p.m_nSlot < -1 || p.m_nSlot > 3) return "player slot";
    if (p.m_nControlType < -1 || p.m_nControlType > 1) return "control type";
    for (int32_t r : p.m_nRelations)
      if (r != 0 && r != 1 && r != 3) return "relation";
  }
  if (s.m_bCastleBattle != 0 && s.m_bCastleBattle != 1) return "castle flag";
  if (s.m_bBattleSwitch > 1) return "battle switch";
  return nullptr;
}

// The label as a terminated text, the bytes after it zero.
void CopyLabel(char (&to)[260], const char (&from)[260]) {
  // The search stops at 259 characters, so a label without a terminator is cut and its last byte
  // stays 0. The two arrays must differ, since clearing the target would otherwise wipe the text
  // before it is copied.
  const size_t n = strnlen(from, sizeof from - 1);
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from, n);
}
}  // namespace

CTctcInfo::CTctcInfo() { Reset(); }

// The constructor relies on this for its starting values, and so does Read: fields that an older
// record lacks keep these values in the scratch record.
void CTctcInfo::Reset() {
  m_nNumArmies = 0;
  m_nBattleKind = TCTC_KIND_QUICK;
  m_nPersonsFileID = -1;
  m_nBattlefieldType = -1;
  m_nBattlefieldParam = -1;
  for (int i = 0; i < 4; ++i) {
    m_nLordIDs[i] = -1;
    m_nStartDirections[i] = -1;
    m_Facings[i].SetHeading(0.0f);
    m_nNationIDs[i] = -1;
    m_eCivilizations[i] = -1;
    m_nMorales[i] = 50;
    m_nNationColors[i] = 0;
    m_nNationFlagIDs[i] = 0;
  }
  m_PlayerSet.Reset();
  m_strTerrainDataName.AssignText("");
  m_bCastleBattle = 0;
  m_nEngagementValue = -1;
  m_nCastleID = -1;
  m_nEngagementExtra = 0;
  m_mapArmyStrength.RemoveAll();
  m_mapArmyTroops.RemoveAll();
  {
    plat::Lock lock(m_MultiSetupInfo.m_Lock);
    m_MultiSetupInfo.Reset();
  }
  m_pCampaignData = nullptr;
  m_pBattlefield = nullptr;
  m_listSpecialItemIDs.RemoveAll();
  std::memset(m_szSpecialItemLabel, 0, sizeof m_szSpecialItemLabel);
  m_listRecruitIDs.RemoveAll();
  m_listOutcomeIDs.RemoveAll();
  for (int32_t& id : m_nTrailingIDs) id = -1;
  m_dwBattleFlags = 0;
  m_nBattleFlagValue = -1;
  m_bBattleSwitch = 0;
}

void CTctcInfo::CopyFrom(const CTctcInfo& o) {
  // Copying a record onto itself has to stop here, because CopyLabel clears its target before it
  // copies.
  if (&o == this) return;
  CopyArmies(o);
  m_mapArmyStrength = o.m_mapArmyStrength;
  m_mapArmyTroops = o.m_mapArmyTroops;
  {
    plat::Lock lock(m_MultiSetupInfo.m_Lock);
    m_MultiSetupInfo.CopyFrom(o.m_MultiSetupInfo);
  }
  // Only the pointers are copied, so both records then refer to the same campaign and battlefield.
  m_pCampaignData = o.m_pCampaignData;
  m_pBattlefield = o.m_pBattlefield;
  m_listSpecialItemIDs = o.m_listSpecialItemIDs;
  CopyLabel(m_szSpecialItemLabel, o.m_szSpecialItemLabel);
  m_listRecruitIDs = o.m_listRecruitIDs;
  m_listOutcomeIDs = o.m_listOutcomeIDs;
  std::memcpy(m_nTrailingIDs, o.m_nTrailingIDs, sizeof m_nTrailingIDs);
  m_dwBattleFlags = o.m_dwBattleFlags;
  m_nBattleFlagValue = o.m_nBattleFlagValue;
  m_bBattleSwitch = o.m_bBattleSwitch;
}

// Holds the fields that CopyFrom and Read both simply overwrite. The maps, lists, campaign, label
// and trailing fields stay out, because Read merges some of them and takes others only from
// certain versions. A field added here also needs its place in Reset, and in Transfer if it is to
// be stored.
void CTctcInfo::CopyArmies(const CTctcInfo& o) {
  m_nNumArmies = o.m_nNumArmies;
  m_nBattleKind = o.m_nBattleKind;
  m_nPersonsFileID = o.m_nPersonsFileID;
  m_nBattlefieldType = o.m_nBattlefieldType;
  m_nBattlefieldParam = o.m_nBattlefieldParam;
  for (int i = 0; i < 4; ++i) {
    m_nLordIDs[i] = o.m_nLordIDs[i];
    m_nStartDirections[i] = o.m_nStartDirections[i];
    m_Facings[i] = o.m_Facings[i];
    m_nNationIDs[i] = o.m_nNationIDs[i];
    m_eCivilizations[i] = o.m_eCivilizations[i];
    m_nMorales[i] = o.m_nMorales[i];
    m_nNationColors[i] = o.m_nNationColors[i];
    m_nNationFlagIDs[i] = o.m_nNationFlagIDs[i];
  }
  m_PlayerSet.CopyFrom(o.m_PlayerSet);
  m_strTerrainDataName = o.m_strTerrainDataName;
  m_bCastleBattle = o.m_bCastleBattle;
  m_nEngagementValue = o.m_nEngagementValue;
  m_nCastleID = o.m_nCastleID;
  m_nEngagementExtra = o.m_nEngagementExtra;
}

// The order of the calls is the file's layout, so moving one makes existing records unreadable. A
// new field needs a new version and a test for it, as at the end of the function. pReadCampaign is
// filled only when reading.
template <class Io>
void CTctcInfo::Transfer(Io& io, int32_t nVersion, std::unique_ptr<CCampaignData>& pReadCampaign) {
  io.Value(m_nNumArmies, "number of armies");
  io.Value(m_nBattlefieldType, "battlefield type");
  io.Value(m_nPersonsFileID, "persons file id");
  int32_t nSpare = 0;  // written as 0, never read back
  io.Value(nSpare, "spare word");
  for (CPlayer& p : m_PlayerSet.m_aPlayers) TransferPlayerImage(io, p);
  io.Value(m_nBattlefieldParam, "battlefield parameter");
  io.Value(m_nBattleKind, "battle kind");
  for (int i = 0; i < 4; ++i) {
    io.RecordReadBy(m_Facings[i], ReadOrientationRecord, "facing");
    io.Value(m_nStartDirections[i], "start direction");
    io.Value(m_nMorales[i], "morale");
    io.Value(m_nNationIDs[i], "nation id");
    io.Value(m_eCivilizations[i], "civilization");
    io.Value(m_nLordIDs[i], "lord id");
    io.Value(m_nNationColors[i], "nation colour");
    io.Value(m_nNationFlagIDs[i], "nation flag id");
  }
  io.String(m_strTerrainDataName, "terrain name");
  io.Value(m_bCastleBattle, "castle flag");
  io.Value(m_nCastleID, "castle id");
  io.Value(m_nEngagementValue, "engagement value");
  io.Value(m_nEngagementExtra, "engagement extra");
  io.Record(m_mapArmyStrength, "army strengths");
  io.Record(m_mapArmyTroops, "army troops");
  // A record without the mark always holds a campaign.
  int32_t nCampaignFollows = 1;
  // Write picks version 4 when there is a campaign and 5 when there is none. A campaign is
  // therefore written without a mark, and a mark that is written is 0.
  if constexpr (Io::kWriting) nCampaignFollows = m_pCampaignData != nullptr ? 1 : 0;
  if (nVersion >= TCTC_V5_CAMPAIGN_MARK) {
    io.Value(nCampaignFollows, "campaign mark");
    // A mark such as 2 is refused instead of being taken for a yes.
    if (nCampaignFollows != 0 && nCampaignFollows != 1) io.Fail("campaign mark");
  }
  // Once the reader has failed, no campaign is built from what is left.
  if (nCampaignFollows && io.Ok()) {
    if constexpr (Io::kWriting) {
      io.Record(*m_pCampaignData, "campaign");
    } else {
      // The campaign is read into an object of its own that the caller's pointer owns, so it is
      // freed if the record is refused later on.
      pReadCampaign = std::make_unique<CCampaignData>(-1);
      io.Record(*pReadCampaign, "campaign");
    }
  }
  io.Record(m_listSpecialItemIDs, "special item ids");
  if constexpr (Io::kWriting) {
    // Only the label's text reaches the file: the bytes after its terminator are written as 0.
    char label[sizeof m_szSpecialItemLabel];
    CopyLabel(label, m_szSpecialItemLabel);
    io.Bytes(label, sizeof label, "special item label");
  } else {
    // These bytes are taken as they come and may lack a terminator; Read passes them through
    // CopyLabel before it keeps them.
    io.Bytes(m_szSpecialItemLabel, sizeof m_szSpecialItemLabel, "special item label");
  }
  // A version 1 record ends with the label, so none of the fields below are looked for in it.
  if (nVersion >= TCTC_V2_FIRST_TRAILING_IDS) io.Values(m_nTrailingIDs, 2, "trailing ids");
  if (nVersion >= TCTC_V3_THIRD_TRAILING_ID) io.Value(m_nTrailingIDs[2], "third trailing id");
  if (nVersion >= TCTC_V4_BATTLE_FLAGS) {
    io.Value(m_dwBattleFlags, "battle flags");
    io.Value(m_nBattleFlagValue, "battle flag value");
    io.Value(m_bBattleSwitch, "battle switch");
  }
}

void CTctcInfo::Write(CFileStream& fs) {
  const int32_t nVersion = m_pCampaignData ? TCTC_VERSION_WITH_CAMPAIGN : TCTC_VERSION;
  fs.WriteInt(nVersion);
  std::unique_ptr<CCampaignData> pUnused;
  CRecordWriter io(fs);
  Transfer(io, nVersion, pUnused);
}

bool CTctcInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - the record holds no version\n");
    return false;
  }
  // Versions 1 to 5 pass. A newer one is refused because its layout is unknown here.
  if (version < TCTC_OLDEST_VERSION || version > TCTC_VERSION) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - unknown version %d\n", version);
    return false;
  }
  // Read into a scratch record, so that a damaged file changes nothing.
  auto scratch = std::make_unique<CTctcInfo>();
  CTctcInfo& s = *scratch;
  std::unique_ptr<CCampaignData> campaign;
  CRecordReader io(fs);
  s.Transfer(io, version, campaign);
  // This test comes before the one for ranges: after a failed read, some fields still hold their
  // starting values and would say nothing about the file.
  if (!io.Ok()) {
    LogMessage(LOG_WARNING,
               "CTctcInfo::Read - the record of version %d is cut short or damaged at its %s\n",
               version, io.Failed());
    return false;
  }
  if (const char* pszField = TctcValueOutOfRange(s)) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - the record of version %d holds a %s out of range\n",
               version, pszField);
    return false;
  }

  // From here on the object itself changes, and nothing below can refuse the record any more. The
  // set-up info, the battlefield pointer and the recruit and outcome lists are not part of the
  // file and stay as they are.
  CopyArmies(s);
  // The maps are not emptied first, so entries under keys that the file does not name remain.
  for (const auto& [key, value] : s.m_mapArmyStrength.m_mapValues)
    m_mapArmyStrength.SetAt(key, value);
  for (const auto& [key, value] : s.m_mapArmyTroops.m_mapValues) m_mapArmyTroops.SetAt(key, value);
  // A record without a campaign leaves the present one in place. Otherwise the old one is deleted
  // and the new one released from its unique_ptr, which would free it on return.
  if (campaign) {
    if (m_pCampaignData != campaign.get()) delete m_pCampaignData;
    m_pCampaignData = campaign.release();
  }
  // The ids are added behind those already held, so reading the same record twice lists them
  // twice.
  m_listSpecialItemIDs.Append(s.m_listSpecialItemIDs);
  CopyLabel(m_szSpecialItemLabel, s.m_szSpecialItemLabel);
  // The versions are tested again so that an older record keeps this object's values: after
  // version 1 the trailing ids stay as they were and are not set to the scratch record's -1.
  if (version >= TCTC_V2_FIRST_TRAILING_IDS) {
    m_nTrailingIDs[0] = s.m_nTrailingIDs[0];
    m_nTrailingIDs[1] = s.m_nTrailingIDs[1];
  }
  if (version >= TCTC_V3_THIRD_TRAILING_ID) m_nTrailingIDs[2] = s.m_nTrailingIDs[2];
  if (version >= TCTC_V4_BATTLE_FLAGS) {
    m_dwBattleFlags = s.m_dwBattleFlags;
    m_nBattleFlagValue = s.m_nBattleFlagValue;
    m_bBattleSwitch = s.m_bBattleSwitch;
  }
  return true;
}
