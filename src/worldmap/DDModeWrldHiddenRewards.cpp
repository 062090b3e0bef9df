// The hidden rewards of the map: the turn asks an army that stood at one of nine places for three
// checks the place's question, whose right answer brings a person, an item or gold. In Brask the
// turn has the ruler's court ask one question eight months into his reign and brings the person
// it chose three months later; the questions, their answers and the arrival are shown here.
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
using ERewardKind = CCampaignEvents::ESpecialReward;
using SSpecialPlace = CCampaignEvents::SSpecialPlace;

// The question key without its trailing blank.
std::string QuestionStem(const SSpecialPlace& place) {
  // Trailing blanks must go before a suffix is added, or the blank would end up inside the key and
  // the lookup would miss its text.
  std::string s = place.pszQuestion;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Gives index 0 when there is no text manager, so dialogs can still be built.
int32_t TextIndex(const std::string& strKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(strKey.c_str()) : 0;
}

constexpr const char* kBraskQuestion = "LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_QUESTION";
// The question key without its last word; the arrival and result keys are built by appending to
// it.
constexpr const char* kBraskKeyStem = "LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_";

}  // namespace

void CDDModeWrld::OnSpecialPlaceQuestion(const SCampaignQuestion& q, int32_t nPlaceBit, const CWorldArmy& army) {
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
  AskQuestion(pQuestion, q);
  m_pendingDialogs.AddTail(pQuestion);
}

void CDDModeWrld::OnSpecialQuestionBrask(const SCampaignQuestion& q, CNation& player) {
  CIntList options;
  for (int i = 1; i <= 4; ++i)
    options.AddTail(TextIndex(std::string(kBraskQuestion) + "_OPTION_" + std::to_string(i)));
  auto* pQuestion = new CDDDlgMessageWithOptions(
      player.GetBestCapitalPerson(false, false), nullptr,
      "Brask\\images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp", CPoint2i(280, 0),
      kSpecialQuestionAt, kBraskQuestion, options, "Brask\\images\\wrld\\wrld_dlg_bkgnd_treatyOffer.BMP",
      CPoint2i(60, 130), 24, nullptr, 4, CPoint2i(333, 298), CPoint2i(433, 298), true, false, 200,
      CPoint2i(50, 50), CPoint2i(36, 65), 0, 0);
  pQuestion->m_nID = WRLD_REQUEST_SPECIAL_QUESTION;
  AskQuestion(pQuestion, q);
  m_pendingDialogs.AddTail(pQuestion);
}

void CDDModeWrld::OnSpecialArrivalBrask(CPerson& person, int nArrival) {
  // The news of the arrival on top, the newcomer's portrait, and what he says beside it.
  const std::string strArrival = std::string(kBraskKeyStem) + "ARRIVAL_" + std::to_string(nArrival);
  CIntList news;
  news.AddTail(TextIndex(strArrival));
  m_pendingDialogs.AddTail(new CDDDlgClickableImage(
      "Brask\\images\\wrld\\dlg_bkgnd_default.bmp",
      "Brask\\images\\wrld\\dlgEventWithOptions_DialogRight.bmp", kSpecialQuestionAt, news,
      CPoint2i(65, 27), CPoint2i(245, 60), CPoint2i(36, 65), CPoint2i(281, 80),
      (strArrival + "_TALK").c_str(), &person, 0, true, false));
}

