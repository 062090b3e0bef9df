// The record that starts a 3D battle: the battlefield's name, weather, the four armies' set-ups,
// the random seed, the values the deployment screen hands on, and the date. It is handed between
// modes, written at the head of replays and sent to multiplayer peers as bytes.
#pragma once

#include <cstdint>

#include "army/ArmyInfo.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/math/Date.h"
#include "foundation/strings/MyString.h"
#include "multiplayer/records/MultiSetupInfo.h"
#include "shell/InterModeData.h"

class CBattlefield;
class CCampaignData;
class CFileStream;

// Longest battlefield name a record may hold.
constexpr int BATTLEINFO_MAX_NAME = 259;

class CBattleInfo : public CDDInterModeDataObj {
 public:
  CBattleInfo();
  ~CBattleInfo() override = default;
  CBattleInfo(const CBattleInfo&) = delete;
  CBattleInfo& operator=(const CBattleInfo&) = delete;

  // Version 10.
  bool Write(CFileStream& fs);
  // Empties both id maps, then reads versions 4 to 10. Another version: version word 0, false.
  // A cut or damaged record (bytes from a peer included) is refused as a whole: logged, version
  // word 0, false, and every other member keeps its value.
  bool Read(CFileStream& fs);
  // The record's bytes through a temporary file of this process.
  int GetSerializedSize();
  void SaveToBuffer(void* pBuffer, int nBytes);
  bool LoadFromBuffer(const void* pBuffer, int nBytes);
  void SetEqualTo(const CBattleInfo& other);

  CMyString m_strBattlefieldName;
  char m_szReplayName[260];
  bool m_bRecordReplay;
  bool m_bPlayReplay;
  bool m_bLoopReplays;
  int32_t m_nBattlefieldNumber;
  int32_t m_nWeather;
  int32_t m_nTacticsSetting;
  int32_t m_nBattleType;
  int32_t m_nAfterBattleValue;
  CArmyInfo m_aArmyInfo[4];
  int32_t m_nRandomSeed;
  int32_t m_nAuxValue;
  CUIntMap m_aIDMaps[2];
  int32_t m_anResultSetup[4];
  CMultiSetupInfo m_MultiSetup;
  CCampaignData* m_pCampaignData;
  int32_t m_nExtraValue;
  CBattlefield* m_pBattlefield;
  int32_t m_anBraskValues[3];
  CDate m_Date;
  uint32_t m_dwFlags;
  int32_t m_nPersonID;
  bool m_bPersonFlag;
  int32_t m_nVersion;

 protected:
  // Takes a record read whole into another object: empties both id maps, copies the members a
  // record of the other's version carries and that version word.
  void TakeReadRecord(CBattleInfo& from);

 private:
  // Copies the members a record of the version carries.
  void TakePersisted(CBattleInfo& from, int32_t nVersion);
  // The record's items after its version word, for reading and writing.
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);
};
