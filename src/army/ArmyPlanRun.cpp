// A plan step run on demand, for a battle that must see a given plan at work whatever its
// formations and battle conditions would have chosen, and the counts that show it ran.
#include "army/Army.h"
#include "command/Division.h"

void CArmy::RunPlanStepOfPlan(int32_t nPlanID) {
  RunPlanEntry(nPlanID);
  FinishPlanStep();
}

int64_t CArmy::GetOrdersTaken() const {
  int64_t n = 0;
  for (const CDivision* d : m_listDivisions.m_lstDivisions) n += d->m_nOrdersTaken;
  return n;
}
