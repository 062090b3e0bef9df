// How a player's order records are carried out on their frames: a division order goes to its
// division through its army, an army order is carried out by the army. The battle mode and the
// headless battle (which plays replays) carry orders out through this one class, so a replay
// computes what the recorded battle computed.
#pragma once

#include <functional>

class CArmy;
class CBattlefield;
class COrder;
class COrderInfoList;

class CBattleOrders {
 public:
  // What an army order did to the army's formation ability (the battle shows it on a button).
  enum class EAbility { Unchanged, Started, Ended };
  using ArmyOrderHook = std::function<void(CArmy* pArmy, COrder* pOrder)>;

  // Takes every record due on the frame counter from the front of the sorted list and carries it
  // out: an army order through the hook, a division order sent to the division. A record naming
  // an army the battle lacks, or without an order, is logged and dropped.
  static void ProcessDue(COrderInfoList& orders, CBattlefield& battlefield, const ArmyOrderHook& armyOrder);
  // The caller keeps the order.
  static EAbility ExecuteArmyOrder(CArmy* pArmy, COrder* pOrder);
};
