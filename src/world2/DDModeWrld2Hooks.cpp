// What the sub-campaign's turn asks the second map to show: the story's pop-ups and questions,
// the coins an answer took, the territories' flags, the news of castles changing hands, the end
// of the player's clan and the report of a battle decided on the map.
#include <memory>

#include "campaign/Castle.h"
#include "campaigndlg/DDDlgBattleReportBrask.h"
#include "campaigndlg/DlgCapitalMoved.h"
#include "campaigndlg/DlgNationEliminated.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "nations/WorldArmyList.h"
#include "shell/ModeIds.h"
#include "units/records/UnitsDefine.h"
#include "world2/DDModeWrld2.h"

void CDDModeWrld2::OnStoryNews(int32_t nBackgroundFileID, const char* pszKey, const char* pszRequestKey, bool bNow) {
  CDDDialog* pPopup = MakeEventPopup(nBackgroundFileID, pszKey);
  if (pszRequestKey && g_pLocalTextManager) pPopup->m_nID = g_pLocalTextManager->FindByTag(pszRequestKey);
  if (bNow)
    NewDialog(pPopup);
  else
    m_listPendingDialogs.AddTail(pPopup);
}

void CDDModeWrld2::OnStoryQuestion(int32_t nBackgroundFileID, const char* pszKey) {
  m_listPendingDialogs.AddTail(MakeEventQuestion(nBackgroundFileID, pszKey));
}

void CDDModeWrld2::OnGoldCoinsTaken(int nCoins) {
  // As many coins as there are, at most those the gold paid for.
  for (int i = 0; i < nCoins && !m_listGoldCoins.IsEmpty(); ++i) {
    CDDSprite* pCoin = m_listGoldCoins.m_lstSprites.front();
    m_listGoldCoins.Remove(pCoin);
    if (pCoin) pCoin->SetVisible(false);
  }
}

void CDDModeWrld2::OnTerritoryOwnerChanged(int32_t nTerritoryID) { SetRegionFlag(nTerritoryID); }

void CDDModeWrld2::OnCastleChanging(CCastle& /*castle*/, CNation& old, CNation& newNation, bool bMilitary,
                                    const char* pszEndKey) {
  m_pEliminationNews = std::make_unique<CDlgNationEliminated>(!bMilitary, &old, &newNation, pszEndKey);
}

void CDDModeWrld2::OnCastleChanged(bool bTellElimination) {
  if (bTellElimination && m_pEliminationNews) m_listPendingDialogs.AddTail(m_pEliminationNews.release());
  m_pEliminationNews.reset();
}

void CDDModeWrld2::OnCapitalMoved(CCastle& castle, CCastle& newCapital, CNation& old, CNation& newNation) {
  m_listPendingDialogs.AddTail(new CDlgCapitalMoved(&castle, &newCapital, &old, &newNation));
}

void CDDModeWrld2::OnSubCampaignLost() { SignalModeChange(MODE_CMPGNEND); }

void CDDModeWrld2::OnBattleReport(bool bWon, double dEffOwn, double dEffOther, CWorldArmyList& own,
                                  CWorldArmyList& other, const CUIntMap& killed, int32_t nCastleID,
                                  int32_t nDefendingCommanderID, int nStartOwn, int nStartOther, int nEndOwn,
                                  int nEndOther) {
  const bool bAtCastle = nCastleID != -1;
  const float fScale = GetTroopCountScale() > 0.0f ? GetTroopCountScale() : 1.0f;
  auto scaled = [fScale](int n) { return RoundFloatToInt(static_cast<float>(n) / fScale); };
  // Shown once the closing dialog has gone: a report never opens over another dialog.
  m_listPendingDialogs.AddTail(new CDDDlgBattleReportBrask(
      bWon, CPoint2i(213, 171), dEffOwn, dEffOther, own.m_lstArmies.empty() ? nullptr : own.m_lstArmies.front(), own,
      other, killed, bAtCastle ? 1 : 0, nCastleID, nDefendingCommanderID, scaled(nStartOwn), scaled(nStartOther),
      scaled(nEndOwn), scaled(nEndOther), CDDDlgBattleReport::BackgroundFor(bWon, bAtCastle)));
}
