// A small campaign for the computer-player tests: nations whose castles stand on one line of the
// map (42 pixels are one path cell, so a castle 85 cells away costs 3570 to reach and 86 cells
// 3612), each with a capital and a ruler of the personality given, friendship 50 all round.
#pragma once

#include "campaign/Castle.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "support/SmallCampaign.h"

struct AINationWorld {
  SmallCampaign c;

  // A nation with its capital at the cell column given (castle id = nation id x 10) and a ruler
  // (person id = 100 + nation id) with a reign record.
  CNation* AddNation(int32_t nID, int nCellX, int nStrength = 100) {
    CNation* n = c.AddNation(nID);
    CCastle* cap = AddCastle(nID * 10, n, nCellX);
    n->m_nCapitalID = cap->m_nID;
    CPerson* r = c.AddPerson(100 + nID, cap, PERSON_JOB_RULER);
    auto* reign = new CHistoryRecord;
    reign->m_nID = nID;
    reign->m_nNationID = nID;
    reign->m_nPersonID = r->m_nID;
    reign->m_dateStart = c.m_campaign.m_date;
    c.m_campaign.m_historyList.AddTail(reign);
    r->m_listHistoryIDs.AddTail(reign);
    n->m_intelligence.m_aanFigures[4][5] = nStrength;
    n->m_intelligence.m_aanFigures[0][5] = nStrength;
    return n;
  }
  CCastle* AddCastle(int32_t nID, CNation* n, int nCellX) {
    CCastle* p = c.AddCastle(nID, n);
    p->m_ptPosition = CPoint2i(nCellX * 42, 0);
    p->m_pCampaignData = &c.m_campaign;
    return p;
  }
  // Every nation's friendship entries (50 both ways).
  void InitFriendships() {
    for (CNation* n : c.m_campaign.m_nationList.m_lstNations) n->InitFriendships();
  }
  static void SetFriendship(CNation* a, CNation* b, int nValue) {
    a->m_mapFriendship.m_mapValues[b->m_nID] = nValue;
    b->m_mapFriendship.m_mapValues[a->m_nID] = nValue;
  }
  static void SetWar(CNation* a, CNation* b) {
    a->m_setAtWar.Insert(b->m_nID);
    b->m_setAtWar.Insert(a->m_nID);
  }
  CCampaignData& Campaign() { return c.m_campaign; }
};
