/*
 * Empties the due part of the frame-sorted queue and turns orders into calls on armies and
 * divisions. In ProcessDue the order's m_bFlag picks the path: a flagged order leaves through the
 * hook, any other goes to a division by way of its army. ExecuteArmyOrder switches on the order
 * type. It keeps the formation ability's state in an army flag, guarded by the variant step
 * counter, and returns what changed.
 */
#include <memory>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleOrders.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/DivFormation.h"
#include "command/Division.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"
#include "foundation/io/Log.h"

namespace {
// The army flag of a running formation ability (its variants stepped one after another).
constexpr uint32_t kArmyFlagFormationAbility = 0x10;
// Distance of an army move order.
constexpr int kArmyMoveDistance = 3000;

// Army order types.
enum : int32_t {
  // The type numbers an order carries. 12 has no entry and ends in the unknown-type warning; 13 to
  // 19 are handled as one range.
  kOrderTargetA = 0,
  kOrderTargetB = 1,
  kOrderTargetC = 2,
  kOrderForward = 3,
  kOrderBackward = 4,
  kOrderLeft = 5,
  kOrderRight = 6,
  kOrderStop = 7,
  kOrderRetreat = 8,
  kOrderMoraleDrum = 9,
  kOrderFormation = 10,
  kOrderFormationAbility = 11,
  kOrderStandingFirst = 13,
  kOrderStandingLast = 19,
};
}  // namespace

void CBattleOrders::ProcessDue(COrderInfoList& orders, CBattlefield& battlefield, const ArmyOrderHook& armyOrder) {
  auto& records = orders.m_lstRecords;
  while (!records.empty()) {
    const COrderInfo* pFirst = records.front();
    // Stopping at the first record not yet due relies on the sorting. On frame 100, records for
    // 98, 100 and 101 give two carried out, the late one included, and one left waiting.
    if (!pFirst || pFirst->m_nFrame > g_nBattleFrameCounter) break;
    // The record is done with once taken; its order goes on to the army.
    std::unique_ptr<COrderInfo> pRecord = orders.PopFront();
    // Only the order is moved out; the record lives to the end of the pass because its frame and
    // army index are still read below.
    std::unique_ptr<COrder> pOrder = std::move(pRecord->m_pOrder);
    CArmy* pArmy = battlefield.m_Armies.FindById(pRecord->m_nArmyIndex);
    if (!pOrder) {
      LogMessage(LOG_WARNING, "process dispatched order, start time %d: no order\n", pRecord->m_nFrame);
    } else if (!pArmy) {
      // A record from a replay or a peer may name an army this battle does not have.
      LogMessage(LOG_WARNING, "process dispatched order, start time %d: no army %d, dropped\n",
                 pRecord->m_nFrame, pRecord->m_nArmyIndex);
    } else if (pOrder->m_bFlag) {
      // The hook borrows the order, which is destroyed at the end of this pass, so it must not
      // keep the pointer.
      armyOrder(pArmy, pOrder.get());
    } else {
      CDivision* pDiv = pArmy->FindDivision(pRecord->m_nDivisionNumber, false);
      // A formation ID of -1 means none was chosen, so the division's current one is filled in.
      // This has to happen before the order is moved away.
      if (pOrder->m_nFormationID == -1 && pDiv && pDiv->m_pFormation)
        pOrder->m_nFormationID = pDiv->m_pFormation->GetFormationID();
      // The army takes the order over; one the division cannot take is dropped.
      pArmy->SendOrderToDivision(pDiv, std::move(pOrder),
                                 {.bClearQueue = true, .bClearSteps = true});
    }
    // Reached for dropped records too, so this message alone does not show that an order was
    // carried out.
    LogMessage(LOG_DETAIL, "process dispatched order, start time %d\n", pRecord->m_nFrame);
  }
}

