// A battalion's action: the common action and the battalion formation it is carried out in.
#pragma once

#include "command/Action.h"

class CBattFormation;
class COrder;

class CBattAction : public CAction {
 public:
  CBattAction() = default;

  // CopyFrom, then the formation (not owned).
  bool SetFrom(int nLine, const char* pszFile, const CAction& other, CBattFormation* pFormation);
  // The order of this action: its type, target and heading, its formation's id (-1 without a
  // formation), stance ORDER_NEW, no target army or division.
  void MakeOrder(int nLine, const char* pszFile, COrder& order) const;

  CBattFormation* m_pFormation = nullptr;
};
