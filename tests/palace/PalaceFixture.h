// The palace on the sample campaign, shared by the diplomacy, marriage and court cases: a fresh
// Brask campaign without options file, a palace opened on a page in a variant with every help
// seen, clicks on sprites as the player makes them, nested dialogs closed as the palace's frame
// closes them, and the relations between two nations set outright.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "sampledata/SampleCampaign.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/WorldMapTestSupport.h"

class PalaceSampleTest : public WorldMapTest {
 protected:
  void SetUp() override {
    WorldMapTest::SetUp();
    std::filesystem::remove(plat::ResolvePath(FILE_GetPlayerOptionsFileName().c_str()));
    SetVariant(EGameVariant::Brask);
    Start();
  }
  void TearDown() override {
    m_pPalace.reset();
    WorldMapTest::TearDown();
  }
  CCampaignData& Campaign() { return *m_pMode->m_pCampaignData; }
  CNation* Nation(int32_t nID) { return Campaign().m_nationList.GetNationByID(nID); }
  CNation* Player() { return Nation(sampledata::kSamplePlayerNationID); }
  CCastle* Castle(int32_t nID) { return Campaign().m_castleList.FindByID(nID); }
  CPerson* Person(int32_t nID) { return Campaign().m_personList.FindById(nID); }
  int32_t Year() { return Person(sampledata::kSamplePlayerRulerID)->GetCurrentYear(); }
  // A free adult of the nation for a marriage: single, 25 years old, at home, of the sex.
  void Ready(CPerson* q, bool bMale) {
    q->m_bMale = bMale ? 1 : 0;
    q->m_nSpouseID = -1;
    q->m_nBirthYear = Year() - 25;
    q->m_nBusyTurns = 0;
  }
  // Persons of the nation at home in its castles, not ruling, in campaign order.
  std::vector<CPerson*> PersonsOf(int32_t nNation) {
    std::vector<CPerson*> out;
    for (CPerson* q : Campaign().m_personList.m_lstPersons)
      if (q && q->m_bAlive && q->m_nNationID == nNation && q->m_nBaseCastleID != -1 && !q->IsRuler() &&
          q->m_nWorldArmyID == -1 && q->m_dwJobFlag == PERSON_JOB_GENERAL)
        out.push_back(q);
    return out;
  }

  // A palace in the variant on the page, every help seen.
  CDDDlgPalace& Palace(EGameVariant v, int32_t nPage) {
    SetVariant(v);
    for (bool& bShown : m_options.m_abHelpShown) bShown = true;
    m_pPalace = std::make_unique<CDDDlgPalace>(m_pMode.get());
    m_pPalace->HideCurrentPage(true, true);
    m_pPalace->EnterPage(nPage);
    return *m_pPalace;
  }
  static CPoint2i Centre(const CDDSprite* p) { return {p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2}; }
  // A press and release on the sprite, as the player clicks it.
  static void Click(CDDDlgPalace& p, int32_t nID) {
    const CDDSprite* pSprite = p.GetSprite(nID);
    ASSERT_NE(pSprite, nullptr) << nID;
    ASSERT_TRUE(pSprite->IsVisible()) << nID;
    const CPoint2i pt = Centre(pSprite);
    p.OnLButtonDown(0, pt);
    p.OnLButtonUp(pt);
  }
  static bool Visible(const CDDDlgPalace& p, int32_t nID) {
    const CDDSprite* s = p.GetSprite(nID);
    return s && s->IsVisible();
  }
  // The dialog holds a text block with the text of the index.
  static bool Shows(const CDDDialog& d, int32_t nTextIndex) {
    const CTextBlock* pWanted = CDDDlgPalace::TextOfIndex(nTextIndex);
    if (!pWanted) return false;
    for (const auto& [nID, pBlock] : d.m_mapTextBlocks.m_mapBlocks)
      if (pBlock && std::u16string(pBlock->GetText()) == pWanted->GetText()) return true;
    return false;
  }
  // The open dialog closes as the palace's frame closes it: taken off, answered, deleted.
  static void Close(CDDDlgPalace& p) {
    CDDDialog* pChild = p.GetChildDialog();
    ASSERT_NE(pChild, nullptr);
    p.m_pChildDialog = nullptr;
    p.HandleDialogClosing(pChild);
    delete pChild;
  }
  // The person's place in the list; the list's count when he is not in it.
  static int32_t IndexIn(const CPersonList& list, const CPerson* pPerson) {
    int32_t nIndex = 0;
    for (const CPerson* q : list.m_lstPersons) {
      if (q == pPerson) break;
      ++nIndex;
    }
    return nIndex;
  }
  // The person list scrolled so that the person's row is the first one shown.
  static void ScrollToPerson(CDDDlgPalace& p, const CPerson* pPerson) {
    const int32_t nIndex = IndexIn(p.m_lstPersons, pPerson);
    ASSERT_LT(nIndex, p.m_lstPersons.GetCount());
    p.m_nFirstRow = nIndex;
    p.FillPersonListRows(true);
  }
  // War, alliance and friendship between two nations, both ways, and no other treaty.
  void SetRelation(int32_t a, int32_t b, bool bWar, bool bAlly, int nFriendship) {
    CNation* pA = Nation(a);
    CNation* pB = Nation(b);
    for (auto [x, y] : {std::pair{pA, pB}, std::pair{pB, pA}}) {
      x->m_setAtWar.Erase(y->m_nID);
      x->m_setMilitaryTreaties.Erase(y->m_nID);
      x->m_setPoliticalTreaties.Erase(y->m_nID);
      if (bWar) x->m_setAtWar.Insert(y->m_nID);
      if (bAlly) x->m_setMilitaryTreaties.Insert(y->m_nID);
    }
    pA->AdjustFriendship(pB, nFriendship - pA->GetFriendship(pB), 0);
  }

  std::unique_ptr<CDDDlgPalace> m_pPalace;
};
