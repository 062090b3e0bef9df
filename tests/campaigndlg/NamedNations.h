// Nations of a small campaign whose names the sample texts know: a banner, a colour, and a
// capital castle named after a city of the texts.
#pragma once

#include <cstdint>

#include "support/SmallCampaign.h"

inline CNation* AddNamedNation(SmallCampaign& world, int32_t nID, int32_t nFlag, int32_t nColour) {
  CNation* p = world.AddNation(nID);
  p->m_nFlagID = nFlag;
  p->m_nColourID = nColour;
  p->m_strName = "Northmark";
  world.AddCastle(nID * 10, p)->m_strName = "Northwatch";
  p->m_nCapitalID = nID * 10;
  return p;
}
