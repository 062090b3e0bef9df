/*
 * Turns the choices held in the order menus and the stance buttons into COrder objects and hands
 * them to the battle's order source. The senders work out a target and heading per division or
 * army, and each order then passes through QueueOrderRecord, which either dispatches it or drops
 * it with a warning. Orders to a whole army carry division number -1. The menu senders close their
 * menu at the end, even when nothing was sent, so the menu must be filled in completely before the
 * call.
 */
#include <memory>
#include <vector>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {
// A retreat goes this many battlefield depths behind the division.
constexpr int kRetreatDepths = 2;
// Search radius, in battlefield units, passed on when a division looks for a place to regroup.
constexpr int kRegroupRadius = 400;
}  // namespace

// Takes ownership of the order. Dropped orders are destroyed with the record, and the caller gets
// no sign of it beyond the log.
void CDDModeBattle3D::QueueOrderRecord(int nArmyID, int nDivision, std::unique_ptr<COrder> pOrder) {
  auto pRecord = std::make_unique<COrderInfo>();
  pRecord->m_nArmyIndex = nArmyID;
  pRecord->m_nDivisionNumber = nDivision;
  // The raw pointer stays valid after the move because the record now owns the order. It must not
  // be used once the record has gone to Dispatch.
  const COrder* pGiven = pOrder.get();
  pRecord->m_pOrder = std::move(pOrder);
  if (!m_pOrderSource) {
    // No battle was started: the order has nowhere to go.
    LogMessage(LOG_WARNING,
               "dispatched order: army %d division %d before the battle started, dropped\n",
               nArmyID, nDivision);
    return;
  }
  // The battle carries out only what a peer's or a replay's reader would take of it: an order to
  // a point far off any battlefield goes nowhere, here or on the wire.
  if (pGiven && !COrder::IsTargetInRange(pGiven->m_ptTarget)) {
    LogMessage(LOG_WARNING, "dispatched order: army %d division %d to (%d, %d), far off any battlefield, dropped\n",
               nArmyID, nDivision, pGiven->m_ptTarget.m_nX, pGiven->m_ptTarget.m_nY);
    return;
  }
  // The order source supplies the frame at which the order starts, so the sender does not choose
  // it.
  pRecord->m_nFrame = m_pOrderSource->GetStartFrame();
  LogMessage(LOG_DETAIL, "dispatched order: army %d division %d type %d frame %d target (%d, %d)\n",
             nArmyID, nDivision, pGiven ? pGiven->m_nType : -1, pRecord->m_nFrame,
             pGiven ? pGiven->m_ptTarget.m_nX : 0, pGiven ? pGiven->m_ptTarget.m_nY : 0);
  m_pOrderSource->Dispatch(std::move(pRecord));
}

// For orders given without a menu: the type and target come from the caller, and the heading is a
// default one.
void CDDModeBattle3D::QueueArmyOrder(int nArmyID, int32_t nType, CPoint2i ptTarget) {
  auto pOrder = std::make_unique<COrder>(__LINE__, __FILE__, nType, ptTarget, -1, COrientation(),
                                         ORDER_NEW, -1);
  pOrder->m_bFlag = 1;
  QueueOrderRecord(nArmyID, -1, std::move(pOrder));
}

