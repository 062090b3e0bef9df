// The notice that a computer nation has declared war on the player: the nation's banner, name,
// ruler and figures, the ruler's portrait and the reason of the war in a speech bubble.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/DDDlgClickableImage.h"

class CCampaignData;
class CNation;
class CPerson;
class CTreaty;

class CDlgDeclarationOfWar : public CDDDlgClickableImage {
 public:
  // The record names the declaring nation and the reason code.
  CDlgDeclarationOfWar(const CTreaty& declaration, CCampaignData* pCampaign);

  // The key of the reason code in the running build; an unknown code gives the dislike reason.
  static std::string GetReasonKey(int32_t nReason);
  // The armies the notice counts: the nation's armies in the field and in its ordinary castles.
  static int32_t CountArmies(const CNation& nation);

  CNation* m_pNation = nullptr;  // not owned

 private:
  void AddNationPanel(CPerson* pRuler);
  void AddRulerPortrait(CPerson* pRuler);
  void AddReason(int32_t nReason);
};
