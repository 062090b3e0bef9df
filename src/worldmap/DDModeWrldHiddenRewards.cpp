// The hidden rewards of the map: the turn asks an army that stood at one of nine places for three
// checks the place's question, whose right answer brings a person, an item or gold; in Brask the
// ruler's court asks one question eight months into his reign, and the person it chose arrives
// three months later.
#include <algorithm>
#include <cstdint>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/Log.h"
#include "nations/HistoryList.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

const CPoint2i kSpecialQuestionAt(213, 171);
const CPoint2i kNoPoint(-1000, -1000);
using ERewardKind = CCampaignEvents::ESpecialReward;
using SSpecialPlace = CCampaignEvents::SSpecialPlace;

// The question key without its trailing blank.
std::string QuestionStem(const SSpecialPlace& place) {
  std::string s = place.pszQuestion;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The result key: places 1 to 7 replace _QUESTION, places 8 and 9 append to it.
std::string ResultKey(int nPlace, bool bCorrect) {
  const std::string stem = QuestionStem(CCampaignEvents::GetSpecialPlace(nPlace));
  const char* pszResult = bCorrect ? "_RESULT_CORRECT" : "_RESULT_WRONG";
  if (nPlace >= 8) return stem + pszResult;
  const size_t n = stem.rfind("_QUESTION");
  return n == std::string::npos ? stem + pszResult : stem.substr(0, n) + pszResult;
}

int32_t TextIndex(const std::string& strKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(strKey.c_str()) : 0;
}

// The Brask arrivals, in the order their bits are looked at.
const struct {
  uint32_t dwBit;
  int32_t nPersonID;
  int nArrival;  // the number in the arrival keys
} kBraskArrivals[] = {{0x4, 10020, 1}, {0x8, 10022, 2}, {0x10, 10021, 3}, {0x20, 10023, 4}};
constexpr const char* kBraskQuestion = "LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_QUESTION";
constexpr const char* kBraskKeyStem = "LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_";
constexpr int kBraskQuestionMonth = 8;
constexpr int kBraskArrivalMonth = 11;

// A person who joins the player: at the capital, free and of the ruler's court.
void JoinCapital(CPerson* pPerson, CNation* pNation) {
  CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
  CCastle* pBase = pPerson->GetBaseCastle();
  if (pBase && pCapital && pBase != pCapital)
    pBase->SendPersonToCastle(pPerson, pCapital, kNoPoint, true, false);
  pPerson->m_nBusyTurns = 0;
  pPerson->SetJobFlag(PERSON_JOB_NINJA);
}

// The ruler's first reign record: the start of his reign. A loaded campaign keeps the records in
// the campaign's list, the ruler's own list may still wait for its links.
const CHistoryRecord* FirstReign(const CCampaignData& c, const CPerson* pRuler) {
  if (!pRuler) return nullptr;
  for (const CHistoryRecord* p : pRuler->m_listHistoryIDs.m_lstRecords)
    if (p) return p;
  for (const CHistoryRecord* p : c.m_historyList.m_lstRecords)
    if (p && p->m_nPersonID == pRuler->m_nID) return p;
  return nullptr;
}

}  // namespace

void CDDModeWrld::OnSpecialPlaceQuestion(int32_t nPlaceBit, const CWorldArmy& army) {
  const int k = CCampaignEvents::GetSpecialPlaceIndex(nPlaceBit);
  if (!k) return;
  const SSpecialPlace& place = CCampaignEvents::GetSpecialPlace(k);
  const std::string stem = QuestionStem(place);
  CIntList options;
  options.AddTail(TextIndex(stem + "_OPTION_1"));
  options.AddTail(TextIndex(stem + "_OPTION_2"));
  auto* pQuestion = new CDDDlgMessageWithOptions(
      kSpecialQuestionAt, place.pszQuestion, options,
      FILE_AddVariantFolder("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.BMP").c_str(), CPoint2i(60, 150), 24,
      nullptr, 4, CPoint2i(333, 298), CPoint2i(433, 298), true, false, 200, CPoint2i(50, 50), 0, 0);
  pQuestion->m_nID = WRLD_REQUEST_SPECIAL_QUESTION;
  pQuestion->m_anOwnerData[WRLD_DLG_VALUE1] = army.m_nID;
  pQuestion->m_anOwnerData[WRLD_DLG_VALUE2] = nPlaceBit;
  m_pendingDialogs.AddTail(pQuestion);
}

