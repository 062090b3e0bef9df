// The question whether to accept a marriage between two persons of two nations: both persons'
// portraits and banners, and a box that compares the two nations (names, city counts, the
// persons' names, each side's three strongest allies and enemies, and the first nation's
// friendship towards the second). It answers like the plain confirmation: Y or the yes button
// accepts, N or the no button refuses; either closes it.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/DDDlgConfirm.h"

class CNation;
class CNationList;
class CPerson;
class CWorldModeInterface;

class CDlgMarriageOffer : public CDDDlgConfirm {
 public:
  CDlgMarriageOffer(CPerson* pFirst, CPerson* pSecond, int32_t nUserValue,
                    const char* pszMessageKey, const char* pszBackground,
                    CWorldModeInterface* pWorldMode);

  CPerson* m_pFirstPerson = nullptr;   // not owned
  CPerson* m_pSecondPerson = nullptr;  // not owned
  int32_t m_nUserValue = 0;
  CWorldModeInterface* m_pWorldMode = nullptr;  // not owned

 private:
  CNationList* Nations() const;
  CNation* NationOf(const CPerson* pPerson) const;
  void InitPortraits();
  void InitBanners();
  void InitInformationBox();
  // A banner (flag over its colour background) of the nation at the point; its sprites' ids.
  void AddBanner(const CNation* pNation, int32_t nFlagSprite, int32_t nBackgroundSprite,
                 CPoint2i pt);
  void AddNationName(const CNation* pNation, int32_t nID, CPoint2i pt);
};
