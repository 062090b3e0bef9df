// One nation of a campaign. So far it holds what the common dialogs show of it (id, colour, flag,
// name, its castles and capital, its ruler and the ruler's family, the joint attack it belongs
// to); its economy, diplomacy, AI and record join it with the nations subsystem.
#pragma once

#include <cstdint>

#include "campaign/CastleList.h"
#include "foundation/strings/MyString.h"
#include "nations/JointAttackInfo.h"

class CCampaignData;
class CCastle;
class CPerson;
class CPersonList;

class CNation {
 public:
  explicit CNation(int32_t nID = -1) : m_nID(nID) {}
  virtual ~CNation() = default;

  // A copy of the name key.
  CMyString GetName() const { return m_strName; }
  // The capital among the nation's castles, or null.
  CCastle* GetCapital() const;
  // The living holder of the ruler's job among the campaign's persons of this nation, or null.
  // The availability flag is the caller's; every living ruler counts.
  CPerson* GetRuler(bool bAvailableOnly) const;
  // Appends the ruler's living close family (not the ruler) of this nation to the list.
  void GetRulersFamily(CPersonList& listOut) const;

  int32_t m_nID;
  int32_t m_nColourID = 0;                   // 0..17
  int32_t m_nFlagID = 0;                     // the number in the flag image names; may be negative
  int32_t m_nCapitalID = -1;                 // castle id of the capital
  CMyString m_strName;                       // name key
  CCampaignData* m_pCampaignData = nullptr;  // the campaign the nation belongs to; not owned
  CJointAttackInfo m_JointAttackInfo;
  CCastleList m_castleList;  // the nation's castles; not owned
  // Technology bits (Pemra steps): 0x80 units reload faster, 0x400 units strike harder.
  uint32_t m_dwVariantBits = 0x80000000;
};
