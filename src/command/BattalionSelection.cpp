// A battalion selected on the battle screen shows its units' mini-map dots.
#include "command/Battalion.h"
#include "units/Unit.h"

void CBattalion::SetSelected(bool bSelected) {
  for (CUnit* u : m_UnitList.m_lstUnits)
    if (u) (void)u->SetSelected(bSelected);  // false only for a unit without a dot: nothing to do
}
