// The record that hands one battle to the deployment screen: the battlefield, up to four armies
// (nation, lord, culture, morale, colour, flag, facing and entry side), a player per army slot,
// the campaign it belongs to, the multiplayer set-up and the values that travel through the
// battle back to the campaign map. The deployment screen keeps a copy of it on disk.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/containers/IntList.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/strings/MyString.h"
#include "menus/records/Player.h"
#include "multiplayer/records/MultiSetupInfo.h"
#include "shell/InterModeData.h"

class CBattlefield;
class CCampaignData;
class CFileStream;

// Battle kinds.
constexpr int32_t TCTC_KIND_QUICK = 0;
constexpr int32_t TCTC_KIND_CAMPAIGN = 1;
constexpr int32_t TCTC_KIND_MULTIPLAYER = 2;
constexpr int32_t TCTC_KIND_MISSION = 3;
constexpr int32_t TCTC_KIND_TOURNAMENT = 4;

class CTctcInfo : public CDDInterModeDataObj {
 public:
  CTctcInfo();
  ~CTctcInfo() override = default;
  CTctcInfo(const CTctcInfo&) = delete;
  CTctcInfo& operator=(const CTctcInfo&) = delete;

  // Every member to its default; the set-up is reset under its own lock.
  void Reset();
  // Copies every member; the campaign and battlefield pointers are shared, the set-up is copied
  // under this record's set-up lock.
  void CopyFrom(const CTctcInfo& other);
  // Version 4 when the record refers to a campaign; version 5, which says whether a campaign
  // follows, when it does not (version 4 has no room to say so).
  void Write(CFileStream& fs);
  // Versions 1 to 5; true when the record was read whole. Another version is refused at once. A
  // record cut short or damaged, or holding a value no record can (a count, kind, direction,
  // morale, colour, player slot, control type or relation out of its range, a flag other than 0
  // and 1), is refused whole (logged) and the record keeps its values; read whole, a campaign in
  // it becomes a new campaign the record refers to, and the one it referred to before is
  // destroyed.
  bool Read(CFileStream& fs);

  int32_t m_nNumArmies;
  int32_t m_nBattleKind;
  int32_t m_nPersonsFileID;
  int32_t m_nBattlefieldType;
  int32_t m_nBattlefieldParam;
  int32_t m_nLordIDs[4];
  int32_t m_nStartDirections[4];
  COrientation m_Facings[4];
  int32_t m_nNationIDs[4];
  int32_t m_eCivilizations[4];
  int32_t m_nMorales[4];
  CPlayerSet m_PlayerSet;
  int32_t m_nNationColors[4];
  int32_t m_nNationFlagIDs[4];
  CMyString m_strTerrainDataName;
  int32_t m_bCastleBattle;
  int32_t m_nEngagementValue;
  int32_t m_nCastleID;
  int32_t m_nEngagementExtra;
  CUIntMap m_mapArmyStrength;  // world-army id -> strength
  CUIntMap m_mapArmyTroops;    // world-army id -> soldiers
  CMultiSetupInfo m_MultiSetupInfo;
  CCampaignData* m_pCampaignData;  // not owned
  CBattlefield* m_pBattlefield;    // not owned; null: the deployment screen loads the terrain
  CIntList m_listSpecialItemIDs;
  char m_szSpecialItemLabel[260];
  CIntList m_listRecruitIDs;
  CIntList m_listOutcomeIDs;  // carried along, not saved
  int32_t m_nTrailingIDs[3];
  uint32_t m_dwBattleFlags;
  int32_t m_nBattleFlagValue;
  uint8_t m_bBattleSwitch;

 private:
  // The battle's values, the armies' slots, their players and the terrain and engagement values:
  // what a copy and a read both take whole.
  void CopyArmies(const CTctcInfo& other);
  // The record's items after its version word, for reading and writing. A campaign that follows
  // is written from m_pCampaignData and read into pReadCampaign, made new for it.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion, std::unique_ptr<CCampaignData>& pReadCampaign);
};
