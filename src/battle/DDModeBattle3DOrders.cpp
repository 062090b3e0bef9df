#include "army/Army.h"
#include "battle/BattleOrders.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "engine2d/scene/DDCmdBtn.h"

void CDDModeBattle3D::ProcessDispatchedOrders() {
  if (!m_pBattlefield) return;
  CBattleOrders::ProcessDue(m_listDispatchedOrders, *m_pBattlefield,
                            [this](CArmy* pArmy, COrder* pOrder) { ExecuteArmyOrder(pArmy, pOrder); });
}

void CDDModeBattle3D::ExecuteArmyOrder(CArmy* pArmy, COrder* pOrder) {
  const CBattleOrders::EAbility ability = CBattleOrders::ExecuteArmyOrder(pArmy, pOrder);
  // The formation-ability button shows the local army's ability.
  if (ability == CBattleOrders::EAbility::Unchanged || !m_pArmyOrderBtnFormationAbility || !pArmy ||
      pArmy->m_nArmyID != m_nLocalArmyID)
    return;
  const bool bOn = ability == CBattleOrders::EAbility::Started;
  if (m_pArmyOrderBtnFormationAbility->IsPressed() != bOn) m_pArmyOrderBtnFormationAbility->SetPressed(bOn);
}
