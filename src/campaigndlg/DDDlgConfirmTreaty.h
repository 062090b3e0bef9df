// The yes/no question asked before a treaty step between two nations: both nations side by side,
// each with its banner, name, military and economic figures and its three strongest military
// allies and enemies; with an envoy, his portrait and the offer in his words. The opener reads
// the answer (m_bYes) and its own request id (m_nID) when it closes.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/DDDlgConfirm.h"

class CNation;
class CNationList;
class CPerson;
class CWorldModeInterface;

class CDDDlgConfirmTreaty : public CDDDlgConfirm {
 public:
  CDDDlgConfirmTreaty(CPerson* pEnvoy, CNation* pOffering, CNation* pReceiving,
                      CWorldModeInterface* pWorldMode, CPoint2i ptPosition,
                      const char* pszBackground, int32_t nButton1FileID, int32_t nButton2FileID,
                      CPoint2i ptText, CPoint2i ptButton1, CPoint2i ptButton2,
                      const char* pszOfferTextKey, bool bBlocking, bool bRollover,
                      bool bNationLabelsAB, uint32_t dwStyle);

  int Init() override;

  // The military figure as the panels show it: the intelligence's figure in troops, rounded.
  static int32_t MilitaryFigure(const CNation& nation);
  // The economy figure of the nation's intelligence (its castles' summed supply value).
  static int32_t EconomyFigure(const CNation& nation);

  CNation* m_pOfferingNation = nullptr;         // not owned
  CNation* m_pReceivingNation = nullptr;        // not owned
  CPerson* m_pEnvoy = nullptr;                  // not owned; null for none
  CWorldModeInterface* m_pWorldMode = nullptr;  // not owned
  const char* m_szOfferTextKey = nullptr;       // static text key; may be null
  bool m_bNationLabelsAB = false;

 private:
  // The background is copied before the button pictures' paths are looked up: the file table
  // answers in one buffer.
  CDDDlgConfirmTreaty(const std::string& strBackground, CPerson* pEnvoy, CNation* pOffering,
                      CNation* pReceiving, CWorldModeInterface* pWorldMode, CPoint2i ptPosition,
                      int32_t nButton1FileID, int32_t nButton2FileID, CPoint2i ptText,
                      CPoint2i ptButton1, CPoint2i ptButton2, const char* pszOfferTextKey,
                      bool bBlocking, bool bRollover, bool bNationLabelsAB, uint32_t dwStyle);
  CNationList* Nations() const;
  void LoadNationImageSets();
  void ShowNationPanel(const CNation* pNation, CPoint2i pt, bool bOffering);
  // The three strongest nations in the relation (mask) towards the nation, strongest first.
  void ListStrongest(const CNation* pNation, int nMask, CNationList& listOut) const;
  void ShowEnvoy(const CTextBlock* pOffer);
};
