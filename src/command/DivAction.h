// A division's action: the common action and the division formation it is carried out in.
#pragma once

#include "command/Action.h"

class CDivFormation;
class COrder;

class CDivAction : public CAction {
 public:
  CDivAction() = default;

  // As the battalion action's: the order of this action, with its formation's id (-1 without one).
  void MakeOrder(int nLine, const char* pszFile, COrder& order) const;

  CDivFormation* m_pFormation = nullptr;
};
