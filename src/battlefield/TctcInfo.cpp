/*
 * Keeps, copies and serialises the record that describes one battle. Write and Read follow the
 * same field order, so a change to one needs the same change in the other and, for a new field, a
 * new version. Read fills a scratch record, checks its ranges and only then moves the values into
 * this one, while CopyArmies serves both that step and the full copy. Reset gives the defaults
 * that also stand in for fields an older version lacks.
 */
#include "battlefield/TctcInfo.h"

#include <cstring>
#include <memory>
#include <string>

#include "battlefield/RecordReading.h"
#include "campaign/CampaignData.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {
constexpr int32_t kTctcVersionWithCampaign = 4;
constexpr int32_t kTctcVersionCampaignMarked = 5;
constexpr int kTctcPlayerImageBytes = 60;

// One player as a fixed 60-byte image; the bytes without meaning are zero, and so are the name
// units after its terminator, so that a record always gives the same bytes.
void WritePlayerImage(CFileStream& fs, const CPlayer& p) {
  // Bytes 0 to 3 stay zero, the three ids fill 4 to 15, the relations start at 16 and the name at
  // 32, which leaves 28 bytes, or 14 two-byte units, for it.
  uint8_t image[kTctcPlayerImageBytes] = {};
  const int32_t ids[3] = {p.m_nSlot, p.m_nControlType, p.m_nPlayerID};
  std::memcpy(image + 4, ids, sizeof ids);
  std::memcpy(image + 16, p.m_nRelations, sizeof p.m_nRelations);
  // Stopping one unit before the array's end keeps a zero terminator in the image even when the
  // name fills its array.
  for (int i = 0; i < PLAYER_NAME_LENGTH - 1 && p.m_szName[i]; ++i)
    std::memcpy(image + 32 + 2 * i, &p.m_szName[i], 2);
  fs.Write(image, sizeof image);
}

bool ReadPlayerImage(CFileStream& fs, CPlayer& p) {
  uint8_t image[kTctcPlayerImageBytes];
  // The whole image is read before any field is set, so a short read leaves the player as it was.
  if (!fs.Read(image, sizeof image)) return false;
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
  // The scan stops at the array's length, so reaching it means no terminator was found; the last
  // unit is given up to make room for one.
  if (n == PLAYER_NAME_LENGTH) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - a player name without terminator is cut to %d\n",
               PLAYER_NAME_LENGTH - 1);
    n = PLAYER_NAME_LENGTH - 1;
  }
  std::memset(p.m_szName, 0, sizeof p.m_szName);
  std::memcpy(p.m_szName, name, static_cast<size_t>(n) * sizeof(char16_t));
  return true;
}
// What a field of a read record holds that no record can, or null when every field is in range:
// the counts, kinds, directions, morales and colours the battle's set-up takes, the players'
// slots, control types and relations, and the two flags that are only ever 0 or 1.
const char* TctcValueOutOfRange(const CTctcInfo& s) {
  // The per-army arrays have four slots, so a larger count would index past them.
  if (s.m_nNumArmies < 0 || s.m_nNumArmies > 4) return "number of armies";
  if (s.m_nBattleKind < TCTC_KIND_QUICK || s.m_nBattleKind > TCTC_KIND_TOURNAMENT)
    return "battle kind";
  for (int i = 0; i < 4; ++i) {
    // Here -1 is the unset value that Reset stores, so it has to pass.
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
  // The field is an unsigned byte and cannot be negative, so the upper bound is enough.
  if (s.m_bBattleSwitch > 1) return "battle switch";
  return nullptr;
}

// The label as a terminated text, the bytes after it zero.
void CopyLabel(char (&to)[260], const char (&from)[260]) {
  // At most 259 characters are taken, so the last byte stays zero: a source of 260 characters
  // without a terminator loses its final one.
  const size_t n = strnlen(from, sizeof from - 1);
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from, n);
}
}  // namespace

