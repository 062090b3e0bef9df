/*
 * Chooses where a battle's army orders come from (a recorded replay, the network peers or the
 * local player), runs the orders that have fallen due, and keeps the formation-ability button in
 * step with the result of an order carried out for the local army.
 */
#include "army/Army.h"
#include "battle/BattleOrders.h"
#include "battle/DDModeBattle3D.h"
#include "battle/LocalOrderSource.h"
#include "battle/ReplayOrderSource.h"
#include "battle/net/PeerOrderSource.h"
#include "battlefield/Battlefield.h"
#include "engine2d/scene/DDCmdBtn.h"

void CDDModeBattle3D::ChooseOrderSource() {
  // Cleared first because this pointer only borrows the object that m_pOrderSource owns; it stays
  // null unless the peer source is chosen below.
  m_pPeerOrderSource = nullptr;
  if (IsReplayPlayback()) {
    m_pOrderSource =
        std::make_unique<CReplayOrderSource>(m_listDispatchedOrders, m_ReplayData.m_RecordedOrders);
    return;
  }
  COrderInfoList* pRecording =
      m_BattleInfo.m_bRecordReplay ? &m_ReplayData.m_RecordedOrders : nullptr;
  if (IsMultiplayerBattle()) {
    auto pPeers = std::make_unique<CPeerOrderSource>(*this, m_listDispatchedOrders, pRecording);
    // The raw pointer has to be taken before the move, which leaves pPeers empty.
    m_pPeerOrderSource = pPeers.get();
    m_pOrderSource = std::move(pPeers);
  } else {
    m_pOrderSource = std::make_unique<CLocalOrderSource>(m_listDispatchedOrders, pRecording);
  }
}

void CDDModeBattle3D::ProcessDispatchedOrders() {
  if (m_pBattlefield) BATTLE_ProcessDueOrders(*m_pBattlefield, *this);
}

void CDDModeBattle3D::ExecuteArmyOrder(CArmy* pArmy, COrder* pOrder) {
  OnArmyOrderCarriedOut(pArmy, CBattleOrders::ExecuteArmyOrder(pArmy, pOrder));
}

void CDDModeBattle3D::OnArmyOrderCarriedOut(CArmy* pArmy, CBattleOrders::EAbility ability) {
  // The formation-ability button shows the local army's ability.
  if (ability == CBattleOrders::EAbility::Unchanged || !m_pArmyOrderBtnFormationAbility || !pArmy ||
      pArmy->m_nArmyID != m_nLocalArmyID)
    return;
  const bool bOn = ability == CBattleOrders::EAbility::Started;
  if (m_pArmyOrderBtnFormationAbility->IsPressed() != bOn) m_pArmyOrderBtnFormationAbility->SetPressed(bOn);
}
