// A visitor asks the player a yes/no question beside his portrait: optionally with the line of
// gold he requests, the player's gold or supplies and the cost of the answer. The opener reads
// the answer from the confirmation's result.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "nations/Nation.h"

constexpr int32_t DIALOG_TYPE_NON_VENDOR_VISITOR = 49;
// Text blocks; the confirmation's message holds 0, so the gold-requested line takes its own id.
constexpr int32_t VISITOR_TXT_QUESTION = 9;
constexpr int32_t VISITOR_TXT_GOLD_REQUESTED = 10;
constexpr int32_t VISITOR_TXT_AMOUNT_LABEL = 11;
constexpr int32_t VISITOR_TXT_AMOUNT = 12;
constexpr int32_t VISITOR_TXT_COST_LABEL = 13;
constexpr int32_t VISITOR_TXT_COST = 14;
constexpr int32_t VISITOR_SIDE_PICTURE = 15;  // sprite and image set
// The visitor's status flags that ask for gold, and that cost a fee.
constexpr uint32_t VISITOR_STATUS_GOLD_REQUEST = 64;
constexpr uint32_t VISITOR_STATUS_FEE = 8192;

class CDlgNonVendorVisitor : public CDDDlgConfirmWithPortrait {
 public:
  // The amount is the player's gold or supplies to show, -1 for none. The visitor is not owned.
  CDlgNonVendorVisitor(CPerson* pVisitor, int32_t nAmount, bool bRollover, int32_t nContext);

  CPerson* m_pVisitor = nullptr;
};
