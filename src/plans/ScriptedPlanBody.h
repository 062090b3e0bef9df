// The one pass of a formation-scripted battle plan that the plan bodies share: pick an attack
// target and attack group by the stance, spread the other divisions over the three strips, send
// the attack group in and place the strip groups on slots of the current army formation. The
// bodies differ only in their slot tables, in how the attack group is sent at its enemy, and
// (for the Irda plan of the AI-plan ids without a plan of their own) in a few settings below.
#pragma once

#include <cstdint>

class CArmy;

// Which of the body's four groups a slot row places.
enum class EScriptedGroup { Attack, LeftWing, Centre, RightWing };

// Where the n-th division of a group goes: slot of the current army formation, forward offset
// along the army facing and order type; a slot of -1 gives that division no order.
struct SScriptedSlot {
  int nSlot;
  int nForward;
  int nType;
};

// One group of a stance's placement: its first, second, third and later divisions.
struct SScriptedSlotRow {
  EScriptedGroup eGroup;
  SScriptedSlot aSlots[4];
};

// The rows of one stance in the order they are walked; nRows 0 places nothing.
struct SScriptedStanceSlots {
  uint32_t dwStance;
  const SScriptedSlotRow* pRows;
  int nRows;
};

struct SScriptedBodyRules {
  // Placements by stance; a stance not listed places no division.
  const SScriptedStanceSlots* pStances;
  int nStances;
  // Each attacker is asked to charge its enemy instead of attacking it when it stands closer
  // than its charge distance (1200 for a type-2 division of a temperament above 2, else 800).
  bool bChargeWhenClose;
  // The attack group is sorted front first along the army facing (else by x) before the x
  // bounds of its box are read.
  bool bSortFrontFirst = false;
  // Below this distance from the box centre to the nearest enemy flag the group charges past it.
  int nNearFlag = 800;
  // The all-out stance is reconsidered and its stance step run; else it picks nothing.
  bool bRethinkAllOut = true;
  // The reserved stance 2048 searches like the defending one; else it picks nothing.
  bool bReserveDefends = true;
};

// The placements of the shared body, for the bodies that keep some of them.
extern const SScriptedStanceSlots g_aScriptedSharedSlots[];
extern const int g_nScriptedSharedSlotCount;
// The four rows of the defending placement (stances 1024 and 2048) that every body keeps.
extern const SScriptedSlotRow g_aScriptedDefendRows[];
// Three rows of one placement for every attacking stance: the first of each strip group stands
// its ground on a slot, the others defend slots behind it.
extern const SScriptedSlotRow g_aScriptedSteadyRows[];

// Runs one pass of the plan on the army with the body's rules.
void PLAN_RunScriptedBody(CArmy& army, const SScriptedBodyRules& rules);
