// The second map's turn on a test sub-campaign, with hooks that write down what the turn asks to
// show: no screen takes part.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "campaignturn/Wrld2Turn.h"
#include "campaignturn/Wrld2TurnHooks.h"
#include "foundation/containers/UIntMap.h"
#include "nations/WorldArmyList.h"
#include "support/Wrld2SubCampaign.h"

// Turns the calls the turn makes into plain lists that a test can compare, and supplies the
// campaign the turn plays. The records hold ids and texts of their own, so they stay readable
// after the armies and clans they came from are gone. Hold has to run before the turn or the short
// accessors are used, and it can be called again to start over with another campaign. It does not
// empty the records; a test that needs a new count assigns fresh hooks itself.
struct RecordedWrld2Hooks : CWrld2TurnHooks {
  struct News {
    int32_t nBackground;
    std::string strKey;
    std::string strRequestKey;  // empty: none
    bool bNow;
  };
  struct Report {
    bool bWon;
    std::vector<int32_t> own, other;  // army ids, in the order told
    std::vector<std::pair<int32_t, int>> killed;  // army id, soldiers lost
    int32_t nCastleID;
    int32_t nDefendingCommanderID;
    int nStartOwn, nStartOther, nEndOwn, nEndOther;
  };
  void OnStoryNews(int32_t nBackground, const char* pszKey, const char* pszRequestKey, bool bNow) override {
    news.push_back({nBackground, pszKey ? pszKey : "", pszRequestKey ? pszRequestKey : "", bNow});
  }
  void OnStoryQuestion(int32_t nBackground, const char* pszKey) override {
    // Stored in the News shape; the empty request key and the false are fillers, not something the
    // turn said.
    questions.push_back({nBackground, pszKey ? pszKey : "", "", false});
  }
  void OnGoldCoinsTaken(int nCoins) override { nCoinsTaken += nCoins; }
  void OnTerritoryOwnerChanged(int32_t nTerritoryID) override { territories.push_back(nTerritoryID); }
  void OnCastleChanging(CCastle& /*castle*/, CNation& old, CNation& newNation, bool /*bMilitary*/,
                        const char* pszEndKey) override {
    changing.push_back({old.m_nID, newNation.m_nID, pszEndKey ? pszEndKey : ""});
  }
  void OnCastleChanged(bool bTellElimination) override { changed.push_back(bTellElimination); }
  void OnCapitalMoved(CCastle& /*castle*/, CCastle& newCapital, CNation& /*old*/, CNation& /*newNation*/) override {
    movedCapitals.push_back(newCapital.m_nID);
  }
  void OnSubCampaignLost() override { bLost = true; }
  void OnBattleReport(bool bWon, double /*dEffOwn*/, double /*dEffOther*/, CWorldArmyList& own, CWorldArmyList& other,
                      const CUIntMap& killed, int32_t nCastleID, int32_t nDefendingCommanderID, int nStartOwn,
                      int nStartOther, int nEndOwn, int nEndOther) override {
    Report r{bWon, {}, {}, {}, nCastleID, nDefendingCommanderID, nStartOwn, nStartOther, nEndOwn, nEndOther};
    for (const CWorldArmyList* pSide : {&own, &other})
      for (const CWorldArmy* p : pSide->m_lstArmies) {
        (pSide == &own ? r.own : r.other).push_back(p->m_nID);
        uint32_t n = 0;
        // An army without an entry in the map gets no pair at all, which a test can tell from a
        // pair with a loss of 0.
        if (killed.Find(static_cast<uint32_t>(p->m_nID), n)) r.killed.push_back({p->m_nID, static_cast<int>(n)});
      }
    reports.push_back(r);
  }

  std::vector<News> news;
  std::vector<News> questions;  // background and key
  int nCoinsTaken = 0;
  std::vector<int32_t> territories;
  struct Change {
    int32_t nOld, nNew;
    std::string strEndKey;
  };
  std::vector<Change> changing;
  std::vector<bool> changed;
  std::vector<int32_t> movedCapitals;
  bool bLost = false;
  std::vector<Report> reports;
};

class Wrld2TurnTest : public Wrld2SubCampaignTest {
 protected:
  // The turn plays the campaign, which the test holds.
  void Hold(std::unique_ptr<CCampaignData> c) {
    // The campaign held before is destroyed here and pointers taken from it go stale, so
    // m_pCampaign is set anew right after.
    m_campaign = std::move(c);
    m_pCampaign = m_campaign.get();
    m_turn.SetHooks(&m_hooks);
  }
  CCampaignData& C() { return *m_pCampaign; }
  uint32_t& W1() { return Wrld2EventFlags1(*m_pCampaign); }
  uint32_t& W2() { return Wrld2EventFlags2(*m_pCampaign); }
  CPerson& Person(int32_t nID) { return *m_pCampaign->m_personList.FindById(nID); }

  std::unique_ptr<CCampaignData> m_campaign;
  CCampaignData* m_pCampaign = nullptr;
  // Built while m_pCampaign is still null and not told of later campaigns, so it has to follow the
  // variable itself; m_pCampaign must stay declared before it.
  CWrld2Turn m_turn{m_pCampaign};
  RecordedWrld2Hooks m_hooks;
};
