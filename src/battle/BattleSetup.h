// The model of one 3D battle built from its set-up record: the battlefield, the formation set
// the armies are built from, the generals a battle without a campaign makes for them, and the
// armies with their castle objects and flags. The battle mode and the headless battle tool
// build it through the same code, so what the tool computes is what a player's battle computes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "command/FormationSet.h"

class CBattleInfo;
class CBattlefield;
class CPerson;

class CBattleSetup {
 public:
  CBattleSetup();
  // The battle owns the units' firing table: it goes with the battle.
  ~CBattleSetup();
  CBattleSetup(const CBattleSetup&) = delete;
  CBattleSetup& operator=(const CBattleSetup&) = delete;

  // Builds the battle of the set-up record in the current working folder (the data folder),
  // seeding the random streams with the seed first. A battle built before goes. False with a
  // reason when the battlefield or the formation set cannot be read or fewer than two armies
  // stand; what was built so far stays and goes with the set-up.
  [[nodiscard]] bool Build(CBattleInfo& info, uint32_t dwSeed, std::string* pError);
  // Frees the battle (battlefield, generals, firing table).
  void Clear();
  int GetArmyCount() const;

  std::unique_ptr<CBattlefield> m_pBattlefield;
  CFormationSet m_FormationSet;
  // The generals of the set-up record's general lists: a battle without a campaign makes one
  // person per id (troop type from the army formation's slot, a full division of troops).
  std::vector<std::unique_ptr<CPerson>> m_apGenerals;

 private:
  void MakeGenerals(CBattleInfo& info);
  // Two flags for every army beside its lord's unit, as the battle sets them up once the armies
  // are prepared; they join the battlefield's terrain objects.
  void CreateArmyFlags();
};
