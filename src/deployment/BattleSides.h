// The two sides of a battle that a screen hands to the deployment screen, and how they fill the
// tactics record: army slot 0 is side A's first army, 1 side B's first, 2 and 3 their second;
// the entry side and facings come from the battlefield, and an ally that wears the player's
// colour gets another one.
#pragma once

#include <cstdint>

class CCampaignData;
class CTctcInfo;
class CWorldArmy;

// The log line of every builder that hands a battle over.
constexpr const char* BATTLE_SIDES_HANDED_OVER =
    "CDDModeDebrief::HandleEngagementData - end (go to battle)\n";

class CBattleSides {
 public:
  // Appends an army to side A (bSideA) or B; at most two a side, null ignored.
  void Add(bool bSideA, CWorldArmy* pArmy);
  int CountA() const { return m_nCountA; }
  int CountB() const { return m_nCountB; }
  // The army of slot 0..3, or null.
  CWorldArmy* GetSlotArmy(int nSlot) const;

  // Reads the battlefield the record names for its number and climate, which go into the
  // record; the deployment screen loads its own battlefield by the name. Returns the field's
  // entry direction and tells whether it is a castle's field.
  static int ReadBattlefieldValues(CTctcInfo& info, bool* pbCastleField);
  // The facings and start directions of the four slots for the battlefield's entry direction;
  // -1 draws 1..100 on stream 0 first (50 and above: 0, else 4). Returns the direction used.
  static int SetDirections(CTctcInfo& info, int nEntryDirection);
  // Fills the armies' slots, players and maps (the armies' objectives of the mission too), then
  // gives an ally of the player's colour an unused colour (draws 0..17 on stream 0).
  void FillRecord(CTctcInfo& info, CCampaignData& campaign, int32_t nMission) const;

  int m_nPlayerSide = 0;  // 0: the player's army is side A, 1: side B

 private:
  CWorldArmy* m_apA[2] = {};
  CWorldArmy* m_apB[2] = {};
  int m_nCountA = 0;
  int m_nCountB = 0;
};