// Works on the caller's order in place: a missing formation ID is filled in, and a directional
// move has its target point replaced. A null army or order changes nothing.
CBattleOrders::EAbility CBattleOrders::ExecuteArmyOrder(CArmy* pArmy, COrder* pOrder) {
  LogMessage(LOG_TRACE, "Entering CBattleOrders::ExecuteArmyOrder\n");
  EAbility result = EAbility::Unchanged;
  if (!pArmy || !pOrder) return result;
  if (pOrder->m_nFormationID == -1 && pArmy->m_pArmyFormation)
    pOrder->m_nFormationID = pArmy->m_pArmyFormation->GetFormationID();
  const int32_t nType = pOrder->m_nType;
  // Ends a running ability and reports it; when none is running, the result and the army stay as
  // they are. Only the flag is cleared, not the step counter. Callers that stop the advance
  // themselves pass false.
  const auto endAbility = [&](bool bStopAdvance) {
    if (pArmy->m_nFormationVariantSteps != -1 && (pArmy->m_dwFlags & kArmyFlagFormationAbility)) {
      pArmy->m_dwFlags &= ~kArmyFlagFormationAbility;
      if (bStopAdvance) pArmy->StopAdvance();
      result = EAbility::Ended;
    }
  };
  switch (nType) {
    case kOrderTargetA:
      pArmy->ExecuteOrderType0(pOrder->m_ptTarget, pOrder->m_Orientation);
      break;
    case kOrderTargetB:
      pArmy->ExecuteOrderType1(pOrder->m_ptTarget, pOrder->m_Orientation);
      break;
    case kOrderTargetC:
      pArmy->ExecuteOrderType2(pOrder->m_ptTarget, pOrder->m_Orientation);
      break;
    case kOrderForward:
    case kOrderBackward:
    case kOrderLeft:
    case kOrderRight: {
      // All four directions share this code, since the direction comes from the order's offset and
      // not from its type. A running ability is ended first, so that its stop comes before the new
      // advance.
      endAbility(true);
      // The offset is in the army's frame of reference: turned by its heading in quarters.
      const CPoint2i off = pOrder->m_ptTarget;
      CPoint2i turned;
      // An offset of (10, 30) becomes (-10, -30) for quarter 0, (30, -10) for quarter 1, stays
      // (10, 30) for quarter 2 and becomes (-30, 10) for quarter 3.
      switch (pArmy->m_Facing.GetDirectionIndex(4, false)) {
        case 0:
          turned = CPoint2i(-off.m_nX, -off.m_nY);
          break;
        case 1:
          turned = CPoint2i(off.m_nY, -off.m_nX);
          break;
        case 2:
          turned = CPoint2i(off.m_nX, off.m_nY);
          break;
        default:
          turned = CPoint2i(-off.m_nY, off.m_nX);
          break;
      }
      pOrder->SetTargetPoint(turned, __LINE__, __FILE__);
      pArmy->Advance(false, true, kArmyMoveDistance, turned);
      break;
    }
    case kOrderStop:
      endAbility(false);
      pArmy->StopAdvance();
      break;
    case kOrderRetreat:
      pArmy->OrderRetreat();
      break;
    case kOrderMoraleDrum:
      pArmy->BeatMoraleDrum();
      break;
    case kOrderFormation:
      (void)pArmy->MoveToFormation(pOrder->m_nFormationID, pOrder->m_ptTarget, pOrder->m_Orientation,
                                   true);
      // Set whatever MoveToFormation returned. Zero also replaces a -1, the value at which an
      // ability order is ignored.
      pArmy->m_nFormationVariantSteps = 0;
      break;
    case kOrderFormationAbility:
      if (pArmy->m_nFormationVariantSteps == -1) break;
      // One order type works as a switch: it ends the ability when the flag is set, otherwise it
      // sets the flag and takes the first variant step at once.
      if (pArmy->m_dwFlags & kArmyFlagFormationAbility) {
        endAbility(false);
        pArmy->StopAdvance();
        result = EAbility::Ended;
      } else {
        pArmy->StopAdvance();
        pArmy->m_dwFlags |= kArmyFlagFormationAbility;
        pArmy->StepFormationVariant(false);
        result = EAbility::Started;
      }
      break;
    default:
      if (nType >= kOrderStandingFirst && nType <= kOrderStandingLast) {
        // Standing orders are stored with the army here instead of being carried out.
        pArmy->StoreStandingOrder(pOrder);
        break;
      }
      LogMessage(LOG_WARNING,
                 "CDDModeBattle3d::ExecuteArmyOrder::Received Unknown order type, issuing order "
                 "aborted\n");
      break;
  }
  return result;
}
