/*
 * Gives one of six countdown values, or -1 outside 0..5.
 */
#include "campaign/Castle.h"

int CCastle::GetStructureDamage(int nIndex) const {
  return nIndex >= 0 && nIndex < 6 ? m_anCountdowns[nIndex] : -1;
}
