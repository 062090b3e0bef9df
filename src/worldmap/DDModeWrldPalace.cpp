// The palace over the campaign map: opening it, and what it must hear while open (a person who
// dies, an army that leaves) before the campaign lets go of the object.
#include "palace/DDDlgPalace.h"
#include "worldmap/DDModeWrld.h"

void CDDModeWrld::OpenPalace() {
  if (!m_pCampaignData) return;
  NewDialog(new CDDDlgPalace(this));
}

CDDDlgPalace* CDDModeWrld::GetOpenPalace() const {
  return m_pCurrentDialog && m_pCurrentDialog->m_nType == DIALOG_TYPE_PALACE
             ? dynamic_cast<CDDDlgPalace*>(m_pCurrentDialog)
             : nullptr;
}

uint32_t CDDModeWrld::GetNationMapColour(int32_t nNationID) const {
  uint32_t dwColour = 0;
  return m_mapClanBaseColor.Find(static_cast<uint32_t>(nNationID), dwColour) ? dwColour : 0;
}