// Has two paths. Orders that need no target are built from each division's own position; the
// others use the menu's target, spread over the selection if bKeepFormation is set and more than
// one division takes part.
void CDDModeBattle3D::SendDivisionOrders(bool bKeepFormation) {
  CDivOrderMenu& m = m_DivOrderMenu;
  CArmy* pLocal = GetLocalArmy();
  // Only divisions of the local army that are still in the battle take orders.
  std::vector<std::pair<int, CDivision*>> divisions;
  // Without a local army the list stays empty, so the loops below never run and may use pLocal
  // unchecked.
  if (pLocal)
    for (int n : m_listSelectedDivs.m_lstValues) {
      CDivision* d = pLocal->FindDivision(n, false);
      if (d && d->m_nArmyID == m_nLocalArmyID && d->m_bInTheField && !d->m_bWithdrawn) divisions.emplace_back(n, d);
    }
  const bool bFlagged = !GAME_IsIrda();
  if (m.m_bDispatchOnRelease) {
    for (auto& [n, d] : divisions) {
      // The division's own position is the target unless the action is a retreat or a regroup.
      CPoint2i target = d->GetPosition();
      if (m.m_nAction == DIV_ORDER_RETREAT) {
        CPoint2i off;
        // The offset points along the army's facing and is subtracted, so the target lies behind
        // the division. With a battlefield height of 3000 that is 6000 units back. Without a
        // battlefield the offset is zero.
        off.SetFromPolar(pLocal->m_Facing, kRetreatDepths * (m_pBattlefield ? m_pBattlefield->m_nHeight : 0), true);
        target = CPoint2i(d->GetPosition().m_nX - off.m_nX, d->GetPosition().m_nY - off.m_nY);
        // Measured from the retreat point to the division, so the heading still looks the way the
        // army faces while it falls back.
        m.m_Heading.SetFromPoints(target, d->GetPosition());
      } else if (m.m_nAction == DIV_ORDER_REGROUP) {
        // When no point is found the division's own position is set again, and it regroups where
        // it stands.
        if (!d->FindRegroupPoint(target, kRegroupRadius)) target = d->GetPosition();
        m.m_Heading = d->GetOrientation();
      }
      auto pOrder = std::make_unique<COrder>();
      pOrder->Set(__LINE__, __FILE__, m.m_nAction, target, m.m_nFormationID, m.m_Heading, ORDER_NEW, -1, -1);
      QueueOrderRecord(m_nLocalArmyID, n, std::move(pOrder));
    }
  } else if (!divisions.empty()) {
    // The 64-bit sums cannot overflow on field coordinates. The division by count below needs the
    // non-empty list tested above.
    int64_t sx = 0, sy = 0;
    double dHeadings = 0.0;
    for (auto& [n, d] : divisions) {
      (void)n;
      sx += d->GetPosition().m_nX;
      sy += d->GetPosition().m_nY;
      dHeadings += d->GetOrientation().GetHeading();
    }
    const int64_t count = static_cast<int64_t>(divisions.size());
    const CPoint2i C(static_cast<int32_t>(sx / count), static_cast<int32_t>(sy / count));
    const float H = static_cast<float>(dHeadings / static_cast<double>(count));
    for (auto& [n, d] : divisions) {
      CPoint2i target;
      COrientation heading;
      if (divisions.size() > 1 && bKeepFormation) {
        // With no heading chosen by the player, each division looks from its own position to the
        // target, so the menu's heading is rewritten on every pass.
        if (!m.m_bHeadingChosen) m.m_Heading.SetFromPoints(d->GetPosition(), m.m_ptTarget);
        const float fTurn = m.m_Heading.GetHeading() - H;
        // Irda turns the whole group: each heading and each position is rotated by the same angle.
        // The other variants give one common heading and only shift the positions.
        if (bFlagged) {
          heading = m.m_Heading;
        } else {
          heading.SetHeading(d->GetOrientation().GetHeading());
          heading += fTurn;
        }
        // Keeps each division's offset from the group's centre. Divisions at (100, 100) and (300,
        // 100) have their centre at (200, 100); a target of (1000, 500) sends them to (900, 500)
        // and (1100, 500).
        target = CPoint2i(d->GetPosition().m_nX + m.m_ptTarget.m_nX - C.m_nX,
                          d->GetPosition().m_nY + m.m_ptTarget.m_nY - C.m_nY);
        if (!bFlagged) target.RotateAround(m.m_ptTarget, fTurn, true);
      } else {
        target = m.m_ptTarget;
        if (!m.m_bHeadingChosen) m.m_Heading.SetFromPoints(d->GetPosition(), target);
        heading = m.m_Heading;
      }
      // Comes after the target and heading are worked out, because it overrides both.
      if (m.m_bInPlace) {
        target = d->GetPosition();
        heading = d->GetOrientation();
      }
      // The menu's m_nType goes out as the stance of the order, while m_nAction is its type.
      int32_t nAction = m.m_nAction, nStance = m.m_nType, nTargetArmy = m.m_nTargetArmyID,
              nTargetDiv = m.m_nTargetDivID;
      // A change of formation is no order type of its own here: the division's current type is
      // sent again with the new formation id. Outside Irda its stance, target, heading and enemy
      // are kept too, so it carries on with what it was doing.
      if (m.m_nAction == DIV_ORDER_FORMATION) {
        nAction = d->GetOrderType();
        if (bFlagged) {
          nStance = d->m_Order.GetStance();
          target = d->m_Order.m_ptTarget;
          heading = d->m_Order.m_Orientation;
          nTargetArmy = d->m_Order.m_nTargetArmy;
          nTargetDiv = d->m_Order.m_nTargetDivision;
        }
      }
      auto pOrder = std::make_unique<COrder>();
      pOrder->Set(__LINE__, __FILE__, nAction, target, m.m_nFormationID, heading, nStance, nTargetArmy, nTargetDiv);
      QueueOrderRecord(m_nLocalArmyID, n, std::move(pOrder));
    }
  }
  CloseOrderMenuA();
}