// The plain members have no initialisers of their own; until Reset has run their values are
// indeterminate.
CTctcInfo::CTctcInfo() { Reset(); }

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
  // The pointers are only let go, not deleted. The constructor comes through here too, when they
  // do not yet hold a valid value.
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
  // Copying onto itself would wipe the label, since CopyLabel clears its target before it copies
  // from the source.
  if (&o == this) return;
  CopyArmies(o);
  m_mapArmyStrength = o.m_mapArmyStrength;
  m_mapArmyTroops = o.m_mapArmyTroops;
  {
    plat::Lock lock(m_MultiSetupInfo.m_Lock);
    m_MultiSetupInfo.CopyFrom(o.m_MultiSetupInfo);
  }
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

// The maps, the lists and the campaign are left out because Read merges or replaces them by rules
// of its own.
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

// The multiplayer set-up, the recruit list and the battlefield pointer are not written, and Read
// leaves them as they are.
void CTctcInfo::Write(CFileStream& fs) {
  const bool bCampaign = m_pCampaignData != nullptr;
  fs.WriteInt(bCampaign ? kTctcVersionWithCampaign : kTctcVersionCampaignMarked);
  for (int32_t v : {m_nNumArmies, m_nBattlefieldType, m_nPersonsFileID}) fs.WriteInt(v);
  // Read takes this word into a spare variable and drops it; it must stay to keep the later fields
  // in place.
  fs.WriteInt(0);
  for (const CPlayer& p : m_PlayerSet.m_aPlayers) WritePlayerImage(fs, p);
  fs.WriteInt(m_nBattlefieldParam);
  fs.WriteInt(m_nBattleKind);
  for (int i = 0; i < 4; ++i) {
    m_Facings[i].Write(fs);
    for (int32_t v : {m_nStartDirections[i], m_nMorales[i], m_nNationIDs[i], m_eCivilizations[i],
                      m_nLordIDs[i], m_nNationColors[i], m_nNationFlagIDs[i]})
      fs.WriteInt(v);
  }
  m_strTerrainDataName.Write(fs);
  for (int32_t v : {m_bCastleBattle, m_nCastleID, m_nEngagementValue, m_nEngagementExtra})
    fs.WriteInt(v);
  m_mapArmyStrength.Write(fs);
  m_mapArmyTroops.Write(fs);
  // The marker can only be 0 here: a record with a campaign goes out as version 4, which has no
  // marker.
  if (!bCampaign) fs.WriteInt(0);
  if (bCampaign) m_pCampaignData->Write(fs);
  m_listSpecialItemIDs.Write(fs);
  // The label goes through a cleared buffer so that leftover bytes after its terminator do not
  // reach the file.
  char label[sizeof m_szSpecialItemLabel];
  CopyLabel(label, m_szSpecialItemLabel);
  fs.Write(label, sizeof label);
  for (int32_t v : m_nTrailingIDs) fs.WriteInt(v);
  fs.WriteValue(m_dwBattleFlags);
  fs.WriteInt(m_nBattleFlagValue);
  fs.WriteValue(m_bBattleSwitch);
}

