// Campaign events waiting to be shown on the world map, and the hand-over payload that starts
// the story-event screen.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/strings/MyWideString.h"
#include "shell/InterModeData.h"

class CCampaignData;

// Subject kinds of a queued event.
constexpr int32_t EVENT_SUBJECT_WORLD_ARMY = 0;
constexpr int32_t EVENT_SUBJECT_PERSON = 1;
constexpr int32_t EVENT_SUBJECT_CASTLE = 2;
constexpr int32_t EVENT_SUBJECT_NATION = 3;

// One queued event: the definition it shows, its subject and what fills its text parameters
// (an id of -1 and a real of 0.0 leave the parameter as it is).
class CEventQueueEntry {
 public:
  int32_t m_nSubjectID = -1;
  int32_t m_nDefinitionID = -1;
  int32_t m_nSubjectKind = EVENT_SUBJECT_WORLD_ARMY;
  int32_t m_anTerritoryIDs[2] = {-1, -1};  // [T1], [T2]
  int32_t m_anPersonIDs[2] = {-1, -1};     // [P1], [P2]
  int32_t m_anCastleIDs[2] = {-1, -1};     // [C1], [C2]
  int32_t m_anNationIDs[2] = {-1, -1};     // [N1], [N2]
  int32_t m_anArmyIDs[2] = {-1, -1};       // [A1], [A2]
  double m_adReals[2] = {0.0, 0.0};        // [DBL1], [DBL2]
  int32_t m_anInts[2] = {0, 0};            // [INT1], [INT2]
  CMyWideString m_wstrFirstText;           // carried
  CMyWideString m_wstrSecondText;          // carried
};

// The front entry is the next event to show; the queue owns its entries.
class CEventQueue {
 public:
  CEventQueue() = default;
  CEventQueue(const CEventQueue&) = delete;
  CEventQueue& operator=(const CEventQueue&) = delete;
  ~CEventQueue() { Clear(true); }

  // Removes every entry, destroying them when asked.
  void Clear(bool bDelete);
  void AddTail(CEventQueueEntry* pEntry) {
    if (pEntry) m_lstEntries.push_back(pEntry);
  }
  // Takes the front entry off the queue and hands it to the caller; null when empty.
  CEventQueueEntry* PopFront();
  int GetCount() const { return static_cast<int>(m_lstEntries.size()); }

  std::list<CEventQueueEntry*> m_lstEntries;  // owned
};

// The payload that starts the story-event screen: the campaign whose events it shows (not owned
// by the payload) and the event to show (-1 from the campaign flow).
class CEventInfo : public CDDInterModeDataObj {
 public:
  CEventInfo() = default;
  CEventInfo(const CEventInfo& other) = default;
  CEventInfo& operator=(const CEventInfo& other) = default;

  CCampaignData* m_pCampaignData = nullptr;
  int32_t m_nEventIndex = -1;
};