void CDDModeWrld::HandleSpecialQuestionAnswerIrda(int32_t nPlaceBit, int32_t nOption,
                                                  int32_t nArmyID) {
  if (!m_pCampaignData || nOption == -1) return;
  CCampaignData& c = *m_pCampaignData;
  const int k = CCampaignEvents::GetSpecialPlaceIndex(nPlaceBit);
  if (!k || !c.m_worldArmyList.FindByID(nArmyID)) return;
  const SSpecialPlace& place = CCampaignEvents::GetSpecialPlace(k);
  const bool bCorrect = nOption == place.nRightOption;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (bCorrect && pPlayer) {
    switch (place.eReward) {
      case ERewardKind::Person:
        if (CPerson* p = c.m_personList.FindById(place.nReward)) {
          p->m_nBirthYear = c.m_date.m_nYear - 15;
          JoinCapital(p, pPlayer);
        }
        break;
      case ERewardKind::Item:
        if (CSpecialItem* pItem = c.m_specialItemList.FindById(place.nReward)) {
          pItem->m_bClaimed = true;
          pItem->GiveToNation(pPlayer->m_nID);
        }
        break;
      case ERewardKind::Gold:
        pPlayer->m_nTreasury =
            static_cast<int32_t>(std::min<int64_t>(int64_t{pPlayer->m_nTreasury} + place.nReward, INT32_MAX));
        break;
      case ERewardKind::None:
        break;
    }
  }
  const std::string strResult = ResultKey(k, bCorrect);
  ShowOrQueueDialog(new CDDDlgClickableImage(
      kSpecialQuestionAt, strResult.c_str(),
      FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp").c_str(), CPoint2i(50, 50), false));
}

void CDDModeWrld::CheckForSpecialQuestionBrask() {
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  if (!pPlayer || (pPlayer->m_dwReservedFlags & WRLD_NATION_SPECIAL_ARRIVED)) return;
  const CHistoryRecord* pReign = FirstReign(c, pPlayer->GetRuler(false));
  if (!pReign) return;
  const int nMonths = c.m_date.GetMonthsSince(pReign->m_dateStart);
  if (nMonths == kBraskQuestionMonth) {
    m_turn.QueueNotice("special question", "Brask");
    if (m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
    CIntList options;
    for (int i = 1; i <= 4; ++i)
      options.AddTail(TextIndex(std::string(kBraskQuestion) + "_OPTION_" + std::to_string(i)));
    auto* pQuestion = new CDDDlgMessageWithOptions(
        pPlayer->GetBestCapitalPerson(false, false), nullptr,
        "Brask\\images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp", CPoint2i(280, 0),
        kSpecialQuestionAt, kBraskQuestion, options, "Brask\\images\\wrld\\wrld_dlg_bkgnd_treatyOffer.BMP",
        CPoint2i(60, 130), 24, nullptr, 4, CPoint2i(333, 298), CPoint2i(433, 298), true, false, 200,
        CPoint2i(50, 50), CPoint2i(36, 65), 0, 0);
    pQuestion->m_nID = WRLD_REQUEST_SPECIAL_QUESTION;
    m_pendingDialogs.AddTail(pQuestion);
    return;
  }
  if (nMonths < kBraskArrivalMonth) return;
  for (const auto& a : kBraskArrivals) {
    if (!(pPlayer->m_dwReservedFlags & a.dwBit)) continue;
    pPlayer->m_dwReservedFlags &= ~a.dwBit;
    CPerson* pPerson = c.m_personList.FindById(a.nPersonID);
    if (!pPerson) return;
    JoinCapital(pPerson, pPlayer);
    pPlayer->m_dwReservedFlags |= WRLD_NATION_SPECIAL_ARRIVED;
    m_turn.QueueNotice("special arrival", std::to_string(a.nPersonID));
    if (m_turn.m_bAutoPlay || m_turn.m_bAllNationsByComputer) return;
    // The news of the arrival on top, the newcomer's portrait, and what he says beside it.
    const std::string strArrival = std::string(kBraskKeyStem) + "ARRIVAL_" + std::to_string(a.nArrival);
    CIntList news;
    news.AddTail(TextIndex(strArrival));
    m_pendingDialogs.AddTail(new CDDDlgClickableImage(
        "Brask\\images\\wrld\\dlg_bkgnd_default.bmp",
        "Brask\\images\\wrld\\dlgEventWithOptions_DialogRight.bmp", kSpecialQuestionAt, news,
        CPoint2i(65, 27), CPoint2i(245, 60), CPoint2i(36, 65), CPoint2i(281, 80),
        (strArrival + "_TALK").c_str(), pPerson, 0, true, false));
    return;
  }
}

void CDDModeWrld::HandleSpecialQuestionAnswerBrask(int32_t nOption) {
  if (!m_pCampaignData || nOption == -1) return;
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  std::string strResult;
  if (nOption >= 1 && nOption <= 4) {
    if (pPlayer) pPlayer->m_dwReservedFlags |= kBraskArrivals[0].dwBit << (nOption - 1);
    strResult = std::string(kBraskKeyStem) + "RESULT_OPTION_" + std::to_string(nOption);
  }
  ShowOrQueueDialog(new CDDDlgClickableImage(
      "Brask\\images\\wrld\\dlg_bkgnd_default.bmp",
      "Brask\\images\\wrld\\dlgEventWithOptions_DialogRight.bmp", kSpecialQuestionAt,
      CPoint2i(245, 60), CPoint2i(36, 65), CPoint2i(65, 27), strResult.c_str(),
      pPlayer ? pPlayer->GetBestCapitalPerson(false, false) : nullptr, 0, true, false));
}
