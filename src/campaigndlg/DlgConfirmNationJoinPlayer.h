// The question whether the player takes in a nation that wants to join him: the message (joining
// in peace or surrendering), the nation's banner and its name, answered yes or no.
#pragma once

#include "dialogs/DDDlgConfirm.h"

class CNation;

class CDlgConfirmNationJoinPlayer : public CDDDlgConfirm {
 public:
  CDlgConfirmNationJoinPlayer(CNation* pNation, const char* pszMessageKey);

  // The message key of the running build: surrender when the two nations are at war with each
  // other, else joining in peace.
  static const char* GetMessageKey(const CNation& joining, const CNation& player);

 private:
  void AddNationFlagAndName(CNation* pNation);
};
