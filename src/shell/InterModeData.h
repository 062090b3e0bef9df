// The record one mode leaves for the next, and its payload kinds that the shell itself defines.
#pragma once

#include <cstdint>

class CCampaignData;

// Base of every hand-over payload.
class CDDInterModeDataObj {
 public:
  virtual ~CDDInterModeDataObj() = default;
};

class CDDInterModeData {
 public:
  CDDInterModeData() = default;
  virtual ~CDDInterModeData();
  CDDInterModeData(const CDDInterModeData&) = delete;
  CDDInterModeData& operator=(const CDDInterModeData&) = delete;

  // Replaces the payload, deleting the one held before.
  void SetData(CDDInterModeDataObj* pData);
  // Hands the payload to the caller; the record holds none afterwards.
  CDDInterModeDataObj* DetachData();

  int32_t m_nCurrentMode = 0;              // the mode that owns the record
  int32_t m_nNextMode = 0;                 // the mode to change to; 0 quits
  CDDInterModeDataObj* m_pData = nullptr;  // owned
};

// Payload of the main menu: the game kind (1 free campaign, 3 mission campaign).
class CMenuInfo : public CDDInterModeDataObj {
 public:
  int32_t m_nGameKind = -1;
};

// Payload of the campaign selection: the game kind it was opened for.
class CCampaignInfo : public CDDInterModeDataObj {
 public:
  int32_t m_nGameKind = -1;
};

// Payload of the mission mode. A copy is shallow: the campaign and the load request are shared
// (the mission screen deletes the load request when it is released).
class CMissionInfo : public CDDInterModeDataObj {
 public:
  CMissionInfo() = default;
  CMissionInfo(const CMissionInfo& other) = default;
  CMissionInfo& operator=(const CMissionInfo& other) = default;

  int32_t m_nNationId = -1;
  int32_t m_nSecondId = -1;
  CCampaignData* m_pCampaignData = nullptr;
  int32_t m_nGameKind = -1;
  int32_t* m_pLoadRequest = nullptr;  // two ints: -1 and the save-slot file id
  int32_t m_nCampaignId = -1;
};