// Shared by the local and the allied army menu. An unknown army id sends nothing, and the callers
// still close their menus.
void CDDModeBattle3D::QueueArmyMenuOrder(int nArmyID, const CFriendArmyOrderMenu& menu, int32_t nAction) {
  CArmy* pArmy = FindArmy(nArmyID);
  if (!pArmy) return;
  // An order without a target goes to the army's set-up point.
  const CPoint2i target = menu.m_bDispatchOnRelease ? pArmy->m_ptStart : menu.m_ptTarget;
  auto pOrder = std::make_unique<COrder>();
  pOrder->Set(__LINE__, __FILE__, nAction, target, menu.m_nFormationID, menu.m_Heading, ORDER_NEW, -1, -1);
  pOrder->m_bFlag = 1;
  QueueOrderRecord(nArmyID, -1, std::move(pOrder));
}

void CDDModeBattle3D::SendArmyOrder() {
  QueueArmyMenuOrder(m_nLocalArmyID, m_ArmyOrderMenu, m_nArmyOrderAction);
  CloseOrderMenuB();
}

void CDDModeBattle3D::SendFriendArmyOrder() {
  if (m_bFriendArmyExists) QueueArmyMenuOrder(m_nFriendArmyID, m_FriendArmyOrderMenu, m_nFriendArmyOrderAction);
  CloseFriendArmyOrderMenu();
}

void CDDModeBattle3D::SendStanceOrders(int32_t nStance) {
  CArmy* pLocal = GetLocalArmy();
  if (!pLocal) return;
  for (int n : m_listSelectedDivs.m_lstValues) {
    CDivision* d = pLocal->FindDivision(n, false);
    if (!d || !d->m_bInTheField || d->m_bWithdrawn) continue;
    // Starts from a copy of the division's current order, so the target and formation go along
    // unchanged and only the stance, flag and type are replaced.
    auto pOrder = std::make_unique<COrder>();
    (void)pOrder->SetFrom(__LINE__, __FILE__, &d->m_Order);
    pOrder->SetStance(nStance);
    pOrder->m_bFlag = 0;
    pOrder->m_nType = ORDER_STANCE_ONLY;
    QueueOrderRecord(d->m_nArmyID, n, std::move(pOrder));
  }
  // Runs even if no division qualified, so the buttons show the real stance again after the click.
  RefreshStanceButtons();
}