bool CTctcInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - the record holds no version\n");
    return false;
  }
  if (version < 1 || version > kTctcVersionCampaignMarked) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - unknown version %d\n", version);
    return false;
  }
  // Read into a scratch record, so that a damaged file changes nothing.
  auto scratch = std::make_unique<CTctcInfo>();
  CTctcInfo& s = *scratch;
  // Held here until the record is accepted, so each early return also frees a campaign already
  // read.
  std::unique_ptr<CCampaignData> campaign;
  int32_t spare = 0;
  // Once a read fails, ok stays false and the short-circuit keeps the later reads from touching
  // the stream.
  bool ok = fs.ReadInt(s.m_nNumArmies) && fs.ReadInt(s.m_nBattlefieldType) &&
            fs.ReadInt(s.m_nPersonsFileID) && fs.ReadInt(spare);
  for (CPlayer& p : s.m_PlayerSet.m_aPlayers) ok = ok && ReadPlayerImage(fs, p);
  ok = ok && fs.ReadInt(s.m_nBattlefieldParam) && fs.ReadInt(s.m_nBattleKind);
  for (int i = 0; i < 4 && ok; ++i) {
    ok = ReadOrientationRecord(fs, s.m_Facings[i]);
    for (int32_t* p : {&s.m_nStartDirections[i], &s.m_nMorales[i], &s.m_nNationIDs[i],
                       &s.m_eCivilizations[i], &s.m_nLordIDs[i], &s.m_nNationColors[i],
                       &s.m_nNationFlagIDs[i]})
      ok = ok && fs.ReadInt(*p);
  }
  std::string terrain;
  ok = ok && fs.ReadString(terrain);
  s.m_strTerrainDataName.AssignText(terrain.c_str());
  for (int32_t* p :
       {&s.m_bCastleBattle, &s.m_nCastleID, &s.m_nEngagementValue, &s.m_nEngagementExtra})
    ok = ok && fs.ReadInt(*p);
  ok = ok && s.m_mapArmyStrength.Read(fs) && s.m_mapArmyTroops.Read(fs);
  // Versions 1 to 4 have no marker and a campaign always follows, hence the default of 1; version
  // 5 overwrites it with its own 0 or 1.
  int32_t bCampaign = 1;
  if (version == kTctcVersionCampaignMarked)
    ok = ok && fs.ReadInt(bCampaign) && (bCampaign == 0 || bCampaign == 1);
  if (ok && bCampaign) {
    campaign = std::make_unique<CCampaignData>(-1);
    ok = campaign->Read(fs);
  }
  ok = ok && s.m_listSpecialItemIDs.Read(fs) &&
       fs.Read(s.m_szSpecialItemLabel, sizeof s.m_szSpecialItemLabel);
  // Each version adds to the tail: 2 brings two ids, 3 the third, and 4 the flags, their value and
  // the switch. A version 1 record ends with the label.
  if (version >= 2) ok = ok && fs.ReadInt(s.m_nTrailingIDs[0]) && fs.ReadInt(s.m_nTrailingIDs[1]);
  if (version >= 3) ok = ok && fs.ReadInt(s.m_nTrailingIDs[2]);
  if (version >= 4)
    ok = ok && fs.ReadValue(s.m_dwBattleFlags) && fs.ReadInt(s.m_nBattleFlagValue) &&
         fs.ReadValue(s.m_bBattleSwitch);
  if (!ok) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - the record of version %d is cut short or damaged\n",
               version);
    return false;
  }
  // The check waits until everything is read, so it judges complete fields and not the defaults
  // left by a failed read.
  if (const char* pszField = TctcValueOutOfRange(s)) {
    LogMessage(LOG_WARNING, "CTctcInfo::Read - the record of version %d holds a %s out of range\n",
               version, pszField);
    return false;
  }

  // Nothing from here on can refuse the record, so this one starts to change only now.
  CopyArmies(s);
  // Entries are merged key by key: a key the file lacks keeps its present value. The special items
  // below are likewise appended to those already listed.
  for (const auto& [key, value] : s.m_mapArmyStrength.m_mapValues)
    m_mapArmyStrength.SetAt(key, value);
  for (const auto& [key, value] : s.m_mapArmyTroops.m_mapValues) m_mapArmyTroops.SetAt(key, value);
  // A record without a campaign leaves the present pointer alone. With one, the old campaign is
  // destroyed, so other records sharing that pointer must not use it afterwards.
  if (campaign) {
    if (m_pCampaignData != campaign.get()) delete m_pCampaignData;
    m_pCampaignData = campaign.release();
  }
  m_listSpecialItemIDs.Append(s.m_listSpecialItemIDs);
  CopyLabel(m_szSpecialItemLabel, s.m_szSpecialItemLabel);
  // Fields the file's version lacks keep this record's own values instead of taking the scratch
  // record's defaults.
  if (version >= 2) {
    m_nTrailingIDs[0] = s.m_nTrailingIDs[0];
    m_nTrailingIDs[1] = s.m_nTrailingIDs[1];
  }
  if (version >= 3) m_nTrailingIDs[2] = s.m_nTrailingIDs[2];
  if (version >= 4) {
    m_dwBattleFlags = s.m_dwBattleFlags;
    m_nBattleFlagValue = s.m_nBattleFlagValue;
    m_bBattleSwitch = s.m_bBattleSwitch;
  }
  return true;
}
