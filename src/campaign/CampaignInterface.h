// How the campaign model tells the screen that shows it about deaths, births, persons coming of
// age or captured, and armies that go. The campaign screen implements it; without a screen the
// campaign installs the empty one, so the model can always call back.
#pragma once

#include <cstdint>

class CPerson;
class CWorldArmy;

class CCampaignInterface {
 public:
  CCampaignInterface() = default;
  CCampaignInterface(const CCampaignInterface&) = delete;
  CCampaignInterface& operator=(const CCampaignInterface&) = delete;

  // The person leaves the campaign; the cause is 0 for a removal, 7 for old age, other codes
  // for the other deaths.
  virtual void OnPersonDied(CPerson* pPerson, int32_t nCause) = 0;
  virtual void OnPersonCameOfAge(CPerson* pPerson) = 0;
  virtual void OnBabyBorn(CPerson* pPerson) = 0;
  // Before the army is deleted.
  virtual void OnWorldArmyRemoved(CWorldArmy* pArmy) = 0;
  virtual void OnPersonCaptured(CPerson* pPerson) = 0;

  // A campaign that owns its interface deletes it through this class.
  virtual ~CCampaignInterface() = default;
};

// Ignores every call: the interface of a campaign that no screen shows.
class CEmptyCampaignInterface final : public CCampaignInterface {
 public:
  void OnPersonDied(CPerson*, int32_t) override {}
  void OnPersonCameOfAge(CPerson*) override {}
  void OnBabyBorn(CPerson*) override {}
  void OnWorldArmyRemoved(CWorldArmy*) override {}
  void OnPersonCaptured(CPerson*) override {}
};
