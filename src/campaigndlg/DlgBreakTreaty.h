// The notice that a computer nation has broken treaties with the player: the nation's banner and
// name and one line for each broken treaty (1 military, 2 political, 3 trade).
#pragma once

#include "dialogs/DDDlgClickableImage.h"
#include "foundation/containers/IntList.h"

class CNation;

class CDlgBreakTreaty : public CDDDlgClickableImage {
 public:
  CDlgBreakTreaty(CNation* pNation, const CIntList& listTreatyKinds);

  CIntList m_listTreatyKinds;  // own copy
  CNation* m_pNation = nullptr;  // not owned

 private:
  void AddTreatyTexts();
  void AddNationFlagAndName();
};
